// Art of the buttons, labels and popups: the indicator mask, the checkerboard that greys out
// faces, the popup frame pieces and the message popup's icons.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "tools/art/art_registry.h"

namespace {

// Indicator buttons paint their state colour where this mask is black: a lamp across the
// middle of the face, between the caption above and the picture below.
constexpr int kIndicatorMaskId = 491;
constexpr int kIndicatorMaskSize = 60;
constexpr QRect kIndicatorLamp(8, 24, 44, 13);
constexpr int kIndicatorRadius = 3;

void DrawIndicatorMask(QImage& image) {
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath window;
  window.addRoundedRect(QRectF(kIndicatorLamp), kIndicatorRadius, kIndicatorRadius);
  p.fillPath(window, Qt::black);
}

// One-pixel checkerboard: alternate pixels keep a face and take the grey.
constexpr int kCheckerboardId = 732;
constexpr int kCheckerboardWidth = 150;
constexpr int kCheckerboardHeight = 210;

void DrawCheckerboard(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
}

// The popup frame: eight 8 x 8 pieces of a raised bevel, shades from the outer edge inward.
constexpr int kFramePiece = 8;
constexpr std::array<QRgb, kFramePiece> kLitShades = {0xD8D8D8, 0xC4C4C4, 0xB0B0B0, 0x9C9C9C,
                                                      0x8C8C8C, 0x7C7C7C, 0x5A5A5A, 0x2A2A2A};
constexpr std::array<QRgb, kFramePiece> kShadowShades = {0x1E1E1E, 0x3A3A3A, 0x525252, 0x626262,
                                                         0x6E6E6E, 0x7A7A7A, 0x8E8E8E, 0xB4B4B4};

enum Edge { kLeft, kRight, kTop, kBottom };

// Distance of a pixel of the piece to one of its edges, as the frame runs along that edge.
int DistanceTo(Edge e, int x, int y) {
  switch (e) {
    case kLeft: return x;
    case kRight: return kFramePiece - 1 - x;
    case kTop: return y;
    case kBottom: return kFramePiece - 1 - y;
  }
  return 0;
}

QRgb Shade(Edge e, int distance) { return (e == kLeft || e == kTop) ? kLitShades[distance] : kShadowShades[distance]; }

// A straight piece, or a corner where the two edges meet on the diagonal.
void DrawFramePiece(QImage& image, Edge a, Edge b) {
  for (int y = 0; y < kFramePiece; ++y) {
    for (int x = 0; x < kFramePiece; ++x) {
      const int da = DistanceTo(a, x, y);
      const int db = DistanceTo(b, x, y);
      image.setPixel(x, y, 0xFF000000u | (da <= db ? Shade(a, da) : Shade(b, db)));
    }
  }
}

art::Registrar FramePiece(int id, Edge a, Edge b) {
  return art::Registrar({id, art::Kind::Bitmap, kFramePiece, kFramePiece, {}, [a, b](QImage& image) { DrawFramePiece(image, a, b); }});
}

// Message popup icons: drawn on the colour of the box they stand in.
constexpr int kIconSize = 32;
const QColor kMessageBoxColour(0x6B, 0xA5, 0x7B);

enum class IconKind { Question, Error, Warning };

void DrawIcon(QImage& image, IconKind kind) {
  image.fill(kMessageBoxColour);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF disc(1, 1, kIconSize - 2, kIconSize - 2);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(22);
  p.setFont(font);
  switch (kind) {
    case IconKind::Question:
      p.setPen(QPen(QColor(0x10, 0x40, 0x10), 1));
      p.setBrush(QColor(0x2C, 0xB0, 0x3A));
      p.drawEllipse(disc);
      p.setPen(Qt::white);
      p.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
      break;
    case IconKind::Error: {
      p.setPen(QPen(QColor(0x50, 0x08, 0x08), 1));
      p.setBrush(QColor(0xD8, 0x20, 0x20));
      p.drawEllipse(disc);
      p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 10), QPointF(22, 22));
      p.drawLine(QPointF(22, 10), QPointF(10, 22));
      break;
    }
    case IconKind::Warning: {
      QPainterPath triangle;
      triangle.moveTo(16, 2);
      triangle.lineTo(31, 29);
      triangle.lineTo(1, 29);
      triangle.closeSubpath();
      p.setPen(QPen(QColor(0x40, 0x30, 0x00), 1));
      p.setBrush(QColor(0xF4, 0xD0, 0x20));
      p.drawPath(triangle);
      font.setPixelSize(19);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QRectF(1, 8, 30, 22), Qt::AlignCenter, QStringLiteral("!"));
      break;
    }
  }
}

art::Registrar Icon(int id, IconKind kind) {
  return art::Registrar({id, art::Kind::Bitmap, kIconSize, kIconSize, {}, [kind](QImage& image) { DrawIcon(image, kind); }});
}

const art::Registrar kItems[] = {
    art::Registrar({kIndicatorMaskId, art::Kind::MonoBitmap, kIndicatorMaskSize, kIndicatorMaskSize, {}, DrawIndicatorMask}),
    art::Registrar({kCheckerboardId, art::Kind::MonoBitmap, kCheckerboardWidth, kCheckerboardHeight, {}, DrawCheckerboard}),
    FramePiece(497, kBottom, kBottom),
    FramePiece(498, kTop, kTop),
    FramePiece(499, kLeft, kLeft),
    FramePiece(500, kRight, kRight),
    FramePiece(501, kTop, kLeft),
    FramePiece(502, kBottom, kLeft),
    FramePiece(503, kTop, kRight),
    FramePiece(504, kBottom, kRight),
    Icon(217, IconKind::Question),
    Icon(324, IconKind::Error),
    Icon(325, IconKind::Warning),
};

}  // namespace
