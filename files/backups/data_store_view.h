#pragma once
// What the data files read and write of the data store: its images, the library memory
// block, and the few calls into the data store and its neighbours. The data store fills
// the view from its members; tests fill it from their own buffers and a recording
// environment.
#include <cstdint>
#include <mutex>
#include <string>

#include "data/checks/checked_record.h"
#include "data/link/link_message.h"
#include "platform/sys/sync.h"

constexpr int kEngineCount = 2;
constexpr int kConsoleCount = 2;

struct DataStoreImages {
  uint8_t* scene = nullptr;
  uint8_t* patch = nullptr;
  uint8_t* unit = nullptr;
  uint8_t* name = nullptr;
  uint8_t* meter = nullptr;
  uint8_t* commonSetup = nullptr;
  uint8_t* consoleSetup[kConsoleCount] = {};
  uint8_t* engineSetup[kEngineCount] = {};
  uint8_t* consoleStatus[kConsoleCount] = {};
  uint8_t* engineStatus[kEngineCount] = {};
  uint8_t* tcEvent = nullptr;
  uint8_t* midi = nullptr;
  uint8_t* tracking = nullptr;
  uint8_t* sampleLongNames = nullptr;
  uint8_t* sampleShortNames = nullptr;
  // The library memory block and its spare copy of the same size.
  uint8_t* libMemory = nullptr;
  uint8_t* libMemorySpare = nullptr;
  // The locks the data-receive thread writes the images and the meter image under; none where
  // no thread writes them.
  plat::CriticalSection* lock = nullptr;
  plat::CriticalSection* meterLock = nullptr;
};

// Held while the data files read an image whole or change one.
inline std::unique_lock<plat::CriticalSection> LockImages(const DataStoreImages& images) {
  return images.lock ? std::unique_lock(*images.lock) : std::unique_lock<plat::CriticalSection>();
}


// Calls out of the data files. The default bodies are the least working behaviour: offline
// with the simulation answering, nothing sent; the range checks have no default.
class DataStoreEnvironment {
 public:
  virtual ~DataStoreEnvironment() = default;

  virtual bool IsVirtualCmuActive() const { return true; }
  virtual int GetSelectedEngine() const { return 0; }
  virtual void SetMidiByte(int /*address*/, int /*value*/) {}
  virtual void SetSceneStr(int /*address*/, const void* /*data*/, int /*length*/) {}
  virtual void SetCommonSetupStr(int /*address*/, const void* /*data*/, int /*length*/) {}
  // A data write of a scene store message to the console.
  virtual void SendSceneStore(const uint8_t* /*message*/, int /*length*/) {}
  // Marks the current unit (0), patch (1), name (2) or scene (3) changed or unchanged.
  virtual void SetCurrentDataModified(int /*kind*/, bool /*on*/) {}
  // Tells the SCENE MEMORY page to select and redraw `slot`.
  virtual void NotifyScenePage(int /*slot*/) {}
  // The main view's scene store in its remote form (library step, then scene step).
  virtual void RunViewSceneStore() {}
  // Lights the main view's transfer indicator.
  virtual void LightTransferIndicator(int /*indicator*/) {}
  // Any change of a stored scene or library entry outside the global paste forgets its undo.
  virtual void ResetGlobalPasteUndo() = 0;
  // Range-checks and repairs a record in place, reporting each repair (None: nothing).
  virtual void CheckRecord(CheckedRecord kind, uint8_t* record, int number) = 0;
  // The program version the settings are compared with.
  virtual std::string ExpectedProgramVersion() const { return {}; }
  // Product version and full path of the loaded interface library.
  virtual std::string InterfaceLibraryVersion() const { return {}; }
  virtual std::string InterfaceLibraryPath() const { return {}; }
  virtual int InterfaceType() const { return 1; }
  virtual int DebugLevel() const { return 0; }
  // The data store's MIDI-busy mark, which its event handling consults.
  virtual void SetMidiBusyMark(bool /*on*/) {}
  // The data store's loaded-block marks: what the last whole-system load changed. The view
  // and the completion after the load read them, the completion clears them.
  virtual uint8_t LoadedBlockMarks() const { return 0; }
  virtual void SetLoadedBlockMarks(uint8_t /*marks*/) {}
  // A data file that could not be used and what was done instead.
  virtual void LogDataFileProblem(const std::string& /*text*/) {}
  // Tells the user, in a message box, of data files that could not be used.
  virtual void ShowDataFileMessage(const std::string& /*text*/) {}
};
