/*
 * Answers the skin controls' questions from the data store and passes their meter registrations on
 * to the global tables. Each reader looks up the store again on every call and keeps no pointer,
 * so a store created or deleted between calls is noticed, and with none it returns a fixed
 * fallback. The registry and wake event setters write globals directly and work without a store.
 */
#include "app/wiring/store_skin_host.h"

#include "data/accessors/eq_accessors.h"
#include "data/link/meter_wake_events.h"
#include "data/maps/meter_registry.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

constexpr int kConsoleA = 0;

// CopyMeterImage hands over a bare pointer with no length, so both names for the image size must
// agree or the copy would not fit its buffer.
static_assert(METER_IMAGE_BYTES == METER_IMAGE_SIZE);
static_assert(LEVEL_METER_SLOTS == 280 && GEQ_METER_SLOTS == 2);

}  // namespace

bool StoreSkinHost::IsOffline() const {
  const CSystemData* sd = CSystemData::Instance();
  return !sd || sd->m_bOffline != 0;
}

bool StoreSkinHost::IsVirtualCmuActive() const {
  const CSystemData* sd = CSystemData::Instance();
  return !sd || sd->IsVirtualCmuActive();
}

int StoreSkinHost::OwnId() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->m_byOwnId.load() : 0;
}

bool StoreSkinHost::MeterRequestOn() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd && sd->m_bMeterRequest != 0;
}

int StoreSkinHost::MeterInterval() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->m_nMeterInterval : 0;
}

int StoreSkinHost::BusyFlags() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetBusyFlags() : 0;
}

uint8_t StoreSkinHost::GetConsoleSetupByte(int address) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? static_cast<uint8_t>(sd->GetConsoleSetupByte(address, kConsoleA)) : 0;
}

uint8_t StoreSkinHost::GetCommonSetupByte(int address) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? static_cast<uint8_t>(sd->GetCommonSetupByte(address)) : 0;
}

bool StoreSkinHost::IsInputChannelPaired(int channel) const {
  const CSystemData* sd = CSystemData::Instance();
  // The leading :: picks the free function; the plain name would find this one-argument member and
  // not compile.
  return sd && ::IsInputChannelPaired(*sd, channel);
}

int StoreSkinHost::GetInputPairMode(int channel) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? ::GetInputPairMode(*sd, channel) : 0;
}

bool StoreSkinHost::GetInputGainAdjust(int channel) const {
  // The accessor takes no store argument, so the check in front keeps it from being called while
  // there is none.
  return CSystemData::Instance() && ::GetInputGainAdjust(channel) != 0;
}

bool StoreSkinHost::IsOutputChannelPaired(int channel) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd && ::IsOutputChannelPaired(*sd, channel);
}

const uint8_t* StoreSkinHost::SceneImage() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->AreaImage(AREA_SCENE) : nullptr;
}

plat::CriticalSection* StoreSkinHost::ImageLock() const {
  CSystemData* sd = CSystemData::Instance();
  // The lock is a member of the store and ends with it. Callers must handle null.
  return sd ? &sd->m_csImages : nullptr;
}

void StoreSkinHost::CopyMeterImage(uint8_t* out) const {
  if (const CSystemData* sd = CSystemData::Instance()) {
    sd->CopyMeterImage(out);
  } else {
    SkinHost::CopyMeterImage(out);
  }
}

void StoreSkinHost::SetLevelMeterEntry(int slot, const LevelMeterEntry& e) {
  // Slots run from 0 to 279; others are dropped, as the array access below has no check of its
  // own.
  if (slot < 0 || slot >= LEVEL_METER_SLOTS) return;
  gLevelMeterRegistry[static_cast<size_t>(slot)] = {e.used, e.live, e.kind, e.index, e.hold};
}

void StoreSkinHost::SetGeqMeterEntry(int slot, bool live, uint16_t base) {
  if (slot < 0 || slot >= GEQ_METER_SLOTS) return;
  gGeqMeterRegistry[static_cast<size_t>(slot)] = {live, base};
}

void StoreSkinHost::PublishMeterWakeEvent(MeterThreadKind kind, plat::Event* event) {
  (kind == MeterThreadKind::Level ? ghMeterWakeEvent : ghGeqMeterWakeEvent).store(event);
}

void StoreSkinHost::CollectMeterAddresses() {
  if (CSystemData* sd = CSystemData::Instance()) sd->CollectMeterAddresses();
}

void InstallStoreSkinHost() {
  // The slot gets a plain pointer, so the host is static; a second call installs the same object
  // again.
  static StoreSkinHost host;
  SkinHostSlot::Set(&host);
}
