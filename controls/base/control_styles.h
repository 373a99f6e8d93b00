#pragma once
// Child-window style bits the controls use. WS_GROUP and WS_TABSTOP share their values with the
// frame styles of top-level windows and mean something only on a child.
#include <cstdint>

#include "platform/ui/geometry.h"

constexpr uint32_t WS_GROUP = 0x00020000u;       // first radio button of a group
constexpr uint32_t WS_TABSTOP = 0x00010000u;     // a label that takes clicks
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t SS_NOTIFY = 0x00000100u;
// A button's kind lives in the low style bits, so that siblings can tell radio buttons apart.
constexpr uint32_t BUTTON_KIND_STYLE_MASK = 0x7u;

// Colours the controls share (0xBBGGRR).
constexpr ui::COLORREF CONTROL_RED = 0x0000FF;
constexpr ui::COLORREF LIST_ROW_FILL = 0xFFFFE7;
constexpr ui::COLORREF LIST_HEADER_FILL = 0x848484;
// Button faces: released, pressed, lit (on or paired) and lit while pressed.
constexpr ui::COLORREF BUTTON_FACE_UP = 0xC6C6C6;
constexpr ui::COLORREF BUTTON_FACE_DOWN = 0x848484;
constexpr ui::COLORREF BUTTON_FACE_ON = 0x42FF52;
constexpr ui::COLORREF BUTTON_FACE_ON_DOWN = 0x7BAD5A;
