/*
 * Maps a Qt key code to a virtual key by trying the table, then digits and letters, then the
 * function keys; what is left gives 0. The input simulation searches this mapping backwards, so a
 * change here alters both directions.
 */
#include "platform/ui/key_map.h"

#include <Qt>
#include <array>
#include <utility>

namespace ui {

namespace {

// Several Qt keys may share a virtual key, as Tab and Backtab do. The array's size must grow with
// each added entry.
constexpr std::array<std::pair<int, WPARAM>, 26> kKeyTable{{
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},        {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Equal, VK_OEM_PLUS},  {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_Pause, VK_CANCEL},    {Qt::Key_Cancel, VK_CANCEL},
}};
constexpr int kFunctionKeys = 12;

}  // namespace

WPARAM VirtualKeyOf(int key) {
  for (const auto& [toolkit, virtualKey] : kKeyTable)
    if (toolkit == key) return virtualKey;
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return static_cast<WPARAM>(key);   // digits and letters share their ASCII codes
  // Both code ranges are consecutive, so the offset carries over: Key_F3 gives VK_F1 + 2, while
  // F13 falls through to 0.
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
  return 0;
}

}  // namespace ui
