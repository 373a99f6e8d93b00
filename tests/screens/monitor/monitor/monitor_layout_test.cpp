// Places of MONITOR controls that were once a pixel or a window size off: each row
// names a control (by id, or by caption for labels without one) and its rectangle in its
// parent's client coordinates, right and bottom exclusive.
#include <cstring>

#include "controls/text/text_draw.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"

namespace {

struct PlaceRow {
  int function;
  int tab;
  ui::UINT id;            // 0: find the control by caption
  const char* caption;    // the n-th window with this caption, n = `nth`
  int nth;
  ui::Rect rect;
};

// Rows: CUE/SOLO trim knobs, ST OUT DIGITAL name and unit labels.
constexpr PlaceRow kPlaceRows[] = {
    {FUNCTION_MONITOR, MONITOR_PAGE_CUE_SOLO, 1294, nullptr, 0, {11, 37, 61, 87}},
    {FUNCTION_MONITOR, MONITOR_PAGE_CUE_SOLO, 1296, nullptr, 0, {11, 37, 61, 87}},
    {FUNCTION_MONITOR, MONITOR_PAGE_CUE_SOLO, 1295, nullptr, 0, {14, 37, 63, 87}},
    {FUNCTION_MONITOR, MONITOR_PAGE_ST_OUT_DIGITAL, 0, "STEREO OUT A", 0, {32, 49, 127, 64}},
    {FUNCTION_MONITOR, MONITOR_PAGE_ST_OUT_DIGITAL, 0, "bit", 1, {192, 102, 215, 117}},
};

ui::Window* FindByCaption(ui::Window& root, const char* caption, int& nth) {
  for (ui::Window* child : root.Children()) {
    const auto* text = dynamic_cast<const CCTextDraw*>(child);
    if (text && text->GetText() && std::strcmp(text->GetText(), caption) == 0 && nth-- == 0) return child;
    if (ui::Window* found = FindByCaption(*child, caption, nth)) return found;
  }
  return nullptr;
}

class MonitorLayoutTest : public MonitorPageTest {};

TEST_F(MonitorLayoutTest, ControlsStandWhereTheLayoutPutsThem) {
  for (const PlaceRow& row : kPlaceRows) {
    Open(row.function, row.tab);
    ui::Window* page = view.PageTab().GetCurrentPage();
    ASSERT_NE(page, nullptr) << row.function << "/" << row.tab;
    int nth = row.nth;
    ui::Window* control = row.id ? page->FindDescendant(row.id) : FindByCaption(*page, row.caption, nth);
    ASSERT_NE(control, nullptr) << row.id << " " << (row.caption ? row.caption : "");
    const ui::Rect r = control->GetWindowRect();
    EXPECT_EQ(r, row.rect) << row.id << " " << (row.caption ? row.caption : "") << ": " << r.left << "," << r.top
                           << "," << r.right << "," << r.bottom;
  }
}

}  // namespace
