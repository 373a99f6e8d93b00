/*
 * Shows the effect racks side by side, with type, picture, title, bypass, cue and the patched
 * inputs and outputs, and writes clicks back to the data store. OnCreate lays out the racks from
 * one set of relative rectangles; OnPageActivate then fills them through RefreshEffectAssign. The
 * Show methods read the store and set controls, so a click handler changes just the data or asks
 * the main view for a popup. Change messages arrive by area in WindowProc, and the handler for
 * each area works out from the address which part of the racks to show again.
 */
#include "screens/effect/effect/effect_assign.h"

#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_draw.h"
#include "data/accessors/effect_tempo.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"
#include "screens/effect/effect/effect_cue.h"
#include "screens/effect/effect/effect_insert_names.h"
#include "screens/effect/effect/effect_type_names.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kAssignPanelBitmap = 416;
constexpr ui::Point kAssignPanelPictureAt{4, 16};
constexpr ui::Size kAssignPanelArea{193, 204};
constexpr int kAssignColumns = 4;
constexpr int kAssignLeft = 4;
constexpr int kAssignTop = 15;
// The pitch exceeds the painted area of 193 by 204, so neighbouring racks do not overlap.
constexpr int kAssignPitchX = 194;
constexpr int kAssignPitchY = 211;
constexpr int kAssignMeterScale = 2;        // the short meters
constexpr int kAssignMeterStripType = 3;    // their printed scale
constexpr int kAssignInputMeter = 2224;   // + 2 rack + side
constexpr int kAssignBypassBit = 7;
constexpr int kAssignEngineSetupSize = static_cast<int>(ENGINE_SETUP_IMAGE_SIZE);
constexpr int kAssignSelectInput = 4;     // WMU_OPEN_SELECT_POPUP modes
constexpr int kAssignSelectOutput = 5;

// Per rack, relative to its origin.
constexpr ui::Rect kAssignPanelRect{0, 0, 187, 16};
constexpr ui::Rect kAssignTypeName{26, 18, 166, 34};
constexpr ui::Rect kAssignInputCaption{9, 109, 59, 127};
constexpr ui::Point kAssignPictureAt{60, 34};
constexpr ui::Rect kAssignBypass{61, 110, 118, 127};
constexpr ui::Rect kAssignCue{123, 110, 180, 127};
constexpr ui::Rect kAssignTitle{9, 128, 180, 146};
constexpr ui::Rect kAssignInputHeading{4, 152, 48, 166};
constexpr ui::Rect kAssignOutputHeading{142, 152, 186, 166};
constexpr int kAssignSelTop = 167;
constexpr int kAssignSidePitch = 95;
constexpr int kAssignRowPitch = 17;
// Of a SEL button's row (from its left edge): the button (inclusive, as buttons take it) and its
// patch name label (exclusive, as labels take it).
constexpr ui::Rect kAssignSel{0, 0, 27, 15};
constexpr ui::Rect kAssignPatchName{29, 0, 29 + 64, 16};

}  // namespace

CFEffectAssign::CFEffectAssign() = default;

// The popup is released before this window is destroyed.
CFEffectAssign::~CFEffectAssign() {
  m_pPopup.reset();
  Destroy();
}

// Racks fill a row of four before the next begins. Rack 5 is column 1, row 1, so its origin is 4 +
// 194 = 198 across and 15 + 211 = 226 down.
ui::Point CFEffectAssign::RackOrigin(int rack) {
  return {kAssignLeft + kAssignPitchX * (rack % kAssignColumns), kAssignTop + kAssignPitchY * (rack / kAssignColumns)};
}

// ---- Creation ------------------------------------------------------------------------------

int CFEffectAssign::OnCreate() {
  m_PanelPicture = ui::Bitmap::FromResource(kAssignPanelBitmap);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) CreateRack(r);
  m_Drag.CreateEffect(this, FLOAT_EFFECT, 0);
  m_Drag.Show(0);
  return 0;
}

// Creates one rack's controls at its origin. Control ids are a base plus the rack number, which is
// how the click handlers find the rack again, so bases and order must match theirs. Names and
// titles start blank and are filled by the refresh.
void CFEffectAssign::CreateRack(int r) {
  const ui::Point o = RackOrigin(r);
  const size_t i = static_cast<size_t>(r);
  const auto at = [o](const ui::Rect& rect) { return rect.Offset(o.x, o.y); };
  const auto black = [](CCLabel* label) { label->SetFont(PAIR_FONT1_WHITE)->SetBackColour(ui::kBlack); };
  char title[24];
  std::snprintf(title, sizeof title, "EFFECT %d", r + 1);
  m_aPanel[i].Create(title, at(kAssignPanelRect), this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  black(m_aTypeName[i].Create("", at(kAssignTypeName), this, CONTROL_ID_NONE));
  // The meters have no source yet; ShowEffectInput gives them one. Index 2 * i is side 0 and 2 * i
  // + 1 is side 1, with the printed scale between them.
  m_aMeter[2 * i].Create({o.x + 11, o.y + 41}, this, METER_NO_SOURCE, METER_NO_SOURCE, kAssignMeterScale, 0);
  m_aStrip[i].Create({o.x + 24, o.y + 41}, this, 0, kAssignMeterStripType, false, false);
  m_aMeter[2 * i + 1].Create({o.x + 43, o.y + 41}, this, METER_NO_SOURCE, METER_NO_SOURCE, kAssignMeterScale, 0);
  m_aInputCaption[i].Create("INPUT", at(kAssignInputCaption), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_aPicture[i].Create({o.x + kAssignPictureAt.x, o.y + kAssignPictureAt.y}, this, 0, true,
                       EFFECT_ASSIGN_PICTURE_ID + static_cast<ui::UINT>(r));
  m_aPicture[i].EnableDrag(true);
  Bypass(r).Create("BYPASS", ui::WS_VISIBLE, at(kAssignBypass), this, EFFECT_ASSIGN_BYPASS_ID + static_cast<ui::UINT>(r),
                   BUTTON_TOGGLE, true, 0, 0);
  Cue(r).Create("CUE", ui::WS_VISIBLE, at(kAssignCue), this, EFFECT_ASSIGN_CUE_ID + static_cast<ui::UINT>(r), BUTTON_TOGGLE,
                true, 0, 0);
  black(m_aTitle[i].Create("", at(kAssignTitle), this, CONTROL_ID_NONE));
  m_aTitle[i].SetFrame(true);
  m_aHeading[2 * i].Create("INPUT", at(kAssignInputHeading), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_aHeading[2 * i + 1].Create("OUTPUT", at(kAssignOutputHeading), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  // io is 0 for the inputs and 1 for the outputs, and side picks the row within each.
  for (int io = 0; io < 2; ++io) {
    for (int side = 0; side < 2; ++side) {
      const int x = o.x + 2 + kAssignSidePitch * io;
      const int y = o.y + kAssignSelTop + kAssignRowPitch * side;
      // Four ids per rack: rack 2, output, side 1 is 4 * 2 + 2 * 1 + 1 = 11 above the base.
      // OnCtrlClick takes the number apart again.
      const ui::UINT id = EFFECT_ASSIGN_SEL_ID + static_cast<ui::UINT>(4 * r + 2 * io + side);
      Sel(r, io, side).Create("SEL", ui::WS_VISIBLE, kAssignSel.Offset(x, y), this, id, BUTTON_MOMENTARY, true, ui::kWhite,
                              ui::kBlack);
      CCLabel& name = PatchName(r, io, side);
      black(name.Create("", kAssignPatchName.Offset(x, y), this, CONTROL_ID_NONE));
      name.SetStaticEdge(true);
    }
  }
}

void CFEffectAssign::OnPaint() {
  ui::PaintDC dc(this);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) {
    const ui::Point o = RackOrigin(r);
    // The page background is copied from the same coordinates it is drawn to, so it joins the
    // surroundings without a seam. It has to come before the panel picture, which it would
    // otherwise cover.
    dc.BitBlt(o.x, o.y, kAssignPanelArea.cx, kAssignPanelArea.cy, ui::gbmPageBack, o.x, o.y, ui::SRCCOPY);
    dc.DrawBitmap(m_PanelPicture, o.x + kAssignPanelPictureAt.x, o.y + kAssignPanelPictureAt.y);
  }
}

// ---- What a rack shows ---------------------------------------------------------------------

void CFEffectAssign::ShowPatchName(CCLabel& label, const char* text, int font) { label.SetFont(font)->SetText(text); }

// The font pair tells the kind of source by its number: 0-111 and 224-375 have pairs of their own,
// and the rest, such as 112-223 or a negative number, takes the third.
void CFEffectAssign::ShowEffectInput(int rack, int side) {
  const int v = GetEffectInputSource(rack, side);
  char name[DISPLAY_NAME_SIZE] = {};
  FormatEffectSourceName(v, name, sizeof name);
  const int font = v >= 0 && v < 112 ? EFFECT_ASSIGN_INPUT_PAIR : v >= 224 && v < 376 ? EFFECT_ASSIGN_OUTPUT_PAIR : EFFECT_ASSIGN_OTHER_PAIR;
  ShowPatchName(PatchName(rack, 0, side), name, font);
  // The meter number follows the rack and side, not the patched source: rack 3, side 1 reads 2224
  // + 6 + 1 = 2231.
  Meter(rack, side).SetSource(static_cast<uint32_t>(kAssignInputMeter + 2 * rack + side), METER_NO_SOURCE);
}

// The patch is stored by destination, so the one fed by this rack and side has to be found first.
// Destinations have their own numbering, hence bounds of 224 and 300 that differ from those for
// sources.
void CFEffectAssign::ShowEffectOutput(int rack, int side) {
  const int p = FindEffectOutput(rack, side);
  char name[DISPLAY_NAME_SIZE] = {};
  FormatEffectDestinationName(p, name, sizeof name);
  const int font = p < 224 ? EFFECT_ASSIGN_INPUT_PAIR : p < 300 ? EFFECT_ASSIGN_OUTPUT_PAIR : EFFECT_ASSIGN_OTHER_PAIR;
  ShowPatchName(PatchName(rack, 1, side), name, font);
}

void CFEffectAssign::ShowEffectTitle(int rack) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // The extra byte stays zero and ends the string: at most 16 characters are asked for, and the
  // padding below stops before it. A title of 4 characters gets 12 blanks.
  char title[EFFECT_ASSIGN_TITLE_SIZE + 1] = {};
  sd->GetSceneStr(SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * rack, title, EFFECT_ASSIGN_TITLE_SIZE);
  // A short title is padded with blanks so the label always holds 16 characters.
  for (size_t k = std::strlen(title); k < EFFECT_ASSIGN_TITLE_SIZE; ++k) title[k] = ' ';
  Title(rack).SetText(title);
}

void CFEffectAssign::ShowEffectCues() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // One bit per rack, lowest first: a value of 5 lights the cues of racks 0 and 2.
  const int cues = sd->GetEngineSetupByte(EffectCueByte(), -1);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) Cue(r).SetState((cues >> r) & 1, false);
}

// Reads the store again for the whole page. It is used on activation and for changes that can
// affect several parts of a rack, such as a type or the number of racks allowed to run HMX types.
void CFEffectAssign::RefreshEffectAssign() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int hmxRacks = sd->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) {
    // The mask takes the type number out of its byte; what is left may still exceed the name
    // table, so it is checked before use.
    const int t = sd->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, r)) & EFFECT_TYPE_MASK;
    // A type past the table has no name and no picture of its own.
    const bool known = t < EFFECT_TYPE_COUNT;
    TypeName(r).SetText(known ? EffectTypeName(t) : "");
    Picture(r).SetType(known ? t : 0);
    ShowEffectTitle(r);
    for (int side = 0; side < 2; ++side) ShowEffectInput(r, side);
    for (int side = 0; side < 2; ++side) ShowEffectOutput(r, side);
    Bypass(r).SetState((sd->GetSceneByte(EffectParamAddress(SC_EFFECT_FLAGS, r)) >> kAssignBypassBit) & 1, false);
    // HMX types run in the first hmxRacks racks. With a value of 2, racks 0 and 1 show their
    // picture, while an HMX type in rack 2 shows the not available text. An unknown type is not
    // judged.
    const bool unavailable = known && t >= EFFECT_FIRST_HMX_TYPE && r >= hmxRacks;
    Picture(r).SetDisplayMode(unavailable ? EFFECT_NOT_AVAILABLE_TEXT : EFFECT_SHOW_PICTURE);
  }
  ShowEffectCues();
}

// ---- Activation and clicks -----------------------------------------------------------------

void CFEffectAssign::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  m_nColumn = 0;
  GetSkinHost().RegisterPageFocus(&Bypass(0), 0);
  const CSystemData* sd = CSystemData::Instance();
  // Cues can be pressed when the selected engine is not in preview and the virtual CMU is active.
  // Without system data they are disabled too.
  const bool cueable = sd && !sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) && sd->IsVirtualCmuActive();
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) Cue(r).SetEnable(cueable);
  RefreshEffectAssign();
}

// Sorts the click by id range into bypass, cue or SEL. The first two write one bit for the rack; a
// SEL button changes no data and asks the main view to open the selection popup.
void CFEffectAssign::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int k = static_cast<int>(id);
  const int bypass = static_cast<int>(EFFECT_ASSIGN_BYPASS_ID);
  const int cue = static_cast<int>(EFFECT_ASSIGN_CUE_ID);
  const int sel = static_cast<int>(EFFECT_ASSIGN_SEL_ID);
  if (k >= bypass && k < bypass + EFFECT_ASSIGN_RACKS) {
    sd->SetSceneBit(EffectParamAddress(SC_EFFECT_FLAGS, k - bypass), kAssignBypassBit, state ? 1 : 0);
  } else if (k >= cue && k < cue + EFFECT_ASSIGN_RACKS) {
    WriteEffectCueBit(k - cue, state ? 1 : 0);
  } else if (k >= sel && k < sel + 4 * EFFECT_ASSIGN_RACKS) {
    // The remainder holds direction and side: 11 above the base is rack 2 with j = 3, so an
    // output, side 1.
    const int j = (k - sel) % 4;
    ui::Window* view = GetSkinHost().MainView();
    if (!view) return;
    // The arguments live on this stack frame and go by address. SendMessage returns after the view
    // has handled the message, so they last long enough; a posted message would find them gone.
    SelectPopupArgs args{static_cast<uint32_t>((k - sel) / 4), static_cast<uint32_t>(j % 2)};
    view->SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(j < 2 ? kAssignSelectInput : kAssignSelectOutput),
                      reinterpret_cast<ui::LPARAM>(&args));
  }
}

// A click on a rack's picture stores the rack number as the page of the current function. The
// masked function number selects which page byte is written.
void CFEffectAssign::OnGraphClick(ui::UINT id) {
  CSystemData* sd = CSystemData::Instance();
  const int rack = static_cast<int>(id) - static_cast<int>(EFFECT_ASSIGN_PICTURE_ID);
  if (!sd || rack < 0 || rack >= EFFECT_ASSIGN_RACKS) return;
  const int function = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + function, rack, 0);
}

// ---- Data changes --------------------------------------------------------------------------

void CFEffectAssign::OnPatchChange(int address, int length) {
  // A change of more than 2 bytes is taken to touch both inputs and outputs; a shorter one is
  // placed by its address. Sources take 4 bytes per rack, a word for each side. The + 1 for
  // outputs takes in the second byte of the last word.
  const bool inputs = length > 2 || (address >= EFFECT_SOURCE_WORDS && address < EFFECT_SOURCE_WORDS + 4 * EFFECT_ASSIGN_RACKS);
  const bool outputs = length > 2 || (address >= EFFECT_PATCH_FIRST && address <= EFFECT_PATCH_LAST + 1);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) {
    for (int side = 0; side < 2; ++side) {
      if (inputs) ShowEffectInput(r, side);
      if (outputs) ShowEffectOutput(r, side);
    }
  }
}

void CFEffectAssign::OnEngineSetupChange(int address, int length) {
  const int cue = EffectCueByte();
  // Only addresses of the area are walked, however wide the reported range.
  const int first = address < 0 ? 0 : address;
  // Clipping both ends means a range that lies wholly outside the area gives an empty loop.
  const int end = address + length > kAssignEngineSetupSize ? kAssignEngineSetupSize : address + length;
  for (int a = first; a < end; ++a) {
    if (a == cue) {
      ShowEffectCues();
      return;
    }
    // The full refresh shows the cues as well, so nothing further in the range needs a look.
    if (a == ES_HMX_EFFECT_RACKS) {
      RefreshEffectAssign();
      return;
    }
  }
}

// Walks the range address by address, because one report can span several titles and other
// parameters. The step is made inside the loop, since a title moves on by more than one byte.
void CFEffectAssign::OnSceneChange(int address, int length) {
  for (int a = address; a < address + length;) {
    int rack = -1;
    int index = -1;
    const int id = SceneAddressToParam(a, &rack, &index, SCENE_NO_BIT);
    if (id == SC_EFFECT_TITLE) {
      // The rack is worked out from the address, and the walk then jumps to the next rack's title.
      // A range that starts at the third byte of rack 1's title shows that title once and goes on
      // at rack 2.
      rack = (a - SC_EFFECT_TITLE) / SC_EFFECT_TITLE_SIZE;
      ShowEffectTitle(rack);
      a = SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * (rack + 1);
      continue;
    }
    // A new type alters name, picture and availability, and the full refresh also covers titles
    // later in the range, so the walk can end.
    if (id == SC_EFFECT_TYPE) {
      RefreshEffectAssign();
      return;
    }
    ++a;
  }
}

void CFEffectAssign::OnSceneBitChange(int address) {
  const CSystemData* sd = CSystemData::Instance();
  int rack = -1;
  int index = -1;
  if (!sd || SceneAddressToParam(address, &rack, &index, SCENE_NO_BIT) != SC_EFFECT_FLAGS) return;
  // The distance between the flag bytes of racks 0 and 1 is the stride from one rack to the next;
  // dividing the offset by it gives the rack.
  rack = (address - SC_EFFECT_FLAGS) / (EffectParamAddress(SC_EFFECT_FLAGS, 1) - SC_EFFECT_FLAGS);
  // The bypass bit is read from the store again, so a change to another bit of the same byte just
  // sets the button to the state it already shows.
  if (rack >= 0 && rack < EFFECT_ASSIGN_RACKS) Bypass(rack).SetState((sd->GetSceneByte(address) >> kAssignBypassBit) & 1, false);
}

ui::LRESULT CFEffectAssign::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // Drag messages pass a pointer to a point in lParam; a null one reads as a default point instead
  // of being followed.
  const auto point = [lParam] { return lParam ? *reinterpret_cast<const ui::Point*>(lParam) : ui::Point{}; };
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // A nonzero answer tells the system that the background is dealt with; OnPaint copies it in,
    // so it is not erased first and does not flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_GRAPH_CLICKED: OnGraphClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_DRAG_BEGIN: OnDragBegin(static_cast<ui::UINT>(wParam), point()); return 0;
    case WMU_DRAG_MOVE: OnDragMove(point()); return 0;
    case WMU_DRAG_DROP: OnDragDrop(point()); return 0;
    case WMU_KEY: OnKey(a); return 0;
    case WMU_AREA_PATCH: OnPatchChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(a, n); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBitChange(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
