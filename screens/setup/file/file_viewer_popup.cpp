/*
 * Shows what one whole-system file holds as a table built once from a copy of its main header. The
 * constructor creates the window, and OnCreate turns each category into a row: FileViewerNumbers
 * reads the pair or flag, UseOldFormatRange decides whether the fixed old range replaces it, and
 * FileViewerCellText makes the cell texts. WindowProc routes messages, and keys work by pressing
 * EXIT, so a key and a click share one way out.
 */
#include "screens/setup/file/file_viewer_popup.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "sections/support/fitted_path.h"

namespace {

constexpr ui::Rect kFileViewerClient{0, 0, 350, 450};
constexpr int kFileViewerIdleSeconds = 30;
constexpr int kViewerNameFont = 18, kViewerCellFont = 15;
constexpr ui::COLORREF kViewerCellBack = 0xFFFFE7;
constexpr ui::COLORREF kViewerNoNumberBack = 0x848484;
constexpr int kViewerHeldMarkBitmap = 157;   // a filled circle, 13 x 13
constexpr int kViewerFirstRowY = 98, kViewerRowHeight = 20;
constexpr const char* kViewerTwoBlanks = "  ";
constexpr ui::UINT kViewerKeysFromId = 1536;   // keys act only while one of the page's controls has the focus

// Headings, names and numbers: framed cells of one font.
void MakeViewerCell(CCLabel& cell, const char* text, const ui::Rect& rect, ui::Window* parent, ui::COLORREF back) {
  cell.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(kViewerCellFont)->SetBackColour(back)->SetFrame(true);
}

}  // namespace

// Category 0 (SCENE) is left out, so its header pair stands in files of each format. The held test
// keeps a library that the file lacks from being shown with a full range.
bool UseOldFormatRange(const sysfile::MainHeader& header, int category) {
  return category >= 1 && category < FILE_NUMBERED_CATEGORIES &&
         header[sysfile::kOffFormatVersion] < sysfile::kFormatVersionWritten &&
         FileViewerNumbers(header, category).held;
}

FileViewerRow FileViewerNumbers(const sysfile::MainHeader& header, int category) {
  uint16_t from, to;
  if (category < FILE_NUMBERED_CATEGORIES) {
    const sysfile::ItemRange pair = sysfile::HeaderPair(header, category);
    from = pair.first;
    to = pair.last;
  } else {
    // SETUP, TC EVENT, MIDI: the flag's halves, 0 and 0 when held.
    const uint32_t flag = sysfile::HeaderFlag(header, category);
    // A flag of 0 splits into 0 and 0 and counts as held; 0xFFFFFFFF gives 0xFFFF twice and counts
    // as absent. One absent half is enough to make the category not held.
    from = static_cast<uint16_t>(flag >> 16);
    to = static_cast<uint16_t>(flag);
  }
  return {from, to, from < sysfile::kAbsent && to < sysfile::kAbsent};
}

std::string FileViewerCellText(int category, uint16_t value) {
  const FileCategoryRecord& record = FileCategoryTable[static_cast<size_t>(category)];
  // The upper limit also blanks the 0xFFFF of a category that is not held, so callers need not
  // test held first.
  if (record.digits < 0 || value > record.selectable.last) return kViewerTwoBlanks;
  return CategoryNumberText(category, value);
}

CPFileViewer::CPFileViewer(const std::string& path, const sysfile::MainHeader& header, ui::Window* owner)
    : m_strName(ShortenedPath(path, FILE_VIEWER_NAME_CHARS)), m_Header(header) {
  // Created in the constructor's body, when the name, the header copy and the labels that OnCreate
  // uses are already built.
  Create("FILE VIEWER", kFileViewerClient, owner, kFileViewerIdleSeconds);
}

// The window goes here, while the labels and the button that live in it still exist.
CPFileViewer::~CPFileViewer() { Destroy(); }

int CPFileViewer::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_lblName.Create(m_strName.c_str(), {28, 48, 338, 71}, this, CONTROL_ID_NONE)
      ->SetFont(kViewerNameFont)
      ->SetBackColour(ui::kBlack)
      ->SetBevel(true)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP);
  MakeViewerCell(m_lblFrom, "FROM", {218, 78, 278, 98}, this, ui::kWhite);
  MakeViewerCell(m_lblTo, "TO", {278, 78, 338, 98}, this, ui::kWhite);
  for (int i = 0; i < FILE_CATEGORY_COUNT; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int y = kViewerFirstRowY + kViewerRowHeight * i;
    FileViewerRow row = FileViewerNumbers(m_Header, i);
    // Replaces the numbers but leaves row.held alone, so the mark below still follows the header.
    if (UseOldFormatRange(m_Header, i)) {
      row.from = FileCategoryTable[k].oldFormat.first;
      row.to = FileCategoryTable[k].oldFormat.last;
    }
    MakeViewerCell(m_aName[k], FileCategoryTable[k].name, {28, y, 178, y + kViewerRowHeight}, this, ui::kWhite);
    // The mark of a category that is not held stays uncreated; OnPaint fills its place.
    if (row.held) {
      m_aMark[k].Create("", {191, y + 3, 218, y + 23}, this, CONTROL_ID_NONE)
          ->SetBackColour(kViewerCellBack)
          ->SetBitmapBackColour(kViewerCellBack)
          ->SetBitmap(kViewerHeldMarkBitmap);
    }
    const bool numbered = i < FILE_NUMBERED_CATEGORIES;
    const ui::COLORREF back = numbered ? kViewerCellBack : kViewerNoNumberBack;
    // The temporary string behind c_str() lives until this whole call ends, so the cell can read
    // it during creation.
    MakeViewerCell(m_aFrom[k], numbered ? FileViewerCellText(i, row.from).c_str() : "",
                   {218, y, 278, y + kViewerRowHeight}, this, back);
    MakeViewerCell(m_aTo[k], numbered ? FileViewerCellText(i, row.to).c_str() : "", {278, y, 338, y + kViewerRowHeight},
                   this, back);
  }
  m_btnExit.Create("EXIT", ui::WS_VISIBLE, {278, 428, 338, 453}, this, FILE_VIEWER_EXIT_ID, BUTTON_MOMENTARY, true,
                   ui::kWhite, ui::kBlack);
  m_btnExit.TakeFocus();
  // EXIT has the focus by default; a control of this popup whose id the skin host holds takes it
  // over.
  if (ui::Window* remembered = FindDescendant(GetSkinHost().GetFocusId())) remembered->SetFocus();
  return 0;
}

void CPFileViewer::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  for (int i = 0; i < FILE_CATEGORY_COUNT; ++i) {
    const int y = kViewerFirstRowY + kViewerRowHeight * i;
    // Fills the mark column between the names and FROM for held and empty rows alike. Row 0 covers
    // y 99 to 117, which leaves two pixels between neighbouring rows.
    dc.FillSolidRect({179, y + 1, 217, y + 19}, kViewerCellBack);
  }
}

void CPFileViewer::OnKey(ui::WPARAM key) {
  const ui::UINT focus = GetSkinHost().GetFocusId();
  if (focus < kViewerKeysFromId) return;
  // Esc works from each focus id from 1536 up, Enter just on EXIT itself. Both press the button,
  // and the click message then reaches EndPopup.
  if (key == KEY_ESC || (key == KEY_ENTER && focus == FILE_VIEWER_EXIT_ID)) m_btnExit.SetState(0, true);
}

ui::LRESULT CPFileViewer::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_CONTROL_CLICKED:
      RestartIdle();
      if (wParam == FILE_VIEWER_EXIT_ID) EndPopup(0);
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
