/*
 * Shows a single centred label on an otherwise transparent page. The label is made when the window
 * is created, and painting only repeats the background behind the page.
 */
#include "screens/page/not_available_pane.h"

#include "controls/base/control_paint.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/dc.h"

// Destroy runs in this body because m_Label still exists here; members are destroyed after it.
CNotAvailablePane::~CNotAvailablePane() { Destroy(); }

int CNotAvailablePane::OnCreate() {
  m_Label.Create(kNotAvailableText, NOT_AVAILABLE_LABEL_RECT, this, 0)
      ->SetFont(PAIR_FONT1_LIGHT_CYAN)
      ->SetBackColour(ui::kBlack)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBevel(true)
      ->Show(true);
  return 0;
}

ui::LRESULT CNotAvailablePane::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      // A transparent page: the view's background shows through.
      ui::PaintDC dc(this);
      PaintBehind(*this, dc);
      return 0;
    }
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
