/*
 * Keeps a name as table indices in m_abyChars and edits it at a cursor. Once OnCreate has blanked
 * the cells, every change goes through SetCharAt, which stores the index and updates the label, so
 * the two stay in step. SetText sets the active length that bounds the cursor and the shifting
 * edits, so it has to come before any editing; GetText turns the indices back into character
 * codes. Typing, delete and backspace act only while the cursor is shown. Copy and Paste work
 * through one buffer shared by all fields.
 */
#include "sections/name/name_edit.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kCellSize = 17;
constexpr int kCellInset = 2;
constexpr ui::COLORREF kCellBack = ui::RGB(231, 255, 255);
constexpr ui::COLORREF kCursorBack = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kFrameColour = ui::RGB(0, 0, 0);
// Codes a delete removes together with everything after them: the event marker and the
// event-code marks.
constexpr uint8_t kDecimalMark = NAME_MARK_DECIMAL;
constexpr std::array<uint8_t, 5> kTailMarks = {NAME_MARK_EVENT, NAME_MARK_EVENT_1, NAME_MARK_EVENT_2, NAME_MARK_EVENT_E,
                                               NAME_MARK_DECIMAL};

int Clamp(int n, int capacity) { return std::clamp(n, 0, capacity); }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// Rows: the shifted digit row, the digit row, the three letter rows with their punctuation,
// the blank, the lower-case letters (with "0" fillers where the upper-case rows carry
// punctuation, so that lower case stays 41 above upper case) and the console's marks.
const std::array<NameCharacter, NAME_CHARACTER_COUNT> NameCharacterTable = {{
    {'!'}, {'@'}, {'#'}, {'$'}, {'%'}, {'^'}, {'&'}, {'*'}, {'('}, {')'}, {'_'}, {'+'}, {'|'}, {'~'},
    {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'}, {'7'}, {'8'}, {'9'}, {'0'}, {'-'}, {'='}, {'\\'}, {'`'},
    {'Q'}, {'W'}, {'E'}, {'R'}, {'T'}, {'Y'}, {'U'}, {'I'}, {'O'}, {'P'}, {'['}, {']'}, {'{'}, {'}'},
    {'A'}, {'S'}, {'D'}, {'F'}, {'G'}, {'H'}, {'J'}, {'K'}, {'L'}, {';'}, {':'}, {'\''}, {'"'},
    {'Z'}, {'X'}, {'C'}, {'V'}, {'B'}, {'N'}, {'M'}, {','}, {'.'}, {'/'}, {'<'}, {'>'}, {'?'},
    {' '},
    {'q'}, {'w'}, {'e'}, {'r'}, {'t'}, {'y'}, {'u'}, {'i'}, {'o'}, {'p'}, {'0'}, {'0'}, {'0'}, {'0'},
    {'a'}, {'s'}, {'d'}, {'f'}, {'g'}, {'h'}, {'j'}, {'k'}, {'l'}, {'0'}, {'0'}, {'0'}, {'0'},
    {'z'}, {'x'}, {'c'}, {'v'}, {'b'}, {'n'}, {'m'},
    {'\xA8'}, {'\xA9'}, {'\xAA'}, {'\xAB'}, {'\xAC'}, {'\xAD'}, {'\xAE'}, {'\xB0'},
}};

// An index outside the table reads as a blank. The cast keeps mark codes such as 168 from turning
// negative where char is signed.
uint8_t NameCharCode(int index) {
  if (index < 0 || index >= NAME_CHARACTER_COUNT) index = NAME_CHAR_BLANK;
  return static_cast<uint8_t>(NameCharacterTable[static_cast<size_t>(index)][0]);
}

NameCopyBufferState& NameCopyBuffer() {
  static NameCopyBufferState buffer;
  return buffer;
}

void ResetNameCopyBuffer() { NameCopyBuffer() = NameCopyBufferState{}; }

// The body runs before the members are destroyed, so the window goes while its cell labels still
// exist.
CCNameEdit::~CCNameEdit() { Destroy(); }

bool CCNameEdit::Create(ui::Point origin, ui::Window* parent, int rows, int columns, ui::UINT id) {
  m_nColumns = std::max(1, columns);
  m_nCapacity = std::clamp(rows * m_nColumns, 0, NAME_EDIT_MAX_CELLS);
  // Rounds up, so a partly filled last row still gets its height. For 5 rows of 20 the capacity is
  // cut from 100 to 64, and (64 + 19) / 20 gives 4 rows.
  const int height = (m_nCapacity + m_nColumns - 1) / m_nColumns;
  const ui::Rect rect{origin.x, origin.y, origin.x + m_nColumns * static_cast<int>(NAME_EDIT_CELL_PITCH) + 4,
                      origin.y + height * static_cast<int>(NAME_EDIT_CELL_PITCH) + 4};
  return ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCNameEdit::OnCreate() {
  ui::Window::SetCursor(ui::ghHandCursor);
  // Index 0 is '!', so the array's initial zeroes would not read as an empty field.
  m_abyChars.fill(NAME_CHAR_BLANK);
  for (int i = 0; i < m_nCapacity; ++i) {
    const int x = kCellInset + static_cast<int>(NAME_EDIT_CELL_PITCH) * (i % m_nColumns);
    const int y = kCellInset + static_cast<int>(NAME_EDIT_CELL_PITCH) * (i / m_nColumns);
    m_aCells[static_cast<size_t>(i)]
        .Create("", {x, y, x + kCellSize, y + kCellSize}, this, CONTROL_ID_NONE)
        ->SetFocusable(true, false)
        ->SetBackColour(kCellBack)
        ->SetFont(PAIR_FONT2_BLACK);
  }
  return 0;
}

void CCNameEdit::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  dc.FillSolidRect(client, kCellBack);
  dc.FrameRect(client, kFrameColour);
}

void CCNameEdit::SetFrame(bool on) {
  m_bFrame = on;
  Invalidate(true);
}

void CCNameEdit::NotifyClicked() {
  if (GetParent()) GetParent()->SendMessage(WMU_NAMEEDIT_CLICKED, GetDlgCtrlID(), 0);
}

// ---- Loading and reading ------------------------------------------------------------------

int CCNameEdit::CharToIndex(uint8_t c) {
  // The first match wins, which matters for '0': it is found at 23 in the digit row, ahead of the
  // fillers that start at 79.
  for (int i = 0; i < NAME_CHARACTER_COUNT; ++i)
    if (NameCharCode(i) == c) return i;
  return -1;
}

void CCNameEdit::SetCharAt(int cell, int index) {
  if (cell < 0 || cell >= m_nCapacity) return;
  if (index < 0 || index >= NAME_CHARACTER_COUNT) index = NAME_CHAR_BLANK;
  m_abyChars[static_cast<size_t>(cell)] = static_cast<uint8_t>(index);
  // Only the caption is masked; m_abyChars keeps the real index, so GetText returns what was
  // typed. Switching the mode redraws nothing, so it belongs before SetText.
  const int shown = m_bMaskMode && index != NAME_CHAR_BLANK ? NAME_CHAR_MASK : index;
  m_aCells[static_cast<size_t>(cell)].SetText(NameCharacterTable[static_cast<size_t>(shown)].data());
}

void CCNameEdit::SetText(const char* text, int n) {
  n = Clamp(n, m_nCapacity);
  m_nActiveLength = n;
  for (int i = 0; i < m_nCapacity; ++i) {
    const int index = i < n ? CharToIndex(static_cast<uint8_t>(text[i])) : NAME_CHAR_BLANK;
    SetCharAt(i, index < 0 ? NAME_CHAR_BLANK : index);
  }
  // MoveCursor ends by showing the cursor, so loading a text also makes the field ready for
  // typing.
  MoveCursor(0);
}

void CCNameEdit::GetText(char* destination, int n) const {
  n = Clamp(n, m_nCapacity);
  for (int i = 0; i < n; ++i) destination[i] = static_cast<char>(NameCharCode(m_abyChars[static_cast<size_t>(i)]));
  destination[n] = '\0';
}

bool CCNameEdit::IsBlankFrom(int cell) const {
  for (int i = std::max(cell, 0); i < m_nActiveLength; ++i)
    if (m_abyChars[static_cast<size_t>(i)] != NAME_CHAR_BLANK) return false;
  return true;
}

bool CCNameEdit::HasGlyph() const {
  for (int i = 0; i < m_nActiveLength; ++i)
    if (NameCharCode(m_abyChars[static_cast<size_t>(i)]) >= NAME_MARK_FIRST) return true;
  return false;
}

// ---- Cursor -------------------------------------------------------------------------------

void CCNameEdit::ShowCursor(bool on) {
  m_bCursorShown = on;
  if (m_nCursor < 0 || m_nCursor >= m_nCapacity) return;
  CCLabel& cell = m_aCells[static_cast<size_t>(m_nCursor)];
  if (on) {
    cell.SetFont(PAIR_FONT2_WHITE)->SetBackColour(kCursorBack);
  } else {
    cell.SetFont(PAIR_FONT2_BLACK)->SetBackColour(kCellBack);
  }
}

void CCNameEdit::MoveCursor(int cell) {
  // ShowCursor recolours only the cell at m_nCursor, so the old cell must be restored before the
  // position changes.
  ShowCursor(false);
  m_nCursor = cell;
  ShowCursor(true);
}

// The inner max keeps the upper bound at 0 for an active length of 0, since std::clamp needs
// bounds in order.
void CCNameEdit::SetCursor(int cell) { MoveCursor(std::clamp(cell, 0, std::max(0, m_nActiveLength - 1))); }

void CCNameEdit::CursorLeft() {
  if (m_bCursorShown && m_nCursor >= 1) MoveCursor(m_nCursor - 1);
}

void CCNameEdit::CursorRight() {
  if (m_bCursorShown && m_nCursor < m_nActiveLength - 1) MoveCursor(m_nCursor + 1);
}

// ---- Editing ------------------------------------------------------------------------------

void CCNameEdit::TypeChar(int index) {
  if (!m_bCursorShown) return;
  SetCharAt(m_nCursor, index);
  // The cursor stops on the last active cell, so further typing there overwrites that character.
  CursorRight();
}

void CCNameEdit::InsertBlank() {
  if (m_nActiveLength == 0) return;
  // Runs from the end so that each character is read before it is overwritten. The last one drops
  // out: "ABCD" with the cursor on B becomes "A BC".
  for (int i = m_nActiveLength - 1; i > m_nCursor; --i) SetCharAt(i, m_abyChars[static_cast<size_t>(i - 1)]);
  SetCharAt(m_nCursor, NAME_CHAR_BLANK);
}

void CCNameEdit::ClearFrom(int cell) {
  for (int i = std::max(cell, 0); i < m_nCapacity; ++i) SetCharAt(i, NAME_CHAR_BLANK);
}

// The cursor can move before anything is removed. With "AB" in six cells and the cursor on cell 4,
// it steps back to cell 1 and deletes the B; in a blank field it ends on cell 0 and nothing is
// deleted.
void CCNameEdit::DeleteChar() {
  if (!m_bCursorShown || m_nActiveLength == 0) return;
  // On a blank tail the delete takes the last character before the cursor.
  while (IsBlankFrom(m_nCursor)) {
    if (m_nCursor == 0) return;
    MoveCursor(m_nCursor - 1);
  }
  auto code = [this](int cell) { return NameCharCode(m_abyChars[static_cast<size_t>(cell)]); };
  uint8_t c = code(m_nCursor);
  // A decimal mark and the up to two digits behind it are one unit.
  if (IsDigit(c) && m_nCursor >= 2) {
    // For the codes 169, 176, '5', '3' with the cursor on the '3' in cell 3, cell 2 is no mark but
    // cell 1 is, so the cursor goes to cell 1 and everything from there is cleared. A third digit
    // is deleted like a plain character.
    if (code(m_nCursor - 1) == kDecimalMark) {
      MoveCursor(m_nCursor - 1);
      c = kDecimalMark;
    } else if (code(m_nCursor - 2) == kDecimalMark) {
      MoveCursor(m_nCursor - 2);
      c = kDecimalMark;
    }
  }
  if (std::find(kTailMarks.begin(), kTailMarks.end(), c) != kTailMarks.end()) {
    ClearFrom(m_nCursor);   // a mark goes with everything after it
    return;
  }
  for (int i = m_nCursor; i < m_nActiveLength - 1; ++i) SetCharAt(i, m_abyChars[static_cast<size_t>(i + 1)]);
  SetCharAt(m_nActiveLength - 1, NAME_CHAR_BLANK);
}

void CCNameEdit::Backspace() {
  if (!m_bCursorShown) return;
  CursorLeft();
  DeleteChar();
}

void CCNameEdit::Clear() {
  for (int i = 0; i < m_nCapacity; ++i) SetCharAt(i, NAME_CHAR_BLANK);
  if (m_bCursorShown) MoveCursor(0);
}

void CCNameEdit::Copy() {
  NameCopyBufferState& buffer = NameCopyBuffer();
  GetText(reinterpret_cast<char*>(buffer.chars.data()), m_nActiveLength);
  // Blanks replace the 0 that GetText left after the text, so a longer field can paste past the
  // copied part. The first byte is then never 0, and even a blank field counts as copied.
  std::fill(buffer.chars.begin() + m_nActiveLength, buffer.chars.begin() + NAME_COPY_BUFFER_SIZE, ' ');
  buffer.chars[NAME_COPY_BUFFER_SIZE] = 0;
}

void CCNameEdit::Paste(char* scratch, int n) {
  const NameCopyBufferState& buffer = NameCopyBuffer();
  if (buffer.Empty()) return;
  n = Clamp(n, m_nCapacity);
  std::copy_n(buffer.chars.begin(), n, scratch);
  scratch[n] = '\0';
  SetText(scratch, n);
  // The cursor lands after the last pasted character, or on the last cell of a full field.
  int cursor = std::max(0, m_nActiveLength - 1);
  // Looks for the first cell from which the rest is blank. "AB" pasted as four characters puts the
  // cursor on cell 2; pasted as two, no cell qualifies and it stays on cell 1. Blanks inside a
  // name do not stop the search.
  for (int i = 0; i < m_nActiveLength; ++i) {
    const bool blankOn = std::all_of(buffer.chars.begin() + i, buffer.chars.begin() + m_nActiveLength,
                                     [](uint8_t c) { return c == ' '; });
    if (blankOn) {
      cursor = i;
      break;
    }
  }
  MoveCursor(cursor);
}

ui::LRESULT CCNameEdit::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole client area, so erasing it first would only add flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_LBUTTONDOWN:
    // A press on the field's own border and one on a cell label end in the same message to the
    // parent.
    case WMU_LABEL_CLICKED: NotifyClicked(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
