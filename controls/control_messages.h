#pragma once
// The control notification block: every control tells its parent what happened with one of
// these, sent synchronously with its control id in wParam. Pointers in lParam are valid only
// during the call.
#include "platform/ui/window_messages.h"

using ui::UINT;
using ui::WPARAM;

constexpr UINT WMU_RADIO_RELEASE = 0x0500;      // to sibling radio buttons: turn off
constexpr UINT WMU_CONTROL_CLICKED = 0x0501;    // lParam: 1 on, 0 off, 2, 255 (by button kind)
constexpr UINT WMU_VALUE_CHANGED = 0x0502;      // lParam: requested value
constexpr UINT WMU_LABEL_CLICKED = 0x0503;      // lParam: mouse-key flags of the press
constexpr UINT WMU_GRID_CELL = 0x0504;
constexpr UINT WMU_GRID_CURSOR = 0x0505;
constexpr UINT WMU_GRID_FOCUS_LOST = 0x0506;
constexpr UINT WMU_POPUP_RESULT = 0x0507;       // wParam 0, lParam: the popup's result
constexpr UINT WMU_GRAPH_CLICKED = 0x0508;
constexpr UINT WMU_BUTTON_COMMAND = 0x0509;
constexpr UINT WMU_FADER_CHANGED = 0x050A;
constexpr UINT WMU_DRAG_BEGIN = 0x050B;
constexpr UINT WMU_DRAG_MOVE = 0x050C;
constexpr UINT WMU_DRAG_DROP = 0x050D;
constexpr UINT WMU_LIST_SELECT = 0x050E;
constexpr UINT WMU_KEY = 0x0510;                // wParam: key code below, lParam: 1 with Shift
constexpr UINT WMU_JOG = 0x0511;                // wParam: signed steps, lParam: 1 page step
constexpr UINT WMU_CONTROL_FOCUS = 0x0512;
constexpr UINT WMU_TYPED_KEY = 0x0513;
constexpr UINT WMU_SELECTMAP_CHANGED = 0x0515;
constexpr UINT WMU_SELECTMAP_RANGE = 0x0516;
constexpr UINT WMU_BUTTON_PRESSED = 0x0518;     // first on every press; lParam 1 enabled
constexpr UINT WMU_CELL_LABEL = 0x0519;

// View messages the controls send or answer.
constexpr UINT WMU_OPEN_SEND_OPERATION = 0x055D;   // to the view: wParam target kind, lParam target
constexpr UINT WMU_TEXT_SOURCE_CHANGED = 0x055E;   // from the view: wParam kind mask, lParam index

// Key codes of WMU_KEY.
constexpr WPARAM KEY_UP = 0;
constexpr WPARAM KEY_DOWN = 1;
constexpr WPARAM KEY_RIGHT = 2;
constexpr WPARAM KEY_LEFT = 3;
constexpr WPARAM KEY_PAGE_UP = 4;
constexpr WPARAM KEY_PAGE_DOWN = 5;
constexpr WPARAM KEY_ENTER = 6;
constexpr WPARAM KEY_ESC = 15;

// WMU_TEXT_SOURCE_CHANGED with this index concerns every index.
constexpr int TEXT_SOURCE_ALL_INDEXES = 255;
// Id of a control that never notifies.
constexpr UINT CONTROL_ID_NONE = 65535;
