#pragma once
// The channel fader's decibel readout by level 0-127 (also the label of the level-type GEQ
// fader), and the send throttle both faders share.
#include <array>
#include <cstdint>

constexpr int FADER_LEVEL_MAX = 127;
constexpr int FADER_DB_TEXT_LENGTH = 8;   // bytes per entry, the terminator included

// Entry 0 is "-" and the two halves of the infinity glyph, entry 99 the plus-minus glyph
// before "0.0"; the others are "-90.0" ... "+10.0".
extern const std::array<const char*, FADER_LEVEL_MAX + 1> FaderDbText;

// A fader sends one proposal and then drops the next ones until a new value is set or ten
// have been dropped.
class FaderThrottle {
 public:
  static constexpr int kDropLimit = 10;
  // True when this proposal goes out.
  bool Pass() {
    if (ready_) {
      ready_ = false;
      dropped_ = 0;
      return true;
    }
    if (++dropped_ == kDropLimit) {
      dropped_ = 0;
      ready_ = true;
    }
    return false;
  }
  void Arm() { ready_ = true; }

 private:
  bool ready_ = true;
  int dropped_ = 0;
};
