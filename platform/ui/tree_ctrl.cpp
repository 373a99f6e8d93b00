/*
 * Runs a QTreeWidget inside a Window and hands out its items as integer handles, with zero for no
 * item. The tree is reachable only from WM_CREATE to WM_DESTROY; outside that span the methods
 * that need it do nothing or return an empty result. Widget signals go through Notify to the
 * parent window. Deleting and expanding from code mute those signals, while SelectItem lets them
 * through.
 */
#include "platform/ui/tree_ctrl.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/ui/window_widget.h"

namespace ui {

namespace {

constexpr int kItemDataRole = Qt::UserRole;

// A handle is the item's address and the cast checks nothing, so the item must still be alive.
QTreeWidgetItem* ItemOf(TreeItem item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
TreeItem HandleOf(QTreeWidgetItem* item) { return reinterpret_cast<TreeItem>(item); }

}  // namespace

TreeCtrl::TreeCtrl() = default;

// Destroy has to run here, while WM_DESTROY still reaches this class's WindowProc; from the base
// destructor it would reach only Window's.
TreeCtrl::~TreeCtrl() { Destroy(); }

bool TreeCtrl::Create(Window* parent, const Rect& rect, UINT id) {
  return Window::Create(parent, rect, id, WS_CHILD | WS_VISIBLE);
}

LRESULT TreeCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      tree_ = new QTreeWidget(Internal()->widget);
      tree_->setGeometry(0, 0, GetClientRect().Width(), GetClientRect().Height());
      tree_->setHeaderHidden(true);
      tree_->setRootIsDecorated(true);
      tree_->setSelectionMode(QAbstractItemView::SingleSelection);
      // Lets Qt measure one row for all of them, which holds only while every item has the same
      // height.
      tree_->setUniformRowHeights(true);
      QObject::connect(tree_, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        Notify(TVN_ITEMEXPANDED, HandleOf(item));
      });
      // `now` is null when no item is current, and its handle is then TREE_NO_ITEM.
      QObject::connect(tree_, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        Notify(TVN_SELCHANGED, HandleOf(now));
      });
      tree_->show();
      return 0;
    }
    case WM_DESTROY: tree_ = nullptr; return 0;   // the widget goes with the window's own
    default: return Window::WindowProc(msg, wParam, lParam);
  }
}

void TreeCtrl::Notify(UINT code, TreeItem item) {
  if (!GetParent()) return;
  // The notice lives on this stack frame, so it has to be sent and not posted: a posted message
  // would arrive after it is gone.
  TreeNotify notice{code, item};
  GetParent()->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notice));
}

TreeItem TreeCtrl::InsertItem(const std::string& text, TreeItem parent) {
  if (!tree_) return TREE_NO_ITEM;
  // Each byte becomes one Latin-1 character, and the text ends at its first null byte. The item
  // belongs to its parent item or the tree once added.
  auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(text.c_str())});
  if (parent) ItemOf(parent)->addChild(item);
  else tree_->addTopLevelItem(item);
  return HandleOf(item);
}

void TreeCtrl::DeleteItem(TreeItem item) {
  if (!tree_ || !item) return;
  const QSignalBlocker quiet(tree_);
  // Qt's item destructor takes the item out of the tree and deletes its whole subtree, so handles
  // to descendants end here too.
  delete ItemOf(item);
}

void TreeCtrl::DeleteChildren(TreeItem item) {
  if (!tree_ || !item) return;
  const QSignalBlocker quiet(tree_);
  // takeChildren detaches them all first, so the loop walks its own list and not one that shrinks
  // with each delete.
  for (QTreeWidgetItem* child : ItemOf(item)->takeChildren()) delete child;
}

void TreeCtrl::DeleteAllItems() {
  if (!tree_) return;
  const QSignalBlocker quiet(tree_);
  tree_->clear();
}

std::string TreeCtrl::GetItemText(TreeItem item) const {
  return item ? ItemOf(item)->text(0).toLatin1().toStdString() : std::string();
}

void TreeCtrl::SetItemData(TreeItem item, const std::string& data) {
  if (item) ItemOf(item)->setData(0, kItemDataRole, QString::fromLatin1(data.c_str()));
}

std::string TreeCtrl::GetItemData(TreeItem item) const {
  return item ? ItemOf(item)->data(0, kItemDataRole).toString().toLatin1().toStdString() : std::string();
}

TreeItem TreeCtrl::GetRootItem() const { return tree_ ? HandleOf(tree_->topLevelItem(0)) : TREE_NO_ITEM; }

TreeItem TreeCtrl::GetParentItem(TreeItem item) const { return item ? HandleOf(ItemOf(item)->parent()) : TREE_NO_ITEM; }

TreeItem TreeCtrl::GetChildItem(TreeItem item) const {
  return item && ItemOf(item)->childCount() ? HandleOf(ItemOf(item)->child(0)) : TREE_NO_ITEM;
}

TreeItem TreeCtrl::GetNextSibling(TreeItem item) const {
  if (!tree_ || !item) return TREE_NO_ITEM;
  QTreeWidgetItem* it = ItemOf(item);
  // Root items have no parent item, so their siblings are looked up in the tree itself. The last
  // of three has index 2; next is 3, not below the count, and the result is none.
  if (QTreeWidgetItem* parent = it->parent()) {
    const int next = parent->indexOfChild(it) + 1;
    return next < parent->childCount() ? HandleOf(parent->child(next)) : TREE_NO_ITEM;
  }
  const int next = tree_->indexOfTopLevelItem(it) + 1;
  return next < tree_->topLevelItemCount() ? HandleOf(tree_->topLevelItem(next)) : TREE_NO_ITEM;
}

TreeItem TreeCtrl::GetNextVisible(TreeItem item) const {
  if (!item) return TREE_NO_ITEM;
  QTreeWidgetItem* it = ItemOf(item);
  if (it->isExpanded() && it->childCount()) return HandleOf(it->child(0));
  // Climbs until some level has a following sibling. If B is the last child of A and root C
  // follows A, B has none, A gives C. A closed item's children are passed over.
  for (TreeItem at = item; at; at = GetParentItem(at)) {
    if (TreeItem next = GetNextSibling(at)) return next;
  }
  return TREE_NO_ITEM;
}

int TreeCtrl::RootCount() const { return tree_ ? tree_->topLevelItemCount() : 0; }

void TreeCtrl::Expand(TreeItem item, bool open) {
  if (!tree_ || !item) return;
  const QSignalBlocker quiet(tree_);
  ItemOf(item)->setExpanded(open);
}

bool TreeCtrl::IsExpanded(TreeItem item) const { return item && ItemOf(item)->isExpanded(); }

void TreeCtrl::SelectItem(TreeItem item) {
  if (!tree_) return;
  // Selecting the current item again neither notifies the parent nor scrolls.
  if (HandleOf(tree_->currentItem()) == item) return;
  tree_->setCurrentItem(ItemOf(item));
  if (item) tree_->scrollToItem(ItemOf(item));
}

TreeItem TreeCtrl::GetSelectedItem() const { return tree_ ? HandleOf(tree_->currentItem()) : TREE_NO_ITEM; }

void TreeCtrl::SortChildren(TreeItem item) {
  // Compares the text of column 0. TREE_NO_ITEM does nothing here, so root items keep their order.
  if (item) ItemOf(item)->sortChildren(0, Qt::AscendingOrder);
}

}  // namespace ui
