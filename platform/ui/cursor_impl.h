#pragma once
#include <QCursor>

#include "platform/ui/cursor.h"

namespace ui {

struct Cursor::Impl {
  QCursor cursor;
  Point hotSpot;
  Size size;
  QImage image;   // the picture, for DrawImage
};

}  // namespace ui
