#include "screens/processing/dynamics/dynamics_prm_pages.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kSectionTop = 0;
constexpr int kChannelLayout = 0;

bool OutputFunctionShown() {
  const int f = ShownFunction();
  return f >= FUNCTION_OUTPUT_FIRST && f <= FUNCTION_OUTPUT_LAST;
}

}  // namespace

CFDynaPrmPage::~CFDynaPrmPage() { m_pLibrary.reset(); }

void CFDynaPrmPage::RedrawParent() {
  ui::Window* parent = GetParent();
  ui::Window* target = parent ? parent : this;
  target->Invalidate(true);
  target->UpdateWindow();
}

void CFDynaPrmPage::OpenLibrary() {
  if (m_pLibrary) return;
  m_pLibrary = ProcessingLibrarySlot::Get().OpenLibrary(this, LibraryKind());
}

ui::LRESULT CFDynaPrmPage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: m_Section.Create(this, kSectionTop, kChannelLayout); return 0;
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      m_Section.Paint(dc);
      return 0;
    }
    case WMU_PAGE_REFRESH:
      // The controls made with the page painted before the page had laid out what lies behind
      // them (the key-in area's background): they paint again over the page as it is now.
      InvalidateWithDescendants(*this);
      GetSkinHost().RegisterPageFocus(&m_Section.TitleBar().SelButton(), 0);
      m_Section.OnPageActivate();
      return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == DYNA_LIBRARY_ID) {
        OpenLibrary();
      } else {
        m_Section.OnCtrlClick(static_cast<ui::UINT>(wParam), n);
      }
      return 0;
    case WMU_VALUE_CHANGED: m_Section.OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_POPUP_RESULT:
      m_pLibrary.reset();
      AfterLibraryClosed();
      RedrawParent();
      return 0;
    // The page paints the meter frames of one column or of a pair's two: invalidated before
    // the section shows the channel, it paints them anew before the see-through meters of a
    // column that appears take up what lies behind them, as on a refresh.
    case WMU_SEL_INPUT_CHANNEL:
      if (FollowsInputSelect()) {
        Invalidate(true);
        m_Section.OnInputSelect();
        RedrawParent();
      }
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (FollowsOutputSelect()) {
        Invalidate(true);
        m_Section.OnOutputSelect();
        RedrawParent();
      }
      return 0;
    case WMU_PAIRING_CHANGED:
      Invalidate(true);
      m_Section.OnChannelRefresh(a, n);
      RedrawParent();
      return 0;
    case WMU_AREA_COMMON_SETUP: m_Section.OnCommonSetupChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { m_Section.OnSceneBitChange(a, b); });
      return 0;
    case WMU_AREA_SCENE: m_Section.OnSceneChange(a, n); return 0;
    case WMU_AREA_NAME: m_Section.OnNameChange(a, n); return 0;
    case WMU_KEY: m_Section.OnCursorKey(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

// ---- COMP PRM -----------------------------------------------------------------------------

CFCompPrm::CFCompPrm() : CFDynaPrmPage(m_Comp) {}
CFCompPrm::~CFCompPrm() { Destroy(); }

ProcessingLibraryKind CFCompPrm::LibraryKind() const {
  return OutputFunctionShown() ? LIBRARY_OUTPUT_COMP : LIBRARY_INPUT_COMP;
}
bool CFCompPrm::FollowsInputSelect() const { return IsInputFunction(ShownFunction()); }
bool CFCompPrm::FollowsOutputSelect() const { return OutputFunctionShown(); }

// ---- GATE PRM -----------------------------------------------------------------------------

CFGatePrm::CFGatePrm() : CFDynaPrmPage(m_Gate) {}
CFGatePrm::~CFGatePrm() { Destroy(); }

// Closing the library re-reads the whole section, whether or not a recall happened.
void CFGatePrm::AfterLibraryClosed() { m_Gate.OnPageActivate(); }

ui::LRESULT CFGatePrm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_AREA_ENGINE_SETUP_BIT: m_Gate.OnEngineSetupBitChange(static_cast<int>(wParam)); return 0;
    case WMU_AREA_ENGINE_SETUP:
      m_Gate.OnEngineSetupChange(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    default: return CFDynaPrmPage::WindowProc(msg, wParam, lParam);
  }
}
