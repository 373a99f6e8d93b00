// An effect library entry recalled into an effect rack by the console (MIDI or cascade): unless
// the rack is on screen, the NOTE words of its tempo-synchronised parameters follow the rack's
// current tempo.
#include <cstring>

#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"

namespace {

constexpr int kParameterCount = EFFECT_PARAM_WORDS;
constexpr size_t kTypeAt = kLibraryBodyAt;
constexpr size_t kParametersAt = kTypeAt + 1;
constexpr size_t kRecordSize = kEffectRegion.recordSize;
constexpr int kTypeKeepsRackByte = 29;
constexpr uint8_t kRackModeBits = 0x70;
constexpr int kOnScreenRack = 128;   // effect byte of a rack recall

// Event 348: the record with its rack, sent before the record when a second console is in use.
constexpr int kRackNoticeEvent = 348;
constexpr uint8_t kRackNoticeKind = 11;
constexpr int kRackNoticeByte = 110;

}  // namespace

void CSystemData::RecallEffectLibraryToRack(int rack, int entry) {
  if (!m_pLibMemory || rack < 0 || rack >= EFFECT_RACK_COUNT || entry < 0 || entry >= static_cast<int>(kEffectRegion.count)) return;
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
    // The entry's time and frequency values stay as stored; their NOTE words take the notes
    // those values give at the rack's tempo.
    const EffectSyncRecord& sync = EffectSyncRecordOf(type);
    for (int j = 0; j < sync.count; ++j) {
      const int p = sync.params[static_cast<size_t>(j)];
      const int value = sync.twoWord ? parameters[p] << EFFECT_JOIN_SHIFT | (parameters[p + 1] & EFFECT_JOIN_MASK)
                                     : parameters[p];
      int result = type;
      UpdateEffectNoteFromTime(rack, p, value, &result);
      if (result != EFFECT_NOTE_NONE) parameters[sync.NoteWord(j)] = static_cast<uint16_t>(result);
    }
    if (type != kTypeKeepsRackByte) {
      const int address = EffectParamAddress(SC_EFFECT_FLAGS, rack);
      SetSceneByte(address, GetSceneByte(address) & ~kRackModeBits);
    }
  }
  SendEffectLibraryRecord(rack + kOnScreenRack, type, parameters, record);
  if (onScreen && !IsPreviewOn()) RequestView({ViewOp::RefreshCurrentPage});
}

void CSystemData::SendEffectLibraryRecord(int effect, int type, const uint16_t* parameters, const uint8_t* record) {
  uint8_t built[kRecordSize] = {};
  std::memcpy(built, record, kTitleSize);   // four zero bytes follow the title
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
