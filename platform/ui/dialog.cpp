/*
 * Turns a dialog template into a Qt window of labels, push buttons and pictures. Sizes and
 * positions are scaled from dialog units with the metrics of the template's font, the same font
 * the controls use. CreateModeless builds and shows the window, then stores the guarded pointer
 * through which the remaining methods reach it. Once the window is gone, whether through Destroy
 * or with its owner, that pointer is null: painting does nothing, Grab gives an empty bitmap, and
 * CreateModeless can build anew.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/keyed_art.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

// Limits the wait in PaintNow, so a window that is not exposed delays the caller by about half a
// second, not for good.
constexpr int kExposeWaitMs = 500;
constexpr int kExposeStepMs = 10;

QFont TemplateFont(const DialogTemplate& layout) {
  QFont font(QString::fromStdString(layout.font));
  font.setPointSize(layout.pointSize);
  return font;
}

// The program's framework dialogs are closed by the program alone: Esc does nothing.
class HeldDialog : public QDialog {
 public:
  using QDialog::QDialog;
  // QDialog's close event also goes through reject and is ignored while the dialog stays visible,
  // so the close box has no effect either.
  void reject() override {}
};

}  // namespace

struct Dialog::Impl {
  // The toolkit deletes a dialog with the window it belongs to: the pointer notices.
  QPointer<QDialog> dialog;
};

Dialog::Dialog(DialogTemplate layout) : layout_(std::move(layout)), impl_(std::make_unique<Impl>()) {}

Dialog::~Dialog() { Destroy(); }

// The average character width scales across and the font height down. Multiplying before the
// integer division loses less than one pixel.
Size Dialog::PixelSize() const {
  const QFontMetrics metrics(TemplateFont(layout_));
  return {layout_.size.cx * metrics.averageCharWidth() / kDialogUnitsX,
          layout_.size.cy * metrics.height() / kDialogUnitsY};
}

// Scales the four edges separately, so items that share an edge in dialog units still share it in
// pixels. An index past the last item throws std::out_of_range.
Rect Dialog::ItemRect(size_t item) const {
  const QFontMetrics metrics(TemplateFont(layout_));
  const Rect& du = layout_.items.at(item).rect;
  const int cx = metrics.averageCharWidth();
  const int cy = metrics.height();
  return {du.left * cx / kDialogUnitsX, du.top * cy / kDialogUnitsY, du.right * cx / kDialogUnitsX,
          du.bottom * cy / kDialogUnitsY};
}

bool Dialog::CreateModeless(Window* owner) {
  if (IsCreated()) return true;
  QWidget* parent = owner && owner->Internal() && owner->Internal()->widget ? owner->Internal()->widget : nullptr;
  // The top-level window becomes the parent, so the dialog stays above it and is deleted with it.
  auto* dialog = new HeldDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  dialog->setWindowTitle(QString::fromStdString(layout_.caption));
  dialog->setFont(TemplateFont(layout_));
  dialog->setModal(false);
  const Size size = PixelSize();
  dialog->setFixedSize(size.cx, size.cy);
  for (size_t i = 0; i < layout_.items.size(); ++i) {
    const DialogItem& item = layout_.items[i];
    const Rect r = ItemRect(i);
    QWidget* control = nullptr;
    if (item.kind == DialogItemKind::Icon) {
      auto* icon = new QLabel(dialog);
      const QImage art = KeyedArt(item.id);
      icon->setPixmap(QPixmap::fromImage(art));
      // Art keeps its own size; the continue skips the shared setGeometry, which would apply the
      // template's width and height.
      icon->setGeometry(r.left, r.top, art.width(), art.height());
      continue;
    }
    if (item.kind == DialogItemKind::Static) {
      control = new QLabel(QString::fromStdString(item.text), dialog);
    } else {
      control = new QPushButton(QString::fromStdString(item.text), dialog);
    }
    control->setGeometry(r.left, r.top, r.Width(), r.Height());
  }
  if (layout_.centred) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // With an available area of 1920 x 1040 at (0, 0) the centre is (959, 519), so a 300 x 200
      // dialog goes to (809, 419).
      dialog->move(area.center() - QPoint(size.cx / 2, size.cy / 2));
    }
  } else if (parent) {
    dialog->move(parent->window()->geometry().topLeft());
  }
  dialog->show();
  impl_->dialog = dialog;
  return true;
}

Bitmap Dialog::Grab() const {
  QDialog* dialog = impl_->dialog.data();
  if (!dialog) return {};
  Bitmap out = Bitmap::Colour(std::max(dialog->width(), 1), std::max(dialog->height(), 1));
  *ImageOf(out) = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return out;
}

void Dialog::PaintNow() {
  QDialog* dialog = impl_->dialog.data();
  if (!dialog) return;
  dialog->raise();
  // A new window shows only once the window system has exposed it: serve what the window
  // system sends (not the user's input) until then.
  QElapsedTimer waited;
  waited.start();
  while (dialog->windowHandle() && !dialog->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kExposeStepMs);
  // Repaint draws at once instead of queueing a paint event, which would wait for a caller that
  // serves no events.
  dialog->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kExposeStepMs);
}

void Dialog::Destroy() {
  // Deleting null is harmless, so a second call, or one after the owner took the dialog along,
  // does nothing.
  delete impl_->dialog.data();
  impl_->dialog = nullptr;
}

bool Dialog::IsCreated() const { return !impl_->dialog.isNull(); }

bool Dialog::IsVisible() const { return impl_->dialog && impl_->dialog->isVisible(); }

}  // namespace ui
