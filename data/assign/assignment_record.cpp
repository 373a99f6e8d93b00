/*
 * Reads, writes and clears function assignments as raw bytes of the setup images. The table number
 * and record index give an address, and the table also decides the image: engine GPI IN records go
 * to the engine asked for, the other two tables to the first console. The remaining functions read
 * fader-start entries and the RS422 format and relate a fader's unit to this console.
 */
#include "data/assign/assignment_record.h"

#include "data/store/system_data.h"

namespace {

constexpr int kFirstConsole = 0;

bool ValidRecord(int table, int k) {
  return table >= 0 && table < ASSIGN_TABLE_COUNT && k >= 0 && k < ASSIGN_RECORDS_PER_TABLE;
}

}  // namespace

const char* const GpiOutTallyNames[GPI_TALLY_COUNT + 1] = {
    "NO ASSIGN",  "GPI IN FUNCTION", "PREVIEW ON/OFF", "CUE ON/OFF", "CUE ON/OFF [INPUT ONLY] ",
    "CUE ON/OFF [DCA ONLY]   ", "CUE ON/OFF [OUTPUT ONLY]", nullptr};

// Does not check its arguments; a table outside 0 to 2 would index past kTableBase, so callers
// check first or loop within the limits.
int AssignRecordAddress(int table, int k) {
  // Record tables by number: user-define keys, console GPI IN, engine GPI IN.
  static constexpr int kTableBase[ASSIGN_TABLE_COUNT] = {CS_USER_RECORDS, CS_GPI_RECORDS, ES_GPI_RECORDS};
  return kTableBase[table] + USER_KEY_RECORD_SIZE * k;
}

UserDefineKeyRecord ReadAssignRecord(const CSystemData& sd, int table, int k, int engine) {
  UserDefineKeyRecord r;
  // The record starts zeroed, so a bad table or index reads as UKF_NO_ASSIGN and the rules pass
  // over it.
  if (!ValidRecord(table, k)) return r;
  const int address = AssignRecordAddress(table, k);
  if (table == ASSIGN_TABLE_ENGINE_GPI) {
    sd.GetEngineSetupStr(address, r.b.data(), USER_KEY_RECORD_SIZE, engine);
  } else {
    sd.GetConsoleSetupStr(address, r.b.data(), USER_KEY_RECORD_SIZE, kFirstConsole);
  }
  return r;
}

void WriteAssignRecord(CSystemData& sd, int table, int k, const UserDefineKeyRecord& record, int engine) {
  if (!ValidRecord(table, k)) return;
  const int address = AssignRecordAddress(table, k);
  if (table == ASSIGN_TABLE_ENGINE_GPI) {
    sd.SetEngineSetupStr(address, record.b.data(), USER_KEY_RECORD_SIZE, engine);
  } else {
    sd.SetConsoleSetupStr(address, record.b.data(), USER_KEY_RECORD_SIZE, kFirstConsole);
  }
}

void ClearAssignRecord(CSystemData& sd, int table, int k, int engine) {
  UserDefineKeyRecord cleared;
  // Byte 1 is not part of the function: it is the tally of the GPI OUT port with the same number
  // and has to outlive the clearing.
  cleared.b[REC_TALLY] = ReadAssignRecord(sd, table, k, engine).b[REC_TALLY];
  WriteAssignRecord(sd, table, k, cleared, engine);
}

FaderStartEntry ReadFaderStartEntry(const CSystemData& sd, int e, int engine) {
  // The empty entry has kind FADER_START_NONE, which no rule treats as a claim.
  if (e < 0 || e >= FADER_START_ENTRIES) return {};
  const int address = ES_FADER_START_RECORDS + FADER_START_ENTRY_SIZE * e;
  return {static_cast<uint8_t>(sd.GetEngineSetupByte(address, engine)),
          static_cast<uint8_t>(sd.GetEngineSetupByte(address + 1, engine))};
}

int Rs422Format(const CSystemData& sd, int unit, int engine) {
  return unit == ASSIGN_UNIT_CONSOLE ? sd.GetConsoleSetupByte(CS_REMOTE_TYPE, kFirstConsole)
                                     : sd.GetEngineSetupByte(ES_REMOTE_TYPE, engine);
}

int ConsoleNumber(const CSystemData& sd) { return sd.GetConsoleSetupByte(CS_CONSOLE_NUMBER, kFirstConsole) & 1; }

// On console 2 a fader of console 1 gives -1. That equals neither rule unit, so a comparison with
// the unit being checked fails and the entry is left alone.
int FaderStartRuleUnit(const CSystemData& sd, int faderUnit) {
  if (faderUnit == FADER_UNIT_ENGINE) return ASSIGN_UNIT_ENGINE;
  return faderUnit == ConsoleNumber(sd) ? ASSIGN_UNIT_CONSOLE : -1;
}
