/*
 * Keeps one simulated console for the whole program and ties it to the data store through a host
 * object and attached image pointers. Installing builds the simulation, attaches the store's
 * images and registers plain function entries last. From then on the senders' messages arrive
 * through those entries, and the simulation reaches the store and the line through the host. The
 * entries look the instance up on each call, so replacing it needs no change on their side. The
 * later functions adjust or read its images and recall state, holding its lock wherever they touch
 * its fields directly.
 */
#include "sim/program_simulation.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "data/io/unit_types.h"
#include "data/link/interface_entry_points.h"
#include "data/link/simulation_link.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "sim/answers.h"
#include "sim/simulation_services.h"
#include "sim/area_entries.h"
#include "sim/events/event_entry.h"
#include "sim/recall/scene_operations.h"
#include "sim/rules/port_gain_link.h"
#include "sim/rules/tracking.h"

namespace {

constexpr int kSelectedEngine = -1;
constexpr int kMonitorSent = 1;

// The data store's side of the simulation.
class SystemDataCmuHost : public VirtualCmuHost {
 public:
  // Holds a reference and owns nothing, so the store must outlive this host.
  explicit SystemDataCmuHost(CSystemData& store) : store_(store) {}
  bool IsOffline() const override { return store_.m_bOffline != 0; }
  bool IsLineOpen() const override { return store_.m_bLineOpen != 0; }
  uint8_t OwnLinkId() const override { return store_.m_byOwnId; }
  bool IsVirtualCmuActive() const override { return store_.IsVirtualCmuActive(); }
  // True only when three things hold together: the store is online, this PC has the engine's link
  // ID, and the selected engine reports no attached console.
  bool IsEngineOnlyMode() const override {
    return !IsOffline() && store_.m_byOwnId == LINK_ID_PC_ENGINE &&
           store_.GetEngineStatusWord(EST_CONSOLE_ATTACHED, kSelectedEngine) == 0;
  }
  int MessageSend(uint8_t* message, int length) override {
    store_.MonitorMessage(message, kMonitorSent);
    // The monitor has already seen the message by now, even if nothing is bound. The pointer is
    // read on each send, so a library bound later takes effect at once; with none bound the result
    // is 0.
    MessageSendFn send = gInterfaceEntryPoints.MessageSend;
    return send ? send(message, length) : 0;
  }
  void PostLinkMode(int mode, int reason) override { store_.PostLinkMode(mode, reason); }
  // The line goes through "%s" so that a percent sign in it is logged as text and not read as a
  // format.
  void LogLoad(const char* line) override { store_.m_LoadLog.LogOut("%s", line); }
  void ShowViewMessage(int message) override { store_.ShowViewMessage(message); }
  // The lock is already held when it is returned and ends with the returned object, so the caller
  // must keep that object for as long as it works on the store. ImageLock() differs: it hands out
  // the section unlocked.
  std::unique_lock<plat::CriticalSection> LockStore() override { return std::unique_lock(store_.m_csEvent); }
  plat::CriticalSection& ImageLock() override { return store_.m_csImages; }

 private:
  CSystemData& store_;
};

// The order of the members matters: they are destroyed in reverse, so the simulation goes before
// the host it points to. The default simulation has no host yet, but it lets ProgramVirtualCmu()
// return a valid reference before any install.
struct ProgramSimulation {
  std::unique_ptr<SystemDataCmuHost> host;
  std::unique_ptr<VirtualCmu> cmu = std::make_unique<VirtualCmu>();
};

ProgramSimulation& Program() {
  static ProgramSimulation program;
  return program;
}

// The senders' entries take a message they may change; the simulation leaves it as it was.
int ReceiveScene(uint8_t* m) { return VirtualCmuReceiveScene(ProgramVirtualCmu(), m); }
// These forwarders take no lock here, unlike the recall helpers below, which hold the simulation's
// lock around their calls.
int ReceivePatch(uint8_t* m) { return VirtualCmuReceivePatch(ProgramVirtualCmu(), m); }
int ReceiveUnit(uint8_t* m) { return VirtualCmuReceiveUnit(ProgramVirtualCmu(), m); }
int ReceiveName(uint8_t* m) { return VirtualCmuReceiveName(ProgramVirtualCmu(), m); }
int ReceiveEngineSetup(uint8_t* m) { return VirtualCmuReceiveEngineSetup(ProgramVirtualCmu(), m); }
int ReceiveConsoleSetup(uint8_t* m) { return VirtualCmuReceiveConsoleSetup(ProgramVirtualCmu(), m); }
int ReceiveCommonSetup(uint8_t* m) { return VirtualCmuReceiveCommonSetup(ProgramVirtualCmu(), m); }
int ReceiveTracking(uint8_t* m) { return VirtualCmuReceiveTracking(ProgramVirtualCmu(), m); }
int ReceiveEvent(uint8_t* m) { return VirtualCmuReceiveEvent(ProgramVirtualCmu(), m); }
uint8_t RemoteOrigin() { return GetRemoteOrigin(ProgramVirtualCmu()); }
void WrapRemoteOrigin(const uint8_t* m) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  SendRemoteOriginEvent(cmu, m);
}

// A recall with AUTO GAIN ADJUSTMENT: the simulation takes the patch-keep mask and the unit
// layout before the view merges the recalled records, and drops what the merge must not take.
SimImage Image(uint8_t* bytes, size_t size) { return {bytes, size}; }
// The cast is there because SimImage carries a writable pointer. An image made this way must only
// be read, since a write would change data the caller passed as const.
SimImage ConstImage(const uint8_t* bytes, size_t size) { return {const_cast<uint8_t*>(bytes), size}; }
// Both steps run under one lock, so no other holder of it can come between taking the mask and
// saving the layout that belongs to the same recall.
void PrepareAutoGainRecall(const uint8_t* recalled, uint8_t* unit, uint8_t* scene) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  VirtualCmuLoadPatchKeepMask(cmu, ConstImage(recalled, SCENE_IMAGE_SIZE));
  VirtualCmuSaveUnitLayout(cmu, Image(unit, UNIT_IMAGE_SIZE), Image(scene, SCENE_IMAGE_SIZE));
}
void DropChangedPatches(uint8_t* patch, const uint8_t* recalled, bool simulated) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  VirtualCmuDropChangedPatches(cmu, Image(patch, PATCH_IMAGE_SIZE), ConstImage(recalled, PATCH_IMAGE_SIZE), simulated);
}
void DropChangedPorts(uint8_t* unit, const uint8_t* recalledUnit, const uint8_t* recalledPatch) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  VirtualCmuDropChangedPorts(cmu, Image(unit, UNIT_IMAGE_SIZE), ConstImage(recalledUnit, UNIT_IMAGE_SIZE),
                             ConstImage(recalledPatch, PATCH_IMAGE_SIZE));
}
// Unit and patch are inputs here; the scene is the one image passed as writable.
uint8_t CompensateRecallGains(const uint8_t* unit, const uint8_t* patch, uint8_t* scene) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  return VirtualCmuCompensateGains(cmu, ConstImage(unit, UNIT_IMAGE_SIZE), ConstImage(patch, PATCH_IMAGE_SIZE),
                                   Image(scene, SCENE_IMAGE_SIZE));
}

void PrepareRecallSource(const uint8_t* scene, const uint8_t* patch, const uint8_t* unit, const uint8_t* name,
                         uint16_t request, uint16_t flags) {
  VirtualCmuPrepareRecallSource(ProgramVirtualCmu(), scene, patch, unit, name, request, flags);
}

}  // namespace

VirtualCmu& ProgramVirtualCmu() { return *Program().cmu; }

// Replaces the simulation before the host, so on a second install the old simulation is gone
// before the host it points to is freed. References taken from ProgramVirtualCmu() earlier do not
// survive this call.
void InstallProgramSimulation(CSystemData& store) {
  ProgramSimulation& program = Program();
  program.cmu = std::make_unique<VirtualCmu>();
  program.host = std::make_unique<SystemDataCmuHost>(store);
  VirtualCmu& cmu = *program.cmu;
  cmu.SetHost(program.host.get());

  // These are the store's own buffers, not copies, so both sides see the same setup and status
  // bytes. The store must therefore stay alive until the simulation is removed or replaced.
  VirtualCmuSharedAreas shared;
  shared.commonSetup = store.m_abyCommonSetup;
  shared.consoleSetupA = store.m_abyConsoleSetup[0];
  shared.consoleSetupB = store.m_abyConsoleSetup[1];
  shared.consoleStatus1 = store.m_abyConsoleStatus[0];
  shared.consoleStatus2 = store.m_abyConsoleStatus[1];
  shared.tcEvent = store.m_abyTcEvent;
  shared.midi = store.m_abyMidi;
  shared.tracking = store.m_abyTracking;
  shared.cueRecords = gabyCueRecords;
  for (int e = 0; e < CMU_ENGINE_COUNT; ++e) {
    shared.engineSetup[e] = store.m_abyEngineSetup[e];
    shared.engineStatus[e] = store.m_abyEngineStatus[e];
  }
  cmu.AttachSharedAreas(shared);
  const VirtualCmuPcImages pc{store.m_abyScene, store.m_abyPatch, store.m_abyUnit, store.m_abyName};
  cmu.AttachPcImages(pc);
  VirtualCmuCopyPcImages(cmu, pc);
  // Comes after the shared areas are attached, because the engine index is read from Console Setup
  // A.
  VirtualCmuSyncEngineIndex(cmu);

  // Filled and registered last, so that no sender can reach a simulation whose images are not yet
  // attached.
  SimulationEntries entries;
  entries.receiveScene = &ReceiveScene;
  entries.receivePatch = &ReceivePatch;
  entries.receiveUnit = &ReceiveUnit;
  entries.receiveName = &ReceiveName;
  entries.receiveEngineSetup = &ReceiveEngineSetup;
  entries.receiveConsoleSetup = &ReceiveConsoleSetup;
  entries.receiveCommonSetup = &ReceiveCommonSetup;
  entries.receiveTracking = &ReceiveTracking;
  entries.receiveEvent = &ReceiveEvent;
  entries.prepareRecallSource = &PrepareRecallSource;
  entries.prepareAutoGainRecall = &PrepareAutoGainRecall;
  entries.dropChangedPatches = &DropChangedPatches;
  entries.dropChangedPorts = &DropChangedPorts;
  entries.compensateRecallGains = &CompensateRecallGains;
  entries.getRemoteOrigin = &RemoteOrigin;
  entries.sendRemoteOriginEvent = &WrapRemoteOrigin;
  SetSimulationEntries(entries);
}

void ResetProgramSimulationState(bool keepPreview) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  if (!keepPreview) cmu.gbPreviewMode = 0;
  cmu.gwRecallPhase = 0;
  cmu.gwRecallBusy = 0;
  VirtualCmuClearPendingAnswer(cmu);
}

void RefreshProgramSimulationImages(bool copy) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  VirtualCmuSyncEngineIndex(cmu);
  // A simulation that was never installed has no PC images attached, so the copy is skipped. The
  // scene pointer stands for all four, which are attached together. The port caches are cleared in
  // either case.
  if (copy && cmu.pcImages.scene) VirtualCmuCopyPcImages(cmu, cmu.pcImages);
  VirtualCmuClearPortCaches(cmu);
}

void TakeProgramSimulationPreviewImages() {
  VirtualCmu& cmu = ProgramVirtualCmu();
  {
    // The inner block ends the lock before VirtualCmuTakePcImages() runs, so that call starts with
    // the simulation unlocked. Keep the two apart when changing this.
    auto lock = cmu.Lock();
    VirtualCmuSyncEngineIndex(cmu);
  }
  VirtualCmuTakePcImages(cmu);
}

// `memory` must hold at least SET_SIZE bytes; the length is not passed and cannot be checked here.
void LoadProgramSimulationMemory(const uint8_t* memory) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  for (VirtualCmuImage& engine : cmu.engines) std::copy_n(memory, SET_SIZE, engine.setA.Whole().data());
}

void MirrorProgramSimulationUnit(int engine, int address, const uint8_t* data, int length) {
  // A write that does not fit is dropped whole, not shortened; one that ends exactly at
  // UNIT_IMAGE_SIZE is accepted. The sign tests must come before the casts: address -1 with length
  // 2 would wrap round to 1 as size_t and pass the size test.
  if (engine < 0 || engine >= CMU_ENGINE_COUNT || address < 0 || length <= 0 ||
      static_cast<size_t>(address) + static_cast<size_t>(length) > UNIT_IMAGE_SIZE) {
    return;
  }
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  std::copy_n(data, length, cmu.engines[engine].setA.Unit().data() + address);
}

void RemoveProgramSimulation() {
  // The entries go first, so that senders stop calling in before the simulation is replaced. The
  // host is freed last, once nothing points to it.
  SetSimulationEntries({});
  ProgramSimulation& program = Program();
  program.cmu = std::make_unique<VirtualCmu>();
  program.host.reset();
}

// Gives 0xFF for an engine or slot out of range. Otherwise the slot number is a plain byte offset
// from UNIT_TYPES_AT.
int SimulatedUnitTypeByte(int engine, int slot) {
  if (engine < 0 || engine >= CMU_ENGINE_COUNT || slot < 0 || slot >= UNIT_SLOTS) return 0xFF;
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  return cmu.engines[engine].setA.Unit()[UNIT_TYPES_AT + slot];
}

bool ApplyReceivedUnitDataToSimulation(CSystemData& store, AreaCode area, int address, const uint8_t* data,
                                       int length) {
  // A negative length becomes 0 and a longer one is cut to what one link message holds, which
  // keeps the copy below inside the message buffer.
  const int n = std::clamp(length, 0, static_cast<int>(LINK_MAX_DATA));
  LinkMessage m;
  // The bare data is wrapped in a link header again because the simulation's handler takes whole
  // messages. The address keeps its low 16 bits.
  SetLinkHeader(m.bytes, static_cast<size_t>(n), static_cast<uint8_t>(area | LINK_OP_DATA), LINK_ID_SIMULATION,
                store.m_byOwnId, static_cast<uint16_t>(address));
  std::memcpy(m.Data(), data, static_cast<size_t>(n));
  VirtualCmuApplyReceivedUnitData(ProgramVirtualCmu(), m.bytes, SimImage(store.m_abyUnit, UNIT_IMAGE_SIZE));
  return true;
}


