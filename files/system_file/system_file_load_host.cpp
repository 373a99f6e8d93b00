/*
 * Answers a whole-system load's questions about link state, channel pairs and card models, and
 * takes back what the load reports, by passing each call on to the one store. Nothing is cached
 * here, so an answer holds for the moment of the call. The store is held by reference and must
 * outlive this object.
 */
#include "files/system_file/system_file_load_host.h"

#include <mutex>

#include "data/io/card_models.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

bool DataStoreLoadHost::IsOnline() const { return m_Store.m_bOffline == 0; }
// Online on an engine link that has no console attached.
bool DataStoreLoadHost::IsEngineOnlyMode() const {
  return IsOnline() && m_Store.m_byOwnId == LINK_ID_PC_ENGINE && m_Store.IsVirtualCmuActive();
}
int DataStoreLoadHost::GetSelectedEngine() const { return m_Store.GetSelectedEngine(); }
bool DataStoreLoadHost::IsInputChannelPaired(int channel) const { return ::IsInputChannelPaired(m_Store, channel); }
bool DataStoreLoadHost::IsInputPairLinked(int channel) const { return ::IsInputPairLinked(m_Store, channel); }
bool DataStoreLoadHost::IsOutputChannelPaired(int output) const { return ::IsOutputChannelPaired(m_Store, output); }
bool DataStoreLoadHost::IsGeqLinked(int geq) const { return ::IsGeqLinked(m_Store, geq); }

int DataStoreLoadHost::CheckCardModelFlags(int useKind, int card) const { return ::CheckCardModelFlags(useKind, card); }

void DataStoreLoadHost::SetLoadedLastCue(int on) { m_Store.m_byLoadedLastCue = on; }
void DataStoreLoadHost::SetLoadedSystem(uint8_t engineFlags, uint8_t engine) {
  m_Store.m_byLoadedCommon47 = engineFlags;
  m_Store.m_byLoadedEngine = engine;
}
void DataStoreLoadHost::ResetTransientState(int mode) { m_Store.ResetTransientState(mode); }

// Both locks stay held until the copy returns, so it must not wait for a thread that needs either
// of them.
void DataStoreLoadHost::HandOverImages(const std::function<void()>& copy) {
  // The image lock first: the simulation holds it when it takes the event lock.
  std::lock_guard images(m_Store.m_csImages);
  std::lock_guard events(m_Store.m_csEvent);
  copy();
}

// The fixed format prints a percent sign in a path as it stands.
void DataStoreLoadHost::Trace(const std::string& line) { m_Store.m_LoadLog.LogOut("%s", line.c_str()); }
