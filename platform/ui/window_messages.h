#pragma once
// Standard window messages, styles, key codes and parameter packing of the window layer.
// The numbers are the classic ones so that handlers read as they always have.
#include <cstdint>

#include "platform/sys/message.h"

namespace ui {

using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;
using plat::WM_CLOSE;
using plat::WM_TIMER;
using plat::WM_USER;

constexpr UINT WM_CREATE = 0x0001;         // after the window exists; return -1 to refuse
constexpr UINT WM_DESTROY = 0x0002;        // before the window goes; children are already gone
constexpr UINT WM_MOVE = 0x0003;           // lParam: new position in the parent
constexpr UINT WM_SIZE = 0x0005;           // lParam: new client width and height
constexpr UINT WM_ACTIVATE = 0x0006;       // top-level windows; wParam WA_*
constexpr UINT WM_SETFOCUS = 0x0007;       // wParam: the window that lost the focus
constexpr UINT WM_KILLFOCUS = 0x0008;      // wParam: the window that gets the focus
constexpr UINT WM_ENABLE = 0x000A;         // wParam: 1 enabled, 0 disabled
constexpr UINT WM_PAINT = 0x000F;          // draw with a PaintDC
constexpr UINT WM_ERASEBKGND = 0x0014;     // wParam: DC*; the base fills the class background
constexpr UINT WM_SHOWWINDOW = 0x0018;     // wParam: 1 shown, 0 hidden; lParam: 0 or SHOW_BY_ANCESTOR
constexpr UINT WM_ACTIVATEAPP = 0x001C;    // top-level windows; wParam: 1 the program became active, 0 it lost it
constexpr UINT WM_KEYDOWN = 0x0100;        // wParam: virtual key, lParam bit 30: repeat
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;           // wParam: the character (Latin-1)
constexpr UINT WM_SYSKEYDOWN = 0x0104;     // a key with Alt held
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111;        // LOWORD(wParam): command id (menu items)
constexpr UINT WM_HSCROLL = 0x0114;        // LOWORD(wParam): SB_* code, HIWORD: position; lParam: the bar
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;      // wParam: MK_* keys, lParam: client point
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // the second press of a double click
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MOUSEWHEEL = 0x020A;     // HIWORD(wParam): signed delta (120 a notch), lParam: screen point
constexpr UINT WM_CAPTURECHANGED = 0x0215; // lParam: the window that takes the capture (or 0)

// WM_SHOWWINDOW's lParam when an ancestor's change showed or hid the window.
constexpr LPARAM SHOW_BY_ANCESTOR = 1;

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// Mouse key states in wParam of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_ALT = 0x0020;   // key modifiers of an accelerator only

// Window styles. On a child window WS_VISIBLE and WS_DISABLED act, and WS_BORDER draws a black
// line around the client; the other frame styles act on top-level windows; the low 16 bits are
// free for the classes built on the window base.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_MINIMIZE = 0x20000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
// Extended window style: a child window's client sits in a sunken edge two pixels wide.
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200u;

// Scroll request codes of WM_HSCROLL and WM_VSCROLL.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// ShowWindow commands.
enum class Show { Hide, Normal, NoActivate };

// Virtual key codes in wParam of the key messages.
constexpr WPARAM VK_CANCEL = 0x03;   // Break
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;   // Alt
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;  // Page Up
constexpr WPARAM VK_NEXT = 0x22;   // Page Down
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// Digits and letters are their upper-case ASCII codes ('0'-'9', 'A'-'Z').
constexpr WPARAM VK_F1 = 0x70;     // F1 to F12 follow in order
constexpr WPARAM VK_OEM_PLUS = 0xBB;    // '='
constexpr WPARAM VK_OEM_MINUS = 0xBD;   // '-'
constexpr WPARAM VK_OEM_3 = 0xC0;       // '`'
constexpr WPARAM VK_OEM_5 = 0xDC;       // '\\'

constexpr uint16_t LOWORD(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(static_cast<uint32_t>(MAKELPARAM(low, high))); }
// Signed coordinates of a mouse message: a captured mouse left of or above the window is negative.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<int16_t>(HIWORD(w)); }
constexpr int kWheelDelta = 120;

}  // namespace ui
