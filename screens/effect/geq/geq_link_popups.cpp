/*
 * Asks how to link a pair of GEQs, or whether to release the link, and sends the answer as one
 * event word. Each constructor creates its window and runs it; the shared window procedure builds
 * the controls on WM_CREATE and passes clicks and keys to the popup's own handlers. Keys press a
 * button through SetState instead of sending anything themselves; the event goes out from
 * OnClicked, which then ends the popup. GeqLinkWord packs the pair and the action, and its -1 for
 * bad input stops the send.
 */
#include "screens/effect/geq/geq_link_popups.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kGeqLinkIdleSeconds = 30;
// GEQ numbers end at 23, below bit 7, so adding the mark is the same as setting the bit: GEQ 5
// becomes 0x85.
constexpr int kGeqReplacedMark = 0x80;
constexpr int kGeqLinkIcon = 217;
constexpr ui::COLORREF kGeqLinkBoxColour = ui::RGB(0x6B, 0xA5, 0x7B);

constexpr ui::Rect kGeqLinkClient{0, 0, 269, 208};
constexpr ui::Rect kGeqLinkCancel{206, 183, 269, 206};
// The three mode buttons from the top: e into o, o into e, RESET BOTH.
constexpr ui::Rect kGeqLinkModes[3] = {{84, 100, 207, 123}, {84, 127, 207, 150}, {84, 154, 207, 177}};
constexpr ui::Rect kGeqLinkLabel{85, 56, 244, 70};
constexpr ui::Rect kGeqLinkBox{17, 41, 270, 80};
constexpr int kGeqLinkRuleY = 88;
constexpr ui::Point kGeqLinkIconAt{25, 44};

constexpr ui::Rect kGeqReleaseClient{0, 0, 273, 129};
constexpr ui::Rect kGeqReleaseOk{152, 104, 240, 127};
constexpr ui::Rect kGeqReleaseCancel{50, 104, 138, 127};
constexpr ui::Rect kGeqReleaseLabel{27, 39, 271, 79};
constexpr ui::Rect kGeqReleaseBox{27, 33, 266, 86};
constexpr ui::Point kGeqReleaseIconAt{41, 43};

// A GEQ's number on screen: 1-based, two characters right-aligned (a GEQ outside 0-23 is
// shown as the nearest one; it sends nothing).
using GeqNumberText = std::array<char, 4>;
GeqNumberText GeqNumber(int g) {
  GeqNumberText text{};
  std::snprintf(text.data(), text.size(), "%2d", std::clamp(g, 0, GEQ_COUNT - 1) + 1);
  return text;
}

void SendGeqLinkWord(int g, int action) {
  const int word = GeqLinkWord(g, action);
  CSystemData* sd = CSystemData::Instance();
  if (word >= 0 && sd) sd->SendEventWord(EVT_GEQ_LINK, word);
}

}  // namespace

int GeqLinkWord(int g, int action) {
  if (g < 0 || g >= GEQ_COUNT) return -1;
  // Clearing bit 0 makes both halves of a pair give the same word. For g = 4 or 5 the four
  // actions, in case order, give 0x0485, 0x0584, 0x8485 and 0x0405.
  const int e = g & ~1;
  const int o = e + 1;
  switch (action) {
    case GEQ_LINK_EVEN_TO_ODD: return e << 8 | (kGeqReplacedMark + o);
    case GEQ_LINK_ODD_TO_EVEN: return o << 8 | (kGeqReplacedMark + e);
    case GEQ_LINK_RESET_BOTH: return (kGeqReplacedMark + e) << 8 | (kGeqReplacedMark + o);
    case GEQ_LINK_RELEASE: return e << 8 | o;
    default: return -1;
  }
}

// ---- What both popups share --------------------------------------------------------------

CPGeqPairPopup::~CPGeqPairPopup() = default;

ui::LRESULT CPGeqPairPopup::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE:
      // Returning -1 from WM_CREATE makes the creation fail, so no controls are built on a window
      // whose base part failed.
      if (CPBase::OnCreate() == -1) return -1;
      // Loaded first: a label lying over the icon shows what the popup painted behind it.
      m_Icon = ui::Bitmap::FromResource(kGeqLinkIcon);
      CreateControls();
      return 0;
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      DrawFrame(dc);
      DrawTitle(dc);
      PaintBody(dc);
      return 0;
    }
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam)); return 0;
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}

// ---- GEQ LINK ---------------------------------------------------------------------------

CPGeqLink::CPGeqLink(ui::Window* owner, int g) : CPGeqPairPopup(g) {
  // Create brings on WM_CREATE, whose handler calls the pure virtual CreateControls. That works
  // because this class's constructor body is already running; from the shared base's constructor
  // the call would find no override.
  if (Create("GEQ LINK", kGeqLinkClient, owner, kGeqLinkIdleSeconds)) Run();
}

// Destroyed here and not in the shared base's destructor, where messages sent during the teardown
// could no longer reach this class's handlers.
CPGeqLink::~CPGeqLink() { Destroy(); }

void CPGeqLink::CreateControls() {
  const int e = m_nGeq & ~1;
  const GeqNumberText first = GeqNumber(e);
  const GeqNumberText second = GeqNumber(e + 1);
  char captions[2][24];
  std::snprintf(captions[0], sizeof captions[0], "GEQ %s to %s", first.data(), second.data());
  std::snprintf(captions[1], sizeof captions[1], "GEQ %s to %s", second.data(), first.data());
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, kGeqLinkCancel, this, GEQ_LINK_CANCEL_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kBlack);
  const char* modeTexts[3] = {captions[0], captions[1], "RESET BOTH"};
  // One index picks the caption, the rectangle and the id, so the captions have to stay in the
  // order of the ids and of GeqLinkAction.
  for (size_t n = 0; n < m_btnMode.size(); ++n)
    m_btnMode[n].Create(modeTexts[n], ui::WS_VISIBLE, kGeqLinkModes[n], this,
                        GEQ_LINK_EVEN_TO_ODD_ID + static_cast<ui::UINT>(n), BUTTON_MOMENTARY, true, ui::kWhite,
                        ui::kBlack);
  m_lblMessage.Create("Choose a Linking Mode.", kGeqLinkLabel, this, GEQ_LINK_LABEL_ID)->SetFont(PAIR_FONT1_WHITE);
  // CANCEL has the focus first, so Enter pressed straight away sends no link event.
  m_btnCancel.TakeFocus();
}

void CPGeqLink::PaintBody(ui::DC& dc) {
  dc.FillSolidRect(kGeqLinkBox, kGeqLinkBoxColour);
  // A black rule with a white one under it, the end point left out as a line draws it.
  dc.FillSolidRect({kGeqLinkBox.left, kGeqLinkRuleY, kGeqLinkBox.right, kGeqLinkRuleY + 1}, ui::kBlack);
  dc.FillSolidRect({kGeqLinkBox.left, kGeqLinkRuleY + 1, kGeqLinkBox.right, kGeqLinkRuleY + 2}, ui::kWhite);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kGeqLinkIconAt.x, kGeqLinkIconAt.y);
}

// The id's distance from the first mode button is the action: 1363 - 1362 = 1, odd into even.
// CANCEL, 1361, falls below the range and just closes the popup.
void CPGeqLink::OnClicked(ui::UINT id) {
  if (id >= GEQ_LINK_EVEN_TO_ODD_ID && id <= GEQ_LINK_RESET_ID)
    SendGeqLinkWord(m_nGeq, static_cast<int>(id - GEQ_LINK_EVEN_TO_ODD_ID));
  EndPopup(0);
}

// Null for any other id, including the 0 that OnKey uses for no move.
CCButton* CPGeqLink::ButtonOf(ui::UINT id) {
  if (id == GEQ_LINK_CANCEL_ID) return &m_btnCancel;
  if (id >= GEQ_LINK_EVEN_TO_ODD_ID && id <= GEQ_LINK_RESET_ID) return &m_btnMode[id - GEQ_LINK_EVEN_TO_ODD_ID];
  return nullptr;
}

void CPGeqLink::OnKey(int key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  ui::UINT target = 0;
  switch (key) {
    // The stops run from the top mode button down to CANCEL. The tests read the old focus and not
    // the new target, so one key press moves one stop.
    case KEY_UP:
      if (focused == GEQ_LINK_CANCEL_ID) target = GEQ_LINK_RESET_ID;
      if (focused == GEQ_LINK_ODD_TO_EVEN_ID || focused == GEQ_LINK_RESET_ID) target = focused - 1;
      break;
    case KEY_DOWN:
      if (focused == GEQ_LINK_EVEN_TO_ODD_ID || focused == GEQ_LINK_ODD_TO_EVEN_ID) target = focused + 1;
      if (focused == GEQ_LINK_RESET_ID) target = GEQ_LINK_CANCEL_ID;
      break;
    case KEY_RIGHT: target = GEQ_LINK_CANCEL_ID; break;
    case KEY_LEFT:
      if (focused == GEQ_LINK_CANCEL_ID) target = GEQ_LINK_RESET_ID;
      break;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_btnCancel.SetState(0, true); return;
    case KEY_ENTER:
      if (CCButton* pressed = ButtonOf(focused)) pressed->SetState(0, true);
      return;
    default: return;
  }
  if (CCButton* next = ButtonOf(target)) next->TakeFocus();
}


// ---- GEQ LINK RELEASING -----------------------------------------------------------------

CPGeqLinkRelease::CPGeqLinkRelease(ui::Window* owner, int g) : CPGeqPairPopup(g) {
  if (Create("GEQ LINK RELEASING", kGeqReleaseClient, owner, kGeqLinkIdleSeconds)) Run();
}

CPGeqLinkRelease::~CPGeqLinkRelease() { Destroy(); }

void CPGeqLinkRelease::CreateControls() {
  const int e = m_nGeq & ~1;
  char pair[24];
  // The two temporary number texts live until the whole snprintf call ends, so their pointers
  // hold. GEQ 4 or 5 gives "GEQ  5 -  6 Link."
  std::snprintf(pair, sizeof pair, "GEQ %s - %s Link.", GeqNumber(e).data(), GeqNumber(e + 1).data());
  char text[64];
  std::snprintf(text, sizeof text, "Releasing\n%s\nAre you sure ?", pair);
  m_btnOk.Create("OK", ui::WS_VISIBLE, kGeqReleaseOk, this, GEQ_RELEASE_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                 ui::kBlack);
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, kGeqReleaseCancel, this, GEQ_LINK_CANCEL_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kBlack);
  m_lblMessage.Create(text, kGeqReleaseLabel, this, GEQ_RELEASE_LABEL_ID)->SetFont(PAIR_FONT1_WHITE);
  m_btnCancel.TakeFocus();
}

void CPGeqLinkRelease::PaintBody(ui::DC& dc) {
  dc.FillSolidRect(kGeqReleaseBox, kGeqLinkBoxColour);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kGeqReleaseIconAt.x, kGeqReleaseIconAt.y);
}

// OK's id, 1362, is also the first mode button's id in GEQ LINK. Each popup reads ids in its own
// handler, so the two meanings do not mix.
void CPGeqLinkRelease::OnClicked(ui::UINT id) {
  if (id == GEQ_RELEASE_OK_ID) SendGeqLinkWord(m_nGeq, GEQ_LINK_RELEASE);
  EndPopup(0);
}

void CPGeqLinkRelease::OnKey(int key) {
  switch (key) {
    case KEY_LEFT: m_btnCancel.TakeFocus(); return;
    case KEY_RIGHT: m_btnOk.TakeFocus(); return;
    // Page Up answers OK, and Page Down or Esc answers CANCEL, whichever button has the focus.
    case KEY_PAGE_UP: m_btnOk.SetState(0, true); return;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_btnCancel.SetState(0, true); return;
    case KEY_ENTER:
      (GetSkinHost().GetFocusId() == GEQ_LINK_CANCEL_ID ? m_btnCancel : m_btnOk).SetState(0, true);
      return;
    default: return;
  }
}

