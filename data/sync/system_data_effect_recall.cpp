// An effect library entry recalled into an effect rack by the console (MIDI or cascade): its
// time parameters follow the current tempo unless the rack is on screen.
#include <cstring>

#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"

namespace {

constexpr int kParameterCount = 22;
constexpr size_t kTypeAt = kLibraryBodyAt;
constexpr size_t kParametersAt = kTypeAt + 1;
constexpr size_t kRecordSize = kEffectRegion.recordSize;
constexpr int kUnchanged = 0xFFFF;
constexpr int kJoinShift = 14;
constexpr int kJoinMask = 0x3FFF;
constexpr int kTypeKeepsRackByte = 29;
constexpr uint8_t kRackModeBits = 0x70;
constexpr int kRackByteId = 19860;
constexpr int kRackCount = 8;
constexpr int kOnScreenRack = 128;   // effect byte of a rack recall

// Time parameters stored as two words (value × 16384 + the next word's low 14 bits).
struct JoinedTimes {
  int firstType, lastType;
  int parameters[4];
  int count;
};
constexpr JoinedTimes kJoinedTimes[] = {{4, 5, {0, 4, 8, 12}, 4}, {21, 24, {0, 4, 8, 0}, 3}};

// Event 348: the record with its rack, sent before the record when a second console is in use.
constexpr int kRackNoticeEvent = 348;
constexpr uint8_t kRackNoticeKind = 11;
constexpr int kRackNoticeByte = 110;

bool IsJoined(int type, int index) {
  for (const JoinedTimes& j : kJoinedTimes) {
    if (type < j.firstType || type > j.lastType) continue;
    for (int i = 0; i < j.count; ++i) {
      if (j.parameters[i] == index) return true;
    }
  }
  return false;
}

}  // namespace

void CSystemData::RecallEffectLibraryToRack(int rack, int entry) {
  if (!m_pLibMemory || rack < 0 || rack >= kRackCount || entry < 0 || entry >= static_cast<int>(kEffectRegion.count)) return;
  const uint8_t* record = kEffectRegion.Record(m_pLibMemory.get(), static_cast<size_t>(entry));
  const uint8_t status = record[kLibraryStatusAt];
  if (status == kStatusEmpty || status == kStatusProtectedEmpty) return;
  const int type = record[kTypeAt];
  uint16_t parameters[kParameterCount];
  for (int i = 0; i < kParameterCount; ++i) {
    parameters[i] = static_cast<uint16_t>(record[kParametersAt + 2 * i] << 8 | record[kParametersAt + 2 * i + 1]);
  }
  const int function = GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  const int page = GetConsoleSetupByte(CS_FUNCTION_PAGE, 0);
  const bool onScreen = function == FUNCTION_EFFECT && page == rack;
  if (!onScreen) {
    SyncServiceHooks& services = SyncServiceSlot::Get();
    for (int i = 0; i < kParameterCount; ++i) {
      const bool joined = IsJoined(type, i) && i + 1 < kParameterCount;
      const int value = joined ? parameters[i] << kJoinShift | (parameters[i + 1] & kJoinMask) : parameters[i];
      const int result = services.ConvertEffectTimeToTempo(*this, rack, i, value);
      if (result == kUnchanged) continue;
      if (joined) {
        parameters[i] = static_cast<uint16_t>(result >> kJoinShift);
        parameters[i + 1] = static_cast<uint16_t>(result & kJoinMask);
      } else {
        parameters[i] = static_cast<uint16_t>(result);
      }
    }
    if (type != kTypeKeepsRackByte) {
      const int address = EffectParamAddress(kRackByteId, rack);
      SetSceneByte(address, GetSceneByte(address) & ~kRackModeBits);
    }
  }
  SendEffectLibraryRecord(rack + kOnScreenRack, type, parameters, record);
  if (onScreen && !IsPreviewOn()) RequestView({ViewOp::RefreshCurrentPage});
}

void CSystemData::SendEffectLibraryRecord(int effect, int type, const uint16_t* parameters, const uint8_t* record) {
  uint8_t built[kRecordSize] = {};
  std::memcpy(built, record, kTitleSize);
  built[kLibraryStatusAt] = kStatusStored;
  built[kTypeAt] = static_cast<uint8_t>(type);
  for (int i = 0; i < kParameterCount; ++i) {
    built[kParametersAt + 2 * i] = static_cast<uint8_t>(parameters[i] >> 8);
    built[kParametersAt + 2 * i + 1] = static_cast<uint8_t>(parameters[i]);
  }
  if (((m_abyCommonSetup[CM_SYSTEM] >> CM_SYSTEM_DUAL_CONSOLE_BIT) & 1) && !IsPreviewOn()) {
    uint8_t notice[4 + kRecordSize] = {kRackNoticeKind, m_abyConsoleSetup[0][kRackNoticeByte],
                                       static_cast<uint8_t>(effect), 0};
    std::memcpy(notice + 4, built, kRecordSize);
    SendEventStr(kRackNoticeEvent, notice, sizeof notice);
  }
  SendEffectLibraryEvent(effect, built);
}
