/*
 * Runs the scrolled assignment grid that the DCA and mute group pages build on. ChooseSide fixes
 * the side, the rows and the scroll range, and the creation steps and refreshes work from those.
 * ScrollTo moves the window over the channels and redraws what depends on the position. A click
 * goes through OnGridCell to the derived page's WriteCell, and the display follows through
 * DrawCellOf or RefreshGrid. These share m_abyDrawn, the record of what each cell shows, so
 * whatever sets a grid cell must update it too.
 */
#include "screens/processing/dca_mute/assign_page.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kCell = GRID_CELL_PITCH;
constexpr int kNumberFont = 9;
constexpr int kHighlightFont = 15;
constexpr ui::COLORREF kHeaderGrey = 0xC6C6C6;
constexpr ui::COLORREF kNumberGrey = 0x848484;
constexpr ui::COLORREF kGroupGrey = 0x393939;
constexpr ui::COLORREF kHighlight = 0xFFFFFF;
constexpr int kScrollLength = ASSIGN_COLUMNS * kCell;
constexpr int kScrollPage = 12;
constexpr int kMonoInputs = 96;          // CH 1-96; the ST IN halves follow
constexpr int kStereoBlockHalves = 8;
constexpr int kStereoLeftAligned = 17;   // six or fewer stereo columns: left-aligned
// The view messages of a refused shared group: DCA, then mute group; input page, output page.
constexpr int kRefusedMessage[2][2] = {{2, 3}, {30, 31}};
// The second index is the page's own side, so the text names the other one: the input page (0)
// reads "FOR OUTPUTS".
constexpr const char* kRefusedText[2][2] = {{"DCA-xx IS FOR OUTPUTS NOW.", "DCA-xx IS FOR INPUTS NOW."},
                                            {"MUTE GROUP-xx IS FOR OUTPUTS NOW.", "MUTE GROUP-xx IS FOR INPUTS NOW."}};
constexpr ui::Rect kConfirmRect{0, 0, 330, 150};
constexpr int kOtherSideUser[2] = {1, 2};   // GetDcaMuteGroupUser's answer for the other side

}  // namespace

// The buffer needs three bytes: two characters and the terminator. The clamp keeps the number from
// being cut short: 5 gives " 5", and 120 gives "99" where the bare format would leave "12".
void TwoDigitNumber(int n, char* text) { std::snprintf(text, 3, "%2d", std::clamp(n, 0, 99)); }

CFAssignPage::CFAssignPage(const Geometry& geometry, AssignScrollMemory& memory)
    : m_Geometry(geometry), m_Memory(memory) {}

// An open confirmation ends with its page: it would outlive its owner otherwise.
CFAssignPage::~CFAssignPage() {
  // Released before Destroy, while the window it was given as owner still exists.
  m_pConfirm.reset();
  Destroy();
}

// Any function other than the input one counts as output. The input side gets 12 rows from group
// index 0, the output side 12 - 8 = 4 rows from index 8. The row loops, the grid and the scroll
// bar take their sizes from these fields, so creating any of them earlier would use the input
// defaults.
void CFAssignPage::ChooseSide() {
  m_nFunction = ShownFunction();
  m_bInput = m_nFunction == FUNCTION_INPUT_DCA_MUTE;
  m_nRows = m_bInput ? ASSIGN_GROUPS : ASSIGN_GROUPS - ASSIGN_OUTPUT_GROUP_FIRST;
  m_nFirstGroup = m_bInput ? 0 : ASSIGN_OUTPUT_GROUP_FIRST;
  m_nScrollMax = m_bInput ? ASSIGN_INPUT_SCROLL_MAX : m_Geometry.outputScrollMax;
}

// All headers start on the same rectangle; PlaceHeader later gives each its span or hides it. The
// count must not exceed the three labels of m_aHeader.
void CFAssignPage::CreateHeaders(const ui::Rect& at, int count) {
  for (int i = 0; i < count; ++i) {
    m_aHeader[static_cast<size_t>(i)].Create("", at, this, CONTROL_ID_NONE)->SetBackColour(kHeaderGrey)->SetFrame(true)
        ->SetFont(kHighlightFont);
  }
}

void CFAssignPage::CreateCornerBox() {
  // Top and bottom match those PlaceHeader gives the column headers, so the box lines up with
  // them.
  const ui::Point g = m_Geometry.grid;
  m_CornerBox.Create("", {m_Geometry.groupNumber.left, g.y - 2 * kCell + 2, g.x, g.y - kCell + 1}, this, CONTROL_ID_NONE)
      ->SetBackColour(kHeaderGrey)->SetFrame(true);
}

void CFAssignPage::CreateCornerTitle() {
  const ui::Point g = m_Geometry.grid;
  m_CornerTitle.Create("", {m_Geometry.groupNumber.left, g.y - kCell, g.x, g.y}, this, CONTROL_ID_NONE)
      ->SetBitmap(m_Geometry.cornerBitmap);
}

void CFAssignPage::CreateGroupNumbers() {
  for (int r = 0; r < m_nRows; ++r) {
    char text[3];
    // Groups count from 0 inside and from 1 on the screen: output row 0 is 8 + 0 + 1, shown as "
    // 9".
    TwoDigitNumber(m_nFirstGroup + r + 1, text);
    m_aGroupNumber[static_cast<size_t>(r)].Create(text, m_Geometry.groupNumber.Offset(0, kCell * r), this, CONTROL_ID_NONE)
        ->SetBackColour(kGroupGrey)->SetFrame(true)->SetFont(kNumberFont);
  }
}

void CFAssignPage::CreateGrid() {
  m_Grid.Create(m_Geometry.grid, this, ASSIGN_COLUMNS, m_nRows, m_Geometry.gridId, m_Geometry.markStyle);
}

// The numbers 1 to 24 set here stand only until RefreshChannelNumbers writes those of the scroll
// position.
void CFAssignPage::CreateChannelNumbers() {
  const ui::Point g = m_Geometry.grid;
  for (int c = 0; c < ASSIGN_COLUMNS; ++c) {
    char text[3];
    TwoDigitNumber(c + 1, text);
    m_aNumber[static_cast<size_t>(c)].Create(text, {g.x + 1 + kCell * c, g.y - kCell + 1, g.x + 16 + kCell * c, g.y - 1}, this,
                                             CONTROL_ID_NONE)
        ->SetBackColour(kNumberGrey)->SetFont(kNumberFont);
  }
}

void CFAssignPage::CreateScrollBar() {
  m_ScrollBar.Create({m_Geometry.scrollBar.x, m_Geometry.scrollBar.y + kCell * m_nRows}, this, kScrollLength, false, true, m_Geometry.scrollId)
      ->SetRange(0, m_nScrollMax, false);
}

// ---- Refreshes --------------------------------------------------------------------------

void CFAssignPage::ScrollTo(int pos) {
  // Callers may pass a position past either end, as PosShowing or a step can give; the clamp
  // brings it into the side's range. The bar is set before the refreshes because Pos() reads it,
  // so a page's RefreshForPos that asks Pos() gets the new position.
  pos = std::clamp(pos, 0, m_nScrollMax);
  m_ScrollBar.SetPos(pos, true);
  StoredPos() = pos;
  RefreshGrid(pos);
  RefreshForPos(pos);
  RefreshChannelNumbers(pos);
}

// Redraws only cells whose bit differs from the one drawn. The record belongs to screen columns,
// not channels: going from position 10 to 11, column 0 compares channel index 11 with what index
// 10 left there. It starts all zero, so a new grid has to start with empty cells. Groups index the
// record by their full number, while the grid counts rows from m_nFirstGroup.
void CFAssignPage::RefreshGrid(int pos) {
  for (int c = 0; c < ASSIGN_COLUMNS; ++c) {
    for (int g = m_nFirstGroup; g < ASSIGN_GROUPS; ++g) {
      const uint8_t bit = CellValue(pos + c, g) ? 1 : 0;
      uint8_t& drawn = m_abyDrawn[static_cast<size_t>(c)][static_cast<size_t>(g)];
      if (bit == drawn) continue;
      m_Grid.SetCell(c, g - m_nFirstGroup, bit, false);
      drawn = bit;
    }
  }
}

// At position 30, channel index 35 lands in column 5, while index 54 would be column 24 and is
// dropped; RefreshGrid reads its value when it scrolls into view. Recording the bit keeps
// RefreshGrid from skipping a cell that needs redrawing.
void CFAssignPage::DrawCellOf(int k, int g, int value) {
  const int c = k - Pos();
  if (c < 0 || c >= ASSIGN_COLUMNS || g < m_nFirstGroup || g >= ASSIGN_GROUPS) return;
  m_Grid.SetCell(c, g - m_nFirstGroup, value ? 1 : 0, false);
  m_abyDrawn[static_cast<size_t>(c)][static_cast<size_t>(g)] = value ? 1 : 0;
}

void CFAssignPage::OutputColumnNumber(int k, char* text) const { TwoDigitNumber(k + 1, text); }

void CFAssignPage::RefreshChannelNumbers(int pos) {
  const CSystemData* sd = CSystemData::Instance();
  for (int c = 0; c < ASSIGN_COLUMNS; ++c) {
    const int k = pos + c;
    char text[16] = "";
    if (!m_bInput) {
      OutputColumnNumber(k, text);
    } else if (k < kMonoInputs) {
      // Preset to k, so that without the system data the column still shows the channel's own
      // number, k + 1.
      int index = k;
      char name[DISPLAY_NAME_SIZE];
      if (sd) sd->GetInputChannelName(k, name, &index, 1);
      TwoDigitNumber(index + 1, text);
    } else {
      // The ST IN halves alternate left and right: k 96 gives "1L", 97 gives "1R" and 111 gives
      // "8R".
      const int half = k - kMonoInputs;
      std::snprintf(text, sizeof text, "%d%c", half / 2 + 1, half % 2 ? 'R' : 'L');
    }
    m_aNumber[static_cast<size_t>(c)].SetText(text);
  }
}

void CFAssignPage::PlaceHeader(int i, int first, int end, const char* text, bool leftAligned) {
  CCLabel& header = m_aHeader[static_cast<size_t>(i)];
  // An empty span means that none of this header's columns are in the window.
  if (end <= first) {
    header.Show(false);
    return;
  }
  const ui::Point g = m_Geometry.grid;
  header.SetRect({g.x + kCell * first, g.y - 2 * kCell + 2, g.x + kCell * end, g.y - kCell + 1}, false);
  // The alignment first: a new text paints at once, and with the alignment it is set to then.
  header.SetAlign(leftAligned ? TEXT_ALIGN_LEFT : TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  header.SetText(text);
  header.Show(true);
}

// n is the first stereo column. Up to position 72 it is 24 and the stereo header is hidden; at 80
// it is 16, so the mono header covers columns 0-15 and the stereo one 16-23. At 78 it is 18, which
// leaves six stereo columns and turns on the left alignment.
void CFAssignPage::LayoutInputHeaders(int pos) {
  const int n = std::min(ASSIGN_COLUMNS, kMonoInputs - pos);
  PlaceHeader(0, 0, n, "INPUT CH", false);
  PlaceHeader(1, n, ASSIGN_COLUMNS, "STEREO INPUT CH", n > kStereoLeftAligned);
}

// Moves the highlight by restoring the old label and marking the new one; an unchanged column or
// row is not repainted. An index out of range, such as -1, only removes the highlight, and -1 is
// stored.
void CFAssignPage::Highlight(int column, int row) {
  auto mark = [](CCLabel& label, bool on, ui::COLORREF normal) {
    label.SetBackColour(on ? kHighlight : normal)->SetFont(on ? kHighlightFont : kNumberFont);
  };
  if (column != m_nHighlightColumn) {
    if (m_nHighlightColumn >= 0) mark(m_aNumber[static_cast<size_t>(m_nHighlightColumn)], false, kNumberGrey);
    if (column >= 0 && column < ASSIGN_COLUMNS) {
      mark(m_aNumber[static_cast<size_t>(column)], true, kNumberGrey);
      // Kept when the highlight leaves the grid, so that the cursor keys can return to this column
      // from the scroll bar.
      m_nRememberedColumn = column;
    }
    m_nHighlightColumn = column >= 0 && column < ASSIGN_COLUMNS ? column : -1;
  }
  if (row != m_nHighlightRow) {
    if (m_nHighlightRow >= 0) mark(m_aGroupNumber[static_cast<size_t>(m_nHighlightRow)], false, kGroupGrey);
    if (row >= 0 && row < m_nRows) mark(m_aGroupNumber[static_cast<size_t>(row)], true, kGroupGrey);
    m_nHighlightRow = row >= 0 && row < m_nRows ? row : -1;
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFAssignPage::OnGridCell(const GridCellRecord& cell) {
  // The record's indices go straight into the grid and m_abyDrawn, so anything outside the shown
  // cells stops here.
  if (cell.column < 0 || cell.column >= ASSIGN_COLUMNS || cell.row < 0 || cell.row >= m_nRows) return;
  const int k = Pos() + cell.column;
  const int g = m_nFirstGroup + cell.row;
  const int kind = m_Geometry.groupKind;
  // A shared group serves one side at a time: refused on the screen, nothing is sent.
  const bool shared = g >= SHARED_GROUP_FIRST;
  const int side = m_bInput ? 0 : 1;
  // The group argument differs by side: the input page passes the full group index, the output
  // page counts from the first shared group.
  if (shared && GetDcaMuteGroupUser(side, m_bInput ? g : g - SHARED_GROUP_FIRST, kind) == kOtherSideUser[side]) {
    std::string text = kRefusedText[kind][side];
    char number[3];
    TwoDigitNumber(g + 1, number);
    // Each text in kRefusedText must contain "xx": without it find returns npos and replace
    // throws.
    text.replace(text.find("xx"), 2, number);
    if (CSystemData* sd = CSystemData::Instance()) sd->ShowViewMessage(kRefusedMessage[kind][side], text.c_str());
    // The refused cell is shown empty, and the record with it, so that the next RefreshGrid
    // compares with what is really there.
    m_Grid.SetCell(cell.column, cell.row, 0, false);
    m_abyDrawn[static_cast<size_t>(cell.column)][static_cast<size_t>(g)] = 0;
    return;
  }
  WriteCell(k, g, cell.value != 0);
}

// Reads the block, changes it and writes it back, so the bits outside the mask keep their values.
// With 48 bytes, first 1 and step 2 it touches bytes 1, 3 and so on to 47. The step must be above
// zero or the loop would not end.
void CFAssignPage::ClearGroupBits(int address, int bytes, int first, int step, uint8_t mask) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  std::vector<uint8_t> block(static_cast<size_t>(bytes));
  sd->GetSceneStr(address, block.data(), bytes);
  for (size_t i = static_cast<size_t>(first); i < block.size(); i += static_cast<size_t>(step))
    block[i] &= static_cast<uint8_t>(~mask);
  sd->SetSceneStr(address, block.data(), bytes);
}

void CFAssignPage::ClearInputGroup(int kind, int g) {
  // The group picks a byte of the channel's pair and a bit in it: g 10 is byte 1, bit 2, mask
  // 0x04.
  const auto mask = static_cast<uint8_t>(1u << (g % 8));
  // Four blocks of 24 mono channels, then two of 8 ST IN halves; two bytes per channel.
  for (int first = 0; first < kMonoInputs; first += ASSIGN_COLUMNS)
    ClearGroupBits(InputGroupAssignAddress(kind, first, 0), 2 * ASSIGN_COLUMNS, g / 8, 2, mask);
  for (int first = kMonoInputs; first < INPUT_CHANNELS; first += kStereoBlockHalves)
    ClearGroupBits(InputGroupAssignAddress(kind, first, 0), 2 * kStereoBlockHalves, g / 8, 2, mask);
}

void CFAssignPage::OnScroll(ui::WPARAM wParam) {
  const int pos = Pos();
  // The high word is taken as signed, so a value with its top bit set arrives negative. An empty
  // result means the request moves nothing.
  const auto next = ScrollRequestPosition(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam)), pos, kScrollPage, 0,
                                          m_nScrollMax);
  if (next) ScrollTo(*next);
}

void CFAssignPage::OnJog(int steps, bool shift, bool onScrollingControl) {
  if (!shift && onScrollingControl) m_ScrollBar.ScrollBy(steps);
}

// Scrolls no further than needed. At position 10 the window shows 10-33: k 5 gives 5 (first
// column), k 40 gives 17 (last column), and k 20 leaves 10. The result is not clamped; ScrollTo
// does that.
int CFAssignPage::PosShowing(int k) const {
  const int pos = m_ScrollBar.GetPos();
  if (k < pos) return k;
  if (k >= pos + ASSIGN_COLUMNS) return k - (ASSIGN_COLUMNS - 1);
  return pos;
}

void CFAssignPage::ConfirmClear(int r, const char* title, const char* what) {
  // Kept for ClearRow(), because the answer arrives later, in OnConfirmResult.
  m_nClearRow = r;
  auto popup = std::make_unique<CPMessage>(kConfirmRect, this, title, MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  if (!popup->IsCreated()) return;   // three popups open: nothing is asked, nothing cleared
  char number[3];
  TwoDigitNumber(m_nFirstGroup + r + 1, number);
  const std::string line1 = std::string(what) + number + " assigns.";
  popup->SetText(line1.c_str(), "Are you sure ?");
  popup->Run();
  // Until the popup is stored here, OnConfirmResult and KeyToConfirmation act as if none were
  // open.
  m_pConfirm = std::move(popup);
}

// Any result but 0 confirms. The popup is released before ClearAssigns runs, and true is returned
// for a cancel too, since the result was still this page's.
bool CFAssignPage::OnConfirmResult(int result) {
  if (!m_pConfirm) return false;
  m_pConfirm.reset();
  if (result != 0) ClearAssigns();
  return true;
}

// While the popup is open it takes every key, so the page behind it must not act on one when this
// returns true.
bool CFAssignPage::KeyToConfirmation(ui::WPARAM key, ui::LPARAM shift) {
  if (!m_pConfirm) return false;
  m_pConfirm->SendMessage(WMU_KEY, key, shift);
  return true;
}

// Cell ids run along the rows, 24 to each: column 3 of row 2 is the grid id plus 51.
void CFAssignPage::FocusCell(int c, int r) {
  m_Grid.SetCursor(c, r, true);
  GetSkinHost().SetFocusId(CellId(c, r));
}

// An id that is missing or belongs to something other than a button does nothing, because the cast
// then gives null.
void CFAssignPage::Press(ui::UINT id) {
  if (auto* button = dynamic_cast<CCButton*>(FindDescendant(id))) button->SetState(button->GetState() ? 0 : 1, true);
}
