/*
 * Watches the word clock of engines, consoles and unit slots, raises console messages on faults,
 * and keeps the stored clock selections in step with the chosen master. OnTick runs down the
 * hold-offs and then, through StepClockMessage, starts RunClockMonitor, whose checks return codes
 * that small tables turn into display states. Selection edits work on m_abySetup, a private copy
 * of part of the Common Setup, so they belong between Load and Store. The check methods use the
 * system data pointer without testing it; their callers must do so first. The status getters at
 * the end judge that same copy and don't load it themselves.
 */
#include "app/top_bar/word_clock_monitor.h"

#include <cstdio>

#include "app/top_bar/engine_availability.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/console_messages.h"

namespace {

CSystemData* Sd() { return CSystemData::Instance(); }

// Masters (Common Setup byte 53).
constexpr int kMasterEngineA = 0, kMasterEngineB = 1, kMasterConsole1 = 2, kMasterConsole2 = 3, kMasterUnitA = 4,
              kMasterUnitB = 20;
bool IsUnitMaster(int m) { return m == kMasterUnitA || m == kMasterUnitB; }
bool IsConsoleMaster(int m) { return m == kMasterConsole1 || m == kMasterConsole2; }

// Setup bytes, as Common Setup addresses.
constexpr int kLevelByte = 52, kMasterByte = 53, kEngineSelect = 54, kConsoleSelect = 56, kUnitSelect = 58,
              kUnitSelectStride = 16, kEngineModes = 90, kConsoleModes = 91, kUnitModes = 92, kUnitModesStride = 4;
// The select value that UpdateLineStates gives a line running on its own clock.
constexpr int kSelectOwnClock = 2;
// Select values of the master choices 0-3 of an engine and of a console.
constexpr std::array<int, 4> kEngineChoiceCodes = {0, 1, 2, 4};
// Choice 3 is stored as 4 for an engine but as 8 for a console. Code that reads a stored value
// back as a choice has to undo this, as RunClockMonitor does.
constexpr std::array<int, 4> kConsoleChoiceCodes = {0, 1, 2, 8};
// The select values of the engines' internal clocks; an engine master at or above it is not
// one of its own choices.
constexpr int kFirstForeignSelect = 5;
// Every input field (2 bits) of the mode bytes 90-99 set to one mode.
constexpr uint8_t kEveryField[3] = {0x00, 0x55, 0xAA};
// One past the last mode byte, the exclusive end of the loop in SetEveryLineMode.
constexpr int kModeBytesEnd = 100;

// Default select values of the engine and console lines by master; 255 leaves the line.
constexpr int kLeave = 255;
struct DefaultRow {
  int master;
  std::array<int, 4> value;   // engine A, engine B, console 1, console 2
};
// With console 1 as master, both engines and console 2 get 3, while console 1 keeps its own value
// because that value holds the master's choice.
constexpr std::array<DefaultRow, 6> kClockDefaultTable = {{
    {kMasterEngineA, {kLeave, kLeave, 3, 3}},
    {kMasterEngineB, {kLeave, kLeave, 4, 3}},
    {kMasterConsole1, {3, 3, kLeave, 3}},
    {kMasterConsole2, {3, 3, 5, kLeave}},
    {kMasterUnitA, {5, 5, 3, 3}},
    {kMasterUnitB, {5, 5, 4, 3}},
}};
int DefaultSelect(int master, int line) {
  for (const DefaultRow& row : kClockDefaultTable)
    if (row.master == master) return row.value[static_cast<size_t>(line)];
  return kLeave;
}

// Check codes to display states.
constexpr std::array<int, 8> kLineStates = {2, 0, 0, 3, 3, 2, 1, 1};
constexpr std::array<int, 9> kConsoleMasterStates = {2, 2, 0, 0, 0, 4, 3, 3, 1};
// Maps a line check code to a state: 1 and 2 give 0, which RunClockMonitor reports as a wrong
// clock; 3 and 4 give 3; 6 and 7 give 1. Codes outside the table count as 2, the state for nothing
// to judge.
int LineState(int code) { return code >= 0 && code < 8 ? kLineStates[static_cast<size_t>(code)] : 2; }
// The same code can mean different states by choice: code 2 is state 5 for choices 0 and 1 but
// state 0 for 2 and 3. Code 4 depends on whether the engine is the selected one, so it is settled
// before the tables are read.
int EngineMasterState(int code, int k, bool selected) {
  constexpr std::array<int, 6> kLow = {2, 3, 5, 5, 0, 1};
  constexpr std::array<int, 6> kHigh = {2, 5, 0, 3, 0, 1};
  if (code < 0 || code > 5) return 2;
  if (code == 4) return selected ? 5 : 3;
  return (k <= 1 ? kLow : kHigh)[static_cast<size_t>(code)];
}
// Code 6, a sync failure seen across both engines, is milder (5) for the selected engine than for
// the other (3). Just code 8 reaches state 1.
int UnitMasterState(int code, bool selected) {
  constexpr std::array<int, 9> kStates = {2, 2, 2, 0, 0, 3, 5, 3, 1};
  if (code < 0 || code > 8) return 2;
  if (code == 6) return selected ? 5 : 3;
  return kStates[static_cast<size_t>(code)];
}
int ConsoleMasterState(int code) {
  return code >= 0 && code < 9 ? kConsoleMasterStates[static_cast<size_t>(code)] : 2;
}

// Status bytes (Engine Status of an engine, Console Status of a console).
constexpr int kEsMeasuredBase = 2656, kEsRateKind = 68, kEsLock = 2680, kEsSync = 2684, kEsUnitLock = 2678,
              kEsUnitSync = 2682, kEsMeasuredOwn = 2676, kEsMeasuredInput = 2673, kEsMeasuredCascade = 2672,
              kEsSlotFlags = 103, kEsSlotStride = 160, kEsCardStatus = 112, kEsRunning = 78;
// Each flag has the same bit position in the lock byte and in the sync byte, so one flag can test
// both.
constexpr uint8_t kFlagOwnClock = 16, kFlagInputA = 4, kFlagInputB = 8, kFlagCascade = 1;
constexpr int kEngineSetupClockInput = 173;
constexpr int kCsLock = 160, kCsOwnClock = 161, kCsMeasuredOwn = 146, kCsMeasured = 138, kCsSync = 164,
              kCsOwnSync = 165, kCsCascade = 82, kCsLineDown = 71;
constexpr int kSetupPorts = 263;
constexpr int kPorts = 8;
constexpr int kCardSlots = 4;
constexpr int kCardPairs = 4;
// Two bits that must both be set: a status of 0x04 or 0x01 alone doesn't match, hence the
// comparison with the full mask after the AND.
constexpr uint8_t kCardSyncError = 0x05;

// First line number of each run: engines 0-1, consoles 2-3, input units 4-13 and 14-23, output
// units 24-29 and 30-35. DeviceOf and UnitLine both depend on these starts and on ten input slots
// per engine.
constexpr int kLineEngine = 0, kLineConsole = 2, kLineUnitsA = 4, kLineUnitsB = 14, kLineOutputsA = 24,
              kLineOutputsB = 30;
struct LineDevice {
  enum Kind { Engine, Console, Unit } kind;
  int index;   // engine or console
  int slot;    // unit slot 0-15
};
LineDevice DeviceOf(int line) {
  if (line < kLineConsole) return {LineDevice::Engine, line - kLineEngine, 0};
  if (line < kLineUnitsA) return {LineDevice::Console, line - kLineConsole, 0};
  if (line < kLineUnitsB) return {LineDevice::Unit, 0, line - kLineUnitsA};
  if (line < kLineOutputsA) return {LineDevice::Unit, 1, line - kLineUnitsB};
  if (line < kLineOutputsB) return {LineDevice::Unit, 0, INPUT_UNIT_SLOTS + line - kLineOutputsA};
  return {LineDevice::Unit, 1, INPUT_UNIT_SLOTS + line - kLineOutputsB};
}
// The line of unit slot s (0-9 inputs, 10-15 outputs) of engine e.
int UnitLine(int e, int s) {
  if (s < INPUT_UNIT_SLOTS) return (e ? kLineUnitsB : kLineUnitsA) + s;
  return (e ? kLineOutputsB : kLineOutputsA) + s - INPUT_UNIT_SLOTS;
}

bool SecondEngine(const CSystemData& sd) { return sd.GetCommonSetupByte(CM_SYSTEM) & 1; }
bool SecondConsole(const CSystemData& sd) { return sd.GetCommonSetupByte(CM_SYSTEM) & 2; }
int Es(const CSystemData& sd, int address, int engine) { return sd.GetEngineStatusByte(address, engine); }
bool EsBit(const CSystemData& sd, int address, int bit, int engine) { return (Es(sd, address, engine) >> bit) & 1; }
int Cs(const CSystemData& sd, int address, int console) { return sd.GetConsoleStatusByte(address, console); }
bool CsBit(const CSystemData& sd, int address, int bit, int console) { return (Cs(sd, address, console) >> bit) & 1; }
// Just the setting 1 picks input A; 0, 2 and 3 all use the flag of input B.
uint8_t LockFlag(const CSystemData& sd, int engine) {
  return (sd.GetEngineSetupByte(kEngineSetupClockInput, engine) & 3) == 1 ? kFlagInputA : kFlagInputB;
}
int SlotRateKind(const CSystemData& sd, int engine, int slot) { return Es(sd, kEsSlotFlags + kEsSlotStride * slot, engine) & 3; }
// Lock bits are packed eight slots to a byte, so slot 12 is bit 4 of byte 2679.
bool SlotLock(const CSystemData& sd, int engine, int slot) { return EsBit(sd, kEsUnitLock + slot / 8, slot % 8, engine); }
bool SlotSync(const CSystemData& sd, int engine, int slot) { return EsBit(sd, kEsUnitSync + slot / 8, slot % 8, engine); }

// Message 28 takes its input number at the "x" of "...[2TR IN DIGITAL-x]".
constexpr size_t kTwoTrackInputAt = 41;

// Leading zeros as blanks, the last digit always shown.
void PutNumber(std::string& text, size_t at, int width, int value) {
  char digits[8];
  // Right-aligns the value: 5 in width 2 becomes a blank and a 5. A value wider than the field
  // loses its last digits, since the copy below takes just the first width characters.
  std::snprintf(digits, sizeof digits, "%*d", width, value);
  // The size test keeps the write inside a text that is shorter than expected.
  for (int i = 0; i < width && at + static_cast<size_t>(i) < text.size(); ++i) text[at + static_cast<size_t>(i)] = digits[i];
}

}  // namespace

// Both ends are inclusive and depend on the rate kind: a reading of 160 passes for kind 2 but
// fails for kind 3 and for the default range, which both end at 157.
bool WordClockMonitor::IsClockInRange(int rateKind, int measured) {
  if (rateKind == 2) return measured >= 119 && measured <= 164;
  if (rateKind == 3) return measured >= 117 && measured <= 157;
  return measured >= 119 && measured <= 157;
}

// Turns a unit type into the select value its line takes: types 0, 1 and 2 become 3, 4 and 5,
// types 7 and 8 become 3 and 4, and unknown types give 0.
int WordClockMonitor::GetUnitClockValue(int t) {
  if (t >= 0 && t <= 2) return t + 3;
  switch (t) {
    case 3:
    case 4: return t;
    case 5: return 5;
    case 6: return 6;
    case 7: return 3;
    case 8: return 4;
    default: return 0;
  }
}

// ---- Timer and hold-offs ----------------------------------------------------------------

void WordClockMonitor::StartClockTimer() {
  // Safe to call repeatedly: m_bTimerStarted stops a second timer, and a call made before the
  // owner window exists does nothing, so it has to be made again later.
  CSystemData* sd = Sd();
  if (!sd || !sd->IsVirtualCmuActive() || m_bTimerStarted || !m_Owner.IsCreated()) return;
  m_Owner.SetTimer(CLOCK_MONITOR_TIMER, CLOCK_MONITOR_PERIOD_MS);
  m_bTimerStarted = true;
}

// Rounds down to whole tens, so 1234 becomes 1230. A nonzero value holds back RunClockMonitor
// until OnTick has counted it to 0.
void WordClockMonitor::SetClockHoldOff(int ms) { m_nHoldOffMs = ms / 10 * 10; }
void WordClockMonitor::SetStatusHoldOff(int ms) { m_nStatusHoldOffMs = ms / 10 * 10; }

void WordClockMonitor::OnTick() {
  // The countdowns run before the step, so a hold-off that reaches 0 lets the monitor pass run in
  // the same tick. The last stretch is clamped to 0 and can't go negative.
  for (int* countdown : {&m_nHoldOffMs, &m_nStatusHoldOffMs, &m_nRemainingMs})
    if (*countdown != 0) *countdown = *countdown > static_cast<int>(CLOCK_MONITOR_PERIOD_MS) ? *countdown - 100 : 0;
  StepClockMessage(0);
}

// ---- The setup copy ---------------------------------------------------------------------

void WordClockMonitor::Load() {
  // Overwrites edits not yet stored. Without system data the copy keeps its former bytes, but the
  // change mark is still cleared.
  if (CSystemData* sd = Sd()) sd->GetCommonSetupStr(kSetupFirst, m_abySetup.data(), kSetupBytes);
  m_bChanged = false;
}

void WordClockMonitor::Store() {
  CSystemData* sd = Sd();
  // The write goes out just when something changed and the console number is 0; in other cases the
  // edits are dropped.
  if (sd && m_bChanged && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0) {
    if (sd->SetCommonSetupStr(kSetupFirst, m_abySetup.data(), kSetupBytes)) {
      // After a successful send the local image is updated as well, under its lock, so it holds
      // the same bytes as were sent.
      std::lock_guard lock(sd->m_csImages);
      std::copy(m_abySetup.begin(), m_abySetup.end(), sd->m_abyCommonSetup + kSetupFirst);
    }
  }
  m_bChanged = false;
}

// Reads a line's two-bit mode. For slot 6 of engine B the byte is 92 + 4 + 1 = 97 and the field 2,
// so the value is shifted down by 4.
int WordClockMonitor::LineMode(int line) const {
  const LineDevice d = DeviceOf(line);
  int byte = 0;
  int field = 0;
  switch (d.kind) {
    case LineDevice::Engine: byte = kEngineModes, field = d.index; break;
    case LineDevice::Console: byte = kConsoleModes, field = d.index; break;
    case LineDevice::Unit: byte = kUnitModes + kUnitModesStride * d.index + d.slot / 4, field = d.slot % 4; break;
  }
  return (m_abySetup[static_cast<size_t>(byte - kSetupFirst)] >> (2 * field)) & 3;
}

namespace {
// Where a line's select value stands in the setup copy.
size_t SelectIndex(int line) {
  // Select values take one byte per line: engines at 54-55, consoles at 56-57, units of engine A
  // at 58-73 and of engine B at 74-89. Slot 12 of engine B is 58 + 16 + 12 = 86.
  const LineDevice d = DeviceOf(line);
  const int byte = d.kind == LineDevice::Engine    ? kEngineSelect + d.index
                   : d.kind == LineDevice::Console ? kConsoleSelect + d.index
                                                   : kUnitSelect + kUnitSelectStride * d.index + d.slot;
  return static_cast<size_t>(byte - WordClockMonitor::kSetupFirst);
}
}  // namespace

int WordClockMonitor::Select(int line) const { return m_abySetup[SelectIndex(line)]; }

void WordClockMonitor::SetSelect(int line, int value) {
  uint8_t& b = m_abySetup[SelectIndex(line)];
  // An equal value doesn't mark the copy as changed, so the refresh at the end of a monitor pass
  // sends nothing when the lines are already right.
  if (b == value) return;
  b = static_cast<uint8_t>(value);
  m_bChanged = true;
}

void WordClockMonitor::RefreshClockLines() {
  CSystemData* sd = Sd();
  if (!sd || !sd->IsVirtualCmuActive()) return;
  Load();
  UpdateLineStates();
  Store();
}

// Recomputes the select value of each line from its mode, the master and the unit types, working
// on the loaded copy. It leaves the copy alone unless the selected engine's running byte is 1.
void WordClockMonitor::UpdateLineStates() {
  CSystemData* sd = Sd();
  if (!sd || Es(*sd, kEsRunning, sd->GetSelectedEngine()) != 1) return;
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  const int selected = sd->GetSelectedEngine();
  const bool available = IsEngineAvailable(*sd, -1);
  const int consoleNumber = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) ? 1 : 0;
  // Without a second engine, or with its line-down bit set, the unit types of engine A stand in
  // for those of engine B.
  const bool borrowTypes = !SecondEngine(*sd) || CsBit(*sd, kCsLineDown, 1, consoleNumber);
  for (int line = 0; line < kLines; ++line) {
    const LineDevice d = DeviceOf(line);
    if (line == 1 && !SecondEngine(*sd)) continue;
    // Skips the lines whose select value is the master's own choice; recomputing them would
    // overwrite what the user picked.
    if (line < kLineUnitsA && DefaultSelect(master, line) == kLeave) continue;
    // With a unit master, the first input slot of each engine stores the master's choice as 7 plus
    // the pair, so it must survive this loop.
    if ((line == kLineUnitsA || line == kLineUnitsB) && IsUnitMaster(master)) continue;
    const bool own = (d.kind != LineDevice::Console && d.index == selected) || (d.kind == LineDevice::Console && d.index == 0);
    if (own && !available) continue;
    const int mode = LineMode(line);
    int value = 0;
    // Mode 2 forces the own clock. In mode 1 the check codes 4 and 6, which make IsLineClockOk
    // false, both mean the line is running on its own clock.
    if (mode == 2 || (mode == 1 && !IsLineClockOk(line))) {
      value = kSelectOwnClock;
    } else if (d.kind != LineDevice::Unit) {
      value = DefaultSelect(master, line);
    } else {
      const int typeEngine = d.index == 1 && borrowTypes ? 0 : d.index;
      value = GetUnitClockValue(Es(*sd, 80 + d.slot, typeEngine));
      // The first output slot takes over the first input slot's select value when both report the
      // same status word, replacing the value derived from its type.
      if (IsUnitMaster(master) && d.slot == INPUT_UNIT_SLOTS &&
          GetUnitSlotStatusWord(INPUT_UNIT_SLOTS, d.index) == GetUnitSlotStatusWord(0, d.index))
        value = Select(d.index ? kLineUnitsB : kLineUnitsA);
    }
    SetSelect(line, value);
  }
}

// Makes an engine the clock master with choice 0-3 in the loaded copy; other choices are ignored.
// The caller stores the result.
void WordClockMonitor::SelectEngineMaster(int choice, int e) {
  CSystemData* sd = Sd();
  if (!sd || choice < 0 || choice > 3) return;
  const int v = kEngineChoiceCodes[static_cast<size_t>(choice)];
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  const int mine = Select(kLineEngine + e);
  const bool second = SecondEngine(*sd);
  if (master == e && mine == v) return;
  // With two engines, the request also counts as met when the other engine is master and engine e
  // already holds select value 2.
  if (second && (master == kMasterEngineA || master == kMasterEngineB) && mine == v && (master == e || v == 2)) return;
  // Both engines get the same select value, whichever of them becomes master. UpdateLineStates
  // won't touch these two lines while an engine is master.
  SetSelect(kLineEngine, v);
  SetSelect(kLineEngine + 1, v);
  // With two engines the selected one becomes master, except that choice 2 asked for engine B goes
  // to engine A. With one engine, the master is the engine that was asked for.
  int next = 0;
  if (e == 0) {
    next = second ? sd->GetSelectedEngine() : kMasterEngineA;
  } else if (choice == 2) {
    next = kMasterEngineA;
  } else {
    next = second ? sd->GetSelectedEngine() : kMasterEngineB;
  }
  m_abySetup[kMasterByte - kSetupFirst] = static_cast<uint8_t>(next);
  m_bChanged = true;
  UpdateLineStates();
}

void WordClockMonitor::SelectUnitMaster(int choice, int e) {
  CSystemData* sd = Sd();
  if (!sd) return;
  const int master = e ? kMasterUnitB : kMasterUnitA;
  // Choices are card pairs from 0, stored as 7 and up, so pair 2 becomes 9.
  const int value = choice + 7;
  const int compared = SecondEngine(*sd) ? kLineUnitsB : (e ? kLineUnitsB : kLineUnitsA);
  if (m_abySetup[kMasterByte - kSetupFirst] == master && Select(compared) == value) return;
  m_abySetup[kMasterByte - kSetupFirst] = static_cast<uint8_t>(master);
  // Sets the first input and first output slot of both engines. The following UpdateLineStates
  // keeps the input slots but may recompute the output slots, so the master byte has to be set
  // before it runs.
  for (int line : {kLineUnitsA, kLineUnitsB, kLineOutputsA, kLineOutputsB}) SetSelect(line, value);
  m_bChanged = true;
  UpdateLineStates();
}

// Console 0 is master value 2 and console 1 is 3. Just the chosen console's line is set by hand;
// the other lines follow from the master in UpdateLineStates.
void WordClockMonitor::SelectConsoleMaster(int choice, int c) {
  if (choice < 0 || choice > 3 || c < 0 || c > 1) return;
  const int master = kMasterConsole1 + c;
  const int v = kConsoleChoiceCodes[static_cast<size_t>(choice)];
  const int line = kLineConsole + c;
  if (m_abySetup[kMasterByte - kSetupFirst] == master && Select(line) == v) return;
  m_abySetup[kMasterByte - kSetupFirst] = static_cast<uint8_t>(master);
  SetSelect(line, v);
  m_bChanged = true;
  UpdateLineStates();
}

void WordClockMonitor::SetEveryLineMode(int mode) {
  // The engines' and consoles' bytes hold two fields each, the units' bytes four.
  for (int a = kEngineModes; a < kModeBytesEnd; ++a) {
    // Mode 2 gives 0xAA for a unit byte but 0x0A for the engine and console bytes, whose upper
    // four bits are cleared. The mode indexes kEveryField, so it must be 0, 1 or 2.
    const uint8_t fields = a < kUnitModes ? kEveryField[mode] & 0x0F : kEveryField[mode];
    SetupByte(a) = fields;
  }
  m_bChanged = true;
}

// Puts every line in mode 1 and keeps the present master if it is an engine with one of its own
// choices; otherwise engine A with choice 0 takes over.
void WordClockMonitor::InitClockBasic() {
  Load();
  // Writing through SetupByte doesn't mark the copy as changed; SetEveryLineMode on the next line
  // does, and without it Store could drop this byte.
  SetupByte(kLevelByte) = 0;
  SetEveryLineMode(1);
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  if ((master == kMasterEngineA || master == kMasterEngineB) && Select(kLineEngine + master) < kFirstForeignSelect) {
    UpdateLineStates();
  } else {
    SelectEngineMaster(0, 0);
  }
  Store();
}

// Puts every line in mode 2 and asks for choice 2 on the first available engine, A before B. With
// neither available the master stays and just the lines are recomputed.
void WordClockMonitor::InitClockAdvanced() {
  Load();
  SetupByte(kLevelByte) = 1;
  SetEveryLineMode(2);
  CSystemData* sd = Sd();
  if (sd && IsEngineAvailable(*sd, 0)) {
    SelectEngineMaster(2, 0);
  } else if (sd && IsEngineAvailable(*sd, 1)) {
    SelectEngineMaster(2, 1);
  } else {
    UpdateLineStates();
  }
  Store();
}

// An address outside the copy yields a shared spare byte reset to 0 on each call, so such reads
// give 0 and such writes are lost without harming the copy.
uint8_t& WordClockMonitor::SetupByte(int address) {
  static uint8_t outside = 0;
  if (address < kSetupFirst || address >= kSetupFirst + kSetupBytes) return outside = 0;
  return m_abySetup[static_cast<size_t>(address - kSetupFirst)];
}

// With two engines, applies the stored master's choice again but names the opposite engine. Unit
// master A with value 8 becomes choice 1 on engine B: master 20, value 8. Console masters and
// single-engine systems stay as they are.
void WordClockMonitor::RestoreClockMaster() {
  CSystemData* sd = Sd();
  if (!sd) return;
  Load();
  if (SecondEngine(*sd)) {
    // Turns the stored engine value 4 back into choice 3. Values above 4 pass through and are
    // rejected by SelectEngineMaster.
    auto choice = [](int value) { return value == 4 ? 3 : value; };
    switch (m_abySetup[kMasterByte - kSetupFirst]) {
      case kMasterEngineA: SelectEngineMaster(choice(Select(kLineEngine)), 1); break;
      case kMasterEngineB: SelectEngineMaster(choice(Select(kLineEngine + 1)), 0); break;
      case kMasterUnitA: SelectUnitMaster(Select(kLineUnitsA) - 7, 1); break;
      case kMasterUnitB: SelectUnitMaster(Select(kLineUnitsB) - 7, 0); break;
      default: break;
    }
  }
  Store();
}

// ---- Checks -----------------------------------------------------------------------------

bool WordClockMonitor::Gated(int engine) const {
  // True when the engine's status can't be used: on a PC console link that is the engine's
  // line-down bit, otherwise the offline flag.
  const CSystemData& sd = *Sd();
  if (sd.m_byOwnId == LINK_ID_PC_CONSOLE) return CsBit(sd, kCsLineDown, engine, 0);
  return sd.m_bOffline != 0;
}

// The console port of an engine's clock from Console Setup byte 263: bits 0-1 minus 1 for
// engine A, bits 2-3 plus 1 for engine B; -1 when the setting names no port.
int WordClockMonitor::ConsolePort(int console, int engine) const {
  // With the byte at 0x05 both fields are 1, giving port 0 for engine A and port 2 for engine B. A
  // field of 0 gives -1 for engine A, which callers must catch before indexing status bytes.
  const int ports = Sd()->GetConsoleSetupByte(kSetupPorts, console);
  const int p = engine ? ((ports >> 2) & 3) + 1 : (ports & 3) - 1;
  return p >= 0 && p < kPorts ? p : -1;
}

// Returns 0 for nothing to check, 2 for no lock or a rate out of range, 3 for lock without sync, 4
// for a faulty own clock, 6 for a good own clock and 7 for a good outside clock. The console and
// unit line checks use a similar scale.
int WordClockMonitor::CheckEngineLineClock(int e, bool forced) const {
  const CSystemData& sd = *Sd();
  if (Gated(e) || (e == 1 && IsEngineOnlyLink(sd))) return 0;
  const bool own = Es(sd, kEsLock, e) & kFlagOwnClock;
  // A forced check asks just whether the own clock is present, without looking at mode, rate or
  // sync.
  if (forced) return own ? 6 : 1;
  const int mode = LineMode(kLineEngine + e);
  if (mode > 2) return 0;
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  int code = 1;
  if (mode == 1 && own) {
    code = 6;
  } else if (master >= kMasterEngineA && master <= kMasterConsole2) {
    code = (Es(sd, kEsLock, e) & LockFlag(sd, e)) ? 7 : 2;
  } else if (IsUnitMaster(master)) {
    code = EsBit(sd, kEsUnitLock, 0, e) ? 7 : 2;
  }
  // A lock alone isn't enough under a console or unit master: the source's measured rate and sync
  // are checked too, and the first failure sets the code. Under an engine master, 7 stands on the
  // lock alone.
  if (code == 7 && IsConsoleMaster(master)) {
    const int p = ConsolePort(0, e);
    if (p < 0) return 0;
    if (!IsClockInRange(sd.GetCommonSetupByte(CM_SAMPLING_MODE), Cs(sd, kCsMeasured + p, 0))) return 2;
    if (!CsBit(sd, kCsSync, p, 0)) return 3;
  } else if (code == 7 && IsUnitMaster(master)) {
    if (!IsClockInRange(SlotRateKind(sd, e, 0), Es(sd, kEsMeasuredBase, e))) return 2;
    if (!EsBit(sd, kEsUnitSync, 0, e)) return 3;
  } else if (code == 6) {
    if (!IsClockInRange(Es(sd, kEsRateKind, e), Es(sd, kEsMeasuredOwn, e)) || !(Es(sd, kEsSync, e) & kFlagOwnClock))
      return 4;
  }
  return code;
}

int WordClockMonitor::CheckConsoleLineClock(int c, bool forced) const {
  const CSystemData& sd = *Sd();
  const int e = sd.GetSelectedEngine();
  if (Gated(e) || IsEngineOnlyLink(sd)) return 0;
  // The second console is skipped when it isn't configured or its line-down bit is set.
  if (c == 1 && (!SecondConsole(sd) || CsBit(sd, kCsLineDown, 3, 0))) return 0;
  // The port setting holds two bits per engine, and the field of the selected engine must be 1 or
  // 2 for there to be a clock to judge.
  const int x = (sd.GetConsoleSetupByte(kSetupPorts, c) >> (e ? 2 : 0)) & 3;
  if (x != 1 && x != 2) return 0;
  const int p = ConsolePort(c, e);
  if (p < 0) return 0;
  const bool own = CsBit(sd, kCsOwnClock, 0, c);
  if (forced) return own ? 6 : 1;
  int code = 0;
  if (LineMode(kLineConsole + c) == 1 && own) {
    code = 6;
  } else {
    code = CsBit(sd, kCsLock, p, c) ? 7 : 2;
  }
  const int rate = sd.GetCommonSetupByte(CM_SAMPLING_MODE);
  if (code == 7) {
    if (!IsClockInRange(rate, Cs(sd, kCsMeasured + p, c))) return 2;
    if (!CsBit(sd, kCsSync, p, c)) return 3;
  } else if (code == 6) {
    // An own clock out of range gives 1, which LineState turns into 0, while missing sync gives 4
    // and so state 3.
    if (!IsClockInRange(rate, Cs(sd, kCsMeasuredOwn, c))) return 1;
    if (!CsBit(sd, kCsSync, p, c) || !CsBit(sd, kCsOwnSync, 0, c)) return 4;
  }
  return code;
}

int WordClockMonitor::CheckUnitLineClock(int e, int s, bool forced) const {
  const CSystemData& sd = *Sd();
  const int state = GetUnitSlotState(s, e);
  // An empty slot gives 5 if a unit type is set for it and 0 if not. LineState maps both to 2, so
  // neither raises a message.
  if (state == UNIT_TYPE_NONE) return GetSlotUnitType(s) != UNIT_TYPE_NONE ? 5 : 0;
  const bool own = EsBit(sd, kEsSlotFlags + kEsSlotStride * s, 3, e);
  if (forced) return own ? 6 : 1;
  int code = 0;
  if (LineMode(UnitLine(e, s)) == 1 && own) {
    code = 6;
  } else {
    code = SlotLock(sd, e, s) ? 7 : 2;
  }
  if (code == 7) {
    if (!IsClockInRange(SlotRateKind(sd, e, s), Es(sd, kEsMeasuredBase + s, e))) return 2;
    if (!SlotSync(sd, e, s)) return 3;
  } else if (code == 6) {
    if (!SlotSync(sd, e, s) || !EsBit(sd, kEsSlotFlags + kEsSlotStride * s, 2, e)) return 4;
  }
  return code;
}

int WordClockMonitor::CheckLine(int line) const {
  const LineDevice d = DeviceOf(line);
  switch (d.kind) {
    case LineDevice::Engine: return CheckEngineLineClock(d.index, false);
    case LineDevice::Console: return CheckConsoleLineClock(d.index, false);
    default: return CheckUnitLineClock(d.index, d.slot, false);
  }
}

// False for 4 and 6, the codes of a line on its own clock, whether or not that clock is good. A
// line without lock (2) still counts as true here.
bool WordClockMonitor::IsLineClockOk(int line) const {
  const int code = CheckLine(line);
  return code != 4 && code != 6;
}

int WordClockMonitor::CheckEngineMasterClock(int e, int k) const {
  const CSystemData& sd = *Sd();
  const int selected = sd.GetSelectedEngine();
  // Choices 0 and 1 are judged just when they equal the selected engine's stored value. Choice 2
  // or 3 is let through, since it is tested on its own flags below and 3 is stored as 4.
  if (k != Select(kLineEngine + selected) && k != 2 && k != 3) return 1;
  if (k == 2 || k == 3) {
    const uint8_t flag = k == 2 ? kFlagOwnClock : kFlagCascade;
    const int measured = Es(sd, k == 2 ? kEsMeasuredOwn : kEsMeasuredCascade, e);
    if (!(Es(sd, kEsLock, e) & flag) || !IsClockInRange(Es(sd, kEsRateKind, e), measured)) return 2;
    if (!(Es(sd, kEsSync, e) & flag)) return 3;
  }
  // The selected engine needs no comparison with the other one; the tests below are for an engine
  // that isn't selected.
  if (e == selected || k > 3) return 5;
  if (k <= 1) {
    for (int s = 0; s < UNIT_SLOTS; ++s) {
      // Just slots with a unit on both engines are compared. One of them out of sync on either
      // engine is enough for code 4.
      if (GetUnitSlotState(s, 0) == UNIT_TYPE_NONE || GetUnitSlotState(s, 1) == UNIT_TYPE_NONE) continue;
      if (!SlotSync(sd, 0, s) || !SlotSync(sd, 1, s)) return 4;
    }
    return 5;
  }
  const uint8_t flag = k == 2 ? kFlagOwnClock : kFlagCascade;
  return (Es(sd, kEsSync, 1 - e) & flag) ? 5 : 3;
}

// The tests run from the unit itself to finer faults, and the first failure decides the code: unit
// state, card type, lock and rate, the pair's status, sync, then sync on both engines. k is the
// pair 0-3 and picks a status byte of the first card.
int WordClockMonitor::CheckUnitMasterClock(int e, int k) const {
  const CSystemData& sd = *Sd();
  const int state = GetUnitSlotState(0, e);
  if (state < 5 || state > 8) return 1;
  const int card = GetInputUnitCardType(0, 0);
  if (card != 5 && card != 1 && card != 2) return 2;
  if (!EsBit(sd, kEsUnitLock, 0, e) || !IsClockInRange(SlotRateKind(sd, e, 0), Es(sd, kEsMeasuredBase, e))) return 3;
  if (!EsBit(sd, kEsCardStatus + k, 2, e)) return 4;
  if (!EsBit(sd, kEsUnitSync, 0, e)) return 5;
  if (e != sd.GetSelectedEngine() && (!EsBit(sd, kEsUnitSync, 0, 0) || !EsBit(sd, kEsUnitSync, 0, 1))) return 6;
  // Bit 0 of the pair's status is the last test: clear gives 8, the good code, and set gives 7.
  if (!EsBit(sd, kEsCardStatus + k, 0, e)) return 8;
  return 7;
}

int WordClockMonitor::CheckConsoleMasterClock(int c, int k) const {
  const CSystemData& sd = *Sd();
  const int e = sd.GetSelectedEngine();
  // Gated as the console line check: without a console its status tells nothing.
  if (Gated(e) || IsEngineOnlyLink(sd)) return 1;
  if (c == 1 && (!SecondConsole(sd) || CsBit(sd, kCsLineDown, 3, 0))) return 1;
  const int x = (sd.GetConsoleSetupByte(kSetupPorts, c) >> (c == 0 && e == 1 ? 2 : 0)) & 3;
  if (x != 1 && x != 2) return 1;
  const int p = ConsolePort(c, c == 0 ? e : 0);
  if (p < 0) return 1;
  // The second console is judged by its own lock bits, the first by the lock flag of the selected
  // engine.
  const bool locked = c == 1 ? CsBit(sd, kCsLock, x == 1 ? 0 : 1, c) : (Es(sd, kEsLock, e) & LockFlag(sd, e)) != 0;
  if (!locked) return 2;
  if (k > 3) return 8;
  const int rate = sd.GetCommonSetupByte(CM_SAMPLING_MODE);
  const bool inRange = IsClockInRange(rate, Cs(sd, kCsMeasured + p, c));
  if (k <= 1 && inRange) {
    if (k != Select(kLineConsole + c) && k != 2) return 6;
    return CsBit(sd, kCsSync, p, c) ? 8 : 6;
  }
  if (k == 2 && CsBit(sd, kCsOwnClock, 0, c) && inRange && IsClockInRange(rate, Cs(sd, kCsMeasuredOwn, c))) {
    if (!CsBit(sd, kCsSync, p, c)) return 6;
    return CsBit(sd, kCsOwnSync, 0, c) ? 8 : 6;
  }
  // Choice 3 needs the console's cascade bits. Lock without bit 2 gives 4, the digital two-track
  // setting gives 5, and bit 0 set at the end gives 7 instead of the good 8.
  if (k == 3 && CsBit(sd, kCsOwnClock, 3, c)) {
    if (!CsBit(sd, kCsCascade, 2, c)) return 4;
    if (inRange) {
      if (sd.GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, 0, c)) return 5;
      if (!CsBit(sd, kCsSync, p, c)) return 6;
      if (!CsBit(sd, kCsCascade, 0, c)) return 8;
      return 7;
    }
  }
  // Reached when the rate is out of range or the chosen source's presence bit is clear.
  return 3;
}

// Judges the engine's configured clock input whatever the line mode: 2 without lock or in-range
// rate, 3 without sync, 7 when good. GetSlotLockState answers likewise for a unit slot, so
// LineState can read both.
int WordClockMonitor::GetEngineLockState(int e) const {
  const CSystemData& sd = *Sd();
  const uint8_t flag = LockFlag(sd, e);
  const int input = sd.GetEngineSetupByte(kEngineSetupClockInput, e) & 3;
  if (!(Es(sd, kEsLock, e) & flag) || !IsClockInRange(Es(sd, kEsRateKind, e), Es(sd, kEsMeasuredInput + input, e))) return 2;
  return (Es(sd, kEsSync, e) & flag) ? 7 : 3;
}

int WordClockMonitor::GetSlotLockState(int e, int s) const {
  const CSystemData& sd = *Sd();
  if (!SlotLock(sd, e, s) || !IsClockInRange(SlotRateKind(sd, e, s), Es(sd, kEsMeasuredBase + s, e))) return 2;
  return SlotSync(sd, e, s) ? 7 : 3;
}

bool WordClockMonitor::SlotPresent(int e, int s) const {
  const int state = GetUnitSlotState(s, e);
  const int side = s >= INPUT_UNIT_SLOTS ? 1 : 0;
  const int unit = side ? s - INPUT_UNIT_SLOTS : s;
  // Inputs and outputs are numbered separately from 0, so slot 12 is asked about as output unit 2.
  const int controllable = side ? IsOutputUnitControllable(unit, e) : IsInputUnitControllable(unit, e);
  return state != UNIT_TYPE_NONE && !IsUnitKindMismatch(state, side) && controllable;
}

bool WordClockMonitor::SlotUsable(int e, int s) const {
  const int side = s >= INPUT_UNIT_SLOTS ? 1 : 0;
  return SlotPresent(e, s) && !IsUnitSlotSkipped(side ? s - INPUT_UNIT_SLOTS : s, side);
}

// Raises at most one message for a slot and returns true if it did. Loss of sync on the unit
// itself comes first, then its cards in order.
bool WordClockMonitor::CheckUnitSync(int s) {
  CSystemData& sd = *Sd();
  const int e = sd.GetSelectedEngine();
  if (!sd.GetConsoleSetupBit(CS_MESSAGE_FILTER, 1, 0) || !SlotPresent(e, s)) return false;
  const bool output = s >= INPUT_UNIT_SLOTS;
  const int unit = output ? s - INPUT_UNIT_SLOTS + 1 : s + 1;
  if (LineState(GetSlotLockState(e, s)) == 3) {
    RaiseClockMessage(CLOCK_MSG_SYNC_ERROR, ClockDevice::Unit, s);
    return true;
  }
  const int state = GetUnitSlotState(s, e);
  if (state < 5 || state > 8) return false;
  for (int k = 0; k < kCardSlots; ++k) {
    const int type = output ? GetOutputUnitCardType(s - INPUT_UNIT_SLOTS, k) : GetInputUnitCardType(s, k);
    // Cards are numbered 1-4 for unit states 5 and 7 and 5-8 for states 6 and 8.
    const int cardSlot = state != 5 && state != 7 ? k + 5 : k + 1;
    const int base = kEsSlotStride * s + kEsCardStatus + kCardPairs * k;
    // Card types 1 and 5 report through the first status byte alone, while type 2 has one byte for
    // each channel pair.
    if ((type == 1 || type == 5) && (Es(sd, base, e) & kCardSyncError) == kCardSyncError) {
      RaiseClockMessage(CLOCK_MSG_CARD_SYNC, ClockDevice::Unit, s, {unit, cardSlot, 0, 0});
      return true;
    }
    if (type != 2) continue;
    for (int j = 0; j < kCardPairs; ++j) {
      if ((Es(sd, base + j, e) & kCardSyncError) != kCardSyncError) continue;
      // The pair index becomes two channel numbers: j = 1 names channels 3 and 4.
      RaiseClockMessage(CLOCK_MSG_CHANNEL_SYNC, ClockDevice::Unit, s, {unit, cardSlot, 2 * j + 1, 2 * j + 2});
      return true;
    }
  }
  return false;
}

bool WordClockMonitor::Check2TrDigitalSync(int i) {
  CSystemData& sd = *Sd();
  if (!sd.GetConsoleSetupBit(CS_MESSAGE_FILTER, 1, 0)) return false;
  // Inputs 0 and 1 are passed over when their source byte has its low two bits at 0 or bit 0x10
  // set; inputs 2 to 5 when their digital two-track bit is set.
  if (i <= 1) {
    const int source = sd.GetConsoleSetupByte(CS_TWO_TRACK_IN + i, 0);
    if ((source & 3) == 0 || (source & 0x10)) return false;
  } else if (sd.GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, i - 2, 0)) {
    return false;
  }
  // Input i uses bit i + 1, because bit 0 belongs to the console's own clock. A fault is a lock
  // bit that is set while the sync bit is clear.
  if (!CsBit(sd, kCsOwnClock, i + 1, 0) || CsBit(sd, kCsOwnSync, i + 1, 0) || IsEngineOnlyLink(sd)) return false;
  RaiseClockMessage(CLOCK_MSG_2TR_SYNC, ClockDevice::Console, 0, {i + 1, 0, 0, 0});
  return true;
}

// ---- The monitor pass and its messages ----------------------------------------------------

void WordClockMonitor::RunClockMonitor() {
  CSystemData* sd = Sd();
  if (!sd || m_nHoldOffMs != 0 || m_nStatusHoldOffMs != 0 || !sd->IsVirtualCmuActive()) return;
  const int e = sd->GetSelectedEngine();
  if (Gated(e)) return;
  Load();
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  bool raised = false;
  // Under a console or unit master the engines are followers, so their lines are checked.
  // Otherwise the selected engine is judged as the master itself.
  if (master > kMasterEngineB) {
    for (int c = 0; c < (SecondEngine(*sd) ? 2 : 1); ++c) {
      if (LineState(CheckEngineLineClock(c, false)) != 0) continue;
      RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Engine, c);
      raised = true;
    }
  } else {
    const int k = Select(kLineEngine + e) == 4 ? 3 : Select(kLineEngine + e);
    const int state = EngineMasterState(CheckEngineMasterClock(e, k), k, true);
    if (state == 0 || state == 3) {
      RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Engine, e);
      raised = true;
    }
  }
  if (!raised) {
    int first = 0;
    if (IsUnitMaster(master)) {
      // Slot 0 is judged here as the master, so the follower loop starts at slot 1.
      first = 1;
      const int state = UnitMasterState(CheckUnitMasterClock(e, Select(e ? kLineUnitsB : kLineUnitsA) - 7), true);
      if ((state == 0 || state == 2 || state == 3) && SlotUsable(e, 0)) {
        RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Unit, 0);
        raised = true;
      }
    }
    for (int s = first; s < UNIT_SLOTS && !raised; ++s) {
      if (!SlotUsable(e, s) || LineState(CheckUnitLineClock(e, s, false)) != 0) continue;
      RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Unit, s);
      raised = true;
    }
  }
  if (!raised) {
    if (IsConsoleMaster(master)) {
      // A stored console value of 8 means choice 3 and is turned back in the call below.
      const int k = m_abySetup[static_cast<size_t>(kConsoleSelect + master - kMasterConsole1 - kSetupFirst)];
      const int state = ConsoleMasterState(CheckConsoleMasterClock(e, k == 8 ? 3 : k));
      // The master console is named: console 1 for master 2, console 2 for master 3.
      if (state == 0 || state == 3) RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Console, master - kMasterConsole1);
    } else {
      for (int c = 0; c < 2; ++c) {
        if (LineState(CheckConsoleLineClock(c, false)) != 0) continue;
        RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Console, c);
        break;
      }
    }
  }
  bool syncRaised = false;
  // Sync faults are looked for even after a wrong clock was raised; RaiseClockMessage then decides
  // which message stays. The slot check comes first in the OR so that later slots are still
  // tested.
  for (int s = 0; s < UNIT_SLOTS; ++s)
    if (GetUnitSlotState(s, e) != UNIT_TYPE_NONE) syncRaised = CheckUnitSync(s) || syncRaised;
  if (!syncRaised && LineState(GetEngineLockState(e)) == 3) {
    RaiseClockMessage(CLOCK_MSG_SYNC_ERROR, ClockDevice::Console, e);
    syncRaised = true;
  }
  for (int i = 0; i < 6 && !syncRaised; ++i) syncRaised = Check2TrDigitalSync(i);
  // Runs last and loads the setup afresh, so the checks above judged the selections as they stood
  // before this update.
  RefreshClockLines();
}

void WordClockMonitor::RaiseClockMessage(int n, ClockDevice device, int number, const std::array<int, 4>& fields) {
  if (n < CLOCK_MSG_WRONG_CLOCK || n > CLOCK_MSG_2TR_SYNC) return;
  const int priority = static_cast<int>(ConsoleMessageTable[n].priority);
  // A message in its last second may be replaced by one of equal or lower rank.
  const bool ending = m_nRemainingMs <= 1000;
  if (n != CLOCK_MSG_WRONG_CLOCK) {
    // Messages other than the wrong clock compare table priorities, and need a higher one unless
    // the current message is ending.
    const int current = static_cast<int>(ConsoleMessageTable[m_nMessage].priority);
    if (!(priority > current || ending)) return;
    m_nRank = priority;
  } else {
    const int kind = static_cast<int>(device);
    // A wrong clock replaces another wrong clock just for a higher device kind, or for the same
    // kind when the old one is ending. It takes over from other messages without a test.
    if (m_nMessage == CLOCK_MSG_WRONG_CLOCK && !(kind > m_nRank || (kind == m_nRank && ending))) return;
    m_nRank = kind;
  }
  m_nMessage = n;
  std::string text = ConsoleMessageTable[n].text;
  if (n == CLOCK_MSG_WRONG_CLOCK || n == CLOCK_MSG_SYNC_ERROR) {
    char name[24] = {};
    switch (device) {
      case ClockDevice::Console: std::snprintf(name, sizeof name, "CONSOLE %d", number + 1); break;
      case ClockDevice::Engine: std::snprintf(name, sizeof name, "ENGINE %c", number ? 'B' : 'A'); break;
      case ClockDevice::Unit:
        if (number < INPUT_UNIT_SLOTS) {
          std::snprintf(name, sizeof name, "INPUT UNIT-%d", number + 1);
        } else {
          std::snprintf(name, sizeof name, "OUTPUT UNIT-%d", number - INPUT_UNIT_SLOTS + 1);
        }
        break;
    }
    // Keeps the fixed start of the table text, 18 or 12 characters, and puts the device name and
    // closing bracket after it. These lengths and the positions below depend on the table's
    // wording and must change with it.
    text.resize(n == CLOCK_MSG_WRONG_CLOCK ? 18 : 12);
    text += name;
    text += ']';
  } else if (n == CLOCK_MSG_2TR_SYNC) {
    PutNumber(text, kTwoTrackInputAt, 1, fields[0]);
  } else {
    PutNumber(text, 31, 2, fields[0]);
    PutNumber(text, 39, 1, fields[1]);
    if (n == CLOCK_MSG_CHANNEL_SYNC) {
      PutNumber(text, 44, 1, fields[2]);
      PutNumber(text, 46, 1, fields[3]);
    }
  }
  m_strText = text;
  StepClockMessage(1);
}

void WordClockMonitor::StepClockMessage(int raised) {
  CSystemData* sd = Sd();
  // Offline, messages are neither shown nor expired, and no monitor pass runs.
  if (!sd || sd->m_bOffline) return;
  if (raised) {
    // The console's echo of the message reaches the message pane.
    sd->ShowMessage(m_nMessage, m_strText.c_str());
    m_nRemainingMs = static_cast<int>(ConsoleMessageTable[m_nMessage].seconds) * 1000;
    return;
  }
  // Clears the message and its rank before the pass, so a fault that persists can be raised again
  // and one that is gone simply lapses.
  if (m_nRemainingMs <= 1000) m_nMessage = m_nRank = 0;
  RunClockMonitor();
}

// ---- Lamp codes of the WORD CLOCK page ---------------------------------------------------

int WordClockMonitor::GetEngineMasterStatus(int e, int k) const {
  const CSystemData* sd = Sd();
  const int master = m_abySetup[kMasterByte - kSetupFirst];
  if (!sd || e < 0 || e > 1 || k < 0 || k > 3) return CLOCK_LAMP_NONE;
  // A lamp belongs just to the choice in force: with engine A as master and select value 4, choice
  // 3 gets a state and the others get none.
  if ((master != kMasterEngineA && master != kMasterEngineB) ||
      Select(kLineEngine + e) != kEngineChoiceCodes[static_cast<size_t>(k)])
    return CLOCK_LAMP_NONE;
  return EngineMasterState(CheckEngineMasterClock(e, k), k, e == sd->GetSelectedEngine());
}

int WordClockMonitor::GetSlotMasterStatus(int e, int pair) const {
  const CSystemData* sd = Sd();
  if (!sd || e < 0 || e > 1 || pair < 0 || pair >= kCardPairs) return CLOCK_LAMP_NONE;
  // Pairs are stored from 7, so value 9 lights pair 2.
  if (!IsUnitMaster(m_abySetup[kMasterByte - kSetupFirst]) || Select(e ? kLineUnitsB : kLineUnitsA) != pair + 7)
    return CLOCK_LAMP_NONE;
  return UnitMasterState(CheckUnitMasterClock(e, pair), e == sd->GetSelectedEngine());
}

int WordClockMonitor::GetConsoleMasterStatus(int c, int k) const {
  if (!Sd() || c < 0 || c > 1 || k < 0 || k > 3) return CLOCK_LAMP_NONE;
  // The choice is compared in its stored form, so choice 3 matches a select value of 8.
  if (m_abySetup[kMasterByte - kSetupFirst] != kMasterConsole1 + c ||
      Select(kLineConsole + c) != kConsoleChoiceCodes[static_cast<size_t>(k)])
    return CLOCK_LAMP_NONE;
  return ConsoleMasterState(CheckConsoleMasterClock(c, k));
}

// An input lamp shows the line check of the input in force: AUTO follows the master, the
// word-clock input is checked on its own.
int WordClockMonitor::GetConsoleInputStatus(int c, int input) const {
  // Input 0 matches mode 1 and input 1 matches mode 2; in mode 0 neither lamp gets a state.
  if (!Sd() || c < 0 || c > 1 || LineMode(kLineConsole + c) != input + 1) return CLOCK_LAMP_NONE;
  return LineState(CheckConsoleLineClock(c, input == 1));
}

int WordClockMonitor::GetEngineInputStatus(int e, int input) const {
  if (!Sd() || e < 0 || e > 1 || LineMode(kLineEngine + e) != input + 1) return CLOCK_LAMP_NONE;
  // Input 1 uses the forced check, which gives state 1 when the own clock is present and state 0
  // when it is missing.
  return LineState(CheckEngineLineClock(e, input == 1));
}

int WordClockMonitor::GetUnitInputStatus(int e, int u, int input) const {
  if (!Sd() || e < 0 || e > 1 || u < 0 || u >= UNIT_SLOTS) return CLOCK_LAMP_NONE;
  // The slot range is tested first because UnitLine would turn a bad slot into some other line's
  // number.
  if (LineMode(UnitLine(e, u)) != input + 1) return CLOCK_LAMP_NONE;
  return LineState(CheckUnitLineClock(e, u, input == 1));
}
