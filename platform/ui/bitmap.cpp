#include "platform/ui/bitmap.h"

#include <QImage>
#include <QString>
#include <map>
#include <mutex>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/png_art.h"

namespace ui {

namespace {

// Resources are embedded under these folders, one PNG per resource number.
QString ResourcePath(const char* folder, int resourceId) {
  return QStringLiteral(":/%1/%2.png").arg(QLatin1String(folder)).arg(resourceId);
}

// A PNG's pixels in the bitmap's one format. Whatever two colours a 1-bit file's palette names,
// a monochrome bitmap holds black and white.
QRgb MonochromePixel(QRgb pixel) { return ToPixel(ToMonochrome(FromPixel(pixel))); }
QImage BitmapPixels(const QByteArray& png, bool mono) {
  QImage pixels = DecodePng(png, mono ? MonochromePixel : nullptr);
  if (pixels.format() != QImage::Format_RGB32) pixels.convertTo(QImage::Format_RGB32);
  return pixels;
}

std::unique_ptr<Bitmap::Impl> Blank(int width, int height, bool mono) {
  if (width <= 0 || height <= 0) return nullptr;
  QImage pixels(width, height, QImage::Format_RGB32);
  pixels.fill(ToPixel(kBlack));
  return std::make_unique<Bitmap::Impl>(std::move(pixels), mono);
}

// Guards a bitmap's hand-over from its pending resource to its own pixels.
std::mutex& HandOverLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// Most of the art is not drawn by the first screen (other pages, popups, font sheets of other
// sizes), so a resource is decoded when it is first drawn or read, not when a control takes it.
class ResourceArt {
 public:
  // The resource's header only; null when there is no such resource.
  static std::shared_ptr<const ResourceArt> Find(int resourceId) {
    QByteArray png = ReadArtFile(ResourcePath("bitmap", resourceId));
    PngHeader header;
    if (!ReadPngHeader(png, &header)) return nullptr;
    return std::make_shared<ResourceArt>(std::move(png), Size{header.width, header.height}, header.oneBit);
  }

  ResourceArt(QByteArray png, Size size, bool mono) : png_(std::move(png)), size_(size), mono_(mono) {}

  Size GetSize() const { return size_; }
  bool IsMonochrome() const { return mono_; }
  const QImage& Decoded() const {
    std::call_once(decodeOnce_, [this] { decoded_ = BitmapPixels(png_, mono_); });
    return decoded_;
  }

 private:
  const QByteArray png_;   // the embedded bytes themselves, not a copy
  const Size size_;
  const bool mono_;
  mutable std::once_flag decodeOnce_;
  mutable QImage decoded_;
};

Bitmap::Impl::Impl(QImage pixels, bool isMono) : mono(isMono), image_(std::move(pixels)) {}
Bitmap::Impl::Impl(std::shared_ptr<const ResourceArt> resource)
    : mono(resource->IsMonochrome()), art_(std::move(resource)), pending_(true) {}
Bitmap::Impl::Impl(const Impl& other) : mono(other.mono) {
  std::lock_guard lock(HandOverLock());
  image_ = other.image_;
  art_ = other.art_;
  pending_.store(other.pending_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

QImage& Bitmap::Impl::Pixels() {
  if (pending_.load(std::memory_order_acquire)) {
    std::shared_ptr<const ResourceArt> art;
    {
      std::lock_guard lock(HandOverLock());
      art = art_;
    }
    if (art) {
      const QImage& decoded = art->Decoded();   // outside the lock: decoding takes a while
      std::lock_guard lock(HandOverLock());
      if (pending_.load(std::memory_order_relaxed)) {
        image_ = decoded;
        art_.reset();
        pending_.store(false, std::memory_order_release);
      }
    }
  }
  return image_;
}

Size Bitmap::Impl::GetSize() const {
  if (pending_.load(std::memory_order_acquire)) {
    std::lock_guard lock(HandOverLock());
    if (art_) return art_->GetSize();
  }
  return {image_.width(), image_.height()};
}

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
  // Decoded once, when first drawn or read; copies share the pixels until one is drawn into.
  static std::mutex m;
  static std::map<int, std::shared_ptr<const ResourceArt>> found;
  std::lock_guard lock(m);
  auto it = found.find(resourceId);
  if (it == found.end()) it = found.emplace(resourceId, ResourceArt::Find(resourceId)).first;
  return it->second ? Bitmap(std::make_unique<Impl>(it->second)) : Bitmap();
}
Bitmap Bitmap::FromFile(const std::string& path) {
  const QByteArray png = ReadArtFile(QString::fromStdString(path));
  PngHeader header;
  if (!ReadPngHeader(png, &header)) return {};
  QImage pixels = BitmapPixels(png, header.oneBit);
  return pixels.isNull() ? Bitmap() : Bitmap(std::make_unique<Impl>(std::move(pixels), header.oneBit));
}

bool Bitmap::IsNull() const { return !impl_; }
bool Bitmap::IsMonochrome() const { return impl_ && impl_->mono; }
int Bitmap::Width() const { return impl_ ? impl_->GetSize().cx : 0; }
int Bitmap::Height() const { return impl_ ? impl_->GetSize().cy : 0; }

COLORREF Bitmap::GetPixel(int x, int y) const {
  if (!impl_ || !impl_->Pixels().valid(x, y)) return kInvalidColour;
  return FromPixel(impl_->Pixels().pixel(x, y));
}

void Bitmap::SetPixel(int x, int y, COLORREF colour) {
  if (!impl_ || !impl_->Pixels().valid(x, y)) return;
  impl_->Pixels().setPixel(x, y, ToPixel(impl_->mono ? ToMonochrome(colour) : colour));
}

void Bitmap::Fill(COLORREF colour) {
  if (impl_) impl_->Pixels().fill(ToPixel(impl_->mono ? ToMonochrome(colour) : colour));
}

bool Bitmap::SavePng(const std::string& path) const {
  if (!impl_) return false;
  const QImage out = impl_->mono ? impl_->Pixels().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                                 : impl_->Pixels();
  return out.save(QString::fromStdString(path), "PNG");
}

}  // namespace ui
