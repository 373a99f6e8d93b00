#pragma once
// The open popups, at most three, bottom first. Only CPBase::Create pushes and only
// CPBase::EndPopup pops; everything else reads.
#include <array>
#include <cstdint>

class CPBase;

constexpr int POPUP_STACK_MAX = 3;

struct PopupStackState {
  std::array<CPBase*, POPUP_STACK_MAX> entries{};
  uint8_t depth = 0;
};

extern PopupStackState PopupStack;

// Index 0-2 of the top popup, or 4 (the page level) when none is open.
int GetTopPopupIndex();
// Start-up (and tests): no popup open.
void ResetPopupStack();
