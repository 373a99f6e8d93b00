#include "data/accessors/param_access.h"

#include <vector>

#include "data/accessors/pending_bytes.h"
#include "data/store/system_data.h"

namespace param {
namespace {

constexpr int kByteBits = 8;
constexpr int kSecondImageOffset = AREA_SECOND_OFFSET;

// The key of the image behind an area, as the pending-byte store knows it.
int AreaKey(const CSystemData& sd, Area area) {
  switch (area) {
    case Area::Scene: return AREA_SCENE;
    case Area::Patch: return AREA_PATCH;
    case Area::Unit: return AREA_UNIT;
    case Area::EngineSetup: return AREA_ENGINE_SETUP + kSecondImageOffset * sd.GetSelectedEngine();
    case Area::ConsoleSetupA: return AREA_CONSOLE_SETUP;
    case Area::CommonSetup: return AREA_COMMON_SETUP;
  }
  return AREA_SCENE;
}

int ImageByte(const CSystemData& sd, Area area, int address) {
  switch (area) {
    case Area::Scene: return sd.GetSceneByte(address);
    case Area::Patch: return sd.GetPatchByte(address);
    case Area::Unit: return sd.GetUnitByte(address);
    case Area::EngineSetup: return sd.GetEngineSetupByte(address, -1);
    case Area::ConsoleSetupA: return sd.GetConsoleSetupByte(address, 0);
    case Area::CommonSetup: return sd.GetCommonSetupByte(address);
  }
  return 0;
}

bool SendOneByte(CSystemData& sd, Area area, int address, int value) {
  switch (area) {
    case Area::Scene: return sd.SetSceneByte(address, value);
    case Area::Patch: return sd.SetPatchByte(address, value);
    case Area::Unit: return sd.SetUnitByte(address, value);
    case Area::EngineSetup: return sd.SetEngineSetupByte(address, value, -1);
    case Area::ConsoleSetupA: return sd.SetConsoleSetupByte(address, value, 0);
    case Area::CommonSetup: return sd.SetCommonSetupByte(address, value);
  }
  return false;
}

bool SendOneBit(CSystemData& sd, Area area, int address, int bit, int value) {
  switch (area) {
    case Area::Scene: return sd.SetSceneBit(address, bit, value);
    case Area::Patch: return false;   // the Patch area has no bit writes
    case Area::Unit: return sd.SetUnitBit(address, bit, value);
    case Area::EngineSetup: return sd.SetEngineSetupBit(address, bit, value, -1);
    case Area::ConsoleSetupA: return sd.SetConsoleSetupBit(address, bit, value, 0);
    case Area::CommonSetup: return sd.SetCommonSetupBit(address, bit, value);
  }
  return false;
}

bool SendRun(CSystemData& sd, Area area, int address, const uint8_t* data, int length) {
  switch (area) {
    case Area::Scene: return sd.SetSceneStr(address, data, length);
    case Area::Patch: return sd.SetPatchStr(address, data, length);
    case Area::Unit: return sd.SetUnitStr(address, data, length);
    case Area::EngineSetup: return sd.SetEngineSetupStr(address, data, length, -1);
    case Area::ConsoleSetupA: return sd.SetConsoleSetupStr(address, data, length, 0);
    case Area::CommonSetup: return sd.SetCommonSetupStr(address, data, length);
  }
  return false;
}

// Notes what a write will make of each byte, before sending: the echo may come back on this
// very thread (the offline simulation answers at once).
void NoteRun(const CSystemData& sd, Area area, int address, const uint8_t* data, int length) {
  int key = AreaKey(sd, area);
  for (int i = 0; i < length; ++i) {
    NotePendingByte(key, address + i, static_cast<uint8_t>(ImageByte(sd, area, address + i)), data[i]);
  }
}

}  // namespace

CSystemData* Store() { return CSystemData::Instance(); }

uint8_t SignExtend7(uint8_t b) {
  constexpr uint8_t kSignBit = 0x40;
  return static_cast<uint8_t>((b & SEVEN_BITS) | ((b & kSignBit) << 1));
}

int DecodeSendPanByte(uint8_t& byte) {
  if (!(byte & PAN_FORM_BIT)) return 0;
  byte = static_cast<uint8_t>(static_cast<int8_t>(SignExtend7(byte)) + PAN_CENTRE);
  return 1;
}

int GetBit(Area area, int address, int bit) {
  if (bit < 0 || bit >= kByteBits) return 0;
  return (GetByte(area, address) >> bit) & 1;
}

int GetByte(Area area, int address) {
  const CSystemData* sd = Store();
  return sd ? ImageByte(*sd, area, address) : 0;
}

int GetWord(Area area, int address) {
  return (GetByte(area, address) << kByteBits) | GetByte(area, address + 1);
}

int ComposedByte(Area area, int address) {
  const CSystemData* sd = Store();
  if (!sd) return 0;
  return PendingOrImageByte(AreaKey(*sd, area), address,
                            static_cast<uint8_t>(ImageByte(*sd, area, address)));
}

int ComposedWord(Area area, int address) {
  return (ComposedByte(area, address) << kByteBits) | ComposedByte(area, address + 1);
}

bool SendBit(Area area, int address, int bit, int value) {
  CSystemData* sd = Store();
  if (!sd || bit < 0 || bit >= kByteBits) return false;
  uint8_t after = WithBit(static_cast<uint8_t>(ComposedByte(area, address)), bit, value);
  NoteRun(*sd, area, address, &after, 1);
  return SendOneBit(*sd, area, address, bit, value ? 1 : 0);
}

bool SendByte(Area area, int address, int value) {
  CSystemData* sd = Store();
  if (!sd) return false;
  uint8_t byte = static_cast<uint8_t>(value);
  NoteRun(*sd, area, address, &byte, 1);
  return SendOneByte(*sd, area, address, value);
}

bool SendWord(Area area, int address, int value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value >> kByteBits), static_cast<uint8_t>(value)};
  return SendBytes(area, address, bytes, 2);
}

bool SendBytes(Area area, int address, const uint8_t* data, int length) {
  CSystemData* sd = Store();
  if (!sd || length <= 0) return false;
  NoteRun(*sd, area, address, data, length);
  return SendRun(*sd, area, address, data, length);
}

bool SendField(Area area, int address, uint8_t mask, uint8_t bits) {
  return SendByte(area, address, WithField(static_cast<uint8_t>(ComposedByte(area, address)), mask, bits));
}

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
