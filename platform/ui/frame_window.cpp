#include "platform/ui/frame_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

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
      action->setData(static_cast<uint>(item.command));
      if (!commandTarget) continue;
      const UINT command = item.command;
      QObject::connect(action, &QAction::triggered, [commandTarget, command] {
        commandTarget->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(command), 0), 0);
      });
    }
  }
}

}  // namespace

bool FrameWindow::CreateFrame(const std::string& title, const Rect& rect, uint32_t style, const Menu* menu) {
  // The menu and the client area are in place before the frame is shown.
  if (!Create(nullptr, rect, 0, style & ~WS_VISIBLE)) return false;
  frame_ = std::make_shared<FrameImpl>();
  QWidget* widget = Internal()->widget;
  int menuHeight = 0;
  if (menu) {
    frame_->bar = new QMenuBar(widget);
    FillMenuBar(*frame_->bar, *menu, this);
    menuHeight = frame_->bar->sizeHint().height();
    frame_->bar->setGeometry(0, 0, rect.Width(), menuHeight);
  }
  auto* client = new QWidget(widget);
  client->setGeometry(0, menuHeight, rect.Width(), rect.Height() - menuHeight);
  Internal()->clientArea = client;
  SetWindowText(title);
  if (style & WS_VISIBLE) ShowWindow(Show::Normal);
  return true;
}

int FrameWindow::MenuBarHeight() const { return frame_ && frame_->bar ? frame_->bar->sizeHint().height() : 0; }

int FrameWindow::MenuBarHeightFor(const Menu& menu) {
  QMenuBar bar;
  FillMenuBar(bar, menu, nullptr);
  return bar.sizeHint().height();
}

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
