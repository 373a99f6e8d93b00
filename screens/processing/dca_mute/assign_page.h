#pragma once
// CFAssignPage: what the DCA ASSIGN and MUTE GROUP ASSIGN pages share: a grid of 24 channels
// against the side's groups, scrolled over the side's channels, with the channel numbers and
// column headers above it, the group numbers beside it, the highlight of the cursor's column
// and row, the refusal of a shared group the other side uses, and the CLEAR confirmation.
// A cell changes only when its write comes back.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/message_popup.h"
#include "controls/lists/cell_grid.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"

constexpr int ASSIGN_COLUMNS = 24;
constexpr int ASSIGN_GROUPS = 12;
constexpr int ASSIGN_INPUT_SCROLL_MAX = 88;   // 112 input channels less the 24 shown
constexpr int ASSIGN_OUTPUT_GROUP_FIRST = 8;   // the output pages show groups 9-12

// The scroll position of each side, for the whole program run.
struct AssignScrollMemory {
  std::array<int, 2> pos{};   // [0] input, [1] output
};

class CFAssignPage : public ui::Window {
 public:
  // Where a page puts the shared controls; every rectangle is exclusive.
  struct Geometry {
    ui::Point grid;                 // the channel numbers stand in the 16 pixels above it
    ui::Rect groupNumber;           // row 0; the rows follow 17 pixels apart
    ui::Point scrollBar;            // over a page of no rows; the rows push it down
    ui::UINT gridId;
    ui::UINT scrollId;
    int markStyle;
    int groupKind;                  // 0 DCA, 1 mute group
    int cornerBitmap;               // the corner title's words split by a diagonal
    int outputScrollMax;
  };
  ~CFAssignPage() override;

  bool IsInput() const { return m_bInput; }
  int Rows() const { return m_nRows; }
  int FirstGroup() const { return m_nFirstGroup; }
  int ScrollMax() const { return m_nScrollMax; }
  int Pos() const { return m_ScrollBar.GetPos(); }
  int HighlightColumn() const { return m_nHighlightColumn; }
  int HighlightRow() const { return m_nHighlightRow; }
  CCCellGrid& Grid() { return m_Grid; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  CCLabel& Header(int i) { return m_aHeader[static_cast<size_t>(i)]; }
  CCLabel& ChannelNumber(int c) { return m_aNumber[static_cast<size_t>(c)]; }
  CCLabel& GroupNumber(int r) { return m_aGroupNumber[static_cast<size_t>(r)]; }
  CPMessage* Confirmation() { return m_pConfirm.get(); }

  void ScrollTo(int pos);
  void RefreshGrid(int pos);
  void RefreshChannelNumbers(int pos);
  void Highlight(int column, int row);

 protected:
  CFAssignPage(const Geometry& geometry, AssignScrollMemory& memory);

  // Reads the function and chooses the side; the first step of window creation.
  void ChooseSide();
  void CreateHeaders(const ui::Rect& at, int count);
  // The empty box above the group numbers and the corner title below it.
  void CreateCornerBox();
  void CreateCornerTitle();
  void CreateGroupNumbers();
  void CreateGrid();
  void CreateChannelNumbers();
  void CreateScrollBar();
  int& StoredPos() { return m_Memory.pos[m_bInput ? 0 : 1]; }

  // The assignment of column channel k (pos + c) to group g as the data images hold it.
  virtual int CellValue(int k, int g) const = 0;
  virtual void WriteCell(int k, int g, bool on) = 0;
  // The two-character number of output column k.
  virtual void OutputColumnNumber(int k, char* text) const;
  // What ScrollTo refreshes besides the grid and the channel numbers.
  virtual void RefreshForPos(int pos) = 0;
  virtual void ClearAssigns() = 0;

  // The input page's headers: "INPUT CH" over the columns of CH 1-96, "STEREO INPUT CH" over
  // the rest, left-aligned when it covers six columns or fewer.
  void LayoutInputHeaders(int pos);
  // Header i over columns [first, end), or hidden when that is empty.
  void PlaceHeader(int i, int first, int end, const char* text, bool leftAligned);
  // Every channel's assignment of input group g (kind 0 DCA, 1 mute group) cleared: each
  // block of byte pairs read from the image, changed and written back in one write.
  void ClearInputGroup(int kind, int g);
  // The bits of `mask` cleared in every `step`-th byte from `first` of a Scene block, and the
  // block written back whole.
  static void ClearGroupBits(int address, int bytes, int first, int step, uint8_t mask);
  // A stored cell for a data change of column channel k and group g, if it is shown.
  void DrawCellOf(int k, int g, int value);
  void OnGridCell(const GridCellRecord& cell);
  void OnScroll(ui::WPARAM wParam);
  void OnJog(int steps, bool shift, bool onScrollingControl);
  // The position that brings column k into the window.
  int PosShowing(int k) const;
  // Asks before CLEAR of row r: "<what> nn assigns." / "Are you sure ?".
  void ConfirmClear(int r, const char* title, const char* what);
  // The confirmation's result; true when one was open.
  bool OnConfirmResult(int result);
  // A key for the open confirmation; true when it took it.
  bool KeyToConfirmation(ui::WPARAM key, ui::LPARAM shift);
  int ClearRow() const { return m_nClearRow; }
  // Moves the grid cursor to (c, r) with the focus and stores its focus id.
  void FocusCell(int c, int r);
  ui::UINT CellId(int c, int r) const { return m_Geometry.gridId + static_cast<ui::UINT>(c + ASSIGN_COLUMNS * r); }
  bool IsCellId(ui::UINT id) const {
    return id >= m_Geometry.gridId && id < CellId(0, m_nRows);
  }
  // A button press as a click would make it: toggled state with a notification.
  void Press(ui::UINT id);

  bool m_bInput = true;
  int m_nFunction = 0;
  int m_nRows = ASSIGN_GROUPS;
  int m_nFirstGroup = 0;
  int m_nScrollMax = ASSIGN_INPUT_SCROLL_MAX;
  int m_nRememberedColumn = 0;

 private:
  Geometry m_Geometry;
  AssignScrollMemory& m_Memory;
  int m_nHighlightColumn = -1;
  int m_nHighlightRow = -1;
  int m_nClearRow = 0;
  // The state each cell shows, by column and group.
  std::array<std::array<uint8_t, ASSIGN_GROUPS>, ASSIGN_COLUMNS> m_abyDrawn{};
  std::unique_ptr<CPMessage> m_pConfirm;
  std::array<CCLabel, 3> m_aHeader;
  CCLabel m_CornerBox;
  CCLabel m_CornerTitle;
  std::array<CCLabel, ASSIGN_GROUPS> m_aGroupNumber;
  CCCellGrid m_Grid;
  std::array<CCLabel, ASSIGN_COLUMNS> m_aNumber;
  CCScrollBar m_ScrollBar;
};

// The group number as two characters, a leading blank below 10.
void TwoDigitNumber(int n, char* text);
