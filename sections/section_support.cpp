#include "sections/section_support.h"

#include "data/accessors/param_access.h"

using param::Area;

int CurrentFunction() { return param::GetByte(Area::ConsoleSetupA, CS_FUNCTION) & FUNCTION_NUMBER_MASK; }

int SelectedChannel(int output) {
  return param::GetByte(Area::ConsoleSetupA, output ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT);
}
