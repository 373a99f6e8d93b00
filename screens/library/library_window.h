#pragma once
// CPLibraryWindow: the frame every library window stands on. A popup with the kind's list
// panel at one side and the kind's preview of the selected entry at the other; it recalls an
// entry into the current data, stores the current data into an entry, writes the preview's
// edits back (APPLY EDIT), and leaves the retitling and clearing of an entry to the panel.
// A kind's window adds its preview, its edit buffer's meaning and its recall.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/base/popup_base.h"
#include "sections/library/library_panel.h"

// What the window's pending operation is.
enum LibraryWindowOp : int32_t {
  LIBRARY_WINDOW_OP_NONE = -1,
  LIBRARY_WINDOW_OP_TITLE_EDIT = 0,
  LIBRARY_WINDOW_OP_STORE = 1,
  LIBRARY_WINDOW_OP_APPLY_EDIT = 2,
  LIBRARY_WINDOW_OP_CLEAR = 3,
};

struct LibraryWindowLayout {
  const char* windowTitle;
  const char* panelTitle;
  ui::UINT baseId;
  int kind;
  ui::Size size;
  ui::Point panelOrigin;
};

class CPLibraryWindow : public CPBase {
 public:
  explicit CPLibraryWindow(const LibraryWindowLayout& layout);
  ~CPLibraryWindow() override;

  CCLibraryPanel& Panel() { return m_Panel; }
  int PendingOp() const { return m_nPendingOp; }
  std::vector<uint8_t>& EditBuffer() { return m_EditBuffer; }
  int Kind() const { return m_Layout.kind; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  // Creates the popup; a kind's constructor calls it last, and Run when it shows itself.
  int Open(ui::Window* owner);
  // A preview control changed the edit buffer; the preview is shown again unless the control
  // has shown its change itself.
  void MarkEdited(bool showPreview = true);
  void ClearEdited();
  // The selected entry into the edit buffer, then the preview.
  virtual void LoadSelectedRecord();
  void SetPendingOp(int op) { m_nPendingOp = op; }
  // Records the focus and gives it to the control; a preview whose controls are no windows of
  // their own focuses them itself.
  virtual void FocusTo(ui::UINT id);
  bool IsPanelControl(ui::UINT id) const;
  // A panel button, and the result of the panel's popup (WMU_POPUP_RESULT 0).
  virtual void OnPanelClick(ui::UINT id);
  virtual void OnPanelResult(int result);
  // The record a RECALL sends: a blank title and status, then the edit buffer.
  std::vector<uint8_t> RecallRecord() const;
  // That record with `code`, the entry and the target ahead of it, for the second console of a
  // dual setup; not while the engine runs in preview.
  void SendRecordCopy(int code, int target, const std::vector<uint8_t>& record, bool preview);

  // ---- What a kind adds ----------------------------------------------------------------------
  virtual void CreatePreview() {}
  virtual void ShowPreview() {}
  // The number the panel opens on: the kind's last-number byte.
  virtual int InitialNumber() const;
  // The kind's default data (an empty entry's preview): its blank record's data part.
  virtual void LoadDefault();
  // The current data into the edit buffer (STORE).
  virtual void ReadCurrentData() {}
  // The edit buffer into the current data (RECALL).
  virtual void RecallEditBuffer() {}
  virtual int ExitResult() const { return 1; }
  virtual bool HandlesEngineStatus() const { return true; }
  // A leave code 10-13 of the panel: the preview control to focus, or -1 to stay.
  virtual int FocusFromPanel(int /*leaveCode*/) { return -1; }
  // A cursor key, Enter or the data wheel on a preview control.
  virtual void OnPreviewKey(ui::UINT /*focus*/, int /*key*/, bool /*shift*/) {}
  virtual void OnPreviewJog(ui::UINT /*focus*/, int /*steps*/, bool /*shift*/) {}
  // What PageUp (+1) or PageDown (-1) steps the focused control by, as the data wheel would;
  // 0: nothing. Most kinds step by ten with Shift.
  virtual int PageKeySteps(ui::UINT focus, int direction, bool shift) const;
  bool IsPanelListOrScroll(ui::UINT id) const;

 private:
  int OnCreate();
  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void OnListSelect();
  // The edit buffer into the selected record's data part, saved; true when the file took it.
  bool WriteSelectedEntry();
  void Notify(int number);

  LibraryWindowLayout m_Layout;
  CCLibraryPanel m_Panel;
  int32_t m_nPendingOp = LIBRARY_WINDOW_OP_NONE;
  std::vector<uint8_t> m_EditBuffer;
};
