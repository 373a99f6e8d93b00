#pragma once
// A scene's comment field holds the comment text and, after 0xFE, its MIDI events: an event
// code (0xAC-0xAE) with its data bytes shown in hexadecimal, or 0xA9 and one value shown in
// decimal behind the symbol 0xB0.
#include <cstdint>

constexpr int SCENE_COMMENT_SOURCE_SIZE = 32;
constexpr int SCENE_COMMENT_TEXT_SIZE = 32;   // plus the terminator
constexpr int SCENE_EVENT_TEXT_SIZE = 63;     // plus the terminator

// Splits the 32 source bytes; both texts come back padded with blanks and terminated. The
// comment shows up to its first zero byte.
void SplitSceneComment(char* comment, char* events, const uint8_t* source);
