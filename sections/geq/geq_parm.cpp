/*
 * Lays out the GEQ editor and keeps it in step with the scene data. Create builds the controls
 * once and has to come first; ShowGeq then points meters and graph at one GEQ and fills in its
 * values. Edits arrive in OnFaderMove, OnCtrlClick and OnCtrlValue, which write through the GEQ
 * accessors or the store, and OnSceneChange and OnSceneBitChange bring changed data back to the
 * controls and the graph. Keys and the data wheel act on the focus id held by the skin host, and
 * an open LINK popup takes the keys first.
 */
#include "sections/geq/geq_parm.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/geq_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/ui/shell_state.h"
#include "sections/support/section_popups.h"

namespace {

// Added by At to controls placed directly on the parent. kLibraryPopup already contains this shift
// (658 + 8, 8 + 28), so it must not go through At as well, and the meter group has a shift of its
// own.
constexpr ui::Point kPopupShift{8, 28};
constexpr ui::Point kMeterGroupPopupShift{3, 28};
constexpr int kLibraryChars = 14;
constexpr ui::Point kLibraryPage{658, 8};
constexpr ui::Point kLibraryPopup{666, 36};
constexpr ui::Rect kFaderGroup{6, 202, 691, 343};
constexpr ui::Rect kMeterGroup{698, 52, 776, 222};
constexpr ui::Rect kNotAvailable{6, 52, 650, 138};
constexpr int kGroupPlainFill = 2;
constexpr int kGroupFramedFill = 5;
constexpr int kFreqScaleBitmap = 256;
// Indexed by range number, in the same order as the LIMIT choices.
constexpr int kDbScaleBitmaps[GEQ_RANGES] = {235, 471, 472, 473};
constexpr ui::Rect kDbScale{8, 24, 24, 119};
constexpr int kCaptionPair = 9;
constexpr int kMessagePair = 25;
constexpr int kInputNamePair = 20;
constexpr int kOutputNamePair = 22;
constexpr int kMeterScale = 1;
constexpr int kStripType = 1;
constexpr int kGeqMeterIndex = 2256;
constexpr int kGeqMeterIndexAlt = 2288;
constexpr int kNotchFreqMax = GEQ_NOTCH_FREQ_TEXTS - 1;
constexpr int kNotchFreqLimited = 230;
// Scene parameters the panel follows.
constexpr int kBandParam = 18864;
constexpr int kFlagParam = 18895;
constexpr int kNotchFreqParam = 19632;
constexpr int kNotchQParam = 19633;
constexpr int kLinkParam = 19824;
// With 31 bands the bands are items 0 to 30 and notch k, counted from 0, is item 31 + k.
constexpr int kNotchItemFirst = GEQ_BANDS;   // the graph's items: bands, then notches
// Layout of the flag byte as OnSceneBitChange reads it: bit 0 is GEQ ON, the notch switches start
// at bit 1, and the range occupies bit 5 upwards.
constexpr int kNotchBitFirst = 1;
constexpr int kRangeBitFirst = 5;
constexpr int kWheelCoarse = 10;
constexpr const char* kNotAvailableText = "This GEQ is not available.\nBecause HMX Effect is used.";

// The helpers here count faders and notches from 1, while the control arrays and the accessors
// count from 0. FaderId(1) is 1555 and FaderId(31) is 1585.
constexpr ui::UINT FaderId(int n) { return GEQ_FADER_FIRST_ID + static_cast<ui::UINT>(n - 1); }   // n 1-31
// Each notch takes four ids: its panel, Q, frequency and ON. NotchQ(3) is 1586 + 1 + 8 = 1595, so
// its frequency knob is 1596 and its ON button 1597.
constexpr ui::UINT NotchQ(int k) { return GEQ_NOTCH_FIRST_ID + 1 + GEQ_NOTCH_ID_STEP * static_cast<ui::UINT>(k - 1); }
constexpr ui::UINT NotchF(int k) { return NotchQ(k) + 1; }
constexpr ui::UINT NotchOn(int k) { return NotchQ(k) + 2; }
constexpr ui::UINT kLimitFirst = GEQ_LIMIT_ID + 1;
constexpr ui::UINT kLimitLast = GEQ_LIMIT_ID + GEQ_LIMIT_CHOICES;

// Down from fader n (index n - 1): the notch knob below it.
constexpr std::array<ui::UINT, GEQ_BANDS> kFaderDown = {
    NotchQ(1), NotchQ(1), NotchF(1), NotchF(1), NotchF(1),                        // 1-5
    NotchQ(2), NotchQ(2), NotchQ(2), NotchQ(2), NotchF(2), NotchF(2),             // 6-11
    NotchF(2), NotchQ(3), NotchQ(3), NotchQ(3), NotchQ(3), NotchF(3), NotchF(3),  // 12-18
    NotchF(3), NotchQ(4), NotchQ(4), NotchQ(4), NotchQ(4), NotchF(4), NotchF(4), NotchF(4),   // 19-26
    0, 0, 0, NotchF(4), NotchF(4),                                                 // 27-31
};
// Up from a fader: the control above its group of faders (page mode for the first group).
struct FaderUp {
  // Highest fader number of the group, counted from 1 and inclusive.
  int last;
  ui::UINT target;
};
// Searched from the front for the first entry with n <= last, so the entries must stay in
// ascending order and end at the last fader. Fader 12 passes 5 and 11 and stops at 18, which gives
// GEQ ON.
constexpr FaderUp kFaderUp[] = {{5, GEQ_MODULE_BUTTON_ID}, {11, GEQ_INSERT_BUTTON_ID}, {18, GEQ_ON_ID},
                                {26, GEQ_LINK_ID}, {31, GEQ_LIBRARY_ID}};
// The top row from left to right.
constexpr ui::UINT kTopRow[] = {GEQ_MODULE_BUTTON_ID, GEQ_INSERT_BUTTON_ID, GEQ_ON_ID, GEQ_LINK_ID, GEQ_LIBRARY_ID};
// Parallel to kTopRow. It is not the inverse of kFaderUp: down from GEQ ON lands on fader 16,
// while faders 12 to 18 all lead up to GEQ ON.
constexpr ui::UINT kTopDown[] = {FaderId(1), FaderId(7), FaderId(16), FaderId(21), kLimitFirst};

CSystemData* Store() { return CSystemData::Instance(); }

}  // namespace

CCGeqParm::CCGeqParm() = default;
CCGeqParm::~CCGeqParm() = default;

// Each HMX effect takes two GEQs from the top of the numbering. With 3 effects the limit is 24 - 6
// = 18, so GEQs 0 to 17 remain.
bool CCGeqParm::IsGeqAvailable(int g, int hmxEffects) { return g < GEQ_COUNT - 2 * hmxEffects; }

// For controls whose parent is the section's parent window. Controls inside a group use
// coordinates relative to that group and move along with it, so shifting them here would move them
// twice.
ui::Point CCGeqParm::At(int x, int y) const {
  return m_bPopupMode ? ui::Point{x + kPopupShift.x, y + kPopupShift.y} : ui::Point{x, y};
}

// The mode has to be stored before the first At call, and each group has to exist before the
// controls placed in it. The meters start without a source; ShowGeq connects them.
void CCGeqParm::Create(ui::Window* parent, bool popupMode) {
  m_pParent = parent;
  m_bPopupMode = popupMode;
  // Moves the top left corner for popup mode and keeps the size.
  const auto rect = [&](ui::Rect r) {
    const ui::Point o = At(r.left, r.top);
    return ui::Rect::FromSize(o.x, o.y, r.Width(), r.Height());
  };
  // The last argument disables the MODULE button in popup mode, which is why the focus code below
  // steps around it there.
  m_Module.Create(At(6, 5), parent, GEQ_MODULE_ID, false, popupMode);
  m_Insert.Create(At(145, 5), parent, GEQ_INSERT_ID, true, false);
  m_btnOn.Create("GEQ OFF", ui::WS_VISIBLE, rect({317, 9, 392, 27}), parent, GEQ_ON_ID, BUTTON_TOGGLE, true, 0, 0);
  m_btnLink.Create("LINK", ui::WS_VISIBLE, rect({399, 9, 474, 27}), parent, GEQ_LINK_ID, BUTTON_TOGGLE, true, 0, 0);
  m_btnLibrary.CreateFitText("LIBRARY \x1A\x1B", ui::WS_VISIBLE, popupMode ? kLibraryPopup : kLibraryPage, kLibraryChars,
                             parent, GEQ_LIBRARY_ID, BUTTON_MOMENTARY);
  m_GeqMeter.Create(At(17, 52), parent, GEQ_METER_NO_SOURCE);
  m_Graph.CreateSized(At(6, 139), parent, nullptr, nullptr, EQG_GEQ_LARGE, GEQ_GRAPH_ID);
  m_grpFaders.Create(nullptr, rect(kFaderGroup), parent, CONTROL_ID_NONE, kGroupPlainFill);
  m_lblFreqScale.Create("", {26, 3, 627, 28}, &m_grpFaders, CONTROL_ID_NONE)->SetBitmap(kFreqScaleBitmap);
  m_lblDbScale.Create("", kDbScale, &m_grpFaders, CONTROL_ID_NONE)->SetBitmap(kDbScaleBitmaps[0]);
  for (int b = 0; b < GEQ_BANDS; ++b)
    m_fdr[static_cast<size_t>(b)].Create({27 + 19 * b, 24}, &m_grpFaders, GEQ_FADER_FIRST_ID + static_cast<ui::UINT>(b),
                                         (b & 1) != 0, 0);
  m_Limit.Create({629, 10}, &m_grpFaders, GEQ_LIMIT_ID);
  m_btnFlat.Create("EQ FLAT", ui::WS_VISIBLE, {622, 120, 677, 138}, &m_grpFaders, GEQ_FLAT_ID, BUTTON_MOMENTARY, true, 0, 0);
  for (int k = 0; k < GEQ_NOTCHES; ++k)
    m_Notch[static_cast<size_t>(k)].Create(At(6 + 134 * k, 349), parent,
                                           GEQ_NOTCH_FIRST_ID + GEQ_NOTCH_ID_STEP * static_cast<ui::UINT>(k));
  const ui::Rect meters = popupMode ? kMeterGroup.Offset(kMeterGroupPopupShift.x, kMeterGroupPopupShift.y) : kMeterGroup;
  m_grpMeters.Create(nullptr, meters, parent, CONTROL_ID_NONE, kGroupFramedFill);
  m_mtrInOut[0].Create({6, 10}, &m_grpMeters, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 1);
  m_mtrInOut[1].Create({54, 10}, &m_grpMeters, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 1);
  m_lblInOut[0].Create("IN", {6, 142, 30, 162}, &m_grpMeters, CONTROL_ID_NONE)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)->SetFont(kCaptionPair);
  m_lblInOut[1].Create("OUT", {51, 142, 75, 162}, &m_grpMeters, CONTROL_ID_NONE)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)->SetFont(kCaptionPair);
  m_stpMeter.Create({19, 10}, &m_grpMeters, 0, kStripType, false, false);
  m_stpMeter.SetDlgCtrlID(GEQ_METER_STRIP_ID);
  m_grpNotAvailable.Create(nullptr, rect(kNotAvailable), parent, CONTROL_ID_NONE, kGroupFramedFill);
  m_grpNotAvailable.SetFrameColour(0);
  m_lblNotAvailable.Create(kNotAvailableText, {0, 0, 643, 87}, &m_grpNotAvailable, CONTROL_ID_NONE)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetFont(kMessagePair);
  m_grpNotAvailable.Show(false);
}

// The message panel and the band meter share the same area, so one is hidden whenever the other is
// shown.
void CCGeqParm::ShowAvailability() {
  m_grpNotAvailable.Show(m_bNotAvailable);
  m_lblNotAvailable.Show(m_bNotAvailable);
  if (m_bNotAvailable) {
    m_GeqMeter.ShowWindow(ui::Show::Hide);
  } else {
    m_GeqMeter.ShowWindow(ui::Show::NoActivate);
  }
}

// An unchanged flag returns at once, so repeated calls cost no redraw. The graph is told
// separately because it has its own not available state.
void CCGeqParm::SetNotAvailable(bool flag) {
  if (flag == m_bNotAvailable) return;
  m_bNotAvailable = flag;
  m_Graph.SetNotAvailable(flag);
  ShowAvailability();
}

void CCGeqParm::ShowGeqName(int n) { m_Module.Name().SetText(GeqName(n)); }

void CCGeqParm::ShowGeq(int g) {
  m_nGeq = g;
  const CSystemData* sd = Store();
  ShowAvailability();
  // A nonzero console number selects the other meter index for the band meter.
  const bool alt = sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  m_GeqMeter.SetSource(alt ? kGeqMeterIndexAlt : kGeqMeterIndex);
  m_mtrInOut[0].SetSource(GEQ_IN_METER_FIRST + static_cast<uint32_t>(g), METER_NO_SOURCE);
  m_mtrInOut[1].SetSource(GEQ_OUT_METER_FIRST + static_cast<uint32_t>(g), METER_NO_SOURCE);
  // The graph gets the addresses of this GEQ's bands and parameters inside the scene image, or two
  // nulls when there is no store.
  const uint8_t* scene = sd ? sd->AreaImage(0) : nullptr;
  m_Graph.SetMode(scene ? scene + GeqBandAddress(g, 0) : nullptr, scene ? scene + GeqParamAddress(g, 0, 0) : nullptr);
  // The knob maximum is set before ShowNotch puts values into the knobs.
  ApplyNotchLimit();
  ShowInsert(g);
  // In popup mode the name beside MODULE is left alone here; it changes through ShowGeqName.
  if (!m_bPopupMode) ShowGeqName(g);
  ShowOnLink(g);
  ShowRange(g);
  // ShowRange fills the faders too, but it returns early on a range outside the table. This call
  // makes sure the gains are shown in that case as well.
  ShowFaders(g);
  for (int k = 0; k < GEQ_NOTCHES; ++k) ShowNotch(g, k);
  RedrawGraph(GEQ_ALL_CHANGED);
}

// Sampling mode 1 ends the frequency knobs at position 230; any other mode, or no store, allows
// the whole text table.
void CCGeqParm::ApplyNotchLimit() {
  const CSystemData* sd = Store();
  const int max = sd && sd->GetCommonSetupByte(CM_SAMPLING_MODE) == 1 ? kNotchFreqLimited : kNotchFreqMax;
  for (CCGeqNotch& n : m_Notch) n.FreqKnob().SetMax(max, true);
}

void CCGeqParm::ShowOnLink(int g) {
  const int on = IsGeqOn(g);
  m_btnOn.SetText(on ? "GEQ ON" : "GEQ OFF");
  m_btnOn.SetState(on, false);
  m_btnLink.SetState(::IsGeqLinked(g) ? 1 : 0, false);
}

// A range outside the table leaves the choice, scale and faders as they are, which also protects
// the bitmap lookup. The faders get their new type first and their gains afterwards, so that the
// values are set against the new range.
void CCGeqParm::ShowRange(int g) {
  const int r = GetGeqRange(g);
  if (r < 0 || r >= GEQ_RANGES) return;
  m_Limit.Choice(r).SetState(1, false);
  m_lblDbScale.SetBitmap(kDbScaleBitmaps[r]);
  m_lblDbScale.Invalidate();
  for (CCGeqFader& f : m_fdr) f.SetType(r);
  ShowFaders(g);
}

void CCGeqParm::ShowFaders(int g) {
  for (int b = 0; b < GEQ_BANDS; ++b) m_fdr[static_cast<size_t>(b)].SetValue(GetGeqBandGain(g, b));
}

void CCGeqParm::ShowNotch(int g, int k) {
  CCGeqNotch& n = m_Notch[static_cast<size_t>(k)];
  // Value 0 is the frequency and value 1 is Q. OnCtrlValue writes with the same pairing.
  n.ShowFreq(GetGeqNotchValue0(g, k));
  n.ShowQ(GetGeqNotchValue1(g, k));
  n.SetOn(k, IsGeqNotchOn(g, k) != 0);
}

void CCGeqParm::ShowInsert(int g) {
  const CSystemData* sd = Store();
  CCLabel& label = m_Insert.Name();
  // One number covers both sides: below OUTPUT_TARGET_FIRST it is an input channel, from there on
  // an output channel counted from that offset. The unpatched value is tested first, and any other
  // negative number, or a missing store, leaves the name blank in the caption font.
  const int channel = GetGeqInsertChannel(g);
  char name[32] = "";
  int pair = kCaptionPair;
  if (channel == GEQ_INSERT_UNPATCHED) {
    std::strcpy(name, "NO ASSIGN");
  } else if (sd && channel >= 0 && channel < OUTPUT_TARGET_FIRST) {
    sd->GetInputChannelName(channel, name, nullptr, 0);
    pair = kInputNamePair;
  } else if (sd && channel >= OUTPUT_TARGET_FIRST) {
    sd->GetOutputChannelName(channel - OUTPUT_TARGET_FIRST, name, 0);
    pair = kOutputNamePair;
  }
  label.SetFont(pair);
  label.SetText(name);
}

// The item is a band (0 to 30), a notch (31 upwards) or GEQ_ALL_CHANGED, and it must be set before
// the redraw that uses it.
void CCGeqParm::RedrawGraph(int item) {
  m_Graph.SetChangedItem(item);
  m_Graph.Redraw();
}

void CCGeqParm::OnFaderMove(int g, ui::UINT id, int value) {
  // An id below the first fader wraps around in the unsigned subtraction and turns negative in the
  // cast: 1554 gives -1, which the range test rejects.
  const int band = static_cast<int>(id - GEQ_FADER_FIRST_ID);
  if (band >= 0 && band < GEQ_BANDS) SetGeqBandGain(g, band, value);
}

void CCGeqParm::OnCtrlClick(int g, ui::UINT id, int state) {
  const bool on = state != 0;
  if (id == GEQ_ON_ID) {
    SetGeqOn(g, on);
  } else if (id == GEQ_LINK_ID) {
    // The button follows the link bit when it comes back; the popup asks first.
    SectionPopupHooks& popups = SectionPopupSlot::Get();
    // Switching on opens the link popup and switching off the release popup. The flag is raised
    // only if a popup really came back, since OnCursorKey diverts the keys on it.
    if (on) {
      m_pLinkPopup = popups.OpenGeqLink(m_pParent, g);
      m_bLinkOpen = m_pLinkPopup != nullptr;
    } else {
      m_pReleasePopup = popups.OpenGeqLinkRelease(m_pParent, g);
      m_bReleaseOpen = m_pReleasePopup != nullptr;
    }
    // Puts the button back to the stored link state, because the click itself has changed nothing
    // in the scene yet.
    m_btnLink.SetState(::IsGeqLinked(g) ? 1 : 0, false);
  } else if (id == GEQ_FLAT_ID) {
    CSystemData* sd = Store();
    const uint8_t zeros[GEQ_BANDS] = {};
    if (sd) {
      // All bands are zeroed in one write. Linked GEQs are even/odd pairs, so g ^ 1 is the
      // partner: 4 gives 5 and 5 gives 4.
      sd->SetSceneStr(GeqBandAddress(g, 0), zeros, GEQ_BANDS);
      if (::IsGeqLinked(g)) sd->SetSceneStr(GeqBandAddress(g ^ 1, 0), zeros, GEQ_BANDS);
    }
    ShowFaders(g);
    // EQ FLAT also switches the notches off, but their frequency and Q stay as set.
    for (int k = 0; k < GEQ_NOTCHES; ++k) SetGeqNotchOn(g, k, 0);
  } else if (id >= kLimitFirst && id <= kLimitLast) {
    const int range = static_cast<int>(id - kLimitFirst);
    // The gains are clamped before the new range is written, so that the range does not take
    // effect over gains it cannot hold. Id 1548 is range 2.
    ClampGeqBandsToRange(g, range);
    SetGeqRange(g, range);
  } else if (id >= NotchOn(1) && id <= NotchOn(GEQ_NOTCHES) && (id - NotchOn(1)) % GEQ_NOTCH_ID_STEP == 0) {
    SetGeqNotchOn(g, static_cast<int>(id - NotchOn(1)) / GEQ_NOTCH_ID_STEP, on);
  }
}

void CCGeqParm::OnCtrlValue(int g, ui::UINT id, int value) {
  // The id splits into notch and part: 1596 - 1587 = 9, so notch 2 counted from 0 and part 1, its
  // frequency. The ON button and the next panel fall on parts 2 and 3 and are ignored.
  if (id < NotchQ(1) || id > NotchF(GEQ_NOTCHES)) return;
  const int k = static_cast<int>(id - NotchQ(1)) / GEQ_NOTCH_ID_STEP;
  const int part = static_cast<int>(id - NotchQ(1)) % GEQ_NOTCH_ID_STEP;
  if (part == 0) SetGeqNotchValue1(g, k, value);
  if (part == 1) SetGeqNotchValue0(g, k, value);
}

// The view closes and deletes its own popups; the section ends only its two LINK popups.
void CCGeqParm::OnPopupResult(ui::WPARAM wParam, ui::LPARAM /*lParam*/) {
  // A nonzero result leaves both popups open. Each flag is cleared together with its popup, so the
  // cursor keys return to the section.
  if (wParam != 0) return;
  if (m_bLinkOpen) {
    m_pLinkPopup.reset();
    m_bLinkOpen = false;
  }
  if (m_bReleaseOpen) {
    m_pReleasePopup.reset();
    m_bReleaseOpen = false;
  }
}

// Translates every address of the changed block back to a parameter and refreshes just the
// controls of GEQ g that it touches.
void CCGeqParm::OnSceneChange(int g, int address, int length) {
  int item = -1;
  for (int a = address; a < address + length; ++a) {
    int geq = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &geq, &index, SCENE_NO_BIT);
    // The link belongs to a pair, so a change reported for the partner counts too: 4 and 5 both
    // reduce to 4. This test therefore has to come before the one that skips other GEQs.
    if (param == kLinkParam && (geq & ~1) == (g & ~1)) m_btnLink.SetState(::IsGeqLinked(g) ? 1 : 0, false);
    if (geq != g) continue;
    if (param == kBandParam && index >= 0 && index < GEQ_BANDS) {
      m_fdr[static_cast<size_t>(index)].SetValue(GetGeqBandGain(g, index));
      item = index;
    } else if (param == kFlagParam) {
      ShowOnLink(g);
      ShowRange(g);
      for (int k = 0; k < GEQ_NOTCHES; ++k) m_Notch[static_cast<size_t>(k)].SetOn(k, IsGeqNotchOn(g, k) != 0);
      item = GEQ_ALL_CHANGED;
    } else if ((param == kNotchFreqParam || param == kNotchQParam) && index >= 0 && index < GEQ_NOTCHES) {
      ShowNotch(g, index);
      item = kNotchItemFirst + index;
    }
  }
  // item remembers just the last hit, so a block of more than one address redraws the whole graph.
  // If nothing of this GEQ changed, item is still -1 and the graph is left alone.
  if (item >= 0) RedrawGraph(length > 1 ? GEQ_ALL_CHANGED : item);
}

void CCGeqParm::OnSceneBitChange(int g, int address, int bit) {
  int geq = -1;
  int index = -1;
  const int param = SceneAddressToParam(address, &geq, &index, bit);
  if (param == kLinkParam && (geq & ~1) == (g & ~1)) m_btnLink.SetState(::IsGeqLinked(g) ? 1 : 0, false);
  if (param != kFlagParam || geq != g) return;
  if (bit == 0) {
    ShowOnLink(g);
  } else if (bit >= kNotchBitFirst && bit < kNotchBitFirst + GEQ_NOTCHES) {
    const int k = bit - kNotchBitFirst;
    m_Notch[static_cast<size_t>(k)].SetOn(k, IsGeqNotchOn(g, k) != 0);
    // Converts the flag bit to the graph's item number: bit 3 is notch 2 counted from 0, and 3 +
    // 31 - 1 = 33 is its item.
    RedrawGraph(bit + kNotchItemFirst - 1);
  } else if (bit >= kRangeBitFirst) {
    ShowRange(g);
  }
}

void CCGeqParm::OnCommonSetupChange(int /*g*/, int address, int length) {
  // True when the sampling mode byte lies in the changed block, whose end is exclusive.
  if (address <= CM_SAMPLING_MODE && CM_SAMPLING_MODE < address + length) ApplyNotchLimit();
}

void CCGeqParm::OnPatchChange(int g, int index, int /*patchWord*/) {
  // The index is the GEQ whose patch changed. ShowInsert reads the channel again itself, so the
  // patch word is not needed.
  if (index == g) ShowInsert(g);
}

// Works purely from ids and the mode, without touching a window. A result of 0 means the focus
// stays where it is.
ui::UINT CCGeqParm::FocusTarget(ui::UINT f, int key, bool shift, bool popupMode) {
  const bool up = key == KEY_UP, down = key == KEY_DOWN, right = key == KEY_RIGHT, left = key == KEY_LEFT;
  for (size_t i = 0; i < std::size(kTopRow); ++i) {
    if (f != kTopRow[i]) continue;
    if (down) return i == 4 ? kLimitFirst : kTopDown[i];
    if (right) return i + 1 < std::size(kTopRow) ? kTopRow[i + 1] : 0;
    if (left) {
      if (i == 0) return 0;
      // MODULE is disabled in popup mode, so INSERT is the left end of the row there.
      if (i == 1 && popupMode) return 0;
      return kTopRow[i - 1];
    }
    return 0;
  }
  // The LIMIT choices and EQ FLAT form one column below LIBRARY, with consecutive ids for the
  // choices. Left from anywhere in it leads to the last fader.
  if ((f >= kLimitFirst && f <= kLimitLast) || f == GEQ_FLAT_ID) {
    if (left) return FaderId(GEQ_BANDS);
    if (f == GEQ_FLAT_ID) return up ? kLimitLast : 0;
    if (up) return f == kLimitFirst ? GEQ_LIBRARY_ID : f - 1;
    if (down) return f == kLimitLast ? GEQ_FLAT_ID : f + 1;
    return 0;
  }
  if (f >= FaderId(1) && f <= FaderId(GEQ_BANDS)) {
    const int n = static_cast<int>(f - FaderId(1)) + 1;
    if (up) {
      for (const FaderUp& u : kFaderUp)
        if (n <= u.last) return u.target == GEQ_MODULE_BUTTON_ID && popupMode ? GEQ_INSERT_BUTTON_ID : u.target;
    }
    if (down) return kFaderDown[static_cast<size_t>(n - 1)];
    if (right) {
      // Shift moves three faders at a time. From fader 29 that would be 32, past the end, so the
      // focus goes to the first LIMIT choice; from fader 3 to the left it would be 0, so nothing
      // moves.
      const int step = shift ? 3 : 1;
      return n + step > GEQ_BANDS ? kLimitFirst : FaderId(n + step);
    }
    if (left) {
      const int step = shift ? 3 : 1;
      return n - step < 1 ? 0 : FaderId(n - step);
    }
    return 0;
  }
  for (int k = 1; k <= GEQ_NOTCHES; ++k) {
    if (f == NotchQ(k)) {
      // Gives faders 1, 8, 15 and 22 for the Q knobs; the frequency knobs lead to 4, 11, 18 and
      // 25. kFaderDown sends each of these back to the same knob, so a change here needs a
      // matching one there.
      if (up) return FaderId(1 + 7 * (k - 1));
      if (down) return NotchOn(k);
      if (right) return NotchF(k);
      if (left) return k > 1 ? NotchF(k - 1) : 0;
    } else if (f == NotchF(k)) {
      if (up) return FaderId(4 + 7 * (k - 1));
      if (down) return NotchOn(k);
      if (right) return k < GEQ_NOTCHES ? NotchQ(k + 1) : GEQ_FLAT_ID;
      if (left) return NotchQ(k);
    } else if (f == NotchOn(k)) {
      if (up) return NotchF(k);
      if (right) return k < GEQ_NOTCHES ? NotchOn(k + 1) : GEQ_FLAT_ID;
      if (left) return k > 1 ? NotchOn(k - 1) : 0;
    } else {
      continue;
    }
    // The control was found but has no neighbour in this direction, for example down from an ON
    // button.
    return 0;
  }
  return 0;
}

void CCGeqParm::PressButton(ui::Window* owner, ui::UINT id, int state) {
  // The cast yields null both when no control has this id and when it is not a button, and then
  // nothing happens.
  if (auto* b = dynamic_cast<CCButton*>(owner->FindDescendant(id))) b->SetState(state, true);
}

void CCGeqParm::PressEnter(ui::Window* owner, int g, ui::UINT f) {
  // Momentary and radio buttons are pressed with state 1; the toggles below are flipped from their
  // present state.
  if (f == GEQ_MODULE_BUTTON_ID || f == GEQ_INSERT_BUTTON_ID || f == GEQ_FLAT_ID || f == GEQ_LIBRARY_ID ||
      (f >= kLimitFirst && f <= kLimitLast)) {
    PressButton(owner, f, 1);
  } else if (f == GEQ_ON_ID) {
    m_btnOn.SetState(m_btnOn.GetState() ? 0 : 1, true);
  } else if (f == GEQ_LINK_ID) {
    // LINK goes straight to the click handler instead of flipping its button, because the button
    // has to show the stored link until the popup has been answered.
    OnCtrlClick(g, GEQ_LINK_ID, m_btnLink.GetState() ? 0 : 1);
  } else {
    for (int k = 1; k <= GEQ_NOTCHES; ++k) {
      if (f != NotchOn(k)) continue;
      CCButton& on = m_Notch[static_cast<size_t>(k - 1)].OnButton();
      on.SetState(on.GetState() ? 0 : 1, true);
    }
  }
}

void CCGeqParm::OnCursorKey(ui::Window* owner, int g, int key, bool shift) {
  // While a LINK popup is open it receives every key, and the section behind it does not react.
  if (m_bLinkOpen && m_pLinkPopup) {
    m_pLinkPopup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift);
    return;
  }
  if (m_bReleaseOpen && m_pReleasePopup) {
    m_pReleasePopup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift);
    return;
  }
  const ui::UINT f = GetSkinHost().GetFocusId();
  switch (key) {
    case KEY_UP:
    case KEY_DOWN:
    case KEY_RIGHT:
    case KEY_LEFT:
      if (const ui::UINT target = FocusTarget(f, key, shift, m_bPopupMode)) {
        // The skin host's focus id and the window focus are moved together; later keys and wheel
        // steps are resolved from the id.
        GetSkinHost().SetFocusId(target);
        if (ui::Window* w = owner->FindDescendant(target)) w->SetFocus();
      }
      return;
    case KEY_PAGE_UP:
      // On the library button of the popup this key releases the button with state 0, as ESC does
      // from any control, while ENTER sends 1. Elsewhere it counts as one wheel step up.
      if (m_bPopupMode && f == GEQ_LIBRARY_ID) {
        PressButton(owner, GEQ_LIBRARY_ID, 0);
      } else {
        OnDataWheel(1, shift);
      }
      return;
    case KEY_PAGE_DOWN: OnDataWheel(-1, shift); return;
    case KEY_ENTER: PressEnter(owner, g, f); return;
    case KEY_ESC:
      if (m_bPopupMode) PressButton(owner, GEQ_LIBRARY_ID, 0);
      return;
    default: return;
  }
}

void CCGeqParm::OnDataWheel(int steps, bool shift) {
  // Shift multiplies by ten, so one step down becomes -10.
  const int n = shift ? steps * kWheelCoarse : steps;
  const ui::UINT f = GetSkinHost().GetFocusId();
  // The wheel follows the focus id. Faders and notch knobs respond; with the focus on any other
  // control the step is dropped.
  if (f >= FaderId(1) && f <= FaderId(GEQ_BANDS)) {
    m_fdr[f - FaderId(1)].Step(n);
    return;
  }
  for (int k = 1; k <= GEQ_NOTCHES; ++k) {
    CCGeqNotch& notch = m_Notch[static_cast<size_t>(k - 1)];
    if (f == NotchQ(k)) notch.QKnob().StepNow(n, false);
    if (f == NotchF(k)) notch.FreqKnob().StepNow(n, false);
  }
}

void CCGeqParm::OnPageActivate(ui::Window* owner) {
  // The page starts on the MODULE button. That button is disabled in the popup, so the library
  // button takes the focus there.
  if (m_bPopupMode) {
    if (ui::Window* ok = owner->FindDescendant(GEQ_LIBRARY_ID)) ok->SetFocus();
    return;
  }
  GetSkinHost().RegisterPageFocus(&m_Module.Button(), 0);
}

void CCGeqParm::EraseBkgnd(ui::DC& dc) {
  // The first area lies behind the band meter and the graph. The second repeats kFaderGroup, so
  // the two have to be changed together.
  dc.FillSolidRect({6, 52, 651, 196}, 0);
  dc.FillRect({6, 202, 691, 343}, ui::gbrPageBack);
}
