#pragma once
// CCNameEdit: the character-cell field in which a name, title or password is typed. Every cell
// holds one character of the program's name character set, kept as an index into
// NameCharacterTable, so nothing outside the set can ever be entered. An on-screen keyboard
// (CCNameKeyboard) drives the editing; the owner loads the text, starts and ends the edit and
// reads the result back. The field never reads or writes console data.
#include <array>
#include <cstdint>

#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr int NAME_CHARACTER_COUNT = 111;
constexpr int NAME_EDIT_MAX_CELLS = 64;
constexpr int NAME_COPY_BUFFER_SIZE = 64;
constexpr int NAME_CHAR_BLANK = 68;        // the index of every empty cell
constexpr int NAME_CHAR_MASK = 7;          // "*", shown for every character in mask mode
constexpr int NAME_CHAR_CASE_STEP = 41;    // lower-case letters stand this far above upper case
constexpr int NAME_CHAR_FIRST_MARK = 103;  // the mark codes 168-174 and 176 from here on
// The console's marks in names: 168 first in a DCA name = automatic naming; 171 first in an
// input name = the patched port's unit name; 170 a switcher assignment; 169 starts a MIDI
// event in a scene comment, followed by its kind 172, 173 or 174 (data in hexadecimal) or 176
// (a decimal value).
constexpr uint8_t NAME_MARK_FIRST = 168;
constexpr uint8_t NAME_MARK_DCA_AUTO = 168;
constexpr uint8_t NAME_MARK_EVENT = 169;
constexpr uint8_t NAME_MARK_SWITCHER = 170;
constexpr uint8_t NAME_MARK_UNIT_NAME = 171;
constexpr uint8_t NAME_MARK_EVENT_1 = 172;
constexpr uint8_t NAME_MARK_EVENT_2 = 173;
constexpr uint8_t NAME_MARK_EVENT_E = 174;
constexpr uint8_t NAME_MARK_DECIMAL = 176;
constexpr ui::UINT NAME_EDIT_CELL_PITCH = 19;

// The name character set in the on-screen keyboard's order. Each row is one character and a
// terminating 0, so that an entry is also the one-character caption of a cell or key.
using NameCharacter = std::array<char, 2>;
extern const std::array<NameCharacter, NAME_CHARACTER_COUNT> NameCharacterTable;
uint8_t NameCharCode(int index);

// The one copy buffer every field and keyboard share for the whole run: character codes, first
// byte 0 while nothing was copied. Only CCNameEdit::Copy writes it.
struct NameCopyBufferState {
  std::array<uint8_t, NAME_COPY_BUFFER_SIZE + 1> chars{};
  bool Empty() const { return chars[0] == 0; }
};
NameCopyBufferState& NameCopyBuffer();
void ResetNameCopyBuffer();

class CCNameEdit : public ui::Window {
 public:
  ~CCNameEdit() override;

  // rows x columns cells (at most 64) in a bordered field at `origin`.
  bool Create(ui::Point origin, ui::Window* parent, int rows, int columns, ui::UINT id);

  int GetLength() const { return m_nCapacity; }
  int ActiveLength() const { return m_nActiveLength; }
  // Loads n characters (clamped to the capacity); a character outside the set loads as a blank.
  void SetText(const char* text, int n);
  // Writes n characters (clamped to the capacity) and a terminating 0; blanks read as 0x20.
  void GetText(char* destination, int n) const;
  void SetCharAt(int cell, int index);
  int CharAt(int cell) const { return m_abyChars[static_cast<size_t>(cell)]; }
  void SetMaskMode(bool on) { m_bMaskMode = on; }

  void TypeChar(int index);
  void InsertBlank();
  void DeleteChar();
  void Backspace();
  void Clear();
  // Blanks every cell from `cell` on.
  void ClearFrom(int cell);
  void CursorLeft();
  void CursorRight();
  void SetCursor(int cell);
  int GetCursor() const { return m_bCursorShown ? m_nCursor : -1; }
  void ShowCursor(bool on);
  void Copy();
  // Pastes the copy buffer as a name of n characters; `scratch` holds n + 1 bytes.
  void Paste(char* scratch, int n);

  bool IsBlank() const { return IsBlankFrom(0); }
  bool IsBlankFrom(int cell) const;
  bool HasGlyph() const;
  static int CharToIndex(uint8_t c);
  void SetFrame(bool on);

  const CCLabel& Cell(int i) const { return m_aCells[static_cast<size_t>(i)]; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void NotifyClicked();
  void MoveCursor(int cell);

  std::array<CCLabel, NAME_EDIT_MAX_CELLS> m_aCells;
  std::array<uint8_t, NAME_EDIT_MAX_CELLS> m_abyChars{};
  int m_nActiveLength = 0;
  int m_nColumns = 1;
  int m_nCapacity = 0;
  int m_nCursor = 0;
  bool m_bFrame = false;
  bool m_bCursorShown = false;
  bool m_bMaskMode = false;
};
