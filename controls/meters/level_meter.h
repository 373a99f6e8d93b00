#pragma once
// CCLevelMeter: a column of coloured segments showing one byte of the console's meter image,
// a signal level (lit from the bottom up) or a gain reduction (lit from the top down). It
// never polls: the meter drawing thread redraws the meters whose shown values changed after
// each meter frame, into an image that the UI thread puts on the window.
#include <array>
#include <cstdint>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr uint32_t METER_NO_SOURCE = 65535;
constexpr uint8_t METER_NOT_DRAWN = 255;
constexpr int METER_KIND_GAIN_REDUCTION = 2;
constexpr int METER_SCALES = 3;
constexpr int METER_WIDTH = 13;
constexpr int METER_MAX_SEGMENTS = 21;
constexpr uint8_t METER_STEP_MAX = 127;
// Console Setup A byte whose bit 0 links the gain-reduction meters to their dynamics switch.
constexpr int METER_GR_LINK_BYTE = 190;

struct MeterScaleGeometry {
  int height;
  int segments;
  int pitch;
  int lines;
  int firstBottomRow;   // bottom row of segment 0 (the top one)
};
extern const std::array<MeterScaleGeometry, METER_SCALES> MeterScaleTable;
// Unlit, green, yellow, red, amber, black.
extern const std::array<ui::COLORREF, 6> MeterPenColourTable;

// The segments as a meter of `kind` and `scale` shows them; `hold` < 0 for none. With
// `darkWhenOff` (the preference on and the meter's dynamics switched off) a gain-reduction
// meter stays dark. Draws in the meter's client coordinates.
void DrawLevelSegments(ui::DC& dc, int kind, int scale, uint8_t level, int hold, bool darkWhenOff);
// The rows that the segments of a scale cover (columns 2 to 10).
ui::Rect LevelSegmentArea(int scale);
// Whether an index may be shown at all in the present link state (offline, excluded
// ranges, engine link limit, past the image).
bool MeterIndexAllowed(uint32_t index);

class CCLevelMeter : public ui::Window {
 public:
  CCLevelMeter();
  ~CCLevelMeter() override;

  CCLevelMeter* Create(ui::Point origin, ui::Window* parent, uint32_t meterIndex, uint32_t holdIndex, int scale, int kind,
                       int widthKind = 0);
  CCLevelMeter* SetSource(uint32_t meterIndex, uint32_t holdIndex);
  CCLevelMeter* SetIndicatorSource(const uint8_t* byte, uint8_t mask);
  CCLevelMeter* SetAltSource(uint8_t mask, const uint8_t* byte);
  CCLevelMeter* MoveTo(ui::Point origin);
  CCLevelMeter* Show(bool show);

  uint32_t MeterIndex() const { return m_nMeterIndex; }
  uint32_t HoldIndex() const { return m_nHoldIndex; }
  int Slot() const { return m_nSlot; }
  int Scale() const { return static_cast<int>(m_nScale); }
  int Kind() const { return static_cast<int>(m_nKind); }
  // Images the drawing thread has put on this meter.
  int PresentedFrames() const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Publish();
  void OnShowWindow(bool shown);
  void OnPaint();

  uint32_t m_nKind = 1;
  uint32_t m_nMeterIndex = METER_NO_SOURCE;
  uint32_t m_nHoldIndex = METER_NO_SOURCE;
  const uint8_t* m_pIndicator = nullptr;
  uint8_t m_byIndicatorMask = 0;
  uint32_t m_nScale = 0;
  uint32_t m_nWidthKind = 0;
  const uint8_t* m_pAltSource = nullptr;   // kept for the band above the tall scale; nothing draws it
  uint8_t m_byAltMask = 0;
  int32_t m_nSlot = -1;
  ui::Point m_ptOrigin;
  bool m_bShown = true;
};
