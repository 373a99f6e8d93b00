/*
 * Wraps toolkit cursors for the program and draws their pictures into a DC. Resource cursors are
 * decoded from PNG art under a lock and cached by number; callers get plain pointers they must not
 * delete. ShowCursor and WaitCursor share the toolkit's one stack of override cursors, so each
 * push has to be matched by a pop in reverse order.
 */
#include "platform/ui/cursor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <map>
#include <mutex>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/cursor_impl.h"
#include "platform/ui/dc.h"
#include "platform/ui/png_art.h"

namespace ui {

namespace {

// Turns "3,5" into (3, 5). Text without exactly two parts gives the default point, and a part that
// is no number counts as 0.
Point ParseHotSpot(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2) return {};
  return {parts[0].trimmed().toInt(), parts[1].trimmed().toInt()};
}

}  // namespace

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Cursor::~Cursor() = default;

const Cursor* Cursor::Arrow() {
  static const Cursor* arrow = new Cursor(std::make_unique<Impl>(Impl{QCursor(Qt::ArrowCursor), {}, {}, {}}));
  return arrow;
}

const Cursor* Cursor::FromResource(int resourceId) {
  static std::mutex m;
  static std::map<int, const Cursor*> loaded;   // kept for the life of the program
  std::lock_guard lock(m);
  // Only successful loads are cached, so a number without art is looked up again on each call.
  if (auto it = loaded.find(resourceId); it != loaded.end()) return it->second;
  const QByteArray png = ReadArtFile(QStringLiteral(":/cursor/%1.png").arg(resourceId));
  PngHeader header;
  const QImage image = ReadPngHeader(png, &header) ? DecodePng(png) : QImage();
  if (image.isNull()) return nullptr;
  const Point hot = ParseHotSpot(QString::fromStdString(header.hotSpot));
  auto impl = std::make_unique<Impl>(
      Impl{QCursor(QPixmap::fromImage(image), hot.x, hot.y), hot, {image.width(), image.height()}, image});
  const Cursor* cursor = new Cursor(std::move(impl));
  loaded[resourceId] = cursor;
  return cursor;
}

Point Cursor::HotSpot() const { return impl_->hotSpot; }
Size Cursor::GetSize() const { return impl_->size; }

void Cursor::DrawImage(DC& dc, Point at) const {
  QImage* target = dc.Target() ? ImageOf(*dc.Target()) : nullptr;
  if (!target || impl_->image.isNull()) return;
  QPainter p(target);
  // ClipBox answers in the context's own coordinates, while the painter works on the bare image,
  // so the origin is added back here and to `at`.
  const Rect clip = dc.ClipBox().Offset(dc.GetOrigin().x, dc.GetOrigin().y);
  p.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
  p.drawImage(QPoint(at.x + dc.GetOrigin().x, at.y + dc.GetOrigin().y), impl_->image);
}

void ShowCursor(bool show) {
  static bool hidden = false;
  // Repeated calls with the same value must not push or pop twice.
  if (show == !hidden) return;
  hidden = !show;
  if (hidden) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void SetCursorPos(Point screen) { QCursor::setPos(screen.x, screen.y); }

Point GetCursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

// No events are processed here: what arrives during the operation waits for it to end.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

bool WaitCursor::Shown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace ui
