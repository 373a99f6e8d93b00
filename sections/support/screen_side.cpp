/*
 * Answers which function and channels are current by reading a console setup byte afresh on each
 * call and keeping no state; without a store the byte reads as 0.
 */
#include "sections/support/screen_side.h"

#include "data/store/system_data.h"

namespace {

int SetupByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}

}  // namespace

int CurrentFunction() { return SetupByte(CS_FUNCTION) & FUNCTION_NUMBER_MASK; }

bool OnInputScreen() {
  const int f = CurrentFunction();
  return f >= FUNCTION_INPUT_FIRST && f <= FUNCTION_INPUT_LAST;
}

bool OnOutputScreen() {
  const int f = CurrentFunction();
  return f >= FUNCTION_OUTPUT_FIRST && f <= FUNCTION_OUTPUT_LAST;
}

int SelectedInputChannel() { return SetupByte(CS_SELECTED_INPUT); }
int SelectedOutputChannel() { return SetupByte(CS_SELECTED_OUTPUT); }
