#pragma once
// CCGeqMeter: the 31 band levels of a graphic EQ as 16-segment bars over a scale. Its own
// drawing thread redraws a meter whose band levels changed after each meter frame, into the
// meter's field image, which the UI thread puts on the window. At most two are registered.
#include <array>
#include <cstdint>

#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int GEQ_METER_REGISTRY_SLOTS = 2;
constexpr int GEQ_METER_BANDS = 31;
constexpr int GEQ_METER_SEGMENTS = 16;
constexpr uint32_t GEQ_METER_NO_SOURCE = 65535;
constexpr ui::Size GEQ_METER_SIZE{625, 88};
// The field the bars and the grid stand in (inside the sunken edge of the idle look).
constexpr ui::Rect GEQ_METER_FIELD{21, 8, 602, 71};

struct GeqMeterSegment {
  uint8_t threshold;
  uint8_t pen;   // 1 green, 2 yellow, 3 red
};
extern const std::array<GeqMeterSegment, GEQ_METER_SEGMENTS> GeqMeterSegmentTable;

// Draws the grid and the bars of `levels` into `dc` (meter coordinates); a level above 127
// leaves its band as it was.
void DrawGeqBars(ui::DC& dc, const uint8_t* levels);

class CCGeqMeter : public ui::Window {
 public:
  CCGeqMeter();
  ~CCGeqMeter() override;

  CCGeqMeter* Create(ui::Point origin, ui::Window* parent, uint32_t source);
  // Offset in the meter image of the byte before the first band.
  CCGeqMeter* SetSource(uint32_t source);
  uint32_t Source() const { return m_nSource; }
  int Slot() const { return m_nSlot; }
  int PresentedFrames() const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnPaint();
  void OnShowWindow(bool shown);

  uint32_t m_nSource = GEQ_METER_NO_SOURCE;
  int32_t m_nSlot = -1;
};

// Starts the GEQ meter thread once, when meters run at all (a meter interval above 0).
void EnsureGeqMeterThread();
// For the main view's shut-down: ends the thread, waiting up to `waitMs`.
bool StopGeqMeterThread(uint32_t waitMs);
uint32_t GeqMeterPasses();
