/*
 * Holds the simulated console's memory and decides which image a message or handler works on.
 * Construction points every shared area at the simulation's own storage, and attaching the PC's
 * areas swaps those pointers and rebuilds the block lists. The current engine and preview mode are
 * plain state: setting them does not move the gpCur pointers, which follow only when the select
 * functions run. For an incoming message, VirtualCmuCheckArea records the destination that
 * VirtualCmuCurrentScene later reads, while the patch, unit and name getters work from the message
 * itself.
 */
#include "sim/virtual_cmu.h"

#include <algorithm>

#include "data/link/link_message.h"
#include "sim/sim_area_size_table.h"

namespace {

// The simulation's own stand-in areas, in one allocation.
constexpr size_t kOwnAreasSize = COMMON_SETUP_IMAGE_SIZE + 2 * CONSOLE_SETUP_IMAGE_SIZE +
                                 2 * CONSOLE_STATUS_IMAGE_SIZE + TC_EVENT_IMAGE_SIZE +
                                 MIDI_IMAGE_SIZE + TRACKING_IMAGE_SIZE +
                                 CMU_ENGINE_COUNT * (ENGINE_SETUP_IMAGE_SIZE + ENGINE_STATUS_IMAGE_SIZE) +
                                 CMU_CUE_RECORDS_SIZE;

// Area codes and class bits of the block list; the console numbers TC Event and MIDI 7 and 8.
constexpr uint8_t kBlockAreaMidi = 8;
constexpr uint8_t kBlockAreaTcEvent = 7;

struct BlockSpec {
  uint16_t size;
  uint8_t areaCode;
  uint8_t classBits;
};
// The order must match the `images` array in BuildBlockLists, which pairs the two by row number. A
// new block needs an entry in both and a higher CMU_BLOCK_ROWS.
constexpr BlockSpec kBlockSpecs[CMU_BLOCK_ROWS - 1] = {
    {SCENE_IMAGE_SIZE, AREA_SCENE, 0x17},
    {PATCH_IMAGE_SIZE, AREA_PATCH, 0x03},
    {UNIT_IMAGE_SIZE, AREA_UNIT, 0x01},
    {NAME_IMAGE_SIZE, AREA_NAME, 0x11},
    {ENGINE_SETUP_IMAGE_SIZE, AREA_ENGINE_SETUP, 0x0B},
    {TRACKING_IMAGE_SIZE, AREA_TRACKING, 0x0B},
    {COMMON_SETUP_IMAGE_SIZE, AREA_COMMON_SETUP, 0x08},
    {CONSOLE_SETUP_IMAGE_SIZE, AREA_CONSOLE_SETUP, 0x08},
    {MIDI_IMAGE_SIZE, kBlockAreaMidi, 0x08},
    {TC_EVENT_IMAGE_SIZE, kBlockAreaTcEvent, 0x08},
};

constexpr AreaCode kFirstSharedCode = 32;   // codes from here on name no engine

// Previewable events and the data that qualifies some of them.
constexpr uint16_t kEventRecall = 0;
constexpr uint8_t kEventRecallPreviewByte = 0x40;
constexpr uint16_t kEventPreviewWord = 354;
constexpr uint16_t kEventPreviewWordValue = 0x0103;
constexpr uint16_t kPreviewableEvents[] = {14, 23, 332, 340, 416, 440};
constexpr uint16_t kConsoleSetupPreviewAddress = 128;

// Folds any nonzero value to 1, so the result can index the two-engine arrays.
int EngineOf(uint8_t value) { return value != 0 ? 1 : 0; }

}  // namespace

// Cuts the areas one after another out of ownAreas_, which starts zeroed. `take` checks no bound,
// so the sizes taken here must add up to kOwnAreasSize, and the vector must not be resized while
// these pointers are in use.
VirtualCmu::VirtualCmu() : ownAreas_(kOwnAreasSize) {
  uint8_t* next = ownAreas_.data();
  auto take = [&next](size_t size) {
    uint8_t* image = next;
    next += size;
    return image;
  };
  areas.commonSetup = take(COMMON_SETUP_IMAGE_SIZE);
  areas.consoleSetupA = take(CONSOLE_SETUP_IMAGE_SIZE);
  areas.consoleSetupB = take(CONSOLE_SETUP_IMAGE_SIZE);
  areas.consoleStatus1 = take(CONSOLE_STATUS_IMAGE_SIZE);
  areas.consoleStatus2 = take(CONSOLE_STATUS_IMAGE_SIZE);
  areas.tcEvent = take(TC_EVENT_IMAGE_SIZE);
  areas.midi = take(MIDI_IMAGE_SIZE);
  areas.tracking = take(TRACKING_IMAGE_SIZE);
  for (int e = 0; e < CMU_ENGINE_COUNT; ++e) {
    areas.engineSetup[e] = take(ENGINE_SETUP_IMAGE_SIZE);
    areas.engineStatus[e] = take(ENGINE_STATUS_IMAGE_SIZE);
  }
  areas.cueRecords = take(CMU_CUE_RECORDS_SIZE);
  // Engine 0, set A matches the initial gbCmuEngine and gbPreviewMode.
  gpCurScene = engines[0].setA.Scene().data();
  gpCurPatch = engines[0].setA.Patch().data();
  gpCurUnit = engines[0].setA.Unit().data();
  gpCurEngineStatus = areas.engineStatus[0];
  BuildBlockLists();
}

// A null entry leaves the present pointer, which may come from an earlier attach. The simulation
// keeps the given pointers without copying the data, so each buffer must have its area's full size
// and outlive its use here.
void VirtualCmu::AttachSharedAreas(const VirtualCmuSharedAreas& shared) {
  auto lock = Lock();
  auto keep = [](uint8_t*& mine, uint8_t* theirs) {
    if (theirs) mine = theirs;
  };
  keep(areas.commonSetup, shared.commonSetup);
  keep(areas.consoleSetupA, shared.consoleSetupA);
  keep(areas.consoleSetupB, shared.consoleSetupB);
  keep(areas.consoleStatus1, shared.consoleStatus1);
  keep(areas.consoleStatus2, shared.consoleStatus2);
  keep(areas.tcEvent, shared.tcEvent);
  keep(areas.midi, shared.midi);
  keep(areas.tracking, shared.tracking);
  for (int e = 0; e < CMU_ENGINE_COUNT; ++e) {
    keep(areas.engineSetup[e], shared.engineSetup[e]);
    keep(areas.engineStatus[e], shared.engineStatus[e]);
  }
  keep(areas.cueRecords, shared.cueRecords);
  // The status pointer and the block lists hold copies of the area pointers and would still refer
  // to the replaced images without these two steps.
  gpCurEngineStatus = areas.engineStatus[gbCmuEngine];
  BuildBlockLists();
}

// The lock is taken through the outgoing host, whose image lock must therefore stay valid until
// this returns. Null goes back to the detached host.
void VirtualCmu::SetHost(VirtualCmuHost* h) {
  auto lock = Lock();
  host_ = h ? h : &detached_;
}

void VirtualCmu::BuildBlockLists() {
  for (int e = 0; e < CMU_ENGINE_COUNT; ++e) {
    VirtualCmuSet& live = engines[e].setA;
    // The first five images differ by engine in all but tracking's neighbours: scene, patch, unit,
    // name and engine setup are per engine, and the rest are the same pointers in both lists.
    uint8_t* const images[CMU_BLOCK_ROWS - 1] = {
        live.Scene().data(), live.Patch().data(), live.Unit().data(), live.Name().data(),
        areas.engineSetup[e], areas.tracking,    areas.commonSetup, areas.consoleSetupA,
        areas.midi,           areas.tcEvent};
    for (int row = 0; row < CMU_BLOCK_ROWS - 1; ++row) {
      const BlockSpec& block = kBlockSpecs[row];
      VirtualCmuBlockList[e][row] = {images[row], 0, block.size, block.areaCode, block.classBits};
    }
    // The end row is marked by its size, CMU_BLOCK_END, and has no image.
    VirtualCmuBlockList[e][CMU_BLOCK_ROWS - 1] = {nullptr, 0, CMU_BLOCK_END, 0, 0};
  }
}

SimImage CommonSetupImage(VirtualCmu& cmu) {
  return {cmu.areas.commonSetup, COMMON_SETUP_IMAGE_SIZE};
}

SimImage ConsoleSetupImage(VirtualCmu& cmu, int console) {
  return {console ? cmu.areas.consoleSetupB : cmu.areas.consoleSetupA, CONSOLE_SETUP_IMAGE_SIZE};
}

SimImage EngineSetupImage(VirtualCmu& cmu, int engine) {
  return {cmu.areas.engineSetup[EngineOf(engine)], ENGINE_SETUP_IMAGE_SIZE};
}

SimImage EngineStatusImage(VirtualCmu& cmu, int engine) {
  return {cmu.areas.engineStatus[EngineOf(engine)], ENGINE_STATUS_IMAGE_SIZE};
}

SimImage TrackingImage(VirtualCmu& cmu) { return {cmu.areas.tracking, TRACKING_IMAGE_SIZE}; }

// Changes the index only; the gpCur pointers stay on the former engine until they are selected
// again.
void VirtualCmuSetEngineIndex(VirtualCmu& cmu, uint8_t engine) {
  auto lock = cmu.Lock();
  cmu.gbCmuEngine = static_cast<uint8_t>(EngineOf(engine));
}

void VirtualCmuSelectEngineImage(VirtualCmu& cmu, uint8_t engine) {
  auto lock = cmu.Lock();
  VirtualCmuImage& images = cmu.engines[EngineOf(engine)];
  // The set follows gbPreviewMode, not the console setup's preview bits that VirtualCmuIsPreviewOn
  // reads.
  cmu.gpCurScene = (cmu.gbPreviewMode == 1 ? images.setB : images.setA).Scene().data();
}

// Brings the index and the scene pointer in line with the engine selected in console setup A. The
// patch, unit and status pointers are left to VirtualCmuSelectPortImages. The calls take the lock
// again, which works because it is recursive.
void VirtualCmuSyncEngineIndex(VirtualCmu& cmu) {
  auto lock = cmu.Lock();
  const uint8_t engine = cmu.areas.consoleSetupA[CS_SELECTED_ENGINE];
  VirtualCmuSetEngineIndex(cmu, engine);
  VirtualCmuSelectEngineImage(cmu, engine);
}

void VirtualCmuSelectPortImages(VirtualCmu& cmu) {
  auto lock = cmu.Lock();
  VirtualCmuImage& images = cmu.engines[cmu.gbCmuEngine];
  VirtualCmuSet& set = cmu.gbPreviewMode == 1 ? images.setB : images.setA;
  cmu.gpCurPatch = set.Patch().data();
  cmu.gpCurUnit = set.Unit().data();
  cmu.gpCurEngineStatus = cmu.areas.engineStatus[cmu.gbCmuEngine];
}

// All four pointers must be set, as none is tested. Preview and undo sets stay as they are.
void VirtualCmuCopyPcImages(VirtualCmu& cmu, const VirtualCmuPcImages& pc) {
  auto lock = cmu.Lock();
  auto fill = [&pc](VirtualCmuSet& set) {
    std::copy_n(pc.scene, SCENE_IMAGE_SIZE, set.Scene().data());
    std::copy_n(pc.patch, PATCH_IMAGE_SIZE, set.Patch().data());
    std::copy_n(pc.unit, UNIT_IMAGE_SIZE, set.Unit().data());
    std::copy_n(pc.name, NAME_IMAGE_SIZE, set.Name().data());
  };
  for (VirtualCmuImage& engine : cmu.engines) fill(engine.setA);
  fill(cmu.VirtualCmuSpareSet);
}

void VirtualCmuSetPreviewMode(VirtualCmu& cmu, uint8_t mode) {
  auto lock = cmu.Lock();
  cmu.gbPreviewMode = mode ? 1 : 0;
}

bool VirtualCmuIsPreviewOn(VirtualCmu& cmu) {
  // One bit per engine: a byte of 0x02 means preview is on for engine 1 and off for engine 0.
  return (cmu.areas.consoleSetupA[CS_PREVIEW] >> cmu.gbCmuEngine) & 1;
}

SimImage VirtualCmuCurrentScene(VirtualCmu& cmu) {
  // During preview, a message sent to LINK_ID_ENGINE_PREVIEW works on the live scene, whatever
  // gpCurScene points at. The destination is the one last accepted by VirtualCmuCheckArea, so that
  // check has to run first.
  if (VirtualCmuIsPreviewOn(cmu) && cmu.gbMsgDestination == LINK_ID_ENGINE_PREVIEW) {
    return VirtualCmuLiveScene(cmu);
  }
  return {cmu.gpCurScene, SCENE_IMAGE_SIZE};
}

SimImage VirtualCmuLiveScene(VirtualCmu& cmu) { return cmu.engines[cmu.gbCmuEngine].setA.Scene(); }

int VirtualCmuEngineOfArea(VirtualCmu& cmu, const uint8_t* message) {
  const AreaCode area = LinkArea(message);
  // Code 17 names engine 1 and code 1 engine 0, while code 41 takes the current engine.
  if (area < kFirstSharedCode) return (area & AREA_SECOND_OFFSET) ? 1 : 0;
  return cmu.gbCmuEngine;
}

namespace {

VirtualCmuSet& TargetSet(VirtualCmu& cmu, const uint8_t* message) {
  VirtualCmuImage& images = cmu.engines[VirtualCmuEngineOfArea(cmu, message)];
  return VirtualCmuIsPreviewTarget(cmu, message) ? images.setB : images.setA;
}

}  // namespace

SimImage VirtualCmuPatchImageFor(VirtualCmu& cmu, const uint8_t* message) {
  return TargetSet(cmu, message).Patch();
}

SimImage VirtualCmuUnitImageFor(VirtualCmu& cmu, const uint8_t* message) {
  return TargetSet(cmu, message).Unit();
}

SimImage VirtualCmuNameImageFor(VirtualCmu& cmu, const uint8_t* message) {
  return TargetSet(cmu, message).Name();
}

// The preview bit tested is the current engine's, even when the message's area code names the
// other one.
bool VirtualCmuIsPreviewTarget(VirtualCmu& cmu, const uint8_t* message) {
  return VirtualCmuIsPreviewOn(cmu) && LinkDestId(message) != LINK_ID_ENGINE_PREVIEW &&
         IsPreviewableMessage(message);
}

bool IsPreviewableMessage(const uint8_t* message) {
  const AreaCode area = LinkArea(message);
  const uint16_t address = LinkAddress(message);
  const int length = LinkDataLength(message);
  const uint8_t* data = LinkData(message);
  // Dropping the engine offset lets one comparison cover both engines' scene, patch, unit and name
  // areas.
  if ((area & ~AREA_SECOND_OFFSET) <= AREA_NAME) return true;
  if (area == AREA_CONSOLE_SETUP) {
    return address == kConsoleSetupPreviewAddress ||
           (address >= CS_TWO_TRACK_GAINS && address <= CS_TWO_TRACK_GAINS_LAST);
  }
  if (area != AREA_EVENT) return false;
  // The length is tested before the data is read, so an event too short to carry its qualifier
  // counts as not previewable.
  if (address == kEventRecall) return length >= 1 && data[0] == kEventRecallPreviewByte;
  if (address == kEventPreviewWord) {
    // The high byte comes first: data 01 03 reads as 0x0103.
    return length >= 2 && (data[0] << 8 | data[1]) == kEventPreviewWordValue;
  }
  return std::find(std::begin(kPreviewableEvents), std::end(kPreviewableEvents), address) !=
         std::end(kPreviewableEvents);
}

int VirtualCmuCheckArea(VirtualCmu& cmu, const uint8_t* message) {
  // A refused message leaves gbMsgDestination at its earlier value.
  if (LinkAddress(message) >= VirtualCmuSimAreaSizeTable[LinkArea(message)] ||
      LinkDestId(message) == 0) {
    return 1;
  }
  cmu.gbMsgDestination = LinkDestId(message);
  return 0;
}
