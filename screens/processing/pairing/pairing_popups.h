#pragma once
// CPPairing and CPPairingRelease: the popups that ask the console to pair two neighbouring
// channels (in one of its three modes) or to release their pair. Neither writes pairing data:
// each sends the pairing request, and the console's answer changes the pair and closes the
// popup. Both end with 0 to their owner, which deletes them.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

constexpr ui::UINT PAIRING_CANCEL_ID = 1361;
constexpr ui::UINT PAIRING_MODE_FIRST_ID = 1362;   // + mode - 1
constexpr int PAIRING_MODES = 3;
constexpr ui::UINT PAIRING_RELEASE_OK_ID = 1362;
constexpr ui::UINT PAIRING_PROMPT_ID = 1365;
constexpr ui::UINT PAIRING_RELEASE_TEXT_ID = 1363;
// The opener's second argument: the side in the low byte, the first focus in the next.
constexpr int PAIRING_SIDE_MASK = 0xFF;
constexpr int PAIRING_FOCUS_SHIFT = 8;

// The displayed numbers of the pair of `channel` on a side (0 input, 1 output): the input
// channels' as their names show them (the pair mode renumbers), MIX or MATRIX numbers.
struct PairNumbers {
  int a;
  int b;
};
PairNumbers PairNumbersOf(int side, int channel);
// The pairing request: the mode in the high byte, the channel (bit 7 for an output) in the low.
int PairingRequestValue(int mode, int side, int channel);

class CPPairing : public CPBase {
 public:
  // Creates the hidden popup; IsCreated() is false when three popups are open.
  CPPairing(ui::Window* owner, int sideAndFocus, int channel);
  ~CPPairing() override;

  CCButton& ModeButton(int mode) { return m_btnMode[static_cast<size_t>(mode - 1)]; }
  CCButton& CancelButton() { return m_btnCancel; }
  const CCLabel& Prompt() const { return m_lblPrompt; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnMode(int mode);
  ui::LRESULT OnKey(ui::WPARAM key);

  int m_nSide = 0;
  int m_nFocus = 0;
  int m_nChannel = 0;
  CCButton m_btnCancel;
  std::array<CCButton, PAIRING_MODES> m_btnMode;
  CCLabel m_lblPrompt;
  ui::Bitmap m_Icon;
};

class CPPairingRelease : public CPBase {
 public:
  CPPairingRelease(ui::Window* owner, int side, int channel);
  ~CPPairingRelease() override;

  CCButton& OkButton() { return m_btnOk; }
  CCButton& CancelButton() { return m_btnCancel; }
  const CCLabel& Message() const { return m_lblMessage; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  ui::LRESULT OnKey(ui::WPARAM key);

  int m_nSide = 0;
  int m_nChannel = 0;
  CCButton m_btnOk;
  CCButton m_btnCancel;
  CCLabel m_lblMessage;
  ui::Bitmap m_Icon;
};
