/*
 * Shows the selected effect library entry as a page of knobs for one effect rack and lets the user
 * edit, recall, store, retitle or clear it. ShowEntry copies the record into an edit buffer of
 * type, words, title and status and builds the page from it; knob changes go to that buffer and
 * mark the entry edited. A panel button sets m_nPendingOp, and OnEffectPanelResult finishes the
 * operation when the panel's popup reports back, so the field has to keep its value until then.
 * SaveEntry moves the buffer back into library memory, while Recall sends a checked copy of it to
 * the console and leaves the record as it was.
 */
#include "screens/library/windows/effect_library.h"

#include <algorithm>
#include <cstring>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_draw.h"
#include "data/accessors/effect_tempo.h"
#include "data/checks/record_checks.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_type_layouts.h"
#include "screens/effect/effect/effect_type_names.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/library/library_kinds.h"

namespace {

// Callers test the result for null before using it.
CSystemData* EffectLibStore() { return CSystemData::Instance(); }

constexpr LibraryWindowLayout kEffectLibraryLayout{"EFFECT LIBRARY", "EFFECT LIBRARY", EFFECT_LIBRARY_BASE_ID,
                                                   LIBRARY_KIND_EFFECT, {670, 440}, {417, 24}};
constexpr int kEffectLibRackCount = 8;
constexpr ui::COLORREF kEffectLibDark = 0x393939;
constexpr ui::COLORREF kEffectLibSelectorPointer = 0x42FF52;
constexpr int kEffectLibSelectorMax = 8;
constexpr int kEffectLibFontSmall = 0;
constexpr int kEffectLibKnobType = 0;   // the face with scale captions and a 57-pixel value label
constexpr int kEffectLibSelectorKnobType = 0;

// The type area, the selector groups and the parameter panel (window client coordinates; the
// children of a group relative to it).
constexpr ui::Rect kEffectLibTypeArea{18, 38, 181, 152};
constexpr ui::Rect kEffectLibTypeCaption{23, 41, 123, 51};
constexpr ui::Rect kEffectLibTypeName{24, 54, 174, 72};
constexpr ui::Point kEffectLibPictureAt{40, 75};
constexpr ui::Rect kEffectLibSelectorGroup{191, 38, 392, 85};
constexpr int kEffectLibSelectorPitch = 48;
constexpr ui::Rect kEffectLibSelectorTitle{61, 5, 191, 15};
constexpr ui::Rect kEffectLibSelectorKnob{3, 4, 51, 44};
constexpr ui::Rect kEffectLibSelectorValue{61, 21, 191, 41};
constexpr ui::Rect kEffectLibParamPanel{18, 162, 410, 392};
constexpr ui::Rect kEffectLibParamRows[2] = {{0, 0, 392, 114}, {0, 116, 392, 230}};
constexpr ui::Point kEffectLibScrollAt{18, 394};
constexpr int kEffectLibScrollLength = 392;
constexpr ui::Rect kEffectLibRedrawArea{18, 38, 410, 412};
// One slot's controls relative to the slot's origin (65 c + 3, 116 r).
constexpr int kEffectLibSlotX = 3;
constexpr int kEffectLibSlotPitchY = 116;
constexpr ui::Rect kEffectLibSlotName{-3, 18, 67, 28};
constexpr ui::Rect kEffectLibSlotKnob{1, 32, 58, 80};
constexpr ui::Rect kEffectLibSlotValue{1, 81, 58, 101};   // 57 x 20 under the knob
constexpr ui::Rect kEffectLibSlotUnit{21, 103, 58, 111};
constexpr ui::Rect kEffectLibSlotHeading{1, 3, 141, 13};

// The branded models from here on; types past the table have no page of their own.
constexpr int kEffectLibFirstHmx = EFFECT_FIRST_HMX_TYPE;
constexpr int kEffectLibTypeCount = EFFECT_TYPE_COUNT;

// The link rules of three models.
constexpr int kDynK5Type = 36;
constexpr int kDynK5StLink = 18;
constexpr int kDynK5Channel = 12;     // the second channel's words and slots are 12 on
// With ST LINK on, words 0-4 of the first channel pair with words 12-16 of the second.
constexpr int kDynK5LinkedWords = 5;
constexpr int kToneM3Type = 38;
constexpr int kToneM3HiType = 17;
constexpr int kToneM3HiF = 18;
constexpr int kToneM3ShelfHiFMin = 72;
constexpr int kTapeW2Type = 39;
constexpr int kTapeRecLvl = 1;
constexpr int kTapeReprLvl = 5;
constexpr int kTapeMakeUp = 8;
constexpr int kTapeLevelMax = 1140;
// The HALO-Z models: REV TIME is word 1 on slot 0, ROOMSIZE word 7 on slot 6.
constexpr int kHaloZFirst = 31;
constexpr int kHaloZLast = 33;
constexpr int kHaloZRevTimeWord = 1;
constexpr int kHaloZRevTimeSlot = 0;
constexpr int kHaloZRoomSizeWord = 7;
constexpr int kHaloZRoomSizeSlot = 6;

bool EffectLibIsHaloZ(int type) { return type >= kHaloZFirst && type <= kHaloZLast; }
// Tells whether a change notice for `length` bytes from `first` includes byte `at`. The end is
// exclusive: first 10 and length 4 cover 10 to 13, not 14, and a length of 0 covers nothing.
bool EffectLibCovers(ui::WPARAM first, ui::LPARAM length, int at) {
  const int a = static_cast<int>(first);
  return at >= a && at < a + static_cast<int>(length);
}
ui::Rect EffectLibOffset(const ui::Rect& r, int x, int y) { return {r.left + x, r.top + y, r.right + x, r.bottom + y}; }

}  // namespace

// A rack outside 0-7 leaves the window unopened. The slot maps and m_nRack are set before Open
// because creating the window already runs code that reads them, such as the availability check in
// WM_CREATE. Open is called here and not in the base constructor, since virtual calls made there
// would not reach this class's overrides.
CPEffectLibrary::CPEffectLibrary(ui::Window* owner, ui::UINT /*id*/, int rack) : CPLibraryWindow(kEffectLibraryLayout) {
  m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
  m_anParamSlot.fill(-1);
  for (EffectParamSlot& s : m_aSlots) s = EffectParamSlot{};
  if (rack < 0 || rack >= kEffectLibRackCount) return;
  m_nRack = rack;
  Open(owner);
}

// Destroyed here, while this class's controls and its WindowProc override still exist; by the time
// the base destructor runs, messages would no longer reach them.
CPEffectLibrary::~CPEffectLibrary() { Destroy(); }

// ---- Building ----------------------------------------------------------------------------------

void CPEffectLibrary::CreatePreview() {
  m_TypeCaption.Create("EFFECT TYPE", kEffectLibTypeCaption, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_TypeName.Create("REVERB", kEffectLibTypeName, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetBackColour(0)
      ->SetStaticEdge(true);
  m_Picture.Create(kEffectLibPictureAt, this, 0, false, CONTROL_ID_NONE);

  // The second group lies 48 pixels below the first, at y 86 to 133. Each group is created before
  // the controls that take it as parent, and starts hidden until SetupEffectTypeSelector knows how
  // many selectors the type has.
  for (int k = 0; k < 2; ++k) {
    const size_t i = static_cast<size_t>(k);
    m_aSelGroup[i].Create(nullptr, EffectLibOffset(kEffectLibSelectorGroup, 0, kEffectLibSelectorPitch * k), this, CONTROL_ID_NONE,
                          GROUP_FILL_DEFAULT);
    m_aSelTitle[i].Create("", kEffectLibSelectorTitle, &m_aSelGroup[i], CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    m_aSelKnob[i].Create(kEffectLibSelectorKnob, {0, 0, 0, 0}, &m_aSelGroup[i], EFFECT_LIBRARY_SELECTOR_ID + static_cast<ui::UINT>(k),
                         kEffectLibSelectorMax, kEffectLibSelectorKnobType);
    m_aSelKnob[i].SetColourMode(kEffectLibSelectorPointer);
    m_aSelValue[i].Create("", kEffectLibSelectorValue, &m_aSelGroup[i], CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
        ->SetBackColour(0)
        ->SetBevel(true);
    m_aSelGroup[i].Show(false);
  }

  // The panel is see-through but for its two rows, so the line between them keeps the body's colour.
  m_ParamPanel.Create(nullptr, kEffectLibParamPanel, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  // Knob ids run on from EFFECT_LIBRARY_KNOB_ID in slot order, and WindowProc subtracts that base
  // to get the slot back, so the ids have to stay contiguous. The range of 100 given here is a
  // start value from before any type is shown.
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
    const size_t i = static_cast<size_t>(s);
    m_aHeading[i].Create("", kEffectLibSlotHeading, &m_ParamPanel, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->Show(false);
    m_aName[i].Create("", kEffectLibSlotName, &m_ParamPanel, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    m_aKnob[i].Create(kEffectLibSlotKnob, kEffectLibSlotValue, &m_ParamPanel, EFFECT_LIBRARY_KNOB_ID + static_cast<ui::UINT>(s), 100,
                      kEffectLibKnobType, KNOB_BACK_COLOUR, kEffectLibDark);
    m_aKnob[i].SetNameSize(kEffectLibSlotValue.right - kEffectLibSlotValue.left, kEffectLibSlotValue.bottom - kEffectLibSlotValue.top);
    m_aUnit[i].Create("", kEffectLibSlotUnit, &m_ParamPanel, CONTROL_ID_NONE)
        ->SetFont(kEffectLibFontSmall)
        ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
    ShowSlot(s, false);
  }
  // Slots are created at their own origin, so they need placing once before the first entry is
  // shown.
  PlaceSlots();
  m_ScrollBar.Create(kEffectLibScrollAt, this, kEffectLibScrollLength, false, true, EFFECT_LIBRARY_SCROLL_ID);
  m_ScrollBar.SetRange(0, EFFECT_LIBRARY_SCROLL_MAX, false);
  m_ScrollBar.SetPos(0, false);
}

// Slots fill two rows from left to right, but the first two cells of the upper row stay free: slot
// 0 takes column 2. Scrolling subtracts whole columns, so with a pitch of 65 slot 0 stands at x
// 133 unscrolled and at x 68 after one step. Nothing is redrawn here; the caller invalidates the
// area once all slots have moved.
void CPEffectLibrary::PlaceSlots() {
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
    const size_t i = static_cast<size_t>(s);
    const int column = (s + 2) % EFFECT_LIBRARY_COLUMNS;
    const int x = EFFECT_LIBRARY_COLUMN_PITCH * (column - m_nScrollPos) + kEffectLibSlotX;
    const int y = kEffectLibSlotPitchY * ((s + 2) / EFFECT_LIBRARY_COLUMNS);
    m_aHeading[i].SetRect(EffectLibOffset(kEffectLibSlotHeading, x, y), false);
    m_aName[i].SetRect(EffectLibOffset(kEffectLibSlotName, x, y), false);
    m_aKnob[i].MoveTo({x + kEffectLibSlotKnob.left, y + kEffectLibSlotKnob.top}, {x + kEffectLibSlotValue.left, y + kEffectLibSlotValue.top},
                      false);
    m_aUnit[i].SetRect(EffectLibOffset(kEffectLibSlotUnit, x, y), false);
  }
}

// The heading is left out because not every slot has one; ShowEntry hides the headings separately.
void CPEffectLibrary::ShowSlot(int s, bool show) {
  if (s < 0 || s >= EFFECT_SLOT_COUNT) return;
  const size_t i = static_cast<size_t>(s);
  m_aName[i].Show(show);
  m_aKnob[i].Show(show);
  m_aUnit[i].Show(show);
}

// Name, knob and unit are shown and hidden together, so the knob's visibility answers for the
// whole slot.
bool CPEffectLibrary::SlotShown(int s) const {
  return s >= 0 && s < EFFECT_SLOT_COUNT && m_aKnob[static_cast<size_t>(s)].IsWindowVisible();
}

// ---- The entry ---------------------------------------------------------------------------------

uint8_t* CPEffectLibrary::SelectedEntry() {
  CDataFiles* files = CurrentDataFiles();
  return files ? LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_EFFECT, Panel().GetCurrentNumber()) : nullptr;
}

// Without a record just the status changes, to empty; type, words and title keep their former
// values, so users of the buffer have to look at the status first. Words are stored high byte
// first: bytes 0x01 0x2C give 300.
void CPEffectLibrary::LoadEntry() {
  const uint8_t* record = SelectedEntry();
  if (!record) {
    m_byStatus = kStatusEmpty;
    return;
  }
  m_byType = record[kEffectEntryTypeAt];
  for (size_t i = 0; i < m_awParams.size(); ++i)
    m_awParams[i] = static_cast<uint16_t>(record[kEffectEntryWordsAt + 2 * i] << 8 | record[kEffectEntryWordsAt + 2 * i + 1]);
  std::memcpy(m_szTitle.data(), record, kTitleSize);
  // A status past the known ones counts as reserved.
  m_byStatus = static_cast<uint8_t>(LibraryListedStatus(record[kLibraryStatusAt]));
}

// Writes back type and words but neither title nor status; the title is written by the panel.
// After a CLEAR the copy is skipped, because the buffer still holds the old effect and would bring
// it back into the cleared entry. This is why m_nPendingOp must still say CLEAR when this runs.
void CPEffectLibrary::SaveEntry() {
  CCLibraryPanel& panel = Panel();
  if (m_nPendingOp != EFFECT_LIBRARY_OP_CLEAR) {
    if (uint8_t* record = SelectedEntry()) {
      record[kEffectEntryTypeAt] = m_byType;
      for (size_t i = 0; i < m_awParams.size(); ++i) {
        record[kEffectEntryWordsAt + 2 * i] = static_cast<uint8_t>(m_awParams[i] >> 8);
        record[kEffectEntryWordsAt + 2 * i + 1] = static_cast<uint8_t>(m_awParams[i]);
      }
    }
  }
  panel.SetEdited(false);
  panel.EnableApplyEdit(false);
}

// Memory is updated first, since SaveLibraryKindEntry is given just the kind and the number and
// not the buffer. Zero from it means success.
bool CPEffectLibrary::SaveSelectedEntry() {
  SaveEntry();
  // A file that did not take the entry has been reported; the console hears of no change.
  return SaveLibraryKindEntry(LIBRARY_KIND_EFFECT, Panel().GetCurrentNumber()) == 0;
}

// Replaces the type and words in the buffer with what the rack is running now, unsaved edits
// included. The title is not touched. The mask drops the bits of the type byte that are not part
// of the type.
void CPEffectLibrary::ReadRackEffect() {
  const CSystemData* sd = EffectLibStore();
  if (!sd) return;
  m_byType = static_cast<uint8_t>(sd->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, m_nRack)) & EFFECT_TYPE_MASK);
  for (int i = 0; i < EFFECT_ENTRY_WORDS; ++i)
    m_awParams[static_cast<size_t>(i)] = static_cast<uint16_t>(sd->GetSceneWord(EffectParamWordAddress(m_nRack, i)));
}

void CPEffectLibrary::LoadSelectedRecord() { ShowEntry(); }

// Everything from the former entry is reset before the new page is built: a slot with SlotParam -1
// ignores knob changes, and a word without a slot is changed in the buffer alone. Edits not yet
// applied are lost here, as LoadEntry overwrites the buffer.
void CPEffectLibrary::ShowEntry() {
  LoadEntry();
  CCLibraryPanel& panel = Panel();
  m_anParamSlot.fill(-1);
  for (EffectParamSlot& s : m_aSlots) s.SlotParam = -1;
  for (CCLabel& heading : m_aHeading) heading.Show(false);
  m_nSelectorCount = 0;
  for (CCGroupPanel& group : m_aSelGroup) group.Show(false);
  panel.SetEdited(false);
  panel.EnableApplyEdit(false);

  // Empty and reserved entries stop here, with all slots still unassigned, so the code below can
  // count on real data in the buffer.
  if (m_byStatus == kStatusEmpty || m_byStatus == kStatusProtectedEmpty) {
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) ShowSlot(s, false);
    m_ScrollBar.Show(false);
    m_Picture.ShowWindow(ui::Show::Hide);
    m_TypeName.SetText(m_byStatus == kStatusEmpty ? "NO DATA" : "RESERVED");
    InvalidateRect(kEffectLibRedrawArea, true);
    return;
  }
  // A type past the table keeps the name and picture shown last and gets the REVERB page.
  if (m_byType < kEffectLibTypeCount) {
    m_TypeName.SetText(EffectTypeName(m_byType));
    m_Picture.SetType(m_byType);
    m_Picture.ShowWindow(ui::Show::Normal);
    ShowAvailability();
  }
  m_ScrollBar.Show(true);
  // The selectors need their option lists before ShowStoredSelectors can turn words into texts,
  // and the slots need their parameters before the loop below can give them values.
  SetupEffectTypeSelector(EffectSelectorOf(m_byType < kEffectLibTypeCount ? m_byType : 0));
  BuildParamPage();
  // An entry stored with MAKE UP on couples its levels at the sum it was stored with.
  if (m_byType == kTapeW2Type && Word(kTapeMakeUp) == 1) m_nTapeSum = static_cast<int16_t>(Word(kTapeRecLvl) + Word(kTapeReprLvl));
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
    const int p = m_aSlots[static_cast<size_t>(s)].SlotParam;
    if (p < 0) continue;
    // A wide slot joins word p as the high part with word p + 1 as the low part. The bound keeps a
    // slot on the last word from reading past the buffer; such a slot is treated as a single word,
    // and SetSlotValue applies the same test when it splits the value again.
    const bool wide = m_aSlots[static_cast<size_t>(s)].WideValue != 0 && p + 1 < EFFECT_ENTRY_WORDS;
    const int value = wide ? (Word(p) << EFFECT_JOIN_SHIFT | (Word(p + 1) & EFFECT_JOIN_MASK)) : Word(p);
    // Going through SetSlotValue and not OnParamKnob shows the stored words without the link rules
    // changing them and without marking the entry edited.
    SetSlotValue(s, value);
  }
  ShowStoredSelectors();
  InvalidateRect(kEffectLibRedrawArea, true);
}

// An HMX type runs on the first racks of the selected engine, as many as its setup byte says: with
// a count of 2, racks 0 and 1 can run it and rack 2 cannot. Other types are available on every
// rack. Without system data the count is 0, so HMX types are unavailable. Picture and RECALL
// button are set from the same result, so they cannot disagree.
void CPEffectLibrary::ShowAvailability() {
  const CSystemData* sd = EffectLibStore();
  bool available = true;
  if (m_byType >= kEffectLibFirstHmx && m_byType < kEffectLibTypeCount) {
    const int hmxRacks = sd ? sd->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, sd->GetSelectedEngine()) : 0;
    available = m_nRack < hmxRacks;
  }
  m_Picture.SetDisplayMode(available ? EFFECT_SHOW_PICTURE : EFFECT_NOT_AVAILABLE);
  Panel().EnableRecall(available);
}

// The panel's button rule enables RECALL by status alone, whenever it relists the entry; an HMX
// model the rack cannot run stays unrecallable.
void CPEffectLibrary::KeepAvailability() {
  if (ShowsStoredEffect()) ShowAvailability();
}

// Also false for a type past the table, so the picture and RECALL are left alone for such an
// entry.
bool CPEffectLibrary::ShowsStoredEffect() const {
  return m_byStatus != kStatusEmpty && m_byStatus != kStatusProtectedEmpty && m_byType < kEffectLibTypeCount;
}

// The words the selectors stand for, by type: word 0, word 12 on the delay combinations, words
// 1 and 0 on AMP SIMULATE, word 1 on DYNA.FILTER.
void CPEffectLibrary::ShowStoredSelectors() {
  const int t = m_byType;
  if (t <= 3 || (t >= 14 && t <= 20)) ShowSelectors(Word(0), 0);
  else if (t >= 21 && t <= 24) ShowSelectors(Word(12), 0);
  else if (t == 25) ShowSelectors(Word(1), Word(0));
  else if (t == 26) ShowSelectors(Word(1), 0);
}

// Only the selectors the type set up (their groups are shown) take a value.
void CPEffectLibrary::ShowSelectors(int first, int second) {
  const int values[2] = {first, second};
  for (int k = 0; k < 2 && k < m_nSelectorCount; ++k) {
    const size_t i = static_cast<size_t>(k);
    // A stored word past the option list shows the list's last option.
    int count = 0;
    while (count < EFFECT_SELECTOR_OPTION_SLOTS && m_aOptions[i][static_cast<size_t>(count)]) ++count;
    const int v = std::clamp(values[k], 0, std::max(count - 1, 0));
    m_aSelKnob[i].SetValue(v);
    m_aSelValue[i].SetText(count > 0 ? m_aOptions[i][static_cast<size_t>(v)] : "");
  }
}

// The count returned decides which groups appear and how many values ShowSelectors fills in, so
// this has to run before any selector value is shown.
void CPEffectLibrary::SetupEffectTypeSelector(EffectSelector selector) {
  m_nSelectorCount = ApplyEffectSelector(selector, {m_aSelTitle[0], m_aSelKnob[0], m_aSelValue[0], m_aOptions[0]},
                                         {m_aSelTitle[1], m_aSelKnob[1], m_aSelValue[1], m_aOptions[1]});
  for (int k = 0; k < 2; ++k) m_aSelGroup[static_cast<size_t>(k)].Show(k < m_nSelectorCount);
}

// ---- Values --------------------------------------------------------------------------------------

void CPEffectLibrary::SetSlotValue(int slot, int value) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  const EffectParamSlot& s = m_aSlots[static_cast<size_t>(slot)];
  const int p = s.SlotParam;
  if (p < 0) return;
  // This time depends on the room size as well as on its own word, so the general display rule
  // cannot show it.
  if (EffectLibIsHaloZ(m_byType) && p == kHaloZRevTimeWord) {
    SetModelReverbTime(slot, value);
    return;
  }
  if (s.WideValue && p + 1 < EFFECT_ENTRY_WORDS) {
    m_awParams[static_cast<size_t>(p)] = static_cast<uint16_t>(value >> EFFECT_JOIN_SHIFT);
    m_awParams[static_cast<size_t>(p + 1)] = static_cast<uint16_t>(value & EFFECT_JOIN_MASK);
  } else {
    m_awParams[static_cast<size_t>(p)] = static_cast<uint16_t>(value);
  }
  // The preview shows a stored word by its row's rule also past the knob's last step.
  ShowEffectSlotValue(s, m_aKnob[static_cast<size_t>(slot)], value, true);
  // REV TIME of the HALO-Z models reads ROOMSIZE: a new room size shows it anew.
  if (EffectLibIsHaloZ(m_byType) && slot == kHaloZRoomSizeSlot) {
    // The row is set up again before the value is shown, because the knob's settings also follow
    // the room size. The REV TIME word itself is kept; what changes is how it reads.
    // SetModelReverbTime does not call back into SetSlotValue, so this cannot loop.
    SetupEffectParam(kHaloZRevTimeSlot, kHaloZRevTimeWord, EffectKind::RevTimeHaloZ);
    SetModelReverbTime(kHaloZRevTimeSlot, Word(kHaloZRevTimeWord));
  }
}

void CPEffectLibrary::SetModelReverbTime(int slot, int value) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT) return;
  const int p = m_aSlots[static_cast<size_t>(slot)].SlotParam;
  if (p >= 0) m_awParams[static_cast<size_t>(p)] = static_cast<uint16_t>(value);
  ShowHaloZRevTimeOn(m_aKnob[static_cast<size_t>(slot)], m_byType, Word(kHaloZRoomSizeWord), value);
}

// A word that has a slot goes through SetSlotValue so that its knob follows; one without a slot is
// changed in the buffer alone. The link rules use this to set a partner word whether or not it is
// on the page.
void CPEffectLibrary::SetParam(int p, int value) {
  const int s = ParamSlot(p);
  if (s >= 0) SetSlotValue(s, value);
  else if (p >= 0 && p < EFFECT_ENTRY_WORDS) m_awParams[static_cast<size_t>(p)] = static_cast<uint16_t>(value);
}

// Applies the model's link rules first and stores the moved knob's own value last. Until then
// Word() still returns the old value of the moved parameter, and a rule can correct v before it is
// stored and shown.
void CPEffectLibrary::OnParamKnob(int slot, int value) {
  RestartIdle();
  const int p = m_aSlots[static_cast<size_t>(slot)].SlotParam;
  if (p < 0) return;
  int v = value;
  if (m_byType == kDynK5Type) {
    // While linked, a move on either channel is copied to the slot 12 away: word 2 set to 30 also
    // sets word 14 to 30. Switching the link on copies words 0-4 of the first channel over words
    // 12-16, so the second channel's settings are replaced.
    const bool linked = Word(kDynK5StLink) == 1;
    if (p < kDynK5LinkedWords && linked) SetSlotValue(slot + kDynK5Channel, v);
    else if (p >= kDynK5Channel && p < kDynK5Channel + kDynK5LinkedWords && linked) SetSlotValue(slot - kDynK5Channel, v);
    else if (p == kDynK5StLink && v == 1)
      for (int k = 0; k < kDynK5LinkedWords; ++k) SetParam(kDynK5Channel + k, Word(k));
  } else if (m_byType == kToneM3Type) {
    // A HI TYPE above 1 needs HI F at 72 or more. Choosing type 2 with HI F at 60 raises HI F to
    // 72; turning HI F down to 60 while type 2 is set puts the knob back at 72. Types 0 and 1
    // leave HI F free.
    if (p == kToneM3HiType && v > 1 && Word(kToneM3HiF) < kToneM3ShelfHiFMin) SetParam(kToneM3HiF, kToneM3ShelfHiFMin);
    else if (p == kToneM3HiF && Word(kToneM3HiType) > 1 && v < kToneM3ShelfHiFMin) v = kToneM3ShelfHiFMin;
  } else if (m_byType == kTapeW2Type) {
    // With MAKE UP on, REC LVL moves REPR LVL the other way to keep their sum. Levels 300 and 500
    // give a sum of 800, so REC LVL 350 sets REPR LVL to 450. At REC LVL 900 the result stops at
    // 0, yet going back to 300 restores 500, because the sum is remembered and not taken again
    // from the clamped levels. Moving REPR LVL itself turns MAKE UP off.
    const bool makeUp = Word(kTapeMakeUp) == 1;
    if (p == kTapeRecLvl && makeUp) SetParam(kTapeReprLvl, std::clamp(m_nTapeSum - v, 0, kTapeLevelMax));
    else if (p == kTapeReprLvl && makeUp) SetParam(kTapeMakeUp, 0);
    else if (p == kTapeMakeUp && v == 1) m_nTapeSum = static_cast<int16_t>(Word(kTapeRecLvl) + Word(kTapeReprLvl));
  }
  SetSlotValue(slot, v);
  Panel().SetEdited(true);
  Panel().EnableApplyEdit(true);
}

// The reverse of ShowStoredSelectors: both must map a selector to the same word, or the knob would
// jump to another value after a move. On type 25 the first selector writes word 1 and the second
// word 0. The value is read back through ShowStoredSelectors, which also renews the text.
void CPEffectLibrary::OnSelectorKnob(int selector, int value) {
  RestartIdle();
  const int t = m_byType;
  int word = 0;
  if (t >= 21 && t <= 24) word = 12;
  else if ((t == 25 || t == 26) && selector == 0) word = 1;
  m_awParams[static_cast<size_t>(word)] = static_cast<uint16_t>(value);
  ShowStoredSelectors();
  Panel().SetEdited(true);
  Panel().EnableApplyEdit(true);
}

// Renews the texts that depend on the sampling rate, leaving the stored words alone. A table row
// counts when its type is the one shown and its slot currently holds a parameter that maps back to
// that same slot.
void CPEffectLibrary::ShowRateTexts() {
  if (m_byStatus == kStatusEmpty || m_byStatus == kStatusProtectedEmpty) return;
  for (const EffectRateTextSlot& r : EffectRateTextSlots())
    if (r.type == m_byType && ParamSlot(m_aSlots[static_cast<size_t>(r.slot)].SlotParam) == r.slot)
      ShowEffectRateText(m_aSlots[static_cast<size_t>(r.slot)], m_aKnob[static_cast<size_t>(r.slot)], r.hold);
}

// ---- Scrolling -----------------------------------------------------------------------------------

void CPEffectLibrary::OnScroll(int code, int position) {
  int next = m_nScrollPos;
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP: next -= 1; break;
    case ui::SB_LINEDOWN: next += 1; break;
    case ui::SB_PAGEUP: next -= 2; break;
    case ui::SB_PAGEDOWN: next += 2; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = EFFECT_LIBRARY_SCROLL_MAX; break;
    default: return;
  }
  RestartIdle();
  next = std::clamp(next, 0, EFFECT_LIBRARY_SCROLL_MAX);
  if (next == m_nScrollPos) return;
  m_ScrollBar.SetPos(next, true);
  // PlaceSlots reads m_nScrollPos, so it has to be set first. The slots move without drawing, and
  // one redraw of the panel follows.
  m_nScrollPos = next;
  PlaceSlots();
  InvalidateRect(kEffectLibParamPanel, true);
}

// ---- The panel's buttons -------------------------------------------------------------------------

void CPEffectLibrary::NotifyUpdate(int n) {
  if (CSystemData* sd = EffectLibStore()) sd->SendEventWord(EVT_LIB_UPDATE, LibraryKindOf(LIBRARY_KIND_EFFECT).consoleType << 8 | n);
}

// Sends the edit buffer, so edits that were not applied to the entry are recalled too. The record
// is built on the stack, which keeps the corrections made by the check out of both the library
// entry and the buffer.
void CPEffectLibrary::Recall() {
  CSystemData* sd = EffectLibStore();
  if (!sd) return;
  const int n = Panel().GetCurrentNumber();
  sd->SetConsoleSetupByte(LibraryKindOf(LIBRARY_KIND_EFFECT).lastNumberByte, n, 0);
  for (size_t i = 0; i < m_awParams.size(); ++i) {
    m_abyPacked[2 * i] = static_cast<uint8_t>(m_awParams[i] >> 8);
    m_abyPacked[2 * i + 1] = static_cast<uint8_t>(m_awParams[i]);
  }
  // What goes to the console passes the effect data check first: a damaged type or word is
  // capped to what the console takes.
  uint8_t record[kEffectEntrySize] = {};
  std::memcpy(record, m_szTitle.data(), kTitleSize);
  std::memset(record + kLibraryFillerAt, ' ', kLibraryFillerSize);
  record[kLibraryStatusAt] = kStatusStored;
  record[kEffectEntryTypeAt] = m_byType;
  std::memcpy(record + kEffectEntryWordsAt, m_abyPacked.data(), m_abyPacked.size());
  CheckRecord(CheckedRecord::Effect, record, n, nullptr);
  uint16_t words[EFFECT_ENTRY_WORDS] = {};
  // Type and words are read back from the checked record and not from the members, so that the
  // console gets the corrected values.
  for (size_t i = 0; i < EFFECT_ENTRY_WORDS; ++i)
    words[i] = static_cast<uint16_t>(record[kEffectEntryWordsAt + 2 * i] << 8 | record[kEffectEntryWordsAt + 2 * i + 1]);
  const int type = record[kEffectEntryTypeAt];
  sd->SendEffectLibraryRecord(m_nRack, type, words, record);
  m_nPendingOp = EFFECT_LIBRARY_OP_RECALLED;
  // With the preview bit set for the selected engine, the record is sent but the library operation
  // is not.
  if (!sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0)) sd->SendEffectLibraryOp(n, m_nRack, type);
  EndPopup(1);
}

// STORE and APPLY EDIT open the panel's store popup in the same mode; m_nPendingOp alone tells
// them apart when the result comes. STORE then takes the effect from the rack, APPLY EDIT the
// edited buffer. RECALL and EXIT need no popup and close the window at once.
void CPEffectLibrary::OnPanelClick(ui::UINT id) {
  CCLibraryPanel& panel = Panel();
  RestartIdle();
  switch (static_cast<int>(id - EFFECT_LIBRARY_BASE_ID)) {
    case LIBRARY_PANEL_RECALL: Recall(); return;
    case LIBRARY_PANEL_TITLE_EDIT:
      m_nPendingOp = EFFECT_LIBRARY_OP_TITLE_EDIT;
      panel.Store(LIBRARY_STORE_MODE_TITLE_EDIT);
      break;
    case LIBRARY_PANEL_STORE:
      m_nPendingOp = EFFECT_LIBRARY_OP_STORE;
      panel.Store(LIBRARY_STORE_MODE_STORE);
      break;
    case LIBRARY_PANEL_APPLY_EDIT:
      m_nPendingOp = EFFECT_LIBRARY_OP_APPLY_EDIT;
      panel.Store(LIBRARY_STORE_MODE_STORE);
      break;
    case LIBRARY_PANEL_CLEAR:
      m_nPendingOp = EFFECT_LIBRARY_OP_CLEAR;
      panel.AskClear();
      break;
    case LIBRARY_PANEL_EXIT: EndPopup(0); return;
    default: return;
  }
  // A panel popup that could not open (three popups up) leaves nothing pending.
  if (panel.PendingOp() == LIBRARY_PENDING_NONE) {
    m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
    return;
  }
  // The idle timer rests while the popup is open; OnEffectPanelResult starts it again.
  StopIdle();
}

// The title the panel has written into the selected entry, into the edit buffer.
void CPEffectLibrary::TakeEntryTitle() {
  if (const uint8_t* record = SelectedEntry()) std::memcpy(m_szTitle.data(), record, kTitleSize);
}

// Anything but wParam 0 with result 1 drops the operation and leaves entry and buffer as they are.
// In the other cases the console is told of an update just when the save succeeded.
void CPEffectLibrary::OnEffectPanelResult(ui::WPARAM wParam, int result) {
  RestartIdle();
  const int op = m_nPendingOp;
  if (wParam != 0 || result != 1) {
    m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
    return;
  }
  CSystemData* sd = EffectLibStore();
  const int n = Panel().GetCurrentNumber();
  const int lastNumberByte = LibraryKindOf(LIBRARY_KIND_EFFECT).lastNumberByte;
  switch (op) {
    case EFFECT_LIBRARY_OP_TITLE_EDIT: TakeEntryTitle(); break;
    case EFFECT_LIBRARY_OP_STORE: {
      // The rack's effect has to be in the buffer before the save, which copies the buffer into
      // the entry.
      ReadRackEffect();
      const bool saved = SaveSelectedEntry();
      m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
      ShowEntry();
      if (sd) sd->SetConsoleSetupByte(lastNumberByte, n, 0);
      if (saved) NotifyUpdate(n);
      // The extra byte keeps the text terminated even when the title fills all its characters. The
      // title then goes to this rack's place in the scene, found by rack number times title size,
      // so the rack carries the name of the entry just stored.
      char title[kTitleSize + 1] = {};
      Panel().GetSelItem(nullptr, title, nullptr);
      std::memcpy(m_szTitle.data(), title, kTitleSize);
      if (sd) sd->SetSceneStr(SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * m_nRack, m_szTitle.data(), SC_EFFECT_TITLE_SIZE);
      EndPopup(0);
      return;
    }
    case EFFECT_LIBRARY_OP_APPLY_EDIT: {
      // The panel has written the title entered with the edits; a later RECALL sends that one.
      TakeEntryTitle();
      const bool saved = SaveSelectedEntry();
      if (sd) sd->SetConsoleSetupByte(lastNumberByte, n, 0);
      if (saved) NotifyUpdate(n);
      break;
    }
    case EFFECT_LIBRARY_OP_CLEAR: {
      // Saved while the operation is still CLEAR, so that SaveEntry does not write the old effect
      // back. ShowEntry then loads the cleared record.
      const bool saved = SaveSelectedEntry();
      m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
      ShowEntry();
      if (saved) NotifyUpdate(n);
      break;
    }
    default: break;
  }
  KeepAvailability();
  m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
}

// ---- Messages ------------------------------------------------------------------------------------

ui::LRESULT CPEffectLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: {
      // The base class goes first, because the availability check works on the panel, and a result
      // other than 0 means the creation failed.
      const ui::LRESULT r = CPLibraryWindow::WindowProc(msg, wParam, lParam);
      if (r == 0) KeepAvailability();
      return r;
    }
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      DrawFrame(dc);
      DrawTitle(dc);
      dc.FillSolidRect(kEffectLibTypeArea, kEffectLibDark);
      // The row rectangles are relative to the parameter panel, while this window paints in its
      // own coordinates, so they are moved by the panel's corner.
      for (const ui::Rect& r : kEffectLibParamRows) dc.FillSolidRect(EffectLibOffset(r, kEffectLibParamPanel.left, kEffectLibParamPanel.top), kEffectLibDark);
      return 0;
    }
    case WMU_VALUE_CHANGED: {
      const ui::UINT id = static_cast<ui::UINT>(wParam);
      if (id >= EFFECT_LIBRARY_KNOB_ID && id < EFFECT_LIBRARY_KNOB_ID + EFFECT_SLOT_COUNT)
        OnParamKnob(static_cast<int>(id - EFFECT_LIBRARY_KNOB_ID), static_cast<int>(lParam));
      else if (id == EFFECT_LIBRARY_SELECTOR_ID || id == EFFECT_LIBRARY_SELECTOR_ID + 1)
        OnSelectorKnob(static_cast<int>(id - EFFECT_LIBRARY_SELECTOR_ID), static_cast<int>(lParam));
      return 0;
    }
    case ui::WM_HSCROLL:
      // Accepts the message from this scroll bar or with no sender given; the low word is the
      // scroll code and the high word the thumb position.
      if (reinterpret_cast<ui::Window*>(lParam) == &m_ScrollBar || lParam == 0) OnScroll(ui::LOWORD(wParam), ui::HIWORD(wParam));
      return 0;
    case WMU_POPUP_RESULT: OnEffectPanelResult(wParam, static_cast<int>(lParam)); return 0;
    case WMU_LIST_SELECT:
      RestartIdle();
      ShowEntry();
      return 0;
    case WMU_AREA_COMMON_SETUP:
      if (EffectLibCovers(wParam, lParam, CM_SAMPLING_MODE) || EffectLibCovers(wParam, lParam, DYNA_OFFLINE_INDEX_BYTE)) ShowRateTexts();
      return 0;
    case WMU_AREA_ENGINE_STATUS: {
      const ui::LRESULT r = CPLibraryWindow::WindowProc(msg, wParam, lParam);
      KeepAvailability();
      return r;
    }
    case WMU_AREA_ENGINE_SETUP:
      if (EffectLibCovers(wParam, lParam, ES_HMX_EFFECT_RACKS) && ShowsStoredEffect()) {
        m_Picture.SetType(m_byType);
        ShowAvailability();
      }
      return 0;
    case WMU_JOG:
      // Ignored during any pending operation, a finished recall included, so the jog cannot change
      // the selection or a knob under an open popup.
      if (m_nPendingOp != EFFECT_LIBRARY_OP_NONE) return 0;
      return CPLibraryWindow::WindowProc(msg, wParam, lParam);
    case WMU_KEY:
      // While the panel's popup is open the keys are its own.
      if (m_nPendingOp != EFFECT_LIBRARY_OP_NONE && m_nPendingOp != EFFECT_LIBRARY_OP_RECALLED) {
        Panel().ForwardCursorKey(wParam, lParam);
        return 0;
      }
      if (wParam == KEY_LEFT && IsPanelControl(GetSkinHost().GetFocusId())) {
        const ui::UINT focus = GetSkinHost().GetFocusId();
        const int next = Panel().FocusLeft(focus, lParam == 1 ? 1 : 0);
        // A plain number from FocusLeft is the control to focus. LIBRARY_LEAVE_LEFT or a negative
        // result means the focus leaves the panel, and LeftFromPanel picks the target, with 0 for
        // none. The other leave codes are swallowed, as they are not control ids.
        if (next >= 0 && next != LIBRARY_LEAVE_LEFT) {
          if (next < LIBRARY_LEAVE_UP || next > LIBRARY_LEAVE_LEFT) FocusTo(static_cast<ui::UINT>(next));
        } else if (const ui::UINT to = LeftFromPanel(focus)) {
          FocusTo(to);
        }
        return 0;
      }
      if ((wParam == KEY_PAGE_UP || wParam == KEY_PAGE_DOWN) && !IsPanelControl(GetSkinHost().GetFocusId())) {
        // PAGE UP steps up and PAGE DOWN down, by 10 when lParam is 1 and otherwise by 1. The
        // selector knobs are stepped directly here; any other focus outside the panel goes to
        // OnPreviewJog.
        const int steps = (wParam == KEY_PAGE_UP ? 1 : -1) * (lParam == 1 ? 10 : 1);
        const ui::UINT focus = GetSkinHost().GetFocusId();
        if (focus == EFFECT_LIBRARY_SELECTOR_ID || focus == EFFECT_LIBRARY_SELECTOR_ID + 1)
          m_aSelKnob[focus - EFFECT_LIBRARY_SELECTOR_ID].StepNow(steps, false);
        else
          OnPreviewJog(focus, steps, false);
        return 0;
      }
      return CPLibraryWindow::WindowProc(msg, wParam, lParam);
    default: return CPLibraryWindow::WindowProc(msg, wParam, lParam);
  }
}
