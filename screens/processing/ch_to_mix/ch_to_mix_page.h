#pragma once
// CFChToMix: the CH to MIX page: the send matrix of four input channels (two pairs) against
// eight MIX buses (four pairs), with each channel's send point, fixed mix pan, TO ST, pan and
// VARI PAN LINK below, each pair's pan mode and header, each MIX pair's FIX/VARI mode, pair
// button and post point, and the page-wide pan nominal position. Two scroll bars move by one
// channel pair and one MIX pair. The MIX bus mode and the nominal position change only after
// a confirmation; every edit goes out as a data write and shows when it comes back.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/message_popup.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/channel/channel_module_blocks.h"

constexpr ui::UINT CTM_MIX_TYPE_FIRST_ID = 1537;   // + 3 row + MixTypeBlockId
constexpr ui::UINT CTM_SEND_FIRST_ID = 1550;       // + 24 column + 6 row + SendBlockId + side
constexpr ui::UINT CTM_PRE_FADER_FIRST_ID = 1647;  // + 3 column; PRE EQ one more
constexpr ui::UINT CTM_PAN_FIRST_ID = 1658;        // + 3 column: FIXED MIX PAN, TO ST, pan knob
constexpr ui::UINT CTM_MODE_FIRST_ID = 1670;       // + 4 pair + mode
constexpr ui::UINT CTM_HEADER_FIRST_ID = 1678;     // + 3 pair: pair button, MIX MINUS x 2
constexpr ui::UINT CTM_VARI_LINK_FIRST_ID = 1685;  // + column
constexpr ui::UINT CTM_VSCROLL_ID = 1689;
constexpr ui::UINT CTM_HSCROLL_ID = 1690;
constexpr ui::UINT CTM_CENTER_ID = 1692;
constexpr ui::UINT CTM_LEFT_RIGHT_ID = 1693;
constexpr int CTM_COLUMNS = 4;
constexpr int CTM_ROWS = 4;
constexpr int CTM_MIXES = 2 * CTM_ROWS;
constexpr int CTM_VMAX = 20;

// What the page keeps over the closing of its function, for the whole program run.
struct ChToMixMemory {
  int h = 0;
  int v = 0;
  int lastThumbH = 0;
  int lastThumbV = 0;
};
ChToMixMemory& ChToMixMem();
void ResetChToMixMemory();

// The pan a live-pan Fader byte reports, clamped to the pan range.
int LivePanValue(int faderByte);

class CFChToMix : public ui::Window {
 public:
  CFChToMix();
  ~CFChToMix() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int FirstChannel() const { return m_nFirstChannel; }
  int FirstMix() const { return m_nFirstMix; }
  int HMax() const { return m_nHMax; }
  CCScrollBar& HBar() { return m_barH; }
  CCScrollBar& VBar() { return m_barV; }
  CCSendBlock& Send(int column, int row) { return m_Send[static_cast<size_t>(CTM_ROWS * column + row)]; }
  CCMixTypeBlock& MixType(int row) { return m_MixType[static_cast<size_t>(row)]; }
  CCPanBlock& Pan(int column) { return m_Pan[static_cast<size_t>(column)]; }
  CCButton& Center() { return m_btnCenter; }
  CCButton& LeftRight() { return m_btnLeftRight; }
  CPMessage* Confirmation() const { return m_pPopup.get(); }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void UpdateChannels();
  void UpdateMixes();
  void RefreshAll();
  void RefreshSend(int column, int mix);
  void ShowSendKnob(int column, int mix);
  void SendKnobColour(int column, int mix);
  void RefreshMixPair(int row);
  void ShowPostPoint(int row);
  void ShowPanCaption(int column);
  void ShowModeButtons(int pair);
  void ShowNominal();
  void OnScroll(bool vertical, ui::WPARAM wParam);
  bool ScrollLine(bool vertical, int delta);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnButtonCommand(ui::UINT id);
  void Confirm(int kind, const char* title, int width, const char* line1);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit, int count);
  void ShowLivePans();
  void OnSelectInput(int channel);
  void OnSelectOutput(int mix);
  void OnPairingChanged(int side, int channel);
  // Keys (ch_to_mix_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  int EdgeRule(int* focused, ui::WPARAM key, bool shift);
  int VisibleSendTarget(ui::WPARAM key, int hidden) const;
  void MoveTo(ui::UINT id);
  // The column of a shown channel, -1 otherwise; the row and side of a shown mix.
  int ColumnOf(int channel) const;
  int RowOf(int mix) const;

  int m_nFirstChannel = 0;
  int m_nFirstMix = 0;
  int m_nHMax = 0;
  std::array<bool, CTM_COLUMNS * CTM_MIXES> m_abPanStyle{};
  std::array<bool, CTM_COLUMNS> m_abLivePan{};
  int m_nPendingKind = 0;   // 0 none, 1 MIX bus mode, 2 pan nominal position
  int m_nPendingMix = 0;
  int m_nPendingState = 0;
  std::unique_ptr<CPMessage> m_pPopup;

  std::array<CCMixTypeBlock, CTM_ROWS> m_MixType;
  std::array<CCSendBlock, CTM_COLUMNS * CTM_ROWS> m_Send;
  std::array<CCSendPointBlock, CTM_COLUMNS> m_SendPoint;
  std::array<CCPanBlock, CTM_COLUMNS> m_Pan;
  std::array<CCSendModeBlock, 2> m_Mode;
  std::array<CCPairHeaderBlock, 2> m_Header;
  std::array<CCButton, CTM_COLUMNS> m_btnVariLink;
  CCButton m_btnCenter;
  CCButton m_btnLeftRight;
  CCLabel m_lblMix;
  CCLabel m_lblCh;
  CCLabel m_lblLegend;
  CCLabel m_lblNominal;
  CCScrollBar m_barV;
  CCScrollBar m_barH;
};
