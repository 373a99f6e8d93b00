/*
 * Draws into the 32-bit pixels of a selected Bitmap, which the context points to but does not own.
 * Callers pass logical coordinates; adding the origin gives device coordinates, in which the clip
 * is stored and pixels are written. Fills end in FillDeviceRect, lines in PlotPixel and blits in
 * BlitFrom, while ellipses and polygon interiors go through QPainter. On a monochrome target each
 * of these paths reduces its colours to black or white. The pen, brush, colours and current
 * position are state that later drawing calls pick up.
 */
#include "platform/ui/dc.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/raster_op.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

// The image's top byte is alpha, not colour: it is masked off before pixels are compared or
// combined, and set again when they are stored.
constexpr uint32_t kColourBits = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// Copies a row of colour pixels, each made opaque, four at a time: the compiler left alone
// goes pixel by pixel, and this copy is most of what a page's paint costs.
void CopyOpaqueRow(QRgb* __restrict to, const QRgb* __restrict from, int count) {
  using FourPixels = uint32_t __attribute__((vector_size(16)));
  constexpr FourPixels kOpaqueFour = {kOpaque, kOpaque, kOpaque, kOpaque};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    FourPixels pixels;
    // A row may start at any column, so the pixels go through memcpy, which needs no 16-byte
    // alignment. For a count of 10, two rounds copy 8 pixels and the loop below copies the last 2.
    std::memcpy(&pixels, from + i, sizeof pixels);
    pixels |= kOpaqueFour;
    std::memcpy(to + i, &pixels, sizeof pixels);
  }
  for (; i < count; ++i) to[i] = kOpaque | from[i];
}

// Drawing with QPainter (polygons, ellipses) without smoothing, so that pixels stay exact.
void PrepareExactPainter(QPainter& painter, const Rect& clip) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The painter knows nothing of the context's origin, so the clip has to come in device
  // coordinates.
  painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
}

// The operations masks and glyphs are drawn with, without walking the whole truth table.
inline uint32_t Combine(RasterOp rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return s & d;
    case SRCPAINT: return s | d;
    case SRCINVERT: return s ^ d;
    default: return ApplyRasterOp(rop, p, s, d);
  }
}

}  // namespace

// The brush's pixel at device (x, y) as it lands on this context's target. A monochrome pattern
// takes the text and background colours, as a monochrome blit source does.
uint32_t DC::BrushPixel(const Brush& brush, int x, int y) const {
  const bool mono = target_ && target_->IsMonochrome();
  // Stays black for a null brush and for a pattern without pixels, which still gives raster
  // operations a defined brush value.
  COLORREF colour = kBlack;
  if (brush.style == BrushStyle::Solid) {
    colour = brush.colour;
  } else if (brush.style == BrushStyle::Pattern && brush.pattern && !brush.pattern->IsNull()) {
    const Bitmap& pattern = *brush.pattern;
    // The pattern is tiled from the target's corner, not the figure's, so neighbouring fills join
    // without a seam: with a pattern 8 wide, x = 19 reads column 3. Coordinates must not be
    // negative, as % would then give a negative column; callers clip to the target first.
    colour = pattern.GetPixel(x % pattern.Width(), y % pattern.Height());
    if (pattern.IsMonochrome() && !mono) colour = colour == kWhite ? bkColour_ : textColour_;
  }
  return ToPixel(mono ? ToMonochrome(colour) : colour);
}

DC::DC() = default;
DC::DC(Bitmap& target) : target_(&target) {}
DC::~DC() = default;

// Clip, origin and tools stay as they were. The bitmap must outlive its selection; null detaches
// the context, after which drawing does nothing.
Bitmap* DC::SelectBitmap(Bitmap* bitmap) {
  Bitmap* previous = target_;
  target_ = bitmap;
  return previous;
}

Bitmap DC::CreateCompatibleBitmap(int width, int height) const {
  return target_ && target_->IsMonochrome() ? Bitmap::Monochrome(width, height) : Bitmap::Colour(width, height);
}

// Each setter hands back the value it replaced, so that a caller can restore it when done.
Pen DC::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DC::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
COLORREF DC::SetTextColor(COLORREF colour) { return std::exchange(textColour_, colour); }
COLORREF DC::SetBkColor(COLORREF colour) { return std::exchange(bkColour_, colour); }
BkMode DC::SetBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }

// Empty without a target, so that whatever is clipped against it comes out empty too.
Rect DC::FullTarget() const { return target_ ? Rect{0, 0, target_->Width(), target_->Height()} : Rect{}; }

// The clip is converted once, with the origin of this moment; a later SetOrigin does not move it.
void DC::SetClipRect(const Rect& rect) { clip_ = ToDevice(rect); }
// Can only narrow the drawing area: with no clip set, it starts from the whole target.
void DC::IntersectClipRect(const Rect& rect) { clip_ = ToDevice(rect).Intersect(clip_.value_or(FullTarget())); }
void DC::ResetClip() { clip_.reset(); }

// The device area drawing may touch: the clip rectangle within the target.
Rect DC::ClipBox() const {
  const Rect device = clip_ ? clip_->Intersect(FullTarget()) : FullTarget();
  // Handed back in logical coordinates. With origin (10, 5), a 100 x 50 target and no clip, the
  // result is {-10, -5, 90, 45}.
  return device.Offset(-origin_.x, -origin_.y);
}

Point DC::SetOrigin(Point origin) { return std::exchange(origin_, origin); }

// Takes device coordinates. Only the clip is tested here; the bitmap's own SetPixel ignores points
// outside it and reduces colours for monochrome.
void DC::PlotPixel(int x, int y, COLORREF colour) {
  if (!target_) return;
  if (clip_ && !clip_->Contains({x, y})) return;
  target_->SetPixel(x, y, colour);
}

void DC::PlotPenPixel(int x, int y) { PlotPixel(x, y, pen_.colour); }

void DC::FillDeviceRect(Rect device, const Brush& brush) {
  QImage* image = target_ ? ImageOf(*target_) : nullptr;
  if (!image || brush.style == BrushStyle::Null) return;
  // A pattern brush without pixels draws nothing; without this test BrushPixel would answer black
  // for it.
  if (brush.style == BrushStyle::Pattern && (!brush.pattern || brush.pattern->IsNull())) return;
  // The loops below write through raw row pointers with no bounds check, so this intersection is
  // what keeps them inside the image.
  device = device.Intersect(clip_ ? clip_->Intersect(FullTarget()) : FullTarget());
  if (device.IsEmpty()) return;
  if (brush.style == BrushStyle::Solid) {
    // One colour everywhere: worked out once, not per pixel.
    const QRgb pixel = BrushPixel(brush, 0, 0);
    for (int y = device.top; y < device.bottom; ++y) {
      // scanLine gives the image its own pixels first if it shares them with a copy of the bitmap,
      // so the copy keeps its picture.
      auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
      std::fill(line + device.left, line + device.right, pixel);
    }
    return;
  }
  for (int y = device.top; y < device.bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
    for (int x = device.left; x < device.right; ++x) line[x] = BrushPixel(brush, x, y);
  }
}

void DC::FillSolidRect(const Rect& rect, COLORREF colour) { FillDeviceRect(ToDevice(rect), Brush::Solid(colour)); }
void DC::FillRect(const Rect& rect, const Brush& brush) { FillDeviceRect(ToDevice(rect), brush); }

void DC::FrameRect(const Rect& rect, COLORREF colour) {
  if (rect.IsEmpty()) return;
  const Brush brush = Brush::Solid(colour);
  const Rect d = ToDevice(rect);
  // Right and bottom are exclusive: for {0, 0, 10, 5} the strips are row 0, row 4, column 0 and
  // column 9.
  FillDeviceRect({d.left, d.top, d.right, d.top + 1}, brush);
  FillDeviceRect({d.left, d.bottom - 1, d.right, d.bottom}, brush);
  FillDeviceRect({d.left, d.top, d.left + 1, d.bottom}, brush);
  FillDeviceRect({d.right - 1, d.top, d.right, d.bottom}, brush);
}

void DC::InvertRect(const Rect& rect) { PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT); }

void DC::Rectangle(const Rect& rect) {
  if (rect.IsEmpty()) return;
  const int border = pen_.style == PenStyle::Null ? 0 : pen_.width;
  // The interior is inset by the pen's width and the border drawn as one-pixel rings going
  // inwards. A pen of width 2 on {0, 0, 10, 10} fills {2, 2, 8, 8} and frames {0, 0, 10, 10} and
  // {1, 1, 9, 9}. With a null pen the fill takes the whole rectangle.
  FillDeviceRect(ToDevice({rect.left + border, rect.top + border, rect.right - border, rect.bottom - border}), brush_);
  for (int i = 0; i < border; ++i)
    FrameRect({rect.left + i, rect.top + i, rect.right - i, rect.bottom - i}, pen_.colour);
}

void DC::Ellipse(const Rect& rect) {
  QImage* image = target_ ? ImageOf(*target_) : nullptr;
  if (!image || rect.IsEmpty()) return;
  const bool mono = target_->IsMonochrome();
  QPainter painter(image);
  PrepareExactPainter(painter, ToDevice(ClipBox()));
  // QPainter writes to the image directly, past Bitmap::SetPixel, so colours for a monochrome
  // target must be reduced beforehand.
  const auto colour = [mono](COLORREF c) { return QColor(ToPixel(mono ? ToMonochrome(c) : c)); };
  if (pen_.style == PenStyle::Null) painter.setPen(Qt::NoPen);
  else painter.setPen(QPen(colour(pen_.colour), pen_.width));
  // Only a solid brush fills the ellipse; with the other styles the interior keeps its pixels.
  if (brush_.style == BrushStyle::Solid) painter.setBrush(colour(brush_.colour));
  else painter.setBrush(Qt::NoBrush);
  const Rect d = ToDevice(rect);
  // A one-pixel outline reaches one pixel beyond the size given to the painter, so a 10-wide
  // rectangle is passed as 9 to cover 10 columns.
  painter.drawEllipse(QRect(d.left, d.top, d.Width() - 1, d.Height() - 1));
}

Point DC::MoveTo(Point p) { return std::exchange(position_, p); }

void DC::LineTo(Point end) {
  // The current position moves even when a null pen draws nothing, so the next LineTo starts in
  // the right place.
  const Point start = std::exchange(position_, end);
  if (pen_.style == PenStyle::Null) return;
  // Bresenham from the start up to, but not including, the end point.
  int x = start.x + origin_.x;
  int y = start.y + origin_.y;
  const int x1 = end.x + origin_.x;
  const int y1 = end.y + origin_.y;
  const int dx = std::abs(x1 - x);
  const int dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1;
  const int sy = y < y1 ? 1 : -1;
  // A pen wider than one pixel adds a second pixel across the line's main direction: to the right
  // on steep lines, below on others. Added along the line, it would mostly land on the line's own
  // pixels.
  const bool steep = -dy > dx;
  int error = dx + dy;
  while (x != x1 || y != y1) {
    PlotPenPixel(x, y);
    if (pen_.width > 1) {
      if (steep) PlotPenPixel(x + 1, y);
      else PlotPenPixel(x, y + 1);
    }
    // Both tests use the error from before either step, which allows a diagonal move. From (0, 0)
    // to (4, 2), dx is 4, dy is -2 and the error starts at 2; the pixels are (0, 0), (1, 1), (2,
    // 1) and (3, 2). A line of no length plots nothing.
    const int twice = 2 * error;
    if (twice >= dy) { error += dy; x += sx; }
    if (twice <= dx) { error += dx; y += sy; }
  }
}

void DC::Polyline(const Point* points, int count) {
  if (count < 2) return;
  // LineTo moves the current position, which this call must leave unchanged for its caller. The
  // last point itself stays undrawn, as LineTo leaves out its end.
  const Point saved = position_;
  position_ = points[0];
  for (int i = 1; i < count; ++i) LineTo(points[i]);
  position_ = saved;
}

void DC::Polygon(const Point* points, int count) {
  QImage* image = target_ ? ImageOf(*target_) : nullptr;
  if (!image || count < 2) return;
  if (brush_.style != BrushStyle::Null) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x + origin_.x, points[i].y + origin_.y);
    // The painter lives only in this block, so it has finished with the image before the outline
    // writes to the same pixels.
    QPainter painter(image);
    PrepareExactPainter(painter, ToDevice(ClipBox()));
    painter.setPen(Qt::NoPen);
    const bool mono = target_->IsMonochrome();
    if (brush_.style == BrushStyle::Pattern && brush_.pattern && ImageOf(*brush_.pattern)) {
      painter.setBrush(QBrush(*ImageOf(*brush_.pattern)));
    } else {
      painter.setBrush(QColor(ToPixel(mono ? ToMonochrome(brush_.colour) : brush_.colour)));
    }
    // Odd-even filling leaves areas enclosed twice, such as the middle of a five-pointed star,
    // unfilled.
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  }
  const Point saved = position_;
  // Starting from the last point makes the first LineTo the closing edge. Each edge omits its end
  // pixel, which the next edge draws as its start.
  position_ = points[count - 1];
  for (int i = 0; i < count; ++i) LineTo(points[i]);
  position_ = saved;
}

// Reading ignores the clip; a point outside the target, or a missing target, gives kInvalidColour.
COLORREF DC::GetPixel(int x, int y) const {
  return target_ ? target_->GetPixel(x + origin_.x, y + origin_.y) : Bitmap::kInvalidColour;
}

void DC::SetPixel(int x, int y, COLORREF colour) { PlotPixel(x + origin_.x, y + origin_.y, colour); }

bool DC::BitBlt(int x, int y, int w, int h, const DC& source, int sx, int sy, RasterOp rop) {
  if (!source.target_) return false;
  // The source's origin shifts the place read from, but its clip plays no part. Its background
  // colour goes along to decide which pixels become 1 on a monochrome target.
  return BlitFrom(x, y, w, h, *source.target_, sx + source.origin_.x, sy + source.origin_.y, rop, source.bkColour_);
}

bool DC::BitBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, RasterOp rop) {
  // A bare bitmap has no background colour, so white takes that role: on a monochrome target,
  // white pixels become 1 and all others 0.
  return BlitFrom(x, y, w, h, source, sx, sy, rop, kWhite);
}

bool DC::PatBlt(int x, int y, int w, int h, RasterOp rop) {
  // Operations that read a source are refused, since only an empty bitmap is passed on below.
  if (RasterOpUsesSource(rop)) return false;
  return BlitFrom(x, y, w, h, Bitmap(), 0, 0, rop, kWhite);
}

// Clips, picks the pixel conversions, then combines brush, source and destination for each pixel.
// It fails only when the target, or a source the operation needs, has no pixels.
bool DC::BlitFrom(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, RasterOp rop,
                  COLORREF sourceBk) {
  QImage* image = target_ ? ImageOf(*target_) : nullptr;
  if (!image) return false;
  const bool usesSource = RasterOpUsesSource(rop);
  const QImage* sourceImage = ImageOf(source);
  if (usesSource && !sourceImage) return false;

  // Clip the destination, then the source, keeping the two aligned.
  Rect dest = Rect::FromSize(x + origin_.x, y + origin_.y, w, h).Intersect(clip_ ? clip_->Intersect(FullTarget()) : FullTarget());
  if (usesSource) {
    // The shift turns a destination coordinate into a source coordinate. Drawing a 20-wide source
    // at x = 10 from sx = 0 gives -10, so the source covers columns 10 to 30; if the clip starts
    // at 15, reading starts at source column 5.
    const int shiftX = sx - (x + origin_.x);
    const int shiftY = sy - (y + origin_.y);
    dest = dest.Intersect(Rect{0, 0, source.Width(), source.Height()}.Offset(-shiftX, -shiftY));
    sx = dest.left + shiftX;
    sy = dest.top + shiftY;
  }
  // A blit that is clipped away entirely counts as done, not as failed.
  if (dest.IsEmpty()) return true;

  // A source that is this very bitmap is read from a copy, so overlapping blits stay right.
  QImage sourceCopy;
  if (usesSource && sourceImage == image) {
    // Only the visible part is copied, so reading then starts at the copy's own corner.
    sourceCopy = image->copy(sx, sy, dest.Width(), dest.Height());
    sourceImage = &sourceCopy;
    sx = 0;
    sy = 0;
  }

  const bool destMono = target_->IsMonochrome();
  const bool sourceMono = source.IsMonochrome();
  // Alpha is stripped from these so that they compare equal to source pixels masked the same way.
  const QRgb textPixel = ToPixel(textColour_) & kColourBits;
  const QRgb bkPixel = ToPixel(bkColour_) & kColourBits;
  const QRgb sourceBkPixel = ToPixel(sourceBk) & kColourBits;
  const QRgb white = ToPixel(kWhite) & kColourBits;

  if (rop == SRCCOPY && !destMono && !sourceMono) {
    // The common copy between colour bitmaps needs neither the brush nor the raster operation.
    // The rows never overlap (a blit within one bitmap reads from a copy), which lets the
    // compiler copy many pixels at a time.
    for (int row = 0; row < dest.Height(); ++row) {
      CopyOpaqueRow(reinterpret_cast<QRgb*>(image->scanLine(dest.top + row)) + dest.left,
                    reinterpret_cast<const QRgb*>(sourceImage->constScanLine(sy + row)) + sx, dest.Width());
    }
    return true;
  }
  // Only a pattern brush differs from pixel to pixel.
  const bool patterned = brush_.style == BrushStyle::Pattern;
  // The 0 is a placeholder: with a pattern brush the loop asks for each pixel instead.
  const uint32_t plainBrush = patterned ? 0 : BrushPixel(brush_, 0, 0) & kColourBits;
  for (int row = 0; row < dest.Height(); ++row) {
    const int dy = dest.top + row;
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(dy));
    // Without a source the image pointer may be null, so it is touched only when the operation
    // reads one.
    const QRgb* sourceLine = usesSource ? reinterpret_cast<const QRgb*>(sourceImage->constScanLine(sy + row)) : nullptr;
    for (int col = 0; col < dest.Width(); ++col) {
      const int dx = dest.left + col;
      uint32_t s = 0;
      if (sourceLine) {
        // When source and target are of the same kind, the pixel goes into the operation
        // unconverted.
        s = sourceLine[sx + col] & kColourBits;
        if (sourceMono && !destMono) {
          // A monochrome source takes the destination's colours: 0 the text colour, 1 the background.
          s = s == white ? bkPixel : textPixel;
        } else if (destMono && !sourceMono) {
          // Into monochrome, the source's background colour becomes 1 and every other colour 0.
          s = s == sourceBkPixel ? white : 0;
        }
      }
      const uint32_t p = patterned ? BrushPixel(brush_, dx, dy) & kColourBits : plainBrush;
      const uint32_t d = line[dx] & kColourBits;
      // An operation that inverts can also set the alpha byte, so it is masked off before the
      // colour is used.
      uint32_t result = Combine(rop, p, s, d) & kColourBits;
      if (destMono) result = ToPixel(ToMonochrome(FromPixel(result)));
      line[dx] = kOpaque | result;
    }
  }
  return true;
}

PaintDC::PaintDC(Window* window) : DC(window->Surface()) {}

ClientDC::ClientDC(Window* window) : DC(window->Surface()), window_(window) {}
// What was drawn on the surface is handed to the window for showing when the context ends, so the
// window must outlive it. PaintDC has no such step.
ClientDC::~ClientDC() { window_->ShowSurface(); }

}  // namespace ui
