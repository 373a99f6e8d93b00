// The store popup's tables and the scene comment's two forms.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "screens/library/store_popup.h"

const std::array<const char*, 9> StoreButtonWords = {"CANCEL",     "STORE", "OK",        "SAVE",      "MANUAL STORE",
                                                     "AUTO STORE", "NEW",   "OVERWRITE", "MIDI EVENT"};

// title, first length, second length, first label, second label, keyboard mode of the first
// and the second field, OK word, copy buttons, title required.
const std::array<StoreModeRecord, STORE_MODE_COUNT> StoreModeTable = {{
    {"SCENE STORE", 16, 64, "SCENE TITLE", "COMMENT / MIDI EVENT", NAME_MODE_PLAIN, NAME_MODE_COMMENT, WORD_MANUAL_STORE, false, true},
    {"SCENE TITLE EDIT", 16, 64, "SCENE TITLE", "COMMENT / MIDI EVENT", NAME_MODE_PLAIN, NAME_MODE_COMMENT, WORD_STORE, false, true},
    {"LIBRARY STORE", 16, 0, "TITLE", "", NAME_MODE_PLAIN, NAME_MODE_PLAIN, WORD_STORE, false, true},
    {"LIBRARY TITLE EDIT", 16, 0, "TITLE", "", NAME_MODE_PLAIN, NAME_MODE_PLAIN, WORD_STORE, false, true},
    {"NAME EDIT", 4, 8, "SHORT NAME", "LONG NAME", NAME_MODE_INPUT_CHANNEL, NAME_MODE_INPUT_CHANNEL, WORD_OK, true, false},
    {"NAME EDIT", 4, 8, "SHORT NAME", "LONG NAME", NAME_MODE_PLAIN, NAME_MODE_PLAIN, WORD_OK, true, false},
    {"FILE SAVE", 8, 32, "FILE NAME", "COMMENT", NAME_MODE_FILE, NAME_MODE_PLAIN, WORD_SAVE, false, true},
    {"NAME EDIT", 8, 0, "LONG NAME", "", NAME_MODE_DCA, NAME_MODE_DCA, WORD_OK, false, false},
    {"NAME EDIT", 4, 0, "SHORT NAME", "", NAME_MODE_PLAIN, NAME_MODE_PLAIN, WORD_OK, false, false},
    {"NAME EDIT", 0, 8, "", "LONG NAME", NAME_MODE_PLAIN, NAME_MODE_PLAIN, WORD_OK, false, false},
}};

namespace {

constexpr uint8_t kBlank = ' ';
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsEventType(uint8_t c) { return c == NAME_MARK_EVENT_1 || c == NAME_MARK_EVENT_2 || c == NAME_MARK_EVENT_E; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
// Only upper case counts: 'B' gives 11, while 'b' and other characters give -1.
int HexValue(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// How the next characters are read: as text, as hex data after an event type, or as a decimal
// value after the decimal mark.
enum class CommentState { Plain, Hex, Decimal };

}  // namespace

// Expands stored bytes into what the field shows, where a data byte takes two characters. In a hex
// or decimal run the state is tested before the marks, because a data byte may have the same value
// as a mark; only SCENE_EVENT_MARKER is looked for first and ends the run.
void CommentToDisplay(const uint8_t* source, int sourceLength, uint8_t* field, int fieldLength) {
  int out = 0;
  CommentState state = CommentState::Plain;
  for (int i = 0; i < sourceLength && out < fieldLength; ++i) {
    const uint8_t c = source[i];
    if (c == SCENE_EVENT_MARKER) {
      field[out++] = NAME_MARK_EVENT;
      state = CommentState::Plain;
    } else if (state == CommentState::Hex) {
      // The high half comes first, so 0x3C shows as '3' and 'C'. When the field has room for one
      // more character only the '3' is written.
      field[out++] = static_cast<uint8_t>(kHexDigits[c >> 4]);
      if (out < fieldLength) field[out++] = static_cast<uint8_t>(kHexDigits[c & 0xF]);
    } else if (state == CommentState::Decimal) {
      // Two digits are shown: 45 gives '4' and '5', 7 gives '0' and '7'.
      field[out++] = static_cast<uint8_t>('0' + (c / 10) % 10);
      if (out < fieldLength) field[out++] = static_cast<uint8_t>('0' + c % 10);
      state = CommentState::Plain;
    } else if (IsEventType(c)) {
      field[out++] = c;
      state = CommentState::Hex;
    } else if (c == NAME_MARK_EVENT) {
      // NAME_MARK_EVENT has two meanings: in stored bytes it opens a decimal value, in the field
      // it shows SCENE_EVENT_MARKER. DisplayToComment swaps them back.
      field[out++] = NAME_MARK_DECIMAL;
      state = CommentState::Decimal;
    } else {
      field[out++] = c;
    }
  }
  // The markers that only fill the stored bytes after the last event show as nothing.
  while (out > 0 && field[out - 1] == NAME_MARK_EVENT) --out;
  std::fill(field + out, field + fieldLength, kBlank);
}

// Packs the field into stored bytes. Here the marks are tested before the state, since data stands
// in the field as digit characters and cannot be mistaken for them.
void DisplayToComment(const uint8_t* field, int fieldLength, uint8_t* comment, int commentLength) {
  int out = 0;
  int i = 0;
  CommentState state = CommentState::Plain;
  while (i < fieldLength && out < commentLength) {
    const uint8_t c = field[i];
    if (c == NAME_MARK_EVENT) {
      comment[out++] = SCENE_EVENT_MARKER;
      ++i;
    } else if (IsEventType(c)) {
      comment[out++] = c;
      state = CommentState::Hex;
      ++i;
    } else if (c == NAME_MARK_DECIMAL) {
      comment[out++] = NAME_MARK_EVENT;
      state = CommentState::Decimal;
      ++i;
    } else if (state == CommentState::Hex) {
      const int high = HexValue(c);
      // At the field's last character there is no second digit, and -1 makes the pair incomplete.
      const int low = i + 1 < fieldLength ? HexValue(field[i + 1]) : -1;
      if (high < 0) {
        comment[out++] = SCENE_EVENT_MARKER;
        ++i;
      } else {
        // '9' and 'F' give 9 << 4 | 15 = 0x9F. An incomplete pair gives a marker and is still
        // passed over as two characters.
        comment[out++] = low < 0 ? SCENE_EVENT_MARKER : static_cast<uint8_t>(high << 4 | low);
        i += 2;
      }
    } else if (state == CommentState::Decimal) {
      const bool secondDigit = i + 1 < fieldLength && IsDigit(field[i + 1]);
      if (!IsDigit(c)) {
        comment[out++] = SCENE_EVENT_MARKER;
        ++i;
      } else {
        // '4' and '5' give 4 * 10 + 5 = 45.
        comment[out++] = secondDigit ? static_cast<uint8_t>((c - '0') * 10 + (field[i + 1] - '0')) : SCENE_EVENT_MARKER;
        i += 2;
      }
    } else {
      comment[out++] = c;
      ++i;
    }
  }
  // The loop never goes back to Plain, so once an event type or decimal mark was met the rest is
  // filled with markers, which CommentToDisplay drops from the end. Plain text is filled with
  // blanks.
  std::fill(comment + out, comment + commentLength, state == CommentState::Plain ? kBlank : SCENE_EVENT_MARKER);
}

// Counts stored bytes rather than characters: an event mark, an event type and "9F3C" are six
// characters but 1 + 1 + 2 = 4 bytes. Trailing blanks do not count. firstMarker may be null;
// otherwise it gets the index of the first event mark, or -1.
int CountCommentBytes(const uint8_t* field, int fieldLength, int* firstMarker) {
  int length = fieldLength;
  while (length > 0 && field[length - 1] == kBlank) --length;
  int count = 0;
  int first = -1;
  bool hex = false;
  bool decimal = false;
  int i = 0;
  while (i < length) {
    const uint8_t c = field[i];
    if (c == NAME_MARK_EVENT) {
      if (first < 0) first = i;
      ++count;
      ++i;
    } else if (IsEventType(c)) {
      ++count;
      hex = true;
      ++i;
    } else if (c == NAME_MARK_DECIMAL) {
      ++count;
      decimal = true;
      ++i;
    } else if (decimal) {
      // One value of two digits follows the decimal mark; counting goes back to plain after it.
      decimal = false;
      if (IsDigit(c) && i + 1 < length && IsDigit(field[i + 1])) {
        ++count;
        i += 2;
      } else {
        ++count;
        ++i;
      }
    } else if (hex) {
      if (HexValue(c) >= 0 && i + 1 < length && HexValue(field[i + 1]) >= 0) {
        ++count;
        i += 2;
      } else {
        ++i;
      }
    } else {
      ++count;
      ++i;
    }
  }
  if (firstMarker) *firstMarker = first;
  return count;
}

// strchr also finds the string's closing zero, so without the first test character 0 would count
// as forbidden.
bool IsFileNameForbidden(unsigned character) { return character != 0 && std::strchr("*+|=\\[];:,./<>?\"", static_cast<int>(character)); }

bool IsLegalFileName(const char* name, int length) {
  if (length <= 0 || name[0] == ' ') return false;
  for (int i = 0; i < length; ++i)
    if (IsFileNameForbidden(static_cast<uint8_t>(name[i]))) return false;
  return true;
}

void BuildEventComment(const MidiEventResult& result, uint8_t* comment) {
  // Bounded by both the comment and the source text, so the copy stays inside each; a negative
  // length copies nothing.
  const int textLength = std::clamp<int>(result.textLength, 0, std::min<int>(STORE_COMMENT_BYTES, result.text.size()));
  std::memcpy(comment, result.text.data(), static_cast<size_t>(textLength));
  int out = textLength;
  bool anyEvent = false;
  for (uint16_t word : result.events) {
    // Events that no longer fit are dropped.
    if (out >= STORE_COMMENT_BYTES) break;
    // Empty slots are skipped without using a byte, so the events stand close together.
    if (word == MIDI_EVENT_NONE) continue;
    comment[out++] = static_cast<uint8_t>(word & 0xFF);
    anyEvent = true;
  }
  // The filler follows the same rule as in DisplayToComment: markers after events, blanks after
  // plain text.
  std::fill(comment + out, comment + STORE_COMMENT_BYTES, anyEvent ? SCENE_EVENT_MARKER : kBlank);
}
