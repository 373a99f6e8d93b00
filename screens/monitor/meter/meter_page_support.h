#pragma once
// What the METER pages share: their control ids, the fader level texts under the strips, the
// Scene and Fader bytes those texts come from, the background with its dark bars, and the
// focus walk over a table of arrow-key targets.
#include <cstdint>
#include <span>

#include "data/maps/setup_addresses.h"
#include "screens/routing/system/system_connection_state.h"
#include "sections/meter/meter_group.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/processing/processing_page.h"

class CCLabel;

// Ids of the controls: the page's buttons from 1536, the pair buttons of channel group g from
// 1568 + 6g (the two MATRIX groups continue at 1592).
constexpr ui::UINT METER_BUTTON_FIRST = 1536;
constexpr ui::UINT METER_PAIR_FIRST = 1568;
constexpr ui::UINT METER_PAIR_LAST = 1591;
constexpr ui::UINT METER_MATRIX_PAIR_FIRST = 1592;
constexpr ui::UINT METER_MATRIX_PAIR_LAST = 1603;
constexpr int METER_CHANNEL_GROUPS = 4;
constexpr int METER_STEREO_GROUPS = 2;
constexpr int METER_CHANNEL_STRIPS = 48;
constexpr int METER_STEREO_STRIPS = 8;
constexpr ui::UINT METER_KEY_STAY = 0;

// The text of a fader level byte; a byte above the scale shows its top.
const char* MeterFaderText(int level);
void ShowMeterFaderText(CCLabel& label, int level);
// A strip's channel number, right-aligned in two characters (" 1" ... "96").
void ShowMeterNumber(CCLabel& label, int number);

// The Scene fader byte of an input (0-111) or an output (0-75) channel.
int InputSceneFader(int ch);
int OutputSceneFader(int ch);
// The console reports the fader as touched, and the live byte it reports meanwhile.
bool InputFaderTouched(int ch);
int InputLiveFader(int ch);
bool OutputFaderTouched(int ch);
int OutputLiveFader(int ch);

// Arrow-key targets of a page's buttons; METER_KEY_STAY where the focus stays.
struct MeterKeyRow {
  ui::UINT id;
  ui::UINT up;
  ui::UINT down;
  ui::UINT right;
  ui::UINT left;
};
// The target of `key` (KEY_UP ...) from `row`.
ui::UINT MeterKeyTarget(const MeterKeyRow& row, ui::WPARAM key);
// The row of `id`, or null.
const MeterKeyRow* FindMeterKeyRow(std::span<const MeterKeyRow> table, ui::UINT id);
// Moves the focus of `page` by the arrow key: to the target of the focused control's row of
// `table`, or, for a control without a row, to what `other` answers. A target that is not a
// shown control of the page leaves the focus where it is.
template <class Other>
void StepMeterFocus(ui::Window& page, std::span<const MeterKeyRow> table, ui::WPARAM key, Other other);

// The page's background bitmap with its dark bars (rectangles as origin and size).
struct MeterBar {
  int x, y, width, height;
};
void PaintMeterPage(ui::Window& page, const ui::Bitmap& background, std::span<const MeterBar> bars);

// The selected engine's Engine Setup byte, Console Setup A byte and bit, Common Setup byte.
int MeterEngineSetupByte(int address);
int MeterConsoleSetupByte(int address);
bool MeterConsoleSetupBit(int address, int bit);
int MeterCommonSetupByte(int address);
// Console Setup A byte 90: this console is console 2.
bool MeterOnSecondConsole();

template <class Other>
void StepMeterFocus(ui::Window& page, std::span<const MeterKeyRow> table, ui::WPARAM key, Other other) {
  const ui::UINT focused = FocusedControlId();
  const MeterKeyRow* row = FindMeterKeyRow(table, focused);
  const ui::UINT target = row ? MeterKeyTarget(*row, key) : other(focused);
  if (target != METER_KEY_STAY) FocusControl(page, target);
}
