#pragma once
#include <string>

// Case-insensitive order of two port names (<0, 0, >0): the order of the serial ports in
// the device list.
int ComparePortNames(const std::string& a, const std::string& b);
