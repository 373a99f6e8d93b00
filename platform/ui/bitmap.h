#pragma once
// A bitmap: colour (24-bit) or monochrome (1 bit per pixel: black 0, white 1). Copies are cheap
// and share pixels until one of them is drawn into. A bitmap may be made and drawn on any
// thread; only the window that shows it belongs to the UI thread.
#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace ui {

class Bitmap {
 public:
  Bitmap();   // empty: no pixels
  ~Bitmap();
  Bitmap(const Bitmap&);
  Bitmap& operator=(const Bitmap&);
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;

  // A colour bitmap filled with black.
  static Bitmap Colour(int width, int height);
  // A monochrome bitmap filled with black (0).
  static Bitmap Monochrome(int width, int height);
  // The embedded resource bitmap with this number; empty when there is none. A resource stored
  // with 1 bit per pixel loads as a monochrome bitmap. Each resource is decoded once.
  static Bitmap FromResource(int resourceId);
  // A PNG file (tests and tools); empty on failure.
  static Bitmap FromFile(const std::string& path);

  bool IsNull() const;
  bool IsMonochrome() const;
  int Width() const;
  int Height() const;
  Size GetSize() const { return {Width(), Height()}; }

  // Pixel access; outside the bitmap GetPixel answers kInvalidColour and SetPixel does nothing.
  // A monochrome bitmap answers only kBlack or kWhite and stores colours by their brightness.
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF colour);
  void Fill(COLORREF colour);

  bool SavePng(const std::string& path) const;

  static constexpr COLORREF kInvalidColour = 0xFFFFFFFFu;

  struct Impl;
  Impl* Internal() const { return impl_.get(); }   // for the layer's own drawing code

 private:
  explicit Bitmap(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
