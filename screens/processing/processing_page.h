#pragma once
// What the processing pages and popups share: the display functions they belong to, the side
// a function edits, the focus moves by control id, and the walk over a changed Scene range.
#include "platform/ui/window.h"

class CCLabel;

constexpr int FUNCTION_OUTPUT_INSERT = 9;
constexpr int FUNCTION_OUTPUT_EQ = 10;
constexpr int FUNCTION_OUTPUT_DYNAMICS = 11;
constexpr int FUNCTION_OUTPUT_DCA_MUTE = 13;
constexpr int FUNCTION_INPUT_INSERT = 17;
constexpr int FUNCTION_INPUT_EQ = 18;
constexpr int FUNCTION_INPUT_GATE_COMP = 19;
constexpr int FUNCTION_INPUT_DCA_MUTE = 21;
constexpr int FUNCTION_CH_TO_MIX = 22;

// The display function on screen (Console Setup A byte 92, low 7 bits).
int ShownFunction();
// Functions 16-23 edit input channels.
bool IsInputFunction(int function);

// The display position of a channel in its side's channel list, -1 for none.
int ChannelPosition(bool input, int channel);

// A strip's two channel labels: the number name ("CH 1", "STIN1L"; "MIX 1", "ST A[L]") and
// the short name that follows the Name area by itself (index: the channel's list position).
void ShowChannelLabels(CCLabel& number, CCLabel& name, bool input, int channel, int index);

// The focused control id of the current window level, 0 when none.
ui::UINT FocusedControlId();
// Makes `id` the focused control of the current level and gives its window (a descendant of
// `owner`) the keyboard focus. False, and nothing changes, when `owner` has no visible control
// of that id.
bool FocusControl(ui::Window& owner, ui::UINT id);
// A visible descendant of `owner` with that id.
bool IsShownControl(const ui::Window& owner, ui::UINT id);

// Walks the Scene bytes [address, address + length): `fn(id, channel, address)` is called per
// byte with the parameter the byte belongs to and answers how many bytes it took (2 for a
// word, else 1).
template <class Fn>
void ForEachSceneParam(int address, int length, Fn fn);

int SceneParamOf(int address, int* channel, int bit);

template <class Fn>
void ForEachSceneParam(int address, int length, Fn fn) {
  for (int a = address; a < address + length;) {
    int channel = -1;
    const int id = SceneParamOf(a, &channel, -1);
    const int taken = fn(id, channel, a);
    a += taken > 0 ? taken : 1;
  }
}
