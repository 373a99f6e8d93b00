/*
 * Declares the page window together with the ids of its controls. The ids tie the parts together:
 * creation adds the channel and position to a range's first id, and the click, value, selection
 * and key handlers work them out again from the id they receive. What is on show follows from two
 * members, the pair's even channel and the surround mode, while the edit flags decide whether the
 * cursor keys pan or move the focus.
 */
#pragma once
// CFSurrPrm: the SURR PRM page of the CH to MIX function: the console-wide surround mode
// (changed after a confirmation) and, for the selected input channel pair, each channel's
// surround pan on a pan graph, its sends to the surround buses, its LFE send and divergence,
// and the pair's pan link with its pattern; eight meters show the surround buses.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/cell_label.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/processing/ch_to_mix/surround_tables.h"
#include "sections/support/channel_title_bar.h"

constexpr ui::UINT SURR_LINK_ID = 1536;
constexpr ui::UINT SURR_PATTERN_DOWN_ID = 1537;
constexpr ui::UINT SURR_PATTERN_UP_ID = 1538;
// From here to the graphs each range ends where the next begins. Handlers use a range's successor
// as its upper bound, so a range cannot be moved or resized alone.
constexpr ui::UINT SURR_MODE_FIRST_ID = 1539;     // + mode
constexpr ui::UINT SURR_BUS_NAME_FIRST_ID = 1545; // + 6 channel + position
constexpr ui::UINT SURR_BUS_ON_FIRST_ID = 1557;   // + 6 channel + position
constexpr ui::UINT SURR_LFE_KNOB_FIRST_ID = 1569; // + channel
constexpr ui::UINT SURR_LFE_ON_FIRST_ID = 1571;   // + channel
constexpr ui::UINT SURR_DIVERGENCE_FIRST_ID = 1573;   // + 2 channel + (0 front, 1 rear)
constexpr ui::UINT SURR_DIVERGENCE_LINK_FIRST_ID = 1577;   // + channel
constexpr ui::UINT SURR_GRAPH_FIRST_ID = 1579;    // + channel
constexpr ui::UINT SURR_TITLE_ID = 1581;
// The SEL button belongs to the title bar, which numbers its parts from its own id; the page finds
// it by this sum.
constexpr ui::UINT SURR_SEL_ID = SURR_TITLE_ID + TITLE_SEL_OFFSET;
constexpr int SURR_PATTERNS = 8;

// The controls are direct members, not heap objects, so their windows have to be destroyed before
// the members are.
class CFSurrPrm : public ui::Window {
 public:
  ~CFSurrPrm() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int Channel() const { return m_nChannel; }
  int Mode() const { return m_nMode; }
  // In these accessors j is the side, 0 or 1, and q the button position, 0 to 5; neither is
  // checked.
  CCButton& BusName(int j, int q) { return m_btnBusName[Index(j, q)]; }
  CCButton& BusOn(int j, int q) { return m_btnBusOn[Index(j, q)]; }
  CCButton& ModeButton(int mode) { return m_btnMode[static_cast<size_t>(mode)]; }
  // Here k is 0 for front and 1 for rear.
  CCKnob& Divergence(int j, int k) { return m_knbDivergence[static_cast<size_t>(2 * j + k)]; }
  CCButton& DivergenceLink(int j) { return m_btnDivergenceLink[static_cast<size_t>(j)]; }
  const CCLabel& FrontRearLabel(int j, int k) const { return m_lblFrontRear[static_cast<size_t>(2 * j + k)]; }
  CCKnob& LfeKnob(int j) { return m_knbLfe[static_cast<size_t>(j)]; }
  CCButton& LfeButton(int j) { return m_btnLfe[static_cast<size_t>(j)]; }
  CCGroupPanel& LfeGroup(int j) { return m_grpLfe[static_cast<size_t>(j)]; }
  CCCellLabel& Graph(int j) { return m_Graph[static_cast<size_t>(j)]; }
  bool IsEditing(int j) const { return m_abEdit[static_cast<size_t>(j)]; }
  CCLabel& NotAvailableLabel() { return m_lblNotAvailable; }
  CCLabel& PatternPicture() { return m_lblPattern; }
  CCLevelMeter& Meter(int m) { return m_Meters[static_cast<size_t>(m)]; }
  CCLabel& MeterLabel(int m) { return m_lblMeters[static_cast<size_t>(m)]; }
  // Null while no mode change is waiting for an answer.
  CPMessage* Confirmation() const { return m_pPopup.get(); }

 private:
  // Matches the id offsets of the bus buttons: side 1, position 2 is element 8 of 12.
  static size_t Index(int j, int q) { return static_cast<size_t>(6 * j + q); }
  int OnCreate();
  void CreateSideGroups(int j);
  void OnPaint();
  void OnPageRefresh();
  void RefreshAll();
  void ShowPanLink();
  void ShowGraphAndBuses(int j);
  void ShowBuses(int j);
  void ShowLfe(int j);
  void ShowDivergence(int j);
  void ShowSides(int j);
  void ShowMeters();
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnCellLabel(ui::UINT id, ui::LPARAM packed);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnSelectInput(int channel);
  void OnSelectOutput(int mix);
  void LeaveEditMode();
  // Keys (surr_prm_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  // Moves the pan by one step and snaps it to the step's multiples, so x = 10 goes right to 16, or
  // to 32 with shift. Returns false for a key that is no cursor key.
  bool EditStep(int j, ui::WPARAM key, bool shift);
  // Holds moves that depend on shift, the mode or hidden controls; OnKey asks it before the cursor
  // table at each step of its walk.
  int DirectTarget(int focused, ui::WPARAM key, bool shift) const;
  bool Usable(int id) const;
  void MoveTo(ui::UINT id);
  // The first button position whose bus carries `mix`, -1 for none.
  int PositionOfMix(int mix) const;
  // 0 or 1 for a channel the page shows, -1 otherwise.
  int SideOf(int channel) const;

  // Even channel of the pair; its partner is this plus 1.
  int m_nChannel = 0;
  // Mode last read from the scene, used as index into the surround tables.
  int m_nMode = 0;
  // Mode the open popup asks about; it has a meaning only while m_pPopup is set.
  int m_nRequestedMode = 0;
  // Per side, whether the graph is in edit mode; changed along with the graph's active state.
  std::array<bool, 2> m_abEdit{};
  // Owned by the page and set only while the question is open, which also blocks a second one.
  std::unique_ptr<CPMessage> m_pPopup;
  CCChannelTitleBar m_TitleBar;
  CCGroupPanel m_grpLink;
  CCButton m_btnLink;
  CCButton m_btnPatternDown;
  CCButton m_btnPatternUp;
  CCLabel m_lblPattern;
  CCLabel m_lblPatternCaption;
  std::array<CCButton, SURROUND_MODES> m_btnMode;
  std::array<CCCellLabel, 2> m_Graph;
  // Both bus button arrays hold six buttons for side 0, then six for side 1, addressed through
  // Index.
  std::array<CCButton, 12> m_btnBusName;
  std::array<CCButton, 12> m_btnBusOn;
  std::array<CCLabel, 2> m_lblName;
  std::array<CCGroupPanel, 2> m_grpLfe;
  std::array<CCKnob, 2> m_knbLfe;
  std::array<CCButton, 2> m_btnLfe;
  std::array<CCLabel, 2> m_lblLfeDb;
  std::array<CCLabel, 2> m_lblLfe;
  std::array<CCGroupPanel, 2> m_grpDivergence;
  std::array<CCLabel, 2> m_lblDivergence;
  std::array<CCButton, 2> m_btnDivergenceLink;
  // Ordered by side, then front before rear: element 2 * j + k, the same as the captions below.
  std::array<CCKnob, 4> m_knbDivergence;
  std::array<CCLabel, 4> m_lblFrontRear;
  CCGroupPanel m_grpMeters;
  std::array<CCLevelMeter, SURROUND_METERS> m_Meters;
  std::array<CCLabel, SURROUND_METERS> m_lblMeters;
  CCMeterStrip m_MeterScale;
  CCLabel m_lblNotAvailable;
};
