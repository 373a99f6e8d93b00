/*
 * Reads and writes the send, pan and stereo settings of an input channel, either in the scene or
 * in the library edit record. The special channel number EDIT_RECORD selects the record; helpers
 * choose between the two homes, so most public functions need no branch of their own. Indexes are
 * checked there, and a write to an invalid channel or mix does nothing. A send byte holds either a
 * level or a pan, marked by PAN_FORM_BIT, and the setters for levels and for the pan link both
 * have to respect that form.
 */
#include "data/accessors/send_pan_accessors.h"

#include <cstring>

#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/library_edit_record.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"

using namespace param;

namespace {

constexpr int kPrePoint = 462;
constexpr int kPanNominal = 2824;

LibraryEditRecordFields& Record() { return LibraryEditRecord; }

// A per-MIX bit: bit m & 7 of byte m / 8 of the channel's scene bytes, or of the record's
// bit array packed the same way.
using MixAddress = int (*)(int, int);

// Callers pass both homes at once: the address function serves a scene channel, the bit array
// serves the record. Mix 13 is bit 5 of byte 1 in the record.
int ReadMixBit(int ch, int mix, MixAddress address, const uint8_t* recordBits) {
  if (!IsMix(mix)) return 0;
  if (ch == EDIT_RECORD) return (recordBits[mix / 8] >> (mix & 7)) & 1;
  return IsInputChannel(ch) ? GetBit(AREA_SCENE, address(ch, mix), mix & 7) : 0;
}

void WriteMixBit(int ch, int mix, int on, MixAddress address, uint8_t* recordBits) {
  if (!IsMix(mix)) return;
  if (ch == EDIT_RECORD) {
    // The record is changed in memory only; nothing is sent for it.
    recordBits[mix / 8] = WithBit(recordBits[mix / 8], mix & 7, on);
  } else if (IsInputChannel(ch)) {
    SendBit(AREA_SCENE, address(ch, mix), mix & 7, on);
  }
}

// Callers work out `address` before the channel is checked here, even for EDIT_RECORD or an
// invalid channel; in those cases it is simply not used.
FlagTarget InputFlag(int ch, int address, uint8_t* record) {
  if (ch == EDIT_RECORD) return record ? FlagInRecord(record) : NO_FLAG;
  return IsInputChannel(ch) ? FlagInArea(AREA_SCENE, address, ch & 7) : NO_FLAG;
}

ByteTarget SendByteTarget(int ch, int mix) {
  if (!IsMix(mix)) return OUT_OF_RANGE;
  if (ch == EDIT_RECORD) return InRecord(&Record().sendLevels[mix]);
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputMixSendLevelAddress(ch, mix)) : OUT_OF_RANGE;
}

ByteTarget PanTarget(int ch) {
  // The record keeps the pan as a signed value; viewing it as a byte lets one target type serve
  // both homes.
  if (ch == EDIT_RECORD) return InRecord(reinterpret_cast<uint8_t*>(&Record().inputPan));
  return IsInputChannel(ch) ? InArea(AREA_SCENE, QuickInputByteAddress(SC_INPUT_PAN, ch)) : OUT_OF_RANGE;
}

}  // namespace

void SetInputMixSendOn(int ch, int mix, int on) { WriteMixBit(ch, mix, on, InputMixSendOnAddress, Record().sendOn); }
int GetInputMixSendOn(int ch, int mix) { return ReadMixBit(ch, mix, InputMixSendOnAddress, Record().sendOn); }

void SetInputMixSendLevel(int ch, int mix, int value) {
  // The even mix of a paired pair carries a pan instead of a level. Mix and output numbers
  // coincide here, so no offset is needed for the pairing test.
  bool pan = IsMix(mix) && mix % 2 == 0 && IsOutputChannelPaired(mix);
  Write(SendByteTarget(ch, mix), pan ? PanFormByte(value) : value);
}
int GetInputMixSendLevel(int ch, int mix) { return Read(SendByteTarget(ch, mix)); }

void SetInputMixSendPrePost(int ch, int mix, int pre) {
  WriteMixBit(ch, mix, pre, InputSendPrePostAddress, Record().sendPrePost);
}
int GetInputMixSendPrePost(int ch, int mix) { return ReadMixBit(ch, mix, InputSendPrePostAddress, Record().sendPrePost); }

void SetInputPrePoint(int ch, int point) {
  WriteFlag(InputFlag(ch, InputChannelBitAddress(kPrePoint, ch), &Record().preSendTapPoint), point);
}
int GetInputPrePoint(int ch) { return ReadFlag(InputFlag(ch, InputChannelBitAddress(kPrePoint, ch), &Record().preSendTapPoint)); }
void SetInputToStereo(int ch, int on) { WriteFlag(InputFlag(ch, QuickInputBitAddress(SC_INPUT_TO_STEREO, ch), &Record().toStereo), on); }
int GetInputToStereo(int ch) { return ReadFlag(InputFlag(ch, QuickInputBitAddress(SC_INPUT_TO_STEREO, ch), &Record().toStereo)); }
void SetInputFixedMixPan(int ch, int on) {
  WriteFlag(InputFlag(ch, NormalInputBitAddress(SC_INPUT_FIXED_MIX_PAN, ch), &Record().fixedMixPan), on);
}
int GetInputFixedMixPan(int ch) { return ReadFlag(InputFlag(ch, NormalInputBitAddress(SC_INPUT_FIXED_MIX_PAN, ch), &Record().fixedMixPan)); }

void SetInputPan(int ch, int pan) {
  if (ch == EDIT_RECORD) {
    // The record stores the offset from the centre, which is what GetInputPan expects when it adds
    // PAN_CENTRE back.
    Record().inputPan = static_cast<int8_t>(pan - PAN_CENTRE);
  } else {
    SetInputPanRaw(ch, pan & SEVEN_BITS);
  }
}
void SetInputPanRaw(int ch, int pan) {
  // Only scene channels are written here; for the edit record SetInputPan stores the value itself.
  if (IsInputChannel(ch)) Write(PanTarget(ch), CentredByte(pan));
}
int GetInputPan(int ch) { return GetInputPanRaw(ch) + PAN_CENTRE; }
int GetInputPanRaw(int ch) {
  // The 0 for an invalid channel is the centre offset, so GetInputPan answers PAN_CENTRE for it.
  if (ch != EDIT_RECORD && !IsInputChannel(ch)) return 0;
  return static_cast<int8_t>(Read(PanTarget(ch)));
}

void SetInputPairPanMode(int ch, int mode) {
  if (ch == EDIT_RECORD) {
    Record().pairPanMode = static_cast<uint8_t>(mode);
  } else if (IsInputChannel(ch)) {
    // The mode is a small field in a packed byte. The channel's low bits give the shift, and the
    // mask limits the send to that field, leaving the rest of the byte alone.
    int shift = ch & SC_PAIR_FIELD_MASK;
    SendField(AREA_SCENE, QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, ch), static_cast<uint8_t>(SC_PAIR_MODE_MASK << shift),
              static_cast<uint8_t>((mode & SC_PAIR_MODE_MASK) << shift));
  }
}
// Returns the whole packed byte for a scene channel, but the bare mode for the edit record.
int GetInputPairPanModeByte(int ch) {
  if (ch == EDIT_RECORD) return Record().pairPanMode;
  return IsInputChannel(ch) ? GetByte(AREA_SCENE, QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, ch)) : 0;
}
int GetInputPairPanMode(int ch) {
  // The record's mode is not packed, so it must skip the shift and mask below.
  if (ch == EDIT_RECORD) return Record().pairPanMode;
  return (GetInputPairPanModeByte(ch) >> (ch & SC_PAIR_FIELD_MASK)) & SC_PAIR_MODE_MASK;
}

void SetInputVariPanLink(int ch, int on) {
  if (!IsInputChannel(ch)) return;
  SendBit(AREA_SCENE, QuickInputBitAddress(SC_INPUT_VARI_PAN_LINK, ch), ch & 7, on);
  // Switching the link off leaves the send bytes as they are.
  if (!on) return;
  // Every pan-form send byte of the channel takes the channel's pan; levels stay.
  int first = InputMixSendLevelAddress(ch, 0);
  uint8_t sends[MIX_COUNT];
  // The sends are read, adjusted and sent back as one block, so bytes in level form go out with
  // the value read here.
  for (int m = 0; m < MIX_COUNT; ++m) sends[m] = static_cast<uint8_t>(ComposedByte(AREA_SCENE, first + m));
  // Taken in its stored form, so it needs only the form bit to become a send byte.
  uint8_t pan = static_cast<uint8_t>(GetByte(AREA_SCENE, QuickInputByteAddress(SC_INPUT_PAN, ch)));
  for (uint8_t& send : sends) {
    if (send & PAN_FORM_BIT) send = pan | PAN_FORM_BIT;
  }
  SendBytes(AREA_SCENE, first, sends, MIX_COUNT);
}
int GetInputVariPanLink(int ch) {
  return IsInputChannel(ch) ? GetBit(AREA_SCENE, QuickInputBitAddress(SC_INPUT_VARI_PAN_LINK, ch), ch & 7) : 0;
}

void SetMixBusFixed(int mix, int fix) {
  if (IsMix(mix)) SendBit(AREA_SCENE, OutputPairFlagAddress(SC_MIX_BUS_MODE, mix), PairBit(mix), fix);
}
int IsMixBusFixed(int mix) { return IsMix(mix) ? GetBit(AREA_SCENE, OutputPairFlagAddress(SC_MIX_BUS_MODE, mix), PairBit(mix)) : 0; }
// This setting and the pair's surround flag are one stored value, so changing either changes both.
void SetMixPairPostPoint(int mix, int post) { SetMixPairSurround(mix, post); }
int GetMixPairPostPoint(int mix) { return IsMixPairSurround(mix); }
void SetPanNominalPosition(int on) { SendBit(AREA_SCENE, kPanNominal, 0, on); }
int GetPanNominalPosition() { return GetBit(AREA_SCENE, kPanNominal, 0); }

void SendInputMixSendOnBit(int ch, int mix, int on) { WriteMixBit(ch, mix, on, InputMixSendOnAddress, Record().sendOn); }
// Unlike SetInputMixSendLevel, this sends the value as given, so the caller must already have put
// a pan into the pan form.
void SendInputMixSendByte(int ch, int mix, int value) { Write(SendByteTarget(ch, mix), value); }
