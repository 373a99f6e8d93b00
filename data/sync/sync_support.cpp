/*
 * Steps area reads forward block by block, answers questions about the kind of link, unpacks
 * messages wrapped in events, and sends the unit and patch configuration again. A read starts with
 * RequestWholeArea or StartReloadArea; each write that arrives is then passed to StepAreaRead,
 * which asks for the next block until the area's end is reached. The functions keep no state of
 * their own and work on the CSystemData passed in and on gnExpectedAdr.
 */
#include "data/sync/sync_support.h"

#include "data/maps/scene_map.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"

namespace {

constexpr int kTapEffectType = 39;
constexpr int kEffectTypeMask = 0x7F;
constexpr int kEffectTypeId = 19861;
constexpr int kTapModeWord = 8;
constexpr int kTapFirstWord = 1;
constexpr int kTapSecondWord = 5;

// Relies on the numeric order of AreaCode: each code up to AREA_NAME counts as a shared image.
bool IsSharedImage(AreaCode area) {
  return area <= AREA_NAME || area == AREA_TRACKING;
}

bool SameArea(AreaCode expected, AreaCode area) {
  return area == expected || (IsSharedImage(expected) && area == expected + AREA_SECOND_OFFSET);
}

}  // namespace

void ReportSetupProgress(CSystemData& sd, int value) { sd.SendEventByte(EVT_SETUP_PROGRESS, value); }

// The end test comes before the address test, so a write reaching the area's end completes the
// read whatever gnExpectedAdr holds. With an area of 300 bytes, a block of 128 at 128 ends at 256
// and asks for more if 128 was expected; 44 bytes at 256 complete it.
AreaRead ClassifyAreaRead(AreaCode expected, AreaCode area, int address, int length) {
  if (!SameArea(expected, area)) return AreaRead::Ignored;
  if (address + length >= static_cast<int>(CSystemData::AreaSize(expected))) return AreaRead::Complete;
  return address == gnExpectedAdr ? AreaRead::NextRequested : AreaRead::Ignored;
}

AreaRead StepAreaRead(CSystemData& sd, AreaCode expected, AreaCode area, int address, int length) {
  const AreaRead read = ClassifyAreaRead(expected, area, address, length);
  if (read == AreaRead::NextRequested) {
    // Asks with the expected code even if the write came under the second one, so a read keeps to
    // one code.
    sd.RequestAreaData(expected, address + length, static_cast<int>(CSystemData::AreaSize(expected)), sd.m_byOwnId,
                       true);
  }
  return read;
}

void RequestWholeArea(CSystemData& sd, AreaCode area) {
  sd.RequestAreaData(area, 0, static_cast<int>(CSystemData::AreaSize(area)), sd.m_byOwnId, true);
}

void StartReloadArea(CSystemData& sd, AreaCode area) {
  // Set before the request goes out, so that the reload already expects this area when its first
  // block arrives.
  sd.m_Transfer.reloadArea = area;
  RequestWholeArea(sd, area);
}

// An effect that fails either test keeps its previous sum; nothing is cleared here. The type is
// compared by its low 7 bits, and the sum is cut to 16 bits.
void RecomputeEffectTapSums(CSystemData& sd) {
  for (int effect = 0; effect < EFFECT_COUNT; ++effect) {
    if ((sd.GetSceneByte(EffectParamAddress(kEffectTypeId, effect)) & kEffectTypeMask) != kTapEffectType) continue;
    if (sd.GetSceneWord(EffectParamWordAddress(effect, kTapModeWord)) != 1) continue;
    sd.m_awEffectTapSum[effect] = static_cast<uint16_t>(sd.GetSceneWord(EffectParamWordAddress(effect, kTapFirstWord)) +
                                                        sd.GetSceneWord(EffectParamWordAddress(effect, kTapSecondWord)));
  }
}

bool IsEngineLink(const CSystemData& sd) { return (sd.m_byLinkFlags & LINK_FLAG_ENGINE) != 0; }

bool IsEngineWithoutConsole(const CSystemData& sd) {
  return IsEngineLink(sd) && !(sd.m_byLinkFlags & LINK_FLAG_CONSOLE_ATTACHED);
}

int32_t SplitProgressOf(const CSystemData& sd) { return IsEngineWithoutConsole(sd) ? 0 : 1; }

AreaCode LinkedEngineSetupArea(const CSystemData& sd) {
  return IsEngineLink(sd) ? sd.SelectedEngineArea(AREA_ENGINE_SETUP) : AREA_ENGINE_SETUP;
}

namespace {
constexpr int kWrapOriginSize = 2;
constexpr int kWrapHeaderSize = kWrapOriginSize + static_cast<int>(LINK_HEADER_SIZE);
}  // namespace

bool IsEngineOnly(const CSystemData& sd) {
  return !sd.m_bOffline && sd.m_byOwnId == LINK_ID_PC_ENGINE &&
         sd.GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) == 0;
}

// Leaves *out untouched when it returns false. An inner message without data is refused as well,
// and no payload is copied: out->data is the pointer LinkData returns.
bool ParseWrappedMessage(const uint8_t* data, int length, WrappedMessage* out) {
  if (!data || length < kWrapHeaderSize) return false;
  const uint8_t* inner = data + kWrapOriginSize;
  const int innerLength = LinkDataLength(inner);
  if (innerLength <= 0 || kWrapHeaderSize + innerLength > length) return false;
  *out = {static_cast<uint16_t>(data[0] << 8 | data[1]), LinkArea(inner), LinkOperation(inner),
          LinkAddress(inner), LinkData(inner), innerLength};
  return true;
}

void StartRemoteAfterConnect(CSystemData& sd) {
  SyncServiceHooks& services = SyncServiceSlot::Get();
  if (services.RemoteResyncing(sd)) return;
  services.StartRemoteHoldTimer(sd);
  services.MarkRemoteAll(sd);
}

namespace {
struct Span {
  int at;
  int length;
};
// The three unit spans join without a gap: 4 + 16 = 20 and 20 + 80 = 100, ending at 147 like the
// patch span.
constexpr Span kUnitTypes = {4, 16};
constexpr Span kUnitInputCards = {20, 80};
constexpr Span kUnitOutputCards = {100, 48};
constexpr Span kPatchFixed = {4, 144};
}  // namespace

void SendUnitConfiguration(CSystemData& sd, bool byteWise) {
  if (byteWise) {
    for (int a = kUnitTypes.at; a < kUnitTypes.at + kUnitTypes.length; ++a) sd.SetUnitByte(a, sd.m_abyUnit[a]);
  } else {
    sd.SetUnitStr(kUnitTypes.at, sd.m_abyUnit + kUnitTypes.at, kUnitTypes.length);
  }
  sd.SetUnitStr(kUnitInputCards.at, sd.m_abyUnit + kUnitInputCards.at, kUnitInputCards.length);
  sd.SetUnitStr(kUnitOutputCards.at, sd.m_abyUnit + kUnitOutputCards.at, kUnitOutputCards.length);
  sd.SetPatchStr(kPatchFixed.at, sd.m_abyPatch + kPatchFixed.at, kPatchFixed.length);
}
