#pragma once
// The simulated console's control processor: its memory images, the PC images it shares,
// and the module state its handlers read. One object per program (tests make a fresh one
// each time); every entry point takes its lock, so the UI thread, the data-receive thread
// and the remote-link threads may all hand it messages.
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "platform/sys/sync.h"
#include "sim/recall/recall_state.h"
#include "sim/virtual_cmu_host.h"

using SimImage = std::span<uint8_t>;

// One set of an engine's images, back to back: scene, patch, unit, name.
constexpr size_t SET_SCENE_OFFSET = 0;
constexpr size_t SET_PATCH_OFFSET = SET_SCENE_OFFSET + SCENE_IMAGE_SIZE;
constexpr size_t SET_UNIT_OFFSET = SET_PATCH_OFFSET + PATCH_IMAGE_SIZE;
constexpr size_t SET_NAME_OFFSET = SET_UNIT_OFFSET + UNIT_IMAGE_SIZE;
constexpr size_t SET_SIZE = SET_NAME_OFFSET + NAME_IMAGE_SIZE;
static_assert(SET_SIZE == 27296);

constexpr int CMU_ENGINE_COUNT = 2;
constexpr int CMU_UNDO_SET_COUNT = 2;

class VirtualCmuSet {
 public:
  VirtualCmuSet() : bytes_(SET_SIZE) {}
  SimImage Whole() { return bytes_; }
  SimImage Scene() { return Part(SET_SCENE_OFFSET, SCENE_IMAGE_SIZE); }
  SimImage Patch() { return Part(SET_PATCH_OFFSET, PATCH_IMAGE_SIZE); }
  SimImage Unit() { return Part(SET_UNIT_OFFSET, UNIT_IMAGE_SIZE); }
  SimImage Name() { return Part(SET_NAME_OFFSET, NAME_IMAGE_SIZE); }

 private:
  SimImage Part(size_t offset, size_t size) { return SimImage(bytes_).subspan(offset, size); }
  std::vector<uint8_t> bytes_;
};

// The modelled images of one engine: set A is live, set B the preview set.
struct VirtualCmuImage {
  VirtualCmuSet setA;
  VirtualCmuSet setB;
  VirtualCmuSet undo[CMU_UNDO_SET_COUNT];   // the recall undo of the store and recall side
};

// The PC's own images that the simulation reads and writes directly: a write applied here
// changes the PC's image at once, and the echo writes the same bytes again.
struct VirtualCmuSharedAreas {
  uint8_t* commonSetup = nullptr;
  uint8_t* consoleSetupA = nullptr;
  uint8_t* consoleSetupB = nullptr;
  uint8_t* consoleStatus1 = nullptr;
  uint8_t* consoleStatus2 = nullptr;
  uint8_t* tcEvent = nullptr;
  uint8_t* midi = nullptr;
  uint8_t* tracking = nullptr;
  uint8_t* engineSetup[CMU_ENGINE_COUNT] = {};
  uint8_t* engineStatus[CMU_ENGINE_COUNT] = {};
  uint8_t* cueRecords = nullptr;   // two 31-byte cue records, one per console
};
constexpr size_t CMU_CUE_RECORDS_SIZE = 62;
constexpr size_t CMU_CUE_RECORD_STRIDE = 31;

// The PC's scene, patch, unit and name images: read when preview takes them over, and
// overwritten by the block-list refresh.
struct VirtualCmuPcImages {
  uint8_t* scene = nullptr;
  uint8_t* patch = nullptr;
  uint8_t* unit = nullptr;
  uint8_t* name = nullptr;
};

// One row of the list of the simulated console's memory blocks.
struct VirtualCmuBlockRow {
  uint8_t* image;
  uint32_t reserved;
  uint16_t size;
  uint8_t areaCode;
  uint8_t classBits;
};
constexpr int CMU_BLOCK_ROWS = 11;   // ten blocks and the end row
constexpr uint16_t CMU_BLOCK_END = 0xFFFF;

// While a change that came from the cascaded console is being applied, its echo is
// recognised by its first two bytes and its address.
struct VirtualCmuCascadeEcho {
  bool active = false;
  uint16_t firstWord = 0;
  uint16_t address = 0;
};

// Answer addressing modes (gwAnswerMode).
constexpr uint16_t ANSWER_MODE_NORMAL = 0;              // to 15 offline, 31 online, from the PC's id
// Answers addressed as the console's own changes (to 15, writes from 31).
constexpr uint16_t ANSWER_MODE_FROM_CMU_1 = 32;
constexpr uint16_t ANSWER_MODE_FROM_CMU_2 = 64;
constexpr uint16_t ANSWER_MODE_FROM_CMU_3 = 96;
constexpr uint16_t ANSWER_MODE_TO_INTERFACE = 2;        // to 31, from the PC's id
constexpr uint16_t ANSWER_MODE_SILENT = 98;             // the handler answers for itself
constexpr uint16_t ANSWER_MODE_KEEP_DESTINATION = 0xFFFF;

// Ids of the simulation's own.
constexpr uint8_t LINK_ID_CMU_ONLINE = 31;   // answers' destination online; source for 15

class VirtualCmu;
using VirtualCmuContinuation = void (*)(VirtualCmu&);
// Runs with the data of the PC's awaited answer.
using VirtualCmuAnswerEntry = void (*)(VirtualCmu&, const uint8_t* data, int length);

// The head-amp gain link's view of the port groups, rebuilt on demand (see port_gain_link).
constexpr int CMU_PORT_COUNT = 384;
struct VirtualCmuPortCaches {
  uint16_t down[CMU_PORT_COUNT];
  uint16_t up[CMU_PORT_COUNT];
  uint16_t maxPort[CMU_PORT_COUNT];
  uint16_t minPort[CMU_PORT_COUNT];
  uint16_t cappedPort[CMU_PORT_COUNT];
  uint8_t previewMode = 0;   // the preview mode they were built for
  uint8_t engine = 0;        // and the engine, whose patch and cards they follow
  VirtualCmuPortCaches() { Clear(); }
  void Clear();
};
constexpr int CMU_GAIN_SNAPSHOT_PORTS = 348;
constexpr int CMU_PATCH_KEEP_BYTES = 14;

class VirtualCmu {
 public:
  VirtualCmu();
  VirtualCmu(const VirtualCmu&) = delete;
  VirtualCmu& operator=(const VirtualCmu&) = delete;

  // The images of each engine and the spare set of the store and recall side (a recall that
  // keeps no undo saves its pre-recall state there).
  VirtualCmuImage engines[CMU_ENGINE_COUNT];
  VirtualCmuSet VirtualCmuSpareSet;
  // What the view prepares before a DIRECT RECALL, scene step, MIDI or cascade recall.
  VirtualCmuSet VirtualCmuRecallSource;
  VirtualCmuRecallSourceHeader recallSourceHeader;
  VirtualCmuSceneOpState sceneOp;
  VirtualCmuKeepMasks keepMasks;

  // Module state, named as the console code names it.
  uint8_t gbPreviewMode = 0;
  uint8_t gbCmuEngine = 0;
  uint8_t* gpCurScene = nullptr;
  uint8_t* gpCurPatch = nullptr;
  uint8_t* gpCurUnit = nullptr;
  uint8_t* gpCurEngineStatus = nullptr;
  uint8_t gbMsgDestination = 0;
  uint16_t gwAnswerMode = ANSWER_MODE_NORMAL;
  uint8_t gbRemoteOrigin = 0;
  uint8_t gbSceneAddrMark = 0;
  uint8_t gbOldGain = 0;
  uint16_t gwDcaRecallMark = 0;
  uint16_t gwRecallHold = 0;
  uint16_t gwRecallPhase = 0;   // the running scene operation, 0 idle
  uint16_t gwRecallBusy = 0;    // a memory recall waits for the PC's confirmation
  VirtualCmuContinuation gpBlockContinuation = nullptr;
  // The initialisation handshake and the PC's awaited answer.
  uint16_t Pc_Init_Seq_No = 0;
  uint16_t gwRespAdr = 0;
  VirtualCmuAnswerEntry gvpRcvEntry = nullptr;
  LinkMessage VirtualCmuSavedEvent;   // the event a block continuation finishes
  uint8_t gbBulkReply = 0;
  uint16_t gwEventWord = 0;
  uint8_t gbOutputDcaUse = 0;        // DCA 9-12 used by outputs, before a change
  // The head-amp gain link.
  VirtualCmuPortCaches portCaches;
  uint8_t gbPortUsable = 0;          // usability of the port being written
  uint8_t gbForceLive = 0;           // a console-input gain in preview works on set A
  uint8_t gbChangedClasses = 0;      // 1 card ports, 2 console inputs, 4 effect, 8 GEQ returns
  uint8_t gbChangedGroups = 0;       // attenuator groups changed by automatic gain adjustment
  int8_t GainSnapshot[CMU_GAIN_SNAPSHOT_PORTS] = {};
  uint16_t GangWorkList[CMU_PORT_COUNT + 1] = {0xFFFF};   // the last group built, 0xFFFF ended
  uint8_t PatchKeepMask[CMU_PATCH_KEEP_BYTES] = {};
  VirtualCmuCascadeEcho CascadeEcho;
  LinkMessage VirtualCmuSendBuffer;
  VirtualCmuBlockRow VirtualCmuBlockList[CMU_ENGINE_COUNT][CMU_BLOCK_ROWS] = {};

  // The PC areas in use: the PC's own once attached, else images of the simulation's own.
  VirtualCmuSharedAreas areas;
  VirtualCmuPcImages pcImages;

  // Replaces the shared areas (null entries keep the simulation's own image) and rebuilds
  // the block lists.
  void AttachSharedAreas(const VirtualCmuSharedAreas& shared);
  void AttachPcImages(const VirtualCmuPcImages& pc) { pcImages = pc; }
  void SetHost(VirtualCmuHost* h);
  VirtualCmuHost& Host() const { return *host_; }

  // Serialises every entry point; recursive, so an entry may call another. The host's image
  // lock comes first: a thread that writes the PC's images may then enter the simulation, and
  // the simulation takes the store's other locks only after both.
  struct EntryLock {
    std::unique_lock<plat::CriticalSection> images;
    std::unique_lock<plat::CriticalSection> own;
  };
  EntryLock Lock() { return {std::unique_lock(host_->ImageLock()), std::unique_lock(lock_)}; }

 private:
  void BuildBlockLists();

  plat::CriticalSection lock_;
  DetachedVirtualCmuHost detached_;
  VirtualCmuHost* host_ = &detached_;
  // Used where no PC image is attached, so a simulation works on its own.
  std::vector<uint8_t> ownAreas_;
};

// ---- Shared area views ---------------------------------------------------------------
SimImage CommonSetupImage(VirtualCmu& cmu);
SimImage ConsoleSetupImage(VirtualCmu& cmu, int console);   // 0 = A, 1 = B
SimImage EngineSetupImage(VirtualCmu& cmu, int engine);
SimImage EngineStatusImage(VirtualCmu& cmu, int engine);
SimImage TrackingImage(VirtualCmu& cmu);

// ---- Engine and image selection ------------------------------------------------------
// Entry points (take the lock).
void VirtualCmuSetEngineIndex(VirtualCmu& cmu, uint8_t engine);
void VirtualCmuSelectEngineImage(VirtualCmu& cmu, uint8_t engine);
void VirtualCmuSyncEngineIndex(VirtualCmu& cmu);
void VirtualCmuSelectPortImages(VirtualCmu& cmu);
// Copies the PC's scene, patch, unit and name images into set A of both engines and the
// spare set.
void VirtualCmuCopyPcImages(VirtualCmu& cmu, const VirtualCmuPcImages& pc);
void VirtualCmuSetPreviewMode(VirtualCmu& cmu, uint8_t mode);

// Internal getters.
SimImage VirtualCmuCurrentScene(VirtualCmu& cmu);
SimImage VirtualCmuLiveScene(VirtualCmu& cmu);
SimImage VirtualCmuPatchImageFor(VirtualCmu& cmu, const uint8_t* message);
SimImage VirtualCmuUnitImageFor(VirtualCmu& cmu, const uint8_t* message);
SimImage VirtualCmuNameImageFor(VirtualCmu& cmu, const uint8_t* message);
bool VirtualCmuIsPreviewOn(VirtualCmu& cmu);   // preview bit of gbCmuEngine
bool VirtualCmuIsPreviewTarget(VirtualCmu& cmu, const uint8_t* message);
bool IsPreviewableMessage(const uint8_t* message);
// 1 rejects (address beyond the area, or destination 0); 0 accepts and records the
// destination in gbMsgDestination.
int VirtualCmuCheckArea(VirtualCmu& cmu, const uint8_t* message);
// Engine a message names: bit 4 of codes 0-31, else gbCmuEngine.
int VirtualCmuEngineOfArea(VirtualCmu& cmu, const uint8_t* message);
