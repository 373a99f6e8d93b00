/*
 * Builds one store for the process, copies its images once the start-up steps have run, and brings
 * them back to those copies on each Reset. Messages pass through one queue: Feed and offline sends
 * add at its back, MessageReceive takes from its front, and ReceiveAll runs receive passes until
 * it is empty. The guard bytes are filled once, at construction, and CheckGuards compares them
 * whenever a target asks.
 */
#include "fuzz/fuzz_store.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/link/interface_entry_points.h"
#include "data/store/data_file_hooks.h"
#include "data/store/startup_hooks.h"
#include "data/sync/sync_states.h"
#include "platform/sys/paths.h"
#include "platform/ui/message_box.h"
#include "sim/program_simulation.h"

// Under ASan the guards are poisoned, so the first touch is reported where it happens.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VX4E_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VX4E_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef VX4E_POISON
#define VX4E_POISON(address, size)
#define VX4E_UNPOISON(address, size)
#endif

#ifdef VX4E_IMAGE_GUARDS
// The member's name is pasted to its guard's: m_abyScene gives m_abySceneGuard.
#define VX4E_GUARD_OF(store, member) (store).member##Guard
constexpr size_t kGuardSize = IMAGE_GUARD_SIZE;
#else
#define VX4E_GUARD_OF(store, member) nullptr
constexpr size_t kGuardSize = 0;
#endif
// The size is the member's own sizeof, so this fits array members only; a pointer would give the
// pointer's size.
#define VX4E_IMAGE(store, member) \
  Image { reinterpret_cast<uint8_t*>((store).member), sizeof((store).member), VX4E_GUARD_OF(store, member) }

namespace {

constexpr uint8_t kGuardByte = 0xA5;

struct Image {
  uint8_t* bytes;
  size_t size;
  uint8_t* guard;   // the bytes behind it in the fuzz build, else nullptr
};

// The order matters: pristine_ is filled and restored by index in this list. An image left out is
// neither restored nor guarded.
std::vector<Image> ImagesOf(CSystemData& sd) {
  return {
      VX4E_IMAGE(sd, m_abyScene),         VX4E_IMAGE(sd, m_abyPatch),        VX4E_IMAGE(sd, m_abyUnit),
      VX4E_IMAGE(sd, m_abyName),          VX4E_IMAGE(sd, m_abyMeter),        VX4E_IMAGE(sd, m_abyFader),
      VX4E_IMAGE(sd, m_abyEngineSetup),   VX4E_IMAGE(sd, m_abyConsoleSetup), VX4E_IMAGE(sd, m_abyEngineStatus),
      VX4E_IMAGE(sd, m_abyConsoleStatus), VX4E_IMAGE(sd, m_abyTracking),     VX4E_IMAGE(sd, m_abyTcEvent),
      VX4E_IMAGE(sd, m_abyMidi),          VX4E_IMAGE(sd, m_abyCommonSetup),  VX4E_IMAGE(sd, m_abySampleShortNames),
      VX4E_IMAGE(sd, m_abySampleLongNames),
  };
}

FuzzStore* gStore = nullptr;

}  // namespace

FuzzStore& FuzzStore::Get() {
  // gStore is set only after the constructor returns, so nothing the constructor runs may call
  // Get(), which would start a second store.
  if (!gStore) gStore = new FuzzStore;
  return *gStore;
}

FuzzStore::FuzzStore() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vx4e-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards the pattern holds the name of the folder it
  // made.
  if (!mkdtemp(pattern.data())) abort();
  folder_ = pattern;
  plat::SetProgramFolderForTesting(folder_.string());
  // atexit takes a plain function, so the lambda captures nothing and finds the folder through
  // gStore, which is never deleted.
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(gStore->folder_, error);
  });
  ui::SetMessageBoxHookForTesting(
      [](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) { return ui::MessageResult::Ok; });

  composition_ = std::make_unique<ProgramComposition>();
  store_ = std::make_unique<CSystemData>();
  CSystemData& sd = *store_;
  // What the start-up does after the interface library, which is not there.
  sd.m_pLibMemory = NewLibraryMemory();
  sd.m_pLibMemoryWork = NewLibraryMemory();
  DataFileSlot::Get().LoadBackupImages(sd, 1);
  DataFileSlot::Get().LoadLibraryMemory(sd);
  DataFileSlot::Get().RebuildSceneFileMap(sd);
  StoreStateSlot::Get().ResetTransientState(sd, 0);
  // The start-up tells what it gathered; from here on every load tells at once.
  DataFileSlot::Get().ReportStartNotices(sd);
  composition_->AttachStore(sd);
  sd.SetView(nullptr, &view_);
  sd.m_bLineOpen = 1;
  gInterfaceEntryPoints.MessageSend = &FuzzStore::MessageSend;
  gInterfaceEntryPoints.MessageReceive = &FuzzStore::MessageReceive;

  // Copied last, so that the pristine bytes include what the steps above loaded.
  for (const Image& image : ImagesOf(sd)) {
    pristine_.emplace_back(image.bytes, image.bytes + image.size);
    if (!image.guard) continue;
    std::memset(image.guard, kGuardByte, kGuardSize);
    VX4E_POISON(image.guard, kGuardSize);
  }
}

void FuzzStore::RestoreImages() {
  const std::vector<Image> images = ImagesOf(*store_);
  for (size_t i = 0; i < images.size(); ++i) std::copy(pristine_[i].begin(), pristine_[i].end(), images[i].bytes);
}

void FuzzStore::Reset() {
  CSystemData& sd = *store_;
  RestoreImages();
  sd.m_nSyncState = SYNC_OFFLINE;
  sd.m_bOffline = 1;
  sd.m_bConnecting = 0;
  sd.m_byDestId = LINK_ID_SIMULATION;
  sd.m_byOwnId = LINK_ID_PC_CONSOLE;
  sd.m_byLinkFlags = 0;
  sd.m_bLineAlive = 0;
  sd.SetAnswerTimeout(false, 0);
  StoreStateSlot::Get().ResetTransientState(sd, 0);
  RefreshProgramSimulationImages(true);
  ResetProgramSimulationState(false);
  received_.clear();
  loopedBack_ = 0;
  // Comes last, so that whatever is still posted to the view is served before the next input
  // begins.
  Pump();
}

void FuzzStore::CheckGuards() const {
  for (const Image& image : ImagesOf(*store_)) {
    if (!image.guard) continue;
    // Reading a poisoned guard would itself be reported, so the poison is lifted for the
    // comparison and put back after it.
    VX4E_UNPOISON(image.guard, kGuardSize);
    if (std::any_of(image.guard, image.guard + kGuardSize, [](uint8_t b) { return b != kGuardByte; })) abort();
    VX4E_POISON(image.guard, kGuardSize);
  }
}

void FuzzStore::ReceiveAll() {
  uint8_t buffer[VX4E_RECEIVE_BUFFER_MIN];
  // A pass can queue more messages through MessageSend, so the queue is tested each time. The
  // loop-back limit bounds this: after a Reset, 3 fed messages become at most 67.
  while (HasFeed()) {
    store_->ReceivePass(buffer);
    Pump();
  }
}

// The count byte leaves itself out: a 10-byte message starts with 9. The result is 1 even when the
// message is not looped back.
int FuzzStore::MessageSend(unsigned char* message, int length) {
  // Every sender hands over the whole message its count byte gives.
  if (length < 1 || length > static_cast<int>(LINK_MESSAGE_MAX_SIZE) || message[0] + 1 != length) abort();
  FuzzStore& f = Get();
  if (f.store_->m_bOffline && !f.store_->m_bConnecting && f.loopedBack_ < kLoopBackLimit) {
    ++f.loopedBack_;
    f.Feed(std::vector<uint8_t>(message, message + length));
  }
  return 1;
}

int FuzzStore::MessageReceive(unsigned char* buffer) {
  FuzzStore& f = Get();
  if (f.received_.empty()) return 0;
  // Moved out before pop_front destroys its slot.
  const std::vector<uint8_t> message = std::move(f.received_.front());
  f.received_.pop_front();
  // A longer message is cut to the size of ReceiveAll's buffer and its tail is dropped.
  const size_t n = std::min<size_t>(message.size(), VX4E_RECEIVE_BUFFER_MIN);
  std::copy_n(message.begin(), n, buffer);
  return static_cast<int>(n);
}
