/*
 * Runs the LOAD / SAVE page: it lists the whole-system files of one folder, edits the MEMORY
 * SELECT choice and passes the four command buttons on to OnCommandButton. Control messages change
 * the shared FileUtilitySettings first; SyncMemorySelect, ShowSelectedSize and UpdateButtons then
 * bring the controls in line with it. MakeFileList reads the folder and AddFileEntry checks the
 * header of each candidate. A watcher thread works on its own copy of the folder name and posts
 * WMU_DRIVE_CHANGE, so the labels are written on the page's thread. A change of m_szFolder
 * therefore needs StopDriveWatch before it and StartDriveWatch after it.
 */
#include "screens/setup/file/utility_file_page.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/store/settings_keys.h"
#include "data/store/system_data.h"
#include "files/system_file/system_file_check.h"
#include "files/system_file/system_file_loader.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/file_io.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/paths.h"
#include "platform/sys/text_case.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"
#include "screens/setup/file/drive_select_popup.h"
#include "screens/setup/file/file_utility_focus.h"
#include "screens/setup/file/file_viewer_popup.h"
#include "screens/setup/file/watcher_join.h"
#include "platform/sys/folder_watch.h"
#include "sections/library/file_list_panel.h"
#include "sections/support/fitted_path.h"

namespace {

constexpr ui::COLORREF kFilePageFill = 0x393939;
constexpr ui::COLORREF kFileSizeBack = 0x282800;
constexpr ui::COLORREF kFileSeparator = 0x737373;
// Font / colour pairs; the small one lets the numbers and captions fit their narrow boxes.
constexpr int kFileFolderFont = 15, kFileTitleFont = 9, kFileSmallFont = 0;
constexpr const char* kFreeSuffix = " Free";
constexpr const char* kFreeUnknown = "  -----.-KB Free";
// TC Event byte 0: bits 5 and 7 switch time-code event recall on.
constexpr int kTcRecallBitLow = 5;
constexpr int kTcRecallBitHigh = 7;
// 0x20 | 0x80 = 0xA0. TcRecallOff tests both at once, so either bit alone counts as recall on.
constexpr int kTcRecallBits = 1 << kTcRecallBitLow | 1 << kTcRecallBitHigh;
// After SCAN the page stays busy this long (the drive button opens nothing).
constexpr ui::UINT kScanHoldTimer = 1;
constexpr ui::UINT kScanHoldMs = 500;
// Ticks of the list's file time: 100 ns since 1601-01-01.
constexpr uint64_t kFileTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to the Unix epoch of 1970-01-01: 134774 days of 86400 seconds.
constexpr int64_t kFileEpochSeconds1601 = 11644473600;
// While the page is shown the drive watcher waits this long for notices of the folder
// before it looks at the folder again.
constexpr int kDriveWatchWaitMs = 200;
// After a notice it sleeps this step before it takes the next ones, which the system merges
// meanwhile: a folder written to all the time costs a pass a step, not one per write.
constexpr int kDriveWatchStepMs = 10;
constexpr uint32_t kDriveWatchJoinLimitMs = 5000;
constexpr ui::WPARAM kDriveChangeFreeSpace = 3;
constexpr uint32_t kDriveWatchChanges =
    plat::FOLDER_CHANGE_FILE_NAMES | plat::FOLDER_CHANGE_FOLDER_NAMES | plat::FOLDER_CHANGE_SIZES;

// The category is the value given to Create with the selector, so one function serves all four
// rows. snprintf cuts a text that would not fit the buffer.
const char* BasicRangeText(uintptr_t category, ui::UINT, int value, char* buffer) {
  std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%s", CategoryNumberText(static_cast<int>(category), value).c_str());
  return buffer;
}

// The ADVANCED selectors show the numbers of the category chosen now.
const char* AdvancedRangeText(uintptr_t, ui::UINT, int value, char* buffer) {
  const int category = FileUtilitySettings::Get().advancedCategory;
  std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%s", CategoryNumberText(category, value).c_str());
  return buffer;
}

const char* AdvancedCategoryText(uintptr_t, ui::UINT, int value, char* buffer) {
  // A value outside the table, such as -1 or 16, shows the first category's name instead of
  // reading past the array.
  const int n = value < 0 || value >= FILE_CATEGORY_COUNT ? 0 : value;
  std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%s", FileCategoryTable[static_cast<size_t>(n)].name);
  return buffer;
}

// The file's last change as the list keeps it: local time in file ticks.
uint64_t LocalFileTicks(time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  // tm_gmtoff is the zone's offset in seconds east of UTC. Second 0 at UTC+1 gives (0 + 3600 +
  // 11644473600) * 10000000 = 116444772000000000 ticks. Fractions of a second are lost, since
  // time_t carries whole seconds.
  return static_cast<uint64_t>(static_cast<int64_t>(when) + local.tm_gmtoff + kFileEpochSeconds1601) *
         kFileTicksPerSecond;
}

bool IsFolder(const std::string& path) { return !path.empty() && plat::IsFolder(path); }

// Paths on this page are made by joining m_szFolder and a file name directly, so the folder must
// end in a slash. An empty string would become "/", the root, which is why the callers test the
// folder first.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::filesystem::path SettingsFile() { return std::filesystem::path(plat::ProgramFolder()) / FILE_SETTINGS_NAME; }

// Without system data the recall counts as off. UpdateButtons still keeps SAVE and LOAD disabled
// then, because its offline test needs the same object.
bool TcRecallOff() {
  const CSystemData* sd = CSystemData::Instance();
  return !sd || (sd->GetTcEventByte(0) & kTcRecallBits) == 0;
}

}  // namespace

// Tries XDG_DOCUMENTS_DIR or, when that is unset or empty, HOME/Documents; then HOME; then the
// program folder. An XDG_DOCUMENTS_DIR that names no folder leads straight to HOME, without a try
// at HOME/Documents. The program folder is returned as it comes, and ReadLastFolder adds the slash
// where it is needed.
std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home && *home ? home : "";
  std::string documents;
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) documents = xdg;
  else if (!homeFolder.empty()) documents = homeFolder + "/Documents";
  if (IsFolder(documents)) return WithSeparator(documents);
  if (IsFolder(homeFolder)) return WithSeparator(homeFolder);
  return plat::ProgramFolder();
}

std::string ReadLastFolder() {
  const std::string documents = DocumentsFolder();
  std::string folder = plat::IniReadString(SettingsFile(), INI_CARD, INI_KEY_DRIVE, documents, INI_DRIVE_CHARS);
  // A folder that went away, or a file in its place, gives the documents folder again.
  if (!IsFolder(folder)) folder = documents;
  folder = WithSeparator(folder);
  // Written back at once, so the settings file also gets a replaced folder or an added slash.
  WriteLastFolder(folder);
  return folder;
}

void WriteLastFolder(const std::string& folder) { plat::IniWriteString(SettingsFile(), INI_CARD, INI_KEY_DRIVE, folder); }

FUtilityFile::FUtilityFile() : m_pList(std::make_unique<CCFileListPanel>(FileUtilitySettings::Get().listView)) {
  // OnPageRefresh skips MakeFileList after a load. A load mark left from an earlier page would
  // keep this new page's empty list from being filled.
  FileUtilitySettings::Get().lastFileOp = FILE_OP_NONE;
  // Must come before StartDriveWatch, which copies the folder for its thread.
  m_szFolder = ReadLastFolder();
  StopDriveWatch();
  StartDriveWatch();
}

// Threads end before the things they use. The watcher posts to this window and waits on
// m_DriveNotices, so it stops first, and the drive popup's threads stop before that popup is
// released. The popups then go before Destroy takes the page window.
FUtilityFile::~FUtilityFile() {
  StopDriveWatch();
  JoinWorker();
  if (m_pDriveSelect) m_pDriveSelect->StopThreads();
  m_pViewer.reset();
  m_pDriveSelect.reset();
  m_pSave.reset();
  m_pLoadConfirm.reset();
  m_pDeleteConfirm.reset();
  m_pAttention.reset();
  m_pResult.reset();
  Destroy();
}

// Builds the controls of both modes; ShowModePanels later picks the set to be seen. Ids within a
// group are its first id plus an index, and OnControlClicked and OnSelectMapRange turn them back
// into indexes, so the order of creation is part of the contract.
int FUtilityFile::OnCreate() {
  // Texts and rectangles stand in the order of the command ids from FILE_SAVE_ID on. UpdateButtons
  // addresses the buttons by those ids, so the arrays must be reordered together with them.
  static const char* const kCommandTexts[4] = {"SAVE\x1D", "LOAD\x1C", "DELETE", "VIEW"};
  static const ui::Rect kCommandRects[4] = {
      {272, 225, 337, 255}, {272, 258, 337, 288}, {471, 393, 536, 423}, {552, 393, 617, 423}};
  for (int i = 0; i < 4; ++i) {
    m_aCommands[static_cast<size_t>(i)].Create(kCommandTexts[i], ui::WS_VISIBLE, kCommandRects[i], this,
                                               FILE_SAVE_ID + static_cast<ui::UINT>(i), BUTTON_MOMENTARY, true,
                                               ui::kWhite, ui::kBlack);
  }
  m_DrivePanel.Create("", {8, 14, 148, 49}, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  m_FolderLabel.Create("", {2, 5, 76, 30}, &m_DrivePanel, 0)->SetFont(kFileFolderFont)->SetBackColour(ui::kWhite);
  m_Drive.Create("\x05", ui::WS_VISIBLE, {76, 5, 101, 30}, &m_DrivePanel, FILE_DRIVE_ID, BUTTON_MOMENTARY, true,
                 ui::kWhite, ui::kBlack);
  m_Scan.Create("SCAN", ui::WS_VISIBLE, {103, 5, 138, 30}, &m_DrivePanel, FILE_SCAN_ID, BUTTON_MOMENTARY, true,
                ui::kWhite, ui::kBlack);
  m_ModePanel.Create("MODE", {150, 14, 317, 49}, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  m_Basic.Create("BASIC", ui::WS_VISIBLE, {4, 16, 83, 33}, &m_ModePanel, FILE_BASIC_ID, BUTTON_RADIO, true,
                 ui::kWhite, ui::kBlack);
  m_Advanced.Create("ADVANCED", ui::WS_VISIBLE, {84, 16, 163, 33}, &m_ModePanel, FILE_ADVANCED_ID, BUTTON_RADIO,
                    true, ui::kWhite, ui::kBlack);
  m_MemorySelectLabel.Create("MEMORY SELECT", {8, 52, 317, 65}, this, 0)
      ->SetFont(kFileTitleFont)
      ->SetBackColour(kFilePageFill);

  // BASIC: the category buttons in their groups, the four range rows, SELECT ALL / CLEAR ALL.
  m_BasicPanel.Create("", {7, 82, 160, 430}, this, 0, GROUP_FILL_DEFAULT);
  int y = 0;
  for (int n = 0; n < FILE_CATEGORY_COUNT; ++n) {
    m_aCategories[static_cast<size_t>(n)].Create(FileCategoryTable[static_cast<size_t>(n)].name, ui::WS_VISIBLE,
                                                 {4, y, 148, y + 17}, &m_BasicPanel,
                                                 FILE_CATEGORY_FIRST_ID + static_cast<ui::UINT>(n), BUTTON_TOGGLE, true,
                                                 ui::kWhite, ui::kBlack);
    // Each button is 17 high in a step of 21, with 2 more after the last button of a group: the
    // tops run 0, 23, 44, 65, 88 and so on. The last one starts at 323 and ends at 340, inside the
    // panel's 348.
    y += 21 + (n == 0 || n == 3 || n == 5 || n == 12 ? 2 : 0);
  }
  m_RangePanel.Create("", {164, 65, 311, 172}, this, 0, GROUP_FILL_DEFAULT);
  m_RangeTitle.Create("From No.   To No.", {0, 2, 147, 16}, &m_RangePanel, 0)->SetFont(kFileSmallFont);
  // Follows the uneven steps of the first four category buttons. With the panels at y 65 and 82,
  // the rows stand at 85, 108, 129 and 150, each 3 pixels below the top of its button (82, 105,
  // 126, 147).
  static const int kRangeRows[FILE_RANGED_CATEGORIES] = {20, 43, 64, 85};
  for (int i = 0; i < 2 * FILE_RANGED_CATEGORIES; ++i) {
    // Even indexes are From and odd ones To, as in basicRanges: i = 5 is the To number of category
    // 2, in the right column.
    const int n = i / 2, x = (i & 1) ? 74 : 0;
    const sysfile::ItemRange range = FileCategoryTable[static_cast<size_t>(n)].selectable;
    m_aRanges[static_cast<size_t>(i)]
        .Create({x, kRangeRows[n], x + 71, kRangeRows[n] + 14}, &m_RangePanel, 0,
                FILE_RANGE_FIRST_ID + static_cast<ui::UINT>(i), BasicRangeText, static_cast<uintptr_t>(n))
        ->SetRange(range.first, range.last);
  }
  m_AllPanel.Create("", {224, 327, 305, 370}, this, 0, GROUP_FILL_DEFAULT);
  m_SelectAll.Create("SELECT ALL", ui::WS_VISIBLE, {0, 0, 79, 19}, &m_AllPanel, FILE_SELECT_ALL_ID, BUTTON_MOMENTARY,
                     true, ui::kWhite, ui::kBlack);
  m_ClearAll.Create("CLEAR ALL", ui::WS_VISIBLE, {0, 22, 79, 41}, &m_AllPanel, FILE_CLEAR_ALL_ID, BUTTON_MOMENTARY,
                    true, ui::kWhite, ui::kBlack);

  // ADVANCED: one category, its source numbers in the file and where they go.
  m_AdvCategoryPanel.Create("", {18, 75, 308, 97}, this, 0, GROUP_FILL_DEFAULT);
  m_aAdvLabels[0].Create("CATEGORY", {13, 6, 93, 16}, &m_AdvCategoryPanel, 0);
  m_AdvCategory.Create({104, 4, 285, 18}, &m_AdvCategoryPanel, 0, FILE_ADV_CATEGORY_ID, AdvancedCategoryText, 0)
      ->SetRange(0, FILE_CATEGORY_COUNT - 1);
  m_SourcePanel.Create("", {18, 107, 308, 146}, this, 0, GROUP_FILL_DEFAULT);
  m_DestinationPanel.Create("", {18, 147, 308, 186}, this, 0, GROUP_FILL_DEFAULT);
  CCGroupPanel* rangePanels[2] = {&m_SourcePanel, &m_DestinationPanel};
  for (int p = 0; p < 2; ++p) {
    m_aAdvLabels[static_cast<size_t>(1 + 2 * p)].Create(p ? "DESTINATION" : "SOURCE", {13, 6, 93, 16}, rangePanels[p], 0);
    m_aAdvLabels[static_cast<size_t>(2 + 2 * p)].Create("From No.   To No.", {124, 4, 266, 16}, rangePanels[p], 0);
    for (int k = 0; k < 2; ++k) {
      // i runs through AdvancedRangeIndex: p = 1 and k = 0 give 2, ADV_DEST_FROM. The labels
      // beside them use 1 + 2p and 2 + 2p, because label 0 is CATEGORY.
      const int i = 2 * p + k, x = 120 + 73 * k;
      // The destination's end follows from its start and the source span, so the user cannot set
      // it.
      const uint16_t flags = i == ADV_DEST_TO ? SELECT_MAP_READ_ONLY : 0;
      m_aAdvRanges[static_cast<size_t>(i)].Create({x, 19, x + 71, 33}, rangePanels[p], flags,
                                                  FILE_ADV_RANGE_FIRST_ID + static_cast<ui::UINT>(i), AdvancedRangeText,
                                                  0);
    }
  }

  // The panels' captions stand in boxes 10 pixels high: only the small font fits them whole.
  for (CCLabel& label : m_aAdvLabels) label.SetFont(kFileSmallFont);

  m_pList->Create({348, 14}, FILE_LIST_ROWS, this, FILE_LIST_ID);
  m_aSize[0].Create("FILE SIZE", {222, 388, 311, 398}, this, 0);
  // Both size texts are placeholders. ShowSelectedSize replaces this one at the end of OnCreate,
  // the free space waits for the first DispDiskFreeSpace.
  m_aSize[1].Create("1234567.8KB", {220, 402, 309, 417}, this, 0)->SetBackColour(kFileSizeBack)->SetFrame(true);
  m_aSize[2].Create("  -----.-KB", {632, 393, 779, 423}, this, 0)->SetBackColour(kFileSizeBack)->SetFrame(true);
  for (CCLabel& label : m_aSize) label.SetFont(kFileSmallFont);
  m_aSize[1].SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  m_aSize[2].SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  SetFittedPath(m_FolderLabel, m_szFolder);
  SyncMemorySelect();
  ShowSelectedSize();
  return 0;
}

void FUtilityFile::OnPaint() {
  ui::PaintDC dc(this);
  // The three fills leave x 263 to 317, y 216 to 298 unpainted, which is where the SAVE and LOAD
  // buttons stand.
  dc.FillSolidRect({7, 52, 263, 430}, kFilePageFill);
  dc.FillSolidRect({263, 52, 317, 216}, kFilePageFill);
  dc.FillSolidRect({263, 298, 317, 430}, kFilePageFill);
  if (FileUtilitySettings::Get().selectMode != FILE_MODE_ADVANCED) return;
  // Three lines of 2 pixels in the gap between the category panel, which ends at 97, and the
  // source panel, which starts at 107.
  for (int y : {99, 102, 105}) dc.FillSolidRect({149, y, 275, y + 2}, kFileSeparator);
}

// The controls show the settings as they stand.
void FUtilityFile::SyncMemorySelect() {
  const FileUtilitySettings& s = FileUtilitySettings::Get();
  for (int n = 0; n < FILE_CATEGORY_COUNT; ++n) {
    // Passes false because this mirrors a setting and is no click; a notice from here would lead
    // back into OnControlClicked, which calls this method.
    m_aCategories[static_cast<size_t>(n)].SetState((s.categoryMask >> n) & 1, false);
  }
  for (int i = 0; i < 2 * FILE_RANGED_CATEGORIES; ++i) {
    m_aRanges[static_cast<size_t>(i)].SetSelection(s.basicRanges[static_cast<size_t>(i)]);
    // Both numbers of a row follow their category's button: i = 4 and 5 look at bit 2 of the mask.
    m_aRanges[static_cast<size_t>(i)].SetMode(((s.categoryMask >> (i / 2)) & 1) != 0);
  }
  m_AdvCategory.SetSelection(s.advancedCategory);
  const FileCategoryRecord& category = FileCategoryTable[s.advancedCategory];
  const bool numbered = s.advancedCategory < FILE_NUMBERED_CATEGORIES;
  for (int i = 0; i < 4; ++i) {
    // The source may take the selectable numbers, the destination the full ones, so the two limits
    // can differ for one category.
    const sysfile::ItemRange range = i < ADV_DEST_FROM ? category.selectable : category.full;
    CCSelectMap& map = m_aAdvRanges[static_cast<size_t>(i)];
    // SETUP, TC EVENT and MIDI have no numbers: their selectors keep the limits set before and are
    // switched off through SetMode(false).
    if (numbered) map.SetRange(range.first, range.last);
    map.SetSelection(s.advancedRanges[static_cast<size_t>(i)]);
    map.SetMode(numbered);
  }
}

// Shows one set of three panels and hides the other, without activating what is shown. The whole
// page is then repainted, since OnPaint draws the separator lines in ADVANCED alone.
void FUtilityFile::ShowModePanels() {
  const bool advanced = FileUtilitySettings::Get().selectMode == FILE_MODE_ADVANCED;
  m_BasicPanel.ShowWindow(advanced ? ui::Show::Hide : ui::Show::NoActivate);
  m_RangePanel.ShowWindow(advanced ? ui::Show::Hide : ui::Show::NoActivate);
  m_AllPanel.ShowWindow(advanced ? ui::Show::Hide : ui::Show::NoActivate);
  m_AdvCategoryPanel.ShowWindow(advanced ? ui::Show::NoActivate : ui::Show::Hide);
  m_SourcePanel.ShowWindow(advanced ? ui::Show::NoActivate : ui::Show::Hide);
  m_DestinationPanel.ShowWindow(advanced ? ui::Show::NoActivate : ui::Show::Hide);
  Invalidate(true);
}

// Applies the stored selectMode and does not choose it, so a caller changes the setting first.
// OnPageRefresh uses it to bring a page up to date with unchanged settings.
void FUtilityFile::SetMode() {
  const bool advanced = FileUtilitySettings::Get().selectMode == FILE_MODE_ADVANCED;
  m_Basic.SetState(advanced ? 0 : 1, false);
  m_Advanced.SetState(advanced ? 1 : 0, false);
  ShowModePanels();
  SyncMemorySelect();
  ShowSelectedSize();
  UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
}

void FUtilityFile::ShowSelectedSize() { m_aSize[1].SetText(SelectedSizeText(FileUtilitySettings::Get()).c_str()); }

void FUtilityFile::DispDiskFreeSpace() {
  // The watcher starts in the constructor, and MakeFileList also copes with a list not yet
  // created, so a call may come before the label exists.
  if (!m_aSize[2].IsCreated()) return;
  uint64_t free = 0;
  // 1536 free bytes show as "1.5KB Free"; a failed query shows dashes, so it cannot be taken for a
  // full disk.
  const std::string text = plat::FreeDiskBytes(m_szFolder, free) ? FormatKiloBytes(free) + kFreeSuffix : kFreeUnknown;
  m_aSize[2].SetText(text.c_str());
}

// Reads just the main header and adds one row. A file that cannot be opened or examined is left
// out, but one with a short or malformed header is still listed, with the type text that its check
// result gives.
bool FUtilityFile::AddFileEntry(const std::string& fileName, bool replace) {
  std::string upper = fileName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The upper-case copy serves the search alone; the path and the listed name keep the spelling on
  // disk, which matters where the file system tells cases apart. A name with nothing before the
  // extension is refused.
  const size_t dot = upper.find(FILE_EXTENSION);
  if (dot == std::string::npos || dot == 0) return false;
  const std::string path = m_szFolder + fileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  sysfile::MainHeader header{};
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // A file shorter than the header leaves zeros in the rest of the array. The count read tells
  // this apart from real zeros, and CheckHeader is not asked about such a header.
  const size_t got = static_cast<size_t>(in.gcount());
  in.close();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  const int check = got == header.size() ? CSystemFileCheck::CheckHeader(header) : sysfile::kHeaderMalformed;
  const char* type = sysfile::FileTypeText(header, got, check);
  // A comment is shown byte for byte; only a short header has none.
  char comment[sysfile::kCommentLength + 1];
  std::memset(comment, ' ', sysfile::kCommentLength);
  comment[sysfile::kCommentLength] = '\0';
  if (got == header.size()) {
    for (size_t i = 0; i < sysfile::kCommentLength; ++i) {
      const char c = static_cast<char>(header[sysfile::kOffComment + i]);
      // A zero byte stays a blank, so it cannot end the C string early: 'A', 0, 'B' shows as "A
      // B".
      if (c != '\0') comment[i] = c;
    }
  }
  const uint64_t ticks = LocalFileTicks(st.st_mtime);
  return m_pList->AddFile(fileName.substr(0, dot).c_str(), type, comment, &ticks, static_cast<uint64_t>(st.st_size),
                          replace) == 1;
}

// rescan reads the folder again; without it the rows stay and just the free space, the refill
// state and the buttons are renewed. The count and the result describe this pass, so they are 0
// and false without a rescan even when the list is full.
bool FUtilityFile::MakeFileList(int* count, bool reset, bool rescan) {
  int found = 0;
  DispDiskFreeSpace();
  if (m_pList->IsCreated()) {
    m_pList->BeginRefill(reset);
    if (rescan) m_pList->Clear();
  }
  if (rescan) {
    // Set even when the folder turns out to be missing, so later refreshes do not read it again;
    // SCAN or the choice of a folder does.
    m_bListRead = true;
    std::error_code error;
    m_bDrivePresent = IsFolder(m_szFolder);
    if (m_bDrivePresent) {
      // What a save cut off by a kill or a crash left here goes before the folder is shown.
      plat::RemoveStaleWriteTemporaries(m_szFolder);
      // With the error code, a folder that cannot be opened gives an empty walk instead of an
      // exception.
      for (const auto& entry : std::filesystem::directory_iterator(m_szFolder, error)) {
        const std::string name = entry.path().filename().string();
        // Five characters are one for the name and four for the extension. The lower limit also
        // keeps size() - 4 on the next line from wrapping below zero.
        if (name.size() >= FILE_LIST_NAME_LIMIT || name.size() < 5) continue;
        if (!plat::EqualsIgnoreCase(name.substr(name.size() - 4), FILE_EXTENSION)) continue;
        if (!entry.is_regular_file(error)) continue;
        if (AddFileEntry(name, false)) ++found;
      }
    }
  }
  if (m_pList->IsCreated()) m_pList->EndRefill(reset);
  // Asks the list for its count instead of using found, which is 0 when nothing was rescanned.
  UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
  if (count) *count = found;
  return found > 0;
}

// Sets the four commands from the state of the drive, the list, the settings and the system data.
// In a present but empty folder SAVE alone can be enabled. DELETE asks neither for a loadable type
// nor for recall to be off, so a malformed file can still be removed; VIEW needs the loadable type
// but no chosen category.
void FUtilityFile::UpdateButtons(bool drivePresent, bool hasFiles) {
  if (!IsCreated()) return;
  const FileUtilitySettings& s = FileUtilitySettings::Get();
  const CSystemData* sd = CSystemData::Instance();
  const bool tcRecallOff = TcRecallOff();
  const bool offline = sd && sd->IsVirtualCmuActive();
  // While the skin host reports an operation under way, all four commands are off, whatever the
  // other conditions say.
  const bool masked = GetSkinHost().m_bOperationBusy != 0;
  const bool loadable = m_pList->IsCreated() && m_pList->IsSelectedTypeLoadable();
  Command(FILE_SAVE_ID).SetEnable(tcRecallOff && offline && drivePresent && IsAnyCategorySelected(s) &&
                                  IsSourceSavable(s) && !masked);
  Command(FILE_LOAD_ID).SetEnable(tcRecallOff && loadable && offline && drivePresent && hasFiles &&
                                  IsAnyCategorySelected(s) && !masked);
  Command(FILE_DELETE_ID).SetEnable(drivePresent && hasFiles && !masked);
  Command(FILE_VIEW_ID).SetEnable(drivePresent && hasFiles && loadable && !masked);
}

// SAVE and LOAD follow a change of the time-code recall at once, without the other rules;
// the next refresh applies them all again.
void FUtilityFile::GateOnTcRecall() {
  const bool off = TcRecallOff();
  Command(FILE_SAVE_ID).SetEnable(off);
  Command(FILE_LOAD_ID).SetEnable(off);
}

void FUtilityFile::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  FileUtilitySettings& s = FileUtilitySettings::Get();
  // Only the first refresh of this page reads the folder; later ones (tab changes inside
  // UTILITY) keep the list and its selection. A page built anew has an empty list to fill.
  if (s.lastFileOp != FILE_OP_LOAD) MakeFileList(nullptr, !m_bListRead, !m_bListRead);
  // A finished load spares one refresh the call of MakeFileList. From the next refresh on it is
  // called again, as a rereading just when this page has not read the folder yet.
  s.lastFileOp = FILE_OP_NONE;
  SetMode();
  // Needed after a load, when MakeFileList and its own update of the free space were skipped.
  DispDiskFreeSpace();
  host.RegisterPageFocus(&m_Drive, 0);
  const ui::UINT focus = host.GetFocusId();
  // A focus already on this page is kept; the upper limit takes in the list's own parts,
  // FILE_LIST_ID to FILE_LIST_ID + 5. A focus from elsewhere moves to the drive button.
  if (focus < FILE_SAVE_ID || focus > FILE_LIST_ID + 5) host.SetFocusId(FILE_DRIVE_ID);
  m_pList->ScrollToTop();
}

void FUtilityFile::OnScan() {
  m_bBusy = true;
  m_Scan.SetEnable(false);
  m_Drive.SetEnable(false);
  // These are not switched on again by hand below: MakeFileList ends in UpdateButtons, which
  // enables the ones whose conditions hold.
  for (CCButton& b : m_aCommands) b.SetEnable(false);
  m_pList->Clear();
  MakeFileList(nullptr, true, true);
  m_Scan.SetEnable(true);
  m_Drive.SetEnable(true);
  // The page stays busy a moment longer, so a click that followed SCAN at once opens nothing;
  // the UI thread is not held for it.
  SetTimer(kScanHoldTimer, kScanHoldMs);
}

void FUtilityFile::OnScanHoldEnd() {
  // A window timer repeats until it is killed, so without this the handler would run every 500 ms.
  KillTimer(kScanHoldTimer);
  FileUtilitySettings::Get().lastFileOp = FILE_OP_NONE;
  m_bBusy = false;
}

void FUtilityFile::OnControlClicked(ui::UINT id, int state) {
  FileUtilitySettings& s = FileUtilitySettings::Get();
  if (id >= FILE_SAVE_ID && id <= FILE_VIEW_ID) {
    OnCommandButton(id);
  } else if (id == FILE_BASIC_ID || id == FILE_ADVANCED_ID) {
    const uint8_t mode = id == FILE_ADVANCED_ID ? FILE_MODE_ADVANCED : FILE_MODE_BASIC;
    // A click on the mode already active changes nothing and saves the repaint.
    if (mode == s.selectMode) return;
    s.selectMode = mode;
    SetMode();
  } else if (id >= FILE_CATEGORY_FIRST_ID && id < FILE_CATEGORY_FIRST_ID + FILE_CATEGORY_COUNT) {
    const int n = static_cast<int>(id - FILE_CATEGORY_FIRST_ID);
    const uint16_t bit = static_cast<uint16_t>(1u << n);
    // Clearing category 2 from a full mask gives 0xFFFF & ~0x0004 = 0xFFFB. The new mask is stored
    // before the three calls below, which all read it.
    s.categoryMask = state == 1 ? (s.categoryMask | bit) : (s.categoryMask & ~bit);
    SyncMemorySelect();
    ShowSelectedSize();
    UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
  } else if (id == FILE_SELECT_ALL_ID || id == FILE_CLEAR_ALL_ID) {
    if (id == FILE_SELECT_ALL_ID) SelectAllCategories(s);
    else ClearAllCategories(s);
    SyncMemorySelect();
    ShowSelectedSize();
    UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
  } else if (id == FILE_SCAN_ID) {
    OnScan();
  } else if (id == FILE_DRIVE_ID) {
    OpenDriveSelect();
  }
}

void FUtilityFile::OnSelectMapRange(ui::UINT id, int value) {
  FileUtilitySettings& s = FileUtilitySettings::Get();
  const uint16_t v = static_cast<uint16_t>(value);
  if (id >= FILE_RANGE_FIRST_ID && id < FILE_RANGE_FIRST_ID + 2 * FILE_RANGED_CATEGORIES) {
    SetBasicRange(s, static_cast<int>(id - FILE_RANGE_FIRST_ID), v);
  } else if (id == FILE_ADV_CATEGORY_ID) {
    SelectAdvancedCategory(s, value);
  } else if (id >= FILE_ADV_RANGE_FIRST_ID && id < FILE_ADV_RANGE_FIRST_ID + ADV_DEST_TO) {
    // The range tested above ends before ADV_DEST_TO, so the read-only selector cannot reach this
    // call; its number is worked out from the others.
    SetAdvancedRange(s, static_cast<int>(id - FILE_ADV_RANGE_FIRST_ID), v);
  } else {
    return;
  }
  // One changed number can move others: a From of 60 above a To of 50 pushes To up as well. All
  // selectors are therefore set again, not just the one that sent the message.
  SyncMemorySelect();
  ShowSelectedSize();
  UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
}

void FUtilityFile::OnKey(int key, ui::LPARAM lParam) {
  // An open popup of the page takes the key, the one most likely on top first.
  ui::Window* popups[] = {m_pViewer.get(), m_pDriveSelect.get(), m_pSave.get(), m_pDeleteConfirm.get(),
                          m_pAttention.get(), m_pLoadConfirm.get(), m_pResult.get()};
  for (ui::Window* popup : popups) {
    if (popup) {
      popup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), lParam);
      // The page's own focus stays put while a popup is open, even if the popup makes no use of
      // the key.
      return;
    }
  }
  if (key >= static_cast<int>(KEY_UP) && key <= static_cast<int>(KEY_LEFT)) MoveFocus(key, lParam != 0);
}

// Buttons and selectors keep an enabled state of their own besides the window's, so both are
// asked. Controls of the mode not shown drop out at the visibility test, because their panel is
// hidden.
bool FUtilityFile::CanTakeFocus(ui::UINT id) const {
  const ui::Window* control = FindDescendant(id);
  if (!control || !control->IsWindowVisible() || !control->IsWindowEnabled()) return false;
  if (const auto* button = dynamic_cast<const CCButton*>(control)) return button->IsEnabled();
  if (const auto* map = dynamic_cast<const CCSelectMap*>(control)) return map->IsEnabled();
  return true;
}

void FUtilityFile::MoveFocus(int key, bool shift) {
  SkinHost& host = GetSkinHost();
  const ui::UINT focus = host.GetFocusId();
  // Ids below FILE_SAVE_ID are not the page's, so the arrows leave such a focus alone.
  if (focus < FILE_SAVE_ID) return;
  // The list moves its own selection and parts first, and gives the key back at its edges.
  if (focus >= FILE_LIST_ID) {
    int moved = LIST_KEY_HANDLED;
    switch (key) {
      case KEY_UP: moved = m_pList->FocusUp(focus, shift); break;
      case KEY_DOWN: moved = m_pList->FocusDown(focus, shift); break;
      case KEY_LEFT: moved = m_pList->FocusLeft(focus); break;
      default: moved = m_pList->FocusRight(focus); break;
    }
    if (moved == LIST_KEY_HANDLED) return;
  }
  const uint16_t next = NextFileUtilityFocus(static_cast<uint16_t>(focus), key,
                                             [this](uint16_t id) { return CanTakeFocus(id); });
  if (next == FILE_FOCUS_NONE) return;
  if (next >= FILE_LIST_ID) {
    // The list places the focus within its parts itself; it gets the part's offset from
    // FILE_LIST_ID, not the id.
    m_pList->SetFocusTo(static_cast<int>(next - FILE_LIST_ID));
    return;
  }
  // The host's id and the window focus are set together, because the next arrow key starts from
  // the id.
  host.SetFocusId(next);
  if (ui::Window* control = FindDescendant(next)) control->SetFocus();
}

void FUtilityFile::OpenDriveSelect() {
  if (m_bBusy || m_pDriveSelect) return;
  auto popup = std::make_unique<CPDriveSelect>(this, DRIVE_SELECT_POPUP_ID, m_szFolder);
  // On a failed creation the local pointer frees the popup and the page stays as it was. Once
  // stored in m_pDriveSelect, the popup takes the keys in OnKey and blocks a second opening.
  if (!popup->IsCreated()) return;
  m_pDriveSelect = std::move(popup);
  m_bPopupOpen = true;
}

void FUtilityFile::ApplyDriveSelect(int result) {
  // Taken out of the member first, so OnKey no longer sends keys to a popup that is ending, and a
  // repeated result finds nothing to do.
  std::unique_ptr<CPDriveSelect> popup = std::move(m_pDriveSelect);
  if (!popup) return;
  if (result == 1 && !popup->ChosenPath().empty()) {
    // StartDriveWatch does nothing while a watcher runs, so the old one has to end before the new
    // folder can be watched.
    StopDriveWatch();
    m_szFolder = WithSeparator(popup->ChosenPath());
    SetFittedPath(m_FolderLabel, m_szFolder);
    WriteLastFolder(m_szFolder);
    MakeFileList(nullptr, true, true);
    StartDriveWatch();
  }
  popup->StopThreads();
  popup.reset();
  m_bBusy = false;
}

// The watcher takes the folder as it is now; choosing another folder restarts it. It only
// tells the page to show the free space again, on the page's own thread. While the page is
// hidden it sleeps until a notice, a change of the mounts, the page's showing or the stop.
void FUtilityFile::StartDriveWatch() {
  if (m_DriveWatch.Running()) return;
  // The thread captures this copy by value and does not read m_szFolder, which the page's thread
  // may change.
  const std::string folder = m_szFolder;
  m_DriveWatch.Start([this, folder] {
    plat::LowerThreadPriority();
    plat::FolderWatch& watch = m_DriveNotices;
    watch.UnwatchAll();
    watch.WatchMounts();
    bool present = plat::IsFolder(folder) && watch.Watch(folder, kDriveWatchChanges);
    // One showing of the free space waits for the page at a time.
    const auto showFreeSpace = [this] {
      // exchange lets just the first caller post until the page clears the flag. If posting fails
      // the flag is taken back, or no later notice would be posted.
      if (!m_bFreeSpaceDue.exchange(true) && !PostMessage(WMU_DRIVE_CHANGE, kDriveChangeFreeSpace, 0)) {
        m_bFreeSpaceDue = false;
      }
    };
    while (!m_DriveWatch.StopRequested()) {
      if (!IsVisibleFromAnyThread()) {
        // A folder written to all the time (a copy into it) must not keep this thread awake.
        if (!watch.Wait(plat::kFolderWaitForever).empty()) watch.Pause(kDriveWatchStepMs);
        // The endless wait above ends on a notice or on Wake, which StopDriveWatch and
        // WM_SHOWWINDOW call. Going back to the loop's head then tests the stop and the visibility
        // again.
        continue;
      }
      if (!plat::IsFolder(folder)) {
        // The drive went (or the folder with it): the free space shows it once.
        if (present) showFreeSpace();
        present = false;
        watch.UnwatchAll();
      } else if (!present || !watch.IsWatching(folder)) {
        // Reached when the folder has come back or its watch was lost. If Watch fails, present
        // stays false and the next pass, about 200 ms later, tries again.
        present = watch.Watch(folder, kDriveWatchChanges);
        showFreeSpace();
      }
      // Without the folder nothing is watched but the mounts, and the next pass looks again.
      if (!watch.Wait(kDriveWatchWaitMs).empty()) {
        showFreeSpace();
        watch.Pause(kDriveWatchStepMs);
      }
    }
  });
}

// The order is needed: a thread woken before the stop is requested could find nothing to do and
// wait again, without end while the page is hidden. The constructor calls this too, before a
// watcher has been started.
void FUtilityFile::StopDriveWatch() {
  m_DriveWatch.RequestStop();
  m_DriveNotices.Wake();
  JoinWatcherThread(m_DriveWatch, kDriveWatchJoinLimitMs, "the LOAD / SAVE drive watcher");
}

ui::LRESULT FUtilityFile::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_SHOWWINDOW:
      m_DriveNotices.Wake();   // the watcher acts only while the page is shown
      return ui::Window::WindowProc(msg, wParam, lParam);
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_SELECTMAP_RANGE: OnSelectMapRange(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_LIST_SELECT: UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0); return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam), lParam); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(static_cast<int>(lParam));
      return 0;
    case WMU_AREA_TC_EVENT:
      if (wParam == 0) GateOnTcRecall();
      return 0;
    case WMU_AREA_TC_EVENT_BIT: {
      const auto* info = reinterpret_cast<const BitChangeInfo*>(lParam);
      // Other bits of the event leave SAVE and LOAD alone; bits 5 and 7 are the ones TcRecallOff
      // looks at.
      if (wParam == 0 && (ChangeNamesBit(info, kTcRecallBitLow) || ChangeNamesBit(info, kTcRecallBitHigh))) GateOnTcRecall();
      return 0;
    }
    case ui::WM_TIMER:
      if (wParam == kScanHoldTimer) OnScanHoldEnd();
      return 0;
    case WMU_DRIVE_CHANGE:
      if (wParam == kDriveChangeFreeSpace) {
        // Cleared before the free space is read, so a change arriving during the reading posts a
        // new message and is not lost.
        m_bFreeSpaceDue = false;
        DispDiskFreeSpace();
      }
      return 0;
    case WMU_FILE_LOAD_COMPLETE: OnFileLoadComplete(static_cast<int>(wParam)); return 0;
    // Despite its name, this message brings the end of a save here, with the result in wParam.
    case WMU_INITIALIZE_COMPLETE: OnFileSaveComplete(static_cast<int>(wParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
