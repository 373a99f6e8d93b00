#pragma once
// CCChannelTitleBar: the strip at the top of a section, page or popup that names the channel
// being edited (its display name and short name, and those of its pair partner) and offers
// the ways to change it: a SEL button asking for a channel selection and a pair button asking
// for the pairing popup. One class serves every owner through a layout type chosen at
// creation; child notifications it does not handle itself go on to the owner.
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"
#include "sections/support/section_popups.h"

enum TitleBarType : uint32_t {
  TITLE_WIDE = 0,
  TITLE_SELECT_FIRST = 1,
  TITLE_SELECT_LAST = 4,
  TITLE_MATRIX = 5,          // picks its own channel in its own popup
  TITLE_TALKBACK = 6,
  TITLE_OSCILLATOR = 7,
  TITLE_UNIT_A = 8,
  TITLE_UNIT_B = 9,
  TITLE_SUB_IN = 10,
  TITLE_SURROUND_SELECT = 11,
  TITLE_SELECT_21 = 12,
  TITLE_CH_VIEW = 13,
  TITLE_LR_MONO = 14,
  TITLE_SURROUND = 15,
};
constexpr int TITLE_BAR_TYPES = 16;
constexpr int TITLE_NO_SELECT_MODE = -1;
// Child ids: the title bar's own id plus these.
constexpr int TITLE_SEL_OFFSET = 1;
constexpr int TITLE_PAIR_OFFSET = 2;
constexpr int TITLE_SHORT_NAME_OFFSET = 3;
constexpr int TITLE_PARTNER_SHORT_OFFSET = 4;
constexpr int TITLE_STEREO_OUTPUT_FIRST = 72;   // the STEREO outputs have no pair button
constexpr int TITLE_MATRIX_RESULT_BASE = 48;    // the matrix popup answers 48 + the index

class CCChannelTitleBar : public CCGroupPanel {
 public:
  CCChannelTitleBar();
  ~CCChannelTitleBar() override;

  CCChannelTitleBar* Create(ui::Point origin, ui::Window* owner, ui::UINT id, bool hasSel, bool showPartner, int type,
                            uint32_t argA, uint32_t argB);
  void ShowChannel(bool isOutput, int channel, bool showPartner);
  void ShowShortNames(bool isOutput, int channel, bool showPartner);
  void ShowPairButton(bool isOutput, int channel);
  // The names the EQ sections ask for: the pair button alone, and the labels again.
  void ShowViewButton(bool isOutput, int channel) { ShowPairButton(isOutput, channel); }
  void ShowChannelNumbers(bool isOutput, int channel, bool showPartner) { ShowChannel(isOutput, channel, showPartner); }
  // The SEL button pressed with notification, as a click would.
  void ShowSelPressed();
  void SetSelectRecord(uint32_t value);
  bool ForwardCursorKey(ui::WPARAM key, ui::LPARAM shift);
  bool ForwardDataWheel(ui::WPARAM steps, ui::LPARAM lParam);
  void SetChannel(int value) { m_nChannel = value; }
  int GetChannel() const { return m_nChannel; }
  void SetNoSel(bool flag) { m_bNoSel = flag; }
  // Only the channel label's text (a library number in place of a channel).
  void SetChannelText(const char* text) { m_lblChannel.SetText(text); }

  // Rectangle of a type at an origin (types 13-15 ignore it).
  static ui::Rect TypeRect(int type, ui::Point origin, bool horizontal);
  // The selection mode a SEL press asks the view for, TITLE_NO_SELECT_MODE for none.
  static int SelectMode(int type);

  CCButton& SelButton() { return m_btnSel; }
  CCPairButton& PairButton() { return m_btnPair; }
  CCLabel& ChannelLabel() { return m_lblChannel; }
  CCLabel& PartnerLabel() { return m_lblPartner; }
  CCLabel& ShortNameLabel() { return m_lblShortName; }
  CCLabel& PartnerShortNameLabel() { return m_lblPartnerShortName; }
  CCLabel& SelectLabel() { return m_lblSelect; }
  bool IsNamePopupOpen() const { return m_bNamePopupOpen; }
  bool IsSelectPopupOpen() const { return m_bSelectPopupOpen; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void CreateWide(bool withSel);
  void CreatePair();
  void CreateSmall();
  void CreateSelect();
  CCLabel& MakeLabel(CCLabel& label, const ui::Rect& rect, ui::UINT id, int font);
  bool ChildEnabled(bool isOutput, int channel) const;
  void OnSelButton();
  void OnNameButton(ui::WPARAM id);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnPairButton(ui::WPARAM wParam, ui::LPARAM lParam);
  bool Forward(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);

  ui::UINT m_nCtrlId = 0;
  SelectPopupArgs m_SelectArgs;
  CCButton m_btnSel;
  CCLabel m_lblSelect;
  CCLabel m_lblChannel;
  CCLabel m_lblPartner;
  CCLabel m_lblShortName;
  CCLabel m_lblPartnerShortName;
  CCPairButton m_btnPair;
  bool m_bHasSel = false;
  bool m_bShowPartner = false;
  uint32_t m_nType = TITLE_WIDE;
  int32_t m_nChannel = 0;
  std::unique_ptr<CPBase> m_pSelectPopup;
  bool m_bSelectPopupOpen = false;
  std::unique_ptr<CPBase> m_pNamePopup;
  uint32_t m_nNameChannel = 0;
  bool m_bNamePopupOpen = false;
  bool m_bNoSel = false;
};
