#pragma once
// What the scene list and the time-code event list read and write of the data store and the
// data files: the scene directory in the library memory block, the library index entries,
// the TC Event image and a few Common Setup and Console Setup words, and the calls that a
// changed directory entry makes. The program installs its own host; the plain one stands
// for a program without a store: no scenes, no events, nothing sent.
#include <cstdint>

#include "data/store/hook_slot.h"
#include "files/global_paste/global_paste_undo.h"

class ListDataHost {
 public:
  virtual ~ListDataHost() = default;

  // The 88-byte directory record of scene 0-999 (null: none); the scene list writes its
  // attribute and link bytes.
  virtual uint8_t* SceneDirectoryRecord(int /*scene*/) { return nullptr; }
  // The 21-byte index entry (title first) of entry `number` of library kind 0 unit, 1 patch,
  // 2 name; false when the library has no such entry.
  virtual bool GetLibraryIndexEntry(uint8_t* /*out*/, int /*kind*/, int /*number*/) { return false; }
  // Writes the scene's directory record to the directory file; 0 when it was written.
  virtual int SaveSceneDirectoryEntry(int /*scene*/) { return 0; }
  // Any scene or library edit outside the global paste forgets the paste's undo first.
  virtual void ResetGlobalPasteUndo() { ::ResetGlobalPasteUndo(); }
  // The remote link mirrors the scene on its next pass (nothing while it re-synchronises).
  virtual void MarkRemoteSceneDirty(int /*scene*/) {}

  virtual int GetCommonSetupByte(int /*address*/) const { return 0; }
  virtual int GetCommonSetupWord(int /*address*/) const { return 0; }
  // Sends the write; the image changes when it comes back.
  virtual void SetCommonSetupWord(int /*address*/, int /*value*/) {}
  // Sends `length` bytes of the Common Setup image from `address` again.
  virtual void ResendCommonSetup(int /*address*/, int /*length*/) {}
  virtual int GetConsoleSetupWord(int /*address*/) const { return 0; }
  // Marks the current scene memory modified.
  virtual void MarkCurrentSceneModified() {}
  virtual void SendEventWord(int /*event*/, int /*value*/) {}
  // The TC Event image (null: no events).
  virtual const uint8_t* TcEventImage() const { return nullptr; }
};

// The installed host: the program's composition fills the slot; until then a plain one answers.
using ListDataHostSlot = HookSlot<ListDataHost>;
inline ListDataHost& GetListDataHost() { return ListDataHostSlot::Get(); }
