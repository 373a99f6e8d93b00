/*
 * Lets the user pick a folder from a tree of drives and keeps the path of the last accepted
 * selection until OK or CANCEL ends the popup. The constructor lists the drives and creates the
 * window with its tree before it starts two watcher threads. These leave the tree alone: they post
 * WMU_DRIVE_CHANGE, and the window's handler updates the items, taking the poller's drive list
 * from m_Polled under m_PolledLock. Listing a folder again replaces the items below it, so
 * remembered items are moved up or cleared before their handles go stale.
 */
#include "screens/setup/file/drive_select_popup.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "controls/base/control_messages.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "platform/sys/file_io.h"
#include "platform/sys/program_messages.h"
#include "platform/sys/text_case.h"
#include "screens/setup/file/file_utility_settings.h"
#include "screens/setup/file/watcher_join.h"
#include "sections/support/fitted_path.h"

const char* const DriveSelectLabel = "Select Drive Name : ";

namespace {

constexpr ui::Rect kDriveSelectClient{0, 0, 500, 450};
constexpr int kDriveSelectIdleSeconds = 30;
// The drive error is left up far longer than any other popup.
constexpr int kDriveErrorIdleSeconds = 20000;
constexpr int kDriveLabelFont = 9;
constexpr ui::COLORREF kDriveLabelBack = 0x282800;
constexpr int kDriveErrorWidth = 300, kDriveErrorHeight = 150;
// The folder watcher waits this long per pass, the drive poller this long between looks.
constexpr int kFolderWaitMs = 200;
constexpr int kDrivePollMs = 250, kDrivePollStepMs = 10;
constexpr uint32_t kFolderThreadLimitMs = 7000, kDriveThreadLimitMs = 5000;

// Drives of these kinds get a read test when one of their folders is selected, and RefreshDrive
// keeps their items even if a path is not found.
bool IsMediumKind(plat::DriveKind kind) { return kind == plat::DriveKind::Removable || kind == plat::DriveKind::CdRom; }

// The folders of a folder as the tree lists them: no hidden ones, none of the system's own.
std::vector<std::string> ListedFolders(const std::string& folder, bool* readable = nullptr) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // Tells only whether the folder could be opened; a failure later in the loop does not change it.
  if (readable) *readable = !error;
  // With an error code, increment ends the loop on a failure instead of throwing, and the names
  // read so far are returned.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Kept apart from the loop's error, so that an entry whose kind can't be read is skipped
    // without ending the listing.
    std::error_code kindError;
    if (name.empty() || name[0] == '.' || !it->is_directory(kindError)) continue;
    if (plat::IsSystemFolder(it->path().string())) continue;
    names.push_back(name);
  }
  return names;
}

// Compares by position, so the same drives in another order count as a change. OnDriveChange
// matches by root and then finds nothing to add or remove.
bool SameDrives(const std::vector<plat::Drive>& a, const std::vector<plat::Drive>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].root != b[i].root || a[i].kind != b[i].kind) return false;
  }
  return true;
}

}  // namespace

CPDriveSelect::CPDriveSelect(ui::Window* owner, ui::UINT popupId, const std::string& initialFolder)
    : m_nPopupId(popupId), m_strInitial(initialFolder), m_Drives(plat::ListDrives()) {
  // No lock is needed yet, as the poller starts further down.
  m_Polled = m_Drives;
  if (!Create("DRIVE SELECT", kDriveSelectClient, owner, kDriveSelectIdleSeconds)) return;
  SetDlgCtrlID(popupId);
  StartThreads();
  Run();
}

// The threads go first because they post to this window and use its members; the error popup goes
// before the window that owns it.
CPDriveSelect::~CPDriveSelect() {
  StopThreads();
  m_pError.reset();
  Destroy();
}

int CPDriveSelect::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Label.Create(DriveSelectLabel, {20, 45, 412, 60}, this, ChildId(DRIVE_SELECT_LABEL))
      ->SetFont(kDriveLabelFont)
      ->SetBackColour(kDriveLabelBack);
  m_Tree.Create(this, {20, 65, 412, 440}, ChildId(DRIVE_SELECT_TREE));
  // Stays set until the buttons exist, so the selection made on the way does not read removable
  // drives either.
  m_bSkipRemovable = true;
  for (const plat::Drive& drive : m_Drives) {
    const ui::TreeItem item = AddDriveItem(drive);
    if (!item) continue;
    ListSubfolders(item, drive.root);
    // The first fixed drive in list order becomes the fallback selection; without one, the first
    // item of the tree does.
    if (!m_DefaultItem && drive.kind == plat::DriveKind::Fixed) m_DefaultItem = item;
  }
  if (!m_DefaultItem) m_DefaultItem = m_Tree.GetRootItem();
  const int initialDrive = plat::DriveOfPath(m_Drives, m_strInitial);
  // A negative index means that the initial folder lies on none of the drives. The loop is then
  // skipped and m_InitialDriveItem stays empty.
  for (ui::TreeItem root = m_Tree.GetRootItem(); root && initialDrive >= 0; root = m_Tree.GetNextSibling(root)) {
    if (m_Tree.GetItemData(root) == m_Drives[static_cast<size_t>(initialDrive)].root) m_InitialDriveItem = root;
  }
  m_Tree.SelectItem(m_DefaultItem);
  m_Ok.Create("OK", ui::WS_VISIBLE, {420, 380, 500, 410}, this, ChildId(DRIVE_SELECT_OK), BUTTON_MOMENTARY, true,
              ui::kWhite, ui::kBlack);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, {420, 420, 500, 450}, this, ChildId(DRIVE_SELECT_CANCEL), BUTTON_MOMENTARY,
                  true, ui::kWhite, ui::kBlack);
  // Has to come before SelectInitialFolder, which may need to list folders on a removable drive.
  m_bSkipRemovable = false;
  GetSkinHost().SetFocusId(ChildId(DRIVE_SELECT_CANCEL));
  m_Cancel.TakeFocus();
  if (!SelectInitialFolder()) m_Tree.SelectItem(m_DefaultItem);
  return 0;
}

// The pointer leads into m_Drives and is good only until OnDriveChange replaces that list. It is
// null when the item's root is not in the list.
const plat::Drive* CPDriveSelect::DriveOfItem(ui::TreeItem item) const {
  const std::string root = m_Tree.GetItemData(RootOf(item));
  for (const plat::Drive& drive : m_Drives) {
    if (drive.root == root) return &drive;
  }
  return nullptr;
}

ui::TreeItem CPDriveSelect::RootOf(ui::TreeItem item) const {
  while (item && m_Tree.GetParentItem(item)) item = m_Tree.GetParentItem(item);
  return item;
}

ui::TreeItem CPDriveSelect::AddDriveItem(const plat::Drive& drive) {
  // Relies on the order of DriveKind: kinds below Removable get no item, and callers have to skip
  // the empty result.
  if (drive.kind < plat::DriveKind::Removable) return ui::TREE_NO_ITEM;
  // A root item keeps its mount path; the text is only what the user reads.
  const ui::TreeItem item = m_Tree.InsertItem(drive.label + "(" + drive.root + ")");
  m_Tree.SetItemData(item, drive.root);
  return item;
}

void CPDriveSelect::RemoveDriveItem(ui::TreeItem root) {
  // These three outlive single calls, so each one inside the drive is cleared before its handle
  // becomes invalid.
  for (ui::TreeItem* kept : {&m_DefaultItem, &m_InitialDriveItem, &m_LastAccepted}) {
    if (IsWithin(*kept, root)) *kept = ui::TREE_NO_ITEM;
  }
  m_Tree.DeleteItem(root);
}

// An item counts as within itself, and an empty item is within nothing.
bool CPDriveSelect::IsWithin(ui::TreeItem item, ui::TreeItem ancestor) const {
  for (ui::TreeItem at = item; at; at = m_Tree.GetParentItem(at)) {
    if (at == ancestor) return true;
  }
  return false;
}

// Replaces the children of the item with what is on the disk now. The folder has to end with a
// slash, since child paths are built by appending: "/a/" and "b" give "/a/b/". Child handles taken
// before the call are invalid after it.
void CPDriveSelect::ListSubfolders(ui::TreeItem item, const std::string& folder, bool withChildren) {
  // The last accepted folder may be among the children that go.
  if (m_LastAccepted != item && IsWithin(m_LastAccepted, item)) m_LastAccepted = item;
  m_Tree.DeleteChildren(item);
  const plat::Drive* drive = DriveOfItem(item);
  // Media are not read while the popup is being built: an empty drive would hold it up.
  if (m_bSkipRemovable && drive && drive->kind == plat::DriveKind::Removable) return;
  // Runs for the children listed by the recursion too, so a change inside a folder shown with its
  // button is also noticed.
  m_FolderWatch.Watch(folder, plat::FOLDER_CHANGE_FOLDER_NAMES);
  for (const std::string& name : ListedFolders(folder)) {
    const ui::TreeItem child = m_Tree.InsertItem(name, item);
    // One level more, so that a folder with folders shows its button.
    if (withChildren) ListSubfolders(child, folder + name + "/", false);
  }
  m_Tree.SortChildren(item);
}

// Only adds, so existing items keep their handles and their state. Names are matched without
// regard to case, as in SelectInitialFolder.
void CPDriveSelect::AddMissingFolders(ui::TreeItem item, const std::string& folder) {
  for (const std::string& name : ListedFolders(folder)) {
    bool known = false;
    for (ui::TreeItem c = m_Tree.GetChildItem(item); c && !known; c = m_Tree.GetNextSibling(c)) {
      known = plat::EqualsIgnoreCase(m_Tree.GetItemText(c), name);
    }
    // A new folder goes last, with its own folders listed so it shows whether it has any.
    if (!known) ListSubfolders(m_Tree.InsertItem(name, item), folder + name + "/", false);
  }
}

// Brings one drive up to date without rebuilding it: new folders are added at each item visited,
// and items whose folder has gone are deleted.
void CPDriveSelect::RefreshDrive(ui::TreeItem root) {
  const plat::Drive* drive = DriveOfItem(root);
  if (!drive) return;
  AddMissingFolders(root, drive->root);
  const bool medium = IsMediumKind(drive->kind);
  ui::TreeItem item = m_Tree.GetChildItem(root);
  // The walk by GetNextVisible runs on into the next drive, and the root comparison ends it there.
  while (item && RootOf(item) == root) {
    const std::string path = GetItemPath(item);
    std::error_code error;
    if (!medium && !std::filesystem::exists(path, error)) {
      // Past the item and what it holds before it goes.
      ui::TreeItem next = ui::TREE_NO_ITEM;
      // Takes the next sibling of the item or, if it is the last one, that of its nearest ancestor
      // that has one. If "a" holds only "b" and is followed by "c", deleting "b" goes on at "c".
      // This may be another drive's root, which ends the loop.
      for (ui::TreeItem at = item; at && !next; at = m_Tree.GetParentItem(at)) next = m_Tree.GetNextSibling(at);
      if (IsWithin(m_LastAccepted, item)) m_LastAccepted = ui::TREE_NO_ITEM;
      m_Tree.DeleteItem(item);
      item = next;
      continue;
    }
    if (plat::IsFolder(path)) AddMissingFolders(item, path);
    item = m_Tree.GetNextVisible(item);
  }
}

// Builds the path from the item upwards: for "b" in "a" on the root "/m/", below grows from "b/"
// to "a/b/" and the result is "/m/a/b/". A root gives its mount path alone, and an empty item an
// empty string.
std::string CPDriveSelect::GetItemPath(ui::TreeItem item) const {
  std::string below;
  ui::TreeItem at = item;
  for (; at && m_Tree.GetParentItem(at); at = m_Tree.GetParentItem(at)) below = m_Tree.GetItemText(at) + "/" + below;
  return at ? m_Tree.GetItemData(at) + below : std::string();
}

// False means that the drive has no item or a folder on the way was not found. True does not
// promise the initial folder: if it no longer exists, the default item is selected and the result
// is still true.
bool CPDriveSelect::SelectInitialFolder() {
  if (!m_InitialDriveItem) {
    m_Tree.SelectItem(m_DefaultItem);
    return false;
  }
  const std::string root = m_Tree.GetItemData(m_InitialDriveItem);
  std::string rest = m_strInitial.size() > root.size() ? m_strInitial.substr(root.size()) : std::string();
  if (rest.empty()) {
    m_Tree.SelectItem(plat::IsFolder(m_strInitial) ? m_InitialDriveItem : m_DefaultItem);
    return true;
  }
  if (!plat::IsFolder(m_strInitial)) {
    m_Tree.SelectItem(m_DefaultItem);
    return true;
  }
  std::vector<std::string> names;
  // Splits at slashes and drops empty parts, so "a//b/" gives "a" and "b".
  for (size_t from = 0; from < rest.size();) {
    const size_t slash = rest.find('/', from);
    const size_t end = slash == std::string::npos ? rest.size() : slash;
    if (end > from) names.push_back(rest.substr(from, end - from));
    from = end + 1;
  }
  ui::TreeItem current = m_InitialDriveItem;
  for (size_t i = 0; i < names.size(); ++i) {
    // Selecting and expanding come before the search because their notices list the children
    // again; a child looked up earlier would be a stale handle.
    m_Tree.SelectItem(current);
    m_Tree.Expand(current, true);
    ui::TreeItem found = ui::TREE_NO_ITEM;
    for (ui::TreeItem c = m_Tree.GetChildItem(current); c && !found; c = m_Tree.GetNextSibling(c)) {
      if (plat::EqualsIgnoreCase(m_Tree.GetItemText(c), names[i])) found = c;
    }
    if (!found) {
      // Closes the drive that was opened for the search, so a failed search leaves only the
      // default selected.
      m_Tree.Expand(m_InitialDriveItem, false);
      m_Tree.SelectItem(m_DefaultItem);
      return false;
    }
    current = found;
  }
  m_Tree.SelectItem(current);
  return true;
}

void CPDriveSelect::ShowChosen() {
  m_Label.SetText((std::string(DriveSelectLabel) + ShortenedPath(m_strChosen, DRIVE_SELECT_PATH_CHARS)).c_str());
}

void CPDriveSelect::OnSelChanged(ui::TreeItem item) {
  if (!item) return;
  const plat::Drive* drive = DriveOfItem(item);
  if (m_Tree.GetParentItem(item)) {
    const std::string path = GetItemPath(item);
    bool readable = true;
    // Only the readable flag matters here; the names are dropped, as ListSubfolders reads them
    // again once the folder is accepted.
    if (drive && IsMediumKind(drive->kind)) ListedFolders(path, &readable);
    if (!readable) {
      m_pError = std::make_unique<CPMessage>(ui::Rect{0, 0, kDriveErrorWidth, kDriveErrorHeight}, this,
                                             "Drive Select Error", MESSAGE_ERROR_OK, kDriveErrorIdleSeconds);
      if (m_pError->IsCreated()) {
        m_pError->SetText("[ERROR] Drive not found!", " ");
        m_pError->Run();
      } else {
        m_pError.reset();
      }
      // Goes back to the last accepted item and leaves before m_strChosen is changed, so an
      // unreadable folder never becomes the chosen path.
      m_Tree.SelectItem(m_LastAccepted ? m_LastAccepted : m_DefaultItem);
      return;
    }
    m_strChosen = path;
    ListSubfolders(item, path);
  } else {
    m_strChosen = m_Tree.GetItemData(item);
  }
  ShowChosen();
  // Matters for a drive, whose folders are not listed again here: those that AddMissingFolders
  // appended at the end move into order.
  m_Tree.SortChildren(item);
  m_LastAccepted = item;
}

// Lists two levels afresh, so that the children now in view show whether they hold folders
// themselves.
void CPDriveSelect::OnItemExpanded(ui::TreeItem item) {
  if (item) ListSubfolders(item, GetItemPath(item));
}

void CPDriveSelect::OnDriveChange(ui::WPARAM what) {
  if (what == DRIVE_CHANGE_FOLDERS) {
    // The message does not say which folder changed, so every drive is gone through.
    for (ui::TreeItem root = m_Tree.GetRootItem(); root; root = m_Tree.GetNextSibling(root)) RefreshDrive(root);
    return;
  }
  std::vector<plat::Drive> now;
  {
    // Held just for the copy, so the poller does not wait while the tree is updated. The list may
    // be newer than the message, and a later message then finds nothing left to do.
    std::lock_guard<std::mutex> hold(m_PolledLock);
    now = m_Polled;
  }
  // Drives gone lose their item; drives come are added last with their folders.
  for (ui::TreeItem root = m_Tree.GetRootItem(); root;) {
    // Taken before the item may be deleted, as a deleted item has no next sibling to ask for.
    const ui::TreeItem next = m_Tree.GetNextSibling(root);
    const std::string path = m_Tree.GetItemData(root);
    bool still = false;
    for (const plat::Drive& d : now) still = still || d.root == path;
    if (!still) RemoveDriveItem(root);
    root = next;
  }
  const std::vector<plat::Drive> before = std::move(m_Drives);
  // Replaced before new drives are added, because ListSubfolders looks up the kind of the drive
  // through DriveOfItem.
  m_Drives = now;
  for (const plat::Drive& drive : now) {
    bool known = false;
    for (const plat::Drive& d : before) known = known || d.root == drive.root;
    // A drive with the same root but another kind keeps its item, while m_Drives already holds the
    // new kind.
    if (known) continue;
    if (const ui::TreeItem item = AddDriveItem(drive)) ListSubfolders(item, drive.root);
  }
}

void CPDriveSelect::StartThreads() {
  if (m_FolderWatch.IsOpen()) {
    m_FolderThread.Start([this] {
      while (!m_FolderThread.StopRequested()) {
        // Only posts; the tree is changed when the window handles the message. An empty result
        // means that the wait passed without a change, and the loop then looks at the stop request
        // again.
        if (!m_FolderWatch.Wait(kFolderWaitMs).empty()) PostMessage(WMU_DRIVE_CHANGE, DRIVE_CHANGE_FOLDERS, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  m_DriveThread.Start([this] {
    std::vector<plat::Drive> last = plat::ListDrives();
    while (!m_DriveThread.StopRequested()) {
      // Waits the 250 ms in 25 steps of 10 ms, so a stop request does not have to sit out the
      // whole pause.
      for (int waited = 0; waited < kDrivePollMs && !m_DriveThread.StopRequested(); waited += kDrivePollStepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDrivePollStepMs));
      }
      std::vector<plat::Drive> now = plat::ListDrives();
      if (SameDrives(now, last)) continue;
      // Copied before the list is moved into m_Polled, and stored there before the message is
      // posted, so the handler finds at least this state.
      last = now;
      {
        std::lock_guard<std::mutex> hold(m_PolledLock);
        m_Polled = std::move(now);
      }
      PostMessage(WMU_DRIVE_CHANGE, DRIVE_CHANGE_DRIVES, 0);
    }
  });
}

// Called by the click handler, the destructor and possibly the owner, so it has to bear repeated
// calls. The threads are stopped one after the other, each with its own limit.
void CPDriveSelect::StopThreads() {
  m_FolderThread.RequestStop();
  JoinWatcherThread(m_FolderThread, kFolderThreadLimitMs, "the DRIVE SELECT folder watcher");
  m_DriveThread.RequestStop();
  JoinWatcherThread(m_DriveThread, kDriveThreadLimitMs, "the DRIVE SELECT drive poller");
}

void CPDriveSelect::OnControlClicked(ui::UINT id) {
  RestartIdle();
  if (id != ChildId(DRIVE_SELECT_OK) && id != ChildId(DRIVE_SELECT_CANCEL)) return;
  // The controls are disabled first because joining the threads can take a while, and the choice
  // must not change or be made twice meanwhile.
  m_Tree.EnableWindow(false);
  m_Ok.SetEnable(false);
  m_Cancel.SetEnable(false);
  StopThreads();
  if (id == ChildId(DRIVE_SELECT_CANCEL)) {
    // An empty path is how the owner recognises CANCEL, so the selection made so far is dropped.
    m_strChosen.clear();
    EndPopup(0);
  } else {
    EndPopup(1);
  }
}

// OK stands above CANCEL, so Down and Up move between just these two. Enter acts only on the one
// with the focus, while Esc works CANCEL wherever the focus is.
void CPDriveSelect::OnKey(ui::WPARAM key) {
  const ui::UINT focus = GetSkinHost().GetFocusId();
  const ui::UINT ok = ChildId(DRIVE_SELECT_OK), cancel = ChildId(DRIVE_SELECT_CANCEL);
  switch (key) {
    case KEY_DOWN:
      if (focus == ok) {
        GetSkinHost().SetFocusId(cancel);
        m_Cancel.TakeFocus();
      }
      return;
    case KEY_UP:
      if (focus == cancel) {
        GetSkinHost().SetFocusId(ok);
        m_Ok.TakeFocus();
      }
      return;
    case KEY_ENTER:
      if (focus == ok) m_Ok.SetState(0, true);
      else if (focus == cancel) m_Cancel.SetState(0, true);
      return;
    case KEY_ESC: m_Cancel.SetState(0, true); return;
    default: return;
  }
}

ui::LRESULT CPDriveSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case ui::WM_NOTIFY: {
      // Notices from other controls, or without data, are dropped before the cast to TreeNotify.
      if (wParam != ChildId(DRIVE_SELECT_TREE) || !lParam) return 0;
      const auto* notice = reinterpret_cast<const ui::TreeNotify*>(lParam);
      if (notice->code == ui::TVN_SELCHANGED) OnSelChanged(notice->item);
      else if (notice->code == ui::TVN_ITEMEXPANDED) OnItemExpanded(notice->item);
      return 0;
    }
    case WMU_DRIVE_CHANGE: OnDriveChange(wParam); return 0;
    // The error popup is deleted here, when its result arrives, and not in OnSelChanged, which
    // opened it.
    case WMU_POPUP_RESULT: m_pError.reset(); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
