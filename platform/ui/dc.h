#pragma once
// A device context: draws into a bitmap (a memory context) or into a window's surface. Pixels
// are exact: no smoothing, device pixel ratio 1. Lines leave out their end point, rectangles
// cover left..right-1 and top..bottom-1, and blits combine source, destination and the
// selected brush by the classic ternary raster-operation codes.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/geometry.h"

namespace ui {

class Window;

// Raster operations of BitBlt and PatBlt (D destination, S source, P the selected brush).
using RasterOp = uint32_t;
constexpr RasterOp SRCCOPY = 0x00CC0020;     // S
constexpr RasterOp SRCPAINT = 0x00EE0086;    // S | D
constexpr RasterOp SRCAND = 0x008800C6;      // S & D
constexpr RasterOp SRCINVERT = 0x00660046;   // S ^ D
constexpr RasterOp SRCERASE = 0x00440328;    // S & ~D
constexpr RasterOp NOTSRCCOPY = 0x00330008;  // ~S
constexpr RasterOp MERGEPAINT = 0x00BB0226;  // ~S | D
constexpr RasterOp PATCOPY = 0x00F00021;     // P
constexpr RasterOp PATINVERT = 0x005A0049;   // P ^ D
constexpr RasterOp DSTINVERT = 0x00550009;   // ~D
constexpr RasterOp BLACKNESS = 0x00000042;
constexpr RasterOp WHITENESS = 0x00FF0062;

enum class PenStyle { Solid, Null };
struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;   // 1 or 2 pixels; a 2-pixel pen thickens to the right and downward
  COLORREF colour = kBlack;
  static Pen Solid(COLORREF colour, int width = 1) { return {PenStyle::Solid, width, colour}; }
  static Pen None() { return {PenStyle::Null, 1, kBlack}; }
};

enum class BrushStyle { Solid, Null, Pattern };
struct Brush {
  BrushStyle style = BrushStyle::Solid;
  COLORREF colour = kWhite;
  const Bitmap* pattern = nullptr;   // Pattern: tiled from the context's origin; must outlive its use
  static Brush Solid(COLORREF colour) { return {BrushStyle::Solid, colour, nullptr}; }
  static Brush None() { return {BrushStyle::Null, kWhite, nullptr}; }
  static Brush FromPattern(const Bitmap& bitmap) { return {BrushStyle::Pattern, kWhite, &bitmap}; }
};

enum class BkMode { Transparent = 1, Opaque = 2 };

class DC {
 public:
  // A memory context with no bitmap selected; select one before drawing.
  DC();
  // A memory context drawing into `target`.
  explicit DC(Bitmap& target);
  virtual ~DC();
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  // Memory contexts: select the bitmap to draw into; returns the one selected before (or null).
  Bitmap* SelectBitmap(Bitmap* bitmap);
  Bitmap* Target() const { return target_; }
  // A colour bitmap of this size, or a monochrome one when this context draws into monochrome.
  Bitmap CreateCompatibleBitmap(int width, int height) const;

  Pen SelectPen(const Pen& pen);         // returns the previous pen
  Brush SelectBrush(const Brush& brush); // returns the previous brush
  const Pen& CurrentPen() const { return pen_; }
  const Brush& CurrentBrush() const { return brush_; }

  // Colours that a monochrome source takes in a blit: 0 bits the text colour, 1 bits the
  // background colour. The background colour also decides a colour source blitted into a
  // monochrome bitmap: its pixels become 1, all others 0.
  COLORREF SetTextColor(COLORREF colour);
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetTextColor() const { return textColour_; }
  COLORREF GetBkColor() const { return bkColour_; }
  BkMode SetBkMode(BkMode mode);
  BkMode GetBkMode() const { return bkMode_; }

  // Everything below is clipped to the clip rectangle (the whole target when none is set).
  void SetClipRect(const Rect& rect);
  void IntersectClipRect(const Rect& rect);
  void ResetClip();
  Rect ClipBox() const;

  // Drawing origin: logical (0, 0) lands on this device point.
  Point SetOrigin(Point origin);
  Point GetOrigin() const { return origin_; }

  void FillSolidRect(const Rect& rect, COLORREF colour);
  void FillRect(const Rect& rect, const Brush& brush);
  void FrameRect(const Rect& rect, COLORREF colour);   // 1-pixel frame inside the rectangle
  void InvertRect(const Rect& rect);
  // Outline with the pen inside the rectangle, interior with the brush.
  void Rectangle(const Rect& rect);
  void Ellipse(const Rect& rect);

  Point MoveTo(Point p);   // returns the previous current position
  Point MoveTo(int x, int y) { return MoveTo(Point{x, y}); }
  void LineTo(Point p);    // from the current position, end point not drawn; moves there
  void LineTo(int x, int y) { LineTo(Point{x, y}); }
  Point CurrentPosition() const { return position_; }
  void Polyline(const Point* points, int count);   // each segment leaves out its end point
  void Polyline(const std::vector<Point>& points) { Polyline(points.data(), static_cast<int>(points.size())); }
  void Polygon(const Point* points, int count);    // filled (alternate rule) and closed outline
  void Polygon(const std::vector<Point>& points) { Polygon(points.data(), static_cast<int>(points.size())); }

  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF colour);

  // Combines the w x h pixels of `source` at (sx, sy) into this context at (x, y).
  bool BitBlt(int x, int y, int w, int h, const DC& source, int sx, int sy, RasterOp rop);
  // The same straight from a bitmap, for callers that have no context around it.
  bool BitBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, RasterOp rop);
  // Whole bitmap at (x, y) with SRCCOPY.
  void DrawBitmap(const Bitmap& source, int x, int y) { BitBlt(x, y, source.Width(), source.Height(), source, 0, 0, SRCCOPY); }
  // Raster operation with the brush alone (source-free codes: PATCOPY, PATINVERT, DSTINVERT, ...).
  bool PatBlt(int x, int y, int w, int h, RasterOp rop);

 private:
  void PlotPixel(int x, int y, COLORREF colour);   // device coordinates, clipped
  void PlotPenPixel(int x, int y);
  void FillDeviceRect(Rect device, const Brush& brush);
  uint32_t BrushPixel(const Brush& brush, int x, int y) const;   // device coordinates
  bool BlitFrom(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, RasterOp rop, COLORREF sourceBk);
  Rect ToDevice(const Rect& r) const { return r.Offset(origin_.x, origin_.y); }
  Rect FullTarget() const;

  Bitmap* target_ = nullptr;
  Pen pen_;
  Brush brush_;
  COLORREF textColour_ = kBlack;
  COLORREF bkColour_ = kWhite;
  BkMode bkMode_ = BkMode::Opaque;
  std::optional<Rect> clip_;   // device coordinates
  Point origin_;
  Point position_;
};

// Draws into a window's surface inside its WM_PAINT handler.
class PaintDC : public DC {
 public:
  explicit PaintDC(Window* window);
};

// Draws into a window's surface outside WM_PAINT; the window shows it soon after.
class ClientDC : public DC {
 public:
  explicit ClientDC(Window* window);
  ~ClientDC() override;

 private:
  Window* window_;
};

}  // namespace ui
