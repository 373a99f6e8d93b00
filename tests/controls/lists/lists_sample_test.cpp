// Renders the lists on sample pages to PNG in the build's test-output folder, for a person to
// look at: a grid with its cursor cross, a range-selected list, a library list with markers,
// a sorted file list, the event list with a late delay, and the scene list in its three
// column sets with a READ ONLY badge (also 3x enlargements).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/lists/cell_grid.h"
#include "controls/lists/event_list.h"
#include "controls/lists/file_list.h"
#include "controls/lists/lib_browser.h"
#include "controls/lists/lib_list.h"
#include "controls/lists/list.h"
#include "platform/ui/dc.h"
#include "tests/controls/lists/list_data_fixture.h"

namespace {

// Paints a flat dark grey behind the lists and leaves every other message to RecordingWindow.
class SamplePage : public RecordingWindow {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    if (msg == ui::WM_PAINT) {
      ui::PaintDC dc(this);
      dc.FillSolidRect(GetClientRect(), 0x3A3A3A);
      return 0;
    }
    return RecordingWindow::WindowProc(msg, w, l);
  }
};

// Creating the folder again does no harm when it exists, so each caller can ask for a path without
// any set-up order.
std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}

// Each source pixel becomes a 3 by 3 block, since x / 3 drops the remainder: zoom columns 6 to 8
// all read column r.left + 2. The rectangle must lie inside the shot. A failed save ends only this
// helper, and the calling test goes on.
void SaveZoom(const ui::Bitmap& shot, const ui::Rect& r, const std::string& name) {
  ui::Bitmap zoom = ui::Bitmap::Colour(r.Width() * 3, r.Height() * 3);
  for (int y = 0; y < zoom.Height(); ++y) {
    for (int x = 0; x < zoom.Width(); ++x) zoom.SetPixel(x, y, shot.GetPixel(r.left + x / 3, r.top + y / 3));
  }
  ASSERT_TRUE(zoom.SavePng(OutputPath(name)));
}

class ListsSampleTest : public ListDataTest {
 protected:
  void FillScenes() {
    const char* titles[] = {"OPENING", "BAND A", "PIANO SOLO", "INTERVAL", "ACT 2", "FINALE"};
    for (int s = 0; s < 40; ++s) {
      // Scene 2 gets attribute 2, scene 4 gets 4, scenes 6, 13, 20, 27 and 34 get 0, and the rest
      // get 1, so each attribute appears near the top of the list.
      const int attribute = s == 2 ? 2 : s == 4 ? 4 : s % 7 == 6 ? 0 : 1;
      // The links repeat with different periods, so neighbouring rows differ. Scene 9 alone has
      // the high bit set in its name link, 0x84.
      data.StoreScene(s, titles[s % 6], attribute, s % 5, (s * 3) % 7, s == 9 ? 0x80 | 4 : s % 3);
      auto& r = data.directory[static_cast<size_t>(s)];
      const uint8_t comment[] = {'V', 'O', 'C', ' ', 'M', 'I', 'X', 0xFE, 0xAC, 0xC1, 0x05, 0xFE, 0xA9, 42};
      // The fill comes first so that the bytes after the 14 copied below hold 0xFE and not the
      // zeros the record started with.
      std::memset(r.data() + kSceneDirCommentAt, 0xFE, kCommentSize);
      std::memcpy(r.data() + kSceneDirCommentAt, comment, sizeof comment);
      // The literal has 19 characters and a terminator, so kTimeTextSize must not exceed 20 or the
      // copy reads past it.
      std::memcpy(r.data() + kSceneDirTimeAt, "2026/12/17 21:30:05", kTimeTextSize);
    }
  }
  // Events without a trigger here keep the 255 mark from the host's constructor. Scene 12 is
  // stored because the actions of events 0 and 10 carry 12 in their low bits.
  void FillEvents() {
    data.StoreScene(12, "INTRO", 1);
    data.SetTrigger(0, {0x00, 0, 0, 0});
    data.SetAction(0, 0x4000 | 12);
    data.SetTrigger(1, {0x20, 0, 0, 25});
    data.SetAction(1, 0x8000);
    data.SetTrigger(2, {0x00, 0, 0, 2});
    data.SetAction(2, 0x4000 | 1200);
    data.SetTrigger(3, {0x40, 0, 0, 0});
    data.SetAction(3, 0xC000);
    data.SetTrigger(10, {0, 0, 10, 0});
    data.SetAction(10, 0x4000 | 12);
    data.SetTrigger(11, {0x20, 0, 0, 30});
    data.SetAction(11, 0x4000 | 15);
    data.SetTrigger(12, {0, 0, 12, 0});
    data.SetAction(12, 0x0000);
    // SetWord changes the stored bytes, which SetCommonSetupWord would only log; 3 is stored as 0
    // at address 40 and 3 at 41.
    data.SetWord(40, 3);
    data.SetWord(120, 5);
  }
};

TEST_F(ListsSampleTest, RendersTheListsForAPersonToLookAt) {
  FillEvents();
  SamplePage page;
  page.Create(nullptr, {0, 0, 1030, 650}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  host_.SetMainView(&page);

  CCCellGrid grid;
  grid.Create({10, 10}, &page, 24, 8, 2000, 0);
  // The pattern shifts from row to row: row 0 marks columns 0, 5, 10, 15 and 20, and row 1 marks
  // 3, 8, 13, 18 and 23.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 24; ++c)
      if ((c + 2 * r) % 5 == 0) grid.SetCell(c, r, 1, false);
  grid.SetRowMarker(6);
  // One small grid per mark style.
  CCCellGrid styles[GRID_MARK_STYLES];
  for (int m = 0; m < GRID_MARK_STYLES; ++m) {
    styles[m].Create({10 + 80 * m, 160}, &page, 4, 1, 2200 + 10 * m, m);
    for (int c = 0; c < 4; ++c) styles[m].SetCell(c, 0, 1, false);
  }

  CCList list;
  list.Create({440, 10, 740, 10 + 20 + 20 * 8 + 1}, 8, &page, 2300, true, false);
  list.AddColumn("No.", 50, 1);
  list.AddColumn("DESTINATION", 230, 0);
  for (int i = 0; i < 20; ++i) list.AddRow(("0" + std::to_string(i) + ".0").c_str(), i % 3 ? "ACT" : "EMPTY");
  // The first call turns range mode on, then the start and the end are placed. The end is one past
  // the last row, so start 2 and end 6 cover rows 2 to 5.
  list.SetRangeEnd(1, LIST_TOP_AUTO, false);
  list.SetSelection(2, LIST_TOP_AUTO, false, true);
  list.SetRangeEnd(6, LIST_TOP_AUTO, false);

  CCLibList lib;
  lib.Create({760, 10}, 12, 0, 99, &page, 2400);
  const char* libTitles[] = {"INITIAL DATA", "VOCAL MIC", "DRUM KIT", "GUITAR AMP", "BASS DI", "", "KEYS"};
  for (int i = 0; i < 7; ++i) {
    // Room for three digits and the terminator, which is enough for numbers up to 999.
    char number[4];
    std::snprintf(number, sizeof number, "%03d", i);
    lib.AddItem(i == 0 ? 2 : i == 3 ? 4 : i == 5 ? 0 : 1, number, libTitles[i]);
  }
  lib.SetSel(3, LIST_TOP_AUTO, false);

  CCFileList files;
  files.Create({10, 200}, 10, &page, 2500);
  const char* names[] = {"SHOW", "rehears", "BACKUP", "MATINEE", "TOUR26", "OLDSHOW"};
  const char* types[] = {"ALL", "SCENE", "COMPOSITE", "ALL", "MIDI", "OLD Ver."};
  for (int i = 0; i < 6; ++i) {
    // Dates and sizes both rise with i, from 1536 bytes on the 1st to 14331 bytes on the 6th,
    // while the names are in no order, so sorting by name visibly moves the rows.
    const uint64_t t = MakeFileTime(2026, 12, 1 + i, 10 + i, 5 * i, 2 * i);
    files.AddFile(names[i], types[i], "TOUR 2026", &t, 1536u * (i + 1) + 1023u * i, false);
  }
  files.SetSelection(3);
  files.SortByColumn(0);

  CCEventList events;
  events.Create({460, 290}, &page, 1572);
  // The flag and the event number 5 share one argument.
  events.SetSel(EVENT_SELECT_KEEP_FOCUS | 5u, LIST_TOP_AUTO, true);
  events.EnableRows(false, 15);

  // The focus last: the grid shows its cursor cross only while it has it.
  grid.SetCursor(9, 4, false);
  // Lets the pending paints run before the page is grabbed.
  ui::Application::ProcessEvents(20);
  const ui::Bitmap shot = page.Grab();
  ASSERT_TRUE(shot.SavePng(OutputPath("lists_sample.png")));
  SaveZoom(shot, {0, 0, 430, 185}, "lists_zoom_grid.png");
  SaveZoom(shot, {750, 0, 1020, 280}, "lists_zoom_library.png");
  SaveZoom(shot, {455, 285, 790, 480}, "lists_zoom_events.png");
  std::printf("lists: %s\n", OutputPath("lists_sample.png").c_str());
  // The grid's cursor cross is red left of and above the cursor.
  EXPECT_EQ(shot.GetPixel(10 + 1 + 20, 10 + 1 + 17 * 4 + 7), 0x0000FFu);
}

TEST_F(ListsSampleTest, RendersTheSceneListInItsThreeColumnSets) {
  FillScenes();
  SamplePage page;
  page.Create(nullptr, {0, 0, 780, 3 * 268}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  host_.SetMainView(&page);
  ui::Bitmap sheet = ui::Bitmap::Colour(780, 3 * 268);
  ui::DC out(sheet);
  // Every pass builds its own browser, which is destroyed before the next one is created. It ends
  // at y 265, so the top 268 rows of the page hold all of it, and they are copied to y 0, 268 and
  // 536 of the sheet.
  for (int set = 0; set < 3; ++set) {
    CCLibBrowser browser;
    // Set before Create, so that the browser is built with this column set.
    SceneListState().columnSet = set;
    browser.Create({5, 3, 775, 3 + 39 + 17 * 13 + 2}, &page, 1556);
    browser.Select(3, 0, set == 0);
    ui::Application::ProcessEvents(20);
    const ui::Bitmap shot = page.Grab();
    out.BitBlt(0, set * 268, 780, 268, shot, 0, 0, ui::SRCCOPY);
  }
  ASSERT_TRUE(sheet.SavePng(OutputPath("lists_scene_browser.png")));
  SaveZoom(sheet, {0, 0, 420, 140}, "lists_zoom_scenes.png");
  // The third strip starts at y 536, so this enlarges its top 140 rows.
  SaveZoom(sheet, {200, 268 * 2, 620, 268 * 2 + 140}, "lists_zoom_scene_events.png");
  std::printf("scene list: %s\n", OutputPath("lists_scene_browser.png").c_str());
}

}  // namespace
