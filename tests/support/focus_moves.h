#pragma once
// A table of cursor-key moves for a window with its own focus rules: each row sets the focus,
// sends the key and expects the focus where the row says.
#include <gtest/gtest.h>

#include <initializer_list>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/window.h"

struct ExpectedFocusMove {
  int from;
  ui::WPARAM key;
  int shift;
  int to;
};

// `before` runs ahead of each row (a state the rows all start from).
template <class Before>
void ExpectFocusMoves(ui::Window& window, std::initializer_list<ExpectedFocusMove> moves, Before before) {
  for (const ExpectedFocusMove& m : moves) {
    before();
    GetSkinHost().SetFocusId(static_cast<ui::UINT>(m.from));
    window.SendMessage(WMU_KEY, m.key, m.shift);
    EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), m.to) << "from " << m.from << " key " << m.key << " shift " << m.shift;
  }
}

inline void ExpectFocusMoves(ui::Window& window, std::initializer_list<ExpectedFocusMove> moves) {
  ExpectFocusMoves(window, moves, [] {});
}
