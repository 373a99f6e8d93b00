/*
 * Builds a top-level frame around a menu bar and a client widget, and reads the menu back from the
 * toolkit. CreateFrame measures the bar, lets `place` choose the rectangle for that height,
 * creates the window hidden and then fits both parts in. Menu clicks reach the frame itself as
 * WM_COMMAND. MenuBarHeight and ShownMenu ask the live bar, so without one they answer 0 and an
 * empty menu.
 */
#include "platform/ui/frame_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <memory>

#include "platform/ui/window_widget.h"

namespace ui {

struct FrameWindow::FrameImpl {
  QMenuBar* bar = nullptr;   // owned by the frame's widget
};

namespace {

void FillMenuBar(QMenuBar& bar, const Menu& menu, Window* commandTarget) {
  for (const MenuPopup& popup : menu) {
    QMenu* qmenu = bar.addMenu(QString::fromLatin1(popup.text.c_str()));
    for (const MenuItem& item : popup.items) {
      QAction* action = qmenu->addAction(QString::fromLatin1(item.text.c_str()));
      // ShownMenu reads the command back from this data.
      action->setData(static_cast<uint>(item.command));
      if (!commandTarget) continue;
      const UINT command = item.command;
      // The connection holds a bare pointer, so `commandTarget` must outlive the bar's actions.
      QObject::connect(action, &QAction::triggered, [commandTarget, command] {
        commandTarget->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(command), 0), 0);
      });
    }
  }
}

}  // namespace

bool FrameWindow::CreateFrame(const std::string& title, const Placement& place, uint32_t style, const Menu* menu) {
  // The menu bar is filled first, so that the frame is placed by its height; it and the client
  // area are in place before the frame is shown.
  std::unique_ptr<QMenuBar> bar;
  int menuHeight = 0;
  if (menu) {
    bar = std::make_unique<QMenuBar>();
    FillMenuBar(*bar, *menu, this);
    menuHeight = bar->sizeHint().height();
  }
  const Rect rect = place(menuHeight);
  // On failure `bar` still owns the menu bar and deletes it.
  if (!Create(nullptr, rect, 0, style & ~WS_VISIBLE)) return false;
  frame_ = std::make_shared<FrameImpl>();
  QWidget* widget = Internal()->widget;
  if (bar) {
    frame_->bar = bar.release();
    frame_->bar->setParent(widget);
    // Measured again under its new parent. The rectangle stays, so a changed height comes out of
    // the client area: in a frame 600 high, a bar of 22 leaves 578.
    menuHeight = frame_->bar->sizeHint().height();
    frame_->bar->setGeometry(0, 0, rect.Width(), menuHeight);
    // setParent() hides a widget, so the bar must be shown explicitly.
    frame_->bar->show();
  }
  auto* client = new QWidget(widget);
  client->setGeometry(0, menuHeight, rect.Width(), rect.Height() - menuHeight);
  Internal()->clientArea = client;
  SetWindowText(title);
  if (style & WS_VISIBLE) ShowWindow(Show::Normal);
  return true;
}

int FrameWindow::MenuBarHeight() const { return frame_ && frame_->bar ? frame_->bar->sizeHint().height() : 0; }

Menu FrameWindow::ShownMenu() const {
  Menu shown;
  if (!frame_ || !frame_->bar) return shown;
  const auto popups = frame_->bar->actions();
  for (QAction* popupAction : popups) {
    MenuPopup popup{popupAction->text().toLatin1().toStdString(), {}};
    if (QMenu* qmenu = popupAction->menu()) {
      const auto items = qmenu->actions();
      for (QAction* item : items)
        popup.items.push_back({item->text().toLatin1().toStdString(), item->data().toUInt()});
    }
    shown.push_back(std::move(popup));
  }
  return shown;
}

}  // namespace ui
