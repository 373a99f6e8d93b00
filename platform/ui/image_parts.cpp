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
  for (int y = target.top(); y <= target.bottom(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(source.top() + y - part.at.y)) + source.left() +
                       (target.left() - part.at.x);
    std::memcpy(reinterpret_cast<QRgb*>(surface->scanLine(y)) + target.left(), from, sizeof(QRgb) * static_cast<size_t>(target.width()));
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
