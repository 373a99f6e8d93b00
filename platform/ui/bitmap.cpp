#include "platform/ui/bitmap.h"

#include <QImage>
#include <QString>
#include <map>
#include <mutex>

#include "platform/ui/bitmap_impl.h"

namespace ui {

namespace {

// Resources are embedded under these folders, one PNG per resource number.
QString ResourcePath(const char* folder, int resourceId) {
  return QStringLiteral(":/%1/%2.png").arg(QLatin1String(folder)).arg(resourceId);
}

bool IsOneBit(const QImage& image) {
  return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

std::unique_ptr<Bitmap::Impl> FromImage(const QImage& loaded) {
  if (loaded.isNull()) return nullptr;
  auto impl = std::make_unique<Bitmap::Impl>();
  impl->mono = IsOneBit(loaded);
  impl->image = loaded.convertToFormat(QImage::Format_RGB32);
  if (impl->mono) {
    // Whatever two colours the file's palette names, a monochrome bitmap holds black and white.
    for (int y = 0; y < impl->image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(impl->image.scanLine(y));
      for (int x = 0; x < impl->image.width(); ++x) line[x] = ToPixel(ToMonochrome(FromPixel(line[x])));
    }
  }
  return impl;
}

std::unique_ptr<Bitmap::Impl> Blank(int width, int height, bool mono) {
  if (width <= 0 || height <= 0) return nullptr;
  auto impl = std::make_unique<Bitmap::Impl>();
  impl->image = QImage(width, height, QImage::Format_RGB32);
  impl->image.fill(ToPixel(kBlack));
  impl->mono = mono;
  return impl;
}

}  // namespace

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;
Bitmap::Bitmap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Bitmap::Bitmap(const Bitmap& other) : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}
Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
  return *this;
}
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;

Bitmap Bitmap::Colour(int width, int height) { return Bitmap(Blank(width, height, false)); }
Bitmap Bitmap::Monochrome(int width, int height) { return Bitmap(Blank(width, height, true)); }
Bitmap Bitmap::FromResource(int resourceId) {
  // Decoded once; copies share the pixels until one is drawn into.
  static std::mutex m;
  static std::map<int, Bitmap> decoded;
  std::lock_guard lock(m);
  auto it = decoded.find(resourceId);
  if (it == decoded.end())
    it = decoded.emplace(resourceId, Bitmap(FromImage(QImage(ResourcePath("bitmap", resourceId))))).first;
  return it->second;
}
Bitmap Bitmap::FromFile(const std::string& path) { return Bitmap(FromImage(QImage(QString::fromStdString(path)))); }

bool Bitmap::IsNull() const { return !impl_; }
bool Bitmap::IsMonochrome() const { return impl_ && impl_->mono; }
int Bitmap::Width() const { return impl_ ? impl_->image.width() : 0; }
int Bitmap::Height() const { return impl_ ? impl_->image.height() : 0; }

COLORREF Bitmap::GetPixel(int x, int y) const {
  if (!impl_ || !impl_->image.valid(x, y)) return kInvalidColour;
  return FromPixel(impl_->image.pixel(x, y));
}

void Bitmap::SetPixel(int x, int y, COLORREF colour) {
  if (!impl_ || !impl_->image.valid(x, y)) return;
  impl_->image.setPixel(x, y, ToPixel(impl_->mono ? ToMonochrome(colour) : colour));
}

void Bitmap::Fill(COLORREF colour) {
  if (impl_) impl_->image.fill(ToPixel(impl_->mono ? ToMonochrome(colour) : colour));
}

bool Bitmap::SavePng(const std::string& path) const {
  if (!impl_) return false;
  const QImage out = impl_->mono ? impl_->image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                                 : impl_->image;
  return out.save(QString::fromStdString(path), "PNG");
}

}  // namespace ui
