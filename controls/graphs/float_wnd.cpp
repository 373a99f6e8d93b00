/*
 * Small floating windows that each carry one picture: a dynamics, EQ, GEQ or effect graph. A
 * create method checks the kind, makes a frame at the origin, then puts the graph inside it as a
 * child. ShowAt places the frame, and Show makes it visible or hides it.
 */
#include "controls/graphs/float_wnd.h"

#include "controls/base/skin_host.h"
#include "platform/ui/cursor.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::Size kDynamicsSize{62, 62};
constexpr ui::Size kEqSize{86, 47};
constexpr ui::Size kGeqSize{120, 52};
constexpr ui::UINT kNoId = static_cast<ui::UINT>(-1);

// A null scene stays null whatever the offset, and a negative offset gives the start of the scene.
const uint8_t* SceneAt(int offset) {
  const uint8_t* scene = GetSkinHost().SceneImage();
  return scene && offset >= 0 ? scene + offset : scene;
}

}  // namespace

CCFloatWnd::CCFloatWnd() = default;
CCFloatWnd::~CCFloatWnd() { Destroy(); }

bool CCFloatWnd::CreateFrame(ui::Window* parent, ui::Size size) {
  return ui::Window::Create(parent, ui::Rect::FromSize(0, 0, size.cx, size.cy), 0, FLOAT_WND_STYLE, ui::gstrGraphClass);
}

// dataOffset matters for the dynamics kind only. False means an unsuitable kind or a frame that
// could not be made.
bool CCFloatWnd::Create(ui::Window* parent, int kind, int dataOffset, bool output, ui::UINT id) {
  if (kind == FLOAT_DYNAMICS) {
    if (!CreateFrame(parent, kDynamicsSize)) return false;
    m_DynaGraph.Create({0, 0}, this, SceneAt(dataOffset), DYNA_COMP_SMALL, id);
    return true;
  }
  if (kind != FLOAT_EQ || !CreateFrame(parent, kEqSize)) return false;
  const ui::Rect all = GetClientRect();
  const uint8_t* scene = SceneAt(0);
  if (output) {
    m_EqGraph.CreateKind5(all, this, scene, EQG_OUTPUT_TINY, id);
  } else {
    m_EqGraph.Create(all, this, scene, EqHpfRefs{scene, 0, scene, 0, scene}, EQG_INPUT_TINY, kNoId);
  }
  return true;
}

bool CCFloatWnd::CreateGeq(ui::Window* parent, int kind, const uint8_t* geq, const uint8_t* notch, ui::UINT id) {
  if (kind != FLOAT_GEQ || !CreateFrame(parent, kGeqSize)) return false;
  m_EqGraph.CreateSized({0, 0}, this, geq, notch, EQG_GEQ_DOTS, id);
  return true;
}

bool CCFloatWnd::CreateEffect(ui::Window* parent, int kind, int effectType) {
  if (kind != FLOAT_EFFECT || !CreateFrame(parent, EFFECT_PICTURE_SIZE)) return false;
  m_EffectGraph.Create({0, 0}, this, effectType, true, 0);
  return true;
}

// point counts from the tab strip's lower left corner: with the strip's left at 100 and bottom at
// 80, (10, 5) puts the window at (109, 84).
void CCFloatWnd::ShowAt(ui::Point point) {
  if (!IsCreated()) return;
  SetCursor(ui::ghGrabCursor);
  const ui::Rect strip = GetSkinHost().TabStripScreenRect();
  const ui::Rect r = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(point.x + strip.left - 1, point.y + strip.bottom - 1, r.Width(), r.Height()), true);
  BringToTop();
  UpdateWindow();
}

void CCFloatWnd::Show(int flag) { ShowWindow(flag == 1 ? ui::Show::Normal : ui::Show::Hide); }

ui::LRESULT CCFloatWnd::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::LRESULT result = ui::Window::WindowProc(msg, wParam, lParam);
  // A zero wParam means the application is being deactivated; hiding keeps the picture from
  // lingering over another one.
  if (msg == ui::WM_ACTIVATEAPP && wParam == 0) Show(0);
  return result;
}
