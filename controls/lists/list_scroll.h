#pragma once
// The lists read their scroll bar's requests the same way: the first visible row a request
// asks for, and the WM_VSCROLL they pass on to their page afterwards.
#include "platform/ui/window_messages.h"

// The top that scroll request `wParam` asks for, from `current`, a page being `page` rows,
// kept within min..max. The end of a scroll keeps `current`.
int ScrollTarget(ui::WPARAM wParam, int current, int page, int min, int max);
// What a list passes on to its page: the new top in the high word, the code for thumb moves,
// the end of a scroll for every other request.
ui::WPARAM PassedScroll(ui::WPARAM wParam, int top);
bool IsThumbCode(ui::WPARAM wParam);
