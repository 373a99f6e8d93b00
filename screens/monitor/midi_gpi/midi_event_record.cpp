/*
 * Holds the event part of a scene comment as a row of 40 words, each a byte or MIDI_EVENT_NONE,
 * and edits it for the popup. A group is a 0xFE, an optional delay marker with its value, an
 * optional port marker and then MIDI messages. Parse fills the words, the editing methods change
 * them, and Result hands them out with the text. `at` caches what Locate finds at `cursor`, and
 * Selection and Enter rely on it, so a change of the words has to end in SetCursor. Copy and Paste
 * share one clipboard between records.
 */
#include "screens/monitor/midi_gpi/midi_event_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sections/name/name_edit.h"

// The row number is the type number. MidiEventTypeOf computes it from the status byte, so the
// channel messages must stay in status order.
const MidiEventType MidiEventTypeTable[MIDI_EVENT_TYPES] = {
    {"------", false, 0x00, false, 0},          {"NOTE OFF", true, 0x80, true, 2},
    {"NOTE ON", true, 0x90, true, 2},           {"KEY PRESSURE", true, 0xA0, true, 2},
    {"CONTROL CHANGE", true, 0xB0, true, 2},    {"PROGRAM CHANGE", true, 0xC0, true, 1},
    {"CHANNEL PRESSURE", true, 0xD0, true, 1},  {"PITCH BEND", true, 0xE0, true, 2},
    {"EXCLUSIVE MESSAGE", false, 0xF0, false, 0},
};

// The row number is the port number, which HeaderPort gets by subtraction, so the markers must be
// consecutive.
const MidiEventPort MidiEventPortTable[MIDI_EVENT_PORTS] = {
    {"------", 0}, {"CONSOLE 1", 0xAC}, {"CONSOLE 2", 0xAD}, {"ENGINE", 0xAE}};

namespace {

constexpr uint16_t kEventBlank = ' ';
constexpr int kDelayLimit = 100;     // a delay value is below it
constexpr int kLastWord = MIDI_EVENT_WORDS - 1;
constexpr int kByteMax = 255;
constexpr int kByteShiftStep = 16;
constexpr int kDelayShiftStep = 10;

// The port markers and 0xFE fall in this range too, so a hit is not yet a MIDI status; Locate
// tells them apart by their place in the header.
bool IsStatus(int w) { return w >= 0x80 && w <= 0xFF; }

using EventWords = std::basic_string<uint16_t>;

}  // namespace

bool IsMidiEventPortMarker(int byte) { return byte >= MIDI_EVENT_PORT_FIRST && byte <= MIDI_EVENT_PORT_LAST; }

// For example 0x93 gives 9 - 8 + 1 = 2, NOTE ON. Data bytes, and bytes from 0xF0 up other than the
// exclusive start, give 0.
int MidiEventTypeOf(int byte) {
  if (byte == MIDI_EVENT_SYSEX) return MIDI_EVENT_TYPE_SYSEX;
  if (byte >= 0x80 && byte < 0xF0) return (byte >> 4) - 8 + 1;
  return 0;
}

MidiEventWords& MidiEventClipboard() {
  static MidiEventWords clipboard = [] {
    MidiEventWords words;
    words.fill(MIDI_EVENT_NONE);
    return words;
  }();
  return clipboard;
}

// Splits the comment at its first 0xFE: the text lies before it, the event words start with it.
// `caret` matters only when there is no 0xFE.
void MidiEventRecord::Parse(const uint8_t* bytes, int caret) {
  words.fill(MIDI_EVENT_NONE);
  text.fill(uint8_t(kEventBlank));
  const uint8_t* mark = static_cast<const uint8_t*>(std::memchr(bytes, SCENE_EVENT_MARKER, MIDI_EVENT_COMMENT_BYTES));
  caret = std::clamp(caret, 0, MIDI_EVENT_COMMENT_BYTES - 1);
  if (!mark) {
    // Without events the text is as long as its last non-blank, but never ends before the caret.
    textLength = 0;
    // With "ABC" followed by blanks, caret 1 gives length 3 and caret 10 gives length 10.
    for (int i = MIDI_EVENT_COMMENT_BYTES - 1; i >= 0; --i) {
      if (bytes[i] != kEventBlank) {
        textLength = i + 1;
        break;
      }
      if (i == caret) {
        textLength = caret;
        break;
      }
    }
    std::memcpy(text.data(), bytes, size_t(textLength));
    SetCursor(0);
    return;
  }
  const int n = int(mark - bytes);
  textLength = n;
  std::memcpy(text.data(), bytes, size_t(n));
  auto byteAt = [&](int i) { return i < MIDI_EVENT_COMMENT_BYTES ? int(bytes[i]) : -1; };
  int count = 0;
  for (int i = n; i < MIDI_EVENT_COMMENT_BYTES && count < MIDI_EVENT_WORDS; ++i) {
    // Two 0xFE in a row end the events and neither is stored. A 0xFE before a blank ends them too,
    // but is itself stored.
    if (bytes[i] == SCENE_EVENT_MARKER && byteAt(i + 1) == SCENE_EVENT_MARKER) break;
    words[size_t(count++)] = bytes[i];
    if (bytes[i] == SCENE_EVENT_MARKER && byteAt(i + 1) == kEventBlank) break;
  }
  // `start` is the cell just after the header, where the cursor goes: 2 after FE port, 3 after FE
  // delay value, 4 after FE delay value port.
  int start = 1;
  bool delayWithoutPort = false;
  if (IsMidiEventPortMarker(byteAt(n + 1))) {
    start = 2;
  } else if (byteAt(n + 1) == MIDI_EVENT_DELAY) {
    if (IsMidiEventPortMarker(byteAt(n + 3))) {
      start = 4;
    } else {
      start = byteAt(n + 2) == SCENE_EVENT_MARKER ? 2 : 3;
      delayWithoutPort = true;
    }
  }
  // If another 0xFE stands right there, the cursor steps back by one cell.
  if (!delayWithoutPort && byteAt(n + start) == SCENE_EVENT_MARKER) --start;
  SetCursor(start);
}

// Finds the nearest status at or before p, then the group header before it, then checks that the
// message reaches p. g and h are the first and last header word, s the status, d the start of the
// current data group, r the number of that group, and e one past the end. FE AC 90 3C 40 3E 41
// with p = 6 gives g 0, h 1, s 2, d 5, r 1, e 7.
MidiEventElement MidiEventRecord::Locate(int p) const {
  MidiEventElement el;
  el.g = el.h = el.s = el.e = p;
  int j = -1;
  for (int i = p; i >= 0; --i)
    if (IsStatus(WordAt(i)) && WordAt(i) != MIDI_EVENT_SYSEX_END) {
      j = i;
      break;
    }
  if (j < 0) return el;
  el.s = el.e = j;
  for (int i = j; i >= 0; --i)
    if (WordAt(i) == SCENE_EVENT_MARKER) {
      el.g = el.h = i;
      const int next = WordAt(i + 1);
      if (IsMidiEventPortMarker(next)) {
        el.h = i + 1;
      } else if (next == MIDI_EVENT_DELAY) {
        el.h = i + 1;
        // A word of 100 or more is no delay value; the header then ends at the delay marker and no
        // port is looked for.
        if (WordAt(i + 2) < kDelayLimit) {
          el.h = i + 2;
          if (IsMidiEventPortMarker(WordAt(i + 3))) el.h = i + 3;
        }
      }
      break;
    }
  // Either the status found belongs to the header, or no 0xFE stands before it and h is still p.
  // There is no message in both cases.
  if (el.h >= el.s) {
    el.s = el.e = p;
    return el;
  }
  const int status = WordAt(el.s);
  if (status == MIDI_EVENT_SYSEX) {
    for (int i = el.s + 1; i < MIDI_EVENT_WORDS; ++i) {
      const int w = WordAt(i);
      if (w == MIDI_EVENT_SYSEX_END) {
        el.e = i + 1;
        el.complete = true;
        break;
      }
      if (IsStatus(w)) break;
    }
  } else {
    const int count = MidiEventTypeTable[MidiEventTypeOf(status)].dataBytes;
    if (count == 0) {
      el.e = el.s + 1;
      el.complete = true;
    } else {
      // The data groups of a running status, each of `count` bytes; the current one is the
      // first that reaches the cursor.
      int group = 0, inGroup = 0, first = -1;
      for (int i = el.s + 1; i < MIDI_EVENT_WORDS; ++i) {
        const int w = WordAt(i);
        if (w == MIDI_EVENT_NONE) continue;
        if (IsStatus(w)) break;
        if (inGroup == 0) first = i;
        ++inGroup;
        el.d = first;
        el.r = group;
        el.e = i + 1;
        el.complete = inGroup == count;
        if (inGroup == count) {
          // A full group that ends before p is not the current one, so the count goes on with the
          // next.
          if (i >= p) break;
          ++group;
          inGroup = 0;
        }
      }
      if (first < 0) el.e = el.s + 1;
    }
  }
  // The message ends before p, as with the cursor on the empty cell after it. g and h stay set, so
  // Selection can still show the port and delay.
  if (el.e <= p) {
    el.s = el.e = p;
    el.r = el.d = 0;
    el.complete = false;
    return el;
  }
  el.message = true;
  return el;
}

// Clamps to the cells and renews `at`. Edits call it even when the cursor stays put, because `at`
// would otherwise describe the old words.
void MidiEventRecord::SetCursor(int p) {
  cursor = std::clamp(p, 0, kLastWord);
  at = Locate(cursor);
}

int MidiEventRecord::HeaderPort(const MidiEventElement& el) const {
  if (WordAt(el.g) != SCENE_EVENT_MARKER) return 0;
  for (int i = el.g + 1; i <= el.h; ++i)
    if (IsMidiEventPortMarker(WordAt(i))) return WordAt(i) - MIDI_EVENT_PORT_FIRST + 1;
  return 0;
}

int MidiEventRecord::HeaderDelay(const MidiEventElement& el) const {
  if (WordAt(el.g) != SCENE_EVENT_MARKER || WordAt(el.g + 1) != MIDI_EVENT_DELAY || el.h < el.g + 2) return -1;
  return WordAt(el.g + 2);
}

MidiEventSelection MidiEventRecord::Selection() const {
  MidiEventSelection sel;
  sel.port = HeaderPort(at);
  sel.delay = HeaderDelay(at);
  // An incomplete message still reports the port and delay of its group, but no type, channel or
  // data.
  if (!at.message || !at.complete) return sel;
  const int status = WordAt(at.s);
  sel.type = MidiEventTypeOf(status);
  sel.typeActive = sel.type != 0;
  const MidiEventType& type = MidiEventTypeTable[sel.type];
  if (!type.channel) return sel;
  sel.channel = status & 0x0F;
  sel.channelActive = true;
  int seen = 0;
  for (int i = at.d; i < at.e && seen < type.dataBytes; ++i) {
    if (WordAt(i) == MIDI_EVENT_NONE) continue;
    (seen == 0 ? sel.data1 : sel.data2) = WordAt(i);
    (seen == 0 ? sel.data1Active : sel.data2Active) = true;
    ++seen;
  }
  return sel;
}

int MidiEventRecord::UsedWords() const {
  return int(std::count_if(words.begin(), words.end(), [](uint16_t w) { return w != MIDI_EVENT_NONE; }));
}

int MidiEventRecord::EndPosition() const {
  for (int i = kLastWord; i >= 0; --i)
    if (words[size_t(i)] != MIDI_EVENT_NONE) return std::min(i + 1, kLastWord);
  return 0;
}

bool MidiEventRecord::AnyAfter(int p) const {
  for (int i = p + 1; i < MIDI_EVENT_WORDS; ++i)
    if (words[size_t(i)] != MIDI_EVENT_NONE) return true;
  return false;
}

// Words [from, to) give way to `with`; the rest moves up or down and the end is cut to 40.
void MidiEventRecord::Replace(int from, int to, const EventWords& with) {
  EventWords all(words.begin(), words.end());
  from = std::clamp(from, 0, MIDI_EVENT_WORDS);
  to = std::clamp(to, from, MIDI_EVENT_WORDS);
  all.replace(size_t(from), size_t(to - from), with);
  // A shorter result is filled up with empty words; a longer one loses what lies past the last
  // cell.
  all.resize(MIDI_EVENT_WORDS, MIDI_EVENT_NONE);
  std::copy(all.begin(), all.end(), words.begin());
}

void MidiEventRecord::Insert() {
  Replace(cursor, cursor, EventWords(1, MIDI_EVENT_NONE));
  SetCursor(cursor);
}

void MidiEventRecord::Delete(bool backspace) {
  if (!AnyWord()) return;
  int p = cursor;
  // On an empty cell at or past the end, Delete works like Backspace: with 5 words used and the
  // cursor on cell 5, p becomes 4. The else keeps a Backspace there from stepping back twice.
  if (p >= EndPosition() && words[size_t(p)] == MIDI_EVENT_NONE) --p;
  else if (backspace && p > 0) --p;
  p = std::max(p, 0);
  const MidiEventElement el = Locate(p);
  const bool inGroup = WordAt(el.g) == SCENE_EVENT_MARKER && p >= el.g && p <= el.h;
  const bool onDelay = inGroup && WordAt(el.g + 1) == MIDI_EVENT_DELAY && (p == el.g + 1 || p == el.g + 2);
  if (onDelay) {
    // The delay marker and its value go together, as neither can be read alone: FE delay 05 AC
    // becomes FE AC. Without a valid value only the marker goes.
    const int end = el.h >= el.g + 2 ? el.g + 3 : el.g + 2;
    Replace(el.g + 1, end, {});
    SetCursor(el.g + 1);
    return;
  }
  // A 0xFE with no port or delay after it does not count here and is removed below as a single
  // word.
  const bool onHead = inGroup && el.h > el.g && (p == el.g || IsMidiEventPortMarker(WordAt(p)));
  if (onHead) {
    int firstMark = -1;
    for (int i = 0; i < MIDI_EVENT_WORDS && firstMark < 0; ++i)
      if (words[size_t(i)] == SCENE_EVENT_MARKER) firstMark = i;
    int end = el.h + 1;
    if (el.g == firstMark || el.g == firstMark + 1) {
      // The first group goes whole; a later one only loses its header and joins the one before.
      while (end < MIDI_EVENT_WORDS && words[size_t(end)] != SCENE_EVENT_MARKER) ++end;
    }
    Replace(el.g, end, {});
    SetCursor(el.g);
    return;
  }
  Replace(p, p + 1, {});
  SetCursor(p);
}

void MidiEventRecord::Clear() {
  words.fill(MIDI_EVENT_NONE);
  SetCursor(0);
}

void MidiEventRecord::Copy() const { MidiEventClipboard() = words; }

void MidiEventRecord::Paste() {
  words = MidiEventClipboard();
  SetCursor(EndPosition());
}

void MidiEventRecord::Enter(const MidiEventSelection& chosen) {
  const MidiEventType& type = MidiEventTypeTable[std::clamp(chosen.type, 0, MIDI_EVENT_TYPES - 1)];
  if (!type.selectable || chosen.port < 1 || chosen.port >= MIDI_EVENT_PORTS) return;
  const uint16_t status = uint16_t(type.status | (type.channel ? (chosen.channel & 0x0F) : 0));
  EventWords data;
  data.push_back(uint16_t(chosen.data1 & 0x7F));
  if (type.dataBytes == 2) data.push_back(uint16_t(chosen.data2 & 0x7F));
  const EventWords message = EventWords(1, status) + data;
  EventWords header(1, SCENE_EVENT_MARKER);
  if (chosen.delay >= 0) header += {MIDI_EVENT_DELAY, uint16_t(std::min(chosen.delay, MIDI_EVENT_MAX_DELAY))};
  header.push_back(MidiEventPortTable[chosen.port].marker);

  if (at.message && at.complete) {
    const int oldStart = at.r >= 1 ? at.d : at.s;
    // The cursor keeps its place within the message as far as the new length allows. In FE AC 90
    // 3C 40 with the cursor on 4, oldStart and newStart are 2 and the offset is 2; a PROGRAM
    // CHANGE on the same port without delay is 2 words long, so the cursor is clamped to 3.
    const int offset = cursor - oldStart;
    // Inside a running status the earlier data groups keep the old status.
    const EventWords replacement = at.r >= 1 && status == WordAt(at.s) ? data : message;
    const EventWords before(words.begin() + at.h + 1, words.begin() + oldStart);
    const int newStart = at.g + int(header.size()) + int(before.size());
    // The message is replaced before the header, because a header of another length would shift
    // oldStart and at.e. The new header applies to the whole group.
    Replace(oldStart, at.e, replacement);
    Replace(at.g, at.h + 1, header);
    SetCursor(std::clamp(newStart + offset, newStart, newStart + int(replacement.size()) - 1));
    return;
  }
  // The group at or before the cursor, found by its 0xFE.
  int g = -1;
  for (int i = cursor; i >= 0 && g < 0; --i)
    if (words[size_t(i)] == SCENE_EVENT_MARKER) g = i;
  int at0 = cursor;
  if (g < 0) {
    // Before any group the word at the cursor counts as the header.
    Replace(cursor, cursor + 1, header + message);
    at0 = cursor + int(header.size());
  } else {
    MidiEventElement group;
    group.g = group.h = g;
    const int next = WordAt(g + 1);
    if (IsMidiEventPortMarker(next)) group.h = g + 1;
    else if (next == MIDI_EVENT_DELAY) {
      group.h = g + 1;
      if (WordAt(g + 2) < kDelayLimit) {
        group.h = g + 2;
        if (IsMidiEventPortMarker(WordAt(g + 3))) group.h = g + 3;
      }
    }
    if (cursor <= group.h) {
      // On the header itself, the chosen header replaces the old one and the message becomes the
      // first of the group.
      Replace(g, group.h + 1, header + message);
      at0 = g + int(header.size());
    } else if (HeaderPort(group) == 0) {
      // A group without a port is overwritten from its 0xFE up to the cursor.
      Replace(g, cursor, header + message);
      at0 = g + int(header.size());
    } else if (HeaderPort(group) != chosen.port || HeaderDelay(group) != chosen.delay) {
      // Another port or delay needs a header of its own, so a new group starts at the cursor.
      Replace(cursor, cursor, header + message);
      at0 = cursor + int(header.size());
    } else {
      // Same port and delay: the message joins the group without a second header.
      Replace(cursor, cursor, message);
    }
  }
  SetCursor(at0 <= kLastWord ? at0 : kLastWord);
}

// Moves one place, whatever the jog count, round the ring empty, first to last port marker, delay
// marker, empty. The delay marker is left out when more than one word follows the 0xFE in the
// header, since the delay then already stands there.
void MidiEventRecord::PortCycle(int p, int direction, const MidiEventElement& el) {
  uint16_t& w = words[size_t(p)];
  const int headerAfterMark = el.h - el.g;
  if (direction > 0) {
    if (w == MIDI_EVENT_NONE) w = MIDI_EVENT_PORT_FIRST;
    else if (w < MIDI_EVENT_PORT_LAST && IsMidiEventPortMarker(w)) ++w;
    else if (w == MIDI_EVENT_PORT_LAST) w = headerAfterMark <= 1 ? MIDI_EVENT_DELAY : MIDI_EVENT_NONE;
    else w = MIDI_EVENT_NONE;
  } else {
    if (w == MIDI_EVENT_PORT_FIRST) w = MIDI_EVENT_NONE;
    else if (IsMidiEventPortMarker(w)) --w;
    else if (w == MIDI_EVENT_NONE) w = headerAfterMark <= 1 ? MIDI_EVENT_DELAY : MIDI_EVENT_PORT_LAST;
    else w = MIDI_EVENT_PORT_LAST;
  }
}

void MidiEventRecord::Jog(int steps, bool shift) {
  if (steps == 0) return;
  const int p = cursor;
  uint16_t& w = words[size_t(p)];
  const int up = steps > 0;
  const int n = steps > 0 ? steps : -steps;
  auto delayStep = [&] {
    // Empty lies between the maximum and 0 in both directions. A large step stops at the limit
    // first, and only the next one goes to empty.
    if (up) w = w == MIDI_EVENT_NONE ? 0 : w >= MIDI_EVENT_MAX_DELAY ? MIDI_EVENT_NONE : uint16_t(std::min(w + (shift ? kDelayShiftStep * n : n), MIDI_EVENT_MAX_DELAY));
    else w = w == MIDI_EVENT_NONE ? MIDI_EVENT_MAX_DELAY : w == 0 ? MIDI_EVENT_NONE : uint16_t(std::max(int(w) - (shift ? kDelayShiftStep * n : n), 0));
  };
  auto byteStep = [&] {
    if (up) {
      w = w == MIDI_EVENT_NONE ? 0 : w >= kByteMax ? MIDI_EVENT_NONE : uint16_t(std::min(w + (shift ? kByteShiftStep * n : n), kByteMax));
      // A data byte must not become 0xFE, which would start a new group, so going up 0xFD is
      // followed by 0xFF and going down 0xFF by 0xFD.
      if (w == SCENE_EVENT_MARKER) w = 0xFF;
    } else {
      w = w == MIDI_EVENT_NONE ? kByteMax : w == 0 ? MIDI_EVENT_NONE : uint16_t(std::max(int(w) - (shift ? kByteShiftStep * n : n), 0));
      if (w == SCENE_EVENT_MARKER) w = 0xFD;
    }
  };
  int g = -1;
  for (int i = p; i >= 0 && g < 0; --i)
    if (words[size_t(i)] == SCENE_EVENT_MARKER) g = i;
  MidiEventElement el;
  el.g = el.h = g;
  if (g >= 0) {
    const int next = WordAt(g + 1);
    if (IsMidiEventPortMarker(next)) el.h = g + 1;
    else if (next == MIDI_EVENT_DELAY) {
      el.h = g + 1;
      if (WordAt(g + 2) < kDelayLimit) {
        el.h = g + 2;
        if (IsMidiEventPortMarker(WordAt(g + 3))) el.h = g + 3;
      }
    }
  }
  // Markers that the rest depends on, the 0xFE and the delay marker, change only while nothing
  // follows them.
  const bool last = !AnyAfter(p);
  if (g < 0 || p <= el.h) {
    if (g >= 0 && w == SCENE_EVENT_MARKER) {
      if (last) w = MIDI_EVENT_NONE;
    } else if (g >= 0 && w == MIDI_EVENT_DELAY) {
      if (last) w = up ? MIDI_EVENT_NONE : MIDI_EVENT_PORT_LAST;
    } else if (g >= 0 && IsMidiEventPortMarker(w)) {
      PortCycle(p, up ? 1 : -1, el);
    } else if (g >= 0 && p == g + 2 && WordAt(g + 1) == MIDI_EVENT_DELAY) {
      delayStep();
    } else if (last) {
      // Before any group, an empty last word becomes the 0xFE that opens one.
      w = w == MIDI_EVENT_NONE ? SCENE_EVENT_MARKER : MIDI_EVENT_NONE;
    }
  } else if (p == el.h + 1) {
    // The word right after the header could still extend it, so what it may hold depends on the
    // last header word: a port or delay marker after a bare 0xFE, a delay value after a delay
    // marker, a port after the value, and a plain byte after a port.
    const int head = WordAt(el.h);
    if (el.h == el.g) PortCycle(p, up ? 1 : -1, el);
    else if (IsMidiEventPortMarker(head)) byteStep();
    else if (head == MIDI_EVENT_DELAY) delayStep();
    else if (el.h == el.g + 2 && WordAt(el.g + 1) == MIDI_EVENT_DELAY) PortCycle(p, up ? 1 : -1, el);
    else byteStep();
  } else if (HeaderPort(el) != 0) {
    // Further on, bytes change only in a group that has a port.
    byteStep();
  }
  SetCursor(cursor);
}

MidiEventResult MidiEventRecord::Result() const {
  MidiEventResult result;
  result.textLength = textLength;
  result.text = text;
  std::copy(words.begin(), words.end(), result.events.begin());
  return result;
}

// The reading of a byte depends on those before it, so the scan starts at cell 0 for each call.
// After a port marker bytes read as hexadecimal up to the next 0xFE: in FE AC AC the first AC is
// the port character and the second reads "AC". One word after a delay marker reads as decimal,
// and the next may be a port again.
std::string MidiEventRecord::CellText(int i) const {
  enum { Plain, Hex, Delay } mode = Plain;
  std::string cell;
  for (int k = 0; k <= i && k < MIDI_EVENT_WORDS; ++k) {
    const int w = words[size_t(k)];
    char text[12] = "";
    if (w == MIDI_EVENT_NONE) {
      // A gap (an inserted empty word) keeps the reading of the bytes around it.
      std::snprintf(text, sizeof text, "-");
    } else if (w == SCENE_EVENT_MARKER) {
      text[0] = char(NAME_MARK_EVENT);
      text[1] = '\0';
      mode = Plain;
    } else if (mode == Hex) {
      std::snprintf(text, sizeof text, "%02X", w);
    } else if (mode == Delay) {
      std::snprintf(text, sizeof text, "%02d", w % 100);
      mode = Plain;
    } else if (IsMidiEventPortMarker(w)) {
      text[0] = char(w);
      text[1] = '\0';
      mode = Hex;
    } else if (w == MIDI_EVENT_DELAY) {
      text[0] = char(NAME_MARK_DECIMAL);
      text[1] = '\0';
      mode = Delay;
    } else {
      // A byte before any port marker keeps its value in hexadecimal.
      std::snprintf(text, sizeof text, "%02X", w);
    }
    cell = text;
  }
  return cell;
}
