/*
 * Runs the simulated console's scene operations one at a time: gwRecallPhase holds the running
 * code, and many helpers branch on it. StartSceneOp saves the live set, merges a source set into
 * it and announces the begin, while a memory recall first waits for the PC's answer and then takes
 * the PC's images. The continuation of the begin sends the changed blocks and announces the end,
 * and EndOperation then publishes the current scene and clears the phase. Undo and preview restore
 * skip both announcements. The two undo slots alternate through currentUndo and lastUndo, which
 * must differ when an undo starts.
 */
#include "sim/recall/scene_operations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/io/record_merge.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/sync/console_messages.h"
#include "sim/answers.h"
#include "sim/events/event_entry.h"
#include "sim/image_checksum.h"
#include "sim/recall/keep_masks.h"
#include "sim/recall/patch_keep_rules.h"
#include "sim/recall/recall_masks.h"
#include "sim/reply_table.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/port_gain_link.h"
#include "sim/rules/tracking.h"
#include "sim/simulation_services.h"

namespace {

// Console Setup A.
constexpr uint16_t kCsNameLibrary = 114, kCsPatchLibrary = 116, kCsUnitLibrary = 118;
constexpr uint16_t kCsDirectRecallKeys = 126;
// One bit per engine; VirtualCmuSetPreview switches both together.
constexpr uint8_t kPreviewBothEngines = 3;
// Engine Setup of the simulated engine.
constexpr uint16_t kEsModified = 160;
// The four modified flags below combined: 0x01 | 0x02 | 0x04 | 0x08.
constexpr uint8_t kEsAllModified = 0x0F;
// Common Setup.
constexpr uint16_t kCommonUndoAvailable = 25;
constexpr uint16_t kCommonSelectiveDisabled = 43;
// Scene.
constexpr uint16_t kScenePatchLink = 52, kSceneNameLink = 53, kSceneUnitLink = 54;
// Set on top of the library number when a recall leaves that record alone, so 5 becomes 0x85 and
// the number stays readable in the low bits.
constexpr uint8_t kNotLinked = 0x80;
// The end offsets here and in the next line are exclusive: title and comment run from byte 4 to
// 51, and the MIDI scan covers the 32 bytes from 20 to 51.
constexpr uint16_t kSceneTitleFirst = 4, kSceneCommentEnd = 52, kSceneStatus = 55;
constexpr uint16_t kSceneMidiFirst = 20, kSceneMidiEnd = 52;
constexpr uint16_t kScenePatchKeep = 360;
// Modified flag bits.
constexpr uint8_t kModifiedUnit = 0x01, kModifiedPatch = 0x02, kModifiedName = 0x04, kModifiedScene = 0x08;

constexpr uint16_t kEventAnswer = 6;
constexpr uint8_t kDestSimulation = LINK_ID_SIMULATION;
constexpr uint8_t kDestConsole = 3;
constexpr uint8_t kDestPcConsole = LINK_ID_PC_CONSOLE;
constexpr uint8_t kSourceScene = 16;
constexpr uint8_t kSourceUndoChecksums = 18;
constexpr uint8_t kBlockBegin = 0x40;
constexpr uint8_t kConsoleSideDone = 0;
constexpr uint8_t kEngineSideDone = 4;
constexpr int kMessageCannotUndo = 4;
constexpr int kMessageLocked = 59;
constexpr int kDirectRecallKeys = 12;
constexpr uint16_t kNoScene = 0xFFFF;
// The scene word packs two values: 0x0405 holds scene 5 in its low ten bits, and shifting right by
// 10 leaves 1, the link bits that RecallSourceLinks inverts.
constexpr uint16_t kSceneNumberMask = 0x03FF;
constexpr int kSceneLinkShift = 10;
constexpr int kFlagsLinkShift = 5;

constexpr int kRefreshAfterMemoryRecall = 0;
constexpr int kRefreshAfterOperation = 1;

// Event 399 codes.
constexpr uint8_t kCodeMemoryRecall = 1, kCodeStep = 2, kCodeMidi = 7, kCodeCascade = 8, kCodeCascadeNoUndo = 9;

// The MIDI events in a scene comment.
constexpr uint8_t kMidiBlockStart = 0xFE, kMidiValue = 0xA9, kMidiKindFirst = 0xAC, kMidiKindLast = 0xAE;
constexpr uint8_t kMidiSendKind = 0xAE;
constexpr int kMidiValueLimit = 100;
constexpr uint16_t kEventSceneMidi = 300;
constexpr uint8_t kMidiEventTag = 2;

// Checksum words of a set, as stored.
constexpr size_t kSetChecksums[] = {2686, 10046, 20478, 21758, 24734, 27294};

// Console data is taken from image 0 whichever engine is selected, while EngineSetup follows
// gbCmuEngine.
SimImage ConsoleSetup(VirtualCmu& cmu) { return ConsoleSetupImage(cmu, 0); }
SimImage EngineSetup(VirtualCmu& cmu) { return EngineSetupImage(cmu, cmu.gbCmuEngine); }
// Words are stored high byte first: bytes 0x01, 0x2C read as 300. Both address and address + 1
// must lie inside the image.
uint16_t Word(SimImage image, size_t address) { return static_cast<uint16_t>(image[address] << 8 | image[address + 1]); }
void PutWord(SimImage image, size_t address, uint16_t value) {
  image[address] = static_cast<uint8_t>(value >> 8);
  image[address + 1] = static_cast<uint8_t>(value & 0xFF);
}

uint16_t Operation(const VirtualCmu& cmu) { return cmu.gwRecallPhase; }
bool Preview(const VirtualCmu& cmu) { return cmu.gbPreviewMode != 0; }
VirtualCmuImage& Engine(VirtualCmu& cmu) { return cmu.engines[cmu.gbCmuEngine]; }

// Which side of the console's data an operation writes: in preview a memory recall stays on
// the console's side, the others on the engine's.
bool ConsoleSide(const VirtualCmu& cmu) {
  // False only for an operation run in preview that is neither a memory recall nor a preview
  // restore. Since the answer depends on the phase, gwRecallPhase must be set before this is asked
  // and cleared after the last use.
  const uint16_t op = Operation(cmu);
  return !(Preview(cmu) && op != SCENE_OP_MEMORY_RECALL && op != SCENE_OP_PREVIEW_RESTORE);
}
// Outside preview both sides are written. In preview a memory recall fails this test, so an
// operation always has at least one side.
bool EngineSide(const VirtualCmu& cmu) { return !(Preview(cmu) && Operation(cmu) == SCENE_OP_MEMORY_RECALL); }

// Tells whether the finish offers an undo and swaps the slots. It must agree with the choice of
// destination in SaveUndo: an operation that saved to the spare set has left no new slot to swap
// to. Undo is the exception, as it does save to a slot but moves the indexes itself in FinishUndo.
bool KeepsUndo(const VirtualCmu& cmu) {
  const uint16_t op = Operation(cmu);
  if (op == SCENE_OP_UNDO || op == SCENE_OP_PREVIEW_RESTORE || op == SCENE_OP_MIDI_RECALL) return false;
  if (op == SCENE_OP_MEMORY_RECALL && Preview(cmu)) return false;
  return !(op == SCENE_OP_STEP && cmu.sceneOp.noUndo);
}

// The message is built in the shared send buffer, so header, payload and send have to stay
// together; another send in between would overwrite it.
void SendSetupBytes(VirtualCmu& cmu, AreaCode area, SimImage image, uint16_t address, const uint8_t* bytes, size_t n) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, n, static_cast<uint8_t>(area | LINK_OP_DATA), 0, 0, address);
  std::memcpy(LinkData(m), bytes, n);
  VirtualCmuSendToPc(cmu, m, image);
}
void SendConsoleByte(VirtualCmu& cmu, uint16_t address, uint8_t value) {
  SendSetupBytes(cmu, AREA_CONSOLE_SETUP, ConsoleSetup(cmu), address, &value, 1);
}
void SendConsoleWord(VirtualCmu& cmu, uint16_t address, uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)};
  SendSetupBytes(cmu, AREA_CONSOLE_SETUP, ConsoleSetup(cmu), address, bytes, 2);
}
void SendCommonByte(VirtualCmu& cmu, uint16_t address, uint8_t value) {
  SendSetupBytes(cmu, AREA_COMMON_SETUP, CommonSetupImage(cmu), address, &value, 1);
}

void SendModified(VirtualCmu& cmu, uint8_t flags) {
  if (EngineSide(cmu)) VirtualCmuSetEngineSetupByte(cmu, kEsModified, flags);
  if (ConsoleSide(cmu)) SendConsoleByte(cmu, CS_CHANGED_FLAGS, flags);
}

void SendByteEvent(VirtualCmu& cmu, uint16_t kind, uint8_t source, uint8_t value) {
  VirtualCmuBuildReply(cmu, kind, source, &value);
}

// The source id of event 399: the data store's own id while online, except that a memory
// recall in preview names the simulation.
uint8_t OperationSource(VirtualCmu& cmu) {
  const bool previewedRecall = Operation(cmu) == SCENE_OP_MEMORY_RECALL && Preview(cmu);
  return !cmu.Host().IsOffline() && !previewedRecall ? cmu.Host().OwnLinkId() : LINK_ID_CMU_ONLINE;
}

// Direct recall shares the step code through the default branch. The cascade test comes first, so
// a step without undo but also without cascade masks is still announced as a plain step. A begin
// uses the same code with kBlockBegin added: a cascade is 0x48 at its begin and 8 at its end.
uint8_t EventCode(const VirtualCmu& cmu) {
  switch (Operation(cmu)) {
    case SCENE_OP_MEMORY_RECALL: return kCodeMemoryRecall;
    case SCENE_OP_MIDI_RECALL: return kCodeMidi;
    case SCENE_OP_STEP:
      if (!cmu.sceneOp.cascadeMasks) return kCodeStep;
      return cmu.sceneOp.noUndo ? kCodeCascadeNoUndo : kCodeCascade;
    default: return kCodeStep;
  }
}

// Checksums of a saved set are computed late, not while saving. The slot is found through
// lastUndo, which names the freshly saved copy only once the indexes have been moved, so a call
// between SaveUndo and that move would update the wrong slot and clear the stale mark.
void RefreshUndoChecksums(VirtualCmu& cmu) {
  VirtualCmuSceneOpState& op = cmu.sceneOp;
  if (!op.undoChecksumsStale) return;
  VirtualCmuUpdateChecksums(cmu, Engine(cmu).undo[op.lastUndo]);
  op.undoChecksumsStale = false;
}

// The slot just filled becomes the one to undo from, and the other one is next to be overwritten.
// After a save in slot 0, lastUndo is 0 and currentUndo is 1.
void SwapToNextUndo(VirtualCmuSceneOpState& op) {
  op.lastUndo = op.currentUndo;
  op.currentUndo ^= 1;
}

// ---- The pre-recall state --------------------------------------------------------------

void SaveUndo(VirtualCmu& cmu) {
  VirtualCmuSceneOpState& op = cmu.sceneOp;
  VirtualCmuImage& engine = Engine(cmu);
  // A memory recall in preview replaces setB, so setB is what must be saved; the other operations
  // change setA.
  const bool previewRecall = Operation(cmu) == SCENE_OP_MEMORY_RECALL && Preview(cmu);
  // Operations without an undo still need the old state for their keep passes. They save it to the
  // spare set, which leaves both undo slots and their scene numbers as they were.
  const bool scratch = previewRecall || Operation(cmu) == SCENE_OP_MIDI_RECALL ||
                       (Operation(cmu) == SCENE_OP_STEP && op.noUndo);
  VirtualCmuSet& from = previewRecall ? engine.setB : engine.setA;
  VirtualCmuSet& to = scratch ? cmu.VirtualCmuSpareSet : engine.undo[op.currentUndo];
  const SimImage source = from.Whole();
  std::copy(source.begin(), source.end(), to.Whole().begin());
  op.undoDestination = &to;
  if (scratch) return;
  // ES_CURRENT_SCENE still names the old scene here, because EndOperation writes the new one.
  // ES_RECALLED_SCENE would not do: StartSceneOp has already changed it.
  op.undoScene[op.currentUndo] = Word(EngineSetup(cmu), ES_CURRENT_SCENE);
  op.undoChecksumsStale = true;
}

// Valid only after SaveUndo has run for the current operation, which sets undoDestination. The
// keep passes take the values to be kept from here, since the live scene is already overwritten by
// then.
SimImage PreRecallScene(VirtualCmu& cmu) { return cmu.sceneOp.undoDestination->Scene(); }

// The selective pass: in recall-only mode it runs on a copy of the pre-recall scene, which
// then takes the recalled scene's title, comment and status and becomes the live scene.
bool SelectivePass(VirtualCmu& cmu, SimImage live) {
  // The result says whether the pass changed the scene; callers turn it into the modified-scene
  // flag.
  const SimImage es = EngineSetup(cmu);
  if (!cmu.keepMasks.recallOnly) return VirtualCmuApplySelectiveRecall(cmu, live, es, PreRecallScene(cmu));
  // The roles are exchanged: the old scene is the target and the recalled one the source. The pass
  // needs its own copy because PreRecallScene is the undo copy itself, and writing there would
  // spoil a later undo.
  std::vector<uint8_t> copy(PreRecallScene(cmu).begin(), PreRecallScene(cmu).end());
  const SimImage result(copy);
  const bool kept = VirtualCmuApplySelectiveRecall(cmu, result, es, live);
  // These bytes must be taken from live before the last copy replaces the whole live scene.
  std::copy(live.begin() + kSceneTitleFirst, live.begin() + kSceneCommentEnd, result.begin() + kSceneTitleFirst);
  result[kSceneStatus] = live[kSceneStatus];
  std::copy(copy.begin(), copy.end(), live.begin());
  return kept;
}

bool SelectiveRecallOn(VirtualCmu& cmu, SimImage scene) {
  return (scene[SCENE_SELECTIVE_FLAGS] & SELECTIVE_ON) && CommonSetupImage(cmu)[kCommonSelectiveDisabled] == 0;
}

// The patch-keep mask after the recall: what the new patch and units still allow. True when it
// differs from the mask the scene brought.
bool StorePatchKeepMask(VirtualCmu& cmu, SimImage scene, const uint8_t* brought) {
  // PatchKeepMask is working state shared with the keep rules, so it has to be loaded and narrowed
  // before this call. A difference from the brought mask means that the live scene no longer
  // matches the stored one, and callers then mark it modified.
  std::memcpy(scene.data() + kScenePatchKeep, cmu.PatchKeepMask, CMU_PATCH_KEEP_BYTES);
  return std::memcmp(cmu.PatchKeepMask, brought, CMU_PATCH_KEEP_BYTES) != 0;
}

// The PC's confirmed scene, patch, unit and name into the live set, then the keep passes.
void TakeRecalledImages(VirtualCmu& cmu) {
  VirtualCmuImage& engine = Engine(cmu);
  VirtualCmuSet& target = Preview(cmu) ? engine.setB : engine.setA;
  const VirtualCmuPcImages& pc = cmu.pcImages;
  // All four images are taken or none, so the target never mixes a new scene with an old patch. If
  // one is absent, the target keeps its contents and the passes below run on those.
  if (pc.scene && pc.patch && pc.unit && pc.name) {
    auto store = cmu.Host().LockStore();
    std::copy_n(pc.scene, SCENE_IMAGE_SIZE, target.Scene().data());
    std::copy_n(pc.patch, PATCH_IMAGE_SIZE, target.Patch().data());
    std::copy_n(pc.unit, UNIT_IMAGE_SIZE, target.Unit().data());
    std::copy_n(pc.name, NAME_IMAGE_SIZE, target.Name().data());
  }
  // From here on the target already holds the recalled data, so each comparison with the old state
  // goes through the copy made by SaveUndo.
  const SimImage scene = target.Scene();
  VirtualCmuLoadSceneKeepMasks(cmu, scene);
  bool changed = false;
  const bool selective = !Preview(cmu) && SelectiveRecallOn(cmu, scene);
  if (selective) changed |= SelectivePass(cmu, scene);
  changed |= VirtualCmuApplyRecallSafe(cmu, scene, EngineSetup(cmu), PreRecallScene(cmu));
  // The switch is read from the recalled scene here, whereas VirtualCmuRecallInto reads it from
  // the live scene before replacing it. The brought mask is copied first because
  // StorePatchKeepMask overwrites those bytes and then needs the original for its comparison.
  if (scene[SC_AUTO_GAIN] != 0) {
    uint8_t brought[CMU_PATCH_KEEP_BYTES];
    std::memcpy(brought, scene.data() + kScenePatchKeep, sizeof brought);
    VirtualCmuLoadPatchKeepMask(cmu, scene);
    VirtualCmuApplyRecallKeepRules(cmu, scene, selective, EngineSetup(cmu));
    VirtualCmuSet& before = *cmu.sceneOp.undoDestination;
    VirtualCmuDropChangedPatches(cmu, before.Patch(), target.Patch(), false);
    VirtualCmuDropChangedPorts(cmu, before.Unit(), target.Unit(), target.Patch());
    changed |= StorePatchKeepMask(cmu, scene, brought);
  }
  // Only the scene bit is decided here; the patch, unit and name bits pass through as the console
  // had them. With flags 0x0A and nothing changed, 0x02 is sent.
  const uint8_t flags = ConsoleSetup(cmu)[CS_CHANGED_FLAGS];
  SendModified(cmu, static_cast<uint8_t>(changed ? flags | kModifiedScene : flags & ~kModifiedScene));
}

// ---- Recall into the live set ----------------------------------------------------------

struct MergeResult {
  // The first four say that the live record ended up different from the stored one; locked says
  // that a lock was hit during a patch or unit merge.
  bool scene = false, patch = false, unit = false, name = false, locked = false;
};

// The keep passes of a recall; true when the selective pass ran.
bool KeepMaskRecall(VirtualCmu& cmu, VirtualCmuSet& live, MergeResult& r) {
  // These are views of the live images, not copies, so the masks widened below are changed in
  // place.
  const SimImage scene = live.Scene();
  const SimImage es = EngineSetup(cmu);
  const SimImage common = CommonSetupImage(cmu);
  const bool cascade = cmu.sceneOp.cascadeMasks;
  uint16_t savedEngine = 0, savedScene = 0;
  // A cascade works with wider masks for the length of the passes only. Widening has to come
  // before the keep masks are loaded, and the saved words are put back afterwards so that the
  // wider masks do not stay in the scene or the Engine Setup.
  if (cascade) {
    savedEngine = VirtualCmuWidenEngineMask(es, common);
    savedScene = VirtualCmuWidenSceneMask(scene, common);
  }
  VirtualCmuLoadSceneKeepMasks(cmu, scene);
  const bool selective = SelectiveRecallOn(cmu, scene) && !(Preview(cmu) && Operation(cmu) == SCENE_OP_MEMORY_RECALL);
  if (selective) r.scene |= SelectivePass(cmu, scene);
  r.scene |= VirtualCmuApplyRecallSafe(cmu, scene, es, PreRecallScene(cmu));
  if (!cascade) return selective;
  VirtualCmuRestoreSceneMask(scene, savedScene);
  VirtualCmuRestoreEngineMask(es, savedEngine);
  VirtualCmuMergeGroupMasters(scene, common, PreRecallScene(cmu));
  if (Word(common, CM_DCA_RECALL_MASK) != 0) cmu.gwDcaRecallMark = 1;
  VirtualCmuClearDcaOffsets(cmu, common.data());
  return selective;
}

// Merges source into live. SaveUndo must have run first, because the scene is copied whole and the
// keep passes then bring old values back from the saved copy. Anything else needed from the old
// live scene is read before that copy.
void VirtualCmuRecallInto(VirtualCmu& cmu, VirtualCmuSet& live, VirtualCmuSet& source, uint16_t link) {
  const bool undo = Operation(cmu) == SCENE_OP_UNDO;
  // An undo restores the records as they were, so it skips the patch-keep bookkeeping along with
  // the merges that respect locks.
  const bool bookkeeping = live.Scene()[SC_AUTO_GAIN] != 0 && !undo;
  uint8_t brought[CMU_PATCH_KEEP_BYTES];
  std::memcpy(brought, source.Scene().data() + kScenePatchKeep, sizeof brought);
  if (bookkeeping) {
    VirtualCmuLoadPatchKeepMask(cmu, source.Scene());
    VirtualCmuSaveUnitLayout(cmu, live.Unit(), live.Scene());
  }
  // Kept in the order patch, name, unit. The scene copy overwrites these bytes, and a record that
  // is not linked must go on showing the library number it had.
  const uint8_t links[3] = {live.Scene()[kScenePatchLink], live.Scene()[kSceneNameLink], live.Scene()[kSceneUnitLink]};
  std::copy_n(source.Scene().data(), SCENE_IMAGE_SIZE, live.Scene().data());
  MergeResult r;
  const SimImage es = EngineSetup(cmu);
  if (!(link & LINK_KEEP_MASKS)) {
    VirtualCmuPropagatePairMasks(cmu, live.Scene(), PreRecallScene(cmu), es, PROPAGATE_ALL);
    VirtualCmuSendCueBlocks(cmu, es);
  } else {
    const bool selective = KeepMaskRecall(cmu, live, r);
    if (bookkeeping) VirtualCmuApplyRecallKeepRules(cmu, live.Scene(), selective, es);
  }
  const SimImage scene = live.Scene();
  if (link & LINK_PATCH) {
    if (undo) {
      std::copy_n(source.Patch().data(), PATCH_IMAGE_SIZE, live.Patch().data());
    } else {
      // This compares the old patch with the new one, so it has to run before the merge;
      // afterwards the two could look alike and no change would be found. The unit branch follows
      // the same order.
      if (bookkeeping) VirtualCmuDropChangedPatches(cmu, live.Patch(), source.Patch(), false);
      const int result = CopyPatchRecordWithLocks(live.Patch().data(), source.Patch().data(), 1);
      // A nonzero result means that the live patch does not equal the source, which sets its
      // modified flag. PatchRecallLockHit is a global read right after the merge that it belongs
      // to.
      r.patch = result != 0;
      r.locked |= PatchRecallLockHit != 0;
    }
  } else {
    // The old number is kept and bit 7 added: a patch link of 5 becomes 0x85.
    scene[kScenePatchLink] = links[0] | kNotLinked;
  }
  if (link & LINK_UNIT) {
    if (undo) {
      std::copy_n(source.Unit().data(), UNIT_IMAGE_SIZE, live.Unit().data());
    } else {
      if (bookkeeping) VirtualCmuDropChangedPorts(cmu, live.Unit(), source.Unit(), source.Patch());
      r.unit = ApplyUnitRecord(live.Unit().data(), source.Unit().data(), 1) != 0;
      r.locked |= UnitRecallLockHit != 0;
    }
  } else {
    scene[kSceneUnitLink] = links[2] | kNotLinked;
  }
  if (link & LINK_NAME) {
    std::copy_n(source.Name().data(), NAME_IMAGE_SIZE, live.Name().data());
  } else {
    scene[kSceneNameLink] = links[1] | kNotLinked;
  }
  if (bookkeeping) r.scene |= StorePatchKeepMask(cmu, scene, brought);
  if (Operation(cmu) != 0) {
    if (link & LINK_UNIT) SetUnitTypeDefaults(live.Unit().data(), CommonSetupImage(cmu)[CM_SAMPLING_MODE]);
    // The patch has to suit the unit now in place, so this waits until both records are in. A
    // patch changed here counts as modified even if its merge changed nothing.
    if ((link & (LINK_PATCH | LINK_UNIT)) && ClearPatchForUnitRecord(live.Unit().data(), live.Patch().data(), scene.data())) {
      r.patch = true;
    }
    if (undo) r.scene = r.patch = r.unit = r.name = true;
    uint8_t flags = EngineSide(cmu) ? EngineSetup(cmu)[kEsModified] : ConsoleSetup(cmu)[CS_CHANGED_FLAGS];
    // A changed record sets its bit, a linked and unchanged one clears it, and one left out of the
    // recall keeps its bit. Example: flags 0x07, only the patch linked, nothing changed: the scene
    // bit stays clear, the patch bit goes, and 0x05 is sent.
    auto set = [&flags](uint8_t bit, bool changed, bool linked) {
      if (changed) {
        flags |= bit;
      } else if (linked) {
        flags &= static_cast<uint8_t>(~bit);
      }
    };
    flags = static_cast<uint8_t>(r.scene ? flags | kModifiedScene : flags & ~kModifiedScene);
    set(kModifiedPatch, r.patch, link & LINK_PATCH);
    set(kModifiedUnit, r.unit, link & LINK_UNIT);
    set(kModifiedName, r.name, link & LINK_NAME);
    SendModified(cmu, flags);
  }
  if (r.locked) cmu.Host().ShowViewMessage(kMessageLocked);
  VirtualCmuClearPortCaches(cmu);
}

// ---- Events to the PC after a recall ---------------------------------------------------

void SendSceneNumber(VirtualCmu& cmu) {
  if (cmu.Host().IsOffline()) return;
  const uint16_t op = Operation(cmu);
  // This is the same condition as KeepsUndo. Cascades are let through below even without an undo.
  const bool plain = op != SCENE_OP_MIDI_RECALL && op != SCENE_OP_PREVIEW_RESTORE && op != SCENE_OP_UNDO &&
                     !(op == SCENE_OP_MEMORY_RECALL && Preview(cmu)) && !(op == SCENE_OP_STEP && cmu.sceneOp.noUndo);
  if (!plain && !cmu.sceneOp.cascadeMasks) return;
  const uint8_t word[2] = {static_cast<uint8_t>(cmu.sceneOp.scene >> 8), static_cast<uint8_t>(cmu.sceneOp.scene & 0xFF)};
  VirtualCmuBuildReply(cmu, CMU_REPLY_SCENE_NUMBER, kSourceScene, word);
}

// Scans the scene comment for blocks that start with 0xFE and sends those of kind 0xAE. For
// example FE A9 05 AE 12 34 gives an event with the data 02 05 12 34. If the first byte is not
// 0xFE, nothing is sent.
void SendSceneMidi(VirtualCmu& cmu) {
  const uint16_t op = Operation(cmu);
  const bool skipped = op == SCENE_OP_UNDO || op == SCENE_OP_PREVIEW_RESTORE || (op == SCENE_OP_MEMORY_RECALL && Preview(cmu));
  if (skipped && !cmu.sceneOp.cascadeMasks) return;
  if (!cmu.Host().IsEngineOnlyMode()) return;
  const SimImage scene = Engine(cmu).setA.Scene();
  // Declared outside the loop, so a value given in one block also applies to later blocks that
  // bring none.
  uint8_t value = 0;
  int i = kSceneMidiFirst;
  while (i < kSceneMidiEnd && scene[i] == kMidiBlockStart) {
    ++i;
    uint8_t kind = 0;
    // As long as the whole MIDI range, so the data of a single block cannot overrun it.
    uint8_t bytes[kSceneMidiEnd - kSceneMidiFirst];
    int count = 0;
    while (i < kSceneMidiEnd && scene[i] != kMidiBlockStart) {
      const uint8_t b = scene[i++];
      if (b == kMidiValue && kind == 0) {
        // A value of 100 or more is skipped and the previous one stays in force.
        if (i < kSceneMidiEnd && scene[i] < kMidiValueLimit) value = scene[i];
        ++i;
      } else if (kind == 0 && b >= kMidiKindFirst && b <= kMidiKindLast) {
        kind = b;
      } else if (kind != 0) {
        // Once the kind is known, each byte up to the next 0xFE is data, including bytes that
        // would otherwise be read as a value mark or a kind.
        bytes[count++] = b;
      } else {
        return;   // a byte of no meaning right after the block start ends the scan
      }
    }
    if (kind != kMidiSendKind || count == 0) continue;
    LinkMessage m;
    SetLinkHeader(m.bytes, static_cast<size_t>(count + 2), AREA_EVENT | LINK_OP_DATA, 0, kSourceScene, kEventSceneMidi);
    LinkData(m.bytes)[0] = kMidiEventTag;
    LinkData(m.bytes)[1] = value;
    std::memcpy(LinkData(m.bytes) + 2, bytes, static_cast<size_t>(count));
    VirtualCmuBuildReply(cmu, CMU_REPLY_SCENE_MIDI, kSourceScene, m.bytes);
  }
}

// Sends the checksum words as they are stored, without recomputing them. It relies on EndOperation
// having refreshed the slot before the phase was cleared, as an undo cannot start while an
// operation is running.
void SendUndoChecksums(VirtualCmu& cmu, uint8_t requester) {
  if (cmu.Host().IsOffline()) return;
  const SimImage set = Engine(cmu).undo[cmu.sceneOp.currentUndo].Whole();
  uint8_t data[2 * std::size(kSetChecksums)];
  for (size_t i = 0; i < std::size(kSetChecksums); ++i) {
    data[2 * i] = set[kSetChecksums[i]];
    data[2 * i + 1] = set[kSetChecksums[i] + 1];
  }
  const uint16_t kind = requester == kSourceScene ? (CMU_REPLY_UNDO_CHECKSUMS | CMU_REPLY_UNDO_FLAG) : CMU_REPLY_UNDO_CHECKSUMS;
  VirtualCmuBuildReply(cmu, kind, kSourceUndoChecksums, data);
}

// ---- Ends of an operation ----------------------------------------------------------------

void EndOperation(VirtualCmu& cmu) {
  const SimImage cs = ConsoleSetup(cmu);
  const SimImage es = EngineSetup(cmu);
  // The console setup still describes the previewed scene, so flags and scene numbers are taken
  // over from the engine's setup.
  if (Operation(cmu) == SCENE_OP_PREVIEW_RESTORE) {
    SendConsoleByte(cmu, CS_CHANGED_FLAGS, es[kEsModified]);
    PutWord(cs, CS_SELECTED_SCENE, Word(es, ES_RECALLED_SCENE));
    PutWord(cs, CS_CURRENT_SCENE, Word(es, ES_CURRENT_SCENE));
  }
  // The new current scene goes to the PC as the console sends it: its arrival is the end of
  // the recall that lifts the PC's mask.
  if (ConsoleSide(cmu)) {
    SendByteEvent(cmu, CMU_REPLY_BLOCK_DONE, LINK_ID_CMU_ONLINE, kConsoleSideDone);
    SendConsoleWord(cmu, CS_CURRENT_SCENE, cmu.sceneOp.scene);
  }
  if (EngineSide(cmu)) {
    // One done event is sent for each operation: value 0 when the console side takes part, 4 when
    // only the engine side does.
    if (!ConsoleSide(cmu)) SendByteEvent(cmu, CMU_REPLY_BLOCK_DONE, LINK_ID_CMU_ONLINE, kEngineSideDone);
    VirtualCmuSetEngineSetupWord(cmu, ES_CURRENT_SCENE, cmu.sceneOp.scene);
  }
  RefreshUndoChecksums(cmu);
  // Cleared after the side tests above, which depend on it. From here on Busy lets a new operation
  // start.
  cmu.gwRecallPhase = 0;
  VirtualCmuClearPortCaches(cmu);
}

// Common finish of all operations except memory recall, which has its own in EndMemoryRecall. The
// slots are swapped before the end is announced, so that EndOperation refreshes the checksums of
// the slot just saved.
void FinishSceneOp(VirtualCmu& cmu) {
  const uint16_t op = Operation(cmu);
  VirtualCmuSendBlockList(cmu, op == SCENE_OP_UNDO ? kRefreshAfterOperation | REFRESH_COPY_ONLY : kRefreshAfterOperation);
  if (KeepsUndo(cmu)) {
    SendCommonByte(cmu, kCommonUndoAvailable, 1);
    SwapToNextUndo(cmu.sceneOp);
  }
  // FinishUndo still has to move the indexes and then calls EndOperation itself.
  if (op == SCENE_OP_UNDO) return;
  if (op == SCENE_OP_PREVIEW_RESTORE) {
    EndOperation(cmu);
    return;
  }
  VirtualCmuAnnounceBlockKind(cmu, EventCode(cmu), &EndOperation, OperationSource(cmu));
  SendSceneNumber(cmu);
  SendSceneMidi(cmu);
}

// After the normal finish, the pressed key's bit is switched off again. Key 9 lies in byte 127,
// bit 1, since 126 + 9 / 8 is 127 and 9 % 8 is 1.
void FinishDirectRecall(VirtualCmu& cmu) {
  FinishSceneOp(cmu);
  const int key = cmu.sceneOp.directRecallKey;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_CONSOLE_SETUP | LINK_OP_BIT, 0, 0, static_cast<uint16_t>(kCsDirectRecallKeys + key / 8));
  LinkData(m)[0] = MakeBitWriteCode(0, 0, key % 8);
  VirtualCmuSendToPc(cmu, m, ConsoleSetup(cmu));
}

// Both indexes first move to the slot that was just recalled, so SendUndoChecksums, which reads
// currentUndo, reports the state now live.
void FinishUndo(VirtualCmu& cmu) {
  VirtualCmuSceneOpState& op = cmu.sceneOp;
  op.lastUndo = op.currentUndo ^ 1;
  op.currentUndo ^= 1;
  SendUndoChecksums(cmu, op.undoRequester);
  EngineSetup(cmu)[kEsModified] = kEsAllModified;
  FinishSceneOp(cmu);
  // Makes the next undo a redo. With currentUndo 1 and lastUndo 0, the live set was saved in slot
  // 1 and slot 0 recalled; both indexes are now 0, and this flip sets lastUndo to 1. It must
  // precede EndOperation, which refreshes the checksums of undo[lastUndo].
  if (CommonSetupImage(cmu)[kCommonUndoAvailable] != 0) op.lastUndo ^= 1;
  EndOperation(cmu);
}

void StartSceneOp(VirtualCmu& cmu, uint16_t word, VirtualCmuContinuation callback, uint16_t scene, uint16_t link,
                  VirtualCmuSet& source) {
  VirtualCmuSceneOpState& op = cmu.sceneOp;
  // The phase and both options come first, because the side tests, SaveUndo and EventCode read
  // them. Callers check Busy beforehand; nothing here does.
  cmu.gwRecallPhase = word & SCENE_OP_CODE_MASK;
  op.cascadeMasks = word & SCENE_OP_CASCADE_MASKS;
  op.noUndo = word & SCENE_OP_NO_UNDO;
  op.scene = scene;
  op.linkFlags = link;
  op.source = &source;
  if (EngineSide(cmu)) VirtualCmuSetEngineSetupWord(cmu, ES_RECALLED_SCENE, scene);
  if (ConsoleSide(cmu)) {
    SendConsoleWord(cmu, CS_SELECTED_SCENE, scene);
    const SimImage from = source.Scene();
    if (link & LINK_PATCH) SendConsoleByte(cmu, kCsPatchLibrary, from[kScenePatchLink]);
    if (link & LINK_UNIT) SendConsoleByte(cmu, kCsUnitLibrary, from[kSceneUnitLink]);
    if (link & LINK_NAME) SendConsoleByte(cmu, kCsNameLibrary, from[kSceneNameLink]);
  }
  const uint16_t code = Operation(cmu);
  // A preview restore changes no data: its source is setA itself, and the work lies in sending it
  // to the console side again. For the others the save must precede the merge.
  if (code != SCENE_OP_PREVIEW_RESTORE) {
    auto store = cmu.Host().LockStore();
    SaveUndo(cmu);
    VirtualCmuRecallInto(cmu, Engine(cmu).setA, source, link);
  }
  // These two have no begin dialogue, so the whole operation, EndOperation included, is over when
  // this function returns.
  if (code == SCENE_OP_UNDO || code == SCENE_OP_PREVIEW_RESTORE) {
    callback(cmu);
    return;
  }
  VirtualCmuAnnounceBlockKind(cmu, static_cast<uint8_t>(EventCode(cmu) | kBlockBegin), callback, OperationSource(cmu));
}

// gwRecallBusy covers the wait for the PC's answer to a memory recall, gwRecallPhase the operation
// itself.
bool Busy(const VirtualCmu& cmu) { return cmu.gwRecallPhase != 0 || cmu.gwRecallBusy != 0; }

// In the header words a set bit means that the record is not linked, hence the inversion.
// LINK_KEEP_MASKS is always added, so these recalls go through the keep passes, while an undo
// passes LINK_ALL without adding it.
uint16_t RecallSourceLinks(uint16_t word, int shift) {
  return static_cast<uint16_t>(((~(word >> shift)) & LINK_ALL) | LINK_KEEP_MASKS);
}

// ---- Memory recall -----------------------------------------------------------------------

void EndMemoryRecall(VirtualCmu& cmu) {
  VirtualCmuSendBlockList(cmu, kRefreshAfterMemoryRecall);
  if (!Preview(cmu)) SendCommonByte(cmu, kCommonUndoAvailable, 1);
  SendByteEvent(cmu, CMU_REPLY_SCENE_KEY, LINK_ID_CMU_ONLINE, 0);
  VirtualCmuAnnounceBlockKind(cmu, kCodeMemoryRecall, &EndOperation, OperationSource(cmu));
  if (!Preview(cmu)) SwapToNextUndo(cmu.sceneOp);
  SendSceneNumber(cmu);
  SendSceneMidi(cmu);
}

// The wait ends with any answer, so a refusal frees the controller for the next request. The
// length is tested before the first byte is read.
void OnRecallConfirmed(VirtualCmu& cmu, const uint8_t* data, int length) {
  const bool confirmed = cmu.gwRecallBusy != 0 && length >= 1 && data[0] == 1;
  cmu.gwRecallBusy = 0;
  if (!confirmed) return;
  cmu.gwRecallPhase = SCENE_OP_MEMORY_RECALL;
  cmu.sceneOp.cascadeMasks = cmu.sceneOp.noUndo = false;
  cmu.sceneOp.scene = Word(ConsoleSetup(cmu), CS_SELECTED_SCENE);
  {
    // The keep passes change the PC's Engine Setup image in place.
    auto store = cmu.Host().LockStore();
    // The old state must be saved before the PC's images replace it, and the passes inside
    // TakeRecalledImages read that copy.
    SaveUndo(cmu);
    TakeRecalledImages(cmu);
  }
  VirtualCmuAnnounceBlockKind(cmu, kCodeMemoryRecall | kBlockBegin, &EndMemoryRecall, OperationSource(cmu));
}

void RequestMemoryRecall(VirtualCmu& cmu, uint8_t command, uint8_t destination) {
  if (destination != kDestSimulation) {
    VirtualCmuSendEvent382(cmu, MESSAGE_CANNOT_RECALL);
    return;
  }
  if (Busy(cmu)) return;
  cmu.gwRecallBusy = 1;
  // Completes the checksums of the last saved slot before this recall fills the other one.
  RefreshUndoChecksums(cmu);
  ReqDataToPC(cmu, CMU_REPLY_SCENE_KEY, command, kEventAnswer, &OnRecallConfirmed);
}

void FinishOnly(VirtualCmu& cmu) { FinishSceneOp(cmu); }

}  // namespace

// ---- Events --------------------------------------------------------------------------------

bool VirtualCmuOnSceneEvent(VirtualCmu& cmu, uint8_t* message) {
  // Messages that are not bit writes or carry no data are consumed without effect.
  if (LinkOperation(message) != LINK_OP_BIT || LinkDataLength(message) < 1) return true;
  const uint8_t command = LinkData(message)[0];
  switch (SplitBitWriteCode(command).bit) {
    case 0:
    case 2: RequestMemoryRecall(cmu, command, LinkDestId(message)); break;
    case 1: SendByteEvent(cmu, CMU_REPLY_SCENE_KEY, LINK_ID_CMU_ONLINE, command); break;
    case 3:
    case 4:
      if (cmu.Host().IsVirtualCmuActive()) {
        VirtualCmuExternalRecall(cmu, 0);
      } else {
        SendByteEvent(cmu, CMU_REPLY_SCENE_KEY, 0, command);
      }
      break;
    default: break;
  }
  return true;
}

bool VirtualCmuOnSceneAnswerEvent(VirtualCmu& cmu, uint8_t* message) {
  if (LinkDestId(message) == kDestSimulation) {
    // An answer without data counts as cancelled.
    DataRcvFromPC(cmu, message);
    return true;
  }
  if (LinkDestId(message) != kDestPcConsole) return false;
  SendConsoleWord(cmu, CS_CURRENT_SCENE, Word(ConsoleSetup(cmu), CS_SELECTED_SCENE));
  return true;
}

bool VirtualCmuOnSceneUpdateEvent(VirtualCmu& cmu, uint8_t*) {
  const uint8_t zero[2] = {0, 0};
  VirtualCmuBuildReply(cmu, CMU_REPLY_PAIR_QUERY_ANSWER, LINK_ID_CMU_ONLINE, zero);
  return true;
}

bool VirtualCmuOnProgramRecallEvent(VirtualCmu& cmu, uint8_t* message) {
  constexpr uint8_t kKindMidi = 0, kKindCascade = 2, kKindCascadeNoUndo = 3;
  // The second data byte must be zero; other messages are reported as handled without starting a
  // recall.
  if (LinkDataLength(message) < 2 || LinkData(message)[1] != 0) return true;
  switch (LinkData(message)[0]) {
    case kKindMidi: VirtualCmuExternalRecall(cmu, 1); break;
    case kKindCascade: VirtualCmuExternalRecall(cmu, 3); break;
    case kKindCascadeNoUndo: VirtualCmuExternalRecall(cmu, 2); break;
    default: break;
  }
  return true;
}

bool VirtualCmuOnChecksumErrorEvent(VirtualCmu& cmu, uint8_t*) {
  constexpr int kResendKind = 3;
  VirtualCmuSendBlockKind(cmu, kResendKind);
  return true;
}

// ---- Console Setup entries --------------------------------------------------------------------

bool VirtualCmuDirectRecall(VirtualCmu& cmu, uint8_t* message) {
  if (Busy(cmu) || LinkDataLength(message) < 2) return false;
  // The key bits arrive low byte first and the lowest set bit wins. Bytes 0x00, 0x02 give 0x0200,
  // so key 9, whose scene number is the word at offset 18 of the Common Setup.
  const int keys = LinkData(message)[0] | LinkData(message)[1] << 8;
  int key = 0;
  while (key < kDirectRecallKeys && !((keys >> key) & 1)) ++key;
  // With no key found, kNoScene leads into the same refusal as a scene number beyond LAST_SCENE.
  const uint16_t scene = key < kDirectRecallKeys ? Word(CommonSetupImage(cmu), 2 * key) : kNoScene;
  if (scene > LAST_SCENE) {
    VirtualCmuSendEvent382(cmu, MESSAGE_CANNOT_RECALL);
    return false;
  }
  VirtualCmuSendToPc(cmu, message, ConsoleSetup(cmu));
  // Has to be set before the start, as FinishDirectRecall reads it to release the key.
  cmu.sceneOp.directRecallKey = static_cast<uint16_t>(key);
  StartSceneOp(cmu, SCENE_OP_DIRECT_RECALL, &FinishDirectRecall, scene,
               RecallSourceLinks(cmu.recallSourceHeader.flags, kFlagsLinkShift), cmu.VirtualCmuRecallSource);
  return false;
}

bool VirtualCmuRecallUndo(VirtualCmu& cmu, uint8_t* message) {
  if (LinkOperation(message) != LINK_OP_DATA || LinkDataLength(message) < 1 || Busy(cmu)) return false;
  const uint8_t destination = LinkDestId(message);
  // In preview an undo is refused when it is addressed to the simulation or the console; other
  // destinations may still ask for one.
  const bool allowed = !Preview(cmu) || (destination != kDestSimulation && destination != kDestConsole);
  if (!allowed || CommonSetupImage(cmu)[kCommonUndoAvailable] == 0) {
    VirtualCmuSendEvent382(cmu, kMessageCannotUndo);
    return false;
  }
  VirtualCmuSendToPc(cmu, message, ConsoleSetup(cmu));
  VirtualCmuSceneOpState& op = cmu.sceneOp;
  op.undoRequester = LinkSourceId(message);
  // The source is the slot at lastUndo, while SaveUndo writes the one at currentUndo. If the two
  // were equal, saving would overwrite the state about to be restored.
  StartSceneOp(cmu, SCENE_OP_UNDO, &FinishUndo, op.undoScene[op.lastUndo], LINK_ALL, Engine(cmu).undo[op.lastUndo]);
  return false;
}

bool VirtualCmuSetPreview(VirtualCmu& cmu, uint8_t* message) {
  if (LinkDataLength(message) < 1) return false;
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  const SimImage cs = ConsoleSetup(cmu);
  // A refused change is answered with the present state: the message is rewritten with the current
  // bit and echoed, so the sender's display falls back.
  if (Busy(cmu) || code.bit != cmu.gbCmuEngine) {
    const bool on = (cs[CS_PREVIEW] >> code.bit) & 1;
    LinkData(message)[0] = MakeBitWriteCode(on, 0, code.bit);
    return true;
  }
  cmu.gbPreviewMode = code.value ? 1 : 0;
  const uint8_t bits = code.value ? kPreviewBothEngines : 0;
  cs[CS_PREVIEW] = bits;
  ConsoleSetupImage(cmu, 1)[CS_PREVIEW] = bits;
  uint8_t* other = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(other, 1, AREA_CONSOLE_SETUP | LINK_OP_BIT, 0, 0, CS_PREVIEW);
  // The message carries the bit of one engine only, so the matching write for the other engine is
  // made here.
  LinkData(other)[0] = MakeBitWriteCode(code.value, 0, code.bit ^ 1);
  VirtualCmuForward(cmu, other);
  VirtualCmuSelectEngineImage(cmu, cmu.gbCmuEngine);
  VirtualCmuSelectPortImages(cmu);
  if (code.value) {
    VirtualCmuTakePcImages(cmu);
    return true;
  }
  // Switching off forwards the write itself, ahead of any restore traffic, and therefore returns
  // false so that the caller does not echo it twice.
  VirtualCmuForward(cmu, message);
  if (cmu.Host().IsOffline()) {
    // gbPreviewMode is already 0 here, so the restore counts as both console side and engine side.
    StartSceneOp(cmu, SCENE_OP_PREVIEW_RESTORE, &FinishOnly, Word(EngineSetup(cmu), ES_RECALLED_SCENE), LINK_ALL,
                 Engine(cmu).setA);
  }
  return false;
}

uint16_t VirtualCmuCurrentSceneWord(VirtualCmu& cmu, uint16_t value) {
  // While an operation runs, the selected scene is echoed in place of the written value.
  return cmu.gwRecallPhase != 0 ? Word(ConsoleSetup(cmu), CS_SELECTED_SCENE) : value;
}

void VirtualCmuExternalRecall(VirtualCmu& cmu, int mode) {
  if (Busy(cmu)) return;
  const uint16_t base = mode == 1 ? SCENE_OP_MIDI_RECALL : SCENE_OP_STEP;
  // The mode becomes the two top bits of the operation word: 1 gives 0x4000 (no undo), 2 gives
  // 0x8000 (cascade masks), 3 gives both, and 0 neither.
  const uint16_t word = static_cast<uint16_t>(base + mode * SCENE_OP_NO_UNDO);
  const uint16_t sceneWord = cmu.recallSourceHeader.sceneWord;
  // Scene number and links both come from the scene word, while a direct recall takes its links
  // from the flags word.
  StartSceneOp(cmu, word, &FinishOnly, sceneWord & kSceneNumberMask, RecallSourceLinks(sceneWord, kSceneLinkShift),
               cmu.VirtualCmuRecallSource);
}

void VirtualCmuPrepareRecallSource(VirtualCmu& cmu, const uint8_t* scene, const uint8_t* patch, const uint8_t* unit,
                                   const uint8_t* name, uint16_t sceneWord, uint16_t flags) {
  // All records and the header are replaced under one lock. Each pointer must cover the full image
  // size of its record, since a fixed number of bytes is copied.
  auto lock = cmu.Lock();
  VirtualCmuSet& source = cmu.VirtualCmuRecallSource;
  std::copy_n(scene, SCENE_IMAGE_SIZE, source.Scene().data());
  std::copy_n(patch, PATCH_IMAGE_SIZE, source.Patch().data());
  std::copy_n(unit, UNIT_IMAGE_SIZE, source.Unit().data());
  std::copy_n(name, NAME_IMAGE_SIZE, source.Name().data());
  // Runs after the four copies, because the checksums cover their contents.
  VirtualCmuUpdateChecksums(cmu, source);
  cmu.recallSourceHeader = {sceneWord, flags};
}
