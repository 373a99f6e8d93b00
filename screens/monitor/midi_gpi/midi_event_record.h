#pragma once
// The MIDI events a scene comment carries after its text, as the MIDI EVENT SETUP popup edits
// them: groups of 0xFE, an optional delay (0xA9 and 0-99 tenths of a second), a port marker
// (0xAC CONSOLE 1, 0xAD CONSOLE 2, 0xAE ENGINE) and MIDI messages, in 40 event words (a byte,
// or MIDI_EVENT_NONE). No window in here: the popup shows what this holds.
#include <array>
#include <cstdint>
#include <string>

#include "screens/library/store_popup.h"

constexpr int MIDI_EVENT_WORDS = 40;
constexpr int MIDI_EVENT_COMMENT_BYTES = 64;
constexpr int MIDI_EVENT_STORED_BYTES = 32;
constexpr uint8_t MIDI_EVENT_DELAY = 0xA9;
constexpr uint8_t MIDI_EVENT_PORT_FIRST = 0xAC;   // CONSOLE 1; 0xAD CONSOLE 2; 0xAE ENGINE
constexpr uint8_t MIDI_EVENT_PORT_LAST = 0xAE;
constexpr uint8_t MIDI_EVENT_SYSEX = 0xF0;
constexpr uint8_t MIDI_EVENT_SYSEX_END = 0xF7;
constexpr int MIDI_EVENT_TYPES = 9;
constexpr int MIDI_EVENT_TYPE_SYSEX = 8;
constexpr int MIDI_EVENT_PORTS = 4;
constexpr int MIDI_EVENT_MAX_DELAY = 99;

// TYPE selector values 0-8: {name, selectable, status, channel in the low nibble, data bytes}.
struct MidiEventType {
  const char* name;
  bool selectable;
  uint8_t status;
  bool channel;
  int dataBytes;
};
extern const MidiEventType MidiEventTypeTable[MIDI_EVENT_TYPES];
// MIDI PORT selector values 0-3: {name, marker}.
struct MidiEventPort {
  const char* name;
  uint8_t marker;
};
extern const MidiEventPort MidiEventPortTable[MIDI_EVENT_PORTS];

// The type of a status byte (0 for a byte of 0x80-0xFF the table does not name).
int MidiEventTypeOf(int byte);

// Where the cursor stands: group start g, header end h, message start s and end e (exclusive),
// the current data group's index r and start d.
struct MidiEventElement {
  int g = 0, h = 0, s = 0, e = 0, r = 0, d = 0;
  bool message = false;    // s starts a message that reaches the cursor
  bool complete = false;   // ...with all the data bytes of its current group
};

// What the selectors show for the cursor's element.
struct MidiEventSelection {
  int channel = 0, type = 0, data1 = 0, data2 = 0;
  bool channelActive = false, typeActive = false, data1Active = false, data2Active = false;
  int port = 0;     // 0 when the group's header has none
  int delay = -1;   // -1 when none
};

using MidiEventWords = std::array<uint16_t, MIDI_EVENT_WORDS>;
MidiEventWords& MidiEventClipboard();

struct MidiEventRecord {
  int owner = 0;
  int textLength = 0;
  std::array<uint8_t, MIDI_EVENT_COMMENT_BYTES> text{};
  int cursor = 0;
  MidiEventElement at;
  MidiEventWords words{};

  // From the 64 comment bytes and the caret position in the comment.
  void Parse(const uint8_t* bytes, int caret);
  // The element at the cursor (kept in `at`) and what the selectors show there.
  MidiEventElement Locate(int p) const;
  void SetCursor(int p);
  MidiEventSelection Selection() const;
  int UsedWords() const;
  bool AnyWord() const { return UsedWords() > 0; }
  bool LengthOver() const { return textLength + UsedWords() > MIDI_EVENT_STORED_BYTES; }
  // After the last non-empty word, at most 39.
  int EndPosition() const;

  void Insert();
  void Delete(bool backspace);
  void Clear();
  void Copy() const;
  void Paste();
  // The composed message of the selectors goes in at the cursor.
  void Enter(const MidiEventSelection& chosen);
  // Direct editing of the word at the cursor by n steps (coarse with Shift).
  void Jog(int steps, bool shift);

  // What the scene's store popup rebuilds the comment from.
  MidiEventResult Result() const;
  // A cell's text ("-" for an empty word).
  std::string CellText(int i) const;

 private:
  int WordAt(int i) const { return i >= 0 && i < MIDI_EVENT_WORDS ? words[size_t(i)] : MIDI_EVENT_NONE; }
  bool AnyAfter(int p) const;
  int HeaderDelay(const MidiEventElement& el) const;
  int HeaderPort(const MidiEventElement& el) const;
  void Replace(int from, int to, const std::basic_string<uint16_t>& with);
  void PortCycle(int p, int direction, const MidiEventElement& el);
};

bool IsMidiEventPortMarker(int byte);
