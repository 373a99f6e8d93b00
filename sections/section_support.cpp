/*
 * Reads the display function and each side's selected channel from Console Setup A, and hands out
 * pointers into the live Scene image.
 */
#include "sections/section_support.h"

#include "controls/skin_host.h"
#include "data/accessors/param_access.h"
#include "data/link/link_message.h"

namespace {

constexpr int kFunctionByte = 92;
constexpr int kFunctionMask = 0x7F;
constexpr int kSelectedInputByte = 132;
constexpr int kSelectedOutputByte = 137;
constexpr int kInputFunctionFirst = 16;
constexpr int kInputFunctionLast = 23;

}  // namespace

// Bit 7 is masked off, so a stored 148 reads as function 20.
int DisplayFunction() { return param::GetByte(param::Area::ConsoleSetupA, kFunctionByte) & kFunctionMask; }

bool IsInputSideFunction(int function) { return function >= kInputFunctionFirst && function <= kInputFunctionLast; }

int SelectedChannelOfSide(int output) {
  return param::GetByte(param::Area::ConsoleSetupA, output ? kSelectedOutputByte : kSelectedInputByte);
}

const uint8_t* SceneBytes(int address) {
  const uint8_t* scene = GetSkinHost().SceneImage();
  if (!scene || address < 0 || address >= static_cast<int>(SCENE_IMAGE_SIZE)) return nullptr;
  // The pointer carries no length, so callers must keep their own reads inside SCENE_IMAGE_SIZE.
  return scene + address;
}
