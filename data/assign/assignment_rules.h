#pragma once
// The rules that keep a GPI OUT port or an RS422 port claimed by one use at a time. A clear is
// an ordinary write through the store's setters; the user hears of it through console message
// 50 or 61. Each call keeps its own "something was stolen" flag, so two threads may run them.
class CSystemData;

constexpr int MESSAGE_GPI_OUT_STOLEN = 50;   // "GPI OUT SETUP IN USE WAS STOLEN."
constexpr int MESSAGE_RS422_STOLEN = 61;     // "RS422 SETUP IN USE WAS STOLEN."

// What one rule pass works on: the engine image of the engine tables (0, 1, or -1 for the
// selected engine) and whether it cleared something the user must be told of.
struct AssignmentPass {
  CSystemData& sd;
  int engine = -1;
  bool stolen = false;
};

// Makes GPI OUT port1 (and port2, -1 for none) of unit (0 console, 1 engine) exclusive for a
// claim about to be written: code 3 or 6 for a record, 0 for a fader-start entry or a tally;
// source an AssignmentSource. Shows message 50 when it took the port from another user.
void EnforceUniqueAssignments(CSystemData& sd, int code, int source, int unit, int port1, int port2);
// The same on the given engine's image.
void EnforceUniqueAssignmentsOn(CSystemData& sd, int engine, int code, int source, int unit, int port1, int port2);

// The three clearing steps; they note what they clear in the pass and show nothing.
void ClearDuplicateKeyAssignments(AssignmentPass& pass, int table, int code, int unit, int port1, int port2);
void ClearDuplicateSingleAssignment(AssignmentPass& pass, int source, int unit, int port1, int port2);
void ClearDuplicateGpiAssignments(AssignmentPass& pass, int source, int unit, int port);

// Applies the GPI OUT rule again to every GPI IN record of the console and of both engines,
// each engine against its own image. Run after a download and when initialisation completes.
void RecheckGpiAssignments(CSystemData& sd);

// Before a new RS422 format is written for unit on behalf of the record or fader-start entry
// at recordAddress: message 61 when the change takes the port from another user. Changes no
// data; the caller writes the format byte.
void CheckRs422SetupChange(CSystemData& sd, int source, int unit, int newFormat, int recordAddress);

// The unit's RS422 port went to another use: every user-define key on an RS422 function of
// that unit becomes NO ASSIGN (byte 1 kept), with message 61 when one was cleared.
void ClearUserDefineKeysFor(CSystemData& sd, int unit);
