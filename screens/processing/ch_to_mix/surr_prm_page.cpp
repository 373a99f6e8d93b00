/*
 * Builds the page's controls, fills them from the scene and setup data, and turns clicks, knob
 * turns and graph drags into data writes. WindowProc hands each message to its handler; the edit
 * handlers only write, and the controls are redrawn by the Show methods when a scene message
 * reports the change. RefreshAll sets m_nChannel and m_nMode, which nearly every other method
 * reads, so it has to run before the page shows anything meaningful. A mode change takes a detour:
 * the click opens a popup, and only its confirmed result writes the new mode.
 */
#include "screens/processing/ch_to_mix/surr_prm_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

// Indexed by mode number, like the tables below. Mode 0 counts as no surround throughout the page:
// it hides the pan link and disables the graphs and bus name buttons.
constexpr const char* kModeNames[SURROUND_MODES] = {"STEREO", "2-2ch", "3-1ch", "5.1ch", "6.1ch", "7.1ch"};
// Mode buttons from the top: STEREO, 3-1ch, 5.1ch, 6.1ch; 2-2ch and 7.1ch stand hidden.
constexpr int kModeTop[SURROUND_MODES] = {3, 24, 24, 42, 60, 78};
constexpr bool kModeShown[SURROUND_MODES] = {true, false, true, true, true, false};
constexpr int kModeLeft = 525;
constexpr int kModeRight = 601;
constexpr int kModeHeight = 17;
constexpr int kPanShift = 304;     // the second channel's pan area
constexpr int kSideShift = 682;    // the second channel's side groups
constexpr int kFont9 = 9;
constexpr int kFont0 = 0;
constexpr int kFont11 = 11;
constexpr int kLfeMax = 127;
constexpr int kLfeKnobType = 3;
constexpr int kDivergenceMax = 100;
constexpr int kDivergenceKnobType = 0;
constexpr int kPatternBitmap = 847;
// The bus meters: the short scale that fits above their labels, lit from the bottom up.
constexpr int kMeterScale = 2;
constexpr int kMeterKind = 1;
constexpr int kMeterScaleType = 3;
// Meter source of the first mix; the others follow in order, so mix 3 is read from 1267.
constexpr uint32_t kMixMeterFirst = 1264;
constexpr ui::COLORREF kAreaFill = 0x393939;
constexpr ui::COLORREF kMeterLabelFill = 0x393939;
constexpr char kPatternDown[] = "\x02";
constexpr char kPatternUp[] = "\x03";
// Scene parameter ids the data changes tell apart.
constexpr int kPanXId = 4188;
constexpr int kPanYId = 4189;
constexpr int kFlagsId = 4191;
constexpr int kFrontDivergenceId = 688;
constexpr int kRearDivergenceId = 689;
constexpr int kDivergenceLinkId = 832;

// The white joins between the link group and the pan areas, and the lines under the bus rows.
constexpr ui::Rect kJoins[] = {{320, 53, 328, 57}, {320, 55, 324, 82}, {457, 53, 465, 57}, {461, 55, 465, 82}};

// Positions 0 to 2 stand above the graph and 3 to 5 below it, three to a row. A shift of 0 gives
// the name button and 31 the ON button beside it, one pixel apart. For j = 1, q = 4, shift = 31: x
// = 107 + 102 + 304 + 31 = 544 and y = 373.
ui::Rect BusRect(int j, int q, int shift) {
  const int x = 107 + 102 * (q % 3) + kPanShift * j + shift;
  const int y = q < 3 ? 83 : 373;
  return {x, y, x + 30, y + 15};
}

}  // namespace

// The popup has this page as its parent, so it goes first. Destroy then runs while the control
// members still exist; they are destructed only after this body ends.
CFSurrPrm::~CFSurrPrm() {
  m_pPopup.reset();
  Destroy();
}

// Each group panel is created before the controls that name it as parent, and those controls are
// placed relative to the panel, not the page.
int CFSurrPrm::OnCreate() {
  m_TitleBar.Create({0, 0}, this, SURR_TITLE_ID, true, false, TITLE_SURROUND, 0, 0);
  m_grpLink.Create(nullptr, {327, 17, 457, 76}, this, CONTROL_ID_NONE, 0);
  m_btnLink.Create("LINK", ui::WS_VISIBLE, {5, 19, 51, 53}, &m_grpLink, SURR_LINK_ID, BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0);
  m_btnPatternDown.Create(kPatternDown, ui::WS_VISIBLE, {58, 19, 73, 53}, &m_grpLink, SURR_PATTERN_DOWN_ID,
                          BUTTON_MOMENTARY, true, 0, 0);
  m_btnPatternUp.Create(kPatternUp, ui::WS_VISIBLE, {109, 19, 124, 53}, &m_grpLink, SURR_PATTERN_UP_ID,
                        BUTTON_MOMENTARY, true, 0, 0);
  m_lblPattern.Create("", {74, 19, 109, 54}, &m_grpLink, CONTROL_ID_NONE)->SetFont(kFont9)->SetStaticEdge(true);
  m_lblPatternCaption.Create("PATTERN LINK", {0, 5, 130, 15}, &m_grpLink, CONTROL_ID_NONE)->SetFont(kFont9);
  for (int m = 0; m < SURROUND_MODES; ++m) {
    // The first mode button alone carries WS_GROUP, which opens the radio group the other modes
    // belong to.
    const uint32_t style = (kModeShown[m] ? ui::WS_VISIBLE : 0u) | (m == 0 ? WS_GROUP : 0u);
    m_btnMode[static_cast<size_t>(m)].Create(kModeNames[m], style, {kModeLeft, kModeTop[m], kModeRight, kModeTop[m] + kModeHeight},
                                             this, SURR_MODE_FIRST_ID + static_cast<ui::UINT>(m), BUTTON_RADIO, true,
                                             BUTTON_FACE_ON, 0);
    // Never shown: hidden outright, so that showing the page does not bring them up.
    if (!kModeShown[m]) m_btnMode[static_cast<size_t>(m)].ShowWindow(ui::Show::Hide);
  }
  for (int j = 0; j < 2; ++j) {
    m_Graph[static_cast<size_t>(j)].Create({107 + kPanShift * j, 103}, this, SURR_GRAPH_FIRST_ID + static_cast<ui::UINT>(j));
    for (int q = 0; q < SURROUND_BUTTONS; ++q) {
      // Six ids per channel, so the handlers get the channel back with / 6 and the position with %
      // 6. For j = 1, q = 2 the offset is 8: name button 1553, ON button 1565.
      const ui::UINT offset = static_cast<ui::UINT>(6 * j + q);
      m_btnBusName[Index(j, q)].Create("---", ui::WS_VISIBLE, BusRect(j, q, 0), this, SURR_BUS_NAME_FIRST_ID + offset,
                                       BUTTON_MOMENTARY, true, 0, 0);
      m_btnBusOn[Index(j, q)].Create("OFF", ui::WS_VISIBLE, BusRect(j, q, 31), this, SURR_BUS_ON_FIRST_ID + offset,
                                     BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0);
    }
    m_lblName[static_cast<size_t>(j)].Create("", {6 + kSideShift * j, 81, 96 + kSideShift * j, 99}, this, CONTROL_ID_NONE);
    m_lblName[static_cast<size_t>(j)].SetFont(kFont9)->SetStaticEdge(true);
    CreateSideGroups(j);
  }
  m_grpMeters.Create(nullptr, {612, 3, 778, 78}, this, CONTROL_ID_NONE, 0);
  for (int m = 0; m < SURROUND_METERS; ++m) {
    m_Meters[static_cast<size_t>(m)].Create({4 + 9 * m, 2}, &m_grpMeters, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, kMeterKind);
    m_lblMeters[static_cast<size_t>(m)].Create("", {2 + 18 * m, 66, 19 + 18 * m, 73}, &m_grpMeters, CONTROL_ID_NONE);
    m_lblMeters[static_cast<size_t>(m)].SetFont(kFont0)->SetBackColour(kMeterLabelFill);
  }
  m_MeterScale.Create({143, 2}, &m_grpMeters, 0, kMeterScaleType, false, false);
  m_lblNotAvailable.Create("THIS FUNCTION IS NOT AVAILABLE.", {192, 400, 592, 425}, this, CONTROL_ID_NONE);
  m_lblNotAvailable.SetFont(kFont11)->SetBackColour(0)->SetStaticEdge(true)->Show(false);
  return 0;
}

// Creates the LFE and divergence groups of one side; j = 1 puts them 682 pixels further right,
// beyond both pan areas.
void CFSurrPrm::CreateSideGroups(int j) {
  const size_t s = static_cast<size_t>(j);
  const int x = 6 + kSideShift * j;
  CCGroupPanel& lfe = m_grpLfe[s];
  lfe.Create(nullptr, {x, 193, x + 90, 255}, this, CONTROL_ID_NONE, 0);
  m_knbLfe[s].Create({2, 0, 42, 38}, {44, 15, 84, 31}, &lfe, SURR_LFE_KNOB_FIRST_ID + static_cast<ui::UINT>(j), kLfeMax, kLfeKnobType);
  m_btnLfe[s].Create("OFF", ui::WS_VISIBLE, {5, 41, 84, 58}, &lfe, SURR_LFE_ON_FIRST_ID + static_cast<ui::UINT>(j),
                     BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0);
  m_lblLfeDb[s].Create("dB", {73, 32, 84, 39}, &lfe, CONTROL_ID_NONE)->SetFont(kFont0);
  m_lblLfe[s].Create("LFE", {44, 3, 84, 13}, &lfe, CONTROL_ID_NONE)->SetFont(kFont9);
  CCGroupPanel& div = m_grpDivergence[s];
  div.Create(nullptr, {x, 101, x + 90, 191}, this, CONTROL_ID_NONE, 0);
  m_lblDivergence[s].Create("DIVERGENCE", {0, 3, 90, 13}, &div, CONTROL_ID_NONE)->SetFont(kFont9);
  m_btnDivergenceLink[s].Create("LINK", ui::WS_VISIBLE, {42, 43, 84, 60}, &div,
                                SURR_DIVERGENCE_LINK_FIRST_ID + static_cast<ui::UINT>(j), BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0);
  for (int k = 0; k < 2; ++k) {
    // Front and rear of one channel are neighbours in the arrays and in the ids alike: j = 1, k =
    // 1 gives index 3 and id 1576, which OnCtrlValue takes apart again.
    const size_t i = static_cast<size_t>(2 * j + k);
    m_knbDivergence[i].Create({2, 13 + 38 * k, 42, 51 + 38 * k}, {50, 25 + 38 * k, 84, 41 + 38 * k}, &div,
                              SURR_DIVERGENCE_FIRST_ID + static_cast<ui::UINT>(2 * j + k), kDivergenceMax, kDivergenceKnobType);
    m_lblFrontRear[i].Create(k ? "R" : "F", {42, 28 + 38 * k, 49, 38 + 38 * k}, &div, CONTROL_ID_NONE)->SetFont(kFont0);
  }
}

void CFSurrPrm::OnPaint() {
  ui::PaintDC dc(this);
  // WM_ERASEBKGND is answered without painting, so the background has to be drawn here before
  // anything else.
  PaintBehind(*this, dc);
  for (const ui::Rect& r : kJoins) dc.FillSolidRect(r, ui::kWhite);
  for (int j = 0; j < 2; ++j) {
    const ui::Rect frame{102 + kPanShift * j, 81, 378 + kPanShift * j, 391};
    dc.FrameRect(frame, ui::kBlack);
    dc.FillSolidRect({frame.left + 1, frame.top + 1, frame.right, frame.bottom}, kAreaFill);
    for (int r = 0; r < 2; ++r)
      for (int q = 0; q < 3; ++q) {
        const int x = 107 + kPanShift * j + 102 * q;
        // Gives y = 100, just below the upper bus row, which ends at 98, and y = 371, just above
        // the lower row, which starts at 373.
        const int y = 100 + 271 * r;
        dc.FillSolidRect({x, y, x + 63, y + 1}, ui::kWhite);
      }
  }
}

// ---- Showing ----------------------------------------------------------------------------

int CFSurrPrm::SideOf(int channel) const {
  // Relies on m_nChannel being the even channel of the pair. A channel of -1, as for a parameter
  // without one, matches neither side.
  return channel == m_nChannel ? 0 : channel == m_nChannel + 1 ? 1 : -1;
}

// Searches every position of the mode's table row, not only the six with buttons, so a mix that
// feeds the LFE bus is found as well. Returns the first match when two buses carry the same mix.
int CFSurrPrm::PositionOfMix(int mix) const {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return -1;
  const auto& row = SurroundButtonTable[static_cast<size_t>(m_nMode)];
  for (int p = 0; p < SURROUND_POSITIONS; ++p) {
    const int bus = row[static_cast<size_t>(p)];
    // The scene byte holds the mix number plus one: a byte of 5 means mix 4, and a byte of 0 means
    // the bus has no mix.
    if (bus != SURROUND_BUS_NONE && sd->GetSceneByte(SC_SURROUND_BUS + bus) - 1 == mix) return p;
  }
  return -1;
}

void CFSurrPrm::ShowPanLink() {
  const bool on = m_nMode != 0;
  // The remainder keeps the picture within the eight pattern bitmaps from 847 on: pattern 1 shows
  // 848, and a stored 9 shows 848 too.
  const int pattern = GetInputSurroundLinkPattern(m_nChannel) % SURR_PATTERNS;
  m_btnLink.SetState(GetInputSurroundLink(m_nChannel) ? 1 : 0, false);
  m_lblPattern.SetBitmap(kPatternBitmap + pattern);
  m_btnLink.Show(on);
  m_btnPatternDown.Show(on);
  m_btnPatternUp.Show(on);
  m_lblPattern.Show(on);
  m_lblPatternCaption.Show(on);
}

// Refreshes the six name and ON button pairs of one side. A position without a bus in this mode
// keeps its place, with its ON button disabled and showing OFF.
void CFSurrPrm::ShowBuses(int j) {
  const int c = m_nChannel + j;
  const auto& row = SurroundButtonTable[static_cast<size_t>(m_nMode)];
  const auto& names = SurroundBusNameTable[static_cast<size_t>(m_nMode)];
  for (int q = 0; q < SURROUND_BUTTONS; ++q) {
    const int bus = row[static_cast<size_t>(q)];
    CCButton& name = m_btnBusName[Index(j, q)];
    // The lookup comes before any test for SURROUND_BUS_NONE, so the name table needs an entry for
    // that value too.
    name.SetText(names[static_cast<size_t>(bus)]);
    name.SetEnable(m_nMode != 0);
    CCButton& on = m_btnBusOn[Index(j, q)];
    const int state = bus != SURROUND_BUS_NONE && GetInputSurroundBusOn(c, bus) ? 1 : 0;
    on.SetEnable(bus != SURROUND_BUS_NONE);
    on.SetState(state, false);
    on.SetText(state ? "ON" : "OFF");
  }
}

void CFSurrPrm::ShowGraphAndBuses(int j) {
  const int c = m_nChannel + j;
  CCCellLabel& graph = m_Graph[static_cast<size_t>(j)];
  graph.SetEnabled(m_nMode != 0);
  graph.SetValues(SurroundPanValue(GetInputSurroundPanX(c)), SurroundPanValue(GetInputSurroundPanY(c)), false);
  ShowBuses(j);
}

void CFSurrPrm::ShowLfe(int j) {
  const int c = m_nChannel + j;
  const size_t s = static_cast<size_t>(j);
  const bool lfe = SurroundHasLfe(m_nMode);
  m_grpLfe[s].Show(lfe);
  // A hidden group is left with its old values; the RefreshAll that follows a mode change fills it
  // again once the mode has an LFE bus.
  if (!lfe) return;
  const int on = GetInputSurroundBusOn(c, SURROUND_LFE_BUS) ? 1 : 0;
  m_btnLfe[s].SetState(on, false);
  m_btnLfe[s].SetText(on ? "ON" : "OFF");
  // The level indexes LevelTextTable, so it is clamped before use.
  const int level = std::clamp(GetInputLfeLevel(c), 0, kLfeMax);
  m_knbLfe[s].SetValue(level)->SetName(LevelTextTable[static_cast<size_t>(level)]);
}

// Shows the knobs the mode has a use for. The F and R captions and the link appear only when both
// knobs do, since a single knob needs neither telling apart nor linking.
void CFSurrPrm::ShowDivergence(int j) {
  const int c = m_nChannel + j;
  const bool front = SurroundHasFront(m_nMode);
  const bool rear = SurroundHasRear(m_nMode);
  const int values[2] = {GetInputSurroundFrontDivergence(c), GetInputSurroundRearDivergence(c)};
  const bool shown[2] = {front, rear};
  for (int k = 0; k < 2; ++k) {
    CCKnob& knob = m_knbDivergence[static_cast<size_t>(2 * j + k)];
    knob.Show(shown[k]);
    // Clamping to 0 to 100 also keeps the text three characters wide, well inside the buffer.
    const int v = std::clamp(values[k], 0, kDivergenceMax);
    char text[8];
    std::snprintf(text, sizeof text, "%3d", v);
    knob.SetValue(v)->SetName(text);
    m_lblFrontRear[static_cast<size_t>(2 * j + k)].Show(front && rear);
  }
  m_grpDivergence[static_cast<size_t>(j)].Show(front || rear);
  m_lblDivergence[static_cast<size_t>(j)].Show(front || rear);
  CCButton& link = m_btnDivergenceLink[static_cast<size_t>(j)];
  link.SetState(GetInputDivergenceLink(c) ? 1 : 0, false);
  link.Show(front && rear);
}

void CFSurrPrm::ShowSides(int j) {
  // Starts empty, so the label is blank rather than undefined when there is no system data.
  char name[DISPLAY_NAME_SIZE] = "";
  if (const CSystemData* sd = CSystemData::Instance()) sd->GetInputChannelName(m_nChannel + j, name, nullptr, 1);
  m_lblName[static_cast<size_t>(j)].SetText(name);
  ShowLfe(j);
  ShowDivergence(j);
}

// Assigns each meter the bus its mode gives it. A meter without a bus is hidden and loses its
// source, so it does not go on following the mix of an earlier mode.
void CFSurrPrm::ShowMeters() {
  const CSystemData* sd = CSystemData::Instance();
  const auto& row = SurroundMeterTable[static_cast<size_t>(m_nMode)];
  const auto& names = SurroundBusNameTable[static_cast<size_t>(m_nMode)];
  for (int m = 0; m < SURROUND_METERS; ++m) {
    const int bus = row[static_cast<size_t>(m)];
    CCLevelMeter& meter = m_Meters[static_cast<size_t>(m)];
    CCLabel& label = m_lblMeters[static_cast<size_t>(m)];
    if (bus == SURROUND_BUS_NONE) {
      meter.SetSource(METER_NO_SOURCE, METER_NO_SOURCE)->Show(false);
      label.Show(false);
      continue;
    }
    const int mix = sd ? sd->GetSceneByte(SC_SURROUND_BUS + bus) - 1 : -1;
    // A bus with no valid mix keeps its meter and label on show but gets no source. A scene byte
    // of 3 means mix 2 and so source 1266.
    const uint32_t source = mix >= 0 && mix < MIX_COUNT ? kMixMeterFirst + static_cast<uint32_t>(mix) : METER_NO_SOURCE;
    meter.SetSource(source, METER_NO_SOURCE)->Show(true);
    label.SetText(names[static_cast<size_t>(bus)])->Show(true);
  }
  m_MeterScale.Show(m_nMode != 0);
}

// Rereads the selected pair and the mode, then redraws everything from them. Both members must be
// set before the first Show call, because the Show methods take them from the object. Without
// system data the page stays as it was.
void CFSurrPrm::RefreshAll() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Clearing the lowest bit gives the even channel of the pair: with channel 13 selected the page
  // shows 12 and 13. A result past the input channels falls back to the first pair.
  m_nChannel = (sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) & 0xFF) & ~1;
  if (m_nChannel >= INPUT_CHANNELS) m_nChannel = 0;
  m_nMode = SurroundModeOf(sd->GetSceneByte(SC_SURROUND_MODE));
  m_TitleBar.ShowChannel(false, m_nChannel, true);
  ShowPanLink();
  m_btnMode[static_cast<size_t>(m_nMode)].SetState(1, false);
  for (int j = 0; j < 2; ++j) {
    ShowGraphAndBuses(j);
    ShowSides(j);
  }
  ShowMeters();
  m_lblNotAvailable.Show(m_nMode == 0);
}

// Clears the flag and the graph's active look together, so the two cannot disagree. While a flag
// is set, the cursor keys pan that channel instead of moving the focus.
void CFSurrPrm::LeaveEditMode() {
  for (int j = 0; j < 2; ++j) {
    m_abEdit[static_cast<size_t>(j)] = false;
    m_Graph[static_cast<size_t>(j)].SetActive(false);
  }
}

void CFSurrPrm::OnPageRefresh() {
  // Registers the title bar's SEL button as the page's focus control; the lookup may find none,
  // and then nothing is registered.
  if (ui::Window* sel = FindDescendant(SURR_SEL_ID)) GetSkinHost().RegisterPageFocus(sel, 0);
  LeaveEditMode();
  RefreshAll();
}

// ---- Edits ------------------------------------------------------------------------------

void CFSurrPrm::OnCtrlClick(ui::UINT id, int state) {
  // No branch redraws a control. The id ranges are tested with the next range's first id as the
  // upper bound, so they must stay adjacent and in ascending order.
  const bool on = state != 0;
  if (id == SURR_LINK_ID) {
    SetInputSurroundLink(m_nChannel, on);
  } else if (id == SURR_PATTERN_DOWN_ID || id == SURR_PATTERN_UP_ID) {
    const int pattern = GetInputSurroundLinkPattern(m_nChannel) % SURR_PATTERNS;
    // Stepping down adds 7 instead of subtracting 1, so the remainder never sees a negative
    // number: from pattern 0, down gives 7 % 8 = 7, and from 7, up gives 8 % 8 = 0.
    const int step = id == SURR_PATTERN_UP_ID ? 1 : SURR_PATTERNS - 1;
    SetInputSurroundLinkPattern(m_nChannel, (pattern + step) % SURR_PATTERNS);
  } else if (id >= SURR_MODE_FIRST_ID && id < SURR_MODE_FIRST_ID + SURROUND_MODES) {
    const int mode = static_cast<int>(id - SURR_MODE_FIRST_ID);
    // A click on the current mode needs no question, and a second click while one is open must not
    // replace the popup or the mode it asks about.
    if (mode == m_nMode || m_pPopup) return;
    m_nRequestedMode = mode;
    m_pPopup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, this, "SURROUND MODE", MESSAGE_CANCEL_OK,
                                           POPUP_DEFAULT_IDLE_SECONDS);
    // Three popups open already: nothing is asked and nothing changes.
    if (!m_pPopup->IsCreated()) {
      m_pPopup.reset();
      return;
    }
    m_pPopup->SetText("Will change surround mode.", "Are you sure ?");
    m_pPopup->Run();
  } else if (id >= SURR_BUS_NAME_FIRST_ID && id < SURR_BUS_ON_FIRST_ID) {
    // A bus name button moves the channel's pan to that position's speaker point. Id 1554 has
    // offset 9: 9 / 6 = 1 is the second channel, 9 % 6 = 3 the position.
    const int j = static_cast<int>(id - SURR_BUS_NAME_FIRST_ID) / 6;
    const auto& xy = SurroundSpeakerTable[(id - SURR_BUS_NAME_FIRST_ID) % 6];
    SetInputSurroundPan(m_nChannel + j, xy[0], xy[1]);
  } else if (id >= SURR_BUS_ON_FIRST_ID && id < SURR_LFE_KNOB_FIRST_ID) {
    const int j = static_cast<int>(id - SURR_BUS_ON_FIRST_ID) / 6;
    // The position stands for a different bus in each mode, so it is translated through the table;
    // a position without a bus writes nothing.
    const int bus = SurroundButtonTable[static_cast<size_t>(m_nMode)][(id - SURR_BUS_ON_FIRST_ID) % 6];
    if (bus != SURROUND_BUS_NONE) SetInputSurroundBusOn(m_nChannel + j, bus, on);
  } else if (id == SURR_LFE_ON_FIRST_ID || id == SURR_LFE_ON_FIRST_ID + 1) {
    SetInputSurroundBusOn(m_nChannel + static_cast<int>(id - SURR_LFE_ON_FIRST_ID), SURROUND_LFE_BUS, on);
  } else if (id == SURR_DIVERGENCE_LINK_FIRST_ID || id == SURR_DIVERGENCE_LINK_FIRST_ID + 1) {
    SetInputDivergenceLink(m_nChannel + static_cast<int>(id - SURR_DIVERGENCE_LINK_FIRST_ID), on);
  }
}

void CFSurrPrm::OnCtrlValue(ui::UINT id, int value) {
  if (id == SURR_LFE_KNOB_FIRST_ID || id == SURR_LFE_KNOB_FIRST_ID + 1) {
    SetInputLfeLevel(m_nChannel + static_cast<int>(id - SURR_LFE_KNOB_FIRST_ID), value);
  } else if (id >= SURR_DIVERGENCE_FIRST_ID && id < SURR_DIVERGENCE_LINK_FIRST_ID) {
    // Two ids per channel, front then rear. Id 1576 has offset 3: 3 / 2 = 1 picks the second
    // channel, and the remainder 1 picks rear.
    const int c = m_nChannel + static_cast<int>(id - SURR_DIVERGENCE_FIRST_ID) / 2;
    if ((id - SURR_DIVERGENCE_FIRST_ID) % 2 == 0) {
      SetInputSurroundFrontDivergence(c, value);
    } else {
      SetInputSurroundRearDivergence(c, value);
    }
  }
}

void CFSurrPrm::OnCellLabel(ui::UINT id, ui::LPARAM packed) {
  if (id != SURR_GRAPH_FIRST_ID && id != SURR_GRAPH_FIRST_ID + 1) return;
  // The graph packs x in the second byte and y in the lowest. Each goes through int8_t to get its
  // sign back: 0xF810 gives x = -8 and y = 16.
  const int x = static_cast<int8_t>((packed >> 8) & 0xFF);
  const int y = static_cast<int8_t>(packed & 0xFF);
  SetInputSurroundPan(m_nChannel + static_cast<int>(id - SURR_GRAPH_FIRST_ID), x, y);
}

// Writes the requested mode only on confirmation. m_nMode is not touched here; it follows when the
// scene change reaches RefreshAll. Dropping the popup in either case lets the next mode click ask
// again.
void CFSurrPrm::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (!m_pPopup) return;
  if (wParam == 0 && result == 1) {
    if (CSystemData* sd = CSystemData::Instance()) sd->SetSceneByte(SC_SURROUND_MODE, m_nRequestedMode);
  }
  m_pPopup.reset();
}

// ---- Data changes -----------------------------------------------------------------------

void CFSurrPrm::OnScene(int address, int length) {
  // A changed range can hold many parameters, so a mode change is only noted inside the loop and
  // the full refresh runs once after it.
  bool all = false;
  ForEachSceneParam(address, length, [&](int id, int ch, int a) {
    const int j = SideOf(ch);
    int c = -1;
    int mix = -1;
    SceneAddressToParam(a, &c, &mix, SCENE_NO_BIT);
    // The link and its pattern are read from the even channel, so a flags change on either channel
    // of the pair counts.
    if (id == kFlagsId && (ch & ~1) == m_nChannel) {
      ShowPanLink();
    } else if ((id == kPanXId || id == kPanYId) && j >= 0) {
      ShowGraphAndBuses(j);
    } else if (id == SC_INPUT_SEND_LEVEL && j >= 0 && SurroundHasLfe(m_nMode)) {
      const CSystemData* sd = CSystemData::Instance();
      // Send levels concern the page only for the mix assigned to the LFE bus; a change to another
      // mix is ignored.
      if (sd && mix == sd->GetSceneByte(SC_SURROUND_BUS + SURROUND_LFE_BUS) - 1) ShowLfe(j);
    } else if (id == SC_INPUT_SEND_ON && j >= 0 && m_nMode != 0) {
      ShowBuses(j);
      ShowLfe(j);
    } else if (id == SC_SURROUND_MODE) {
      all = true;
    } else if (id == kDivergenceLinkId && ch >= 0 && ch / 8 == m_nChannel / 8) {
      ShowDivergence(0);
      ShowDivergence(1);
    } else if ((id == kFrontDivergenceId || id == kRearDivergenceId) && j >= 0) {
      ShowDivergence(j);
    }
    return 1;
  });
  if (all) RefreshAll();
}

// The counterpart of OnScene for a single changed bit. The bit identifies the exact channel and
// mix, so only the side and the group concerned are redrawn.
void CFSurrPrm::OnSceneBit(int address, int bit) {
  int ch = -1;
  int mix = -1;
  const int id = SceneAddressToParam(address, &ch, &mix, bit);
  const int j = SideOf(ch);
  if (id == kFlagsId) {
    if ((ch & ~1) == m_nChannel) ShowPanLink();
  } else if (id == SC_INPUT_SEND_ON) {
    const int p = PositionOfMix(mix);
    // Most likely to end here are sends of other channels or to mixes that feed no surround bus in
    // this mode; neither is on show.
    if (p < 0 || j < 0) return;
    if (SurroundButtonTable[static_cast<size_t>(m_nMode)][static_cast<size_t>(p)] == SURROUND_LFE_BUS) {
      ShowLfe(j);
    } else {
      ShowBuses(j);
    }
  } else if (id == kDivergenceLinkId) {
    if (j >= 0) ShowDivergence(j);
  } else if (id == SC_SURROUND_MODE) {
    RefreshAll();
  }
}

// ---- Selection --------------------------------------------------------------------------

void CFSurrPrm::OnSelectInput(int channel) {
  // Comes first so that the page already shows the new pair when the focus is moved.
  RefreshAll();
  const int j = channel & 1;
  const int f = static_cast<int>(FocusedControlId());
  int target = 0;
  // Tells whether the focus lies in one of the two channels' id blocks from first on: stride is
  // the distance between the blocks, count the ids used in each.
  const auto sideOf = [&](int first, int stride, int count) {
    const int offset = f - first;
    return offset >= 0 && offset < 2 * stride && offset % stride < count;
  };
  if (sideOf(SURR_BUS_NAME_FIRST_ID, 6, 6) || sideOf(SURR_BUS_ON_FIRST_ID, 6, 6)) {
    const int first = f < static_cast<int>(SURR_BUS_ON_FIRST_ID) ? SURR_BUS_NAME_FIRST_ID : SURR_BUS_ON_FIRST_ID;
    // Keeps the position and changes only the side: with the focus on 1553 (second channel,
    // position 2), selecting an even channel gives 1545 + 0 + 2 = 1547.
    target = first + 6 * j + (f - first) % 6;
  } else if (sideOf(SURR_LFE_KNOB_FIRST_ID, 1, 1)) {
    target = SURR_LFE_KNOB_FIRST_ID + j;
  } else if (sideOf(SURR_LFE_ON_FIRST_ID, 1, 1)) {
    target = SURR_LFE_ON_FIRST_ID + j;
  } else if (sideOf(SURR_DIVERGENCE_FIRST_ID, 2, 2)) {
    target = SURR_DIVERGENCE_FIRST_ID + 2 * j + (f - SURR_DIVERGENCE_FIRST_ID) % 2;
  } else if (sideOf(SURR_DIVERGENCE_LINK_FIRST_ID, 1, 1)) {
    target = SURR_DIVERGENCE_LINK_FIRST_ID + j;
  } else if (sideOf(SURR_GRAPH_FIRST_ID, 1, 1)) {
    target = SURR_GRAPH_FIRST_ID + j;
  }
  if (target && target != f) MoveTo(static_cast<ui::UINT>(target));
  // Runs even when the focus stays put, so an edit begun on one channel does not carry on after
  // the selection changes.
  LeaveEditMode();
}

// Takes the focus to the selected mix's bus on the side of the selected input. It stays in the
// name row if it was there and otherwise goes to the ON row; a mix that feeds no surround bus
// leaves it alone.
void CFSurrPrm::OnSelectOutput(int mix) {
  const int p = PositionOfMix(mix);
  if (p < 0 || p == SURROUND_POSITIONS - 2) return;
  const CSystemData* sd = CSystemData::Instance();
  const int j = sd ? sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) & 1 : 0;
  const ui::UINT f = FocusedControlId();
  const bool onName = f >= SURR_BUS_NAME_FIRST_ID && f < SURR_BUS_ON_FIRST_ID;
  ui::UINT target = 0;
  if (p == SURROUND_LFE_POSITION) {
    // The LFE bus has an ON button but no name button, so from the name row the focus does not
    // move.
    target = onName ? 0 : SURR_LFE_ON_FIRST_ID + static_cast<ui::UINT>(j);
  } else {
    // With the name row focused, j = 1 and p = 4 give 1545 + 6 + 4 = 1555.
    target = (onName ? SURR_BUS_NAME_FIRST_ID : SURR_BUS_ON_FIRST_ID) + static_cast<ui::UINT>(6 * j + p);
  }
  if (target) MoveTo(target);
}

ui::LRESULT CFSurrPrm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The two parameters as plain integers; what they hold depends on the message, such as address
  // and length for WMU_AREA_SCENE.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint draws all of it; erasing here as well
    // would cause flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_CELL_LABEL: OnCellLabel(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // Here lParam carries a pointer to the sender's change record, which is read within this
      // call and not kept. One message may report several bits, each handled on its own.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelectInput(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectOutput(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
