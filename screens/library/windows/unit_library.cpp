/*
 * Shows one unit of a saved unit record at a time, edits its port settings and names in m_Record,
 * and recalls the record into the console. ShowSide picks the unit, ShowUnit sets the scroll range
 * and card positions, and FillPositionStrips hands the strips their channels. m_aStripPosition and
 * m_aStripChannel remember that assignment, with 0 for a blank strip, so the id of a control is
 * enough to lead an edit back to its port. Edits change m_Record at once and reach the entry's
 * file through APPLY EDIT in the base class. Recall changes the console images under their lock
 * and sends copies after releasing it.
 */
#include "screens/library/windows/unit_library.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/checks/record_checks.h"
#include "data/io/card_models.h"
#include "data/io/patch_lock.h"
#include "data/io/record_merge.h"
#include "data/io/unit_entry_recall.h"
#include "data/io/unit_types.h"
#include "data/link/link_message.h"
#include "data/link/simulation_link.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/store_image_defaults.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"

namespace {

CSystemData* UnitLibraryData() { return CSystemData::Instance(); }

constexpr size_t kKeyInSourceBytes = 8;   // the KEY IN 1-4 source words of the scene

// A saved entry: its flagged port labels reset to the reset glyph, its ranges checked, its
// flag byte cleared.
int PrepareUnitEntry(uint8_t* record, int number, DataErrorSink* sink) {
  // The labels are reset before the check, so the check sees them in their final form. All of this
  // alters the record in place, and SaveEntry relies on it being finished before the trailers are
  // written.
  ResetFlaggedPortLabels(record);
  const int result = CheckUnitData(record, number, sink);
  record[UNIT_ENTRY_FLAG_BYTE] = 0;
  return result;
}

// The bytes of the head-amp settings APPLY EDIT compares with the current setup.
constexpr size_t kUnitSettingsFirst = 148;
// The end is exclusive: bytes 148 to 717 are compared, 570 in all.
constexpr size_t kUnitSettingsEnd = 718;
// The last four values mean that a completed STORE ends the window with 1, a retitled entry's file
// is not written again, a save resets the global paste undo, and CLEAR moves the focus to EXIT.
constexpr RecordLibraryRule kUnitRule{MEMORY_UNIT, AREA_UNIT, SC_UNIT_LINK, TrailerKind::UnitRecord, &PrepareUnitEntry,
                                      kUnitSettingsFirst, kUnitSettingsEnd, 1, false, true, true};
constexpr LibraryWindowLayout kUnitLayout{"UNIT LIBRARY", "UNIT LIBRARY", UNIT_LIBRARY_BASE_ID, LIBRARY_KIND_UNIT,
                                          {674, 456}, {400, 30}};

// Unit pictures by unit type 0-8; any other type (no unit, unknown) shows the empty slot.
constexpr std::array<int, UNIT_TYPE_COUNT> kUnitLibraryPictures = {544, 544, 544, 539, 539, 542, 538, 541, 543};
constexpr int kUnitLibraryNoUnitPicture = 540;
constexpr const char* kNoUnitName = "--------";

// Where the preview stands.
constexpr ui::Rect kSideButtonRects[2] = {{10, 32, 56, 50}, {10, 54, 56, 72}};
constexpr ui::Rect kUnitGroupRect{60, 30, 396, 98};
constexpr ui::Point kUnitPictureOrigin{4, 16};
constexpr ui::Rect kUnitNameRect{4, 46, 96, 62};
constexpr int kUnitButtonLeft = 102, kUnitButtonTop = 14, kUnitButtonPitchX = 46, kUnitButtonPitchY = 24;
constexpr int kUnitButtonWidth = 44, kUnitButtonHeight = 21, kUnitButtonsPerRow = 5;
constexpr int kStripRowTop = 105, kStripRowPitch = 171, kStripLeft = 62, kStripPitch = 73;
constexpr int kStripsPerRow = 4;
constexpr ui::Rect kCaptionRect{8, 0, 60, 17};   // row top added
constexpr int kCardPictureTop = 20;
constexpr ui::Point kScrollOrigin{356, 99};
constexpr int kScrollLength = 349;
constexpr ui::COLORREF kUnitNameBack = 0xFFFFE7;
constexpr int kUnitNameFont = 15;
constexpr int kCaptionFont = 9;

// Strip layouts of the library (CCUnitSelParm types).
constexpr int kLayoutTwoInput = UNIT_SEL_TWO_INPUT_CARD;
constexpr int kLayoutLine = UNIT_SEL_FOUR_CHANNEL_CARD;
constexpr int kLayoutGain = UNIT_SEL_LIBRARY_GAIN;
constexpr int kLayoutNameOnly = UNIT_SEL_LIBRARY_NO_GAIN;
constexpr int kLayoutMicLine = UNIT_SEL_MIC_LINE_CARD;

constexpr int kEnterStrip = -1;   // FocusStripControl's `control` when the focus comes from outside the strip
// Which controls a layout shows, in the order the cursor keys walk them.
constexpr std::array<int, 6> kStripControlOrder = {UNIT_SEL_A, UNIT_SEL_B, UNIT_SEL_48V, UNIT_SEL_SWITCH, UNIT_SEL_GAIN,
                                                   UNIT_SEL_SHORT_NAME};
// FillStrip asks this to decide which settings to put on a strip, and FocusStripControl to decide
// where the cursor may stop. A layout added here therefore changes the display and the key walk
// together.
bool LayoutHas(int layout, int control) {
  switch (control) {
    case UNIT_SEL_A:
    case UNIT_SEL_B: return layout == kLayoutTwoInput;
    case UNIT_SEL_48V: return layout == kLayoutTwoInput || layout == kLayoutMicLine;
    case UNIT_SEL_SWITCH:
    case UNIT_SEL_GAIN: return layout == kLayoutTwoInput || layout == kLayoutLine || layout == kLayoutGain || layout == kLayoutMicLine;
    case UNIT_SEL_SHORT_NAME: return layout != UNIT_SEL_NONE;
    default: return false;
  }
}

// The unit kinds of the preview.
enum UnitLibraryKind { UNIT_KIND_ANALOG_IN, UNIT_KIND_ANALOG_OUT, UNIT_KIND_DIGITAL_OUT, UNIT_KIND_DIGITAL_IN, UNIT_KIND_OTHER };

// The low and high halves of a digital unit fall into one kind; ShowUnit tells them apart again
// when it works out the card position.
UnitLibraryKind KindOfType(int type) {
  if (type >= 0 && type <= 2) return UNIT_KIND_ANALOG_IN;
  if (type == 3 || type == 4) return UNIT_KIND_ANALOG_OUT;
  if (type == UNIT_RXZ3_OUT_LOW || type == UNIT_RXZ3_OUT_HIGH) return UNIT_KIND_DIGITAL_OUT;
  if (type == UNIT_RXZ3_IN_LOW || type == UNIT_RXZ3_IN_HIGH) return UNIT_KIND_DIGITAL_IN;
  return UNIT_KIND_OTHER;
}

// One card position's strips: the layout, how many strips and the names they carry.
struct PositionFill {
  int layout = UNIT_SEL_NONE;
  int strips = 4;
  // Two neighbouring strips then show inputs A and B of one channel, so four strips cover two
  // channels.
  bool twoInput = false;
};

// A card that does not suit the unit kind gets UNIT_SEL_NONE, which makes FillPositionStrips blank
// its strips.
PositionFill FillOf(UnitLibraryKind kind, int card) {
  const int flags = CardFlags(card);
  switch (kind) {
    case UNIT_KIND_ANALOG_IN:
      if (IsDualInputCard(card)) return {kLayoutTwoInput, 4, true};
      if (card == CARD_VNR4_MLF) return {kLayoutMicLine, 4, false};
      if (card == CARD_VNR4_AD) return {kLayoutLine, 4, false};
      return {UNIT_SEL_NONE, 4, false};
    case UNIT_KIND_ANALOG_OUT: return {card == CARD_VNR4_DA ? kLayoutNameOnly : UNIT_SEL_NONE, 4, false};
    case UNIT_KIND_DIGITAL_IN:
    case UNIT_KIND_DIGITAL_OUT: {
      const int side = kind == UNIT_KIND_DIGITAL_IN ? CARD_FLAG_INPUT : CARD_FLAG_OUTPUT;
      // The card must be made for digital units and also work in the unit's direction; an output
      // card without the input flag leaves an input unit's strips blank.
      if (!(flags & CARD_FLAG_DIGITAL_UNIT) || !(flags & side)) return {UNIT_SEL_NONE, 8, false};
      return {kind == UNIT_KIND_DIGITAL_IN ? kLayoutGain : kLayoutNameOnly, (flags & CARD_FLAG_FOUR_CHANNELS) ? 4 : 8, false};
    }
    default: return {};
  }
}

// A strip's ids start at 1000 times its number plus one, with the control in the last three
// digits: 3004 is control 4 of strip 2. Ids below 1000 give -1, so the result needs a range test
// before it is used as an index.
int StripOfId(ui::UINT id) { return static_cast<int>(id / 1000) - 1; }
int ControlOfId(ui::UINT id) { return static_cast<int>(id % 1000); }
bool IsStripControlId(ui::UINT id) { return id >= UnitLibraryStripId(0) && id < UnitLibraryStripId(UNIT_LIBRARY_STRIPS); }

// The attenuator groups: 24 inputs each, then the two blocks of eight stereo inputs.
constexpr int kAttGroups = 6;
constexpr int kMonoAttGroups = 4;
constexpr int kMonoAttGroupSize = 24, kStereoAttGroupSize = 8;
// The four mono groups cover inputs 0 to 95, 4 * 24 = 96, and the stereo inputs follow directly.
constexpr int kFirstStereoInput = 96;

}  // namespace

CPUnitLibrary::CPUnitLibrary(ui::Window* owner, int side, ui::UINT id) : CPRecordLibrary(kUnitLayout, kUnitRule) {
  // Any value other than SIDE_OUTPUT is taken as the input side, so m_nSide starts as one of the
  // two.
  m_nSide = side == SIDE_OUTPUT ? SIDE_OUTPUT : SIDE_INPUT;
  if (!Open(owner)) return;
  SetDlgCtrlID(id);
  Run();
}

CPUnitLibrary::~CPUnitLibrary() {
  // The name popup was created with this window as its owner, so it goes before the window is
  // destroyed.
  m_pNamePopup.reset();
  Destroy();
}

void CPUnitLibrary::CreatePreview() {
  const char* sideCaptions[2] = {"INPUT", "OUTPUT"};
  for (int i = 0; i < 2; ++i)
    m_aSideButtons[static_cast<size_t>(i)].Create(sideCaptions[i], ui::WS_VISIBLE, kSideButtonRects[i], this,
                                                  UNIT_LIBRARY_INPUT_ID + static_cast<ui::UINT>(i), BUTTON_RADIO, true,
                                                  ui::kWhite, ui::kWhite);
  m_UnitGroup.Create("UNIT SELECT", kUnitGroupRect, this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED)->SetTitleFont(kCaptionFont);
  for (int i = 0; i < UNIT_LIBRARY_UNITS; ++i) {
    // Five buttons make a row: index 7 stands in column 2 of row 1, at x = 102 + 46 * 2 = 194 and
    // y = 14 + 24 = 38 inside the group.
    const int x = kUnitButtonLeft + kUnitButtonPitchX * (i % kUnitButtonsPerRow);
    const int y = kUnitButtonTop + kUnitButtonPitchY * (i / kUnitButtonsPerRow);
    m_aUnitButtons[static_cast<size_t>(i)].Create("", ui::WS_VISIBLE, {x, y, x + kUnitButtonWidth - 1, y + kUnitButtonHeight - 1},
                                                  &m_UnitGroup, UNIT_LIBRARY_UNIT_FIRST_ID + static_cast<ui::UINT>(i),
                                                  BUTTON_RADIO, true, ui::kWhite, ui::kWhite);
  }
  m_UnitPicture.Create("", ui::Rect::FromSize(kUnitPictureOrigin.x, kUnitPictureOrigin.y, 91, 26), &m_UnitGroup, CONTROL_ID_NONE)
      ->SetBitmap(kUnitLibraryNoUnitPicture);
  m_UnitName.Create(kNoUnitName, kUnitNameRect, &m_UnitGroup, UNIT_LIBRARY_UNIT_NAME_ID)
      ->SetFont(kUnitNameFont)
      ->SetBackColour(kUnitNameBack)
      ->SetFrame(true)
      ->SetFocusable(true, true)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  for (int r = 0; r < 2; ++r) {
    const int top = kStripRowTop + kStripRowPitch * r;
    m_aCaptions[static_cast<size_t>(r)]
        .Create("", {kCaptionRect.left, top + kCaptionRect.top, kCaptionRect.right, top + kCaptionRect.bottom}, this, CONTROL_ID_NONE)
        ->SetFont(kCaptionFont)
        ->SetStaticEdge(true)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
    m_aCardPictures[static_cast<size_t>(r)].Create("", ui::Rect::FromSize(kCaptionRect.left, top + kCardPictureTop, 51, 152), this,
                                                   CONTROL_ID_NONE);
  }
  for (int s = 0; s < UNIT_LIBRARY_STRIPS; ++s) {
    // Four strips make a row: strip 5 is the second of the lower row, at x = 62 + 73 = 135 and y =
    // 105 + 171 = 276.
    const int x = kStripLeft + kStripPitch * (s % kStripsPerRow);
    const int y = kStripRowTop + kStripRowPitch * (s / kStripsPerRow);
    CCGroupPanel& panel = m_aStripPanels[static_cast<size_t>(s)];
    // The panel is two pixels wider and higher than the strip, which is placed at 1, 1 in it, so a
    // one-pixel border stays free for the frame.
    panel.Create(nullptr, ui::Rect::FromSize(x, y, UNIT_SEL_LIBRARY_WIDTH + 2, UNIT_SEL_LIBRARY_HEIGHT + 2), this, CONTROL_ID_NONE,
                 GROUP_FILL_DEFAULT_FRAMED);
    m_aStrips[static_cast<size_t>(s)].Create({1, 1}, &panel, UnitLibraryStripId(s), true);
  }
  m_Scroll.Create(kScrollOrigin, this, kScrollLength, true, false, UNIT_LIBRARY_SCROLL_ID);
  // The scroll bar stays hidden until ShowUnit finds a unit that has strips to show.
  m_Scroll.Show(false);
}

// Unit numbers count from 1 here, so 0 asks for no unit in particular and ShowSide falls back to
// the first one fitted.
void CPUnitLibrary::ShowPreview() { ShowSide(0); }

void CPUnitLibrary::ShowSide(int unit) {
  const bool output = m_nSide == SIDE_OUTPUT;
  m_aSideButtons[0].SetState(output ? 0 : 1, false);
  m_aSideButtons[1].SetState(output ? 1 : 0, false);
  int fitted = 0;
  // Counting down leaves the lowest fitted unit in `fitted`: with units 2 and 5 present it is
  // first 5 and then 2. It stays 0 if none is fitted.
  for (int i = UNIT_LIBRARY_UNITS - 1; i >= 0; --i) {
    CCButton& button = m_aUnitButtons[static_cast<size_t>(i)];
    char caption[8];
    // The space is dropped from the tenth input on, giving "IN 9" but "IN10".
    std::snprintf(caption, sizeof(caption), output ? "OUT %d" : (i < 9 ? "IN %d" : "IN%d"), i + 1);
    button.SetText(caption);
    // The output side has OUTPUT_UNIT_SLOTS units, so the buttons past that number are hidden.
    button.Show(!output || i < OUTPUT_UNIT_SLOTS);
    const bool present = UnitType(i) != UNIT_TYPE_NONE;
    button.SetEnable(present);
    if (!present) button.SetState(0, false);
    if (present) fitted = i + 1;
  }
  // Must come before ShowUnit, which reads the scroll position to choose the cards; a newly chosen
  // unit thus starts at its first position.
  m_Scroll.SetPos(0, false);
  // The requested unit is taken if it is in range and fitted. Otherwise the first fitted one is
  // shown, or 0, which ShowUnit draws as no unit.
  ShowUnit(unit > 0 && unit <= UNIT_LIBRARY_UNITS && UnitType(unit - 1) != UNIT_TYPE_NONE ? unit : fitted);
}

// Switches both rows as a whole. ShowUnit hides the second caption and picture again for a digital
// unit, and single unused strips are emptied by BlankStrip.
void CPUnitLibrary::ShowStripsAndCaptions(bool show) {
  for (CCGroupPanel& panel : m_aStripPanels) panel.Show(show);
  for (CCLabel& caption : m_aCaptions) caption.Show(show);
  for (CCLabel& picture : m_aCardPictures) picture.Show(show);
  m_Scroll.Show(show);
}

void CPUnitLibrary::ShowUnit(int n) {
  m_nUnit = n;
  // Card positions count from 1 and scroll positions from 0. The place is read before the range
  // changes, so the view can stay where it was when ShowUnit runs again after a scroll.
  const int first = m_Scroll.GetPos() + 1;
  for (int i = 0; i < UNIT_LIBRARY_UNITS; ++i) m_aUnitButtons[static_cast<size_t>(i)].SetState(i + 1 == n ? 1 : 0, false);
  const int type = n > 0 ? UnitType(n - 1) : UNIT_TYPE_NONE;
  // The type is tested before it is used as an index, since the picture table covers the known
  // types alone.
  m_UnitPicture.SetBitmap(IsUnitType(type) ? kUnitLibraryPictures[static_cast<size_t>(type)] : kUnitLibraryNoUnitPicture);
  // An unknown type shows as no unit: nothing of it can be edited.
  m_UnitName.SetEnable(IsUnitType(type));
  char name[UNIT_NAME_SIZE + 1] = {};
  // The field has a fixed length; the extra zero byte of the buffer ends the text when the name
  // fills it completely.
  if (n > 0) std::memcpy(name, m_Record.data() + UnitEntryUnitNameAddress(m_nSide, n - 1), UNIT_NAME_SIZE);
  m_UnitName.SetText(n > 0 ? name : kNoUnitName);
  // Cleared before the early return below, so that with no usable unit no strip can take an edit
  // or the focus from the unit shown before.
  m_aStripPosition.fill(0);
  m_aStripChannel.fill(0);
  const UnitLibraryKind kind = KindOfType(type);
  if (kind == UNIT_KIND_OTHER) {
    ShowStripsAndCaptions(false);
    return;
  }
  ShowStripsAndCaptions(true);
  const bool analog = kind == UNIT_KIND_ANALOG_IN || kind == UNIT_KIND_ANALOG_OUT;
  // Analog units scroll two of their eight positions into view, a digital half one of its four.
  m_Scroll.SetRange(0, analog ? 6 : 3, false);
  // With eight positions and two in view the last upper row is position 7, scroll value 6; a
  // digital half ends at position 4, value 3. The old place is cut down to this range and then
  // read back, so the strips follow what the scroll bar shows.
  m_Scroll.SetPos(std::min(first - 1, analog ? 6 : 3), true);
  const int position = m_Scroll.GetPos() + 1;
  if (analog) {
    FillPositionStrips(0, position, 0);
    FillPositionStrips(kStripsPerRow, position + 1, 1);
    return;
  }
  // The high half owns positions 5 to 8 of the unit: scroll value 0 shows position 1 for a low
  // half and position 5 for a high one.
  const int half = (type == UNIT_RXZ3_OUT_HIGH || type == UNIT_RXZ3_IN_HIGH) ? 4 : 0;
  FillPositionStrips(0, position + half, 0);
  // One digital card spreads over both rows of strips, so the second row has no caption or card
  // picture of its own.
  m_aCaptions[1].Show(false);
  m_aCardPictures[1].Show(false);
}

// FillAnalogInputStrips, FillAnalogOutputStrips and the two digital halves' twins in one:
// the unit kind picks the row of the strip layout table.
int CPUnitLibrary::FillPositionStrips(int first, int position, int captionRow) {
  // Nothing is touched for a position outside the unit or a start past the last strip, and 0 is
  // returned; otherwise the result is the number of strips the position takes up.
  if (position < 1 || position > CARD_SLOTS_PER_UNIT || first >= UNIT_LIBRARY_STRIPS) return 0;
  const int u = m_nUnit - 1;
  const int card = UnitEntryCard(m_Record.data(), m_nSide, u, position - 1);
  const PositionFill fill = FillOf(KindOfType(UnitType(u)), card);
  char caption[8];
  std::snprintf(caption, sizeof(caption), "SLOT %d", position);
  m_aCaptions[static_cast<size_t>(captionRow)].SetText(caption)->Show(true);
  m_aCardPictures[static_cast<size_t>(captionRow)]
      .SetBitmap(static_cast<int>(CardModelTable[static_cast<size_t>(FindCardModel(card))].picture[0]))
      ->Show(true);
  // This depends on the order of UnitLibraryKind, where the digital kinds come after the analog
  // ones. An analog card has one row of four strips and a digital card has both rows.
  const int strips = KindOfType(UnitType(u)) >= UNIT_KIND_DIGITAL_OUT ? 8 : 4;
  for (int k = 0; k < strips && first + k < UNIT_LIBRARY_STRIPS; ++k) {
    const int s = first + k;
    // Strips beyond the card's channels are blanked too: a four-channel digital card fills strips
    // 0 to 3 and empties 4 to 7, which may still show an earlier card.
    if (fill.layout == UNIT_SEL_NONE || k >= fill.strips) {
      BlankStrip(s);
      continue;
    }
    char name[4];
    // For a two-input card k = 0 to 3 gives the names 1A, 1B, 2A, 2B and the channels 1, 1, 2, 2;
    // other cards simply count up from 1.
    if (fill.twoInput) std::snprintf(name, sizeof(name), "%d%c", k / 2 + 1, k % 2 ? 'B' : 'A');
    else std::snprintf(name, sizeof(name), "%d", k + 1);
    FillStrip(s, fill.layout, card, name, position, fill.twoInput ? k / 2 + 1 : k + 1);
  }
  return strips;
}

void CPUnitLibrary::BlankStrip(int s) {
  CCUnitSelParm& strip = m_aStrips[static_cast<size_t>(s)];
  strip.DrawType0();
  strip.ShowUnitLabel(false);
  // Position 0 marks the strip as unassigned. OnStripControl, OnLabelClicked and the cursor keys
  // test it before they use the strip.
  m_aStripPosition[static_cast<size_t>(s)] = 0;
  m_aStripChannel[static_cast<size_t>(s)] = 0;
}

void CPUnitLibrary::FillStrip(int s, int layout, int card, const char* name, int position, int channel) {
  CCUnitSelParm& strip = m_aStrips[static_cast<size_t>(s)];
  strip.SetUnitType(layout, card);
  strip.SetName(name);
  strip.ShowUnitLabel(true);
  m_aStripPosition[static_cast<size_t>(s)] = position;
  m_aStripChannel[static_cast<size_t>(s)] = channel;
  // The record is addressed from 0, while the strip arrays keep positions and channels from 1. The
  // A or B side follows from the strip's parity, which works because both rows begin on an even
  // strip, 0 and 4.
  const int u = m_nUnit - 1, p = position - 1, c = channel - 1, ab = s % 2;
  if (layout == kLayoutTwoInput) {
    strip.ShowAbButtons(ab == 0, ab == 1);
    // The setters also serve as the display: each stores the value just read and puts it on the
    // strip's control. They leave the edited mark alone, so filling a strip does not count as an
    // edit.
    SetPortInputB(s, u, p, c, GetPortInputB(u, p, c));
  }
  if (LayoutHas(layout, UNIT_SEL_48V)) SetPortPhantom(s, u, p, c, GetPortPhantom(u, p, c, ab));
  if (LayoutHas(layout, UNIT_SEL_SWITCH)) SetPortSwitch2(s, u, p, c, GetPortSwitch2(u, p, c, ab));
  if (LayoutHas(layout, UNIT_SEL_GAIN)) SetPortGain(s, u, p, c, GetPortGain(u, p, c, ab));
  char portName[PORT_NAME_SIZE + 1];
  GetPortName(u, p, c, ab, portName);
  strip.SetShortName(portName);
}

// ---- The port accessors ------------------------------------------------------------------------

int CPUnitLibrary::GetPortInputB(int u, int p, int c) const {
  // The choice between A and B belongs to the channel, so it is looked up with side 0 from either
  // strip. A negative answer from UnitEntryGetBit reads as 0, which shows A selected.
  return std::max(0, UnitEntryGetBit(m_Record.data(), UnitEntryInputBBit(m_Record.data(), Port(u, p, c, 0))));
}

void CPUnitLibrary::SetPortInputB(int s, int u, int p, int c, int b) {
  UnitEntrySetBit(m_Record.data(), UnitEntryInputBBit(m_Record.data(), Port(u, p, c, 0)), b != 0);
  // Clearing the lowest bit finds the A strip of the pair: strips 2 and 3 both give 2. Both
  // buttons are then set from the one bit, whichever strip was clicked, so exactly one of the pair
  // is lit.
  const int a = s & ~1;
  m_aStrips[static_cast<size_t>(a)].Button(UNIT_SEL_A).SetState(b ? 0 : 1, false);
  if (a + 1 < UNIT_LIBRARY_STRIPS) m_aStrips[static_cast<size_t>(a + 1)].Button(UNIT_SEL_B).SetState(b ? 1 : 0, false);
}

// As with the other bit settings, a negative answer is read as off.
int CPUnitLibrary::GetPortPhantom(int u, int p, int c, int ab) const {
  return std::max(0, UnitEntryGetBit(m_Record.data(), UnitEntryPhantomBit(m_Record.data(), Port(u, p, c, ab))));
}

void CPUnitLibrary::SetPortPhantom(int s, int u, int p, int c, int on) {
  UnitEntrySetBit(m_Record.data(), UnitEntryPhantomBit(m_Record.data(), Port(u, p, c, s % 2)), on != 0);
  m_aStrips[static_cast<size_t>(s)].Button(UNIT_SEL_48V).SetState(on ? 1 : 0, false);
}

int CPUnitLibrary::GetPortSwitch2(int u, int p, int c, int ab) const {
  return std::max(0, UnitEntryGetBit(m_Record.data(), UnitEntrySwitch2Bit(m_Record.data(), Port(u, p, c, ab))));
}

void CPUnitLibrary::SetPortSwitch2(int s, int u, int p, int c, int on) {
  UnitEntrySetBit(m_Record.data(), UnitEntrySwitch2Bit(m_Record.data(), Port(u, p, c, s % 2)), on != 0);
  m_aStrips[static_cast<size_t>(s)].Button(UNIT_SEL_SWITCH).SetState(on ? 1 : 0, false);
}

int CPUnitLibrary::GetPortGain(int u, int p, int c, int ab) const { return UnitEntryGain(m_Record.data(), Port(u, p, c, ab)); }

// The knob is set from what SetUnitEntryGain returns and not from the value asked for, so the
// strip shows the gain the record call reports.
void CPUnitLibrary::SetPortGain(int s, int u, int p, int c, int knob) {
  m_aStrips[static_cast<size_t>(s)].SetGainKnob(SetUnitEntryGain(m_Record.data(), Port(u, p, c, s % 2), knob));
}

void CPUnitLibrary::GetPortName(int u, int p, int c, int ab, char name[PORT_NAME_SIZE + 1]) const {
  // Zeroing the whole buffer ends the text and also leaves an empty name for a port without a name
  // address.
  std::memset(name, 0, PORT_NAME_SIZE + 1);
  const int at = UnitEntryPortNameAddress(m_Record.data(), Port(u, p, c, ab));
  if (at >= 0) std::memcpy(name, m_Record.data() + at, PORT_NAME_SIZE);
}

// Exactly PORT_NAME_SIZE bytes are read from `name`, so the caller must pass a buffer of at least
// that length, filled up with zeros if the name is short. The strip gets a separate copy with a
// closing zero.
void CPUnitLibrary::SetPortName(int s, int u, int p, int c, const char* name) {
  const int at = UnitEntryPortNameAddress(m_Record.data(), Port(u, p, c, s % 2));
  if (at < 0) return;
  std::memcpy(m_Record.data() + at, name, PORT_NAME_SIZE);
  char shown[PORT_NAME_SIZE + 1] = {};
  std::memcpy(shown, name, PORT_NAME_SIZE);
  m_aStrips[static_cast<size_t>(s)].SetShortName(shown);
}

// ---- Edits ---------------------------------------------------------------------------------------

void CPUnitLibrary::MarkStripEdited() {
  // The edited mark also matters to Recall, which flags the unit memory as modified when an edited
  // record is recalled.
  Panel().SetEdited(true);
  Panel().EnableApplyEdit(true);
  RestartIdle();
}

void CPUnitLibrary::OnStripControl(ui::UINT id, int value) {
  const int s = StripOfId(id);
  // A blank strip has position 0 and would give port index -1 below, so its messages are dropped
  // here along with ids that belong to no strip.
  if (s < 0 || s >= UNIT_LIBRARY_STRIPS || m_aStripPosition[static_cast<size_t>(s)] == 0 || m_nUnit == 0) return;
  const int u = m_nUnit - 1, p = m_aStripPosition[static_cast<size_t>(s)] - 1, c = m_aStripChannel[static_cast<size_t>(s)] - 1;
  switch (ControlOfId(id)) {
    // For A and B the button itself says what is wanted and `value` is ignored, so pressing the
    // lit button keeps the choice and lights it again.
    case UNIT_SEL_A: SetPortInputB(s, u, p, c, 0); break;
    case UNIT_SEL_B: SetPortInputB(s, u, p, c, 1); break;
    case UNIT_SEL_48V: SetPortPhantom(s, u, p, c, value); break;
    case UNIT_SEL_SWITCH: SetPortSwitch2(s, u, p, c, value); break;
    case UNIT_SEL_GAIN: SetPortGain(s, u, p, c, value); break;
    // Other controls, the short name among them, change nothing here and must not mark the record
    // as edited.
    default: return;
  }
  MarkStripEdited();
}

void CPUnitLibrary::OnLabelClicked(ui::UINT id) {
  // A name entry replaces whatever operation was pending, so its result cannot be mistaken for the
  // answer to that operation.
  SetPendingOp(LIBRARY_WINDOW_OP_NONE);
  m_nNameEdit = UNIT_LIBRARY_NAME_NONE;
  const int s = StripOfId(id);
  // The id test comes first because `s` can be used as an index after it has passed.
  const bool portName = IsStripControlId(id) && ControlOfId(id) == UNIT_SEL_SHORT_NAME && m_aStripPosition[static_cast<size_t>(s)] != 0;
  // ShowUnit disables the name for an unknown type, and such a unit cannot be renamed by click or
  // by ENTER.
  const bool unitName = id == UNIT_LIBRARY_UNIT_NAME_ID && m_nUnit > 0 && m_UnitName.IsEnabled();
  if (!portName && !unitName) return;
  m_pNamePopup.reset();
  std::unique_ptr<CPStore> popup;
  if (portName) {
    char name[PORT_NAME_SIZE + 1];
    GetPortName(m_nUnit - 1, m_aStripPosition[static_cast<size_t>(s)] - 1, m_aStripChannel[static_cast<size_t>(s)] - 1, s % 2, name);
    // The port name travels in the popup's title field and the unit name in its comment field;
    // OnNameResult has to read each from the same field.
    popup = std::make_unique<CPStore>(this, STORE_MODE_SHORT_NAME, UNIT_SEL_SHORT_NAME, 0, name, "", PORT_NAME_SIZE, 0);
    m_nNameStrip = s;
  } else {
    char name[UNIT_NAME_SIZE + 1] = {};
    std::memcpy(name, m_Record.data() + UnitEntryUnitNameAddress(m_nSide, m_nUnit - 1), UNIT_NAME_SIZE);
    popup = std::make_unique<CPStore>(this, STORE_MODE_SECOND_LONG_NAME, 0, 0, "", name, 0, UNIT_NAME_SIZE);
  }
  if (!popup->IsCreated()) return;
  // Set after the popup is known to exist, so a failed creation leaves no name edit open.
  m_nNameEdit = portName ? UNIT_LIBRARY_NAME_PORT : UNIT_LIBRARY_NAME_UNIT;
  // The idle timing rests while a name is being typed; OnNameResult starts it again for an
  // accepted and a cancelled entry alike.
  StopIdle();
  popup->Run();
  // While this pointer is set, WindowProc gives popup results to OnNameResult and not to the
  // panel.
  m_pNamePopup = std::move(popup);
}

void CPUnitLibrary::OnNameResult(int result) {
  const int edit = m_nNameEdit;
  m_nNameEdit = UNIT_LIBRARY_NAME_NONE;
  RestartIdle();
  if (result == 1 && m_pNamePopup && m_nUnit > 0) {
    // The strip is checked again, since it must still stand for a port when the result arrives.
    if (edit == UNIT_LIBRARY_NAME_PORT && m_nNameStrip >= 0 && m_aStripPosition[static_cast<size_t>(m_nNameStrip)] != 0) {
      char name[PORT_NAME_SIZE + 1] = {};
      m_pNamePopup->GetTitle(name, PORT_NAME_SIZE);
      const int s = m_nNameStrip;
      SetPortName(s, m_nUnit - 1, m_aStripPosition[static_cast<size_t>(s)] - 1, m_aStripChannel[static_cast<size_t>(s)] - 1, name);
      MarkStripEdited();
    } else if (edit == UNIT_LIBRARY_NAME_UNIT) {
      char name[UNIT_NAME_SIZE + 1] = {};
      m_pNamePopup->GetComment(name, UNIT_NAME_SIZE);
      // The zeroed buffer is copied at full field length, so a shorter new name leaves no tail of
      // the old one in the record.
      std::memcpy(m_Record.data() + UnitEntryUnitNameAddress(m_nSide, m_nUnit - 1), name, UNIT_NAME_SIZE);
      m_UnitName.SetText(name);
      MarkStripEdited();
    }
  }
  // Released on cancel too; a popup left here would make WindowProc take the panel's next result
  // for a name.
  m_pNamePopup.reset();
}

// ---- Buttons, scrolling, RECALL ------------------------------------------------------------------

void CPUnitLibrary::OnPanelClick(ui::UINT id) {
  // With the note of the edited name gone, a name result that still arrives writes nothing into
  // the record.
  m_nNameEdit = UNIT_LIBRARY_NAME_NONE;
  CPRecordLibrary::OnPanelClick(id);
}

void CPUnitLibrary::OnControlClicked(ui::UINT id, int value) {
  if (IsStripControlId(id)) {
    OnStripControl(id, value);
    return;
  }
  if (id >= UNIT_LIBRARY_UNIT_FIRST_ID && id < UNIT_LIBRARY_UNIT_FIRST_ID + UNIT_LIBRARY_UNITS) {
    const int n = static_cast<int>(id - UNIT_LIBRARY_UNIT_FIRST_ID) + 1;
    // Another unit goes through ShowSide, which returns the scroll to the top. A click on the unit
    // already shown keeps its place and just sets the radio button again.
    if (n != m_nUnit) ShowSide(n);
    else m_aUnitButtons[static_cast<size_t>(n - 1)].SetState(1, false);
    return;
  }
  if (id == UNIT_LIBRARY_INPUT_ID || id == UNIT_LIBRARY_INPUT_ID + 1) {
    const int side = static_cast<int>(id - UNIT_LIBRARY_INPUT_ID);
    if (side != m_nSide) {
      m_nSide = side;
      // Unit numbers of one side mean nothing on the other, so a change of side starts on the
      // first fitted unit there.
      ShowSide(0);
    } else {
      m_aSideButtons[static_cast<size_t>(side)].SetState(1, false);
    }
  }
}

void CPUnitLibrary::ScrollTo(int position) {
  int min = 0, max = 0;
  m_Scroll.GetRange(min, max);
  // Callers may pass one step past either end: at value 6 of an analog unit, Down asks for 7 and
  // gets 6, and the next test then saves the redraw.
  position = std::clamp(position, min, max);
  if (position == m_Scroll.GetPos()) return;
  m_Scroll.SetPos(position, true);
  // ShowUnit reads the new scroll position itself, so it must be set beforehand.
  ShowUnit(m_nUnit);
}

// Line and page steps both move by one card position, which on an analog unit keeps one of the two
// cards in view.
void CPUnitLibrary::OnVScroll(int code, int position) {
  int min = 0, max = 0;
  m_Scroll.GetRange(min, max);
  const int now = m_Scroll.GetPos();
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP: ScrollTo(now - 1); return;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN: ScrollTo(now + 1); return;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: ScrollTo(position); return;
    case ui::SB_TOP: ScrollTo(min); return;
    case ui::SB_BOTTOM: ScrollTo(max); return;
    default: return;
  }
}

// Bit g of `groups` selects group g, and `scene` must be a whole scene image, because the same
// address serves the copy and the store.
void CPUnitLibrary::ResendCompensatedAtt(const uint8_t* scene, uint8_t groups) {
  CSystemData* sd = UnitLibraryData();
  if (!sd) return;
  for (int g = 0; g < kAttGroups; ++g) {
    if (!((groups >> g) & 1)) continue;
    // Group 2 starts at input 24 * 2 = 48 and sends 24 bytes; group 5 starts at 96 + 8 * 1 = 104
    // and sends 8.
    const int first = g < kMonoAttGroups ? kMonoAttGroupSize * g : kFirstStereoInput + kStereoAttGroupSize * (g - kMonoAttGroups);
    const int at = NormalInputByteAddress(SC_INPUT_ATT, first);
    sd->SetSceneStr(at, scene + at, g < kMonoAttGroups ? kMonoAttGroupSize : kStereoAttGroupSize);
  }
}

void CPUnitLibrary::Recall() {
  CSystemData* sd = UnitLibraryData();
  if (!sd) return;
  const int simulated = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) ? 1 : 0;
  const SimulationEntries& simulation = GetSimulationEntries();
  sd->m_nSyncState = SYNC_UNIT_ECHO;
  UnitEntryMerge merge{};
  bool patchCleared = false;
  bool autoGain = false;
  std::array<uint8_t, UNIT_IMAGE_SIZE> kept{};   // the setup before the merge, for the adjustment
  // What goes out, as the lock left the images.
  std::array<uint8_t, UNIT_IMAGE_SIZE> unit{};
  std::array<uint8_t, PATCH_IMAGE_SIZE> patch{};
  std::array<uint8_t, kKeyInSourceBytes> keyInSources{};
  {
    // One lock spans the merge, the patch clear and the copies, so the three copies belong to the
    // same state. The sends below use these copies and run without the lock.
    std::lock_guard images(sd->m_csImages);
    autoGain = sd->m_abyScene[SC_AUTO_GAIN] != 0;
    if (autoGain && simulation.prepareAutoGainRecall) simulation.prepareAutoGainRecall(sd->m_abyScene, sd->m_abyUnit, sd->m_abyScene);
    // Taken after the preparation and before ApplyUnitEntry overwrites the unit image;
    // DropChangedUnitPorts later needs it to compare the old setup with the new.
    if (autoGain) std::copy_n(sd->m_abyUnit, UNIT_IMAGE_SIZE, kept.begin());
    merge = ApplyUnitEntry(sd->m_abyUnit, m_Record.data(), simulated);
    // The patch is judged against the unit setup as merged, so this has to follow ApplyUnitEntry.
    // It also works on the scene, hence the copy of the key-in sources below.
    patchCleared = ClearPatchForUnitRecord(sd->m_abyUnit, sd->m_abyPatch, sd->m_abyScene) != 0;
    std::copy_n(sd->m_abyUnit, UNIT_IMAGE_SIZE, unit.begin());
    std::copy_n(sd->m_abyPatch, PATCH_IMAGE_SIZE, patch.begin());
    std::copy_n(sd->m_abyScene + SC_KEY_IN_SOURCES, keyInSources.size(), keyInSources.begin());
  }
  // Edits not yet applied are recalled along with the record, so the console then differs from the
  // stored entry even if the merge itself reports no change.
  const bool modified = merge.changed || Panel().IsEdited();
  if (merge.locked) sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
  // A cleared patch and its key-in sources go out before the unit setup that caused the clearing;
  // otherwise neither is sent.
  if (patchCleared) {
    sd->SetPatchStr(0, patch.data(), PATCH_IMAGE_SIZE);
    sd->SetSceneStr(SC_KEY_IN_SOURCES, keyInSources.data(), static_cast<int>(keyInSources.size()));
    SetCurrentDataModified(MEMORY_PATCH, 1);
  }
  // The two loading events enclose the unit transfer, so the 0 must follow on every path that sent
  // the 1.
  sd->SendEventByte(EVT_CONSOLE_LOADING, 1);
  sd->SetUnitStr(0, unit.data(), UNIT_IMAGE_SIZE);
  sd->SendEventByte(EVT_CONSOLE_LOADING, 0);
  // The gain adjustment runs after the new setup has been sent, under a second lock, and again
  // copies the scene so that sending can wait until the lock is released.
  if (autoGain) {
    uint8_t groups = 0;
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
    {
      std::lock_guard images(sd->m_csImages);
      // On the patch as the clear left it: a channel whose source it cleared has no port to judge.
      DropChangedUnitPorts(kept.data(), sd->m_abyUnit, sd->m_abyPatch);
      // The entry point may be absent; `groups` then stays 0 and no attenuator is resent.
      if (simulation.compensateRecallGains) groups = simulation.compensateRecallGains(sd->m_abyUnit, sd->m_abyPatch, sd->m_abyScene);
      std::copy_n(sd->m_abyScene, SCENE_IMAGE_SIZE, scene.begin());
    }
    ResendCompensatedAtt(scene.data(), groups);
  }
  // An unmodified recall clears the flag, which may still be set from earlier changes to the unit
  // memory.
  SetCurrentDataModified(MEMORY_UNIT, modified ? 1 : 0);
  // The link and the last-number byte change after the data has gone out, and closing the window
  // comes last because the panel is still needed for the number.
  LinkRecalledEntry(Panel().GetCurrentNumber());
  EndPopup(1);
}

// ---- Keys and the data wheel -------------------------------------------------------------------

int CPUnitLibrary::FocusFromPanel(int leaveCode) {
  // Other ways of leaving the panel give -1, so they name no control in the preview.
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  // The scroll bar is visible when strips are shown and is the nearest control to the panel;
  // otherwise the unit name takes the focus.
  return static_cast<int>(m_Scroll.IsWindowVisible() ? UNIT_LIBRARY_SCROLL_ID : UNIT_LIBRARY_UNIT_NAME_ID);
}

// Up and Down walk a strip's shown and enabled controls, then on into the strip above or
// below; `direction` +1 down, -1 up.
void CPUnitLibrary::FocusStripControl(int s, int control, int direction) {
  // Entering a strip, the walk starts before its first control so that A is tried too.
  auto index = control == kEnterStrip ? -1
                                      : static_cast<int>(std::find(kStripControlOrder.begin(), kStripControlOrder.end(), control) -
                                                         kStripControlOrder.begin());
  // Twelve steps, twice the number of controls, cover the rest of this strip and the one entered
  // next, and keep the walk finite if no control fits.
  for (int step = 0; step < 2 * static_cast<int>(kStripControlOrder.size()); ++step) {
    index += direction;
    if (index < 0 || index >= static_cast<int>(kStripControlOrder.size())) {
      // The neighbour lies four strips away: Down from strip 2 leads to 6 and Up from 6 to 2,
      // while Up from 2 gives -2 and so the unit name.
      const int next = s + direction * kStripsPerRow;
      if (next < 0) {
        FocusTo(UNIT_LIBRARY_UNIT_NAME_ID);
        return;
      }
      // Below the last row, or next to a blank strip, the focus stays where it is.
      if (next >= UNIT_LIBRARY_STRIPS || m_aStripPosition[static_cast<size_t>(next)] == 0) return;
      s = next;
      // Going down enters the new strip at its first control, going up at its last; the tests
      // below then skip those its layout lacks.
      index = direction > 0 ? 0 : static_cast<int>(kStripControlOrder.size()) - 1;
    }
    const int c = kStripControlOrder[static_cast<size_t>(index)];
    const CCUnitSelParm& strip = m_aStrips[static_cast<size_t>(s)];
    const int layout = strip.Type();
    if (!LayoutHas(layout, c)) continue;
    // Of the pair, the even strip shows the A button and the odd one B, as FillStrip arranged, so
    // the cursor must not stop on the hidden one.
    if ((c == UNIT_SEL_A && s % 2) || (c == UNIT_SEL_B && s % 2 == 0)) continue;
    FocusTo(UnitLibraryStripId(s) + static_cast<ui::UINT>(c));
    return;
  }
}

void CPUnitLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  if (key == static_cast<int>(KEY_ENTER)) {
    // ENTER sends the same message as a click on the label, and OnLabelClicked sorts out the strip
    // controls that are not names.
    if (focus == UNIT_LIBRARY_UNIT_NAME_ID || IsStripControlId(focus)) SendMessage(WMU_LABEL_CLICKED, focus, 0);
    return;
  }
  const bool up = key == static_cast<int>(KEY_UP), down = key == static_cast<int>(KEY_DOWN);
  const bool left = key == static_cast<int>(KEY_LEFT), right = key == static_cast<int>(KEY_RIGHT);
  if (IsStripControlId(focus)) {
    const int s = StripOfId(focus), c = ControlOfId(focus);
    if (up || down) {
      FocusStripControl(s, c, down ? 1 : -1);
      return;
    }
    const int next = s + (right ? 1 : -1);
    // Strip 3 plus one is 4, in the next row, and does not count as a neighbour. The test for 0 is
    // needed since -1 / 4 is 0 in integer division and would pass as the upper row.
    const bool sameRow = next >= 0 && next / kStripsPerRow == s / kStripsPerRow;
    if (sameRow && m_aStripPosition[static_cast<size_t>(next)] != 0) {
      FocusStripControl(next, kEnterStrip, 1);
    } else if (right) {
      FocusTo(m_Scroll.IsWindowVisible() ? UNIT_LIBRARY_SCROLL_ID : Panel().ChildId(LIBRARY_PANEL_LIST));
    } else {
      FocusTo(UNIT_LIBRARY_UNIT_NAME_ID);
    }
    return;
  }
  if (focus == UNIT_LIBRARY_SCROLL_ID) {
    // To the left lies strip 3, the last of the upper row; if it is blank the focus stays on the
    // scroll bar.
    if (right) FocusTo(Panel().ChildId(LIBRARY_PANEL_LIST));
    else if (left && m_aStripPosition[kStripsPerRow - 1] != 0) FocusStripControl(kStripsPerRow - 1, kEnterStrip, 1);
    return;
  }
  if (focus >= UNIT_LIBRARY_UNIT_FIRST_ID && focus < UNIT_LIBRARY_UNIT_FIRST_ID + UNIT_LIBRARY_UNITS) {
    const int i = static_cast<int>(focus - UNIT_LIBRARY_UNIT_FIRST_ID);
    const int shown = m_nSide == SIDE_OUTPUT ? OUTPUT_UNIT_SLOTS : UNIT_LIBRARY_UNITS;
    int next = i + (right ? 1 : left ? -1 : down ? kUnitButtonsPerRow : -kUnitButtonsPerRow);
    // From the first column Left goes to the side button at the same height: button 0 leads to
    // INPUT and button 5 to OUTPUT.
    if (left && i % kUnitButtonsPerRow == 0) {
      FocusTo(UNIT_LIBRARY_INPUT_ID + static_cast<ui::UINT>(i / kUnitButtonsPerRow));
      return;
    }
    if (down && next >= shown) {
      FocusTo(UNIT_LIBRARY_UNIT_NAME_ID);
      return;
    }
    // Keeps the focus on a visible button: Right on the last one stays there, and Up from button 2
    // gives 2 - 5 = -3 and ends on button 0.
    next = std::clamp(next, 0, shown - 1);
    FocusTo(UNIT_LIBRARY_UNIT_FIRST_ID + static_cast<ui::UINT>(next));
    return;
  }
  if (focus == UNIT_LIBRARY_INPUT_ID || focus == UNIT_LIBRARY_INPUT_ID + 1) {
    if (up || down) FocusTo(UNIT_LIBRARY_INPUT_ID + (down ? 1u : 0u));
    else if (right) FocusTo(UNIT_LIBRARY_UNIT_FIRST_ID + (focus == UNIT_LIBRARY_INPUT_ID ? 0u : 5u));
    return;
  }
  if (focus == UNIT_LIBRARY_UNIT_NAME_ID) {
    // The order of these tests matters: Right enters the first strip if it is in use, and goes to
    // the panel's list when it is blank.
    if (up) FocusTo(UNIT_LIBRARY_UNIT_FIRST_ID);
    else if ((down || right) && m_aStripPosition[0] != 0) FocusStripControl(0, kEnterStrip, 1);
    else if (right) FocusTo(Panel().ChildId(LIBRARY_PANEL_LIST));
    else if (left) FocusTo(UNIT_LIBRARY_INPUT_ID + static_cast<ui::UINT>(m_nSide));
  }
}

void CPUnitLibrary::OnPreviewJog(ui::UINT focus, int steps, bool /*shift*/) {
  if (focus == UNIT_LIBRARY_SCROLL_ID) {
    m_Scroll.ScrollBy(steps);
    return;
  }
  // The gain knob is the one strip control the wheel turns; on the buttons and the name it does
  // nothing.
  if (IsStripControlId(focus) && ControlOfId(focus) == UNIT_SEL_GAIN)
    m_aStrips[static_cast<size_t>(StripOfId(focus))].GainKnob().StepNow(steps, false);
}

ui::LRESULT CPUnitLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_CONTROL_CLICKED:
      // The panel's own buttons go on to the base class, which brings them to OnPanelClick.
      if (IsPanelControl(static_cast<ui::UINT>(wParam))) break;
      OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam));
      return 0;
    case WMU_VALUE_CHANGED:
      if (IsStripControlId(static_cast<ui::UINT>(wParam))) OnStripControl(static_cast<ui::UINT>(wParam), static_cast<int>(lParam));
      return 0;
    case WMU_LABEL_CLICKED: OnLabelClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT:
      // The window's own name entry; every other result is the panel's.
      if (m_pNamePopup) {
        OnNameResult(static_cast<int>(lParam));
        return 0;
      }
      break;
    // The position is read as a signed 16-bit value, so 0xFFFF becomes -1 and ScrollTo brings it
    // up to 0 instead of jumping to the end.
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_SCENE_ENTRY_CHANGED: {
      // Read before the reset on the next line; a changed scene entry closes the window when a
      // STORE was pending and otherwise just drops the pending operation.
      const bool storing = PendingOp() == LIBRARY_WINDOW_OP_STORE;
      SetPendingOp(LIBRARY_WINDOW_OP_NONE);
      if (storing) EndPopup(1);
      return 0;
    }
    default: break;
  }
  return CPRecordLibrary::WindowProc(msg, wParam, lParam);
}
