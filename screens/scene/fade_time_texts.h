#pragma once
// The FADE TIME page's text tables: the fade time of each value of the fade-time byte and the
// progress of a running fade, each right-aligned in four characters.
#include <array>

constexpr int FADE_TIME_TEXTS = 231;
constexpr int FADE_PROGRESS_TEXTS = 101;

struct FadeTimeText {
  char text[8];
};
extern const std::array<FadeTimeText, FADE_TIME_TEXTS> kFadeTimeTexts;
extern const std::array<FadeTimeText, FADE_PROGRESS_TEXTS> kFadeProgressTexts;

// The text of a value; a value past the table shows its last entry.
const char* FadeTimeTextOf(int value);
const char* FadeProgressTextOf(int value);
