#pragma once
// CCMeterStrip: the printed scale beside level meters, one of a fixed set of pictures whose
// labels and ticks line up with the meter segments. No data, no input.
#include <array>
#include <cstdint>

#include "platform/ui/window.h"

constexpr int METER_STRIP_ENTRIES = 8;
constexpr int METER_STRIP_TALL_ENTRY = 3;   // its top rows are never painted
constexpr int METER_STRIP_TALL_SKIP = 7;

struct MeterStripEntry {
  int bitmap;
  ui::Size size;
  int trim;   // right-hand columns a narrow strip leaves out (the right-side ticks)
};
extern const std::array<MeterStripEntry, METER_STRIP_ENTRIES> MeterScaleSizeTable;

class CCMeterStrip : public ui::Window {
 public:
  CCMeterStrip* Create(ui::Point origin, ui::Window* parent, int spare, int scaleType, bool reduction, bool fullWidth);
  CCMeterStrip* Show(bool show);
  CCMeterStrip* MoveTo(ui::Point origin, bool repaint, bool fullWidth);
  int Entry() const { return static_cast<int>(m_nBitmap); }
  // The entry a scale type and flag select (the level scale of type 0 when none matches).
  static int SelectBitmap(int scaleType, bool reduction);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int Width(bool fullWidth) const;
  void OnPaint();

  uint32_t m_nScaleType = 0;
  ui::Point m_ptOrigin;
  bool m_bReductionScale = false;
  uint32_t m_nBitmap = METER_STRIP_TALL_ENTRY;
};
