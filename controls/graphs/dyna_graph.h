#pragma once
// CCDynaGraph: the static transfer curve (output over input level) of a gate or compressor,
// in three square sizes. It reads the section's eight parameter bytes through the pointer its
// owner gives it and rebuilds the curve on every paint, so an invalidate is all a page does
// after the data changed.
//
// Kinds: 0-2 a gate section (gate or ducking by its type bits), 3-5 a compressor section
// (compressor, expander or one of the two companders), 6-8 a gate record whatever its type
// bits say. The size is kind mod 3: 62, 180 or 244 pixels square.
#include <array>
#include <cstdint>

#include "controls/graphs/graph_window.h"
#include "platform/ui/geometry.h"

constexpr int DYNA_KIND_COUNT = 9;
constexpr int DYNA_GATE_LARGE = 2;
constexpr int DYNA_COMP_SMALL = 3;
constexpr int DYNA_COMP_LARGE = 5;
constexpr int DYNA_VARIANT_COUNT = 3;
constexpr int DYNA_COLUMNS = 256;
// The large sizes' curve area, which InvalidateCurve repaints.
constexpr ui::Rect DYNA_CURVE_AREA{31, 31, 213, 213};

// Record bytes the graph reads.
constexpr int DYNA_BYTE_TYPE = 0;    // bits 4-6 the type
constexpr int DYNA_BYTE_KNEE = 2;    // compressor: knee; compander: width - 1
constexpr int DYNA_BYTE_GAIN = 3;    // gate: range in dB; compressor: gain in 0.5 dB
constexpr int DYNA_BYTE_THRESHOLD = 4;
constexpr int DYNA_BYTE_RATIO = 7;

enum CompType { COMP_TYPE_COMP = 0, COMP_TYPE_EXPANDER = 1, COMP_TYPE_COMPANDER_H = 2, COMP_TYPE_COMPANDER_S = 3 };
constexpr int COMP_RATIO_MAX = 15;
constexpr int COMP_KNEE_MAX = 5;

// The type of a compressor record: bits 4-6, where 4-7 (no such type) count as COMP.
int CompTypeOf(uint8_t typeByte);
// Whether a gate record is a ducker: any type but 0 (GATE) in bits 4-6.
bool GateIsDucking(uint8_t typeByte);

struct DynaVariant {
  ui::Size size;
  int levelNum;   // a level of t dB is t * levelNum / levelDen pixels
  int levelDen;
  int gainNum;    // a gain of g half-decibels is g * gainNum / gainDen pixels
  int gainDen;
  int bottom;     // B: the input axis from B to P, in pixels
  int top;        // P
  ui::Point origin;   // the plot's lower-left pixel
  int width;      // W: plot columns
  int bitmap;
  int kneeStep;   // knee-table entries (1/6 dB) per pixel
  int floorLimit; // the compander's lowest output at input 0
  int gainLimit;  // and its highest make-up point
};
extern const std::array<DynaVariant, DYNA_VARIANT_COUNT> DynaVariantTable;

class CCDynaGraph : public CCGraphWindow {
 public:
  CCDynaGraph();
  ~CCDynaGraph() override;

  CCDynaGraph* Create(ui::Point origin, ui::Window* parent, const uint8_t* data, int kind, ui::UINT id);
  // Points the graph at other bytes or changes its kind; the caller redraws.
  CCDynaGraph* SetMode(const uint8_t* data, int kind);
  // The large kinds repaint their curve area; the others do nothing.
  void InvalidateCurve();
  void MoveTo(ui::Point origin);

  int Kind() const { return m_nKind; }
  const uint8_t* Data() const { return m_pData; }
  // Rebuilds and returns the column rows from the bytes (as a paint does).
  const std::array<int32_t, DYNA_COLUMNS>& BuildColumns();
  int ThresholdColumn() const { return m_nThresholdColumn; }

 protected:
  bool TakesFocus() const override;
  void OnPaint() override;

 private:
  const DynaVariant& Variant() const;
  int Level(int t) const;
  int Gain(int g) const;
  int KneeValue(int knee, int distance) const;
  int Clamp(int row) const;
  int Rows() const;
  void BuildGate(bool ducking);
  void BuildCompressor(int a, int b, int threshold, int gain, int knee, int ratioIndex);
  void BuildExpander(int a, int b, int threshold, int gain, int knee, int ratioIndex);
  void BuildCompander(int a, int b, int ratioIndex);
  int StartColumn() const;
  void DrawGate(ui::DC& dc) const;
  void DrawCompressor(ui::DC& dc) const;

  const uint8_t* m_pData = nullptr;
  int32_t m_nKind = 0;
  ui::Rect m_rcWindow;
  std::array<int32_t, DYNA_COLUMNS> m_anColumns{};
  int32_t m_nThresholdColumn = 0;
  int32_t m_nGainByte = 0;
  bool m_bDucking = false;
  int32_t m_nCompType = 0;
};
