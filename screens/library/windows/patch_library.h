#pragma once
// CPPatchLibrary: the PATCH LIBRARY window. Its entries are whole patches; the preview is the
// patch grid of the patch pages in a library mode, which shows and edits the window's record
// (read through GetWord, edits sent back as WMU_INPATCH_EDIT / WMU_OUTPATCH_EDIT with the
// word's byte offset and its new value) instead of the console's Patch area. Seven views
// choose what the grid shows. RECALL respects the parameter locks and the fitted units.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "data/io/port_lists.h"
#include "screens/library/windows/record_library.h"
#include "screens/routing/patch/patch_grid.h"
#include "sections/name/channel_column.h"

enum PatchLibraryView : int {
  PATCH_VIEW_INPUT = 0,
  PATCH_VIEW_INPUT_INSERT_OUT = 1,
  PATCH_VIEW_INPUT_INSERT_IN = 2,
  PATCH_VIEW_DIRECT_OUT = 3,
  PATCH_VIEW_OUTPUT = 4,
  PATCH_VIEW_OUTPUT_INSERT_OUT = 5,
  PATCH_VIEW_OUTPUT_INSERT_IN = 6,
};
constexpr int PATCH_LIBRARY_VIEWS = 7;
constexpr ui::UINT PATCH_LIBRARY_BASE_ID = 5128;
constexpr ui::UINT PATCH_LIBRARY_VIEW_FIRST_ID = 5121;
constexpr ui::UINT PATCH_LIBRARY_SCROLL_ID = 5154;
constexpr int PATCH_LIBRARY_GRID_ROWS = 12;
constexpr int PATCH_LIBRARY_NO_CURSOR = -1;
constexpr int PATCH_LIBRARY_NO_CHANNEL = 0xFFFF;

// The scroll positions of the views, kept for the program run and reset by each window.
struct PatchLibraryPositions {
  std::array<int, 2> channels{};                  // views 0-3, views 4-6
  std::array<int, PATCH_LIBRARY_VIEWS> grid{};    // each view's first grid column
};
PatchLibraryPositions& PatchLibraryMemory();

class CPPatchLibrary : public CPRecordLibrary, public PatchWordSource {
 public:
  explicit CPPatchLibrary(ui::Window* owner);
  ~CPPatchLibrary() override;

  // What the grids show: the record's word at a Patch address.
  int GetWord(int address) const override { return CPRecordLibrary::GetWord(address); }

  void ShowView(int view);
  int View() const { return m_nView; }
  // GEQ k (0-23) into channel c (0-111 input, 224-299 output); any other c takes it out.
  void SetGeqInsert(int k, int c);
  // One word of the grid's side; false for a word or value the side does not take.
  bool SetInputSideWord(int offset, int value);
  bool SetOutputSideWord(int offset, int value);
  void SetCursorMark(int column, int row);

  bool ShowsInputGrid() const;
  CCPatchGrid& Grid();
  CCInputPatchGrid& InputGrid() { return m_InputGrid; }
  CCOutputPatchGrid& OutputGrid() { return m_OutputGrid; }
  CCChannelColumn& Channels() { return m_Channels; }
  CCScrollBar& ScrollBar() { return m_Scroll; }
  const CCLabel& Picture() const { return m_Picture; }
  const CCButton& ViewButton(int view) const { return m_aViewButtons[static_cast<size_t>(view)]; }
  // The port-use counts of the record's two sides: the counts the grids' library modes show.
  static const PatchUseCounts& InputUse();
  static const PatchUseCounts& OutputUse();

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void CreatePreview() override;
  void ShowPreview() override;
  void Recall() override;
  int ExitResult() const override { return 0; }
  bool HandlesEngineStatus() const override { return false; }
  int FocusFromPanel(int leaveCode) override;
  void FocusTo(ui::UINT id) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;
  int PageKeySteps(ui::UINT focus, int direction, bool shift) const override;
  // The control a cursor key moves the focus to from `id`, -1 for none.
  int NavigateKey(int id, int key, bool shift);
  int ViewButtonMove(int view, int key);
  int ChannelButtonMove(int id, int key, bool shift);
  int GridMove(int id, int key, bool shift);
  // Scrolls the channels by one; false at the end.
  bool ScrollOneChannel(int direction);
  // The cursor's column and row, the first ones while there is none.
  int RememberedColumn() const;
  int RememberedRow() const;
  void OnUnitChange(int address);
  void OnGridEdit(bool inputSide, int offset, int value);
  void OnControlFocus(int id);
  void OnVScroll(int code, int position);
  void ScrollChannels(int first);
  void UpdateChannelColumn();
  void Recount();
  void PutWord(int offset, int value);
  int Side() const { return m_nView >= PATCH_VIEW_OUTPUT ? 1 : 0; }

  CCLabel m_Picture;
  CCChannelColumn m_Channels;
  CCInputPatchGrid m_InputGrid;
  CCOutputPatchGrid m_OutputGrid;
  CCScrollBar m_Scroll;
  std::array<CCGroupPanel, 2> m_aGroups;
  std::array<CCButton, PATCH_LIBRARY_VIEWS> m_aViewButtons;
  int m_nView = -1;
  int m_nCursorColumn = PATCH_LIBRARY_NO_CURSOR;
  int m_nCursorRow = PATCH_LIBRARY_NO_CURSOR;
};
