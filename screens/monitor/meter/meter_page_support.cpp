/*
 * Gives the METER pages their shared reads of the data store and their small drawing and focus
 * helpers. The readers fetch the store instance on each call and answer 0 or false when there is
 * none, so pages can call them without a check of their own. Fader bytes come from two areas: the
 * Scene holds the stored level, the Fader area the touch bits and live levels. MeterFaderText
 * turns either kind of byte into its dB text.
 */
#include "screens/monitor/meter/meter_page_support.h"

#include <algorithm>
#include <cstdio>

#include "controls/text/fader_db_text.h"
#include "controls/text/label.h"
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

// Scene and Fader-area bases of the fader levels under the strips.
constexpr int kMeterInputFaderParam = 2988;
// The same parameter number is matched in CMeterOutputPage::OnSceneData; the two must agree, or
// labels would refresh on changes to other bytes than those read here.
constexpr int kMeterOutputFaderParam = 9792;
constexpr int kMeterInputTouchBase = 0;
constexpr int kMeterInputLiveBase = 16;
constexpr ui::COLORREF kMeterBarColour = 0x393939;

bool IsMeterInput(int ch) { return ch >= 0 && ch < INPUT_CHANNELS; }
bool IsMeterOutput(int ch) { return ch >= 0 && ch < OUTPUT_CHANNELS; }

}  // namespace

// The clamp keeps the table index valid for negative and oversized levels.
const char* MeterFaderText(int level) { return FaderDbText[static_cast<size_t>(std::clamp(level, 0, FADER_LEVEL_MAX))]; }

void ShowMeterFaderText(CCLabel& label, int level) {
  // A label that has not been created is skipped, so levels may be shown before all strips exist.
  if (label.IsCreated()) label.SetText(MeterFaderText(level));
}

void ShowMeterNumber(CCLabel& label, int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", number);
  label.SetText(text);
}

int InputSceneFader(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  // The channel is checked before its address is formed; one out of range reads as 0.
  return sd && IsMeterInput(ch) ? sd->GetSceneByte(QuickInputByteAddress(kMeterInputFaderParam, ch)) : 0;
}

int OutputSceneFader(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  return sd && IsMeterOutput(ch) ? sd->GetSceneByte(QuickOutputByteAddress(kMeterOutputFaderParam, ch)) : 0;
}

bool InputFaderTouched(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  // Touch bits are packed eight to a byte: channel 13 uses bit 5.
  return sd && IsMeterInput(ch) && sd->GetFaderBit(SlowInputBitAddress(kMeterInputTouchBase, ch), ch % BITS_PER_BYTE) != 0;
}

int InputLiveFader(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  return sd && IsMeterInput(ch) ? sd->GetFaderByte(SlowInputRowAddress(kMeterInputLiveBase, ch)) : 0;
}

bool OutputFaderTouched(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  // SLOW_NO_ADDRESS marks a channel without a touch bit, which counts as untouched.
  const int address = SlowOutputBitAddress(ch);
  if (!sd || address == SLOW_NO_ADDRESS) return false;
  // The STEREO buses have one touch bit each: A bit 0, B bit 1.
  const int bit = ch >= OUTPUT_STEREO_FIRST ? (ch - OUTPUT_STEREO_FIRST) / 2 : (ch - (ch < OUTPUT_MATRIX_FIRST ? 0 : OUTPUT_MATRIX_FIRST)) % BITS_PER_BYTE;
  // Bit numbering restarts at the first MATRIX channel: channel 53 uses bit 5, and channel 74, in
  // STEREO B, bit 1.
  return sd->GetFaderBit(address, bit) != 0;
}

int OutputLiveFader(int ch) {
  const CSystemData* sd = CSystemData::Instance();
  const int address = SlowOutputByteAddress(ch);
  return sd && address != SLOW_NO_ADDRESS ? sd->GetFaderByte(address) : 0;
}

ui::UINT MeterKeyTarget(const MeterKeyRow& row, ui::WPARAM key) {
  switch (key) {
    case KEY_UP: return row.up;
    case KEY_DOWN: return row.down;
    case KEY_RIGHT: return row.right;
    case KEY_LEFT: return row.left;
    default: return METER_KEY_STAY;
  }
}

// The result points into the caller's table, so it is valid only as long as that table. Null makes
// StepMeterFocus ask its fallback instead.
const MeterKeyRow* FindMeterKeyRow(std::span<const MeterKeyRow> table, ui::UINT id) {
  for (const MeterKeyRow& row : table) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

void PaintMeterPage(ui::Window& page, const ui::Bitmap& background, std::span<const MeterBar> bars) {
  ui::PaintDC dc(&page);
  // The bitmap goes first because the bars are drawn over it; without a bitmap the bars are still
  // painted.
  if (!background.IsNull()) dc.DrawBitmap(background, 0, 0);
  for (const MeterBar& bar : bars) dc.FillSolidRect(ui::Rect::FromSize(bar.x, bar.y, bar.width, bar.height), kMeterBarColour);
}

int MeterEngineSetupByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetEngineSetupByte(address, sd->GetSelectedEngine()) : 0;
}

int MeterConsoleSetupByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}

// A byte of 4 with bit 2 gives true. A missing store reads as 0, so every bit is then false.
bool MeterConsoleSetupBit(int address, int bit) { return ((MeterConsoleSetupByte(address) >> bit) & 1) != 0; }

int MeterCommonSetupByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetCommonSetupByte(address) : 0;
}

bool MeterOnSecondConsole() { return MeterConsoleSetupByte(CS_CONSOLE_NUMBER) != 0; }
