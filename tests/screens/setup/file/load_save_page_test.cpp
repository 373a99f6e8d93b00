// The LOAD / SAVE page through the program's composition: the real store offline with the
// simulation answering, the main view and its progress popup, files in a temporary folder.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/dialogs/progress_popup.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/records/library_layout.h"
#include "data/sync/event_numbers.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/ini_file.h"
#include "screens/library/store_popup.h"
#include "screens/setup/file/utility_file_page.h"
#include "sections/library/file_list_panel.h"
#include "tests/screens/setup/utility_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoadSavePageTest : public UtilityPageTest {
 protected:
  void SetUp() override {
    FileUtilitySettings::Get().Reset();
    // The UTILITY function may stand open from the start, so the folder is set first.
    shows = folder.Path() / "shows";
    fs::create_directories(shows);
    plat::IniWriteString(folder.Path() / FILE_SETTINGS_NAME, "CARD", "DRIVE", shows.string() + "/");
    UtilityPageTest::SetUp();
    page = OpenUtility<FUtilityFile>(UTILITY_PAGE_LOAD_SAVE);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    UtilityPageTest::TearDown();
    FileUtilitySettings::Get().Reset();
  }

  // SAVE with a name, the popup's OK taken as the store result, and the result awaited.
  void SaveAs(const char* name) {
    Press(page, FILE_SAVE_ID);
    ASSERT_NE(page->SavePopup(), nullptr);
    page->SavePopup()->SetTitle(name, 8);
    page->SendMessage(WMU_POPUP_RESULT, 0, STORE_RESULT_OK);
    ASSERT_TRUE(ServeUntil([&] { return page->ResultPopup() != nullptr; }));
  }
  std::string ResultText() const { return page->ResultPopup()->Line1().GetText(); }
  void DismissResult() {
    page->SendMessage(WMU_POPUP_RESULT, 0, 1);
    Serve(20);
  }
  int SelectedRow() const { return page->List().GetSelectedIndex(); }

  fs::path shows;
  FUtilityFile* page = nullptr;
};

TEST_F(LoadSavePageTest, SaveWritesTheFileSelectsItsRowAndReleasesTheLock) {
  EXPECT_EQ(page->Folder(), shows.string() + "/");
  EXPECT_TRUE(page->Command(FILE_SAVE_ID).IsEnabled());
  EXPECT_FALSE(page->Command(FILE_DELETE_ID).IsEnabled()) << "nothing listed yet";
  const int tcBefore = store->GetTcEventByte(0);

  SaveAs("SHOW1   ");
  EXPECT_EQ(ResultText(), "Saving completed.");
  EXPECT_TRUE(fs::exists(shows / "SHOW1.VX4"));
  ASSERT_EQ(page->List().GetFileCount(), 1);
  EXPECT_EQ(page->List().FindFile("SHOW1"), SelectedRow());
  EXPECT_FALSE(page->Command(FILE_LOAD_ID).IsEnabled()) << "locked until the message goes";
  EXPECT_NE(GetSkinHost().m_bOperationBusy.load(), 0);

  DismissResult();
  EXPECT_EQ(GetSkinHost().m_bOperationBusy.load(), 0);
  EXPECT_EQ(store->GetTcEventByte(0), tcBefore) << "the time-code source comes back";
  EXPECT_TRUE(page->Command(FILE_LOAD_ID).IsEnabled());
  EXPECT_EQ(FileUtilitySettings::Get().defaultFileName, "SHOW1");
}

TEST_F(LoadSavePageTest, AFailedOverwriteKeepsTheOldFileAndItsRow) {
  SaveAs("SHOW1   ");
  DismissResult();
  const std::string before = ReadAll(shows / "SHOW1.VX4");
  ASSERT_FALSE(before.empty());

  // A scene whose data file is gone cannot be written into the show.
  uint8_t* record = CurrentDataFiles()->SceneDirectoryRecord(10);
  record[kSceneDirStatusAt] = kStatusStored;
  sysfile::WriteLe16(record + kSceneDirFileNumberAt, 9999);
  SaveAs("SHOW1   ");
  EXPECT_EQ(ResultText(), "[ERROR] Couldn't write file!");
  EXPECT_EQ(ReadAll(shows / "SHOW1.VX4"), before);
  EXPECT_EQ(page->List().FindFile("SHOW1"), 0);
  DismissResult();
  EXPECT_EQ(GetSkinHost().m_bOperationBusy.load(), 0);
}

TEST_F(LoadSavePageTest, LoadAsksThenLoadsWithItsLogAndDeleteRemovesTheRow) {
  SaveAs("SHOW1   ");
  DismissResult();

  Press(page, FILE_LOAD_ID);
  ASSERT_NE(page->LoadConfirmation(), nullptr);
  EXPECT_STREQ(page->LoadConfirmation()->Line1().GetText(), "Will load \"SHOW1.VX4\".");
  EXPECT_EQ(page->LoadConfirmation()->GetClientRect().Width() >= 400, true);
  view.messages.clear();
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return page->ResultPopup() != nullptr; }));
  EXPECT_EQ(ResultText(), "Loading completed.");
  const std::string log = ReadAll(folder.Path() / FILE_LOAD_LOG);
  EXPECT_NE(log.find("***File Load Start.***"), std::string::npos);
  DismissResult();
  EXPECT_EQ(GetSkinHost().m_bOperationBusy.load(), 0);

  Press(page, FILE_DELETE_ID);
  ASSERT_NE(page->DeleteConfirmation(), nullptr);
  EXPECT_STREQ(page->DeleteConfirmation()->Line1().GetText(), "Will delete  \"SHOW1.VX4\"");
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_FALSE(fs::exists(shows / "SHOW1.VX4"));
  EXPECT_EQ(page->List().GetFileCount(), 0);
  EXPECT_EQ(page->ResultPopup(), nullptr) << "a delete that worked shows nothing";
}

TEST_F(LoadSavePageTest, TheListLeavesOutLongNamesAndMarksShortHeaders) {
  std::ofstream(shows / "SHORT.VX4") << "tiny";
  std::ofstream(shows / "ABCDEFGHI.VX4") << "long name";
  std::ofstream(shows / "NOTES.TXT") << "other";
  Press(page, FILE_SCAN_ID);
  ASSERT_EQ(page->List().GetFileCount(), 1);
  char name[16] = {}, type[24] = {}, comment[40] = {};
  uint64_t time = 0;
  ASSERT_TRUE(page->List().GetSelectedFile(name, type, comment, &time));
  EXPECT_EQ(std::string(name).substr(0, 5), "SHORT");
  EXPECT_EQ(std::string(type).substr(0, 7), "Illegal");
  EXPECT_FALSE(page->Command(FILE_LOAD_ID).IsEnabled());
  EXPECT_TRUE(page->Command(FILE_DELETE_ID).IsEnabled());
}

TEST_F(LoadSavePageTest, HeaderCaptionsFollowTheSortAndOutliveThePanel) {
  CCFileListPanel& list = page->List();
  list.SendMessage(WMU_CONTROL_CLICKED, FILE_LIST_ID + FILE_PANEL_HEADER + 2, 1);
  EXPECT_STREQ(list.Header(2).GetText(), "[DATE]/ SIZE");
  // The comment view keeps the date's bracket off the comment caption.
  list.SendMessage(ui::WM_HSCROLL, ui::MAKEWPARAM(ui::SB_LINEDOWN, 0), reinterpret_cast<ui::LPARAM>(&list.ColumnBar()));
  EXPECT_STREQ(list.Header(2).GetText(), "COMMENT");
  list.SendMessage(WMU_CONTROL_CLICKED, FILE_LIST_ID + FILE_PANEL_HEADER + 2, 1);
  EXPECT_STREQ(list.Header(2).GetText(), "[COMMENT]");

  CCFileListPanel next(FileUtilitySettings::Get().listView);
  next.Create({0, 0}, 4, page, FILE_LIST_ID + 100);
  EXPECT_STREQ(next.Header(2).GetText(), "[COMMENT]");
  EXPECT_STREQ(next.Header(0).GetText(), "FILE NAME");
  next.EndRefill(true);
  EXPECT_STREQ(next.Header(2).GetText(), "COMMENT");
}

TEST(FileResultTextTest, EveryResultEndsInAMessageOrReleasesTheLock) {
  EXPECT_STREQ(FileResultText(FILE_OP_SAVE, 3).text, "[ERROR] Couldn't write file!");
  EXPECT_STREQ(FileResultText(FILE_OP_LOAD, 7).text, "Loading aborted.");
  EXPECT_STREQ(FileResultText(FILE_OP_SAVE, 7).text, "Saving canceled.");
  EXPECT_EQ(FileResultText(FILE_OP_DELETE, 0).text, nullptr);
  EXPECT_EQ(FileResultText(FILE_OP_LOAD, 255).text, nullptr);
  // A result without its own text still ends in a message that can be dismissed.
  EXPECT_STREQ(FileResultText(FILE_OP_LOAD, 12).text, "[ERROR] Couldn't read file!");
  EXPECT_STREQ(FileResultText(FILE_OP_LOAD, 300).text, "[ERROR] Couldn't read file!");
}

}  // namespace
