#pragma once
// The art generator's registry. Every drawing file under tools/art registers its items with a
// static Registrar; the generator draws each item at its size and writes it under res/:
// res/bitmap/<id>.png for bitmaps, res/cursor/<id>.png for cursors (hot spot in the PNG's
// "HotSpot" text as "x,y").
//
//   static void DrawPanel(QImage& image) { QPainter p(&image); ... }
//   static art::Registrar panel{{400, art::Kind::Bitmap, 120, 40, {}, DrawPanel}};
#include <functional>
#include <vector>

class QImage;

namespace art {

enum class Kind {
  Bitmap,      // 24-bit colour; the image starts black
  MonoBitmap,  // 1 bit per pixel; drawn in colour (starts black), stored dark 0 / light 1
  Cursor,      // 32-bit with alpha; the image starts transparent
};

struct HotSpot {
  int x = 0;
  int y = 0;
};

struct Item {
  int id;
  Kind kind;
  int width;
  int height;
  HotSpot hotSpot;                          // cursors only
  std::function<void(QImage& image)> draw;  // draws the whole image
};

class Registrar {
 public:
  explicit Registrar(Item item);
};

// Every registered item, in registration order.
const std::vector<Item>& Items();

}  // namespace art
