/*
 * Asks the user to confirm a data copy or move and ends with the answer. The constructor formats
 * the names into m_aszLine before it calls Create, because OnCreate builds the labels from those
 * lines. Keys move the focus or press one of the two buttons, and WindowProc ends the popup when a
 * button's click message arrives.
 */
#include "screens/channel/copy/data_copy_popup.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/message_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/sys/program_messages.h"

namespace {

// The titles by kind.
constexpr const char* kTitles[] = {
    "GATE DATA COPYING", "COMP DATA COPYING", "EQ DATA COPYING",     "GEQ DATA COPYING",
    "CH DATA COPYING",   "EFFECT DATA COPYING", "CH DATA COPYING", "CH DATA MOVING",
};
// The bound for kind, which indexes kTitles directly, so the titles must stay in DataCopyKind
// order.
constexpr int kKinds = static_cast<int>(std::size(kTitles));
constexpr ui::Rect kClient{0, 0, 280, 204};
constexpr ui::COLORREF kBoxColour = ui::RGB(107, 165, 123);
constexpr ui::COLORREF kNameBack = ui::RGB(57, 57, 57);
constexpr ui::Point kIconAt{33, 46};
constexpr int kSourceLeft = 38, kDestinationLeft = 168, kLineWidth = 90, kLineHeight = 10;
constexpr int kPairTop = 91, kSecondTop = 112, kAloneTop = 102;

// "[name]" or "[name]...", the name cut so that the line keeps its closing bracket.
void FormatLine(std::array<char, DATA_COPY_LINE_CHARS + 1>& line, const char* name, bool more) {
  // Brackets and dots come off the 20 characters first: 18 remain for a plain name and 15 for one
  // followed by dots. A null name leaves the brackets empty.
  const int room = DATA_COPY_LINE_CHARS - 2 - (more ? 3 : 0);
  std::snprintf(line.data(), line.size(), more ? "[%.*s]..." : "[%.*s]", room, name ? name : "");
}

}  // namespace

// A kind outside the table falls back to DATA_COPY_CHANNEL, which keeps the title lookup in
// bounds. The dots go on the destination lines alone, and a partner line is formatted only when
// there is a partner.
CPDataCopy::CPDataCopy(ui::Window* owner, int kind, const char* source, const char* sourcePartner,
                       const char* destination, const char* destinationPartner)
    : m_nKind(kind >= 0 && kind < kKinds ? kind : DATA_COPY_CHANNEL) {
  const bool more = m_nKind == DATA_COPY_CHANNELS;
  FormatLine(m_aszLine[0], source, false);
  m_bSourcePartner = sourcePartner != nullptr;
  if (m_bSourcePartner) FormatLine(m_aszLine[1], sourcePartner, false);
  FormatLine(m_aszLine[2], destination, more);
  m_bDestinationPartner = destinationPartner != nullptr;
  if (m_bDestinationPartner) FormatLine(m_aszLine[3], destinationPartner, more);
  Create(kTitles[m_nKind], kClient, owner, POPUP_DEFAULT_IDLE_SECONDS);
}

CPDataCopy::~CPDataCopy() {
  // Members go before the base: take their windows down with the popup's first.
  Destroy();
}

// firstLine is 0 for the source and 2 for the destination, the start of each side's two entries in
// m_aszLine. A lone name sits at 102, midway between the pair's tops at 91 and 112, and leaves
// labels[1] uncreated.
void CPDataCopy::CreateSide(std::array<CCLabel, 2>& labels, int left, int firstLine, bool partner) {
  const auto make = [&](CCLabel& label, int top, const char* text) {
    label.Create(text, {left, top, left + kLineWidth, top + kLineHeight}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  };
  if (partner) {
    make(labels[0], kPairTop, Line(firstLine));
    make(labels[1], kSecondTop, Line(firstLine + 1));
  } else {
    make(labels[0], kAloneTop, Line(firstLine));
  }
}

int CPDataCopy::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Action.Create(m_nKind == DATA_MOVE_CHANNEL ? "Moving data :" : "Copying data :", {88, 56, 185, 67}, this,
                  CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE);
  m_Question.Create("Are you sure ?", {8, 139, 288, 150}, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, {63, 174, 127, 198}, this, DATA_COPY_CANCEL_ID, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kBlack);
  m_Ok.Create("OK", ui::WS_VISIBLE, {166, 174, 230, 198}, this, DATA_COPY_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
              ui::kBlack);
  m_Icon = ui::Bitmap::FromResource(MESSAGE_ICON_QUESTION);
  m_Arrow.Create("", {132, 98, 162, 114}, this, CONTROL_ID_NONE)->SetBitmap(DATA_COPY_ARROW_BITMAP);
  CreateSide(m_aSource, kSourceLeft, 0, m_bSourcePartner);
  CreateSide(m_aDestination, kDestinationLeft, 2, m_bDestinationPartner);
  // Starting on CANCEL means that ENTER pressed straight away declines.
  m_Cancel.TakeFocus();
  return 0;
}

void CPDataCopy::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // The dark name field lies inside this box, so it has to be filled second.
  dc.FillSolidRect({20, 40, 276, 160}, kBoxColour);
  dc.FillSolidRect({33, 84, 263, 129}, kNameBack);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kIconAt.x, kIconAt.y);
}

void CPDataCopy::OnKey(ui::WPARAM key) {
  switch (key) {
    case KEY_RIGHT: m_Ok.TakeFocus(); return;
    case KEY_LEFT: m_Cancel.TakeFocus(); return;
    // PAGE UP presses OK whatever has the focus; PAGE DOWN and ESC do the same for CANCEL.
    case KEY_PAGE_UP: m_Ok.SetState(0, true); return;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_Cancel.SetState(0, true); return;
    case KEY_ENTER:
      // Only a focused OK confirms: any other focus, a stale one too, cancels.
      (GetSkinHost().GetFocusId() == DATA_COPY_OK_ID ? m_Ok : m_Cancel).SetState(0, true);
      return;
    default: return;
  }
}

ui::LRESULT CPDataCopy::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      // The ids are consecutive, so the difference is the result: 1361 gives 0 and 1362 gives 1.
      // Other ids are ignored.
      if (wParam == DATA_COPY_CANCEL_ID || wParam == DATA_COPY_OK_ID) EndPopup(static_cast<int>(wParam - DATA_COPY_CANCEL_ID));
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    // Jog turns are swallowed here and never reach the base class.
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
