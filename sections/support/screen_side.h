#pragma once
// Which side of the console the current screen edits, and the channels selected on each side,
// as the sections read them from the console's Console Setup.
#include "screens/page/function_captions.h"

int CurrentFunction();
bool OnInputScreen();
bool OnOutputScreen();
int SelectedInputChannel();
int SelectedOutputChannel();
