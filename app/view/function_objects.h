#pragma once
// The display functions the view builds: each function number's object on the page strip.
#include <memory>

#include "screens/page/function_object.h"

// The object of function f (0-23) on the strip; null for any other number.
std::unique_ptr<CFGroup> CreateFunctionObject(int function, CCPageTab& strip);
