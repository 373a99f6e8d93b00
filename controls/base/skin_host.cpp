/*
 * Keeps the keyboard focus per window level and per page, and repaints the area around controls.
 * Controls are added to the current page's list, SetFocusId records where the focus is, and
 * RestoreFocus later looks the remembered id up among the counted ids of that list and searches on
 * from there for a control that can take it. The popup stack decides which level is current;
 * adding, registering and restoring do nothing while a popup is open.
 */
#include "controls/base/skin_host.h"

#include <algorithm>
#include <cstring>

#include "controls/base/popup_stack.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kAreaMargin = 2;   // pixels around a control that its repaint covers

// The control's rectangle grown by the margin, in the client coordinates of `target`.
ui::Rect AreaIn(const ui::Window* target, const ui::Window* control) {
  // The origin goes through screen coordinates because the control need not be a direct child of
  // the target. A client of 50 by 20 at (100, 40) gives (98, 38) with size 54 by 24.
  const ui::Rect client = control->GetClientRect();
  const ui::Point topLeft = target->ScreenToClient(control->ClientToScreen({0, 0}));
  return ui::Rect::FromSize(topLeft.x - kAreaMargin, topLeft.y - kAreaMargin, client.Width() + 2 * kAreaMargin,
                            client.Height() + 2 * kAreaMargin);
}

}  // namespace

SkinHost::SkinHost() { ResetFocusBookkeeping(); }

// The focused ids of the window levels and the main view are left as they are.
void SkinHost::ResetFocusBookkeeping() {
  pageFocusId_ = {};
  pageHomeId_ = {};
  pageFocusValue_ = {};
  for (auto& list : lists_) list.clear();
  alias_.fill(FOCUS_NO_ALIAS);
  nextFocusId_ = FOCUS_NO_NEXT_ID;
  restoreEnabled_ = true;
}

bool SkinHost::OnPageLevel() const { return GetTopPopupIndex() == PAGE_LEVEL; }

// An alias is followed one step only: with 3 naming 5 and 5 naming 7, page 3 uses list 5.
int SkinHost::ListIndex(int page) const {
  const int alias = alias_[static_cast<size_t>(page)];
  return alias >= 0 && alias < FOCUS_PAGE_COUNT ? alias : page;
}

const std::vector<ui::Window*>& SkinHost::FocusList() const {
  // The result is a reference, so an invalid page needs an empty list that outlives the call.
  static const std::vector<ui::Window*> none;
  const FocusPage at = CurrentPage();
  return at.valid ? lists_[static_cast<size_t>(ListIndex(at.page))] : none;
}

std::vector<ui::UINT> SkinHost::CountedIds(const std::vector<ui::Window*>& list) const {
  std::vector<ui::UINT> ids(list.size());
  ui::Window* previous = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    ui::Window* w = list[i];
    const bool continues = i > 0 && (w == nullptr || !w->IsCreated() || w == previous);
    // For a control with id 100, the entries control, gap, control count as 100, 101, 102: a gap
    // does not replace the previous control. A different live control starts again from its own
    // id, and a null first entry counts as 0.
    ids[i] = continues ? ids[i - 1] + 1 : (w ? w->GetDlgCtrlID() : 0);
    if (w && w->IsCreated()) previous = w;
  }
  return ids;
}

void SkinHost::AddFocusControl(ui::Window* control) {
  const FocusPage at = CurrentPage();
  if (!OnPageLevel() || !at.valid) return;
  std::vector<ui::Window*>& list = lists_[static_cast<size_t>(ListIndex(at.page))];
  if (list.size() >= FOCUS_LIST_MAX) return;
  // Repeats are kept on purpose, since each further entry of the same control stands for the next
  // id.
  list.push_back(control);
}

void SkinHost::RemoveFocusControl(ui::Window* control) {
  // Every list is searched, as the control may stand in the list of a page that is not current.
  for (auto& list : lists_) std::replace(list.begin(), list.end(), control, static_cast<ui::Window*>(nullptr));
}

void SkinHost::SetFocusId(ui::UINT id) {
  const int level = GetTopPopupIndex();
  focusIds_[static_cast<size_t>(level)] = id;
  const FocusPage at = CurrentPage();
  // While a screen is being built, focus changes must not overwrite the id remembered for the
  // page.
  if (level != PAGE_LEVEL || ui::gbScreenChanging || !at.valid) return;
  // A non-zero value from RegisterPageFocus pins the remembered id.
  if (pageFocusValue_[at.function][at.page] == 0) pageFocusId_[at.function][at.page] = id;
}

ui::UINT SkinHost::GetFocusId() const { return focusIds_[static_cast<size_t>(GetTopPopupIndex())]; }

void SkinHost::RegisterPageFocus(ui::Window* control, int value) {
  const FocusPage at = CurrentPage();
  if (!OnPageLevel() || !at.valid) return;
  if (control == nullptr) {
    pageFocusId_[at.function][at.page] = 0;
    pageHomeId_[at.function][at.page] = 0;
    pageFocusValue_[at.function][at.page] = 0;
    return;
  }
  // The first id stays until a null control clears it, so later registrations cannot displace it.
  if (pageFocusId_[at.function][at.page] != 0) return;
  pageFocusId_[at.function][at.page] = control->GetDlgCtrlID();
  pageHomeId_[at.function][at.page] = control->GetDlgCtrlID();
  pageFocusValue_[at.function][at.page] = value;
}

ui::UINT SkinHost::GetPageFocusId() const {
  const FocusPage at = CurrentPage();
  return OnPageLevel() && at.valid ? pageFocusId_[at.function][at.page] : 0;
}

void SkinHost::ClearFocusList(int n) {
  if (n < 0 || n >= FOCUS_PAGE_COUNT) return;
  // Clears list n itself, even if page n was using another list through its alias.
  lists_[static_cast<size_t>(n)].clear();
  alias_[static_cast<size_t>(n)] = FOCUS_NO_ALIAS;
}

void SkinHost::SetFocusListAlias(int n, int m) {
  if (n < 0 || n >= FOCUS_PAGE_COUNT || m < 0 || m >= FOCUS_PAGE_COUNT) return;
  alias_[static_cast<size_t>(n)] = m;
}

void SkinHost::SetNextFocusId(int id) { nextFocusId_ = id; }

bool SkinHost::EnableFocusRestore() {
  restoreEnabled_ = true;
  return RestoreFocus();
}

ui::Window* SkinHost::FindFocusableControl(int start, int i) const {
  const std::vector<ui::Window*>& list = FocusList();
  const int count = static_cast<int>(list.size());
  if (count == 0 || start < 0 || start >= count || i < 0 || i >= count) return nullptr;
  const FocusPage at = CurrentPage();
  const ui::UINT home = at.valid ? pageHomeId_[at.function][at.page] : 0;
  do {
    ui::Window* w = list[static_cast<size_t>(i)];
    // The page's home control is accepted even while hidden.
    if (w && w->IsCreated() && (w->IsWindowVisible() || w->GetDlgCtrlID() == home)) return w;
    i = i + 1 < count ? i + 1 : 0;
  } while (i != start);
  // With four entries, start 2 and i 2 try 2, 3, 0, 1; start 0 and i 2 try only 2 and 3.
  return nullptr;
}

bool SkinHost::RestoreFocus() {
  const FocusPage at = CurrentPage();
  if (!OnPageLevel() || ui::gbScreenChanging || !restoreEnabled_ || !at.valid) return false;
  ui::UINT target = pageFocusId_[at.function][at.page];
  if (nextFocusId_ != FOCUS_NO_NEXT_ID) {
    target = static_cast<ui::UINT>(nextFocusId_);
    // The override serves one attempt and is used up even if no entry matches it.
    nextFocusId_ = FOCUS_NO_NEXT_ID;
  }
  const std::vector<ui::Window*>& list = FocusList();
  const std::vector<ui::UINT> ids = CountedIds(list);
  // A gap (a control gone) only keeps the count going; it never matches.
  int index = -1;
  for (size_t i = 0; i < list.size() && index < 0; ++i) {
    if (ids[i] == target && list[i] && list[i]->IsCreated()) index = static_cast<int>(i);
  }
  if (index < 0) return false;
  // The matching entry may be hidden; the search then moves on, and the control found is recorded
  // under its own id instead of the target.
  ui::Window* control = FindFocusableControl(index, index);
  if (!control) return false;
  // The focused id is in place before the focus moves, so that a grid taking the focus puts its
  // cursor on the cell the id names and not on one a stale id names; and it is set again after,
  // because a control taking the focus records its own id where a grid's entry stands for a cell.
  const ui::UINT id = control == list[static_cast<size_t>(index)] ? target : control->GetDlgCtrlID();
  SetFocusId(id);
  control->SetFocus();
  SetFocusId(id);
  return true;
}

// The buffer must hold METER_IMAGE_BYTES bytes; the plain host fills it with zeros.
void SkinHost::CopyMeterImage(uint8_t* out) const { std::memset(out, 0, METER_IMAGE_BYTES); }

void InvalidateControlAreaIn(ui::Window* parent, ui::Window* control) {
  // A null parent is accepted, but the control must not be null.
  if (!parent || !parent->IsCreated() || !control->IsCreated()) return;
  parent->InvalidateRect(AreaIn(parent, control), true);
}

void InvalidateControlArea(ui::Window* control) { InvalidateControlAreaIn(GetSkinHost().MainView(), control); }

void RepaintSurroundings(ui::Window* control) {
  if (GetTopPopupIndex() == PAGE_LEVEL) {
    InvalidateControlArea(control);
  } else {
    InvalidateControlAreaIn(control->GetParent(), control);
  }
  control->Invalidate(true);
}
