/*
 * Implements a container window that passes its children's notifications up to its own parent, and
 * a small window that shows one of a shared set of bitmaps. The container paints all of itself
 * while erasing, by a table indexed by fill mode, so its paint handler draws nothing. In
 * see-through modes the pixels come from the parent, which is why showing or moving such a
 * container also invalidates what it holds. Setters return the object for chaining, and those that
 * need a window do nothing before Create.
 */
#include "controls/base/group_panel.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/dc.h"

namespace {

constexpr ui::UINT kTitleLabelId = 65535;
constexpr int kTitleTop = 1, kTitleBottom = 14;
constexpr int kTitleRaisedTop = 2;

// What each fill mode paints: the fill (none for see-through) and whether a frame follows.
struct FillRule {
  bool fill;
  bool ownColour;
  bool frame;
};
// Indexed by GroupFillMode, so the rows must stay in the order of that enum. Mode 5, for example,
// fills with the panel's own colour and adds the frame.
constexpr std::array<FillRule, 6> kFillRules = {{
    {true, false, false},
    {true, false, true},
    {true, true, false},
    {false, false, false},
    {false, false, true},
    {true, true, true},
}};

// The title heights of the pairs that set one; other pairs keep the label's size.
struct TitleHeight {
  int pair;
  int height;
};
// With pair 18 the title runs from y = 2 to y = 21. Each pair may appear once, as the lookup does
// not stop at the first match.
constexpr TitleHeight kTitleHeights[] = {{0, 11}, {9, 14}, {10, 14}, {15, 14}, {18, 19},
                                         {29, 31}, {30, 31}, {31, 31}, {32, 31}};

// The notifications a panel hands on to its parent unchanged.
constexpr ui::UINT kRelayed[] = {WMU_CONTROL_CLICKED, WMU_VALUE_CHANGED,   WMU_LABEL_CLICKED,     WMU_POPUP_RESULT,
                                 WMU_GRAPH_CLICKED,   WMU_BUTTON_COMMAND,  WMU_FADER_CHANGED,     WMU_LIST_SELECT,
                                 WMU_CONTROL_FOCUS,   WMU_SELECTMAP_CHANGED, WMU_SELECTMAP_RANGE, WMU_CELL_LABEL};

bool IsRelayed(ui::UINT msg) { return std::find(std::begin(kRelayed), std::end(kRelayed), msg) != std::end(kRelayed); }

// Gives the whole subtree one state and remembers none, so a control disabled on its own comes
// back enabled when its panel is enabled.
void EnableDescendants(ui::Window& window, bool enabled) {
  for (ui::Window* child : window.Children()) {
    child->EnableWindow(enabled);
    EnableDescendants(*child, enabled);
  }
}

// Whether the control that holds the focus lies inside root. The focus id alone does not settle
// it: a cell grid's focus id names its cell, which is no window's id past the first cell.
bool HoldsFocusInside(const ui::Window& root, ui::UINT focusId) {
  if (focusId != 0 && root.FindDescendant(focusId) != nullptr) return true;
  // Climbs from the focused window until a parent is root. Focus on root itself therefore does not
  // count, only focus on something inside it.
  for (const ui::Window* w = ui::Window::GetFocus(); w; w = w->GetParent()) {
    if (w->GetParent() == &root) return true;
  }
  return false;
}

// The two picture sets by index.
constexpr std::array<std::array<int, PICTURE_COUNT>, 2> kPictureIds = {{
    {611, 602, 603, 604, 605, 606, 607, 608, 609, 610, 601},
    {864, 866, 867, 868, 869, 870, 871, 872, 873, 874, 875},
}};
std::array<std::array<ui::Bitmap, PICTURE_COUNT>, 2>& Pictures() {
  // Created on first call and shared by all picture panels, whose constructor fills it.
  static std::array<std::array<ui::Bitmap, PICTURE_COUNT>, 2> pictures;
  return pictures;
}

}  // namespace

// The title label is a member and is destroyed before the base class, so the window has to come
// down here, while the label still exists.
CCGroupPanel::~CCGroupPanel() { Destroy(); }

// The fields are set before the window is made because OnCreate reads the title and its flag. A
// null title is stored as 40 blanks and gets no label; one of 45 characters keeps its first 40.
CCGroupPanel* CCGroupPanel::Create(const char* title, const ui::Rect& rect, ui::Window* parent, ui::UINT id, int fillMode) {
  m_ptOrigin = {rect.left, rect.top};
  m_nFillMode = fillMode;
  m_bHasTitle = title != nullptr;
  m_strTitle = title ? std::string(title).substr(0, GROUP_PANEL_TITLE_MAX) : std::string(GROUP_PANEL_TITLE_MAX, ' ');
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_CLIPSIBLINGS);
  return this;
}

int CCGroupPanel::OnCreate() {
  if (!m_bHasTitle) return 0;
  const ui::Rect client = GetClientRect();
  m_TitleLabel.Create(m_strTitle.c_str(), {client.left, client.top + kTitleTop, client.right, client.top + kTitleBottom}, this,
                      kTitleLabelId);
  SetTitleFont(PAIR_FONT1_WHITE);
  return 0;
}

// A pair without a row in the height table changes only the font: after pair 29 has made the label
// 31 high, such a pair leaves it at 31.
CCGroupPanel* CCGroupPanel::SetTitleFont(int pair) {
  if (!m_bHasTitle || !m_TitleLabel.IsCreated()) return this;
  m_TitleLabel.SetFont(pair);
  for (const TitleHeight& row : kTitleHeights) {
    if (row.pair != pair) continue;
    // Only the width is taken from the current rectangle; the label moves to the left edge and one
    // pixel below the place OnCreate gave it.
    const ui::Rect at = m_TitleLabel.GetWindowRect();
    m_TitleLabel.SetRect(ui::Rect::FromSize(0, kTitleRaisedTop, at.Width(), row.height), true);
  }
  return this;
}

CCGroupPanel* CCGroupPanel::SetTitle(const char* text) {
  if (m_bHasTitle && m_TitleLabel.IsCreated()) m_TitleLabel.SetText(text);
  return this;
}

CCGroupPanel* CCGroupPanel::SetTitleAlign(int horizontal, int vertical) {
  if (m_bHasTitle && m_TitleLabel.IsCreated()) m_TitleLabel.SetAlign(horizontal, vertical);
  return this;
}

// Sets the fill colour, which only modes 2 and 5 use. The frame is black in each framed mode.
CCGroupPanel* CCGroupPanel::SetFrameColour(ui::COLORREF colour) {
  m_crFill = colour;
  return this;
}

CCGroupPanel* CCGroupPanel::SetFillMode(int mode) {
  m_nFillMode = mode;
  return this;
}

CCGroupPanel* CCGroupPanel::Show(bool visible) {
  if (!IsCreated()) return this;
  // Both answers are needed before ShowControl runs, since it hides the window and updates
  // m_bVisible.
  const bool focusInside = !visible && HoldsFocusInside(*this, GetSkinHost().GetFocusId());
  const bool appearing = visible && !m_bVisible;
  // The last argument turns off the focus return in ShowControl: here the focus may sit on a
  // control deep inside, so the panel does that itself on the next line.
  ShowControl(*this, m_bVisible, visible, ui::Show::Normal, false);
  if (focusInside) GetSkinHost().RestoreFocus();
  // A see-through panel and what it holds last took their pixels from what lay behind them
  // then: a page may have drawn other frames there while the panel was hidden.
  if (appearing && IsSeeThrough()) InvalidateWithDescendants(*this);
  return this;
}

CCGroupPanel* CCGroupPanel::MoveTo(ui::Point origin, bool redraw) {
  m_ptOrigin = origin;
  if (!IsCreated()) return this;
  // Must come before the move, while the window still marks the area it is about to leave.
  if (redraw) InvalidateControlArea(this);
  const ui::Rect at = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(origin.x, origin.y, at.Width(), at.Height()), redraw);
  // What a see-through panel holds copied what lay behind it at the old place.
  if (redraw && IsSeeThrough() && (at.left != origin.x || at.top != origin.y)) InvalidateWithDescendants(*this);
  return this;
}

// The controls inside follow through the WM_ENABLE case of WindowProc, not from here.
CCGroupPanel* CCGroupPanel::Enable(bool enabled) {
  if (IsCreated()) EnableWindow(enabled);
  return this;
}

// A mode outside the table counts as see-through, matching what OnEraseBackground paints for it.
// Mode 4 counts too, although it draws a frame.
bool CCGroupPanel::IsSeeThrough() const {
  return m_nFillMode < 0 || m_nFillMode >= static_cast<int>(kFillRules.size()) ||
         !kFillRules[static_cast<size_t>(m_nFillMode)].fill;
}

// wParam carries a pointer to the device context. Returns 1 once the background is painted and 0
// when there is no context.
int CCGroupPanel::OnEraseBackground(ui::WPARAM wParam) {
  auto* dc = reinterpret_cast<ui::DC*>(wParam);
  if (!dc) return 0;
  const ui::Rect client = GetClientRect();
  // Keeps a mode outside 0 to 5 from indexing past the table; SetFillMode stores any value
  // unchecked.
  if (m_nFillMode < 0 || m_nFillMode >= static_cast<int>(kFillRules.size())) {
    PaintBehind(*this, *dc);
    return 1;
  }
  const FillRule& rule = kFillRules[static_cast<size_t>(m_nFillMode)];
  if (rule.fill) {
    dc->FillSolidRect(client, rule.ownColour ? m_crFill : GROUP_PANEL_DEFAULT_FILL);
  } else {
    PaintBehind(*this, *dc);
  }
  // Drawn last, or the fill would cover it.
  if (rule.frame) dc->FrameRect(client, ui::kBlack);
  return 1;
}

ui::LRESULT CCGroupPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // Relayed messages go up with wParam and lParam unchanged, so a page still sees the values the
  // control sent even through several nested panels. The sender gets 0, whatever the parent
  // answers.
  if (IsRelayed(msg)) {
    if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
    return 0;
  }
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_ERASEBKGND: return OnEraseBackground(wParam);
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);   // the erase painted everything
      return 0;
    }
    case ui::WM_ENABLE: EnableDescendants(*this, wParam != 0); return 0;
    case ui::WM_HSCROLL:
    case ui::WM_VSCROLL:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

CCPanel::CCPanel() {
  // The static's initialiser runs once, when the first picture panel is constructed, so later
  // panels load nothing.
  static const bool loaded = [] {
    for (size_t set = 0; set < kPictureIds.size(); ++set)
      for (size_t i = 0; i < PICTURE_COUNT; ++i) Pictures()[set][i] = ui::Bitmap::FromResource(kPictureIds[set][i]);
    return true;
  }();
  (void)loaded;
}

CCPanel::~CCPanel() { Destroy(); }

CCPanel* CCPanel::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_ptOrigin = origin;
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, PICTURE_PANEL_SIZE, PICTURE_PANEL_SIZE), id,
                     ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP);
  return this;
}

CCPanel* CCPanel::SetPicture(uint8_t value) {
  m_byPicture = value;
  RedrawNow(*this);
  return this;
}

// Hides before invalidating, so that the parent repaints the area with the panel already gone.
CCPanel* CCPanel::Show(bool visible) {
  if (!IsCreated()) return this;
  ShowWindow(visible ? ui::Show::Normal : ui::Show::Hide);
  if (!visible) InvalidateControlArea(this);
  return this;
}

CCPanel* CCPanel::MoveTo(ui::Point origin, bool redraw) {
  m_ptOrigin = origin;
  if (!IsCreated()) return this;
  if (redraw) InvalidateControlArea(this);
  MoveWindow(ui::Rect::FromSize(origin.x, origin.y, PICTURE_PANEL_SIZE, PICTURE_PANEL_SIZE), redraw);
  return this;
}

void CCPanel::OnPaint() {
  ui::PaintDC dc(this);
  // 0x83 selects set 1, index 3, which is resource 868; 0x0A selects set 0, index 10, resource
  // 601. 0x0B gives index 11, past the set, and shows the parent's pixels.
  const size_t set = (m_byPicture & PICTURE_SET_BIT) ? 1 : 0;
  const size_t index = m_byPicture & static_cast<uint8_t>(~PICTURE_SET_BIT);
  if (index >= PICTURE_COUNT) {
    PaintBehind(*this, dc);
    return;
  }
  const ui::Bitmap& picture = Pictures()[set][index];
  if (!picture.IsNull()) dc.DrawBitmap(picture, 0, 0);
}

ui::LRESULT CCPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // Claims the erase as done, because OnPaint draws the picture or the parent's pixels itself.
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
