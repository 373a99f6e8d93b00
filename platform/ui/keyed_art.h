#pragma once
// An embedded picture shown over a dialog's face: its corner colour counts as transparent,
// as a Windows icon's mask would leave the face showing.
#include <QImage>

namespace ui {

// Null when the resource holds no picture.
QImage KeyedArt(int resourceId);

}  // namespace ui
