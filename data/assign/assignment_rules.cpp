/*
 * Settles conflicts over GPI OUT ports and the RS422 port of a unit. For a GPI OUT claim, one pass
 * goes through the record tables, the port tallies and, unless the claim is itself a fader start,
 * the fader-start entries. What conflicts is cleared and noted in the shared pass, so one message
 * at the end covers all of it. For RS422, a format change is only checked and reported, while a
 * separate function clears the user keys that use the port.
 */
#include "data/assign/assignment_rules.h"

#include "data/assign/assignment_record.h"
#include "data/store/system_data.h"

namespace {

constexpr int kNoPort = -1;

bool ClaimsGpiOut(int code) { return code == UKF_GPI_TRANSPORT || code == UKF_GPI_OUT_CONTROL; }
bool ClaimsRs422(int code) { return code == UKF_REMOTE_TRANSPORT || code == UKF_REMOTE_LOCATE; }

// The tally byte of GPI OUT port `port` of unit: byte 1 of that port's GPI IN record.
int TallyAddress(int unit, int port) {
  return AssignRecordAddress(unit == ASSIGN_UNIT_CONSOLE ? ASSIGN_TABLE_CONSOLE_GPI : ASSIGN_TABLE_ENGINE_GPI, port) +
         REC_TALLY;
}

void ClearTally(AssignmentPass& pass, int source, int unit, int port) {
  // Turns away kNoPort and port bytes above 7, which would otherwise address memory beyond the
  // eight records.
  if (port < 0 || port >= GPI_OUT_PORTS) return;
  const int address = TallyAddress(unit, port);
  const int tally = unit == ASSIGN_UNIT_CONSOLE ? pass.sd.GetConsoleSetupByte(address, 0)
                                                : pass.sd.GetEngineSetupByte(address, pass.engine);
  // A tally of 0 claims nothing; leaving here keeps pass.stolen unset, so no message appears for a
  // port that was free.
  if (tally == 0) return;
  if (unit == ASSIGN_UNIT_CONSOLE) {
    pass.sd.SetConsoleSetupByte(address, 0, 0);
  } else {
    pass.sd.SetEngineSetupByte(address, 0, pass.engine);
  }
  // The tally editor clears the old tally of the port it is about to set without telling.
  if (source != ASSIGN_SOURCE_TALLY) pass.stolen = true;
}

// Records are read again at each step, so one cleared on behalf of an earlier record no longer
// makes a claim. Within a table the lower record therefore wins: if records 0 and 1 put different
// functions on the same port, record 1 is cleared.
void RecheckTable(CSystemData& sd, int table, int engine) {
  for (int p = 0; p < ASSIGN_RECORDS_PER_TABLE; ++p) {
    const UserDefineKeyRecord r = ReadAssignRecord(sd, table, p, engine);
    if (ClaimsGpiOut(r.code()))
      EnforceUniqueAssignmentsOn(sd, engine, r.code(), ASSIGN_SOURCE_GPI_IN, r.b[REC_UNIT], r.b[REC_PARAM], kNoPort);
  }
}

}  // namespace

// Clears records that put a different function on the claimed ports. A new UKF_GPI_TRANSPORT on
// port 2 removes a UKF_GPI_OUT_CONTROL on port 2 of the same unit but no other transport record,
// which also spares the new record if it is already stored.
void ClearDuplicateKeyAssignments(AssignmentPass& pass, int table, int code, int unit, int port1, int port2) {
  for (int k = 0; k < ASSIGN_RECORDS_PER_TABLE; ++k) {
    const UserDefineKeyRecord r = ReadAssignRecord(pass.sd, table, k, pass.engine);
    // Records of the new record's own code stay: several may share a port, two functions not.
    if (!ClaimsGpiOut(r.code()) || r.code() == code || r.b[REC_UNIT] != unit) continue;
    // A missing second port is -1 and can never equal a record byte of 0 to 255, so it needs no
    // test of its own.
    if (r.b[REC_PARAM] != port1 && r.b[REC_PARAM] != port2) continue;
    ClearAssignRecord(pass.sd, table, k, pass.engine);
    pass.stolen = true;
  }
}

void ClearDuplicateSingleAssignment(AssignmentPass& pass, int source, int unit, int port1, int port2) {
  ClearTally(pass, source, unit, port1);
  if (port2 != kNoPort && port2 != port1) ClearTally(pass, source, unit, port2);
}

// An entry holds a start and an end port in one byte. A match on either clears the whole entry, so
// the fader loses both.
void ClearDuplicateGpiAssignments(AssignmentPass& pass, int /*source*/, int unit, int port) {
  for (int e = 0; e < FADER_START_ENTRIES; ++e) {
    const FaderStartEntry entry = ReadFaderStartEntry(pass.sd, e, pass.engine);
    // Entries for the other console give -1 as rule unit and so are skipped.
    if (entry.kind() != FADER_START_GPI || FaderStartRuleUnit(pass.sd, entry.unit()) != unit) continue;
    if (entry.startPort() != port && entry.endPort() != port) continue;
    const uint8_t zero[FADER_START_ENTRY_SIZE] = {};
    pass.sd.SetEngineSetupStr(ES_FADER_START_RECORDS + FADER_START_ENTRY_SIZE * e, zero, FADER_START_ENTRY_SIZE,
                              pass.engine);
    pass.stolen = true;
  }
}

// An engine of -1 means the selected one; it is passed on to all reads and writes, so checks and
// clears stay on the same engine image.
void EnforceUniqueAssignmentsOn(CSystemData& sd, int engine, int code, int source, int unit, int port1, int port2) {
  AssignmentPass pass{sd, engine};
  for (int t = 0; t < ASSIGN_TABLE_COUNT; ++t) ClearDuplicateKeyAssignments(pass, t, code, unit, port1, port2);
  ClearDuplicateSingleAssignment(pass, source, unit, port1, port2);
  // When the claim comes from a fader start, the entries are left as they are, so fader starts may
  // share a port and the entry being assigned is not erased.
  if (source != ASSIGN_SOURCE_FADER_START) ClearDuplicateGpiAssignments(pass, source, unit, port1);
  if (pass.stolen) sd.ShowMessage(MESSAGE_GPI_OUT_STOLEN);
}

void EnforceUniqueAssignments(CSystemData& sd, int code, int source, int unit, int port1, int port2) {
  EnforceUniqueAssignmentsOn(sd, -1, code, source, unit, port1, port2);
}

void RecheckGpiAssignments(CSystemData& sd) {
  RecheckTable(sd, ASSIGN_TABLE_CONSOLE_GPI, -1);
  // An engine's records are checked against that engine's own tables, not the selected one's.
  for (int engine = 0; engine < 2; ++engine) RecheckTable(sd, ASSIGN_TABLE_ENGINE_GPI, engine);
}

// Changes no setting: it shows at most one message, returning at the first user of the unit's
// RS422 port. The record at recordAddress is left out of the search, so the caller's own
// assignment does not count as a conflict.
void CheckRs422SetupChange(CSystemData& sd, int /*source*/, int unit, int newFormat, int recordAddress) {
  const int current = Rs422Format(sd, unit);
  // Keeping the current format disturbs nobody, so the search is skipped.
  if (current == newFormat) return;
  if (current == RS422_FORMAT_IN_USE) {
    sd.ShowMessage(MESSAGE_RS422_STOLEN);
    return;
  }
  for (int t = 0; t < ASSIGN_TABLE_COUNT; ++t) {
    for (int k = 0; k < ASSIGN_RECORDS_PER_TABLE; ++k) {
      const UserDefineKeyRecord r = ReadAssignRecord(sd, t, k);
      if (ClaimsRs422(r.code()) && AssignRecordAddress(t, k) != recordAddress && r.b[REC_UNIT] == unit) {
        sd.ShowMessage(MESSAGE_RS422_STOLEN);
        return;
      }
    }
  }
  for (int e = 0; e < FADER_START_ENTRIES; ++e) {
    const FaderStartEntry entry = ReadFaderStartEntry(sd, e);
    // Both console numbers count as the console here, whichever of the two this one is, unlike in
    // FaderStartRuleUnit.
    const bool sameUnit = unit == ASSIGN_UNIT_CONSOLE ? entry.unit() == FADER_UNIT_CONSOLE_1 || entry.unit() == FADER_UNIT_CONSOLE_2
                                                      : entry.unit() == FADER_UNIT_ENGINE;
    if (entry.kind() == FADER_START_RS422 && ES_FADER_START_RECORDS + FADER_START_ENTRY_SIZE * e != recordAddress &&
        sameUnit) {
      sd.ShowMessage(MESSAGE_RS422_STOLEN);
      return;
    }
  }
}

// Clears only user-define keys; GPI IN records and fader starts that use RS422 stay. The message
// waits until after the loop, so it appears once however many keys were cleared.
void ClearUserDefineKeysFor(CSystemData& sd, int unit) {
  bool cleared = false;
  for (int k = 0; k < ASSIGN_RECORDS_PER_TABLE; ++k) {
    const UserDefineKeyRecord r = ReadAssignRecord(sd, ASSIGN_TABLE_USER_KEYS, k);
    if (!ClaimsRs422(r.code()) || r.b[REC_UNIT] != unit) continue;
    ClearAssignRecord(sd, ASSIGN_TABLE_USER_KEYS, k);
    cleared = true;
  }
  if (cleared) sd.ShowMessage(MESSAGE_RS422_STOLEN);
}
