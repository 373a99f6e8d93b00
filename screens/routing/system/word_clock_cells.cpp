// The WORD CLOCK page's cell table and which cells the system in use offers.
#include "data/io/card_models.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/routing/system/system_diagram_map.h"
#include "screens/routing/system/word_clock_page.h"

namespace {

constexpr const char* kEngineChoices[] = {"INT 48k  ", "INT 44.1k", "W.CLOCK IN", "CASCADE IN"};
constexpr const char* kPairs[] = {"CH 1/2", "CH 3/4", "CH 5/6", "CH 7/8"};
constexpr const char* kConsoleChoices[] = {"INT 48k  ", "INT 44.1k", "W.CLOCK IN", "2TR IN 3"};
constexpr const char* kInputs[] = {"AUTO", "W.CLOCK IN"};
// Availability by operation mode index: everywhere, with engine B, with console 2.
constexpr std::array<uint8_t, 4> kAlways = {1, 1, 1, 1};
// The index is a two-bit number: bit 0 stands for engine B and bit 1 for console 2, so index 3
// offers the cells of both.
constexpr std::array<uint8_t, 4> kEngineB = {0, 1, 0, 1};
constexpr std::array<uint8_t, 4> kConsole2 = {0, 0, 1, 1};

constexpr int kMasterHeight = 16, kInputHeight = 18;
// The offset counts from AUTO's left edge: AUTO is 40 wide, which leaves a gap of 18 before
// W.CLOCK IN, and a whole pair spans 58 + 74 = 132.
constexpr int kAutoWidth = 40, kClockInWidth = 74, kClockInOffset = 58;

// A master block: four choices in two columns of two rows.
void MasterBlock(std::array<WordClockCell, WORD_CLOCK_CELLS>& t, int row, int id, int left, int width, int step, int top,
                 const char* const* captions, const std::array<uint8_t, 4>& modes) {
  // Choices fill the left column first, as n / 2 picks the column and n % 2 the row. In the block
  // at 56, 60 with step 86, choice 1 (id 1539) lands at 56, 78 and choice 2 (id 1540) at 142, 60.
  for (int n = 0; n < 4; ++n) {
    t[static_cast<size_t>(row + n)] = {static_cast<uint16_t>(id + n), static_cast<uint16_t>(left + step * (n / 2)),
                                       static_cast<uint16_t>(top + 18 * (n % 2)), static_cast<uint16_t>(width),
                                       kMasterHeight, captions[n], modes, 0};
  }
}

// An input pair: AUTO at `left`, W.CLOCK IN after it.
void InputPair(std::array<WordClockCell, WORD_CLOCK_CELLS>& t, int row, int autoId, int clockInId, int left, int top,
               const std::array<uint8_t, 4>& modes) {
  t[static_cast<size_t>(row)] = {static_cast<uint16_t>(autoId), static_cast<uint16_t>(left), static_cast<uint16_t>(top),
                                 kAutoWidth, kInputHeight, kInputs[0], modes, 0};
  t[static_cast<size_t>(row + 1)] = {static_cast<uint16_t>(clockInId), static_cast<uint16_t>(left + kClockInOffset),
                                     static_cast<uint16_t>(top), kClockInWidth, kInputHeight, kInputs[1], modes, 0};
}

// The row ranges are a contract with IsWordClockCellAvailable, which turns a row back into engine
// and unit by arithmetic: 0-15 engine choices and channel pairs, 16-23 console choices, 24-27 and
// 28-31 the two kinds of input pair, 32-71 input units, 72-95 output units. Moving a range means
// changing the limits there, and changing an id means changing the arrow key map.
std::array<WordClockCell, WORD_CLOCK_CELLS> MakeCellTable() {
  std::array<WordClockCell, WORD_CLOCK_CELLS> t{};
  for (int e = 0; e < 2; ++e) {
    const auto& modes = e ? kEngineB : kAlways;
    MasterBlock(t, 4 * e, 1538 + 4 * e, 56, 80, 86, 60 + 39 * e, kEngineChoices, modes);
    MasterBlock(t, 8 + 4 * e, 1792 + 4 * e, 246, 56, 62, 60 + 39 * e, kPairs, modes);
    MasterBlock(t, 16 + 4 * e, 1824 + 4 * e, 428, 80, 86, 60 + 39 * e, kConsoleChoices, e ? kConsole2 : kAlways);
    InputPair(t, 24 + 2 * e, 2304 + e, 2306 + e, 58, 200 + 57 * e, e ? kConsole2 : kAlways);
    InputPair(t, 28 + 2 * e, 2308 + e, 2322 + e, 58, 341 + 57 * e, modes);
    // Ten units stand in two columns of five. Unit k = 7 with e = 1 takes rows 66 and 67, ids 2577
    // and 2609, and starts at 454, 353.
    for (int k = 0; k < 10; ++k)
      InputPair(t, 32 + 20 * e + 2 * k, 2560 + 10 * e + k, 2592 + 10 * e + k, 272 + 182 * (k / 5), 180 + 131 * e + 21 * (k % 5),
                modes);
    for (int k = 0; k < 6; ++k)
      InputPair(t, 72 + 12 * e + 2 * k, 2816 + 6 * e + k, 2848 + 6 * e + k, 641, 181 + 131 * e + 21 * k, modes);
  }
  return t;
}

CSystemData* Sd() { return CSystemData::Instance(); }

bool LinkedToEngine(const CSystemData& sd) { return !sd.m_bOffline && sd.m_byOwnId == LINK_ID_PC_ENGINE; }

constexpr int kMasterByte = 53, kLevelByte = 52;

}  // namespace

std::array<WordClockCell, WORD_CLOCK_CELLS> WordClockCellTable = MakeCellTable();

// Ids without a table row, such as 1536 and 1537, give -1, so callers must test the result before
// indexing.
int WordClockCellOf(ui::UINT id) {
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c)
    if (WordClockCellTable[static_cast<size_t>(c)].id == id) return c;
  return -1;
}

bool CFWordClock::IsWordClockCellAvailable(int c) const {
  const CSystemData* sd = Sd();
  if (!sd || c < 0 || c >= WORD_CLOCK_CELLS) return false;
  // The mask keeps the index inside the four mode entries whatever the mode call returns.
  const int m = GetLineSelMode() & 3;
  if (!WordClockCellTable[static_cast<size_t>(c)].modes[static_cast<size_t>(m)]) return false;
  // With console number 0 and a level byte of 0, only the eight engine choices in rows 0-7 can be
  // offered.
  if (sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0 && sd->GetCommonSetupByte(kLevelByte) == 0 && c >= 8) return false;
  const int master = sd->GetCommonSetupByte(kMasterByte);
  const bool linked = LinkedToEngine(*sd);
  const int selected = sd->GetSelectedEngine();
  // Each group of eight rows holds four per engine: row 13 gives (13 % 8) / 4 = 1, the second
  // engine. A linked PC offers only the selected engine's rows.
  if (c < 16) return !linked || ((c % 8) / 4) == selected;
  if (c < 24) return true;
  // A pair drops out while the master byte names it: value 2 removes rows 24 and 25, value 3 rows
  // 26 and 27.
  if (c < 28) return master != 2 + (c - 24) / 2;
  if (c < 32) return master != 0 && master != 1 && (!linked || (c - 28) / 2 == selected);
  // This undoes the table layout: row 66 gives (34 / 2) % 10 = unit 7 and 34 / 20 = engine 1.
  if (c < 72) return IsInputUnitCellAvailable(((c - 32) / 2) % 10, (c - 32) / 20);
  return IsOutputUnitCellAvailable(((c - 72) / 2) % 6, (c - 72) / 12);
}

bool CFWordClock::IsInputUnitCellAvailable(int u, int e) const {
  const CSystemData* sd = Sd();
  if (!sd) return false;
  if (LinkedToEngine(*sd) && e != sd->GetSelectedEngine()) return false;
  const int master = sd->GetCommonSetupByte(kMasterByte);
  if (u == 0 && (master == 4 || master == 20)) return false;
  const int s = GetUnitSlotState(u, e);
  // A slot state other than UNIT_TYPE_NONE settles the answer alone; the virtual and configured
  // units count only when the slot reports none.
  if (s != UNIT_TYPE_NONE) return !IsUnitKindMismatch(s, SIDE_INPUT) && !GetConsoleEngineLineFlag(u, SIDE_INPUT);
  return IsInputUnitVirtual(u, e) || GetInputUnitType(u) != UNIT_TYPE_NONE;
}

bool CFWordClock::IsOutputUnitCellAvailable(int u, int e) const {
  const CSystemData* sd = Sd();
  if (!sd) return false;
  if (LinkedToEngine(*sd) && e != sd->GetSelectedEngine()) return false;
  // Output units follow the input units in the slot numbering, so only this call adds the offset;
  // the others take the plain unit number.
  const int s = GetUnitSlotState(u + INPUT_UNIT_SLOTS, e);
  if (s != UNIT_TYPE_NONE) return !IsUnitKindMismatch(s, SIDE_OUTPUT) && !GetConsoleEngineLineFlag(u, SIDE_OUTPUT);
  return IsOutputUnitVirtual(u, e) || GetOutputUnitType(u) != UNIT_TYPE_NONE;
}
