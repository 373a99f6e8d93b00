#pragma once
// TreeCtrl: a tree of text items with expand buttons and lines, the selection always shown.
// It tells its parent of a new selection and of an item the user expanded with WM_NOTIFY
// (wParam: the control id, lParam: a TreeNotify valid during the call). Items are handles
// that stay valid until the item (or an ancestor) is deleted; deleting tells the parent
// nothing, even when the selection moves with it.
#include <cstdint>
#include <string>

#include "platform/ui/window.h"

class QTreeWidget;

namespace ui {

using TreeItem = uintptr_t;
constexpr TreeItem TREE_NO_ITEM = 0;

constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT TVN_SELCHANGED = 1;     // item: the new selection (TREE_NO_ITEM when none)
constexpr UINT TVN_ITEMEXPANDED = 2;   // item: the item the user opened
struct TreeNotify {
  UINT code;
  TreeItem item;
};

class TreeCtrl : public Window {
 public:
  TreeCtrl();
  ~TreeCtrl() override;

  bool Create(Window* parent, const Rect& rect, UINT id);

  // Adds an item as the last child of `parent`, or as the last root item.
  TreeItem InsertItem(const std::string& text, TreeItem parent = TREE_NO_ITEM);
  void DeleteItem(TreeItem item);
  void DeleteChildren(TreeItem item);
  void DeleteAllItems();

  std::string GetItemText(TreeItem item) const;
  // A text the caller keeps with the item (a drive's mount path).
  void SetItemData(TreeItem item, const std::string& data);
  std::string GetItemData(TreeItem item) const;

  TreeItem GetRootItem() const;   // the first root item
  TreeItem GetParentItem(TreeItem item) const;
  TreeItem GetChildItem(TreeItem item) const;   // the first child
  TreeItem GetNextSibling(TreeItem item) const;
  // The next item shown below this one (its ancestors all open).
  TreeItem GetNextVisible(TreeItem item) const;
  int RootCount() const;

  // Opens or closes an item; the program's own expanding tells the parent nothing.
  void Expand(TreeItem item, bool open);
  bool IsExpanded(TreeItem item) const;
  // Selects an item (TREE_NO_ITEM: none) and scrolls it into view; the parent hears of it.
  void SelectItem(TreeItem item);
  TreeItem GetSelectedItem() const;
  void SortChildren(TreeItem item);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Notify(UINT code, TreeItem item);
  QTreeWidget* tree_ = nullptr;
};

}  // namespace ui
