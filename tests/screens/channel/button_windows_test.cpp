// The buttons of the channel list window, the send operation popup and the data copy popup
// stand where their layouts write them: each rectangle is inclusive, so each window reaches one
// pixel past its right and bottom edges, and neighbours that share an edge overlap by it.
#include <gtest/gtest.h>

#include <vector>

#include "screens/channel/copy/data_copy_popup.h"
#include "screens/channel/send_operation_popup.h"
#include "sections/channel/channel_list_select.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class ButtonWindowsTest : public ChannelPageTest {};

TEST_F(ButtonWindowsTest, EachButtonCoversItsInclusiveRectangle) {
  ui::Window owner;
  owner.Create(&view, {0, 0, 10, 10}, 0);
  CCChannelListSelect list;
  list.Create(418, 88, &view, 1524, CHANNEL_LIST_DESTINATION);
  const char* const texts[] = {"ALL PRE", nullptr};
  CPSendOperation send(&owner, 0, "SEND", "", texts);
  CPDataCopy copy(&owner, DATA_COPY_CHANNEL, "CH 1", "", "CH 2", "");

  // Rows: the button, and its rectangle as the layout writes it (left, top, right, bottom).
  struct Row {
    const char* name;
    const CCButton* button;
    ui::Rect rect;
  };
  std::vector<Row> rows = {
      {"SET ALL", &list.SetAllButton(), {228, 5, 298, 23}},
      {"CLEAR ALL", &list.ClearAllButton(), {228, 23, 298, 41}},
      {"ALL", &list.AllPortsButton(), {143, 278, 223, 292}},
      {"NONE", &list.NoPortsButton(), {143, 294, 223, 308}},
      {"send OK", &send.OkButton(), {158, 251, 238, 276}},
      {"send CANCEL", &send.CancelButton(), {43, 251, 123, 276}},
      {"copy CANCEL", &copy.CancelButton(), {63, 174, 127, 198}},
      {"copy OK", &copy.OkButton(), {166, 174, 230, 198}},
  };
  for (int r = 0; r < CHANNEL_LIST_PORT_ROWS; ++r) rows.push_back({"port", &list.PortButton(r), {143, 64 + 17 * r, 223, 80 + 17 * r}});
  for (const Row& row : rows) {
    const ui::Rect& p = row.rect;
    EXPECT_EQ(row.button->GetWindowRect(), (ui::Rect{p.left, p.top, p.right + 1, p.bottom + 1})) << row.name << " " << p.top;
  }
  list.Destroy();
  owner.Destroy();
}

}  // namespace
