#include "platform/ui/image_parts.h"

#include <QImage>
#include <cstring>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

// UI thread: the rows are copied straight onto the surface and only that part is shown again.
void PutPartOnWindow(const QImage& picture, const ImagePart& part) {
  if (!plat::IsTargetAlive(part.window)) return;
  Window* window = part.window;
  if (!window->IsCreated()) return;
  QImage* surface = ImageOf(window->Surface());
  if (!surface) return;
  const QRect source = QRect(part.from.left, part.from.top, part.from.Width(), part.from.Height()).intersected(picture.rect());
  const QRect target = QRect(part.at.x, part.at.y, source.width(), source.height()).intersected(surface->rect());
  if (target.isEmpty()) return;
  // Row pointers from the first row on: each scanLine() of a surface checks whether to detach.
  uchar* to = surface->scanLine(target.top()) + sizeof(QRgb) * static_cast<size_t>(target.left());
  const uchar* from = picture.constScanLine(source.top() + target.top() - part.at.y) +
                      sizeof(QRgb) * static_cast<size_t>(source.left() + target.left() - part.at.x);
  const size_t rowBytes = sizeof(QRgb) * static_cast<size_t>(target.width());
  const qsizetype toStride = surface->bytesPerLine();
  const qsizetype fromStride = picture.bytesPerLine();
  for (int y = target.top(); y <= target.bottom(); ++y) {
    std::memcpy(to, from, rowBytes);
    to += toStride;
    from += fromStride;
  }
  if (window->Internal()->widget) window->Internal()->widget->update(target);
}

}  // namespace

bool PresentImageParts(Bitmap picture, std::vector<ImagePart> parts) {
  if (parts.empty()) return true;
  return PostToUiThread([picture = std::move(picture), parts = std::move(parts)] {
    const QImage* image = ImageOf(picture);
    if (!image) return;
    for (const ImagePart& part : parts) PutPartOnWindow(*image, part);
  });
}

}  // namespace ui
