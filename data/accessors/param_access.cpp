/*
 * Gives accessors byte, word, bit and field access to an area of the live store, after resolving
 * the area to the selected engine's code. Plain reads take the image. A write first notes the
 * resulting bytes as pending and then sends them, so that a composed read made before the echo
 * builds on the newest value. The target functions at the end choose between this path and a byte
 * of the edit record, which they change directly.
 */
#include "data/accessors/param_access.h"

#include "data/accessors/pending_bytes.h"
#include "data/store/system_data.h"

namespace param {
namespace {

constexpr int kByteBits = 8;

// An area resolved once for one access: the code its writes go out under and the code of the
// image they land in, which reads give and the pending-byte store keys on (engine B's Scene,
// Patch and Unit codes name the one image of each).
struct Resolved {
  AreaCode code;
  AreaCode image;
};

Resolved Resolve(const CSystemData& sd, AreaCode area) {
  const AreaCode code = sd.SelectedEngineArea(area);
  return {code, CSystemData::ImageArea(code)};
}

uint8_t ComposedByte(const CSystemData& sd, Resolved area, int address) {
  return PendingOrImageByte(area.image, address, static_cast<uint8_t>(sd.ImageByte(area.image, address)));
}

// Notes what a write will make of each byte, before sending: the echo may come back on this
// very thread (the offline simulation answers at once).
void NoteRun(const CSystemData& sd, Resolved area, int address, const uint8_t* data, int length) {
  for (int i = 0; i < length; ++i) {
    NotePendingByte(area.image, address + i, static_cast<uint8_t>(sd.ImageByte(area.image, address + i)), data[i]);
  }
}

// Pending bytes are noted under the image code, while the send uses the write code; swapping the
// two would hide the notes from ComposedByte.
bool SendRun(CSystemData& sd, Resolved area, int address, const uint8_t* data, int length) {
  NoteRun(sd, area, address, data, length);
  return sd.SetAreaData(area.code, address, data, length);
}

}  // namespace

CSystemData* Store() { return CSystemData::Instance(); }

// 0x7F becomes 0xFF, which is -1 as a signed byte, while 0x3F has bit 6 clear and stays 63.
uint8_t SignExtend7(uint8_t b) {
  constexpr uint8_t kSignBit = 0x40;
  return static_cast<uint8_t>((b & SEVEN_BITS) | ((b & kSignBit) << 1));
}

int DecodeSendPanByte(uint8_t& byte) {
  if (!(byte & PAN_FORM_BIT)) return 0;
  // The form bit is dropped and the low seven bits are read as a signed offset: 0x80 gives
  // PAN_CENTRE, 0xFF gives one less.
  byte = static_cast<uint8_t>(static_cast<int8_t>(SignExtend7(byte)) + PAN_CENTRE);
  return 1;
}

int GetBit(AreaCode area, int address, int bit) {
  if (bit < 0 || bit >= kByteBits) return 0;
  return (GetByte(area, address) >> bit) & 1;
}

int GetByte(AreaCode area, int address) {
  const CSystemData* sd = Store();
  return sd ? sd->ImageByte(Resolve(*sd, area).image, address) : 0;
}

// The high byte lies at the lower address: 0x01 followed by 0x2C reads as 300.
int GetWord(AreaCode area, int address) {
  return (GetByte(area, address) << kByteBits) | GetByte(area, address + 1);
}

int ComposedByte(AreaCode area, int address) {
  const CSystemData* sd = Store();
  return sd ? ComposedByte(*sd, Resolve(*sd, area), address) : 0;
}

int ComposedWord(AreaCode area, int address) {
  return (ComposedByte(area, address) << kByteBits) | ComposedByte(area, address + 1);
}

// Only the bit is sent, but the whole resulting byte is noted. With an image byte of 0x00, setting
// bit 1 notes 0x02; setting bit 3 before the echo then composes from 0x02 and notes 0x0A, so the
// first change is kept.
bool SendBit(AreaCode area, int address, int bit, int value) {
  CSystemData* sd = Store();
  if (!sd || area == AREA_PATCH || bit < 0 || bit >= kByteBits) return false;   // no Patch bit writes
  const Resolved resolved = Resolve(*sd, area);
  const uint8_t after = WithBit(ComposedByte(*sd, resolved, address), bit, value);
  NoteRun(*sd, resolved, address, &after, 1);
  return sd->SetAreaBit(resolved.code, address, bit, value ? 1 : 0);
}

bool SendByte(AreaCode area, int address, int value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return SendBytes(area, address, &byte, 1);
}

bool SendWord(AreaCode area, int address, int value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value >> kByteBits), static_cast<uint8_t>(value)};
  return SendBytes(area, address, bytes, 2);
}

bool SendBytes(AreaCode area, int address, const uint8_t* data, int length) {
  CSystemData* sd = Store();
  return sd && SendBytes(*sd, area, address, data, length);
}

// An empty run returns false without noting or sending anything.
bool SendBytes(CSystemData& sd, AreaCode area, int address, const uint8_t* data, int length) {
  return length > 0 && SendRun(sd, Resolve(sd, area), address, data, length);
}

// One resolved area serves both the read and the send, so both concern the same engine. A composed
// byte of 0xA5 with mask 0x0F and bits 0x03 goes out as 0xA3.
bool SendField(AreaCode area, int address, uint8_t mask, uint8_t bits) {
  CSystemData* sd = Store();
  if (!sd) return false;
  const Resolved resolved = Resolve(*sd, area);
  const uint8_t byte = WithField(ComposedByte(*sd, resolved, address), mask, bits);
  return SendRun(*sd, resolved, address, &byte, 1);
}

// A set record wins over the area and address, which are then ignored.
int Read(const ByteTarget& target) {
  if (target.record) return *target.record;
  return target.address < 0 ? 0 : GetByte(target.area, target.address);
}

void Write(const ByteTarget& target, int value) {
  if (target.record) {
    *target.record = static_cast<uint8_t>(value);
  } else if (target.address >= 0) {
    SendByte(target.area, target.address, value);
  }
}

void WriteField(const ByteTarget& target, uint8_t mask, uint8_t bits) {
  if (target.record) {
    *target.record = WithField(*target.record, mask, bits);
  } else if (target.address >= 0) {
    SendField(target.area, target.address, mask, bits);
  }
}

int ReadFlag(const FlagTarget& target) {
  // Any non-zero record byte reads as 1; WriteFlag stores exactly 0 or 1.
  if (target.record) return *target.record ? 1 : 0;
  return target.address < 0 ? 0 : GetBit(target.area, target.address, target.bit);
}

void WriteFlag(const FlagTarget& target, int on) {
  if (target.record) {
    *target.record = on ? 1 : 0;
  } else if (target.address >= 0) {
    SendBit(target.area, target.address, target.bit, on);
  }
}

}  // namespace param
