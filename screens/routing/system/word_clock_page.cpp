/*
 * Shows the word clock choices as a grid of toggle cells with a status lamp beside each, and turns
 * clicks into changes of the setup. The cells are bound to the live Common Setup bytes, while
 * edits go through the model's work copy in a fixed order: load, change, mark modified, store.
 * Master changes and the return to BASIC first pass a confirmation popup, whose result arrives
 * later as a message and is matched with the remembered pending action. Visibility, bindings and
 * lamps are separate steps, which the data-change messages rerun as needed. The entries of
 * WordClockCellTable carry state between them, a hidden flag and a lamp code sharing one status
 * word.
 */
#include "screens/routing/system/word_clock_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/patch_lock.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/routing/system/system_diagram_map.h"

namespace {

CSystemData* Sd() { return CSystemData::Instance(); }
size_t At(int i) { return static_cast<size_t>(i); }

// Common Setup bytes of the word-clock setup.
constexpr int kLevelByte = 52, kMasterByte = 53, kEngineChoice = 54, kConsoleChoice = 56, kSlotChoiceA = 58,
              kSlotChoiceB = 74, kEngineInputs = 90, kConsoleInputs = 91, kUnitInputs = 92;
// Values of the master byte. The engine pair and the slot pair are each treated as one kind of
// master, with both rows live, while each console value stands for its own row alone.
constexpr int kMasterEngineA = 0, kMasterEngineB = 1, kMasterConsole1 = 2, kMasterConsole2 = 3, kMasterSlotA = 4,
              kMasterSlotB = 20;
constexpr int kStatusLineDown = 71;   // Console Status: bits 0-1 the engines cut off from this console
constexpr int kStatusFs = 68;         // Engine Status
constexpr int kEngineSetupClockInput = 173;
constexpr int kConsolePorts = 263;
constexpr int kTwoTrackSrcBit = 0;
constexpr int kSrcOffMessage = 29;    // "2TR IN DIGITAL-3 SRC TURNED OFF."
constexpr int kDigitalUnitHalf = 7;   // input unit type of the digital unit's first half
// Address 2656 ends the slot records and also begins the clock range. OnEngineStatus tests the
// clock range first, so a message starting at 2656 counts as clock status, and a longer one that
// merely runs across it meets it as a record address.
constexpr int kSlotSlotsEnd = 2656, kStatusClockFirst = 2656, kStatusClockLast = 2701, kStatusLinkFirst = 2702,
              kStatusLinkLast = 2733;
constexpr int kStatusRecordFirst = 97;
// One address per unit slot, the end excluded: address 4 is slot 0 and address 19 is slot 15.
constexpr int kUnitTypesFirst = 4, kUnitTypesEnd = 20;

// Select values of the master choices 0-3.
constexpr int kEngineCodes[] = {0, 1, 2, 4};
// The fourth console choice is stored as 8 where an engine's is 4, so the two tables cannot be
// exchanged. OnClick compares with the same tables that the cells are bound by, so a change here
// reaches both.
constexpr int kConsoleCodes[] = {0, 1, 2, 8};

// Pending actions of a confirmation: kind in bits 0-7, argument in bits 8-15.
enum Action : uint32_t {
  // The numbering matters: OnClick adds the row (0 or 1) to the first of a pair, and OnPopupResult
  // accepts the master kinds as one range from kConsole1Src to kConsole2. Choice 2 of slot row B
  // is packed as (2 << 8) | 7 = 519 and comes apart again as kind 7, argument 2.
  kNone = 0,
  kInitBasic = 1,
  kConsole1Src = 2,
  kConsole2Src = 3,
  kEngineA = 4,
  kEngineB = 5,
  kSlotA = 6,
  kSlotB = 7,
  kConsole1 = 8,
  kConsole2 = 9,
};

constexpr ui::Rect kMasterConfirm{0, 0, 400, 150};
constexpr ui::Rect kLevelConfirm{0, 0, 360, 150};
constexpr int kConfirmIdleSeconds = 30;
constexpr const char* kChangeMaster = "Will change word clock master.";
constexpr const char* kSrcOff = " Selecting 2TR IN 3 will turn off SRC.";
constexpr const char* kAreYouSure = "Are you sure ?";

// Lamp bitmaps by lamp code, and the rest of the page's art.
constexpr int kLampIds[] = {207, 211, 536, 730, 537};
constexpr int kLegendId = 550;
constexpr int kBackId = 353;
constexpr ui::Point kLegendAt{499, 2};
constexpr ui::Point kPageInView{7, 87};   // where the page stands on the background
// The lamp starts 16 pixels left of its cell and is 14 wide, which leaves two pixels between them.
constexpr int kLampSize = 14, kLampLeft = 16, kLampDown = 2;
constexpr int kSeparatorY = 137;
constexpr ui::COLORREF kSeparatorGrey = ui::RGB(128, 128, 128);

constexpr int kFont = 9, kRowFont = 27, kFsFont = 18, kCellFont = 0;
// Indexed by the Fs status byte, 0 to 3; ShowFs blanks the label for any other value.
const char* const kFsTexts[] = {"UNLOCK", "32k", "44.1k", "48k"};

// Both bits must be set: the general lock alone, or the word clock bit alone, leaves the page open
// to changes.
bool Locked(const CSystemData& sd) {
  const int w = sd.GetCommonSetupWord(PARAMETER_LOCK_WORD);
  return (w & LOCK_ON) && (w & LOCK_WORD_CLOCK);
}
bool ConsoleTwo(const CSystemData& sd) { return sd.GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0; }
bool SecondEngine(const CSystemData& sd) { return sd.GetCommonSetupByte(CM_SYSTEM) & 1; }

// Right and bottom are the last pixel inside the cell, so a cell at left 40 with width 50 gets
// right 89.
ui::Rect CellRect(const WordClockCell& cell) {
  return {cell.left, cell.top, cell.left + cell.width - 1, cell.top + cell.height - 1};
}
ui::Rect LampRect(const WordClockCell& cell) {
  return ui::Rect::FromSize(cell.left - kLampLeft, cell.top + kLampDown, kLampSize, kLampSize);
}

// A unit cell's engine, unit slot (0-15) and input (0 AUTO, 1 W.CLOCK IN); false for others.
bool DecodeUnitCell(ui::UINT id, int* engine, int* slot, int* input) {
  struct Range {
    ui::UINT first;
    int count, engine, slotBase, input;
  };
  // Ids run without gaps inside a range, so the offset from `first` gives the unit. Id 2595 falls
  // in the range from 2592 and decodes to engine 0, slot 3, input 1; id 2854 gives engine 1, slot
  // 10, which is the first output unit.
  static constexpr Range kRanges[] = {
      {2560, 10, 0, 0, 0},  {2570, 10, 1, 0, 0},  {2592, 10, 0, 0, 1},  {2602, 10, 1, 0, 1},
      {2816, 6, 0, 10, 0},  {2822, 6, 1, 10, 0},  {2848, 6, 0, 10, 1},  {2854, 6, 1, 10, 1},
  };
  for (const Range& r : kRanges) {
    // The lower bound is tested before anything is subtracted, because the ids are unsigned and a
    // difference below zero would wrap.
    if (id < r.first || id >= r.first + static_cast<ui::UINT>(r.count)) continue;
    *engine = r.engine;
    *slot = r.slotBase + static_cast<int>(id - r.first);
    *input = r.input;
    return true;
  }
  // The outputs are left untouched here, so callers must test the result before using them.
  return false;
}

// Where a unit's 2-bit input field stands.
int UnitFieldByte(int engine, int slot) { return kUnitInputs + 4 * engine + slot / 4; }
// Four units share a byte. Engine 1, slot 6 stands in byte 92 + 4 + 1 = 97 at shift 4, mask 0x30;
// the highest, engine 1, slot 15, is byte 99 at shift 6, the last byte of the work copy.
int UnitFieldShift(int slot) { return 2 * (slot % 4); }

}  // namespace

// Called in the destructor's body, while the child controls and bitmaps held as members still
// exist and virtual calls still reach this class.
CFWordClock::~CFWordClock() { Destroy(); }

// The walk starts with `w` itself and the first holder found wins. The dynamic_cast goes sideways
// from the window to the host interface, which is not a base of ui::Window, so a holder has to
// inherit both.
WordClockModel* FindWordClockModel(ui::Window* w) {
  for (; w; w = w->GetParent())
    if (auto* host = dynamic_cast<WordClockHost*>(w)) return &host->ClockModel();
  return nullptr;
}

// Looked up afresh on each call rather than kept, so there is no stored pointer to go stale; the
// result can be null and callers have to test it.
WordClockModel* CFWordClock::Model() const { return FindWordClockModel(GetParent()); }

// ---- Creation ---------------------------------------------------------------------------

int CFWordClock::OnCreate() {
  // The lamp code is the index into this array, so the order of kLampIds must follow the codes.
  // The array must not be longer than that table.
  for (size_t i = 0; i < m_aLamp.size(); ++i) m_aLamp[i] = ui::Bitmap::FromResource(kLampIds[i]);
  m_bmLegend = ui::Bitmap::FromResource(kLegendId);
  m_bmBack = ui::Bitmap::FromResource(kBackId);
  auto label = [this](CCLabel& l, const char* text, const ui::Rect& r, int font, bool bevel) {
    l.Create(text, r, this, CONTROL_ID_NONE)->SetFont(font)->SetBackColour(ui::kBlack)->SetBevel(bevel);
  };
  label(m_lblMaster, "MASTER CLOCK SELECT", {10, 20, 179, 36}, kFont, true);
  // The level buttons are children of this panel, so it has to be created before them and their
  // rectangles count from its corner, not the page's.
  m_pnlLevel.Create("SETTING LEVEL", {298, 2, 488, 37}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_btnBasic.Create("BASIC", ui::WS_VISIBLE | WS_GROUP, {8, 15, 93, 30}, &m_pnlLevel, WORD_CLOCK_BASIC_ID, BUTTON_RADIO,
                    true, ui::kWhite, 0);
  m_btnAdvanced.Create("ADVANCED", ui::WS_VISIBLE, {95, 15, 180, 30}, &m_pnlLevel, WORD_CLOCK_ADVANCED_ID, BUTTON_RADIO,
                       true, ui::kWhite, 0);
  label(m_lblEngine, "ENGINE", {10, 39, 225, 56}, kFont, false);
  label(m_aEngineRow[0], "A", {10, 59, 36, 95}, kRowFont, false);
  label(m_aEngineRow[1], "B", {10, 98, 36, 134}, kRowFont, false);
  label(m_lblSlot, "INPUT UNIT1-SLOT1", {229, 39, 367, 56}, kFont, false);
  label(m_lblConsole, "CONSOLE", {382, 39, 598, 56}, kFont, false);
  label(m_aConsoleRow[0], "1", {382, 59, 408, 95}, kRowFont, false);
  label(m_aConsoleRow[1], "2", {382, 98, 408, 134}, kRowFont, false);
  m_pnlFs.Create(nullptr, {632, 53, 759, 122}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_lblFsTitle.Create("Fs", {8, 6, 119, 24}, &m_pnlFs, CONTROL_ID_NONE)->SetFont(kFont);
  m_lblFs.Create("", {8, 30, 119, 60}, &m_pnlFs, CONTROL_ID_NONE)->SetFont(kFsFont)->SetBevel(true);
  label(m_lblInputSelect, "WORD CLOCK INPUT SELECT", {10, 140, 180, 158}, kFont, true);
  label(m_lblInConsole, "CONSOLE", {10, 160, 195, 177}, kFont, false);
  label(m_aInConsoleRow[0], "1", {10, 181, 36, 235}, kRowFont, false);
  label(m_aInConsoleRow[1], "2", {10, 238, 36, 292}, kRowFont, false);
  label(m_lblInEngine, "ENGINE", {10, 302, 195, 319}, kFont, false);
  label(m_aInEngineRow[0], "A", {10, 322, 36, 376}, kRowFont, false);
  label(m_aInEngineRow[1], "B", {10, 379, 36, 433}, kRowFont, false);
  label(m_lblInputUnits, "INPUT UNIT1-10", {202, 160, 590, 177}, kFont, false);
  label(m_lblOutputUnits, "OUTPUT UNIT1-6", {593, 160, 773, 177}, kFont, false);
  label(m_aUnitGroup[0], "A", {202, 180, 228, 302}, kRowFont, false);
  label(m_aUnitGroup[1], "B", {202, 310, 228, 432}, kRowFont, false);
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 10; ++k) {
      const std::string n = std::to_string(k + 1);
      // Inputs wrap into two columns of five: input 8 of engine B (k = 7, e = 1) lands at left 224
      // + 182 = 406, top 180 + 131 + 42 = 353. The outputs below stay in one column of six.
      label(m_aInputNo[At(e)][At(k)], n.c_str(),
            ui::Rect::FromSize(224 + 182 * (k / 5), 180 + 131 * e + 21 * (k % 5), 30, 18), kFont, false);
    }
    for (int k = 0; k < 6; ++k) {
      const std::string n = std::to_string(k + 1);
      label(m_aOutputNo[At(e)][At(k)], n.c_str(), ui::Rect::FromSize(593, 181 + 131 * e + 21 * k, 30, 18), kFont, false);
    }
  }
  // A cell's index in the table is its meaning throughout the page: 0-7 engine masters, 8-15 slot
  // masters, 16-23 console masters, 24-27 console inputs, 28-31 engine inputs, 32-71 input units
  // and 72-95 output units. Masters come in rows of four choices. From 24 on, cells come in pairs,
  // AUTO at the even index and W.CLOCK IN at the odd one. Reordering the table breaks the index
  // arithmetic of enabling, binding and lamps alike.
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c) {
    const WordClockCell& cell = WordClockCellTable[At(c)];
    m_aCell[At(c)].Create(cell.caption, ui::WS_VISIBLE, CellRect(cell), this, cell.id, BUTTON_TOGGLE, true, ui::kWhite, 0);
    m_aCell[At(c)].SetFont(kCellFont);
  }
  return 0;
}

// ---- Showing, enabling and binding ------------------------------------------------------

bool CFWordClock::IsWordClockCellEnabled(int c) const {
  const CSystemData* sd = Sd();
  if (!sd) return false;
  // Offline comes before the other tests, so the console number, unit types and cards do not
  // matter then.
  if (sd->m_bOffline) return true;
  if (sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 1) return false;
  // Number 1 has already returned, so this is false just for a number other than 0 and 1.
  const bool console1 = !ConsoleTwo(*sd);
  if (c >= 8 && c < 16) {
    // The slot masters all depend on the first input unit and its first slot, whichever engine row
    // the cell is in; the row matters for the slot state and, with a single engine, for who
    // controls the unit.
    const int e = (c - 8) / 4;
    const int s = GetUnitSlotState(0, e);
    const int card = GetInputUnitCardType(0, 0);
    const CardModel& model = CardModelTable[FindCardModel(card)];
    // The row test stands first so that the flags count only for a row before the blank one. The
    // card must then be a digital-unit card, fit the input side and be one of the three listed
    // types.
    const bool cardFits = FindCardModel(card) < CARD_ROW_BLANK && (model.flags & CARD_FLAG_DIGITAL_UNIT) &&
                          !IsCardWrongSide(card, SIDE_INPUT) && (card == 1 || card == 2 || card == 5);
    // With a second engine present, control of the unit is not asked for; with one engine the
    // row's engine must be able to control it.
    return console1 && GetInputUnitType(0) == kDigitalUnitHalf && !IsUnitKindMismatch(s, SIDE_INPUT) &&
           !GetConsoleEngineLineFlag(0, SIDE_INPUT) && (SecondEngine(*sd) || IsInputUnitControllable(0, e)) && cardFits;
  }
  if (c >= 32) {
    const bool output = c >= 72;
    const int e = output ? (c - 72) / 12 : (c - 32) / 20;
    const int u = output ? ((c - 72) / 2) % 6 : ((c - 32) / 2) % 10;
    const int slot = output ? u + INPUT_UNIT_SLOTS : u;
    // The word this console's own engine would leave as the slot's status: engine id in the high
    // byte, unit number from 1 in the low byte, with 16 added for outputs. Engine id 3 and output
    // unit 2 give 3 * 256 + 16 + 2 = 786. A status word of 0 or this value leaves the cell
    // enabled, any other disables it.
    const int own = sd->GetCommonSetupByte(CM_ENGINE_IDS + e) * 256 + (output ? 16 : 0) + u + 1;
    const int partner = GetUnitSlotStatusWord(slot, e);
    const bool controllable = output ? IsOutputUnitControllable(u, e) : IsInputUnitControllable(u, e);
    return console1 && controllable && (partner == 0 || partner == own);
  }
  // Reached by engine masters, console masters and the console and engine inputs, which have no
  // condition of their own beyond the console number.
  return true;
}

// Each cell shows while its choice exists; the hidden flag keeps its lamp square blank.
void CFWordClock::ShowCell(int c) {
  WordClockCell& cell = WordClockCellTable[At(c)];
  const bool shown = IsWordClockCellAvailable(c);
  m_aCell[At(c)].Show(shown);
  // Just the hidden bit changes; the lamp code in the same word is kept, so a cell that reappears
  // has its last code until the next status refresh.
  cell.status = shown ? cell.status & ~WORD_CLOCK_HIDDEN : cell.status | WORD_CLOCK_HIDDEN;
  m_aCell[At(c)].SetEnable(IsWordClockCellEnabled(c));
}

void CFWordClock::ShowWordClockCells() {
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c) ShowCell(c);
  ShowUnitLabels();
}

// Refreshes one unit's cells for both engines, since a unit type address names no engine. Slot 12
// is output unit 3, so for engine 1 its cells are 72 + 12 + 4 = 88 and 89.
void CFWordClock::ShowUnitCells(int slot) {
  for (int e = 0; e < 2; ++e) {
    const int first = slot < INPUT_UNIT_SLOTS ? 32 + 20 * e + 2 * slot : 72 + 12 * e + 2 * (slot - INPUT_UNIT_SLOTS);
    for (int c = first; c < first + 2; ++c) ShowCell(c);
  }
  ShowUnitLabels();
}

void CFWordClock::ShowWordClockLabels() {
  auto any = [this](int first, int end) {
    for (int c = first; c < end; ++c)
      if (IsWordClockCellAvailable(c)) return true;
    return false;
  };
  m_lblMaster.Show(true);
  m_lblEngine.Show(true);
  // The first cell of a row stands for the whole row when its label is shown or hidden.
  m_aEngineRow[0].Show(IsWordClockCellAvailable(0));
  m_aEngineRow[1].Show(IsWordClockCellAvailable(4));
  m_lblSlot.Show(IsWordClockCellAvailable(8) || IsWordClockCellAvailable(12));
  m_lblConsole.Show(IsWordClockCellAvailable(16));
  m_aConsoleRow[0].Show(IsWordClockCellAvailable(16));
  m_aConsoleRow[1].Show(IsWordClockCellAvailable(20));
  const bool consoleInputs = IsWordClockCellAvailable(24) || IsWordClockCellAvailable(26);
  const bool engineInputs = IsWordClockCellAvailable(28) || IsWordClockCellAvailable(30);
  m_lblInputSelect.Show(consoleInputs);
  m_lblInConsole.Show(consoleInputs);
  m_aInConsoleRow[0].Show(IsWordClockCellAvailable(24));
  m_aInConsoleRow[1].Show(IsWordClockCellAvailable(26));
  m_lblInEngine.Show(engineInputs);
  m_aInEngineRow[0].Show(IsWordClockCellAvailable(28));
  m_aInEngineRow[1].Show(IsWordClockCellAvailable(30));
  // The unit headings and group letters stay as long as a single cell below them exists, so whole
  // ranges are searched. Group A spans input cells 32-51 and output cells 72-83, group B the rest.
  m_lblInputUnits.Show(any(32, 72));
  m_lblOutputUnits.Show(any(72, 96));
  m_aUnitGroup[0].Show(any(32, 52) || any(72, 84));
  m_aUnitGroup[1].Show(any(52, 72) || any(84, 96));
  ShowUnitLabels();
}

void CFWordClock::ShowUnitLabels() {
  // A number label follows its AUTO cell, the even one of the pair.
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 10; ++k) m_aInputNo[At(e)][At(k)].Show(IsWordClockCellAvailable(32 + 20 * e + 2 * k));
    for (int k = 0; k < 6; ++k) m_aOutputNo[At(e)][At(k)].Show(IsWordClockCellAvailable(72 + 12 * e + 2 * k));
  }
}

// Ties each button to a byte, a mask and the value that counts as selected. The bytes are those of
// the live Common Setup, not the model's work copy, so an edit shows here after it has reached the
// setup. It has to run again whenever the master byte changes, as that byte decides which master
// rows are bound.
void CFWordClock::BindWordClockCells() {
  CSystemData* sd = Sd();
  if (!sd) return;
  const uint8_t* common = sd->m_abyCommonSetup;
  if (ConsoleTwo(*sd)) {
    // On console 2 the level buttons follow a byte of the page instead of the setup's level byte,
    // and are disabled further down.
    m_btnBasic.Bind(&m_byOne, 0xFF, 0);
    m_btnAdvanced.Bind(&m_byOne, 0xFF, 1);
  } else {
    m_btnBasic.Bind(common + kLevelByte, 0xFF, 0);
    m_btnAdvanced.Bind(common + kLevelByte, 0xFF, 1);
  }
  m_btnBasic.SetEnable(!ConsoleTwo(*sd));
  m_btnAdvanced.SetEnable(!ConsoleTwo(*sd));
  RefreshLevelButtons();
  // All 24 master cells are first taken off the setup, then the rows of the current master are
  // bound again. Without this, the row of a former master would go on showing its stored choice as
  // selected.
  for (int c = 0; c < 24; ++c) m_aCell[At(c)].Bind(&m_byZero, 0xFF, 1);
  const int k = sd->GetCommonSetupByte(kMasterByte);
  auto bindBlock = [&](int first, int address, const int* codes) {
    for (int n = 0; n < 4; ++n) m_aCell[At(first + n)].Bind(common + address, 0xFF, static_cast<uint8_t>(codes[n]));
  };
  static constexpr int kPairCodes[] = {7, 8, 9, 10};
  if (k == kMasterEngineA || k == kMasterEngineB) {
    bindBlock(0, kEngineChoice, kEngineCodes);
    bindBlock(4, kEngineChoice + 1, kEngineCodes);
  } else if (k == kMasterConsole1 || k == kMasterConsole2) {
    // A console master binds its own row alone; engine and slot masters bind both rows below and
    // above.
    bindBlock(k == kMasterConsole1 ? 16 : 20, kConsoleChoice + k - kMasterConsole1, kConsoleCodes);
  } else if (k == kMasterSlotA || k == kMasterSlotB) {
    bindBlock(8, kSlotChoiceA, kPairCodes);
    bindBlock(12, kSlotChoiceB, kPairCodes);
  }
  // A field holds 1 for AUTO, 2 for W.CLOCK IN and 0 for neither. The select value is given in
  // place within the mask: for console 2 the shift is 2, the mask 0x0C and the values 4 and 8.
  auto bindPair = [&](int c, int address, int shift) {
    m_aCell[At(c)].Bind(common + address, static_cast<uint8_t>(3 << shift), static_cast<uint8_t>(1 << shift));
    m_aCell[At(c + 1)].Bind(common + address, static_cast<uint8_t>(3 << shift), static_cast<uint8_t>(2 << shift));
  };
  for (int i = 0; i < 2; ++i) {
    bindPair(24 + 2 * i, kConsoleInputs, 2 * i);
    bindPair(28 + 2 * i, kEngineInputs, 2 * i);
  }
  for (int e = 0; e < 2; ++e) {
    for (int k2 = 0; k2 < 10; ++k2) bindPair(32 + 20 * e + 2 * k2, UnitFieldByte(e, k2), UnitFieldShift(k2));
    for (int k2 = 0; k2 < 6; ++k2) {
      const int slot = INPUT_UNIT_SLOTS + k2;
      bindPair(72 + 12 * e + 2 * k2, UnitFieldByte(e, slot), UnitFieldShift(slot));
    }
  }
  // Refreshed once after all bindings are set, so no button is left showing the state of its
  // former binding.
  for (CCDataButton& b : m_aCell) b.Refresh();
}

void CFWordClock::RefreshLevelButtons() {
  m_btnBasic.Refresh();
  m_btnAdvanced.Refresh();
}

// ---- Lamps ------------------------------------------------------------------------------

void CFWordClock::UpdateCellStatus(int c) {
  // Without a model the old code stays in place. Rows start at multiples of four and pairs at even
  // indexes, so c % 4 and c % 2 give the choice directly.
  const WordClockModel* model = Model();
  if (!model || c < 0 || c >= WORD_CLOCK_CELLS) return;
  int code = CLOCK_LAMP_NONE;
  if (c < 8) {
    code = model->GetEngineMasterStatus(c / 4, c % 4);
  } else if (c < 16) {
    code = model->GetSlotMasterStatus((c - 8) / 4, c % 4);
  } else if (c < 24) {
    code = model->GetConsoleMasterStatus((c - 16) / 4, c % 4);
  } else if (c < 28) {
    code = model->GetConsoleInputStatus((c - 24) / 2, c % 2);
  } else if (c < 32) {
    code = model->GetEngineInputStatus((c - 28) / 2, c % 2);
  } else if (c < 72) {
    // Cell 59 works out as engine (59 - 32) / 20 = 1, unit (27 / 2) % 10 = 3 and input 1: W.CLOCK
    // IN of engine B's input unit 4.
    code = model->GetUnitInputStatus((c - 32) / 20, ((c - 32) / 2) % 10, c % 2);
  } else {
    code = model->GetUnitInputStatus((c - 72) / 12, INPUT_UNIT_SLOTS + ((c - 72) / 2) % 6, c % 2);
  }
  WordClockCell& cell = WordClockCellTable[At(c)];
  // Only the lamp bits are replaced, so the hidden flag set by ShowCell survives.
  cell.status = (cell.status & ~WORD_CLOCK_LAMP_MASK) | (static_cast<uint32_t>(code) & WORD_CLOCK_LAMP_MASK);
}

// Loading overwrites the work copy and clears its modified flag, so this must not run between an
// edit and its Store, or the edit is lost.
void CFWordClock::RefreshWordClockStatus() {
  // The lamps read the model's copy: it is taken afresh from the setup first.
  if (WordClockModel* model = Model()) model->Load();
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c) {
    UpdateCellStatus(c);
    InvalidateLamp(LampRect(WordClockCellTable[At(c)]));
  }
}

// A lamp of a master block's second column lies partly under the cell left of it, whose corners
// show what lies behind them: that cell repaints with the lamp, or a corner keeps the lamp it
// last showed.
void CFWordClock::InvalidateLamp(const ui::Rect& lamp) {
  InvalidateRect(lamp, false);
  InvalidateChildrenOver(*this, lamp);
}

void CFWordClock::DrawStatusLamps(ui::DC& dc) {
  for (const WordClockCell& cell : WordClockCellTable) {
    const ui::Rect r = LampRect(cell);
    if (cell.status & WORD_CLOCK_HIDDEN) {
      // A hidden cell's square is filled from the background bitmap, shifted by the page's place
      // on it: a lamp at (20, 60) takes the piece at (27, 147).
      dc.BitBlt(r.left, r.top, r.Width(), r.Height(), m_bmBack, r.left + kPageInView.x, r.top + kPageInView.y, ui::SRCCOPY);
      continue;
    }
    const uint32_t code = cell.status & WORD_CLOCK_LAMP_MASK;
    // A code without a bitmap, such as CLOCK_LAMP_NONE, draws nothing and leaves what PaintBehind
    // put there.
    if (code < m_aLamp.size()) dc.BitBlt(r.left, r.top, r.Width(), r.Height(), m_aLamp[code], 0, 0, ui::SRCCOPY);
  }
}

void CFWordClock::OnPaint() {
  ui::PaintDC dc(this);
  // What lies behind comes first; lamps, legend and separator are drawn over it, and the page's
  // own erase is switched off in WindowProc.
  PaintBehind(*this, dc);
  DrawStatusLamps(dc);
  dc.DrawBitmap(m_bmLegend, kLegendAt.x, kLegendAt.y);
  const int right = GetClientRect().right - 10;
  // Two lines of one pixel, grey above white, make the separator look engraved.
  dc.FillSolidRect({10, kSeparatorY, right, kSeparatorY + 1}, kSeparatorGrey);
  dc.FillSolidRect({10, kSeparatorY + 1, right, kSeparatorY + 2}, ui::kWhite);
}

// ---- Activation -------------------------------------------------------------------------

void CFWordClock::ShowFs() {
  const CSystemData* sd = Sd();
  if (!sd) return;
  // The rate is read from the status of the selected engine, so a new selection needs a fresh
  // call, which the page refresh gives.
  const int fs = sd->GetEngineStatusByte(kStatusFs, sd->GetSelectedEngine());
  m_lblFs.SetText(fs >= 0 && fs < 4 ? kFsTexts[fs] : "");
}

void CFWordClock::OnPageRefresh() {
  const CSystemData* sd = Sd();
  if (!sd) return;
  // Remembered so that a later status message can tell whether one of these two bits really
  // changed.
  m_nLineDown = sd->GetConsoleStatusByte(kStatusLineDown, ConsoleTwo(*sd) ? 1 : 0) & 3;
  ShowFs();
  // Focus starts on the level button that matches the stored level, ADVANCED for any nonzero byte.
  m_Focus = {0, sd->GetCommonSetupByte(kLevelByte) != 0 ? 1 : 0, 0};
  GetSkinHost().RegisterPageFocus(m_Focus.column ? &m_btnAdvanced : &m_btnBasic, 0);
  m_Saved = m_Focus;
  RefreshLevelButtons();
  ShowWordClockLabels();
  // The hidden flags are set here before the repaint requested below, so squares of missing
  // choices are painted blank.
  ShowWordClockCells();
  BindWordClockCells();
  RefreshWordClockStatus();
  Invalidate(true);
}

// ---- Clicks and their confirmation ------------------------------------------------------

void CFWordClock::Confirm(const char* title, const ui::Rect& client, const char* line1, uint32_t action) {
  // Held locally until it is running: if creation fails, the function returns without touching the
  // pending action or an earlier popup.
  auto popup = std::make_unique<CPMessage>(client, this, title, MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
  if (!popup->IsCreated()) return;
  popup->SetText(line1, kAreYouSure);
  popup->Run();
  // The page owns the popup from here on. OnPopupResult reads the pending action set next, so the
  // result must arrive after this function has finished.
  m_pConfirm = std::move(popup);
  m_nPending = action;
}

// Changes one 2-bit field of the console or engine input bytes; `value` is 1 for AUTO and 2 for
// W.CLOCK IN.
void CFWordClock::SetInputField(int address, int field, int value, bool on) {
  WordClockModel* model = Model();
  if (!model) return;
  // Must come before the byte is touched, since loading replaces the whole work copy.
  model->Load();
  uint8_t& b = model->SetupByte(address);
  const int shift = 2 * field;
  if (on) {
    // Switching on clears both bits first, so the two inputs exclude each other: 0x05 with field
    // 1, value 2 becomes 0x01 | 0x08 = 0x09. Switching off removes just the given bit and leaves
    // the other input as it was.
    b = static_cast<uint8_t>((b & ~(3 << shift)) | (value << shift));
  } else {
    b = static_cast<uint8_t>(b & ~(value << shift));
  }
  model->UpdateLineStates();
  // Writing through SetupByte does not mark the copy, and Store sends nothing unmarked.
  model->MarkModified();
  model->Store();
}

// Routes by control id. Master cells and BASIC merely open a popup, even under the parameter lock,
// which OnPopupResult checks when the answer comes; ADVANCED and the input cells act at once and
// test the lock here.
void CFWordClock::OnClick(ui::UINT id, int state) {
  CSystemData* sd = Sd();
  if (!sd) return;
  const bool locked = Locked(*sd);
  if (id == WORD_CLOCK_BASIC_ID) {
    if (m_btnBasic.GetState() == 0)
      Confirm("SETTING LEVEL", kLevelConfirm, "Will initialize word clock setup.", kInitBasic);
  } else if (id == WORD_CLOCK_ADVANCED_ID) {
    if (locked) {
      sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
    } else {
      // Written straight to the setup, without the model or a confirmation.
      sd->SetCommonSetupByte(kLevelByte, 1);
    }
  } else if (id >= 1538 && id <= 1545) {
    const int e = (id - 1538) / 4;
    const int n = (id - 1538) % 4;
    const int master = sd->GetCommonSetupByte(kMasterByte);
    // Choosing what is already in force asks nothing. Either engine value of the master byte
    // counts, as both rows are live together. Id 1543 gives row 1, choice 1, and is packed as (1
    // << 8) | 5 = 261.
    if (!((master == kMasterEngineA || master == kMasterEngineB) &&
          sd->GetCommonSetupByte(kEngineChoice + e) == kEngineCodes[n]))
      Confirm("MASTER CLOCK SELECT", kMasterConfirm, kChangeMaster, static_cast<uint32_t>(n << 8) | (kEngineA + e));
  } else if (id >= 1792 && id <= 1799) {
    const int e = (id - 1792) / 4;
    const int n = (id - 1792) % 4;
    const int master = sd->GetCommonSetupByte(kMasterByte);
    // Slot choices are stored as 7 to 10, hence n + 7, matching kPairCodes in the binding.
    if (!((master == kMasterSlotA || master == kMasterSlotB) &&
          sd->GetCommonSetupByte(e ? kSlotChoiceB : kSlotChoiceA) == n + 7))
      Confirm("MASTER CLOCK SELECT", kMasterConfirm, kChangeMaster, static_cast<uint32_t>(n << 8) | (kSlotA + e));
  } else if (id >= 1824 && id <= 1831) {
    const int c = (id - 1824) / 4;
    const int n = (id - 1824) % 4;
    if (!(sd->GetCommonSetupByte(kMasterByte) == kMasterConsole1 + c &&
          sd->GetCommonSetupByte(kConsoleChoice + c) == kConsoleCodes[n])) {
      // The fourth choice conflicts with an active SRC, so the popup then warns about that
      // instead. The separate kind changes the wording alone; the result handler treats it like
      // the plain console kind.
      if (n == 3 && sd->GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, kTwoTrackSrcBit, 0)) {
        Confirm("MASTER CLOCK SELECT", kMasterConfirm, kSrcOff, (3u << 8) | (kConsole1Src + c));
      } else {
        Confirm("MASTER CLOCK SELECT", kMasterConfirm, kChangeMaster, static_cast<uint32_t>(n << 8) | (kConsole1 + c));
      }
    }
  } else if (locked) {
    sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
  } else if (id >= 2304 && id <= 2309) {
    // Console ids run by input first and console second: 2304 and 2305 are AUTO of consoles 1 and
    // 2, 2306 and 2307 their W.CLOCK IN. Id 2307 thus gives field 1, value 2. Engine AUTO is 2308
    // and 2309, engine W.CLOCK IN the separate ids 2322 and 2323.
    const bool consoleCell = id <= 2307;
    const int field = static_cast<int>(consoleCell ? (id - 2304) % 2 : id - 2308);
    const int value = consoleCell && id >= 2306 ? 2 : 1;
    SetInputField(consoleCell ? kConsoleInputs : kEngineInputs, field, value, state != 0);
  } else if (id == 2322 || id == 2323) {
    SetInputField(kEngineInputs, static_cast<int>(id - 2322), 2, state != 0);
  } else {
    // Takes all remaining ids; one that is no unit cell is dropped there without a store.
    SetUnitWordClockInput(id, state != 0, false);
  }
  Invalidate(true);
}

// Serves two callers. A click sets one unit's field and then settles the links; a status change
// (`fromStatus`) ignores `id` and `on`, settles the links alone, and does so just while the
// virtual CMU is active.
void CFWordClock::SetUnitWordClockInput(ui::UINT id, bool on, bool fromStatus) {
  CSystemData* sd = Sd();
  WordClockModel* model = Model();
  if (!sd || !model) return;
  if (fromStatus && !sd->IsVirtualCmuActive()) return;
  model->Load();
  if (!fromStatus) {
    int e = 0, slot = 0, input = 0;
    if (!DecodeUnitCell(id, &e, &slot, &input)) return;
    uint8_t& b = model->SetupByte(UnitFieldByte(e, slot));
    const int shift = UnitFieldShift(slot);
    // The whole field is cleared in both directions, so switching a unit cell off leaves 0
    // whichever input it names. Switching on writes input + 1, for slot 5 and W.CLOCK IN a 2 at
    // shift 2, or 0x08.
    b = static_cast<uint8_t>(b & ~(3 << shift));
    if (on) b = static_cast<uint8_t>(b | ((input + 1) << shift));
    model->MarkModified();
  }
  ApplyUnitLinks();
  // After a status change this sends nothing unless ApplyUnitLinks altered and marked the copy.
  model->Store();
}

// A unit linked to a unit of either engine keeps its partner's input, while it has one.
void CFWordClock::ApplyUnitLinks() {
  // Works on the copy as it stands: the caller loads before and stores after.
  CSystemData* sd = Sd();
  WordClockModel* model = Model();
  if (!sd || !model) return;
  const bool second = SecondEngine(*sd);
  auto field = [model](int e, int slot) {
    return (model->SetupByte(UnitFieldByte(e, slot)) >> UnitFieldShift(slot)) & 3;
  };
  // Changes are made in place, so later units see the earlier results. When two units name each
  // other, with 1 and 2, the first visited takes 2 and the second then finds them equal; the one
  // visited later prevails.
  for (int e = 0; e < (second ? 2 : 1); ++e) {
    for (int u = 0; u < UNIT_SLOTS; ++u) {
      int partnerSlot = 0, partnerEngine = 0, partnerOutput = 0;
      if (!GetUnitSlotLink(u, e, u >= INPUT_UNIT_SLOTS, &partnerSlot, &partnerEngine, &partnerOutput)) continue;
      if (partnerEngine == 1 && !second) continue;
      const int own = field(e, u);
      const int partner = field(partnerEngine, partnerSlot);
      // A unit without an input stays so, and a partner value of 3 is not copied. A partner value
      // of 0 is copied and clears this unit's input.
      if (own == 0 || partner > 2 || own == partner) continue;
      uint8_t& b = model->SetupByte(UnitFieldByte(e, u));
      const int shift = UnitFieldShift(u);
      b = static_cast<uint8_t>((b & ~(3 << shift)) | (partner << shift));
      model->MarkModified();
    }
  }
}

// Finishes what Confirm started. A result of 1 carries the action out; on any other result no
// selection is made.
void CFWordClock::OnPopupResult(int result) {
  CSystemData* sd = Sd();
  WordClockModel* model = Model();
  const uint32_t kind = m_nPending & 0xFF;
  const int argument = static_cast<int>((m_nPending >> 8) & 0xFF);
  // Tested now rather than when the popup opened, so a lock set in the meantime still stops the
  // change.
  if (sd && model && Locked(*sd)) {
    sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
  } else if (sd && model && kind == kInitBasic) {
    if (result == 1) model->InitClockBasic();
  } else if (sd && model && kind >= kConsole1Src && kind <= kConsole2) {
    model->Load();
    if (result == 1) {
      switch (kind) {
        case kConsole1Src:
        case kConsole1:
        case kConsole2Src:
        case kConsole2: {
          const int console = kind == kConsole1Src || kind == kConsole1 ? 0 : 1;
          // The SRC bit is read again, since it may have changed while the popup stood open; it is
          // turned off before the master is selected.
          if (argument == 3 && sd->GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, kTwoTrackSrcBit, 0)) {
            sd->SetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, kTwoTrackSrcBit, 0, 0);
            sd->ShowMessage(kSrcOffMessage);
          }
          model->SelectConsoleMaster(argument, console);
          break;
        }
        case kEngineA:
        case kEngineB: model->SelectEngineMaster(argument, kind == kEngineB ? 1 : 0); break;
        default: model->SelectUnitMaster(argument, kind == kSlotB ? 1 : 0); break;
      }
    }
    // Also reached after a cancel, where the freshly loaded copy is unmarked and nothing is sent.
    model->Store();
  }
  // Cleared on each path, lock and cancel included, so a later result cannot repeat this action.
  m_nPending = kNone;
  Invalidate(true);
  m_pConfirm.reset();
}

// ---- Data changes -----------------------------------------------------------------------

void CFWordClock::OnCommonSetup(int address) {
  // Presence of the second engine, the level and the master byte are the values that alter which
  // cells exist or how they are bound. Other addresses need no rebuilding here.
  if (address != CM_SYSTEM && address != kLevelByte && address != kMasterByte) return;
  if (address == kLevelByte) RefreshLevelButtons();
  ShowWordClockLabels();
  BindWordClockCells();
  ShowWordClockCells();
  RefreshWordClockStatus();
}

void CFWordClock::OnEngineStatus(int address, int length) {
  CSystemData* sd = Sd();
  if (!sd) return;
  // This test and the clock test look at the start address alone; the loop further down checks
  // each address of the message.
  if (address == kStatusFs) {
    ShowFs();
    return;
  }
  if (address >= kStatusClockFirst && address <= kStatusClockLast) {
    RefreshWordClockStatus();
    return;
  }
  const int selected = sd->GetSelectedEngine();
  for (int a = address; a < address + length; ++a) {
    if (a >= kStatusRecordFirst && a <= kSlotSlotsEnd) {
      const int r = (a - STATUS_SLOT_RECORD) % STATUS_SLOT_RECORD_SIZE;
      const int unit = (a - STATUS_SLOT_RECORD) / STATUS_SLOT_RECORD_SIZE;
      // The last address of the records lies past the sixteenth unit: it names no unit.
      if (unit >= UNIT_SLOTS) continue;
      const int state = GetUnitSlotState(unit, selected);
      // Offset 7 of a record matters in any state, offsets 16 to 33 just while the slot state is 5
      // to 8. One refresh covers all lamps, so the function returns at the first match.
      if (r == 7 || (r >= 16 && r < 34 && state >= 5 && state <= 8)) {
        RefreshWordClockStatus();
        return;
      }
    } else if (a >= kStatusLinkFirst && a <= kStatusLinkLast) {
      // A link changed, so linked units are brought into step; the id and state passed here are
      // ignored.
      SetUnitWordClockInput(0, false, true);
    }
  }
}

void CFWordClock::OnUnitTypes(int address, int length) {
  bool any = false;
  for (int a = address; a < address + length; ++a) {
    if (a < kUnitTypesFirst || a >= kUnitTypesEnd) continue;
    ShowUnitCells(a - kUnitTypesFirst);
    any = true;
  }
  // Lamps are redone once after the loop, however many units changed, because the cells'
  // visibility may have changed with the types.
  if (any) RefreshWordClockStatus();
}

ui::LRESULT CFWordClock::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // For the data-area messages these are the first address and the length; for a click, wParam is
  // the control id and lParam the button state.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  CSystemData* sd = Sd();
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, since OnPaint draws it itself; a separate erase would make
    // the page flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(n); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a); return 0;
    case WMU_AREA_ENGINE_SETUP:
      if (a == kEngineSetupClockInput) RefreshWordClockStatus();
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1: RefreshWordClockStatus(); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (a == CS_DIGITAL_TWO_TRACK_IN) RefreshWordClockStatus();
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      if (a == kConsolePorts) RefreshWordClockStatus();
      // Another selected engine changes what the page reads throughout, so the entire page is
      // refreshed instead of the lamps alone.
      if (a == CS_SELECTED_ENGINE && sd) sd->RequestView({ViewOp::RefreshCurrentPage});
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1_BIT:
      if (a == kStatusLineDown && sd) {
        const int now = sd->GetConsoleStatusByte(kStatusLineDown, ConsoleTwo(*sd) ? 1 : 0) & 3;
        // Other bits of the same byte also send this message; the page is refreshed when one of
        // the two line bits differs from the remembered value.
        if (now != m_nLineDown) {
          sd->RequestView({ViewOp::RefreshCurrentPage});
          m_nLineDown = now;
        }
      }
      return 0;
    case WMU_AREA_UNIT: OnUnitTypes(a, n); return 0;
    case WMU_AREA_ENGINE_STATUS:
    case WMU_AREA_ENGINE_STATUS_A:
    case WMU_AREA_ENGINE_STATUS_B: OnEngineStatus(a, n); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
