#pragma once
// CCChCopyOption: the option panel of the channel copy pages. Fifteen parameter-group
// toggles, a grid of send destinations (MIX 1-48 of an input channel, MATRIX 1-24 of an
// output) and, on the input page, VARI PAN LINK HOLD. The panel keeps no picks of its own:
// every button stands for a bit of the copy fields of the selection record, so the picks
// outlive the page and the panel only shows and flips them. Clicks go on to the parent.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/text_draw.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

enum CopyOptionMode : int { COPY_OPTION_INPUT = 1, COPY_OPTION_OUTPUT = 2 };

constexpr int COPY_GROUP_COUNT = 15;
constexpr int COPY_SEND_BUTTONS = 48;
constexpr int COPY_MATRIX_BUTTONS = 24;
// Bits of the group mask: bit n is toggle n.
constexpr int COPY_GROUP_ALL = 0;
constexpr int COPY_GROUP_ATT = 1;
constexpr int COPY_GROUP_GATE = 3;
constexpr int COPY_GROUP_PAN = 8;
constexpr int COPY_GROUP_SEND = 10;   // SEND on the input page, TO MTRX on the output page
constexpr int COPY_GROUP_DCA = 11;
constexpr int COPY_GROUP_LCR = 13;
constexpr int COPY_GROUP_NAME = 14;
constexpr int COPY_GROUP_HOLD = 15;   // VARI PAN LINK HOLD, or WITH MIX SEND on the output page
// Ids relative to the panel's: toggle g at 1 + g, send button k at 16 + k, the hold toggle.
constexpr int COPY_OPTION_TOGGLE_ID = 1;
constexpr int COPY_OPTION_SEND_ID = 16;
constexpr int COPY_OPTION_HOLD_ID = 64;
constexpr int COPY_OPTION_WIDTH = 203;
constexpr int COPY_OPTION_HEIGHT = 330;
constexpr int COPY_OPTION_BACK_BITMAP = 809;

class CCChCopyOption : public ui::Window {
 public:
  CCChCopyOption();
  ~CCChCopyOption() override;

  CCChCopyOption* Create(int x, int y, ui::Window* parent, ui::UINT id, int mode);
  void ShowOptions(int mode);
  void EnableAll(bool enable);
  // Index 15 is the hold toggle; disabling a group also clears its bit.
  void EnableGroupButton(int index, bool enable);
  void UpdateVariPanHoldEnable();
  void ClearSurroundSends();
  // groupBytes: mask bits 8-15, then 0-7; sendBytes: 6 (input) or 3 (output) bytes.
  void GetOptions(uint8_t groupBytes[2], uint8_t* sendBytes) const;
  void FocusControl(int id);
  // The new absolute id, or -1 when the panel has no move from `id`.
  int FocusUp(int id, bool shift) const;
  int FocusDown(int id, bool shift) const;
  int FocusLeft(int id, bool shift) const;
  int FocusRight(int id, bool shift) const;

  const CCButton& Toggle(int g) const { return m_aToggle[static_cast<size_t>(g)]; }
  const CCButton& SendButton(int k) const { return m_aSend[static_cast<size_t>(k)]; }
  const CCButton& HoldToggle() const { return m_Hold; }
  int Record() const { return m_nRecord; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnClick(ui::UINT id, ui::LPARAM value);
  void OnToggleClick(int g);
  void OnSendClick(int k);
  void SetGroup(int g, bool on);
  void SetSend(int k, bool on);
  void EnableSendGrid(bool enable);
  bool Shown(int relative) const;
  ui::Window* ByRelative(int relative);
  int Absolute(int relative) const { return relative < 0 ? -1 : static_cast<int>(m_nId) + relative; }
  int Up(int r, bool shift) const;
  int Down(int r, bool shift) const;
  int Left(int r) const;
  int Right(int r) const;
  // Follows `step` from r past hidden targets; -1 at a dead end or when a target comes twice.
  template <class Step>
  int Walk(int r, Step step) const;

  ui::UINT m_nId = 0;
  int m_nMode = COPY_OPTION_INPUT;
  int m_nRecord = 1;   // 1 the input record, 0 the output record
  ui::Bitmap m_Back;
  std::array<CCButton, COPY_GROUP_COUNT> m_aToggle;
  std::array<CCButton, COPY_SEND_BUTTONS> m_aSend;
  CCButton m_Hold;
  CCTextDraw m_Caption;
};
