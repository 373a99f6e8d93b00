#pragma once
// CFLcr: the LCR page: the LCR switch and the CSR (centre share) of 18 channels at a time in
// nine pair blocks, three rows of three, with a picture of each channel's pan law, and the
// page-wide STEREO B switch. The CH to MIX function shows it for the input channels, every
// other function for the MIX buses; the side is fixed when the window is created.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/lcr/lcr_block.h"

constexpr ui::UINT LCR_CENTER_LABEL_ID = 1540;
constexpr ui::UINT LCR_STEREO_B_ID = 1541;
constexpr ui::UINT LCR_SCROLL_ID = 1543;
constexpr ui::UINT LCR_BLOCK_FIRST_ID = 1544;   // + 5 block + LcrBlockId
constexpr int LCR_BLOCKS = 9;
constexpr int LCR_COLUMNS = 3;
constexpr int LCR_INPUT_MAX = 17;
constexpr int LCR_OUTPUT_MAX = 5;

// What the page keeps over the closing of its function, for the whole program run.
struct LcrPageMemory {
  std::array<int, 2> position{};   // by side: 0 input, 1 output
  int lastSide = 0;                // the focus was last on a block's right half
};
LcrPageMemory& LcrMemory();
void ResetLcrMemory();

// The CSR as the knob's name shows it: "0.0" to "0.9", "1.0".
const char* CsrText(int csr);

class CFLcr : public ui::Window {
 public:
  ~CFLcr() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool IsInputSide() const { return m_bInput; }
  int Position() const { return m_ScrollBar.GetPos(); }
  int FirstChannel() const { return m_nFirst; }
  // The first channel block b shows, -1 while it is hidden.
  int BlockChannel(int b) const { return m_aChannel[static_cast<size_t>(b)]; }
  CCLcrBlock& Block(int b) { return m_Blocks[static_cast<size_t>(b)]; }
  CCButton& StereoB() { return m_btnStereoB; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  // The picture a channel's CSR panel shows: the CSR, with the second set's bit on an input
  // channel whose pair follows the left-right nominal position.
  int PictureValue(int channel) const;

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnScroll(ui::WPARAM wParam);
  void ScrollTo(int position);
  void LayOut();
  void Refresh();
  void ShowHalf(int block, int half);
  void ShowCsr(int block, int half);
  void ShowLcr(int block, int half);
  void ShowStereoB();
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPairButton(ui::UINT id);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnPairingChanged(int side, int channel);
  void OnSelect(bool output, int channel);
  // Keys (lcr_page_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  void OnJog(int steps);
  void OnCtrlFocus(ui::UINT id);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift);
  ui::UINT UpFromKnob(int block, int kind);
  ui::UINT DownFromPair(int block);
  ui::UINT HalfOf(int block, int kind, bool preferRight) const;
  void MoveTo(ui::UINT id);
  bool Shown(ui::UINT id) const;
  // The block and half showing a channel, false when no block shows it.
  bool FindChannel(int channel, int* block, int* half) const;
  int Maximum() const { return m_bInput ? LCR_INPUT_MAX : LCR_OUTPUT_MAX; }
  int Side() const { return m_bInput ? 0 : 1; }

  bool m_bInput = true;
  int m_nFirst = 0;
  int m_nLastPosition = 0;
  std::array<int, LCR_BLOCKS> m_aChannel{};
  CCLabel m_lblTitle;
  CCLabel m_lblCenterBus;
  CCButton m_btnStereoB;
  CCScrollBar m_ScrollBar;
  std::array<CCLcrBlock, LCR_BLOCKS> m_Blocks;
};
