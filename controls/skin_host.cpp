/*
 * Supplies the default host, which keeps a focus order for the page and one remembered control id
 * per window level, and the helpers that repaint the area around a control. Callers reach the
 * current host through GetSkinHost, and the helpers ask it for the main view. The open popup level
 * decides which focus id is used and which window is invalidated.
 */
#include "controls/skin_host.h"

#include <algorithm>
#include <cstring>

#include "controls/popup_stack.h"

namespace {

constexpr int kAreaMargin = 2;   // pixels around a control that its repaint covers

SkinHost& PlainHost() {
  static SkinHost host;
  return host;
}

// Null means that the plain host answers.
std::atomic<SkinHost*> gInstalledHost{nullptr};

bool CanTakeFocus(const ui::Window* w) { return w->IsCreated() && w->IsWindowEnabled() && w->IsWindowVisible(); }

// The control's rectangle grown by the margin, in the client coordinates of `target`.
ui::Rect AreaIn(const ui::Window* target, const ui::Window* control) {
  const ui::Rect client = control->GetClientRect();
  // Going through screen coordinates works even when the control is not a direct child of
  // `target`.
  const ui::Point topLeft = target->ScreenToClient(control->ClientToScreen({0, 0}));
  // A 20 by 10 control gives a 24 by 14 area starting 2 pixels up and left.
  return ui::Rect::FromSize(topLeft.x - kAreaMargin, topLeft.y - kAreaMargin, client.Width() + 2 * kAreaMargin,
                            client.Height() + 2 * kAreaMargin);
}

}  // namespace

void SkinHost::AddFocusControl(ui::Window* control) {
  if (GetTopPopupIndex() != PAGE_LEVEL || focusList_.size() >= kFocusListMax) return;
  focusList_.push_back(control);
}

void SkinHost::SetFocusId(ui::UINT id) { focusIds_[GetTopPopupIndex()] = id; }

ui::UINT SkinHost::GetFocusId() const { return focusIds_[GetTopPopupIndex()]; }

bool SkinHost::RestoreFocus() {
  if (GetTopPopupIndex() != PAGE_LEVEL || focusList_.empty()) return false;
  const ui::UINT id = focusIds_[PAGE_LEVEL];
  auto start = std::find_if(focusList_.begin(), focusList_.end(), [id](ui::Window* w) { return w->GetDlgCtrlID() == id; });
  // An id no longer in the list starts the search at the first control.
  const size_t first = start == focusList_.end() ? 0 : static_cast<size_t>(start - focusList_.begin());
  for (size_t n = 0; n < focusList_.size(); ++n) {
    // Wraps around: with 5 controls and the remembered one at 3, the order is 3, 4, 0, 1, 2.
    ui::Window* w = focusList_[(first + n) % focusList_.size()];
    if (CanTakeFocus(w)) {
      w->SetFocus();
      focusIds_[PAGE_LEVEL] = w->GetDlgCtrlID();
      return true;
    }
  }
  return false;
}

void SkinHost::CopyMeterImage(uint8_t* out) const { std::memset(out, 0, METER_IMAGE_BYTES); }

// Without this, RestoreFocus would call into a destroyed window.
void SkinHost::RemoveFocusControl(ui::Window* control) { std::erase(focusList_, control); }

SkinHost& GetSkinHost() {
  SkinHost* host = gInstalledHost.load();
  return host ? *host : PlainHost();
}

void SetSkinHost(SkinHost* host) { gInstalledHost = host; }

void InvalidateControlAreaIn(ui::Window* parent, ui::Window* control) {
  if (!parent || !parent->IsCreated() || !control->IsCreated()) return;
  parent->InvalidateRect(AreaIn(parent, control), true);
}

// Does nothing while the host has no main view, as the callee checks for null.
void InvalidateControlArea(ui::Window* control) { InvalidateControlAreaIn(GetSkinHost().MainView(), control); }

void RepaintSurroundings(ui::Window* control) {
  if (GetTopPopupIndex() == PAGE_LEVEL) {
    InvalidateControlArea(control);
  } else {
    InvalidateControlAreaIn(control->GetParent(), control);
  }
  control->Invalidate(true);
}
