#pragma once
// What the connection, the events, the transient reset and the transfers use of parts of the
// program built elsewhere: the data files' library memory, the scene-memory
// editing state, the simulation, the remote link and the GPI assignments. Each of them registers
// its hooks with SyncServiceSlot; the default bodies are the least working behaviour.
#include <cstdint>

#include "data/store/hook_slot.h"

class CSystemData;

class SyncServiceHooks {
 public:
  virtual ~SyncServiceHooks() = default;

  // Data files. LoadLibraries: kind 1-12 from "DOWNLOAD.TMP" when fromDownload is 1.
  virtual void ResetLibraryMemory(CSystemData&);   // default: all zero
  virtual int LoadLibraries(CSystemData&, int /*kind*/, int /*fromDownload*/) { return 0; }
  virtual void BuildDefaultMidiTables(CSystemData&) {}
  // True when the current Scene image differs from stored scene `scene`.
  virtual bool SceneDiffersFromStored(CSystemData&, int /*scene*/) { return false; }
  // Mark a current memory (0 unit, 1 patch, 2 name, 3 scene) edited.
  virtual void MarkEdited(CSystemData&, int /*kind*/) {}

  // Scene memory: forget undo, last operation, clipboard, changed range and the global-paste
  // undo; with `selections` also reset the global-paste selections.
  virtual void ForgetSceneEditing(CSystemData&, bool /*selections*/) {}

  // Simulation. keepPreview: leave the preview mode as it is.
  virtual void ResetSimulationState(CSystemData&, bool /*keepPreview*/) {}
  // Copies the Console Setup ranges the simulation mirrors into Console Setup B.
  virtual void MirrorConsoleSetup(CSystemData&) {}
  // Current Scene, Patch, Unit and Name into the simulation (when `copy`), then its port
  // caches cleared.
  virtual void RefreshSimulationImages(CSystemData&, bool /*copy*/) {}
  // The console's current memory (Scene, Patch, Unit, Name in one block) into set A of both
  // engines' simulation images.
  virtual void LoadSimulationMemory(CSystemData&, const uint8_t* /*memory*/) {}

  // Remote link.
  virtual bool RemoteResyncing(CSystemData&) { return false; }
  virtual void StartRemoteHoldTimer(CSystemData&) {}
  virtual void MarkRemoteAll(CSystemData&) {}
  // A pairing change the simulation applied: the global parameters and the pair.
  virtual void RemoteNotePairing(CSystemData&, int /*outputSide*/, int /*channel*/) {}
  // After a reload: every channel pair, mix, matrix, stereo, the global block and the names.
  virtual void MarkRemoteAfterReload(CSystemData&) {}

  // Effects: one time parameter of an effect record at the current tempo; 0xFFFF leaves it.
  virtual int ConvertEffectTimeToTempo(CSystemData&, int /*rack*/, int /*index*/, int /*value*/) { return 0xFFFF; }

  // GPI function assignments: re-run their uniqueness rule.
  virtual void RecheckGpiAssignments(CSystemData&) {}
};

using SyncServiceSlot = HookSlot<SyncServiceHooks>;
