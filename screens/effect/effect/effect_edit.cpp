/*
 * Shows one effect rack for editing. The controls are created once, with the panels and knob slots
 * that depend on the effect type hidden. Activation with a rack number stores the rack and its
 * type, DispatchEffectType clears the page and applies that type's layout, and the Show methods
 * then fill in the values from the store. Later store changes and user input arrive through
 * WindowProc. The reads rely on m_nRack and m_nType, and slot values need the binding between
 * slots and parameters, so rack, type and layout must be set before values are shown.
 */
#include "screens/effect/effect/effect_edit.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/effect_tempo.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/effect/effect/effect_cue.h"
#include "screens/effect/effect/effect_type_layouts.h"
#include "screens/effect/effect/effect_type_names.h"

namespace {

constexpr ui::COLORREF kEffectGreenKnob = 0x42FF52;   // RGB(82, 255, 66)
// Colours are written blue, green, red from the high byte down, so this one is pure red.
constexpr ui::COLORREF kEffectRedKnob = 0x0000FF;
constexpr int kEffectSlotKnobType = 8;
constexpr int kEffectSelectorSteps = 8;
constexpr int kEffectNoLayoutType = 40;   // types from here on have no layout

// The page's areas (page coordinates, inclusive).
constexpr ui::Rect kEffectInputSide{5, 5, 190, 198};
constexpr ui::Rect kEffectTypeArea{195, 5, 470, 198};
constexpr ui::Rect kEffectCentreRight{475, 5, 587, 198};
constexpr ui::Rect kEffectOutputSide{592, 5, 777, 198};
constexpr ui::Rect kEffectMeterArea[2] = {{10, 20, 62, 193}, {720, 20, 772, 193}};
constexpr ui::Rect kEffectBoxes[4] = {{66, 20, 186, 104}, {66, 109, 186, 193}, {596, 20, 716, 104}, {596, 109, 716, 193}};
constexpr ui::Rect kEffectPictureFrame{199, 49, 321, 123};
constexpr ui::Point kEffectPictureAt{200, 50};
constexpr ui::Rect kEffectKnobArea{0, 201, 781, 433};
constexpr ui::Rect kEffectAttArea{5, 203, 125, 315};
// The last grid cell, 23: x = 5 + 65 * 11 = 720 and y = 203 + 116 = 319. It is written out by
// hand, so it must follow any change to the grid's origin or pitch.
constexpr ui::Rect kEffectWetCell{720, 319, 780, 431};

// The knob grid: 2 rows of 12 cells; the attenuators in cells 0-1, slot s in cell s + 2.
constexpr int kEffectCellLeft = 5;
constexpr int kEffectCellTop = 203;
constexpr int kEffectCellPitchX = 65;
constexpr int kEffectCellPitchY = 116;
constexpr int kEffectCellColumns = 12;

// Cells count along the upper row first. Cell 14 is column 2 of the lower row: x = 5 + 65 * 2 =
// 135, y = 203 + 116 = 319.
ui::Point EffectCellOrigin(int cell) {
  return {kEffectCellLeft + kEffectCellPitchX * (cell % kEffectCellColumns),
          kEffectCellTop + kEffectCellPitchY * (cell / kEffectCellColumns)};
}
ui::Rect EffectCellRect(ui::Point o, ui::Rect r) { return r.Offset(o.x, o.y); }

// A knob spans its cell's width and reaches down to its value label, its face where it always
// was, so that the end captions fit in the rows under the face: the knobs in cell coordinates
// (inclusive), the captions in the knob's (exclusive, as labels take them).
constexpr ui::Rect kEffectAttKnob{0, 32, 59, 81};
constexpr ui::Rect kEffectSlotKnob{0, 30, 59, 79};
constexpr ui::Rect kEffectKnobLowCaption{2, 42, 28, 49};
constexpr ui::Rect kEffectKnobHighCaption{31, 42, 57, 49};
// The name sits under the line a frame caption takes at the cell's top (exclusive edges).
constexpr ui::Rect kEffectSlotName{0, 16, 59, 28};
// With a pitch of 65 and a name width of 59 this gap is 6 pixels.
constexpr int kEffectNameGap = kEffectCellPitchX - kEffectSlotName.right;   // between two standard names
constexpr int kEffectMinNameGap = 3;   // what a widened name leaves of it

// A black frame round an area; inside a box a second one, lighter at the top left.
constexpr ui::COLORREF kEffectBoxLight = 0xA0A0A0;
// Takes inclusive edges like the area constants, hence the + 1 where FrameRect wants exclusive
// ones.
void DrawEffectFrame(ui::DC& dc, const ui::Rect& r, bool inner) {
  dc.FrameRect({r.left, r.top, r.right + 1, r.bottom + 1}, ui::kBlack);
  if (!inner) return;
  dc.SelectPen(ui::Pen::Solid(kEffectBoxLight));
  dc.MoveTo(r.left + 1, r.bottom - 1);
  dc.LineTo(r.left + 1, r.top + 1);
  dc.LineTo(r.right, r.top + 1);
}

// Page background stripes.
constexpr ui::COLORREF kEffectStripeDark = 0x6F6F6F;
constexpr ui::COLORREF kEffectStripeLight = 0x8F8F8F;
constexpr ui::COLORREF kEffectAreaFill = 0x393939;
constexpr ui::COLORREF kEffectMeterFill = 0x3C3C3C;
constexpr ui::COLORREF kEffectBoxFill = 0x424242;
constexpr ui::COLORREF kEffectPictureEdge = 0x232323;
constexpr int kEffectPageWidth = 784;
constexpr int kEffectStripePitch = 3;

// The first meter of the compressor models' GR pair, + 3 rack.
constexpr int kEffectGrMeter = 2322;
constexpr int kEffectMeterScale = 1;

constexpr int kEffectCueOffMessage = 12;

// The rate codes that mean 44.1 kHz: Common Setup's offline rate bytes, the engine's status.
constexpr int kEffectOfflineRate44k1 = 1;
constexpr int kEffectOnlineRate44k1 = 2;

}  // namespace

// ---- Program-wide tape sums ---------------------------------------------------------------

namespace {
std::array<uint16_t, EFFECT_RACK_COUNT> gEffectTapeSums{};
}
// Returns a reference into the shared array, so a caller can write the rack's sum as well as read
// it. A rack out of range is clamped to the nearest one: -1 gives the entry of rack 0.
uint16_t& EffectTapeSum(int rack) { return gEffectTapeSums[static_cast<size_t>(std::clamp(rack, 0, EFFECT_RACK_COUNT - 1))]; }
void ResetEffectTapeSums() { gEffectTapeSums.fill(0); }

// -1 marks a parameter without a slot. Zero would not do, because it names slot 0.
CFEffectEdit::CFEffectEdit() { m_anParamSlot.fill(-1); }

CFEffectEdit::~CFEffectEdit() {
  // Released by hand because members are destroyed only after this body has run, when the window
  // would already be gone.
  m_pLibrary.reset();
  Destroy();
}

// ---- Creation ------------------------------------------------------------------------------

int CFEffectEdit::OnCreate() {
  CreateSides();
  CreateTypeArea();
  CreateCentrePanels();
  CreateKnobArea();
  return 0;
}

void CFEffectEdit::CreateSides() {
  const char* meterCaptions[2] = {"L INPUT R", "L OUTPUT R"};
  const char* boxCaptions[4] = {"INPUT L", "INPUT R", "OUTPUT L", "OUTPUT R"};
  // io 0 is the input side and 1 the output side. The meters are stored as 2 * io + side, and the
  // strip starts 13 pixels right of the L meter, between the pair.
  for (int io = 0; io < 2; ++io) {
    const ui::Rect& m = kEffectMeterArea[io];
    m_aMeterCaption[static_cast<size_t>(io)].Create(meterCaptions[io], {m.left - 12, m.top - 14, m.right + 6, m.top - 2}, this,
                                                    CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    for (int side = 0; side < 2; ++side)
      m_aMeter[static_cast<size_t>(2 * io + side)].Create({m.left + 4 + 32 * side, m.top + 6}, this, METER_NO_SOURCE,
                                                          METER_NO_SOURCE, kEffectMeterScale, 0);
    m_aStrip[static_cast<size_t>(io)].Create({m.left + 17, m.top + 6}, this, 0, kEffectMeterScale, false, false);
  }
  for (int b = 0; b < 4; ++b) {
    const ui::Rect& r = kEffectBoxes[b];
    const size_t i = static_cast<size_t>(b);
    // Boxes 0 and 1 are the inputs, 2 and 3 the outputs, and b % 2 picks L or R: box 3 gets
    // EFFECT_OUTPUT_SEL_ID + 1.
    const ui::UINT sel = (b < 2 ? EFFECT_INPUT_SEL_ID : EFFECT_OUTPUT_SEL_ID) + static_cast<ui::UINT>(b % 2);
    m_aBoxCaption[i].Create(boxCaptions[b], {r.left + 4, r.top + 3, r.right - 4, r.top + 15}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
    m_aSel[i].Create("SEL", ui::WS_VISIBLE, {r.left + 4, r.top + 20, r.left + 40, r.top + 38}, this, sel, BUTTON_MOMENTARY,
                     true, ui::kWhite, ui::kBlack);
    m_aSourceName[i].Create("", {r.left + 44, r.top + 22, r.right - 4, r.top + 35}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
    m_aSource[i].Create("", {r.left + 4, r.top + 50, r.right - 4, r.top + 63}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
  }
}

void CFEffectEdit::CreateTypeArea() {
  m_Title.Create("", {200, 10, 330, 23}, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_LibraryButton.CreateFitText("EFFECT LIBRARY \x1A\x1B", ui::WS_VISIBLE, {336, 8}, 17, this, EFFECT_LIBRARY_BUTTON_ID,
                                BUTTON_MOMENTARY);
  m_TypeName.Create("", {200, 32, 330, 45}, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_YELLOW);
  m_Picture.Create(kEffectPictureAt, this, 0, false, CONTROL_ID_NONE);
  m_Bypass.Create("BYPASS", ui::WS_VISIBLE, {336, 60, 398, 82}, this, EFFECT_BYPASS_ID, BUTTON_TOGGLE, true, ui::kWhite,
                  ui::kBlack);
  m_Cue.Create("CUE", ui::WS_VISIBLE, {404, 60, 466, 82}, this, EFFECT_CUE_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
}

// Several of these panels lie over one another: the second selector and the tempo share the middle
// area, and both GR panels cover the upper and middle ones. All start hidden, and
// DispatchEffectType hides them again before each layout is applied.
void CFEffectEdit::CreateCentrePanels() {
  const ui::Rect& c = kEffectCentreRight;
  const ui::Rect upper{c.left, c.top, c.right, c.top + 60};
  const ui::Rect middle{c.left, c.top + 64, c.right, c.top + 124};
  const ui::Rect lower{c.left, c.top + 128, c.right, c.bottom};
  // 587 - 475 = 112 pixels.
  const int w = c.right - c.left;
  // A caption, a knob and its value text in one panel (panel coordinates: the knob's inclusive,
  // the labels' exclusive). The tempo text fits beside the knob; a selector's option (up to 13
  // characters) takes a row of its own under the knob.
  struct KnobPanelLayout {
    ui::Rect caption, knob, value;
  };
  const KnobPanelLayout tempoLayout{{4, 3, w - 4, 15}, {4, 17, 49, 55}, {52, 30, w - 4, 43}};
  // The selector knob is centred: with w = 112 it runs from 33 to 78.
  const KnobPanelLayout selectorLayout{{3, 1, w - 3, 12}, {(w - 45) / 2, 12, (w + 45) / 2, 47}, {3, 48, w - 3, 59}};
  // The caption, knob and value are children of the panel, so showing or hiding the panel takes
  // all three along.
  auto knobPanel = [&](CCGroupPanel& panel, const ui::Rect& r, const KnobPanelLayout& at, CCLabel& caption, const char* text,
                       CCKnob& knob, ui::UINT id, int steps, CCLabel& value) {
    panel.Create("", r, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
    caption.Create(text, at.caption, &panel, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    knob.Create(at.knob, {0, 0, 0, 0}, &panel, id, steps, 0);
    knob.SetColourMode(kEffectGreenKnob);
    value.Create("", at.value, &panel, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    panel.ShowWindow(ui::Show::Hide);
  };
  knobPanel(m_aSelPanel[0], upper, selectorLayout, m_aSelCaption[0], "", m_aSelKnob[0], EFFECT_SELECTOR_ID, kEffectSelectorSteps,
            m_aSelValue[0]);
  knobPanel(m_aSelPanel[1], middle, selectorLayout, m_aSelCaption[1], "", m_aSelKnob[1], EFFECT_SELECTOR_ID + 1,
            kEffectSelectorSteps, m_aSelValue[1]);
  knobPanel(m_TempoPanel, middle, tempoLayout, m_TempoCaption, "TEMPO", m_TempoKnob, EFFECT_TEMPO_ID, EFFECT_TEMPO_STEPS,
            m_TempoValue);
  // Stands until ShowTempo writes the rack's own tempo.
  m_TempoValue.SetText("\x92\x93= 80");

  m_GrTriplePanel.Create("GR METER", {c.left, c.top, c.right, c.top + 124}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  for (int i = 0; i < 3; ++i) {
    m_aGrTriple[static_cast<size_t>(i)].Create({20 + 30 * i, 20}, &m_GrTriplePanel, METER_NO_SOURCE, METER_NO_SOURCE,
                                               kEffectMeterScale, METER_KIND_GAIN_REDUCTION);
    // As wide as their spacing: "HIGH" fits whole.
    m_aGrTripleLabel[static_cast<size_t>(i)].Create("", {12 + 30 * i, 108, 42 + 30 * i, 120}, &m_GrTriplePanel,
                                                    CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  }
  m_GrTriplePanel.ShowWindow(ui::Show::Hide);
  m_GrPairPanel.Create("GR METER", {c.left, c.top, c.right, c.top + 124}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  for (int i = 0; i < 2; ++i) {
    m_aGrPair[static_cast<size_t>(i)].Create({30 + 40 * i, 20}, &m_GrPairPanel, METER_NO_SOURCE, METER_NO_SOURCE,
                                             kEffectMeterScale, METER_KIND_GAIN_REDUCTION);
    m_aGrPairLabel[static_cast<size_t>(i)].Create("", {26 + 40 * i, 108, 48 + 40 * i, 120}, &m_GrPairPanel, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
  }
  m_GrPairPanel.ShowWindow(ui::Show::Hide);

  m_SoloPanel.Create("SOLO", lower, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  for (int i = 0; i < EFFECT_BAND_BUTTONS; ++i)
    m_aBand[static_cast<size_t>(i)].Create("BYPASS", ui::WS_VISIBLE, {3 + 36 * i, 24, 36 + 36 * i, 44}, &m_SoloPanel,
                                           EFFECT_BAND_ID + static_cast<ui::UINT>(i), BUTTON_TOGGLE, true, ui::kWhite,
                                           ui::kBlack);
  m_SoloPanel.ShowWindow(ui::Show::Hide);

  m_TypePanel.Create("TYPE", {c.left, c.top, c.left + 56, c.top + 60}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  // WS_GROUP on DRIVE opens the radio group that CLEAN, created next without it, belongs to. Keep
  // the two in this order.
  m_Drive.Create("DRIVE", ui::WS_VISIBLE | WS_GROUP, {3, 18, 52, 36}, &m_TypePanel, EFFECT_DRIVE_ID, BUTTON_RADIO, true,
                 ui::kWhite, ui::kBlack);
  m_Clean.Create("CLEAN", ui::WS_VISIBLE, {3, 39, 52, 57}, &m_TypePanel, EFFECT_CLEAN_ID, BUTTON_RADIO, true, ui::kWhite,
                 ui::kBlack);
  m_TypePanel.ShowWindow(ui::Show::Hide);
  m_EqFlatPanel.Create("", {c.left + 60, c.top, c.right, c.top + 60}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  // The panel starts 60 pixels in, so it is w - 60 wide and the button ends 3 pixels before its
  // right edge.
  m_EqFlat.Create("EQ FLAT", ui::WS_VISIBLE, {3, 18, w - 63, 38}, &m_EqFlatPanel, EFFECT_EQ_FLAT_ID, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kBlack);
  m_EqFlatPanel.ShowWindow(ui::Show::Hide);
  m_EqOnPanel.Create("EQ ON", {c.left, c.top + 64, c.right, c.bottom}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  // The order follows the stored word: button i shows bit i + 1 in ShowToneM3Buttons. They stand
  // in two rows of three, so button 4 (MID4) starts at x = 39, y = 64.
  const char* bands[EFFECT_EQ_ON_BANDS] = {"LO", "MID1", "MID2", "MID3", "MID4", "HI"};
  for (int i = 0; i < EFFECT_EQ_ON_BANDS; ++i)
    m_aEqOn[static_cast<size_t>(i)].Create(bands[i], ui::WS_VISIBLE,
                                           {3 + 36 * (i % 3), 24 + 40 * (i / 3), 36 + 36 * (i % 3), 50 + 40 * (i / 3)},
                                           &m_EqOnPanel, EFFECT_EQ_ON_ID + static_cast<ui::UINT>(i), BUTTON_TOGGLE, true,
                                           ui::kWhite, ui::kBlack);
  m_EqOnPanel.ShowWindow(ui::Show::Hide);
}

void CFEffectEdit::CreateKnobArea() {
  m_AttCaption.Create("ATTENUATOR", {kEffectAttArea.left + 4, kEffectAttArea.top + 2, kEffectAttArea.right - 4,
                                     kEffectAttArea.top + 14}, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  const char* sides[2] = {"Lch", "Rch"};
  for (int side = 0; side < 2; ++side) {
    const size_t i = static_cast<size_t>(side);
    const ui::Point o = EffectCellOrigin(side);
    m_aAttName[i].Create(sides[side], EffectCellRect(o, {0, 18, 59, 30}), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    m_aAtt[i].Create(EffectCellRect(o, kEffectAttKnob), EffectCellRect(o, {2, 82, 57, 95}), this, EFFECT_ATT_ID + static_cast<ui::UINT>(side),
                     EFFECT_ATT_STEPS, kEffectSlotKnobType);
    m_aAtt[i].AddCaptions(kEffectKnobLowCaption, kEffectKnobHighCaption)->SetColourMode(kEffectRedKnob)->SetCaptions("-96", "0");
    m_aAttUnit[i].Create("dB", EffectCellRect(o, {0, 97, 59, 109}), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  }
  // The name, unit, step count and captions given here are only starting values, and the slot is
  // hidden at once.
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
    const size_t i = static_cast<size_t>(s);
    // The attenuators hold cells 0 and 1, so slot 10 takes cell 12, the first of the lower row.
    const ui::Point o = EffectCellOrigin(s + 2);
    m_aSlotName[i].Create("TITLE", EffectCellRect(o, kEffectSlotName), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    m_aSlotKnob[i].Create(EffectCellRect(o, kEffectSlotKnob), EffectCellRect(o, {2, 80, 57, 93}), this, EFFECT_SLOT_KNOB_ID + static_cast<ui::UINT>(s),
                          100, kEffectSlotKnobType);
    m_aSlotKnob[i].AddCaptions(kEffectKnobLowCaption, kEffectKnobHighCaption)->SetCaptions("-96", "100");
    m_aSlotUnit[i].Create("  UNIT", EffectCellRect(o, {0, 96, 59, 108}), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    ShowSlot(s, false);
  }
  for (CCLabel& caption : m_aFrameCaption)
    caption.Create("", {0, 0, 120, 12}, this, CONTROL_ID_NONE)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)->Show(false);
  m_Balance.Create("BALANCE", {kEffectWetCell.left + 2, kEffectWetCell.top + 2, kEffectWetCell.right, kEffectWetCell.top + 14},
                   this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->Show(false);
}

// ---- Reading the rack ----------------------------------------------------------------------

int CFEffectEdit::Word(int i) const {
  // Without a store a word reads as 0, so callers need no check of their own.
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetSceneWord(EffectParamWordAddress(m_nRack, i)) : 0;
}

int CFEffectEdit::CueByte() const { return EffectCueByte(); }
bool CFEffectEdit::CueLinked() const { return EffectCueLinked(); }

// Records the pair in both directions, slot to parameter and parameter to slot, and the two must
// stay in step. An index out of range changes neither. An earlier partner is not released here,
// which is why DispatchEffectType clears both sides before a layout binds anew.
void CFEffectEdit::BindSlot(int s, int p) {
  if (s < 0 || s >= EFFECT_SLOT_COUNT || p < 0 || p >= EFFECT_SLOT_COUNT) return;
  m_aSlot[static_cast<size_t>(s)].SlotParam = p;
  m_anParamSlot[static_cast<size_t>(p)] = s;
}

// Widens the name's rectangle when the text is longer than the cell allows. It measures the name
// in the slot before, so that slot must already be bound and carry its final text.
void CFEffectEdit::FitSlotName(int slot) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  CCLabel& name = m_aSlotName[static_cast<size_t>(slot)];
  const int width = name.TextWidth();
  ui::Rect r = EffectCellRect(EffectCellOrigin(slot + 2), kEffectSlotName);
  // Names stand at the left of their cells, so a longer name starts early, into the gap and
  // what the name before it leaves of its cell (all of a cell without a name); the rest runs on
  // into the gap before the next cell's name. A gap stays on both sides, so that two names
  // never read as one word.
  const int standard = r.right - r.left;
  const int extra = std::max(width - standard, 0);
  const int before = slot - 1;
  // The first cell of a row has no neighbour on its left: slot 10 sits in cell 12, so slot 9, at
  // the end of the upper row, does not count.
  const bool named = (slot + 2) % kEffectCellColumns != 0 && before >= 0 && m_aSlot[static_cast<size_t>(before)].SlotParam >= 0;
  const int tail = named ? std::max(standard - m_aSlotName[static_cast<size_t>(before)].TextWidth(), 0) : standard;
  // With a text 64 wide, extra is 5. If the name before fills its cell, tail is 0, so 0 + 6 - 3 =
  // 3 pixels go to the left and the other 2 to the right. If that name is only 50 wide, tail is 9
  // and all 5 go to the left.
  const int early = std::min(extra, tail + kEffectNameGap - kEffectMinNameGap);
  r.left -= early;
  r.right += extra - early;
  name.SetRect(r, false);
}

void CFEffectEdit::ShowSlot(int slot, bool show) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  const size_t i = static_cast<size_t>(slot);
  m_aSlotName[i].Show(show);
  m_aSlotKnob[i].Show(show);
  m_aSlotUnit[i].Show(show);
}

// Takes a slot, not a parameter number; callers translate with ParamSlot first. The slot's entry
// in m_aSlot, set up by the layout, decides how the raw value is shown.
void CFEffectEdit::ShowParamValue(int slot, int raw) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  ShowEffectSlotValue(m_aSlot[static_cast<size_t>(slot)], m_aSlotKnob[static_cast<size_t>(slot)], raw);
}

void CFEffectEdit::ShowHaloZRevTime(int slot, int raw) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  // The display depends on the type and on parameter word 7 as well as on raw, so m_nRack and
  // m_nType must be current.
  ShowHaloZRevTimeOn(m_aSlotKnob[static_cast<size_t>(slot)], m_nType, Word(7), raw);
}

void CFEffectEdit::ShowAttenuator(int side, int value) {
  if (side < 0 || side > 1) return;
  // The stored byte is a signed dB value: 0xF4 is -12, which puts the knob 12 steps below its top.
  // The knob position is clamped to its range, while the text shows the stored number as it is.
  const int db = std::clamp(static_cast<int>(static_cast<int8_t>(value)), -EFFECT_ATT_STEPS, 0);
  char text[8] = {};
  std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int8_t>(value)));
  m_aAtt[static_cast<size_t>(side)].SetValue(db + EFFECT_ATT_STEPS)->SetName(text);
}

void CFEffectEdit::ShowTypeSelector(int value, int selector) {
  // Selectors count from 1 here and from 0 in the arrays. A call for a selector that the current
  // layout does not have is ignored, so callers may ask for both on any type.
  if (selector < 1 || selector > 2 || m_nSelectorCount < selector) return;
  const size_t i = static_cast<size_t>(selector - 1);
  // The panel's own shown state: the page takes its refresh before it is shown itself.
  if (!(m_aSelPanel[i].GetStyle() & ui::WS_VISIBLE)) return;
  // A stored word past the option list shows the empty option.
  m_aSelKnob[i].SetValue(std::clamp(value, 0, m_aSelKnob[i].GetMax()));
  // An entry of the option list can itself be null; that too shows as an empty text.
  const char* option = value >= 0 && value < EFFECT_SELECTOR_OPTION_SLOTS ? m_apOptions[i][static_cast<size_t>(value)] : nullptr;
  m_aSelValue[i].SetText(option ? option : "");
}

void CFEffectEdit::ShowTypeSelectors(bool show1, bool show2) {
  m_aSelPanel[0].ShowWindow(show1 ? ui::Show::Normal : ui::Show::Hide);
  m_aSelPanel[1].ShowWindow(show2 ? ui::Show::Normal : ui::Show::Hide);
}
void CFEffectEdit::ShowTempoPanel(bool show) { m_TempoPanel.ShowWindow(show ? ui::Show::Normal : ui::Show::Hide); }
void CFEffectEdit::ShowBandButtons(bool show) { m_SoloPanel.ShowWindow(show ? ui::Show::Normal : ui::Show::Hide); }
void CFEffectEdit::ShowGrMeterPair(bool show) { m_GrPairPanel.ShowWindow(show ? ui::Show::Normal : ui::Show::Hide); }
void CFEffectEdit::ShowToneM3Panels(bool show) {
  for (CCGroupPanel* p : {&m_TypePanel, &m_EqFlatPanel, &m_EqOnPanel}) p->ShowWindow(show ? ui::Show::Normal : ui::Show::Hide);
}

// Shows the GR pair unless the selected engine is in preview. Types 34 and 36 label the two meters
// 1 and 2, the others L and R. The sources are set even while the panel is hidden.
void CFEffectEdit::ShowCompGrMeters() {
  const CSystemData* sd = CSystemData::Instance();
  const bool preview = sd && sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0);
  ShowGrMeterPair(!preview);
  const bool numbered = m_nType == 34 || m_nType == 36;
  for (int i = 0; i < 2; ++i) {
    // Each rack owns three consecutive meter numbers, of which the first two are used here: rack 2
    // reads 2322 + 6 = 2328 and 2329.
    m_aGrPair[static_cast<size_t>(i)].SetSource(static_cast<uint32_t>(kEffectGrMeter + 3 * m_nRack + i), METER_NO_SOURCE);
    m_aGrPairLabel[static_cast<size_t>(i)].SetText(numbered ? (i ? "2" : "1") : (i ? "R" : "L"));
  }
}

const std::array<const char*, RELEASE_TEXTS>& CFEffectEdit::GetDecayTexts() { return GetReleaseTexts(); }
// The rack's own rule for HOLD: online the selected engine's rate, offline the rate byte the
// Common Setup names; a code it does not know is 48 kHz. The choice is the one the gate shares.
const std::array<const char*, HOLD_TEXTS>& CFEffectEdit::GetHoldTexts() {
  const CSystemData* sd = CSystemData::Instance();
  // The leading :: matters: without it the name would find this method again and recurse without
  // end.
  if (!sd) return ::GetHoldTexts();
  const DynaClockInputs in = StoreDynaClockInputs();
  // 0 matches neither 44.1 kHz code, so an offline index past the rate list ends up with the 48
  // kHz texts.
  int code = 0;
  if (!in.offline) code = sd->GetEngineStatusByte(EST_SAMPLING_RATE, sd->GetSelectedEngine());
  else if (in.offlineIndex < in.offlineRates.size()) code = in.offlineRates[in.offlineIndex];
  // The two sources number the same rate differently, 1 offline and 2 online, so the constant must
  // come from the same source as the code.
  const bool at44k1 = code == (in.offline ? kEffectOfflineRate44k1 : kEffectOnlineRate44k1);
  return ChooseHoldTexts(at44k1 ? DynaClock::Fs44k1 : DynaClock::Fs48k);
}

void CFEffectEdit::ShowPictureMode() {
  const CSystemData* sd = CSystemData::Instance();
  // Counts the racks that can run the HMX types. With a count of 2, racks 0 and 1 show the picture
  // and rack 2 the text instead. Without a store the count is 0, so an HMX type shows as not
  // available on every rack.
  const int hmxRacks = sd ? sd->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1) : 0;
  const bool unavailable = m_nType >= EFFECT_FIRST_HMX_TYPE && m_nType < kEffectNoLayoutType && m_nRack >= hmxRacks;
  m_Picture.SetDisplayMode(unavailable ? EFFECT_NOT_AVAILABLE_TEXT : EFFECT_SHOW_PICTURE);
}

// Brings the page into the state for m_nType in two stages: first everything that depends on a
// type is hidden and unbound, then the type's layout shows and binds what it needs. Nothing may be
// left over from the previous type, because a layout sets up only its own parts.
void CFEffectEdit::DispatchEffectType() {
  CSystemData* sd = CSystemData::Instance();
  // A type past the table has no layout: the first type's name and picture, nothing bound.
  const bool known = m_nType < kEffectNoLayoutType;
  m_TypeName.SetText(EffectTypeName(known ? m_nType : 0));
  m_Picture.SetType(known ? m_nType : 0);
  ShowPictureMode();

  ShowTempoPanel(false);
  ShowBandButtons(false);
  ShowGrMeterPair(false);
  ShowToneM3Panels(false);
  // With the count at 0, ShowTypeSelector ignores calls until a layout declares its selectors.
  m_nSelectorCount = 0;
  ShowTypeSelectors(false, false);
  m_GrTriplePanel.ShowWindow(ui::Show::Hide);

  // No band switch stays set on a type without bands; bits 0-3 and BYPASS are kept.
  if (sd && m_nType != 29) {
    // Showing a rack can therefore write to the store. Bits 4 to 6 are cleared: 0xF1 becomes 0x81.
    const int flags = EffectParamAddress(SC_EFFECT_FLAGS, m_nRack);
    sd->SetSceneByte(flags, sd->GetSceneByte(flags) & 0x8F);
  }

  for (CCLabel& caption : m_aFrameCaption) caption.Show(false);
  m_nFrameCount = 0;
  // Both directions of the binding are cleared, here and in the loop below, so that ParamSlot
  // cannot lead to a slot the new layout leaves unused.
  m_anParamSlot.fill(-1);
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
    m_aSlot[static_cast<size_t>(s)].SlotParam = -1;
    m_aSlotName[static_cast<size_t>(s)].SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    ShowSlot(s, false);
  }
  m_Balance.Show(false);
  // A type without a layout keeps the page cleared.
  if (const EffectTypeLayout* layout = EffectLayoutOf(m_nType)) ApplyEffectLayout(*layout);

  InvalidateRect(kEffectCentreRight, true);
  InvalidateRect(kEffectKnobArea, true);
  // Paints the page at once, before the controls are invalidated, so that they repaint over the
  // new frames and not the old ones.
  UpdateWindow();
  // The knob area's controls show the page through them as it was when they last painted
  // (for a slot hidden until now, the previous type's frames): they repaint over the new ones.
  InvalidateChildrenOver(*this, kEffectKnobArea);
}

// ---- Page activation -----------------------------------------------------------------------

void CFEffectEdit::ShowTitle() {
  const CSystemData* sd = CSystemData::Instance();
  char title[SC_EFFECT_TITLE_SIZE + 1] = {};
  if (sd) sd->GetSceneStr(SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * m_nRack, title, SC_EFFECT_TITLE_SIZE);
  // Cut at the first zero byte (or at 16) and padded with blanks.
  size_t n = 0;
  while (n < SC_EFFECT_TITLE_SIZE && title[n]) ++n;
  // A title "AB" becomes "AB" and blanks up to the full field length.
  for (size_t i = n; i < SC_EFFECT_TITLE_SIZE; ++i) title[i] = ' ';
  title[SC_EFFECT_TITLE_SIZE] = '\0';
  m_Title.SetText(title);
}

void CFEffectEdit::ShowTempo() {
  const CSystemData* sd = CSystemData::Instance();
  // The store holds the tempo as an offset, so word 0 stands for EFFECT_TEMPO_MIN. The knob stops
  // at its last step, while the text gives the full sum.
  const int w = sd ? sd->GetSceneWord(EffectTempoAddress(m_nRack)) : 0;
  char text[16] = {};
  std::snprintf(text, sizeof text, "\x92\x93= %d", w + EFFECT_TEMPO_MIN);
  m_TempoValue.SetText(text);
  m_TempoKnob.SetValue(std::min(w, EFFECT_TEMPO_STEPS));
}

void CFEffectEdit::ShowBypass() {
  const CSystemData* sd = CSystemData::Instance();
  // Bit 7 of the flags byte is the bypass; the 0x8F mask in DispatchEffectType leaves it alone.
  m_Bypass.SetState(sd ? sd->GetSceneBit(EffectParamAddress(SC_EFFECT_FLAGS, m_nRack), 7) : 0, false);
}

void CFEffectEdit::ShowCue() {
  const CSystemData* sd = CSystemData::Instance();
  m_Cue.SetState(sd ? sd->GetEngineSetupBit(CueByte(), m_nRack, -1) : 0, false);
}

// Bit 0 chooses between DRIVE and CLEAN, so exactly one of them is lit; bits 1 to 6 are the EQ
// bands from LO to HI. The word 0x05 lights DRIVE and MID1.
void CFEffectEdit::ShowToneM3Buttons(int word) {
  m_Drive.SetState(word & 1, false);
  m_Clean.SetState(word & 1 ? 0 : 1, false);
  for (int b = 0; b < EFFECT_EQ_ON_BANDS; ++b) m_aEqOn[static_cast<size_t>(b)].SetState((word >> (b + 1)) & 1, false);
}

// Loads a rack into the page. Rack and type come first because every later step reads them; the
// layout follows, since it binds the slots that the parameter loop looks up.
void CFEffectEdit::OnPageActivate(int rack) {
  CSystemData* sd = CSystemData::Instance();
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  // This and the repaint above come before the rack check, so they happen even for a tab that
  // shows no rack.
  GetSkinHost().RegisterPageFocus(&m_LibraryButton, 0);
  // A tab past the racks shows nothing of a rack.
  if (!sd || rack < 0 || rack >= EFFECT_RACK_COUNT) return;
  m_nRack = rack;
  m_byTempoSkip = 0;
  // Only the bits under the mask are the type; the rest of the byte must not reach the comparisons
  // with type numbers.
  m_nType = sd->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, rack)) & EFFECT_TYPE_MASK;
  DispatchEffectType();
  ShowInsertPoints();
  ShowTitle();
  ShowTempo();
  for (int side = 0; side < 2; ++side) ShowAttenuator(side, sd->GetSceneByte(EffectParamAddress(SC_EFFECT_ATT + side, rack)));
  // Runs over parameter numbers, not slots. A parameter the layout did not bind has slot -1 and is
  // skipped.
  for (int i = 0; i < EFFECT_SLOT_COUNT; ++i) {
    const int s = ParamSlot(i);
    if (s < 0) continue;
    // On types 31 to 33 parameter 1 has its own display, which also needs word 7. The continue
    // skips the note update below as well.
    if (m_nType >= 31 && m_nType <= 33 && i == 1) {
      ShowHaloZRevTime(s, Word(1));
      continue;
    }
    const int raw = GetEffectParamValue(*sd, rack, i, m_aSlot[static_cast<size_t>(s)].WideValue != 0);
    ShowParamValue(s, raw);
    sd->UpdateEffectNoteFromTime(rack, i, raw);
  }
  // The word behind the first selector depends on the type: word 12 for types 21 to 24, word 1 for
  // 25 and 26, word 0 otherwise. Type 25 has its second selector in word 0.
  const bool twelfth = m_nType >= 21 && m_nType <= 24;
  ShowTypeSelector(Word(twelfth ? 12 : (m_nType == 25 || m_nType == 26) ? 1 : 0), 1);
  ShowTypeSelector(m_nType == 25 ? Word(0) : 0, 2);

  // A cue left on for another rack goes off while the simulation listens.
  const int cue = CueByte();
  // This rack's bit is clear but the byte is not zero, so the cue belongs to another rack. With
  // byte 0x04, opening rack 0 clears it, while opening rack 2 leaves it on. Linked consoles have
  // the other bank cleared too.
  if (!sd->GetEngineSetupBit(cue, rack, -1) && sd->IsVirtualCmuActive() && sd->GetEngineSetupByte(cue, -1) != 0) {
    sd->SetEngineSetupByte(cue, 0, -1);
    if (CueLinked()) sd->SetEngineSetupByte(EffectCueOtherByte(), 0, -1);
    sd->ShowViewMessage(kEffectCueOffMessage);
  }
  // Must follow the clearing above, so that the button shows what is left in the store.
  ShowCue();
  const bool preview = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0;
  // CUE can be pressed only outside preview and while the virtual CMU is active.
  m_Cue.SetEnable(!preview && sd->IsVirtualCmuActive());
  ShowBypass();
}

// ---- Drawing -------------------------------------------------------------------------------

void CFEffectEdit::OnPaint() {
  // Paints from back to front: stripes, areas, then meter and box frames, the picture frame and
  // the layout's own frames. A fill moved later would cover what was drawn before it.
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  // One dark line in every three: rows 3, 6, 9 and so on. Row 0 stays light because of the y > 0
  // test.
  for (int y = client.top; y < client.bottom; ++y)
    dc.FillSolidRect({0, y, kEffectPageWidth, y + 1}, y % kEffectStripePitch == 0 && y > 0 ? kEffectStripeDark : kEffectStripeLight);
  // The areas have inclusive edges and FillSolidRect takes exclusive ones, hence the + 1.
  auto fill = [&](const ui::Rect& r, ui::COLORREF colour) { dc.FillSolidRect({r.left, r.top, r.right + 1, r.bottom + 1}, colour); };
  for (const ui::Rect& r : {kEffectInputSide, kEffectTypeArea, kEffectOutputSide}) fill(r, kEffectAreaFill);
  for (const ui::Rect& r : kEffectMeterArea) {
    fill(r, kEffectMeterFill);
    DrawEffectFrame(dc, r, false);
  }
  for (const ui::Rect& r : kEffectBoxes) {
    fill(r, kEffectBoxFill);
    DrawEffectFrame(dc, r, true);
  }
  fill(kEffectPictureFrame, ui::kBlack);
  dc.FrameRect({kEffectPictureFrame.left, kEffectPictureFrame.top, kEffectPictureFrame.right + 1, kEffectPictureFrame.bottom + 1},
               kEffectPictureEdge);
  fill(kEffectAttArea, kEffectAreaFill);
  fill(kEffectWetCell, kEffectAreaFill);
  // The frames come from the current layout, so the count must be right before the page is
  // repainted; it is also limited to the size of the array.
  for (int i = 0; i < m_nFrameCount && i < EFFECT_FRAME_COUNT; ++i) fill(m_aFrame[static_cast<size_t>(i)], kEffectAreaFill);
}

// ---- Messages ------------------------------------------------------------------------------

ui::LRESULT CFEffectEdit::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // For the area messages a is the changed address and n the length; other messages give the two
  // values their own meaning.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the background itself, so reporting it as erased avoids a flash of blank page
    // before each repaint.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(a); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For bit messages lParam is a pointer, so n means nothing here. One message can report
      // several bits, and each is handled by itself.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBitChange(a, b); });
      return 0;
    case WMU_AREA_PATCH: ShowInsertPoints(); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetupChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      // Only this console's own bank moves the button; a change in the other bank is ignored.
      if (a == CueByte()) ShowCue();
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: return 0;
    case WMU_VALUE_CHANGED: OnKnobChange(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_KEY: OnCursorKey(a, lParam != 0); return 0;
    // wParam is unsigned, so it passes through a signed type to let a negative jog value survive.
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam))); return 0;
    case WMU_POPUP_RESULT: if (wParam == 0) OnPopupResult(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
