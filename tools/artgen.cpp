// Draws every registered art item and writes it as PNG: res/bitmap/<id>.png, res/cursor/<id>.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tools/art/art_registry.h"

namespace {

QImage Canvas(const art::Item& item) {
  QImage image(item.width, item.height, item.kind == art::Kind::Cursor ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  image.fill(item.kind == art::Kind::Cursor ? Qt::transparent : Qt::black);
  return image;
}

QImage Finished(const art::Item& item, const QImage& drawn) {
  switch (item.kind) {
    case art::Kind::MonoBitmap:
      // Stored with one bit per pixel: the program loads it as a monochrome bitmap.
      return drawn.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    case art::Kind::Cursor: {
      QImage cursor = drawn;
      cursor.setText(QStringLiteral("HotSpot"), QStringLiteral("%1,%2").arg(item.hotSpot.x).arg(item.hotSpot.y));
      return cursor;
    }
    case art::Kind::Bitmap: {
      // Stored with a palette where every colour fits in one: that decodes several times faster
      // than 24-bit pixels. Art with more colours than a palette holds stays as drawn.
      const QImage indexed = drawn.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
      if (indexed.convertToFormat(QImage::Format_RGB32) == drawn) return indexed;
      break;
    }
  }
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VX4E_RES_DIR);
  QDir().mkpath(out + QStringLiteral("/bitmap"));
  QDir().mkpath(out + QStringLiteral("/cursor"));

  std::set<std::pair<bool, int>> seen;
  int failures = 0;
  for (const art::Item& item : art::Items()) {
    const bool cursor = item.kind == art::Kind::Cursor;
    if (!seen.insert({cursor, item.id}).second) {
      std::fprintf(stderr, "vx4e_artgen: resource %d is registered twice\n", item.id);
      ++failures;
      continue;
    }
    QImage image = Canvas(item);
    item.draw(image);
    const QString path = QStringLiteral("%1/%2/%3.png").arg(out, cursor ? QStringLiteral("cursor") : QStringLiteral("bitmap")).arg(item.id);
    if (!Finished(item, image).save(path, "PNG")) {
      std::fprintf(stderr, "vx4e_artgen: cannot write %s\n", qPrintable(path));
      ++failures;
    }
  }
  std::printf("vx4e_artgen: %zu items written to %s\n", art::Items().size() - static_cast<size_t>(failures), qPrintable(out));
  return failures == 0 ? 0 : 1;
}
