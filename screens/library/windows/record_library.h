#pragma once
// CPRecordLibrary: what the PATCH, NAME and UNIT LIBRARY windows share. Their entries are whole
// console memories (a patch, a set of names) kept as numbered files beside a directory of
// titles; the window previews and edits one such record, recalls it into the console under the
// scene's link and stores the console's current memory into an entry. An entry linked by a
// protected scene is not written while library protection is on.
#include <cstdint>
#include <vector>

#include "data/checks/data_check.h"
#include "data/link/link_message.h"
#include "data/records/block_trailer.h"
#include "screens/library/library_window.h"

class CSystemData;

// How one of the two kinds keeps its records.
struct RecordLibraryRule {
  int memory;             // the modified flag of the current memory (MEMORY_PATCH / MEMORY_NAME)
  AreaCode area;          // the console area the record is the image of
  int sceneLinkByte;      // the Scene byte that links the entry
  TrailerKind trailer;
  int (*check)(uint8_t* record, int number, DataErrorSink* sink);
  size_t compareFirst;    // the bytes APPLY EDIT compares with the current memory
  size_t compareEnd;
  int storeResult;        // what a completed STORE ends the window with
  bool titleEditSaves;    // a retitled entry's file is written again
  bool resetsPasteUndo;   // a stored entry forgets the global paste's undo
  bool clearFocusesExit = false;   // a cleared entry starts its view afresh, from EXIT
};

class CPRecordLibrary : public CPLibraryWindow {
 public:
  const std::vector<uint8_t>& Record() const { return m_Record; }
  // The big-endian word at a byte offset of the record; 0xFFFF past its end.
  int GetWord(int offset) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  CPRecordLibrary(const LibraryWindowLayout& layout, const RecordLibraryRule& rule);

  // The record entry n is loaded from.
  virtual const uint8_t* EntryRecord(int n) const;
  // The kind's own RECALL: the record into the console; it ends the window.
  virtual void Recall() = 0;
  // The new link and last-number byte after a RECALL, and the scene's modified flag.
  void LinkRecalledEntry(int n);
  void LoadEntry(int n);
  int SceneLink() const;
  void OnPanelClick(ui::UINT id) override;

  std::vector<uint8_t> m_Record;

 private:
  int InitialNumber() const override;
  void LoadSelectedRecord() override;
  void ReadCurrentData() override;
  void OnPanelResult(int result) override;
  void WriteSceneLink(CSystemData& sd, int n);
  // The record saved as entry n after `op`; false when a file did not take it.
  bool SaveEntry(int n, int op);

  RecordLibraryRule m_Rule;
};
