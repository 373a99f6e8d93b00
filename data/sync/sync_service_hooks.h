#pragma once
// What the connection, the events, the transient reset and the transfers use of parts of the
// program built elsewhere: the data files' library memory, the scene-memory
// editing state, the simulation, the remote link and the GPI assignments. Each of them registers
// its hooks with SyncServiceSlot. The program's composition forwards the data files' and the
// simulation's hooks; the defaults of owners still to come do the least and report it.
#include <cstdint>

#include "data/store/hook_slot.h"
#include "data/store/unbuilt_owner.h"

class CSystemData;

class SyncServiceHooks {
 public:
  virtual ~SyncServiceHooks() = default;

  // Data files. LoadLibraries: kind 1-12 from "DOWNLOAD.TMP" when fromDownload is 1.
  virtual void ResetLibraryMemory(CSystemData&);   // default: all zero
  virtual int LoadLibraries(CSystemData&, int /*kind*/, int /*fromDownload*/) {
    ReportUnbuiltOwner("LoadLibraries", OWNER_COMPOSITION);
    return 0;
  }
  virtual void BuildDefaultMidiTables(CSystemData&) { ReportUnbuiltOwner("BuildDefaultMidiTables", OWNER_COMPOSITION); }
  // True when the current Scene image differs from stored scene `scene`.
  virtual bool SceneDiffersFromStored(CSystemData&, int /*scene*/) {
    ReportUnbuiltOwner("SceneDiffersFromStored", OWNER_COMPOSITION);
    return false;
  }

  // Scene memory: forget undo, last operation, clipboard, changed range and the global-paste
  // undo; with `selections` also reset the global-paste selections.
  virtual void ForgetSceneEditing(CSystemData&, bool /*selections*/) {
    ReportUnbuiltOwner("ForgetSceneEditing", OWNER_COMPOSITION);
  }

  // Simulation. keepPreview: leave the preview mode as it is.
  virtual void ResetSimulationState(CSystemData&, bool /*keepPreview*/) {
    ReportUnbuiltOwner("ResetSimulationState", OWNER_COMPOSITION);
  }
  // Copies the Console Setup ranges the simulation mirrors into Console Setup B.
  virtual void MirrorConsoleSetup(CSystemData&) { ReportUnbuiltOwner("MirrorConsoleSetup", OWNER_COMPOSITION); }
  // Current Scene, Patch, Unit and Name into the simulation (when `copy`), then its port
  // caches cleared.
  virtual void RefreshSimulationImages(CSystemData&, bool /*copy*/) {
    ReportUnbuiltOwner("RefreshSimulationImages", OWNER_COMPOSITION);
  }
  // The console's current memory (Scene, Patch, Unit, Name in one block) into set A of both
  // engines' simulation images.
  virtual void LoadSimulationMemory(CSystemData&, const uint8_t* /*memory*/) {
    ReportUnbuiltOwner("LoadSimulationMemory", OWNER_COMPOSITION);
  }
  // The unit type byte of unit slot `slot` in set A of the simulated `engine`; 0xFF (no unit)
  // outside the slots or engines.
  virtual int SimulatedUnitTypeByte(CSystemData&, int /*engine*/, int /*slot*/) {
    ReportUnbuiltOwner("SimulatedUnitTypeByte", OWNER_COMPOSITION);
    return 0xFF;
  }

  // Remote link; without one nothing is marked. RemoteResyncing: true while the link is
  // offline, when group marks are skipped.
  virtual bool RemoteResyncing(CSystemData&) { return false; }
  virtual void StartRemoteHoldTimer(CSystemData&) {}
  virtual void MarkRemoteAll(CSystemData&) {}
  // A pairing change the simulation applied: the global parameters and the pair.
  virtual void RemoteNotePairing(CSystemData&, int /*outputSide*/, int /*channel*/) {}
  // After a reload: every channel pair, mix, matrix, stereo, the global rows a recall changes
  // and the names.
  virtual void MarkRemoteAfterReload(CSystemData&) {}
  // After a scene recall: the same groups.
  virtual void MarkRemoteAfterRecall(CSystemData&) {}
  // A scene's directory entry changed (its protection): the mirrored console gets it next pass.
  virtual void MarkRemoteSceneDirty(CSystemData&, int /*scene*/, bool /*on*/) {}
  // A scene's title or comment changed: the mirrored console gets them next pass.
  virtual void MarkRemoteSceneTitleDirty(CSystemData&, int /*scene*/, bool /*on*/) {}

  // A recalled patch changed the gains: when the link mirrors ATT / HA GAIN it sends them next pass.
  virtual void MarkRemoteGainDirty(CSystemData&) {}
  // All scenes of the remote window go to the mirrored console again (a scene list edit).
  virtual void MarkRemoteScenesAll(CSystemData&, bool /*on*/) {}
  // A preview starts: the simulation takes the selected engine and the PC's current images.
  virtual void TakePreviewImages(CSystemData&) { ReportUnbuiltOwner("TakePreviewImages", OWNER_COMPOSITION); }

  // GPI function assignments: re-run their uniqueness rule.
  virtual void RecheckGpiAssignments(CSystemData&) { ReportUnbuiltOwner("RecheckGpiAssignments", OWNER_COMPOSITION); }
};

using SyncServiceSlot = HookSlot<SyncServiceHooks>;
