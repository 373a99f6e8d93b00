/*
 * Sorts the bytes of a scene's comment field into two texts in one pass. A small state machine
 * decides whether a byte is comment text, an event code or event data, and EventText collects the
 * event side with its size limit. Bytes that follow a finished event go to the comment again.
 */
#include "controls/lists/scene_comment.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kSeparator = 0xFE;
constexpr uint8_t kFirstHexEvent = 0xAC;
constexpr uint8_t kLastHexEvent = 0xAE;
constexpr uint8_t kDecimalEvent = 0xA9;
constexpr char kDecimalSymbol = static_cast<char>(0xB0);

enum class State { Plain, Hex, Decimal };

class EventText {
 public:
  explicit EventText(char* text) : text_(text) {}
  bool Empty() const { return n_ == 0; }
  // Appends the whole piece or nothing: the text never runs past its size.
  void Append(const char* piece) {
    const size_t len = std::strlen(piece);
    // A piece that does not fit is dropped whole, so a value is never cut in half; a shorter one
    // may still fit later.
    if (n_ + len > SCENE_EVENT_TEXT_SIZE) return;
    std::memcpy(text_ + n_, piece, len);
    n_ += len;
  }
  void Append(char c) {
    const char piece[] = {c, '\0'};
    Append(piece);
  }
  void Finish() {
    std::memset(text_ + n_, ' ', SCENE_EVENT_TEXT_SIZE - n_);
    text_[SCENE_EVENT_TEXT_SIZE] = '\0';
  }

 private:
  char* text_;
  size_t n_ = 0;
};

}  // namespace

void SplitSceneComment(char* comment, char* events, const uint8_t* source) {
  EventText event(events);
  size_t c = 0;
  State state = State::Plain;
  for (int i = 0; i < SCENE_COMMENT_SOURCE_SIZE; ++i) {
    const uint8_t b = source[i];
    char piece[8];
    if (b == kSeparator) {
      // The separator counts in every state, also among hexadecimal data. The blank goes between
      // events, never before the first.
      if (!event.Empty()) event.Append(' ');
      state = State::Plain;
      continue;
    }
    switch (state) {
      case State::Plain:
        if (b >= kFirstHexEvent && b <= kLastHexEvent) {
          event.Append(static_cast<char>(b));
          state = State::Hex;
        } else if (b == kDecimalEvent) {
          event.Append(kDecimalSymbol);
          state = State::Decimal;
        } else if (c < SCENE_COMMENT_TEXT_SIZE) {
          comment[c++] = static_cast<char>(b);
        }
        break;
      case State::Hex:
        // Hexadecimal data runs on until the next separator: AC 0A 7F gives the symbol, then 0A7F.
        std::snprintf(piece, sizeof piece, "%02X", b);
        event.Append(piece);
        break;
      case State::Decimal:
        // The whole value, at least two digits.
        std::snprintf(piece, sizeof piece, "%02u", b);
        // One value ends the event: 5 shows as 05, 200 as 200.
        event.Append(piece);
        state = State::Plain;
        break;
    }
  }
  std::memset(comment + c, ' ', SCENE_COMMENT_TEXT_SIZE - c);
  comment[SCENE_COMMENT_TEXT_SIZE] = '\0';
  event.Finish();
}
