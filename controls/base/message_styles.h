#pragma once
// What each message popup style shows: its icon, its buttons and where the focus starts.
#include <array>

struct MessageStyleLayout {
  int iconId;
  const char* button1;   // left button (result 0), or none
  const char* button2;   // right or single button (result 1), or none
  int focusButton;       // 1, 2 or 0 for none
};

constexpr int MESSAGE_ICON_QUESTION = 217;
constexpr int MESSAGE_ICON_ERROR = 324;
constexpr int MESSAGE_ICON_WARNING = 325;

inline constexpr std::array<MessageStyleLayout, 6> MessageStyleTable = {{
    {MESSAGE_ICON_QUESTION, "CANCEL", "OK", 1},
    {MESSAGE_ICON_ERROR, nullptr, "OK", 2},
    {MESSAGE_ICON_WARNING, nullptr, "CANCEL", 2},
    {MESSAGE_ICON_QUESTION, "NO", "YES", 1},
    {MESSAGE_ICON_WARNING, nullptr, "OK", 2},
    {MESSAGE_ICON_WARNING, nullptr, nullptr, 0},
}};
