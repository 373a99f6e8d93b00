#pragma once
// CCUnitSelParm: the input stage of one port on the CH VIEW page: A/B input select, +48V, the
// second switch, the head-amp gain knob with its text, the port's 4-character name and its
// display name. Its controls tell the owner (through the panel) and change only when the
// owner shows the data that came back.
#include <cstdint>

#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

constexpr int UNIT_SEL_PANEL_WIDTH = 75;
constexpr int UNIT_SEL_PANEL_HEIGHT = 108;
// The unit library's strips are taller: the knob stands below the buttons.
constexpr int UNIT_SEL_LIBRARY_WIDTH = 71;
constexpr int UNIT_SEL_LIBRARY_HEIGHT = 169;
constexpr uint16_t UNIT_SEL_NO_PORT = 0xFFFF;
constexpr int UNIT_SEL_GAIN_KNOB_MAX = 78;
// The MONITOR page's selectors: a title bar with SEL above the controls, and a level meter.
constexpr int UNIT_SEL_MONITOR_WIDTH = 85;
constexpr int UNIT_SEL_MONITOR_HEIGHT = 202;
constexpr int UNIT_SEL_TITLE_BAR = 1;   // the title bar's id offset; its SEL button is one more
constexpr int UNIT_SEL_SEL = 2;

// Offsets of the focusable controls from the panel's id.
enum UnitSelControl : int { UNIT_SEL_A = 7, UNIT_SEL_B = 8, UNIT_SEL_48V = 9, UNIT_SEL_SWITCH = 10, UNIT_SEL_GAIN = 11,
                            UNIT_SEL_SHORT_NAME = 12, UNIT_SEL_METER_STRIP = 13 };

// What the panel shows of a port's source.
enum UnitSelType : int {
  UNIT_SEL_NONE = 0,
  UNIT_SEL_TWO_INPUT_CARD = 1,   // models 112, 125
  UNIT_SEL_FOUR_CHANNEL_CARD = 2,   // models 126, 127
  UNIT_SEL_OTHER_CARD = 3,
  UNIT_SEL_RETURN = 4,           // effect, GEQ and talkback returns
  UNIT_SEL_LIBRARY_GAIN = 5,
  UNIT_SEL_LIBRARY_NO_GAIN = 6,
  UNIT_SEL_DIGITAL_INPUT = 7,    // the 2TR digital inputs 320-331
  UNIT_SEL_MIC_LINE_CARD = 8,    // model 118
  UNIT_SEL_TYPE_COUNT = 9,
};

class CCChannelTitleBar;
class CCLevelMeter;
class CCMeterStrip;

class CCUnitSelParm : public CCGroupPanel {
 public:
  CCUnitSelParm();
  ~CCUnitSelParm() override;

  // `library`: the unit library's layout, which has no "NO ASSIGN" label.
  CCUnitSelParm* Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool library = false);
  // The monitor layout: `commIn` gives the COMM IN selector's title bar, else a DIRECT IN one.
  CCUnitSelParm* CreateForMonitor(ui::Point origin, ui::Window* parent, ui::UINT id, bool commIn);
  // Monitor layout: the title bar's SEL selects monitor set record / 2, side record mod 2.
  void SetSelectRecord(int record);
  void SetMeterSource(uint32_t meter, uint32_t hold);
  // A console input 320-331 by its Console Setup state: the glyph switch and its name.
  void ShowInternalPort(int port);
  // The de-emphasis label's text for the port; whether the label shows is the layout type's.
  void ShowDeEmphasis(int port);
  // The level meter and its scale strip (monitor layout only).
  void ShowMeters(bool show);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The whole refresh for a port of the input side.
  void ShowPortAll(int port);
  void SetUnitType(int type, int cardModel);
  // The blank layout.
  void DrawType0() { SetUnitType(UNIT_SEL_NONE, 255); }
  // The strip's name ("1", "1A" ...) in the port-name label, and that label shown or hidden.
  void SetName(const char* text);
  void ShowUnitLabel(bool on);
  // The unit library shows A on a pair's A strips and B on its B strips only.
  void ShowAbButtons(bool a, bool b);
  void SetShortName(const char* text);
  void SetPort(int port);
  void ShowABSelect(int port);
  void Show48V(int port);
  void ShowGlyphSwitch(int port);
  void ShowGain(int port);
  void SetGainKnob(int step);
  void ShowControls(bool show);
  void EnableControls(bool enable);
  // The gain write of the knob for the port; a port without gain sends nothing.
  static void SetGain(int port, int step);

  int Port() const { return m_nPort; }
  int Type() const { return m_nType; }
  const CCButton& Button(int control) const;
  CCButton& Button(int control) { return const_cast<CCButton&>(static_cast<const CCUnitSelParm*>(this)->Button(control)); }
  const CCKnob& GainKnob() const { return m_Gain; }
  CCKnob& GainKnob() { return m_Gain; }
  const CCLabel& ShortName() const { return m_ShortName; }
  const CCLabel& PortName() const { return m_PortName; }
  const CCLabel& NoAssign() const { return m_NoAssign; }
  const CCLabel& DeEmphasis() const { return m_DeEmphasis; }
  CCChannelTitleBar* TitleBar() { return m_pTitleBar.get(); }
  CCLevelMeter* Meter() { return m_pMeter.get(); }
  CCMeterStrip* Strip() { return m_pStrip.get(); }
  bool IsNameEditOpen() const { return m_pNamePopup != nullptr; }

 private:
  int OnCreate();
  // Only the CH VIEW layout has the "NO ASSIGN" label.
  bool HasNoAssign() const { return !m_bLibrary && !m_bMonitor; }
  void OnNameLabelClick();
  void OnNamePopupResult(ui::LPARAM result);

  ui::UINT m_nId = 0;
  bool m_bLibrary = false;
  bool m_bMonitor = false;
  bool m_bCommIn = false;
  int m_nPort = UNIT_SEL_NO_PORT;
  int m_nType = UNIT_SEL_NONE;
  int m_nCardModel = 255;
  CCButton m_A;
  CCButton m_B;
  CCButton m_48V;
  CCButton m_Switch;
  CCKnob m_Gain;
  CCLabel m_Db;
  CCLabel m_ShortName;
  CCLabel m_DeEmphasis;
  CCLabel m_PortName;
  CCLabel m_NoAssign;
  std::unique_ptr<CCChannelTitleBar> m_pTitleBar;
  std::unique_ptr<CCLevelMeter> m_pMeter;
  std::unique_ptr<CCMeterStrip> m_pStrip;
  std::unique_ptr<CPBase> m_pNamePopup;
};
