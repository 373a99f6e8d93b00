// The LOAD / SAVE page through the program's composition: the real store offline with the
// simulation answering, the main view and its progress popup, files in a temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/dialogs/progress_popup.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/records/data_file_names.h"
#include "data/records/library_layout.h"
#include "data/sync/event_numbers.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/system_file/system_file_loader.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/file_io.h"
#include "platform/sys/ini_file.h"
#include "screens/library/store_popup.h"
#include "screens/page/function_captions.h"
#include "screens/setup/file/file_utility_focus.h"
#include "screens/setup/file/utility_file_page.h"
#include "platform/sys/drives.h"
#include "screens/setup/file/drive_select_popup.h"
#include "screens/setup/file/file_viewer_popup.h"
#include "sections/library/file_list_panel.h"
#include "sections/support/fitted_path.h"
#include "tests/screens/setup/utility_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChannel1Fader = 2988;   // CH 1's fader in a scene image
constexpr int kSceneKindByte = 55;     // 1, 2 or 4; a load's range check mends anything else
constexpr uint8_t kSceneKind = 1, kMendedSceneKind = 3;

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
    plat::IniWriteString(folder.Path() / FILE_SETTINGS_NAME, "CARD", "DRIVE", StartFolder());
    UtilityPageTest::SetUp();
    page = OpenUtility<FUtilityFile>(UTILITY_PAGE_LOAD_SAVE);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    UtilityPageTest::TearDown();
    FileUtilitySettings::Get().Reset();
  }

  // A whole save or load writes and syncs some 1,600 files: on a machine whose cores and disk
  // are busy that takes far longer than an echo, so its result has a bound of its own.
  bool ResultShown() {
    return ServeUntil([&] { return page->ResultPopup() != nullptr; }, 30000);
  }
  // SAVE with a name, the popup's OK taken as the store result, and the result awaited.
  void SaveAs(const char* name) {
    Press(page, FILE_SAVE_ID);
    ASSERT_NE(page->SavePopup(), nullptr);
    page->SavePopup()->SetTitle(name, 8);
    page->SendMessage(WMU_POPUP_RESULT, 0, STORE_RESULT_OK);
    ASSERT_TRUE(ResultShown());
  }
  std::string ResultText() const { return page->ResultPopup()->Line1().GetText(); }
  void DismissResult() {
    page->SendMessage(WMU_POPUP_RESULT, 0, 1);
    Serve(20);
  }
  int SelectedRow() const { return page->List().GetSelectedIndex(); }
  virtual std::string StartFolder() const { return shows.string() + "/"; }
  // A header that holds nothing.
  static sysfile::MainHeader EmptyHeader(uint8_t version = sysfile::kFormatVersionWritten) {
    sysfile::MainHeader h{};
    for (int n = 0; n < FILE_NUMBERED_CATEGORIES; ++n) sysfile::SetHeaderPair(h, n, {sysfile::kAbsent, sysfile::kAbsent});
    for (int n = FILE_NUMBERED_CATEGORIES; n < FILE_CATEGORY_COUNT; ++n) sysfile::SetHeaderFlag(h, n, sysfile::kFlagNotIncluded);
    h[sysfile::kOffFormatVersion] = version;
    return h;
  }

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

TEST_F(LoadSavePageTest, UtilityOpenedAgainListsTheFolderOnItsNewPage) {
  SaveAs("SHOW1   ");
  DismissResult();
  Open(FUNCTION_INPUT_CH_VIEW, 0);
  page = OpenUtility<FUtilityFile>(UTILITY_PAGE_LOAD_SAVE);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->List().GetFileCount(), 1);
  EXPECT_EQ(page->List().FindFile("SHOW1"), 0);
  for (ui::UINT id : {FILE_LOAD_ID, FILE_DELETE_ID, FILE_VIEW_ID}) EXPECT_TRUE(page->Command(id).IsEnabled()) << id;
}

TEST_F(LoadSavePageTest, OnlyTheTimeCodeRecallBitsGateSaveAndLoadAtOnce) {
  ASSERT_EQ(page->List().GetFileCount(), 0);
  ASSERT_FALSE(page->Command(FILE_LOAD_ID).IsEnabled());
  ASSERT_TRUE(page->Command(FILE_SAVE_ID).IsEnabled());
  // The echoes reach the view in order: once the Console Setup write is back, the page has
  // had both bit changes.
  const size_t before = view.consoleSetupWrites.size();
  store->SetTcEventBit(0, 0, 1);
  store->SetTcEventBit(0, 1, 1);
  store->SetConsoleSetupWord(CS_SELECTED_SCENE, store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0), 0);
  ASSERT_TRUE(ServeUntil([&] { return view.consoleSetupWrites.size() > before; }));
  EXPECT_FALSE(page->Command(FILE_LOAD_ID).IsEnabled()) << "no file listed";
  store->SetTcEventBit(0, 5, 1);
  EXPECT_TRUE(ServeUntil([&] { return !page->Command(FILE_SAVE_ID).IsEnabled(); })) << "time-code recall on";
}

// A bit message may name several bits: one that takes in bit 5 re-gates as bit 5 alone does.
TEST_F(LoadSavePageTest, ABitMessageNamingSeveralBitsReGatesOnAnyRecallBit) {
  ASSERT_TRUE(page->Command(FILE_SAVE_ID).IsEnabled());
  SaveImage(view, "load_save.png");
  store->m_abyTcEvent[0] |= 1 << 5;   // as written, its notice still to come
  BitChangeInfo below{3, 2};   // bits 3-4
  page->SendMessage(WMU_AREA_TC_EVENT_BIT, 0, reinterpret_cast<ui::LPARAM>(&below));
  EXPECT_TRUE(page->Command(FILE_SAVE_ID).IsEnabled());
  BitChangeInfo across{4, 2};   // bits 4-5
  page->SendMessage(WMU_AREA_TC_EVENT_BIT, 0, reinterpret_cast<ui::LPARAM>(&across));
  EXPECT_FALSE(page->Command(FILE_SAVE_ID).IsEnabled());
  store->m_abyTcEvent[0] &= ~(1 << 5);
}

TEST_F(LoadSavePageTest, ScanHoldsTheDriveButtonBackForAMomentWithoutHoldingTheScreen) {
  Press(page, FILE_SCAN_ID);
  Press(page, FILE_DRIVE_ID);
  EXPECT_EQ(page->DriveSelect(), nullptr) << "right after SCAN";
  Serve(500);
  EXPECT_TRUE(ServeUntil([&] {
    Press(page, FILE_DRIVE_ID);
    return page->DriveSelect() != nullptr;
  }));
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

// What a save cut off by a kill left beside the shows goes when the folder is listed; a
// temporary whose writer still runs (this process) stays.
TEST_F(LoadSavePageTest, ListingTheFolderRemovesTheTemporariesOfSavesThatWereCutOff) {
  SaveAs("SHOW1   ");
  DismissResult();
  const pid_t killed = fork();
  if (killed == 0) {
    fs::path temporary;
    _exit(plat::CreateWriteTemporary(shows / "SHOW2.VX4", temporary) < 0);
  }
  ASSERT_GT(killed, 0);
  int status = -1;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_EQ(status, 0);
  fs::path live;
  const int fd = plat::CreateWriteTemporary(shows / "SHOW3.VX4", live);
  ASSERT_GE(fd, 0);
  close(fd);

  Press(page, FILE_SCAN_ID);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(shows)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{live.filename().string(), "SHOW1.VX4"}));
  EXPECT_EQ(page->List().GetFileCount(), 1);
  fs::remove(live);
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
  ASSERT_TRUE(ResultShown());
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

// What the console was told of the load: the values of its EVT_INIT_REQ events since `since`.
std::vector<uint8_t> InitRequests(const testsupport::TestInterface& library, size_t since) {
  std::vector<uint8_t> values;
  for (const std::vector<uint8_t>& m : library.SentTo(AREA_EVENT, since)) {
    if ((m[LINK_OFS_ADDRESS] << 8 | m[LINK_OFS_ADDRESS + 1]) == EVT_INIT_REQ) values.push_back(m[LINK_OFS_DATA]);
  }
  return values;
}

// A show of another system configuration (a second engine): the load asks the console (here
// the simulation) to initialise, and the popup waits for its answer, which brings the show's
// engine flags and then the completion.
TEST_F(LoadSavePageTest, ALoadOfAnotherSystemConfigurationRunsTheConsolesInitialisation) {
  store->m_abyCommonSetup[CM_SYSTEM] = 0x01;
  SaveAs("DUAL    ");
  DismissResult();
  store->m_abyCommonSetup[CM_SYSTEM] = 0x00;
  const size_t sent = library->Sent().size();
  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(ResultText(), "Loading completed.");
  EXPECT_EQ(InitRequests(*library, sent), (std::vector<uint8_t>{INIT_REQ_LOADED, INIT_REQ_APPLIED}))
      << "the console's side of the handshake";
  EXPECT_EQ(store->GetCommonSetupByte(CM_SYSTEM), 0x01) << "the show's engines";
  const std::string log = ReadAll(folder.Path() / FILE_LOAD_LOG);
  const size_t asked = log.find("[PC]EventRecv: EVT_INIT_REQ = 0");
  const size_t completed = log.find("[PC]Start InitializeComplete Function");
  ASSERT_NE(asked, std::string::npos);
  ASSERT_NE(completed, std::string::npos);
  EXPECT_LT(asked, completed) << "the completion waited for the console";
  EXPECT_EQ(view.FileProgress(), nullptr);
}

// A whole show of the same system configuration: it brings a setup, so the console still takes
// it through its initialisation, and the completion marks the scene, unit, patch and name
// data it replaced as changed.
TEST_F(LoadSavePageTest, ALoadMarksWhatItReplacedAndTheConsoleTakesItsSetup) {
  SaveAs("SHOW1   ");
  DismissResult();
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  const size_t sent = library->Sent().size();
  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(ResultText(), "Loading completed.");
  EXPECT_EQ(InitRequests(*library, sent), (std::vector<uint8_t>{INIT_REQ_LOADED, INIT_REQ_APPLIED}));
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] & 0x0F, 0x0F) << "scene, unit, patch and name changed";
  EXPECT_EQ(store->GetLoadChangeMask(), 0) << "the completion consumed the marks";
}

// A load that cannot write its library files puts everything back: the show's other system
// configuration does not reach the console, and nothing is marked changed.
TEST_F(LoadSavePageTest, ALoadThatCannotWriteItsFilesChangesNothingOfTheRunningSystem) {
  store->m_abyCommonSetup[CM_SYSTEM] = 0x01;
  SaveAs("DUAL    ");
  DismissResult();
  store->m_abyCommonSetup[CM_SYSTEM] = 0x00;
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  // A folder where the new effect library would be written stops the load after the merge.
  const fs::path blocker = DataFilePath(store->m_szAppDir, "Data\\Lib") / "Effect.dat.new";
  fs::create_directories(blocker / "in-the-way");
  const size_t sent = library->Sent().size();
  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  const bool shown = ResultShown();
  fs::remove_all(blocker);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ResultText(), "[ERROR] Couldn't write file!");
  Serve(50);
  EXPECT_EQ(InitRequests(*library, sent), std::vector<uint8_t>{});
  EXPECT_EQ(store->GetCommonSetupByte(CM_SYSTEM), 0x00);
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] & 0x0F, 0);
}

// The show's setup was saved while another function and page were shown; the LOAD / SAVE page
// stays on screen, and so the top bar and the remembered page go by what is shown.
TEST_F(LoadSavePageTest, ALoadedSetupNamingAnotherFunctionLeavesTheTopBarOnTheShownOne) {
  uint8_t* console = store->m_abyConsoleSetup[0];
  console[CS_FUNCTION] = FUNCTION_SCENE;
  console[CS_FUNCTION_PAGE + FUNCTION_UTILITY] = 0;
  SaveAs("OTHER   ");
  DismissResult();
  console[CS_FUNCTION] = FUNCTION_UTILITY;
  console[CS_FUNCTION_PAGE + FUNCTION_UTILITY] = UTILITY_PAGE_LOAD_SAVE;

  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(ResultText(), "Loading completed.");
  EXPECT_EQ(console[CS_FUNCTION], FUNCTION_UTILITY);
  EXPECT_EQ(console[CS_FUNCTION_PAGE + FUNCTION_UTILITY], UTILITY_PAGE_LOAD_SAVE);
  EXPECT_EQ(std::string(view.TopBar().FunctionLabel().GetText()), FunctionNameTable[FUNCTION_UTILITY]);
  DismissResult();
  EXPECT_EQ(view.PageTab().Current(), UTILITY_PAGE_LOAD_SAVE);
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

TEST_F(LoadSavePageTest, ViewerShowsTheHeldCategoriesAndTheirNumbers) {
  sysfile::MainHeader old = EmptyHeader(4);
  sysfile::SetHeaderPair(old, 0, {10, 999});
  sysfile::SetHeaderPair(old, 4, {5, 20});   // an old file always holds the old range
  sysfile::SetHeaderFlag(old, sysfile::kKindSetup, sysfile::kFlagIncluded);
  sysfile::SetHeaderPair(old, 11, {150, 0x2000});   // a number past what may be chosen
  const std::string path = "/home/someone/shows/of/this/year/SHOW1.VX4";
  CPFileViewer viewer(path, old, page);
  ASSERT_TRUE(viewer.IsCreated());
  EXPECT_EQ(viewer.NameLabel().GetText(), path.substr(0, 3) + ".." + path.substr(path.size() - 19));

  struct Row {
    int category;
    bool mark;
    const char* from;
    const char* to;
  };
  for (const Row& r : {Row{0, true, "01.0", "99.9"}, Row{4, true, "001", "099"}, Row{1, false, "  ", "  "},
                       Row{11, true, "072", "199"}, Row{sysfile::kKindSetup, true, "", ""},
                       Row{sysfile::kKindMidi, false, "", ""}}) {
    EXPECT_EQ(viewer.Mark(r.category).IsCreated(), r.mark) << r.category;
    if (r.mark) {
      EXPECT_EQ(viewer.Mark(r.category).BitmapId(), 157);
    }
    EXPECT_STREQ(viewer.FromCell(r.category).GetText(), r.from) << r.category;
    EXPECT_STREQ(viewer.ToCell(r.category).GetText(), r.to) << r.category;
  }
  EXPECT_EQ(viewer.FromCell(sysfile::kKindTc).BackColour(), 0x848484u);
  EXPECT_EQ(viewer.FromCell(0).BackColour(), 0xFFFFE7u);
  // Only files before format 5 use the old ranges.
  sysfile::MainHeader current = old;
  current[sysfile::kOffFormatVersion] = sysfile::kFormatVersionWritten;
  EXPECT_FALSE(UseOldFormatRange(current, 4));
  EXPECT_TRUE(UseOldFormatRange(old, 4));
  EXPECT_FALSE(UseOldFormatRange(old, 1)) << "not held";
  CPFileViewer fresh(path, current, page);
  EXPECT_STREQ(fresh.FromCell(4).GetText(), "005");
  EXPECT_STREQ(fresh.FromCell(11).GetText(), "150");
  EXPECT_STREQ(fresh.ToCell(11).GetText(), "  ") << "past the numbers that may be chosen";
}

TEST_F(LoadSavePageTest, ViewOpensTheViewerOfTheSelectedFileAndEscEndsIt) {
  SaveAs("SHOW1   ");
  DismissResult();
  Press(page, FILE_VIEW_ID);
  ASSERT_NE(page->Viewer(), nullptr);
  EXPECT_TRUE(page->Viewer()->Mark(0).IsCreated()) << "a whole save holds the scenes";
  EXPECT_TRUE(page->Viewer()->Mark(sysfile::kKindMidi).IsCreated());
  page->SendMessage(WMU_KEY, KEY_ESC, 0);   // the page hands the key on
  ASSERT_TRUE(ServeUntil([&] { return page->Viewer() == nullptr; }));
}

// The drive chooser over a prepared drive: the temporary folder mounted as a disk.
class DriveSelectTest : public LoadSavePageTest {
 protected:
  void SetUp() override {
    drive = folder.Path() / "drive";
    fs::create_directories(drive / "music" / "live" / "tour");
    fs::create_directories(drive / "other");
    const fs::path table = folder.Path() / "mounts";
    std::ofstream(table) << "/dev/vx4e-disk " << drive.string() << " " << MountType() << " rw 0 0\n";
    plat::SetMountTableForTesting(table);
    LoadSavePageTest::SetUp();
  }
  void TearDown() override {
    LoadSavePageTest::TearDown();
    plat::SetMountTableForTesting({});
  }
  std::string StartFolder() const override { return drive.string() + "/music/live/"; }
  virtual const char* MountType() const { return "ext4"; }
  ui::TreeItem Child(ui::TreeItem item, const std::string& name) {
    CCDriveTree& tree = page->DriveSelect()->Tree();
    for (ui::TreeItem c = tree.GetChildItem(item); c; c = tree.GetNextSibling(c)) {
      if (tree.GetItemText(c) == name) return c;
    }
    return ui::TREE_NO_ITEM;
  }
  fs::path drive;
};

TEST_F(DriveSelectTest, OpensOnTheFolderSeesNewFoldersAndOkChangesThePagesFolder) {
  const std::string live = StartFolder();
  ASSERT_EQ(page->Folder(), live);
  Press(page, FILE_DRIVE_ID);
  CPDriveSelect* popup = page->DriveSelect();
  ASSERT_NE(popup, nullptr);
  CCDriveTree& tree = popup->Tree();
  ASSERT_EQ(tree.RootCount(), 1);
  const ui::TreeItem root = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(root), "(" + drive.string() + "/)");
  const ui::TreeItem music = Child(root, "music");
  ASSERT_NE(music, ui::TREE_NO_ITEM);
  const ui::TreeItem liveItem = Child(music, "live");
  ASSERT_EQ(tree.GetSelectedItem(), liveItem);
  EXPECT_TRUE(tree.IsExpanded(root));
  EXPECT_TRUE(tree.IsExpanded(music));
  EXPECT_EQ(popup->ChosenPath(), live);
  EXPECT_EQ(std::string(popup->Label().GetText()), DriveSelectLabel + ShortenedPath(live, DRIVE_SELECT_PATH_CHARS));
  EXPECT_NE(Child(liveItem, "tour"), ui::TREE_NO_ITEM);

  // A folder made while the popup is open shows up.
  fs::create_directory(drive / "music" / "live" / "encore");
  EXPECT_TRUE(ServeUntil([&] { return Child(liveItem, "encore") != ui::TREE_NO_ITEM; }));

  tree.SelectItem(Child(root, "other"));
  EXPECT_EQ(popup->ChosenPath(), drive.string() + "/other/");
  Press(popup, DRIVE_SELECT_POPUP_ID + DRIVE_SELECT_OK);
  ASSERT_TRUE(ServeUntil([&] { return page->DriveSelect() == nullptr; }));
  EXPECT_EQ(page->Folder(), drive.string() + "/other/");
  EXPECT_EQ(plat::IniReadString(folder.Path() / FILE_SETTINGS_NAME, "CARD", "DRIVE", "", 2047), page->Folder());
  EXPECT_TRUE(page->DriveWatchRunning());
}

// The folder label holds far fewer characters than a path: it shows the head, two dots and
// the folder's own name whole, within its width (centred whole, both ends were cut and the
// end ran under the drive button), on opening and after a DRIVE SELECT.
TEST_F(DriveSelectTest, TheFolderLabelShowsTheFoldersOwnNameWhole) {
  const auto expectShows = [&](const std::string& path, const std::string& end) {
    SCOPED_TRACE(path);
    const CCLabel& label = page->FolderLabel();
    CCTextDraw whole = label;
    whole.SetText(path.c_str());
    ASSERT_GT(whole.TextWidth(), label.GetClientRect().Width()) << "the path must need shortening";
    const std::string shown = label.GetText();
    EXPECT_EQ(shown.substr(0, 5), path.substr(0, 3) + "..");
    EXPECT_TRUE(path.ends_with(shown.substr(5))) << shown;
    EXPECT_TRUE(shown.ends_with(end)) << shown;
    EXPECT_LE(label.TextWidth(), label.GetClientRect().Width() - 2) << shown;
  };
  expectShows(page->Folder(), "live/");
  Press(page, FILE_DRIVE_ID);
  CPDriveSelect* popup = page->DriveSelect();
  ASSERT_NE(popup, nullptr);
  CCDriveTree& tree = popup->Tree();
  tree.SelectItem(Child(Child(Child(tree.GetRootItem(), "music"), "live"), "tour"));
  Press(popup, DRIVE_SELECT_POPUP_ID + DRIVE_SELECT_OK);
  ASSERT_TRUE(ServeUntil([&] { return page->DriveSelect() == nullptr; }));
  ASSERT_GE(page->Folder().size(), 40u);
  expectShows(page->Folder(), "tour/");
}

TEST_F(DriveSelectTest, CancelLeavesThePagesFolder) {
  const std::string before = page->Folder();
  ASSERT_EQ(before, StartFolder());
  Press(page, FILE_DRIVE_ID);
  ASSERT_NE(page->DriveSelect(), nullptr);
  page->DriveSelect()->Tree().SelectItem(page->DriveSelect()->Tree().GetRootItem());
  page->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->DriveSelect() == nullptr; }));
  EXPECT_EQ(page->Folder(), before);
  EXPECT_EQ(plat::IniReadString(folder.Path() / FILE_SETTINGS_NAME, "CARD", "DRIVE", "", 2047), before);
}

// The same drive as a disc: a folder that cannot be read there is a drive error.
class DiscDriveSelectTest : public DriveSelectTest {
 protected:
  const char* MountType() const override { return "iso9660"; }
};

TEST_F(DiscDriveSelectTest, AnUnreadableFolderOnADiscShowsTheDriveErrorWithItsLongIdleTime) {
  Press(page, FILE_DRIVE_ID);
  CPDriveSelect* popup = page->DriveSelect();
  ASSERT_NE(popup, nullptr);
  const ui::TreeItem other = Child(popup->Tree().GetRootItem(), "other");
  ASSERT_NE(other, ui::TREE_NO_ITEM);
  fs::remove_all(drive / "other");
  popup->Tree().SelectItem(other);
  ASSERT_NE(popup->ErrorPopup(), nullptr);
  EXPECT_EQ(popup->ErrorPopup()->Title(), "Drive Select Error");
  EXPECT_GT(popup->ErrorPopup()->IdleCount(), POPUP_DEFAULT_IDLE_SECONDS);
  EXPECT_LE(popup->ErrorPopup()->IdleCount(), 20000);
}

TEST_F(LoadSavePageTest, TheFreeSpaceFollowsChangesOfTheFolder) {
  page->FreeLabel().SetText("stale");
  std::ofstream(shows / "NOTES.TXT") << "a change of the folder";
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->FreeLabel().GetText()).ends_with(" Free"); }));
}

TEST_F(LoadSavePageTest, AFolderGoneWhileThePageWasHiddenShowsWhenItIsShownAgain) {
  page->ShowWindow(ui::Show::Hide);
  fs::remove_all(shows);
  // Time for the hidden watcher to take the notice and go back to sleep.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  page->FreeLabel().SetText("stale");
  page->ShowWindow(ui::Show::Normal);
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->FreeLabel().GetText()) == "  -----.-KB Free"; }));
}

TEST_F(LoadSavePageTest, ASaveEndingWith255StillClosesTheProgressAndReleasesTheLock) {
  // A loaded setup may remember another page than the one on screen: the page is told all the same.
  store->m_abyConsoleSetup[0][CS_FUNCTION_PAGE + FUNCTION_UTILITY] = 0;
  view.SendMessage(WMU_FILE_PROGRESS_OPEN, 1, 0);
  GetSkinHost().m_bOperationBusy = 1;
  store->m_nFileResult = 255;
  view.PostMessage(WMU_INITIALIZE_COMPLETE, 0, 0);
  // The progress popup closes after the lock is released.
  ASSERT_TRUE(ServeUntil([&] { return GetSkinHost().m_bOperationBusy.load() == 0 && view.FileProgress() == nullptr; }));
  EXPECT_EQ(page->ResultPopup(), nullptr) << "255 ends without a message";
}

// A link time-out while a load runs writes its cause and closes every popup, the load's
// progress among them: the page is told that the load has no result yet (255), not the
// time-out's cause (1, which reads as "File not found!"), so it shows nothing of its own and
// lets the operation lock go.
TEST_F(LoadSavePageTest, ALinkErrorDuringALoadTellsThePageNothingWasLoaded) {
  view.SendMessage(WMU_FILE_PROGRESS_OPEN, 1, 0);
  view.SendMessage(WMU_FILE_PROGRESS_TEXT, sysfile::kProgressTextStart, 0);
  GetSkinHost().m_bOperationBusy = 1;
  store->m_nFileResult = sysfile::kResultAborted;
  store->m_nTransferResult = TRANSFER_CAUSE_TIMEOUT;
  view.CloseAllPopups();
  ASSERT_TRUE(ServeUntil([&] { return view.FileProgress() == nullptr; }));
  EXPECT_EQ(page->LastResult(), sysfile::kResultAborted);
  EXPECT_EQ(page->ResultPopup(), nullptr);
  EXPECT_EQ(GetSkinHost().m_bOperationBusy.load(), 0);
}

// Scenes 10 to 69 stored, each with its data file: the current scene with CH 1's fader at
// `fader` and `sceneKind` at byte 55, under `title`. After the second of them a load or save
// has many blocks to go.
constexpr int kFirstScene = 10, kSceneCount = 60;
void StoreScenes(CSystemData& store, uint8_t fader, uint8_t sceneKind, const char* title) {
  CDataFiles* files = CurrentDataFiles();
  std::vector<uint8_t> scene(store.m_abyScene, store.m_abyScene + SCENE_IMAGE_SIZE);
  scene[kChannel1Fader] = fader;
  scene[kSceneKindByte] = sceneKind;
  for (int slot = kFirstScene; slot < kFirstScene + kSceneCount; ++slot) {
    ASSERT_TRUE(files->WriteDataFile(scene.data(), scene.size(), SceneFileName(slot)));
    uint8_t* entry = files->SceneDirectoryRecord(slot);
    std::memcpy(entry + kSceneDirTitleAt, title, kTitleSize);
    entry[kSceneDirStatusAt] = kStatusStored;
    sysfile::WriteLe16(entry + kSceneDirFileNumberAt, uint16_t(slot));
  }
  files->RebuildSceneFileMap();
}

std::vector<uint8_t> SceneFileOf(int slot) {
  CDataFiles* files = CurrentDataFiles();
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  return files->ReadDataFile(scene.data(), scene.size(), SceneFileName(files->SceneFileNumberOf(slot))) ? scene
                                                                                                       : std::vector<uint8_t>{};
}

// A link error while a whole-show load or save runs, and the operation's end as its worker
// reports it.
class LinkErrorDuringFileOperationTest : public LoadSavePageTest {
 protected:
  void SetUp() override {
    LoadSavePageTest::SetUp();
    StoreScenes(*store, 100, kMendedSceneKind, "IN THE SHOW     ");
  }
  // From now on `trigger` sees every message of the view first; the worker's end is noted.
  void Watch(std::function<void(ui::UINT, ui::WPARAM, ui::LPARAM)> trigger) {
    view.onMessage = [this, trigger](ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
      trigger(msg, wParam, lParam);
      if (msg == WMU_FILE_LOAD_COMPLETE) results.push_back(int(lParam));
      if (msg == WMU_INITIALIZE_COMPLETE) results.push_back(store->m_nFileResult);
    };
  }
  // The worker's result; what the link error opened is closed.
  int Result() {
    const bool ended = ServeUntil([&] { return !results.empty(); }, 30000);
    view.onMessage = nullptr;
    view.CloseAllPopups();
    Serve(20);
    return ended ? results.front() : -1;
  }
  std::vector<int> results;
};

// A link error (a time-out, on the view's road) while the second scene is read: the load ends
// with 255 and puts back the library memory and the scene files as they stood before it.
// Every scene of the show has a byte the load mends and tells the view of, waiting for the
// view to take it. The error reaches the view when the load has gone on to the third scene
// and waits to tell of it: the view, closing its popups on the error, waits for the load.
TEST_F(LinkErrorDuringFileOperationTest, ALoadStopsAndPutsTheShowBack) {
  CDataFiles* files = CurrentDataFiles();
  SaveAs("SHOW1   ");
  DismissResult();
  StoreScenes(*store, 50, kSceneKind, "ON THE PC       ");
  const std::vector<uint8_t> memory(files->LibraryMemory(), files->LibraryMemory() + kLibraryMemorySize);
  const std::vector<uint8_t> onThePc = SceneFileOf(kFirstScene);

  bool raised = false, thirdRead = false;
  int mended = 0;
  Watch([&](ui::UINT msg, ui::WPARAM, ui::LPARAM lParam) {
    if (msg == WMU_LINK_ERROR) {
      // Waits without serving the view, so that the load stays where it waits.
      const fs::path log = folder.Path() / FILE_LOAD_LOG;
      const std::string third = "SceneNo = " + std::to_string(kFirstScene + 2);
      for (int waited = 0; waited < 10000 && !thirdRead; ++waited) {
        thirdRead = ReadAll(log).find(third) != std::string::npos;
        if (!thirdRead) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return;
    }
    if (raised || msg != WMU_VIEW_REQUEST) return;
    if (reinterpret_cast<const ViewRequest*>(lParam)->op != ViewOp::ShowConsoleMessage || ++mended < 2) return;
    raised = true;
    view.PostMessage(WMU_LINK_ERROR, 1, 0);
  });
  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(Result(), sysfile::kResultAborted);
  EXPECT_TRUE(raised && thirdRead);
  EXPECT_EQ(std::vector<uint8_t>(files->LibraryMemory(), files->LibraryMemory() + kLibraryMemorySize), memory);
  for (int slot : {kFirstScene, kFirstScene + 1, kFirstScene + kSceneCount - 1}) EXPECT_EQ(SceneFileOf(slot), onThePc) << slot;
}

// A save writes a whole show in a few milliseconds, too fast to meet a message of the view
// half-way: the link fails as its progress opens, after the save has cleared the flag. The
// save ends with 255 and leaves neither the show nor a part of it.
TEST_F(LinkErrorDuringFileOperationTest, ASaveStopsAndLeavesNoFile) {
  Watch([&](ui::UINT msg, ui::WPARAM, ui::LPARAM) {
    if (msg == WMU_FILE_PROGRESS_OPEN) store->m_bAbortFileOperation = 1;
  });
  Press(page, FILE_SAVE_ID);
  ASSERT_NE(page->SavePopup(), nullptr);
  page->SavePopup()->SetTitle("SHOW2   ", 8);
  page->SendMessage(WMU_POPUP_RESULT, 0, STORE_RESULT_OK);
  EXPECT_EQ(Result(), sysfile::kResultAborted);
  EXPECT_EQ(std::distance(fs::directory_iterator(shows), fs::directory_iterator()), 0);
}

// A link error left over from before does not stop the next save or load: each starts clear.
TEST_F(LoadSavePageTest, ASaveAndALoadStartWithTheLinkErrorClear) {
  store->m_bAbortFileOperation = 1;
  SaveAs("SHOW1   ");
  EXPECT_EQ(ResultText(), "Saving completed.");
  DismissResult();
  store->m_bAbortFileOperation = 1;
  Press(page, FILE_LOAD_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(ResultText(), "Loading completed.");
}

TEST_F(LoadSavePageTest, ArrowKeysFollowTheMapAndItsSubstitutes) {
  // BASIC with every category on.
  ExpectFocusMoves(*page, {
                              {FILE_DRIVE_ID, KEY_RIGHT, 0, FILE_SCAN_ID},
                              {FILE_SCAN_ID, KEY_DOWN, 0, 1542},
                              {1536, KEY_LEFT, 0, 1548},
                              {1536, KEY_UP, 0, 1565},
                              {1573, KEY_UP, 0, FILE_SAVE_ID},      // past LOAD: nothing to load yet
                              {1573, KEY_RIGHT, 0, FILE_LIST_ID + 2},   // past DELETE and VIEW
                              {FILE_DRIVE_ID, KEY_UP, 0, FILE_DRIVE_ID},
                          });
  // ADVANCED hides the category buttons, the BASIC ranges and SELECT ALL / CLEAR ALL.
  Press(page, FILE_ADVANCED_ID);
  ExpectFocusMoves(*page, {
                              {1536, KEY_LEFT, 0, 1569},
                              {1536, KEY_UP, 0, 1568},
                              {FILE_BASIC_ID, KEY_DOWN, 0, 1566},
                              {FILE_SCAN_ID, KEY_DOWN, 0, 1566},
                              {FILE_LOAD_ID, KEY_DOWN, 0, FILE_LOAD_ID},   // to DELETE, disabled, and no further
                          });
}

TEST_F(LoadSavePageTest, TheAdvancedPanelsShowTheirCaptionsWhole) {
  Press(page, FILE_ADVANCED_ID);
  for (int i = 0; i < 6; ++i) {
    CCLabel& caption = page->AdvancedCaption(i);
    EXPECT_LE(caption.TextWidth(), caption.GetClientRect().Width()) << caption.GetText();
  }
}

TEST(FileUtilityFocusMapTest, EveryTargetIsAControlOfTheMap) {
  for (uint16_t id = 1536; id <= 1581; ++id) {
    for (int key = static_cast<int>(KEY_UP); key <= static_cast<int>(KEY_LEFT); ++key) {
      const uint16_t to = FileUtilityFocusMap(id, key);
      if (to != FILE_FOCUS_NONE) {
        EXPECT_NE(FileUtilityFocusMap(to, KEY_UP) != FILE_FOCUS_NONE || FileUtilityFocusMap(to, KEY_DOWN) != FILE_FOCUS_NONE ||
                      FileUtilityFocusMap(to, KEY_LEFT) != FILE_FOCUS_NONE || FileUtilityFocusMap(to, KEY_RIGHT) != FILE_FOCUS_NONE,
                  false)
            << id << " -> " << to;
      }
    }
  }
  // Nothing can take the focus: the walk ends instead of going round.
  EXPECT_EQ(NextFileUtilityFocus(1536, KEY_LEFT, [](uint16_t) { return false; }), FILE_FOCUS_NONE);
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
