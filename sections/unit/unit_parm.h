#pragma once
// CCUnitParm: the input stage of two sources side by side (side 0 left, side 1 right): per side
// the A/B select, +48V, the second switch, the head-amp gain knob, the port's 4-character and
// display names, the de-emphasis mark, the channel name and a level meter; for the two the
// GAIN GANG and A/B LINK buttons and the pair button. Every notification goes on to the page,
// which writes the data and shows it again when it comes back; the 4-character name is the
// one edit the panel makes itself.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"

constexpr uint16_t UNIT_PARM_NO_PORT = 0xFFFF;
constexpr int UNIT_PARM_WIDTH = 128;
constexpr int UNIT_PARM_HEIGHT = 205;
constexpr int UNIT_PARM_ID_STEP = 5120;   // the INSERT page's panel k has the id (k + 1) x this
// Relative ids of the controls, from the panel's id.
constexpr int UNIT_PARM_PAIR = 104;
constexpr int UNIT_PARM_GAIN_GANG = 110;
constexpr int UNIT_PARM_AB_LINK = 210;
constexpr int UNIT_PARM_SIDE_BASE[2] = {110, 210};
constexpr int UNIT_PARM_METER_STRIP = 1;   // + side base
constexpr int UNIT_PARM_A = 2;
constexpr int UNIT_PARM_B = 3;
constexpr int UNIT_PARM_48V = 4;
constexpr int UNIT_PARM_GLYPH = 5;
constexpr int UNIT_PARM_KNOB = 6;
constexpr int UNIT_PARM_SHORT_NAME = 7;
constexpr ui::UINT UNIT_PARM_CENTRE_STRIP_ID = 171;
constexpr int UNIT_PARM_GAIN_MAX = 78;

// The layout of one side, by what its source is.
enum UnitPanelType : int {
  UNIT_PANEL_NONE = 0,
  UNIT_PANEL_TWO_INPUT_CARD = 1,   // models 112, 125
  UNIT_PANEL_DIGITAL_INPUT = 2,    // 320-331
  UNIT_PANEL_UNCHANGED = 3,
  UNIT_PANEL_TALKBACK = 4,         // 372-373
  UNIT_PANEL_FOUR_CHANNEL = 5,     // model 126
  UNIT_PANEL_OTHER_CARD = 6,
  UNIT_PANEL_RETURN = 7,           // effect and GEQ returns 332-371
  UNIT_PANEL_MIC_LINE = 8,         // model 118
  UNIT_PANEL_TYPES = 9,
};
// When a de-emphasis label shows: never, while online through a console, or for a card of a
// digital format.
enum DeEmphasisRule : int { DEEMPHASIS_HIDDEN = 0, DEEMPHASIS_ONLINE = 1, DEEMPHASIS_DIGITAL_CARD = 2 };
enum UnitParmMode : int { UNIT_PARM_STANDARD = 0, UNIT_PARM_COMPACT = 1 };

class CCUnitParm : public ui::Window {
 public:
  CCUnitParm();
  ~CCUnitParm() override;

  CCUnitParm* Create(int x, int y, ui::Window* parent, ui::UINT id, int mode);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // Layout.
  void SetSlot(int type, int sideArg, int cardModel);
  void SetChannel(int n);
  void MoveLabels(bool beside);
  void ShowChannelName(int n);
  void ShowPanel(bool show);
  void EnableSide(int side, bool enable);
  void EnableGlyphButton(int side, bool enable);

  // The port of each side; the page writes it before the show operations.
  std::array<uint16_t, 2> port{UNIT_PARM_NO_PORT, UNIT_PARM_NO_PORT};

  // Port data (ab: the input of a two-input card's channel, 0 A or 1 B; -1 the port's selected
  // input).
  static int GetPortSwitch(int port);
  static void SetPortSwitch(int port, int value);
  static int Get48V(int port, int ab = -1);
  static void Set48V(int port, int value, int ab = -1);
  static int GetGlyphSwitch(int port, int ab = -1);
  static void SetGlyphSwitch(int port, int value, int ab = -1);
  static int GetGain(int port, int ab = -1);
  static void SetGain(int port, int step, int ab = -1);
  static bool GetPortShortName(int port, char* name, int ab = -1);   // 4 characters and a NUL
  static void WritePortName(int port, int ab, const char* text);
  static int IsDeEmphasis(int port);
  static bool IsDeEmphasisShown(int rule, int cardModel);
  static int PatchSourceAddress(int n);

  // Show operations.
  void ShowAB(int side, int flag);
  void ShowABSelect(int side);
  void Show48V(int side, int ab = -1);
  void ShowGlyphSwitch(int side, int ab = -1);
  void Set48VButton(int side, int state);
  void SetGlyphButton(int side, int state);
  void ShowGain(int side, int ab = -1);
  int GetGainKnob(int side) const;
  void ShowPortName(int side);
  void SetNameText(int side, const char* text);
  void ShowPortShortName(int side, int ab = -1);
  void ShowDeEmphasis(int side);
  void ShowGainGang(int state);
  void ShowAbLink(int state);
  void SwapMeters(bool inputB);
  void SetSideMeterSource(int side, uint32_t meter, uint32_t hold);
  void SetMeterSource(int side, uint32_t meter) { SetSideMeterSource(side, meter, METER_NO_SOURCE); }
  void SetChannelMeters(int n, int tab);

  // The INSERT page's pair flags of the panel whose side 0 shows patch sink n.
  static int GainGangFlagAddress(int n, int tab);
  static int GainGangFlagBit(int n, int tab);
  static int AbLinkFlagAddress(int n, int tab);
  static int AbLinkFlagBit(int n, int tab);

  // Focus and cursor keys (ids absolute; -1 none).
  bool IsControlVisible(int id) const;
  int FocusControl(int id);
  int NextUp(int k, int id) const;
  int NextDown(int k, int id) const;
  int NextLeft(int k, int id) const;
  int NextRight(int k, int id) const;
  int FirstVisibleOfSide(int side) const;
  int FocusNameLabel();
  int GetEntrySide() const { return m_nEntrySide; }
  void SetEntrySide(int side) { m_nEntrySide = side; }

  int SideType(int side) const { return m_anSideType[static_cast<size_t>(side & 1)]; }
  ui::UINT Id() const { return m_nId; }
  ui::Window* Control(int relative);
  const ui::Window* Control(int relative) const;
  CCButton& Button(int relative);
  CCKnob& Knob(int side) { return m_aSide[static_cast<size_t>(side & 1)].knob; }
  CCLabel& ShortName(int side) { return m_aSide[static_cast<size_t>(side & 1)].shortName; }
  CCLabel& PortName(int side) { return m_aSide[static_cast<size_t>(side & 1)].portName; }
  CCLabel& ChannelName(int side) { return m_aSide[static_cast<size_t>(side & 1)].channelName; }
  CCLabel& NoLabel(int side) { return m_aSide[static_cast<size_t>(side & 1)].no; }
  CCLabel& DeEmphasis(int side) { return m_aSide[static_cast<size_t>(side & 1)].deEmphasis; }
  CCMeterStrip& CentreStrip() { return m_CentreStrip; }
  CCLevelMeter& Meter(int side) { return m_aSide[static_cast<size_t>(side & 1)].meter; }
  CCMeterStrip& Strip(int side) { return m_aSide[static_cast<size_t>(side & 1)].strip; }
  CCPairButton& PairButton() { return m_Pair; }
  CPBase* NamePopup() { return m_pNamePopup.get(); }

 private:
  struct Side {
    CCMeterStrip strip;
    CCButton a, b, phantom, glyph;
    CCKnob knob;
    CCLabel shortName, db, deEmphasis, portName, channelName, no, assign;
    CCLevelMeter meter;
  };
  int OnCreate();
  void CreateSide(int s);
  void ApplyType(int s, int type, int cardModel);
  void ApplyUnitPageAdjustment();
  void OnLabelClick(ui::UINT id);
  void OnPopupResult(ui::LPARAM result);
  void Relay(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  // One step of a move from relative id r, -1 when it leaves the panel.
  int StepUp(int r) const;
  int StepDown(int r) const;
  // A move from r repeated over hidden targets; stops at a control met twice.
  template <class Step>
  int Walk(int r, Step step) const;
  int SideMove(int r, int fromBase, int toBase) const;
  bool Visible(int r) const;

  ui::UINT m_nId = 0;
  int m_nMode = UNIT_PARM_STANDARD;
  int m_nEntrySide = 0;
  std::array<int, 2> m_anSideType{-1, -1};
  std::array<int, 2> m_anCardModel{255, 255};
  int m_nNameEditSide = 0;
  int m_nNameEditAb = -1;
  ui::UINT m_nNameEditId = 0;
  bool m_bFocusRestorePending = false;
  std::unique_ptr<CPBase> m_pNamePopup;
  CCPairButton m_Pair;
  CCMeterStrip m_CentreStrip;
  CCButton m_GainGang;
  CCButton m_AbLink;
  std::array<Side, 2> m_aSide;
};
