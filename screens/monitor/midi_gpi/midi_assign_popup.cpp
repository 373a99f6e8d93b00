/*
 * Runs a popup that edits one stored MIDI assignment, for a program change on a channel or for a
 * controller, as a category, a list row and a knob value. A constructor checks its numbers and
 * calls Open, which decodes the stored word with ReadEntry before creating the window, because
 * OnCreate opens on the decoded category. SelectCategory, OnListMoved and OnKnob then keep the
 * choice in arrays indexed by category, so each category remembers its own row and knob. System
 * data changes only when OK reaches WriteEntry, which packs the word the way ReadEntry unpacks it.
 */
#include "screens/monitor/midi_gpi/midi_assign_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/setup_maps.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/monitor/midi_gpi/midi_tables.h"

namespace {

constexpr int kAssignPgm = 0;
constexpr int kAssignCtrl = 1;
constexpr int kListNone = -1, kListScenes = 0, kListEffects = 1, kListParams = 2;
constexpr int kAssignListRows = 9;
// Index into the INPUT CH parameter rows where the surround pans begin; it must follow that table
// if rows are added or removed before them.
constexpr int kSurroundFirstRow = 42;
// Controllers 1 to 31 can have an LSB partner 32 numbers higher: 7 pairs with 39.
constexpr int kLsbPartnerLast = 31;
constexpr int kLsbPartnerShift = 32;
constexpr int MSG_ASSIGNED_AS_LSB = 44;
constexpr int MSG_OVERWRITTEN_AS_LSB = 45;
constexpr ui::Rect kAssignPopupRect{0, 0, 416, 284};
constexpr int kAssignIdleSeconds = 30;
constexpr ui::COLORREF kAssignPanelFill = 0x393939;
constexpr ui::COLORREF kInputNameColour = 0xFFFF80;
constexpr ui::COLORREF kOutputNameColour = 0x0080FF;

constexpr ui::Rect kModePanelRect{12, 34, 122, 244};
constexpr ui::Rect kModeHeadingRect{14, 36, 120, 54};
constexpr ui::Rect kFirstCategoryRect{18, 58, 116, 76};   // category 1; the others 21 pixels below
constexpr ui::Rect kNoAssignRect{18, 220, 116, 238};
constexpr ui::Rect kKnobPanelRect{126, 34, 210, 244};
constexpr ui::Rect kKnobLabelRect{128, 40, 208, 58};
constexpr ui::Point kAssignKnobAt{148, 80};
constexpr ui::Point kAssignKnobNameAt{140, 124};
// The 174 matches the column figures in OnCreate, 36 + 138 and 174, so change them together. Nine
// rows put the bottom at 34 + 20 + 180 + 2 = 236.
constexpr ui::Rect kAssignListRect{214, 34, 214 + 174 + SCROLL_BAR_THICKNESS + 2, 34 + 20 + 20 * kAssignListRows + 2};
constexpr ui::Rect kCancelRect{214, 250, 294, 272};
constexpr ui::Rect kOkRect{310, 250, 390, 272};

// Categories by table kind: program change, then control change.
constexpr MidiAssignCategory kMidiAssignCategories[2][MIDI_ASSIGN_CATEGORIES] = {
    {{"NO ASSIGN", kListNone, 0, nullptr, nullptr, nullptr},
     {"SCENE", kListScenes, 0, nullptr, nullptr, nullptr},
     {"EFFECT", kListEffects, 8, "EFFECT No.", "1", "8"},
     {nullptr, kListNone, 0, nullptr, nullptr, nullptr},
     {nullptr, kListNone, 0, nullptr, nullptr, nullptr},
     {nullptr, kListNone, 0, nullptr, nullptr, nullptr},
     {nullptr, kListNone, 0, nullptr, nullptr, nullptr},
     {nullptr, kListNone, 0, nullptr, nullptr, nullptr}},
    {{"NO ASSIGN", kListNone, 0, nullptr, nullptr, nullptr},
     {"INPUT CH", kListParams, 112, "CH No.", "1", "STIN8R"},
     {"DCA", kListParams, 12, "DCA No.", "1", "12"},
     {"MIX", kListParams, 48, "MIX No.", "1", "48"},
     {"MATRIX", kListParams, 24, "MATRIX No.", "1", "24"},
     {"STEREO", kListParams, 2, "STEREO No.", "ST A", "ST B"},
     {"EFFECT", kListParams, 8, "EFFECT No.", "1", "8"},
     {"GEQ", kListParams, 24, "GEQ No.", "1", "24"}},
};

// Pads to the full title size with spaces: zero bytes and a null record both come out as blanks.
void TitleOf(const uint8_t* record, char (&out)[kTitleSize + 1]) {
  for (size_t c = 0; c < kTitleSize; ++c) out[c] = record && record[c] ? char(record[c]) : ' ';
  out[kTitleSize] = '\0';
}

// Keeps the chosen row in sight: rows 0 to 8 leave the list at its top, while row 12 gives 12 - 8
// = 4, so rows 4 to 12 show with the choice last.
int FirstRowShown(int row) { return row < kAssignListRows ? 0 : row - (kAssignListRows - 1); }

}  // namespace

// Clamps both indexes, so category -1, which m_nCategory holds briefly in OnCreate, reads as NO
// ASSIGN with neither list nor knob.
const MidiAssignCategory& MidiAssignCategoryOf(int kind, int category) {
  return kMidiAssignCategories[std::clamp(kind, 0, 1)][std::clamp(category, 0, MIDI_ASSIGN_CATEGORIES - 1)];
}

// Numbers without an address return before Open, so no window is created. Channel and program are
// held from 0 and titled from 1; the controller number below is titled as it is.
CPMidiAssign::CPMidiAssign(ui::Window* owner, int channel, int program) {
  if (MidiProgramAddress(channel, program) < 0) return;
  m_nChannel = channel;
  m_nProgram = program;
  char title[48];
  std::snprintf(title, sizeof title, "MIDI PGM CHANGE #%2d-%3d", channel + 1, program + 1);
  Open(kAssignPgm, title, owner);
}

CPMidiAssign::CPMidiAssign(ui::Window* owner, int controller) {
  if (controller < 0 || controller >= MIDI_CONTROLLERS) return;
  m_nController = controller;
  char title[48];
  std::snprintf(title, sizeof title, "MIDI CTRL CHANGE #%3d", controller);
  Open(kAssignCtrl, title, owner);
}

CPMidiAssign::~CPMidiAssign() { Destroy(); }

void CPMidiAssign::Open(int kind, const char* title, ui::Window* owner) {
  m_nKind = kind;
  ReadEntry();
  if (!Create(title, kAssignPopupRect, owner, kAssignIdleSeconds)) return;
  Run();
  GetSkinHost().SetFocusId(MIDI_ASSIGN_CANCEL_ID);
  m_Cancel.TakeFocus();
}

void CPMidiAssign::ReadEntry() {
  const CSystemData* sd = CSystemData::Instance();
  if (m_nKind == kAssignPgm) {
    // Without system data the word is 0, which opens as NO ASSIGN. The bits above the low fourteen
    // are the category index itself, and they decide how the rest is read.
    const int w = sd ? sd->GetMidiWord(MidiProgramAddress(m_nChannel, m_nProgram)) : 0;
    m_nCategory = w >> 14;
    if (m_nCategory == MIDI_PGM_KIND_SCENE) {
      const int scene = w & 0x3FF;
      m_anRow[1] = scene < int(kSceneSlotCount) ? scene : 0;
      m_anTop[1] = FirstRowShown(m_anRow[1]);
    } else if (m_nCategory == MIDI_PGM_KIND_EFFECT) {
      // Low bits 0x305 split into knob 3, shown as EFFECT 4, and library number 5, which is row 4
      // because libraries count from 1. A number of 0 or past the last library opens on row 0.
      m_anKnob[2] = (w >> 8) & 7;
      const int number = w & 0xFF;
      m_anRow[2] = number >= 1 && number <= MIDI_EFFECT_LIBRARIES ? number - 1 : 0;
      m_anTop[2] = FirstRowShown(m_anRow[2]);
    }
    return;
  }
  const int address = MidiCtrlNumberToAddress(m_nController);
  // A controller that has no address or is reserved opens as unassigned; WriteCtrlEntry refuses to
  // write to the same ones.
  const uint16_t word = sd && address >= 0 && !MidiReservedControllerText(m_nController)
                            ? uint16_t(sd->GetMidiWord(address))
                            : MIDI_CTRL_NO_ASSIGN;
  // The first category with rows of this code, the row with the largest base not above the
  // target; an LSB entry opens like its MSB partner.
  const int code = (word >> 8) & 0x7F;
  // The target is a row's base plus the knob value, so splitting it takes a search. If one code
  // has bases 0 and 24, target 30 picks base 24 and leaves knob 6; of equal bases the first row
  // wins.
  const int target = word & 0x7F;
  m_nCategory = 0;
  if (word == MIDI_CTRL_NO_ASSIGN) return;
  for (int c = 1; c < MIDI_ASSIGN_CATEGORIES; ++c) {
    const std::span<const MidiParameterRow> rows = MidiParameterRows(c);
    int best = -1;
    bool hasCode = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      if ((rows[i].code & 0x7F) != code) continue;
      hasCode = true;
      if (rows[i].base <= target && (best < 0 || rows[i].base > rows[size_t(best)].base)) best = int(i);
    }
    // A code found only with bases above the target still selects its category, leaving row and
    // knob untouched. A code found in no category leaves NO ASSIGN selected.
    if (!hasCode) continue;
    m_nCategory = c;
    if (best >= 0) {
      m_anRow[size_t(c)] = best;
      m_anTop[size_t(c)] = FirstRowShown(best);
      m_anKnob[size_t(c)] = target - rows[size_t(best)].base;
    }
    return;
  }
}

int CPMidiAssign::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_ModeHeading.Create("MODE", kModeHeadingRect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  for (int c = 0; c < MIDI_ASSIGN_CATEGORIES; ++c) {
    const MidiAssignCategory& category = MidiAssignCategoryOf(m_nKind, c);
    // NO ASSIGN sits apart at the panel's foot. The others stack downwards from category 1, so
    // category 7 starts at 58 + 6 * 21 = 184.
    const ui::Rect rect = c == 0 ? kNoAssignRect : kFirstCategoryRect.Offset(0, 21 * (c - 1));
    // An unnamed category's button is hidden explicitly: one merely created without
    // WS_VISIBLE would still be shown with the popup.
    m_Categories[size_t(c)].Create(category.name ? category.name : "", ui::WS_VISIBLE | (c == 0 ? WS_GROUP : 0u), rect,
                                   this, MIDI_ASSIGN_CATEGORY_ID + ui::UINT(c), BUTTON_RADIO, true, ui::kWhite,
                                   ui::kBlack);
    if (!category.name) m_Categories[size_t(c)].Show(false);
  }
  m_KnobLabel.Create("", kKnobLabelRect, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kAssignPanelFill);
  m_Knob.CreateAt(kAssignKnobAt, kAssignKnobNameAt, this, MIDI_ASSIGN_KNOB_ID, 0, 0);
  m_SceneList.Create(kAssignListRect, kAssignListRows, this, MIDI_ASSIGN_SCENE_LIST_ID, true, false);
  m_SceneList.AddColumn("No.", 36, 1);
  m_SceneList.AddColumn("SCENE", 138, 0);
  const uint8_t* block = CurrentDataFiles() ? CurrentDataFiles()->LibraryMemory() : nullptr;
  // Empty slots get a row too, so the row index is the scene number that ReadEntry and WriteEntry
  // use. Slot 37 is numbered "03.7"; an empty slot or a missing library block gives a blank title.
  for (int n = 0; n < int(kSceneSlotCount); ++n) {
    const uint8_t* record = block ? kSceneDirectoryRegion.Record(block, size_t(n)) : nullptr;
    char number[8], title[kTitleSize + 1];
    std::snprintf(number, sizeof number, "%02d.%01d", n / 10, n % 10);
    TitleOf(record && record[kSceneDirStatusAt] != kStatusEmpty ? record : nullptr, title);
    m_SceneList.AddRow(number, title);
  }
  m_EffectList.Create(kAssignListRect, kAssignListRows, this, MIDI_ASSIGN_EFFECT_LIST_ID, true, false);
  m_EffectList.AddColumn("No.", 36, 1);
  m_EffectList.AddColumn("EFFECT LIBRARY", 138, 0);
  // Library n is at row n - 1, hence the - 1 in ReadEntry and the + 1 in WriteEntry.
  for (int n = 1; n <= MIDI_EFFECT_LIBRARIES; ++n) {
    char number[8], title[kTitleSize + 1];
    std::snprintf(number, sizeof number, "%03d", n);
    TitleOf(block ? kEffectRegion.Record(block, size_t(n)) : nullptr, title);
    m_EffectList.AddRow(number, title);
  }
  m_ParamList.Create(kAssignListRect, kAssignListRows, this, MIDI_ASSIGN_PARAM_LIST_ID, true, false);
  m_ParamList.AddColumn("PARAMETER", 174, 0);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, MIDI_ASSIGN_CANCEL_ID, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kBlack);
  m_Ok.Create("OK", ui::WS_VISIBLE, kOkRect, this, MIDI_ASSIGN_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  const int opening = m_nCategory;
  // SelectCategory ignores the category that is already current, so -1 makes it do the first full
  // setup of list and knob.
  m_nCategory = -1;
  SelectCategory(opening);
  return 0;
}

void CPMidiAssign::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  const ui::Brush fill = ui::Brush::Solid(kAssignPanelFill);
  dc.FillRect(kModePanelRect, fill);
  dc.FillRect(kKnobPanelRect, fill);
}

CCList* CPMidiAssign::ListOfKind(int list) {
  switch (list) {
    case kListScenes: return &m_SceneList;
    case kListEffects: return &m_EffectList;
    case kListParams: return &m_ParamList;
    default: return nullptr;
  }
}

// The category is tested before the array lookup, so the -1 held during creation is not used as an
// index.
bool CPMidiAssign::InputSurround() const {
  return m_nKind == kAssignCtrl && m_nCategory == MIDI_TARGET_INPUT && m_anRow[size_t(m_nCategory)] >= kSurroundFirstRow;
}

void CPMidiAssign::SelectCategory(int c) {
  if (c == m_nCategory || c < 0 || c >= MIDI_ASSIGN_CATEGORIES) return;
  // Set before the rest, because SetKnobRange, InputSurround and OnKnob all read it.
  m_nCategory = c;
  const size_t i = size_t(c);
  for (int k = 0; k < MIDI_ASSIGN_CATEGORIES; ++k) m_Categories[size_t(k)].SetState(k == c ? 1 : 0, false);
  const MidiAssignCategory& category = MidiAssignCategoryOf(m_nKind, c);
  if (m_nKind == kAssignCtrl && c >= 1) {
    // One list serves all the controller categories, so its rows are replaced before the
    // remembered row is selected below.
    m_ParamList.Clear();
    for (const MidiParameterRow& row : MidiParameterRows(c)) m_ParamList.AddRow(row.name);
  }
  for (int list = kListScenes; list <= kListParams; ++list) {
    CCList* shown = ListOfKind(list);
    shown->ShowWindow(list == category.list ? ui::Show::Normal : ui::Show::Hide);
    if (list == category.list) shown->SetSelection(m_anRow[i], m_anTop[i], false, true);
  }
  const bool knob = category.knobCount > 0;
  m_Knob.Show(knob);
  m_KnobLabel.Show(knob);
  if (knob) {
    m_KnobLabel.SetText(category.knobLabel);
    // The range must come before OnKnob, which clamps the remembered value to the knob's current
    // maximum.
    SetKnobRange();
    OnKnob(m_anKnob[i]);
  }
}

void CPMidiAssign::SetKnobRange() {
  const MidiAssignCategory& category = MidiAssignCategoryOf(m_nKind, m_nCategory);
  // The surround pans may also follow the selected channel, one step past STIN8R.
  if (InputSurround()) {
    m_Knob.SetMax(MIDI_SEL_CH, true)->SetCaptions(category.minCaption, "SEL CH");
  } else {
    m_Knob.SetMax(category.knobCount - 1, true)->SetCaptions(category.minCaption, category.maxCaption);
  }
}

// Clamps, stores and names the value for the current category. The clamp matters when the range
// shrinks: a surround pan may stand at SEL CH, 112, and moving to an ordinary input parameter
// brings it down to 111, STIN8R.
void CPMidiAssign::OnKnob(int value) {
  const MidiAssignCategory& category = MidiAssignCategoryOf(m_nKind, m_nCategory);
  if (category.knobCount == 0) return;
  const int v = std::clamp(value, 0, m_Knob.GetMax());
  m_anKnob[size_t(m_nCategory)] = v;
  m_Knob.SetValue(v);
  char name[24];
  ui::COLORREF colour = ui::kWhite;
  if (m_nKind == kAssignPgm) {
    std::snprintf(name, sizeof name, "EFFECT %d", v + 1);
  } else {
    char field[8];
    MidiTargetText(m_nCategory, v, CSystemData::Instance(), field);
    switch (m_nCategory) {
      case MIDI_TARGET_INPUT: colour = kInputNameColour; break;
      case MIDI_TARGET_MIX:
      case MIDI_TARGET_MATRIX:
      case MIDI_TARGET_STEREO: colour = kOutputNameColour; break;
      default: break;
    }
    // The knob names its target without the list's padding, and an effect in full.
    if (m_nCategory == MIDI_TARGET_EFFECT) std::snprintf(name, sizeof name, "EFFECT %d", v + 1);
    else std::snprintf(name, sizeof name, "%s", field);
    for (int end = int(std::strlen(name)) - 1; end >= 0 && name[end] == ' '; --end) name[end] = '\0';
  }
  m_Knob.SetName(name)->SetNameColour(colour);
}

void CPMidiAssign::OnListMoved(ui::UINT id) {
  const CCList* list = id == MIDI_ASSIGN_SCENE_LIST_ID    ? &m_SceneList
                       : id == MIDI_ASSIGN_EFFECT_LIST_ID ? &m_EffectList
                       : id == MIDI_ASSIGN_PARAM_LIST_ID  ? &m_ParamList
                                                          : nullptr;
  if (!list || m_nCategory < 0) return;
  // Taken before the new row is stored, to detect a crossing into or out of the surround rows.
  // Going from row 41 to 42 adds SEL CH to the range and going back removes it; other moves leave
  // the knob alone.
  const bool wasSurround = InputSurround();
  m_anRow[size_t(m_nCategory)] = list->GetSelRow();
  m_anTop[size_t(m_nCategory)] = list->GetSelColumn();
  if (InputSurround() != wasSurround) {
    SetKnobRange();
    OnKnob(m_anKnob[size_t(m_nCategory)]);
  }
}

void CPMidiAssign::WriteEntry() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (m_nKind == kAssignCtrl) {
    WriteCtrlEntry();
    return;
  }
  const int address = MidiProgramAddress(m_nChannel, m_nProgram);
  switch (m_nCategory) {
    case 0: sd->SetMidiWord(address, 0); return;
    case 1: sd->SetMidiWord(address, MIDI_PGM_SCENE + std::clamp(m_anRow[1], 0, int(kSceneSlotCount) - 1)); return;
    case 2:
      // Knob 3 and row 4 add (3 << 8) + 4 + 1 = 0x305 to the effect marker, which ReadEntry splits
      // back into the same pair.
      sd->SetMidiWord(address, MIDI_PGM_EFFECT + (m_anKnob[2] << 8) +
                                   std::clamp(m_anRow[2], 0, MIDI_EFFECT_LIBRARIES - 1) + 1);
      return;
    default: return;   // the unnamed categories write nothing
  }
}

// Called from WriteEntry after its null check, so system data is used here without another one.
void CPMidiAssign::WriteCtrlEntry() {
  CSystemData* sd = CSystemData::Instance();
  const int address = MidiCtrlNumberToAddress(m_nController);
  if (address < 0 || MidiReservedControllerText(m_nController)) return;
  if (m_nCategory == 0) {
    sd->SetMidiWord(address, MIDI_CTRL_NO_ASSIGN);
    return;
  }
  const std::span<const MidiParameterRow> rows = MidiParameterRows(m_nCategory);
  const int r = m_anRow[size_t(m_nCategory)];
  if (r < 0 || r >= int(rows.size())) return;
  const MidiParameterRow& row = rows[size_t(r)];
  // With code 0x12, base 24 and knob 6 the word is (0x12 << 8) + 30 = 0x121E.
  const int base = row.base + (MidiAssignCategoryOf(m_nKind, m_nCategory).knobCount ? m_anKnob[size_t(m_nCategory)] : 0);
  const int code = row.code & 0x7F;
  sd->SetMidiWord(address, (code << 8) + base);
  // Only a row flagged LSB, on a controller from 1 to 31, goes on to write a second word.
  if (!(row.code & MIDI_CTRL_LSB) || m_nController < 1 || m_nController > kLsbPartnerLast) return;
  const int partner = m_nController + kLsbPartnerShift;
  const int partnerAddress = MidiCtrlNumberToAddress(partner);
  // Must be read before the partner's word is replaced, since it decides which message is shown.
  const bool wasFree = sd->GetMidiWord(partnerAddress) == MIDI_CTRL_NO_ASSIGN;
  sd->SetMidiWord(partnerAddress, ((code | MIDI_CTRL_LSB) << 8) + base);
  char text[48];
  std::snprintf(text, sizeof text, wasFree ? "CTRL CHANGE %2d WAS ASSIGNED AS LSB." : "CTRL CHANGE %2d WAS OVERWRITED AS LSB.",
                partner);
  sd->ShowMessage(wasFree ? MSG_ASSIGNED_AS_LSB : MSG_OVERWRITTEN_AS_LSB, text);
}

ui::LRESULT CPMidiAssign::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: {
      const ui::UINT id = ui::UINT(wParam);
      if (id >= MIDI_ASSIGN_CATEGORY_ID && id < MIDI_ASSIGN_CATEGORY_ID + MIDI_ASSIGN_CATEGORIES) {
        if (lParam) SelectCategory(int(id - MIDI_ASSIGN_CATEGORY_ID));
        return 0;
      }
      if (id == MIDI_ASSIGN_OK_ID) {
        // The choice lives in the members until this call; CANCEL ends the popup with the same
        // result value but no write.
        WriteEntry();
        EndPopup(0);
      } else if (id == MIDI_ASSIGN_CANCEL_ID) {
        EndPopup(0);
      }
      return 0;
    }
    case WMU_VALUE_CHANGED:
      if (wParam == MIDI_ASSIGN_KNOB_ID) OnKnob(int(lParam));
      return 0;
    case WMU_LIST_SELECT: OnListMoved(ui::UINT(wParam)); return 0;
    // Scrolling can shift the list without a new selection, so the position is stored here too. NO
    // ASSIGN has no list and is skipped.
    case ui::WM_VSCROLL:
      if (CCList* list = ListOfKind(MidiAssignCategoryOf(m_nKind, m_nCategory).list)) OnListMoved(list->GetDlgCtrlID());
      return 0;
    case WMU_KEY: OnKey(int(wParam), lParam == 1); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
