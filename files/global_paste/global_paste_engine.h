#pragma once
// The global paste: chosen groups of the current scene written into every stored scene of a
// range of slots (and names and I/O-unit ports into the library entries those scenes link
// to), with one level of undo through work copies of the replaced data files. It works on
// the PC's data files and library memory only and sends nothing. UI thread only.
#include <array>
#include <cstdint>
#include <string>

#include "data/link/link_message.h"

class CDataFiles;
class CLogFile;
namespace plat {
class CriticalSection;
}

// Return codes of GlobalPaste and UndoGlobalPaste.
constexpr int PASTE_DONE = 0;
constexpr int PASTE_READ_FAILED = 1;
constexpr int PASTE_MOVE_FAILED = 2;
constexpr int PASTE_DELETE_FAILED = 3;
constexpr int PASTE_WRITE_FAILED = 4;
constexpr int PASTE_SELECTION_REFUSED = 20;
constexpr int PASTE_NOTHING_TO_UNDO = 30;

constexpr const char* GLOBAL_PASTE_LOG_NAME = "GPASTE.LOG";

class CGlobalPaste {
 public:
  // `imagesLock` guards the live images while the sources are copied (null: none needed).
  CGlobalPaste(CDataFiles& files, CLogFile& log, plat::CriticalSection* imagesLock);

  int GlobalPaste(int kind, int first, int last);
  int UndoGlobalPaste();
  // 0 the selection allows a paste of this kind, 1 it does not.
  int CheckPasteSelection(int kind) const;
  // 0 valid, 1 nothing to undo, 2 the undo data no longer match the stored data.
  int ValidateGlobalPasteUndo() const;
  int CollectStoredScenes(int first, int last, bool record) const;
  int CollectLinkedLibraryEntries(int kind, int first, int last, bool record) const;

 private:
  // `backUp` tells whether the scenes were given work copies (at most the undo's limit of them).
  int PasteToScenes(int kind, int first, int last, int& count, bool& backUp);
  int PasteToLibrary(int libraryKind, int pasteKind, int first, int last, int& count);
  int RestoreScenesFromPasteBackup();
  int RestoreLibrariesFromPasteBackup(int libraryKind);
  void OpenLog();
  std::string Path(const std::string& relative) const;

  CDataFiles& m_Files;
  CLogFile& m_GlobalPasteLog;
  plat::CriticalSection* m_pImagesLock;
  std::array<uint8_t, SCENE_IMAGE_SIZE> m_PasteSourceScene{};
  std::array<uint8_t, UNIT_IMAGE_SIZE> m_PasteSourceUnit{};
  std::array<uint8_t, NAME_IMAGE_SIZE> m_PasteSourceName{};
  std::array<uint8_t, SCENE_IMAGE_SIZE> m_PasteWork{};
};
