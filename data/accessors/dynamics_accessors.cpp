/*
 * Gives access to gate and compressor settings, either of a live channel in the scene area or of
 * the library edit record. Small resolvers first turn a channel and a byte or flag into a target,
 * which is a record pointer, a scene address or an out-of-range marker. The public setters and
 * getters then pass that target to the shared read and write helpers, so the choice between scene
 * and record is made in one place. The edit record has one set of bytes, one on flag and one link
 * flag, shared by gate and compressor, so a write through either side shows up in the other.
 */
#include "data/accessors/dynamics_accessors.h"

#include <cstring>

#include "data/accessors/library_edit_record.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"

using namespace param;

namespace {

constexpr int kStereoCompLinkBit = 4;   // stereo-input compressor links follow the gate links

// Byte offsets within a dynamics record. Gate and compressor lay out the same bytes differently,
// so values repeat: byte 1 is the gate's high-pass filter but the compressor's only filter byte,
// and byte 3 is range or gain.
enum { kKeyIn = 0, kGateHpf = 1, kCompFilter = 1, kGateLpf = 2, kKnee = 2, kRange = 3, kGain = 3,
       kThreshold = 4, kAttack = 5, kDecay = 6, kRelease = 6, kHold = 7, kRatio = 7 };

constexpr uint8_t kFilterBit = 1u << DYN_FILTER_BIT;
constexpr uint8_t kFreqMask = SEVEN_BITS;
constexpr uint8_t kKneeMask = 0x0F;

uint8_t* RecordByte(int byte) { return &LibraryEditRecord.dynamicsRecord[byte]; }
bool IsRecordByte(int byte) { return byte >= 0 && byte < DYNAMICS_RECORD_SIZE; }

ByteTarget InputGate(int ch, int byte) {
  // The byte is checked first because both the record pointer and the scene address are built from
  // it.
  if (!IsRecordByte(byte)) return OUT_OF_RANGE;
  if (ch == EDIT_RECORD) return InRecord(RecordByte(byte));
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputGateParamAddress(ch, byte)) : OUT_OF_RANGE;
}

ByteTarget Comp(int isOutput, int ch, int byte) {
  if (!IsRecordByte(byte)) return OUT_OF_RANGE;
  // The edit record is picked before isOutput is looked at, so input and output calls reach the
  // same record bytes.
  if (ch == EDIT_RECORD) return InRecord(RecordByte(byte));
  if (isOutput) return IsOutputChannel(ch) ? InArea(AREA_SCENE, OutputCompParamAddress(ch, byte)) : OUT_OF_RANGE;
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputCompParamAddress(ch, byte)) : OUT_OF_RANGE;
}

FlagTarget InputOn(int ch, int id) {
  // The id is ignored for the edit record, where gate and compressor share one on flag.
  if (ch == EDIT_RECORD) return FlagInRecord(&LibraryEditRecord.dynamicsOn);
  return IsInputChannel(ch) ? FlagInArea(AREA_SCENE, NormalInputBitAddress(id, ch), ch & 7) : NO_FLAG;
}

FlagTarget OutputOn(int ch) {
  if (ch == EDIT_RECORD) return FlagInRecord(&LibraryEditRecord.dynamicsOn);
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, NormalOutputBitAddress(SC_OUTPUT_COMP_ON, ch), OutputBit(ch))
                             : NO_FLAG;
}

FlagTarget InputLink(int ch, int id, int stereoFirstBit) {
  if (ch == EDIT_RECORD) return FlagInRecord(&LibraryEditRecord.dynamicsLink);
  if (!IsInputChannel(ch)) return NO_FLAG;
  // Both halves of a stereo input get one bit, 0-3, moved up by stereoFirstBit. The sixth half has
  // (5 / 2) & 3 = 2, so its gate link is bit 2 and its compressor link bit 6.
  int bit = IsStereoHalf(ch) ? (((ch - STEREO_HALF_FIRST) / 2) & 3) + stereoFirstBit : PairBit(ch);
  return FlagInArea(AREA_SCENE, InputPairFlagAddress(id, ch), bit);
}

FlagTarget OutputLink(int ch) {
  if (ch == EDIT_RECORD) return FlagInRecord(&LibraryEditRecord.dynamicsLink);
  if (!IsOutputChannel(ch)) return NO_FLAG;
  // Stereo outputs take their link bit from the bus number, so both halves of a bus share it;
  // other outputs use PairBit.
  int bit = IsStereoOutput(ch) ? StereoBus(ch) & 3 : PairBit(ch);
  return FlagInArea(AREA_SCENE, OutputPairFlagAddress(SC_MIX_COMP_LINK, ch), bit);
}

}  // namespace

void SetInputGateParam(int ch, int byte, int value) {
  // The library windows write the edit record's gate bytes themselves.
  if (ch != EDIT_RECORD) Write(InputGate(ch, byte), value);
}
// Reading does accept EDIT_RECORD, unlike the setter above.
int GetInputGateParam(int ch, int byte) { return Read(InputGate(ch, byte)); }
void SetInputCompParam(int ch, int byte, int value) { Write(Comp(0, ch, byte), value); }
int GetInputCompParam(int ch, int byte) { return Read(Comp(0, ch, byte)); }
void SetOutputCompParam(int ch, int byte, int value) { Write(Comp(1, ch, byte), value); }
int GetOutputCompParam(int ch, int byte) { return Read(Comp(1, ch, byte)); }
void SetCompParam(int isOutput, int ch, int byte, int value) { Write(Comp(isOutput, ch, byte), value); }
int GetCompParam(int isOutput, int ch, int byte) { return Read(Comp(isOutput, ch, byte)); }

// The stored threshold is relative to knob position 54: knob 54 stores 0 and knob 0 stores -54.
// This setter and the other named gate setters go straight to InputGate, so they do write the edit
// record.
void SetInputGateThreshold(int ch, int knob) { Write(InputGate(ch, kThreshold), knob - DYN_THRESHOLD_ZERO); }
void SetInputGateAttack(int ch, int value) { Write(InputGate(ch, kAttack), value); }
void SetInputGateDecay(int ch, int value) { Write(InputGate(ch, kDecay), value); }
void SetInputGateHold(int ch, int value) { Write(InputGate(ch, kHold), value); }
// Range works like the threshold with its zero at knob 70, so knob 60 stores -10.
void SetInputGateRange(int ch, int knob) { Write(InputGate(ch, kRange), knob - GATE_RANGE_ZERO); }
void SetInputGateKeyInSource(int ch, int source) {
  WriteField(InputGate(ch, kKeyIn), DYN_KEY_SOURCE_MASK, static_cast<uint8_t>(source));
}
void SetGateKeyInFilterFreq(int ch, int filter, int value) {
  // Knob 10 is stored as 14. The frequency shares its byte with the filter switch in bit 7, so it
  // is written as a masked field and not as a whole byte.
  WriteField(InputGate(ch, filter ? kGateLpf : kGateHpf), kFreqMask, static_cast<uint8_t>(value + DYN_FREQ_OFFSET));
}
void SetGateKeyInFilterOff(int ch, int filter, int off) {
  ByteTarget t = InputGate(ch, filter ? kGateLpf : kGateHpf);
  // A record target is changed directly in memory, while a scene target goes out as a single bit.
  // A target with neither a record nor a valid address is dropped without notice.
  if (t.record) {
    *t.record = WithBit(*t.record, DYN_FILTER_BIT, off);
  } else if (t.address >= 0) {
    SendBit(AREA_SCENE, t.address, DYN_FILTER_BIT, off);
  }
}

void SetCompThreshold(int isOutput, int ch, int knob) { Write(Comp(isOutput, ch, kThreshold), knob - DYN_THRESHOLD_ZERO); }
void SetCompRatio(int isOutput, int ch, int value) { Write(Comp(isOutput, ch, kRatio), value); }
void SetCompAttack(int isOutput, int ch, int value) { Write(Comp(isOutput, ch, kAttack), value); }
void SetCompRelease(int isOutput, int ch, int value) { Write(Comp(isOutput, ch, kRelease), value); }
void SetCompGain(int isOutput, int ch, int value) { Write(Comp(isOutput, ch, kGain), value); }
// Width and knee use the same byte. This one passes the value whole, while SetCompKnee keeps the
// low four bits, so 0x13 becomes 3.
void SetCompWidth(int isOutput, int ch, int value) { Write(Comp(isOutput, ch, kKnee), value); }
void SetCompKnee(int isOutput, int ch, int knee) { Write(Comp(isOutput, ch, kKnee), knee & kKneeMask); }
void SetCompKeyInSource(int isOutput, int ch, int source) {
  WriteField(Comp(isOutput, ch, kKeyIn), DYN_KEY_SOURCE_MASK, static_cast<uint8_t>(source));
}
void SetCompKeyInFilterFreq(int isOutput, int ch, int value) {
  WriteField(Comp(isOutput, ch, kCompFilter), kFreqMask, static_cast<uint8_t>(value + DYN_FREQ_OFFSET));
}
void SetCompKeyInFilterOn(int isOutput, int ch, int on) {
  // For the compressor a set bit 7 means filter on, the reverse of the gate, where it means filter
  // off.
  WriteField(Comp(isOutput, ch, kCompFilter), kFilterBit, on ? kFilterBit : 0);
}
void SetCompKeyInFilterType(int type, int isOutput, int ch, int on) {
  // The filter type sits in bit 7 of the key-in byte, above the key source, and not in the filter
  // byte. Only type 1 with on nonzero sets it; other combinations clear it.
  WriteField(Comp(isOutput, ch, kKeyIn), kFilterBit, type == 1 && on ? kFilterBit : 0);
}

void SetInputGateOn(int ch, int on) { WriteFlag(InputOn(ch, SC_INPUT_GATE_ON), on); }
int GetInputGateOn(int ch) { return ReadFlag(InputOn(ch, SC_INPUT_GATE_ON)); }
void SetInputCompOn(int ch, int on) { WriteFlag(InputOn(ch, SC_INPUT_COMP_ON), on); }
int GetInputCompOn(int ch) { return ReadFlag(InputOn(ch, SC_INPUT_COMP_ON)); }
void SetOutputCompOn(int ch, int on) { WriteFlag(OutputOn(ch), on); }
int GetOutputCompOn(int ch) { return ReadFlag(OutputOn(ch)); }
void SetInputGateLink(int ch, int on) { WriteFlag(InputLink(ch, SC_INPUT_GATE_LINK, 0), on); }
int GetInputGateLink(int ch) { return ReadFlag(InputLink(ch, SC_INPUT_GATE_LINK, 0)); }
// The offset of 4 keeps the stereo compressor links clear of the stereo gate links, which use bits
// 0-3.
void SetInputCompLink(int ch, int on) { WriteFlag(InputLink(ch, SC_INPUT_COMP_LINK, kStereoCompLinkBit), on); }
int GetInputCompLink(int ch) { return ReadFlag(InputLink(ch, SC_INPUT_COMP_LINK, kStereoCompLinkBit)); }
void SetOutputCompLink(int ch, int on) { WriteFlag(OutputLink(ch), on); }
int GetOutputCompLink(int ch) { return ReadFlag(OutputLink(ch)); }

void StoreDynamicsEditRecord(uint8_t on, uint8_t link, const uint8_t* record, const uint8_t* aux) {
  // Replaces the whole edit record at once. Both record and aux must supply DYNAMICS_RECORD_SIZE
  // bytes and must not overlap the edit record's own arrays, as memcpy requires.
  LibraryEditRecord.dynamicsOn = on;
  LibraryEditRecord.dynamicsLink = link;
  std::memcpy(LibraryEditRecord.dynamicsRecord, record, DYNAMICS_RECORD_SIZE);
  std::memcpy(LibraryEditRecord.dynamicsAux, aux, DYNAMICS_RECORD_SIZE);
}

void LoadDynamicsEditRecord(uint8_t* on, uint8_t* link, uint8_t* record, uint8_t* aux) {
  *on = LibraryEditRecord.dynamicsOn;
  *link = LibraryEditRecord.dynamicsLink;
  // The counterpart of StoreDynamicsEditRecord: the caller provides room for DYNAMICS_RECORD_SIZE
  // bytes in each buffer, and none of the four pointers may be null.
  std::memcpy(record, LibraryEditRecord.dynamicsRecord, DYNAMICS_RECORD_SIZE);
  std::memcpy(aux, LibraryEditRecord.dynamicsAux, DYNAMICS_RECORD_SIZE);
}
