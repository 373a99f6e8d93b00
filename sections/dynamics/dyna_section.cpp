/*
 * Shared frame of a dynamics editor: builds and refreshes the title, meters, KEY IN area, LINK and
 * transfer curve, and leaves addresses, own knobs and bit handling to virtual hooks of the derived
 * class. Create must run first, then SetChannel fixes the channel and ends in RefreshAll, which
 * rewrites the controls from the data. Values come through Record, from either the scene or the
 * library edit record. User actions go through OnCtrlClick or OnCtrlValue to the setters. An
 * edit-record change is redrawn at once by AfterEdit, while channel data is redrawn when a scene,
 * setup or name change is reported.
 */
#include "sections/dynamics/dyna_section.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "data/accessors/library_edit_record.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/ui/shell_state.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/support/section_support.h"

namespace {

constexpr uint32_t kUnusedColumnFill = 0x000000;   // the page ground under the meter columns
constexpr int kCaptionPair = 9;
constexpr int kInputNamePair = 11;
constexpr int kOutputNamePair = 13;
constexpr int kTypePair = 18;
constexpr int kMeterScale = 1;
constexpr int kMeterLevel = 1;
constexpr int kStripLevel = 1;
constexpr int kStripPopup = 2;
constexpr int kColumnStep = 129;
constexpr int kColumnLeft = 12;
constexpr const char* kMeterCaptions[] = {"GR", "PRE", "POST", "KEY IN"};
constexpr ui::COLORREF kEdgeLight = 0x808080;
constexpr ui::COLORREF kTypeEdgeDark = 0x505050;
constexpr ui::COLORREF kTypeEdgeLight = 0xFFFFFF;
constexpr ui::COLORREF kTypeInnerLight = 0xC6C6C6;
// RefreshKeyInName also uses this word when there is no system data, so its other branches may
// rely on the store being present.
constexpr int kKeyInNoAssign = 65535;
// Port words run from SC_KEY_IN_PORT_FIRST to SC_KEY_IN_PORT_FIRST + 330. Anything above that,
// other than the no-assign word, leaves the name blank.
constexpr int kKeyInPorts = 331;
constexpr int kLibraryOutputLeft = 7;

// One value for all sections in the program, not one per section; -1 means no rate has been read
// yet.
int g_nRememberedRate = -1;

// Draws four one-pixel edges inside r. The dark edges come last, so the top right and bottom left
// corner pixels end up dark. Passing the darker colour as `light` makes the box look sunken
// instead of raised.
void Frame3d(ui::DC& dc, const ui::Rect& r, ui::COLORREF light, ui::COLORREF dark) {
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, light);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, light);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, dark);
}

}  // namespace

// Hands out a reference, so callers both read and store the rate through it.
int& DynaRememberedRate() { return g_nRememberedRate; }

CCDynaSection::CCDynaSection(bool output, const DynaSectionLayout& layout) : m_bOutput(output), m_Layout(layout) {}
CCDynaSection::~CCDynaSection() = default;

// An address of 0 or less means the byte has no place in the scene. It reads as 0, the same as
// when there is no system data, so callers cannot tell these cases from a stored 0.
int CCDynaSection::Record(int byte) const {
  if (IsEditRecord()) return LibraryEditRecord.dynamicsRecord[byte];
  const int address = GetParamIndex(m_nChannel, byte);
  const CSystemData* sd = CSystemData::Instance();
  return sd && address > 0 ? sd->GetSceneByte(address) : 0;
}

bool CCDynaSection::OnPage() const { return m_nLevel == PAGE_LEVEL; }

// By default only the shown channel's own bytes matter. An editor whose data is shared with a
// partner channel has to override this, or OnSceneChange will skip the partner's bytes.
bool CCDynaSection::CountsForChannel(int channel) const { return channel == m_nChannel; }

// Calls virtual hooks, so it cannot be folded into the constructor. The popup level is sampled
// once here and decides OnPage from then on, so the owner must already be at its final level.
// CreateOwnControls has to precede SetChannel, because that refreshes the derived controls too.
void CCDynaSection::Create(ui::Window* owner, int top, int editMode) {
  m_pOwner = owner;
  m_nTop = top;
  m_nEditMode = editMode;
  m_nLevel = static_cast<uint32_t>(GetTopPopupIndex());
  m_bModified = false;
  CreateTitleAndMeters();
  CreateKeyInArea();
  CreateOwnControls(editMode);
  if (editMode == DYNA_CHANNEL_LAYOUT) {
    SetChannel(SelectedChannelOfSide(m_bOutput));
  } else {
    // The library layouts get no SetChannel here, so their values stay unfilled until the owner
    // calls it. LEFT CH has no channel to name in them, so its label stays hidden, and the SEL
    // buttons are disabled.
    m_btnKeySource[2].Show(editMode == 1);
    m_lblKeySource[KEY_IN_COUNT].Show(false);
    for (CCButton& sel : m_btnKeySel) sel.SetEnable(false);
  }
  m_btnOn.TakeFocus();
}

void CCDynaSection::CreateTitleAndMeters() {
  ui::Window* o = m_pOwner;
  const bool withSel = m_nTop == 0;
  m_TitleBar.Create({withSel ? 6 : 14, Y(5)}, o, DYNA_TITLE_ID, withSel, false, TITLE_WIDE, 0, 0);
  const int onX = m_nEditMode == DYNA_CHANNEL_LAYOUT ? 267 : m_Layout.onEditX;
  m_btnOn.Create(m_Layout.offText, ui::WS_VISIBLE, {onX, Y(8), onX + 75, Y(27)}, o, DYNA_ON_ID, BUTTON_TOGGLE, true, 0, 0);
  const int namePair = m_bOutput ? kOutputNamePair : kInputNamePair;
  // Column 0 holds the first channel of a pair or a single channel, column 1 the partner. The
  // second starts 129 pixels further on, at x 141 instead of 12. Both are always created;
  // RefreshMeters decides which are seen.
  for (int i = 0; i < 2; ++i) {
    const size_t n = static_cast<size_t>(i);
    const int x = kColumnLeft + kColumnStep * i;
    m_rcGroupA[n] = {x, Y(52), x + 48, Y(209)};
    m_rcGroupB[n] = {x + 50, Y(52), x + 125, Y(209)};
    m_rcGroupC[n] = {x, Y(215), x + 57, Y(386)};
    m_mtrGr[n].Create({x + 5, Y(60)}, o, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, METER_KIND_GAIN_REDUCTION);
    m_stpGr[n].Create({x + 18, Y(60)}, o, 0, kStripLevel, true, false);
    m_mtrPre[n].Create({x + 57, Y(60)}, o, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, kMeterLevel);
    // This strip and the next occupy the same place. RefreshMeters shows the first on the page and
    // the second in a popup, never both.
    m_stpLevel[n].Create({x + 70, Y(60)}, o, 0, kStripLevel, false, true);
    m_stpLevelPopup[n].Create({x + 70, Y(60)}, o, 0, kStripPopup, false, true);
    m_mtrPost[n].Create({x + 105, Y(60)}, o, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, kMeterLevel);
    m_mtrKeyIn[n].Create({x + 5, Y(223)}, o, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, kMeterLevel);
    m_stpKeyIn[n].Create({x + 18, Y(223)}, o, 0, kStripLevel, false, false);
    const ui::Rect captions[] = {{x + 5, Y(192), x + 20, Y(202)},
                                 {x + 55, Y(192), x + 76, Y(202)},
                                 {x + 93, Y(192), x + 121, Y(202)},
                                 {x + 7, Y(355), x + 50, Y(365)}};
    // Captions are stored by kind, then by column: PRE of the second column is 1 * 2 + 1 = 3.
    // RefreshMeters depends on this order when it uses the offsets 2, 4 and 6.
    for (int c = 0; c < 4; ++c)
      m_lblMeter[static_cast<size_t>(c * 2 + i)].Create(kMeterCaptions[c], captions[c], o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
    m_lblNumber[n].Create("", {x + 11, Y(369), x + 26, Y(379)}, o, CONTROL_ID_NONE)
        ->SetFont(namePair)
        ->SetBackColour(DYNA_FRAME_FILL);
  }
  const int typeX = m_nEditMode == DYNA_CHANNEL_LAYOUT ? 275 : m_Layout.typeEditX;
  m_rcType = {typeX, Y(52), typeX + 140, Y(72)};
  m_lblType.Create("", {m_rcType.left + 2, m_rcType.top + 2, m_rcType.right - 2, m_rcType.bottom - 2}, o, CONTROL_ID_NONE)
      ->SetFont(kTypePair)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBackColour(0);
  const int graphX = m_nEditMode == DYNA_CHANNEL_LAYOUT ? 273 : m_Layout.typeEditX;
  m_Graph.Create({graphX, Y(76)}, o, nullptr, m_Layout.graphKind, CONTROL_ID_NONE);
}

// linkShift moves the LINK block and selectShift everything from SELECT down to the KEY IN boxes,
// so the two parts can be placed separately for each kind of editor.
void CCDynaSection::CreateKeyInArea() {
  ui::Window* o = m_pOwner;
  const int ls = m_Layout.linkShift;
  const int ss = m_Layout.selectShift;
  const bool channelLayout = m_nEditMode == DYNA_CHANNEL_LAYOUT;
  // The library button heads the right-hand part.
  const char* library = m_bOutput ? m_Layout.outputLibrary : m_Layout.inputLibrary;
  const int libraryX = X(614) - (m_bOutput ? kLibraryOutputLeft : 0);
  m_btnLibrary.CreateFitText(library, ui::WS_VISIBLE, {libraryX, Y(8)}, static_cast<int>(std::strlen(library)), o,
                             DYNA_LIBRARY_ID, BUTTON_MOMENTARY);
  m_rcKeyArea = {X(535), Y(49), X(776), Y(m_Layout.keyAreaBottom)};
  m_lblKeyIn.Create("KEY IN", {X(567), Y(53), X(610), Y(63)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
  m_rcLink = {X(539), Y(91 + ls), X(636), Y(134 + ls)};
  m_lblLink.Create("LINK", {X(542), Y(96 + ls), X(634), Y(106 + ls)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
  m_btnLinkOn.Create("ON", ui::WS_VISIBLE, {X(550), Y(111 + ls), X(625), Y(129 + ls)}, o, DYNA_LINK_ID, BUTTON_TOGGLE,
                     true, 0, 0);
  // LINK acts on a channel, so only the channel layout offers it. Paint still draws its outline in
  // the others.
  m_lblLink.Show(channelLayout);
  m_btnLinkOn.Show(channelLayout);
  m_rcSelect = {X(539), Y(138 + ss), X(636), Y(181 + ss)};
  m_lblSelect.Create("SELECT", {X(564), Y(142 + ss), X(607), Y(152 + ss)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
  m_btnKeySource[0].Create("SELF PRE EQ", ui::WS_VISIBLE | WS_GROUP, {X(555), Y(155 + ss), X(645), Y(173 + ss)}, o,
                           DYNA_SOURCE_PRE_EQ_ID, BUTTON_RADIO, true, 0, 0);
  m_btnKeySource[1].Create("SELF POST EQ", ui::WS_VISIBLE, {X(555), Y(174 + ss), X(645), Y(192 + ss)}, o,
                           DYNA_SOURCE_PRE_EQ_ID + 1, BUTTON_RADIO, true, 0, 0);
  m_rcLeftCh = {X(656), Y(155 + ss), X(764), Y(197 + ss)};
  m_btnKeySource[2].Create("LEFT CH", ui::WS_VISIBLE, {X(659), Y(159 + ss), X(760), Y(177 + ss)}, o,
                           DYNA_SOURCE_PRE_EQ_ID + 2, BUTTON_RADIO, true, 0, 0);
  // The entry after the last KEY IN label holds the name of the left-hand channel, so loops over
  // the KEY IN names must stop before KEY_IN_COUNT.
  m_lblKeySource[KEY_IN_COUNT]
      .Create("", {X(686), Y(178 + ss), X(759), Y(194 + ss)}, o, CONTROL_ID_NONE)
      ->SetBackColour(0)
      ->SetBevel(true)
      ->SetFont(m_bOutput ? kOutputNamePair : kInputNamePair);
  // Odd numbers go to the left box, even ones to the right, and the second row starts after KEY IN
  // 2: KEY IN 3 lands at X(548), Y(241 + ss). The buttons start at index 3 because the array is
  // ordered by source value, and 0 to 2 are the two SELF sources and LEFT CH.
  for (int n = 1; n <= KEY_IN_COUNT; ++n) {
    const size_t k = static_cast<size_t>(n - 1);
    const int x = X(n % 2 ? 548 : 656);
    const int y = Y((n <= 2 ? 199 : 241) + ss);
    m_rcKeyIn[k] = {x, y, x + 108, y + 42};
    char caption[12];
    std::snprintf(caption, sizeof caption, "KEY IN %d", n);
    m_btnKeySource[k + 3].Create(caption, ui::WS_VISIBLE, {x + 3, y + 4, x + 104, y + 22}, o,
                                 DYNA_KEY_IN_FIRST_ID + static_cast<ui::UINT>(k), BUTTON_RADIO, true, 0, 0);
    m_btnKeySel[k].Create("SEL", ui::WS_VISIBLE, {x + 3, y + 23, x + 28, y + 39}, o,
                          DYNA_KEY_IN_SEL_FIRST_ID + static_cast<ui::UINT>(k), BUTTON_MOMENTARY, true, 0, 0);
    m_lblKeySource[k].Create("", {x + 30, y + 23, x + 103, y + 39}, o, CONTROL_ID_NONE)->SetBackColour(0)->SetBevel(true);
  }
}

// Points the whole section at another channel, or at the edit record, and redraws it. It is also
// the way to reload the current channel after its pairing or name has changed.
void CCDynaSection::SetChannel(int channel) {
  m_nChannel = channel;
  if (!IsEditRecord()) {
    const bool paired = IsPaired(channel);
    // In a pair the even channel takes the first column: choosing 5 with 4 and 5 paired gives 4.
    // An unpaired channel is its own first, and the number worked out for column 1 is then never
    // seen, since RefreshMeters hides that column.
    m_nFirst = paired && (channel & 1) ? channel - 1 : channel;
    m_TitleBar.ShowChannel(m_bOutput, channel, false);
    const CSystemData* sd = CSystemData::Instance();
    for (int i = 0; i < 2; ++i) {
      const int c = m_nFirst + i;
      char number[16] = "";
      // Matrix outputs count again from 1, and the stereo outputs show L for an even index and R
      // for an odd one, so that group has to start at an even index.
      if (m_bOutput) {
        if (c < OUTPUT_MATRIX_FIRST) {
          std::snprintf(number, sizeof number, "%d", c + 1);
        } else if (c < OUTPUT_STEREO_FIRST) {
          std::snprintf(number, sizeof number, "%d", c - OUTPUT_MATRIX_FIRST + 1);
        } else {
          std::snprintf(number, sizeof number, "%s", c & 1 ? "R" : "L");
        }
      } else if (c < STEREO_HALF_FIRST) {
        char name[32];
        // Preset to the channel itself, so without system data the label falls back to channel +
        // 1.
        int index = c;
        if (sd) sd->GetInputChannelName(c, name, &index, 0);
        std::snprintf(number, sizeof number, "%2d", index + 1);
      } else {
        std::snprintf(number, sizeof number, "%s", c & 1 ? "R" : "L");
      }
      m_lblNumber[static_cast<size_t>(i)].SetText(number);
    }
    // LEFT CH needs a neighbour in the same group, so the first channel of a group does not offer
    // it, nor does a pair. An unpaired channel 5 inside a group offers it and shows the name of
    // channel 4.
    const bool groupFirst = m_bOutput
                                ? m_nFirst == 0 || m_nFirst == OUTPUT_MATRIX_FIRST || m_nFirst == OUTPUT_STEREO_FIRST
                                : m_nFirst == 0 || m_nFirst == STEREO_HALF_FIRST;
    m_bLeftCh = !groupFirst && !paired;
    m_btnKeySource[2].Show(m_bLeftCh);
    m_lblKeySource[KEY_IN_COUNT].Show(m_bLeftCh);
    if (m_bLeftCh && sd) {
      char name[32] = "";
      if (m_bOutput) {
        sd->GetOutputChannelName(m_nFirst - 1, name, 0);
      } else {
        sd->GetInputChannelName(m_nFirst - 1, name, nullptr, 0);
      }
      m_lblKeySource[KEY_IN_COUNT].SetText(name);
    }
  } else {
    m_bLeftCh = m_nEditMode == 1;
  }
  // The edit record belongs to no channel: there is nothing to name.
  m_TitleBar.Show(!IsEditRecord());
  RefreshAll();
}

void CCDynaSection::RefreshAll() {
  RefreshMeters();
  RefreshOn();
  RefreshLink();
  RefreshKeySource();
  for (int n = 0; n < KEY_IN_COUNT; ++n) RefreshKeyInName(n);
  RefreshOwnValues();
  RefreshGraph();
}

// Connects the meters before showing them. A hidden column keeps its old sources, which does no
// harm to the display because every meter in it is hidden. The edit record has no signal, so both
// columns vanish.
void CCDynaSection::RefreshMeters() {
  const bool hidden = IsEditRecord();
  const bool paired = !hidden && IsPaired(m_nChannel);
  for (int i = 0; i < 2; ++i) {
    const size_t n = static_cast<size_t>(i);
    const bool shown = !hidden && (i == 0 || paired);
    const int c = m_nFirst + i;
    if (shown) {
      const MeterSources s = MeterSourcesOf(c);
      m_mtrGr[n].SetSource(s.gr, METER_NO_SOURCE);
      uint8_t mask = 0;
      // The hook returns the byte holding the ON bit and fills in the mask that picks the bit, so
      // both must be passed on together.
      const uint8_t* on = OnBitOf(c, &mask);
      m_mtrGr[n].SetIndicatorSource(on, mask);
      m_mtrPre[n].SetSource(s.pre, METER_NO_SOURCE);
      m_mtrPost[n].SetSource(s.post, METER_NO_SOURCE);
      m_mtrKeyIn[n].SetSource(s.keyIn, METER_NO_SOURCE);
    }
    const bool pre = shown && ShowsPreMeter();
    const bool keyIn = shown && ShowsKeyInMeter();
    m_mtrGr[n].Show(shown);
    m_stpGr[n].Show(shown);
    m_lblMeter[n].Show(shown);
    m_mtrPre[n].Show(pre);
    m_lblMeter[2 + n].Show(pre);
    m_stpLevel[n].Show(shown && OnPage());
    m_stpLevelPopup[n].Show(shown && !OnPage());
    m_mtrPost[n].Show(shown);
    m_lblMeter[4 + n].Show(shown);
    m_mtrKeyIn[n].Show(keyIn);
    m_stpKeyIn[n].Show(keyIn);
    m_lblMeter[6 + n].Show(keyIn);
    // The channel number sits under the KEY IN meter and goes with it, so an editor without that
    // meter shows no number.
    m_lblNumber[n].Show(keyIn);
  }
}

void CCDynaSection::RefreshOn() {
  const int on = GetOnState();
  m_btnOn.SetText(on ? m_Layout.onText : m_Layout.offText);
  m_btnOn.SetState(on, false);
}

void CCDynaSection::RefreshLink() {
  const int link = GetLinkState();
  m_btnLinkOn.SetText(link ? "ON" : "OFF");
  m_btnLinkOn.SetState(link, false);
}

void CCDynaSection::RefreshKeySource() {
  // The source is the low four bits of record byte 0; the high bits are ignored. A byte of 0x12
  // gives 2 and lights LEFT CH. Values past the last source are clamped, so one button is always
  // lit.
  const int source = std::min(Record(0) & 0x0F, DYNA_KEY_SOURCES - 1);
  for (int s = 0; s < DYNA_KEY_SOURCES; ++s) m_btnKeySource[static_cast<size_t>(s)].SetState(s == source, false);
}

// Each assignment is a two-byte word whose range tells its kind: inputs first, then outputs, then
// ports, each counted from the start of its range. A word of SC_KEY_IN_OUTPUT_FIRST + 3 therefore
// names output channel index 3. The tests must stay in ascending order, as each one checks only
// the upper bound.
void CCDynaSection::RefreshKeyInName(int n) {
  const CSystemData* sd = CSystemData::Instance();
  CCLabel& label = m_lblKeySource[static_cast<size_t>(n)];
  const int word = sd ? sd->GetSceneWord(SC_KEY_IN_SOURCES + 2 * n) : kKeyInNoAssign;
  char name[32] = "";
  int pair = kCaptionPair;
  if (word == kKeyInNoAssign) {
    std::snprintf(name, sizeof name, "NO ASSIGN");
  } else if (word < SC_KEY_IN_OUTPUT_FIRST) {
    sd->GetInputChannelName(word, name, nullptr, 0);
    pair = kInputNamePair;
  } else if (word < SC_KEY_IN_PORT_FIRST) {
    sd->GetOutputChannelName(word - SC_KEY_IN_OUTPUT_FIRST, name, 0);
    pair = kOutputNamePair;
  } else if (word < SC_KEY_IN_PORT_FIRST + kKeyInPorts) {
    int unassigned = 0;
    sd->GetInputPortName(word - SC_KEY_IN_PORT_FIRST, name, &unassigned);
  }
  label.SetFont(pair);
  label.SetText(name);
}

// Has to run whenever the channel changes: OnSceneChange only invalidates the curve and does not
// give the graph a new data pointer.
void CCDynaSection::RefreshGraph() {
  const uint8_t* data = IsEditRecord() ? LibraryEditRecord.dynamicsRecord : SceneBytes(GetParamIndex(m_nChannel, 0));
  m_Graph.SetMode(data, m_Layout.graphKind);
  m_Graph.InvalidateCurve();
}

// The formatted value is shown as the knob's name, separately from its position, so both must be
// set together.
void CCDynaSection::ShowKnobValue(CCKnob& knob, const char* text, int position) {
  knob.SetName(text);
  knob.SetValue(position);
}

// For a channel this does nothing, as OnSceneChange and OnSceneBitChange redraw its controls.
// Those handlers skip the edit record, so its edits must be redrawn here, and the record is marked
// as modified.
void CCDynaSection::AfterEdit(void (CCDynaSection::*refresh)()) {
  if (!IsEditRecord()) return;
  (this->*refresh)();
  m_bModified = true;
}

// Ids not claimed by the shared controls go to the derived class, so its own ids must stay outside
// the ranges tested here.
void CCDynaSection::OnCtrlClick(ui::UINT id, int value) {
  if (id == DYNA_ON_ID) {
    SetOnState(value);
  } else if (id == DYNA_LINK_ID) {
    SetLinkState(value);
  } else if (id >= DYNA_SOURCE_PRE_EQ_ID && id < DYNA_SOURCE_PRE_EQ_ID + 3) {
    SetKeySource(static_cast<int>(id - DYNA_SOURCE_PRE_EQ_ID));
  } else if (id >= DYNA_KEY_IN_FIRST_ID && id < DYNA_KEY_IN_FIRST_ID + KEY_IN_COUNT) {
    // The offset has to turn the id of KEY IN 1 into source 3, because RefreshKeySource lights
    // button 3 for that value.
    SetKeySource(static_cast<int>(id) - DYNA_KEY_IN_SOURCE_OFFSET);
  } else if (id >= DYNA_KEY_IN_SEL_FIRST_ID && id < DYNA_KEY_IN_SEL_FIRST_ID + KEY_IN_COUNT) {
    OpenKeyInSelect(static_cast<int>(id) - DYNA_SELECT_MODE_OFFSET);
    // Opening the selection changes nothing in the record, so it must not reach AfterEdit, which
    // would mark it as modified.
    return;
  } else {
    OnOwnClick(id, value);
  }
  AfterEdit(&CCDynaSection::RefreshAll);
}

void CCDynaSection::OnCtrlValue(ui::UINT id, int value) {
  OnOwnValue(id, value);
  AfterEdit(&CCDynaSection::RefreshAll);
}

void CCDynaSection::OpenKeyInSelect(int mode) {
  // The arguments live on this stack frame, so the receiver must not keep the pointer once the
  // message has been handled.
  SelectPopupArgs args;
  if (ui::Window* view = GetSkinHost().MainView())
    view->SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(mode), reinterpret_cast<ui::LPARAM>(&args));
}

void CCDynaSection::OnPageActivate() {
  const CSystemData* sd = CSystemData::Instance();
  // The rate is stored before SetChannel, whose full refresh brings the times up to date as well.
  // A later setup report with the same rate can then be ignored.
  DynaRememberedRate() = sd ? sd->GetCommonSetupByte(CM_SAMPLING_MODE) : -1;
  SetChannel(SelectedChannelOfSide(m_bOutput));
}

void CCDynaSection::OnInputSelect() { SetChannel(SelectedChannelOfSide(false)); }
void CCDynaSection::OnOutputSelect() { SetChannel(SelectedChannelOfSide(true)); }

void CCDynaSection::OnChannelRefresh(int side, int channel) {
  // Clearing the lowest bit compares pairs, so news of channel 5 also reloads a section showing 4.
  // This holds even when they are not paired now, since the news may be the pairing itself.
  if (side == static_cast<int>(m_bOutput) && (channel & ~1) == (m_nChannel & ~1)) SetChannel(m_nChannel);
}

void CCDynaSection::OnCommonSetupChange(int address, int length) {
  // The range is half open: address 10 with length 2 covers 10 and 11, not 12.
  const auto covers = [&](int a) { return address <= a && a < address + length; };
  if (!covers(CM_SAMPLING_MODE) && !covers(DYNA_OFFLINE_INDEX_BYTE)) return;
  const CSystemData* sd = CSystemData::Instance();
  const int rate = sd ? sd->GetCommonSetupByte(CM_SAMPLING_MODE) : 0;
  // Either byte can bring the call this far, but only a sampling mode that differs from the
  // remembered one leads to a redraw of the times.
  if (rate == DynaRememberedRate()) return;
  DynaRememberedRate() = rate;
  RefreshTimes();
}

// Takes the changed range byte by byte, since one report may span several parameters or channels.
// The curve is only flagged in the loop and invalidated once at the end.
void CCDynaSection::OnSceneChange(int address, int length) {
  bool curve = false;
  for (int a = address; a < address + length; ++a) {
    int channel = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &channel, &index, SCENE_NO_BIT);
    if (param == SC_KEY_IN_SOURCES) {
      // The reverse map gives these global words no index: the word's place names its KEY IN.
      const int n = (a - SC_KEY_IN_SOURCES) / 2;
      if (n < KEY_IN_COUNT) RefreshKeyInName(n);
      curve = true;
      continue;
    }
    const int byte = RecordByteOf(param);
    if (IsEditRecord() || byte < 0 || !CountsForChannel(channel)) continue;
    OnRecordByte(byte);
    // A change to another record byte refreshes only its own control, so a new parameter that
    // shapes the curve has to be added to this list.
    if (byte == 0 || byte == 2 || byte == 3 || byte == 4 || byte == 7) curve = true;
  }
  if (curve) m_Graph.InvalidateCurve();
}

void CCDynaSection::OnSceneBitChange(int address, int bit) {
  if (IsEditRecord()) return;
  int channel = -1;
  int index = -1;
  const int param = SceneAddressToParam(address, &channel, &index, bit);
  // A param of 0 means that no parameter owns the bit. The channel is not filtered here, so
  // OnOwnBit must check whether it concerns the section.
  if (param) OnOwnBit(param, channel);
}

void CCDynaSection::OnNameChange(int address, int length) {
  if (IsEditRecord()) return;
  for (int a = address; a < address + length; ++a) {
    int index = -1;
    int size = 0;
    const int start = NameOffsetToIndex(a, &index, &size);
    if (index != m_nChannel) continue;
    if ((!m_bOutput && start == NAME_INPUT_SHORT_FIRST) || (m_bOutput && start == NAME_OUTPUT_SHORT_FIRST)) {
      // One call redraws the short name, so the remaining bytes of the range need no look.
      m_TitleBar.ShowShortNames(m_bOutput, m_nChannel, false);
      return;
    }
  }
}

void CCDynaSection::OnCursorKey(int key) {
  if (m_pOwner) MoveFocusByTable(FocusTable(), key, *m_pOwner, OnPage());
}

void CCDynaSection::FrameRect3d(ui::DC& dc, const ui::Rect& r) const {
  dc.FillSolidRect(r, DYNA_FRAME_FILL);
  Frame3d(dc, r, kEdgeLight, 0);
}

void CCDynaSection::RestoreBackground(ui::DC& dc, const ui::Rect& r) const {
  if (ui::gbmPageBack.IsNull()) return;
  // The bitmap is laid out for a section at top 0, so the source row leaves out the section's
  // offset: with m_nTop at 40, row 89 is copied from row 49. Without a bitmap the old pixels stay.
  dc.BitBlt(r.left, r.top, r.Width(), r.Height(), ui::gbmPageBack, r.left, r.top - m_nTop, ui::SRCCOPY);
}

// Draws from back to front: the key area's background must come before the LINK, SELECT and KEY IN
// frames that lie in it, and PaintOwn comes last so that the derived class draws over the shared
// parts.
void CCDynaSection::Paint(ui::DC& dc) {
  // On the page a column the channel does not use is painted black, as the page shows it made
  // anew, so that the frames a pair left there go with the pair.
  const int columns = IsPaired(m_nChannel) ? 2 : 1;
  for (int i = 0; i < 2 && !IsEditRecord(); ++i) {
    const size_t n = static_cast<size_t>(i);
    for (const ui::Rect& r : {m_rcGroupA[n], m_rcGroupB[n], m_rcGroupC[n]}) {
      if (i >= columns) {
        if (OnPage()) dc.FillSolidRect(r, kUnusedColumnFill);
        continue;
      }
      if (&r == &m_rcGroupC[n] && !PaintsKeyInGroup()) continue;
      dc.FillSolidRect(r, DYNA_FRAME_FILL);
      dc.FrameRect(r, 0);
    }
  }
  RestoreBackground(dc, m_rcKeyArea);
  dc.FrameRect(m_rcLink, 0);   // outlined also where the library layout hides LINK
  const ui::Rect& s = m_rcSelect;
  // Only the top left corner of m_rcSelect is used. The outline is a tab 96 wide and 11 high on a
  // box 232 wide that ends 148 below the top; the seventh point repeats the first to close it.
  const ui::Point outline[] = {{s.left, s.top},           {s.left + 96, s.top},       {s.left + 96, s.top + 11},
                               {s.left + 232, s.top + 11}, {s.left + 232, s.top + 148}, {s.left, s.top + 148},
                               {s.left, s.top}};
  dc.SelectPen(ui::Pen::Solid(0));
  dc.Polyline(outline, 7);
  FrameRect3d(dc, m_rcLeftCh);   // framed whether or not LEFT CH is offered in it
  for (const ui::Rect& r : m_rcKeyIn) FrameRect3d(dc, r);
  dc.FillSolidRect(m_rcType, 0);
  // Two nested frames, dark at the top left and light at the bottom right, give a sunken box. They
  // take up exactly the two pixels that the type label leaves free on each side.
  Frame3d(dc, m_rcType, kTypeEdgeDark, kTypeEdgeLight);
  Frame3d(dc, {m_rcType.left + 1, m_rcType.top + 1, m_rcType.right - 1, m_rcType.bottom - 1}, 0, kTypeInnerLight);
  PaintOwn(dc);
}
