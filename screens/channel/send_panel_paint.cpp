/*
 * Draws fixed line art with black and white pens at pixel offsets from a rectangle or corner the
 * caller gives; the last pen used stays selected in the DC.
 */
#include "screens/channel/send_panel_paint.h"

namespace {

constexpr int kRowLines[] = {17, 106, 195, 284};   // below the title and each row of sends
constexpr int kColumnLines[] = {85, 171};
constexpr int kPanelRight = 171;
constexpr int kFootTop = 285;
constexpr int kFootBottom = 363;
constexpr int kNameTop = 346;
constexpr int kNameBottom = 362;

}  // namespace

// One unbroken stroke: black from top right by top left to bottom left, then white from there back
// to the start. The order of the lines decides each edge's colour.
void DrawSunkenSection(ui::DC& dc, const ui::Rect& r, ui::COLORREF back) {
  dc.FillSolidRect(r, back);
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.MoveTo(r.right, r.top);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.right, r.top);
}

void DrawSendPanelGrid(ui::DC& dc, ui::Point o) {
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  for (int dy : kRowLines) {
    dc.MoveTo(o.x + 1, o.y + dy);
    dc.LineTo(o.x + kPanelRight, o.y + dy);
  }
  // The columns run from 17 to 284, three rows of 89 pixels.
  for (int dx : kColumnLines) {
    dc.MoveTo(o.x + dx, o.y + kRowLines[0]);
    dc.LineTo(o.x + dx, o.y + kRowLines[3]);
  }
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  // This frame has no top edge; the last white row line lies one pixel above it.
  dc.MoveTo(o.x, o.y + kFootTop);
  dc.LineTo(o.x, o.y + kFootBottom);
  dc.LineTo(o.x + kPanelRight, o.y + kFootBottom);
  dc.LineTo(o.x + kPanelRight, o.y + kFootTop);
  dc.MoveTo(o.x + 1, o.y + kNameTop);
  dc.LineTo(o.x + 1, o.y + kNameBottom);
  dc.LineTo(o.x + kPanelRight - 1, o.y + kNameBottom);
  dc.LineTo(o.x + kPanelRight - 1, o.y + kNameTop);
  dc.LineTo(o.x + 1, o.y + kNameTop);
}
