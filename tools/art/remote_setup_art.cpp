// Art of the REMOTE CONTROL SETUP dialog: the link indicator's two pictures and the double
// arrow between the remote side and the local side of each assignment.
#include <QImage>
#include <QPainter>
#include <string_view>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

constexpr int kLinkPictureWidth = 57;
constexpr int kLinkPictureHeight = 13;
constexpr int kAssignArrowWidth = 15;
constexpr int kAssignArrowHeight = 9;
constexpr QColor kLinkOnlineBack(255, 0, 0);
constexpr QColor kLinkOfflineBack(0, 0, 255);
constexpr QColor kLinkWord(255, 255, 255);
constexpr QColor kAssignArrowFace(0, 0, 0);
constexpr QColor kAssignArrowBack(212, 208, 200);   // the dialog's face colour

// 57 x 13: the word centred on its colour.
void DrawLinkPicture(QImage& image, std::string_view word, QColor back) {
  image.fill(back);
  const int x = (image.width() - artgen::PixelTextWidth(word)) / 2;
  const int y = (image.height() - artgen::kPixelTextHeight) / 2;
  artgen::PixelText(image, x, y, word, kLinkWord);
}

// 15 x 9: a horizontal arrow with a head at either end.
void DrawAssignArrow(QImage& image) {
  image.fill(kAssignArrowBack);
  const int mid = image.height() / 2;
  const int right = image.width() - 1;
  artgen::HLine(image, 1, right - 1, mid, kAssignArrowFace);
  for (int k = 1; k <= 3; ++k) {
    artgen::VLine(image, k, mid - k + 1, mid + k - 1, kAssignArrowFace);
    artgen::VLine(image, right - k, mid - k + 1, mid + k - 1, kAssignArrowFace);
  }
  artgen::VLine(image, 4, mid - 3, mid + 3, kAssignArrowFace);
  artgen::VLine(image, right - 4, mid - 3, mid + 3, kAssignArrowFace);
}

const art::Registrar kAssignArrow({888, art::Kind::Bitmap, kAssignArrowWidth, kAssignArrowHeight, {}, DrawAssignArrow});
const art::Registrar kLinkOffline({889, art::Kind::Bitmap, kLinkPictureWidth, kLinkPictureHeight, {},
                                   [](QImage& image) { DrawLinkPicture(image, "OFFLINE", kLinkOfflineBack); }});
const art::Registrar kLinkOnline({890, art::Kind::Bitmap, kLinkPictureWidth, kLinkPictureHeight, {},
                                  [](QImage& image) { DrawLinkPicture(image, "ONLINE", kLinkOnlineBack); }});

}  // namespace
