/*
 * Holds the shared stack of open popups and tells which one is on top.
 */
#include "controls/base/popup_stack.h"

#include "controls/base/skin_host.h"

PopupStackState PopupStack;

int GetTopPopupIndex() { return PopupStack.depth == 0 ? PAGE_LEVEL : PopupStack.depth - 1; }

void ResetPopupStack() { PopupStack = PopupStackState{}; }
