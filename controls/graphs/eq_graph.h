#pragma once
// CCEqGraph: an equaliser's response over its scale picture, rebuilt from the console data
// on every paint (it keeps pointers into the images, never a copy). Kinds 0-2 show the input
// EQ with its high-pass filter, 3-5 the output EQ (large, tiny, medium), 6 the large GEQ with
// notches, 7 the GEQ's band dots, 8 the medium GEQ. A click or drag is reported to the parent
// through the drag source; the tiny kinds and the dots take the keyboard focus.
#include <array>
#include <cstdint>

#include "controls/graphs/eq_curve.h"
#include "controls/graphs/graph_window.h"
#include "controls/text/label.h"
#include "controls/text/text_draw.h"
#include "data/maps/setup_addresses.h"
#include "platform/ui/window.h"

enum EqGraphKind {
  EQG_INPUT_LARGE = 0,
  EQG_INPUT_TINY = 1,
  EQG_INPUT_MEDIUM = 2,
  EQG_OUTPUT_LARGE = 3,
  EQG_OUTPUT_TINY = 4,
  EQG_OUTPUT_MEDIUM = 5,
  EQG_GEQ_LARGE = 6,
  EQG_GEQ_DOTS = 7,
  EQG_GEQ_MEDIUM = 8,
};
constexpr int EQ_GRAPH_KINDS = 9;
constexpr int EQ_GRAPH_NO_BAND = -1;
constexpr int EQ_GRAPH_BACKGROUNDS = 11;
constexpr int EQ_MARKERS = 11;
constexpr int EQ_OUTPUT_MARKER_FIRST = 5;
constexpr ui::COLORREF EQ_CURVE_COLOUR = 0x94FF4A;
constexpr ui::COLORREF EQ_CURVE_GREY = 0x848484;
constexpr ui::COLORREF EQ_NOT_AVAILABLE_FILL = 0xA0A0A0;

extern const std::array<int, EQ_GRAPH_BACKGROUNDS> EqGraphBackgroundTable;
struct EqMarker {
  const char* label;
  ui::COLORREF colour;
};
extern const std::array<EqMarker, EQ_MARKERS> EqMarkerTable;
// Window sizes of the GEQ kinds by kind mod 3.
extern const std::array<ui::Size, 3> GeqGraphSizeTable;

class CCEqGraph : public CCGraphWindow {
 public:
  CCEqGraph();
  ~CCEqGraph() override;

  // Input EQ kinds 0-2 over `rect` (exclusive); the high-pass filter shows while its on bit is set.
  CCEqGraph* Create(const ui::Rect& rect, ui::Window* parent, const uint8_t* bands, const EqHpfRefs& hpf, int kind,
                    ui::UINT id);
  // Output EQ kinds 3-5.
  CCEqGraph* CreateKind5(const ui::Rect& rect, ui::Window* parent, const uint8_t* bands, int kind, ui::UINT id);
  // GEQ kinds 6-8 at their own size; `geq` is the 31 gains and the flag byte, `notches` the
  // four {frequency, width} pairs.
  CCEqGraph* CreateSized(ui::Point origin, ui::Window* parent, const uint8_t* geq, const uint8_t* notches, int kind,
                         ui::UINT id);

  // The caller redraws after these three.
  CCEqGraph* SetBands(const uint8_t* bands, const EqHpfRefs& hpf);
  CCEqGraph* SetMode(const uint8_t* data, const uint8_t* second);
  CCEqGraph* SetActiveBand(int band);
  CCEqGraph* SetNotAvailable(bool flag);
  CCEqGraph* SetChangedItem(int item);
  CCEqGraph* MoveTo(ui::Point at, bool invalidate);
  CCEqGraph* TakeFocus();
  CCEqGraph* Enable(bool enable);
  // Invalidate, erase and paint at once.
  void Redraw();

  int GetKind() const { return m_nKind; }
  int GetActiveBand() const { return m_nActiveBand; }
  bool IsNotAvailable() const { return m_bNotAvailable; }
  int BandFrequency(int band) const { return m_nBandFreq[band]; }
  const CCLabel& BandLabel() const { return m_lblBand; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  bool CreateWindow(const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool blackClass);
  bool TakesFocus() const override;
  int BackgroundIndex() const;
  uint8_t GeqFlags() const;
  void OnCreate();
  void OnPaint() override;
  void PaintNotAvailable(ui::DC& dc);
  void DrawParametric(ui::DC& dc) const;
  void DrawLargeGeq(ui::DC& dc) const;
  void DrawMediumGeq(ui::DC& dc) const;
  void DrawDots(ui::DC& dc) const;
  void DrawMarker(ui::DC& dc);

  const uint8_t* m_pData = nullptr;
  const uint8_t* m_pData2 = nullptr;
  EqHpfRefs m_Hpf;
  int m_nKind = EQG_INPUT_LARGE;
  std::array<int, EQ_MARKER_BANDS> m_nBandFreq{};
  ui::Rect m_rcWindow;
  int m_nActiveBand = EQ_GRAPH_NO_BAND;
  CCLabel m_lblBand;
  int m_nLastMarker = -1;
  bool m_bNotAvailable = false;
  ui::COLORREF m_crNotAvailable = EQ_NOT_AVAILABLE_FILL;
  CCTextDraw m_Text;
  int m_nChangedItem = GEQ_CHANGED_ALL;
};
