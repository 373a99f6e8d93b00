/*
 * Shows one console message at a time and lets priority decide whether a new one may take its
 * place. ShowMessage takes the priority, display time and default text from ConsoleMessageTable,
 * fills the label and starts the timer. When the timer fires, or CancelMessage ends the message
 * early, OnTimer passes the timer id up to the parent, which brings back its last lower page and
 * hides this pane. Only that hiding resets the priority, so until then lower-ranked messages stay
 * refused.
 */
#include "app/view/message_pane.h"

#include <array>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/sync/console_messages.h"

namespace {

constexpr ui::Rect kTitleRect{1, 1, 787, 17};
constexpr ui::Rect kMessageRect{1, 17, 787, 52};
constexpr const char* kTitle = "MESSAGE";
constexpr const char* kNoWarning = " NO WARNING";
constexpr int kHighestShown = 5;
constexpr size_t kLineMax = 99;
constexpr const char* kIndent = "  ";

// The message label's font by priority 0-5.
constexpr std::array<int, 6> kPriorityFont = {PAIR_FONT2_WHITE, PAIR_FONT2_WHITE, 23, 25, 25, 25};

}  // namespace

CMessagePane::~CMessagePane() { Destroy(); }

bool CMessagePane::Create(ui::Window* parent) {
  return ui::Window::Create(parent, MESSAGE_PANE_RECT, CONTROL_ID_NONE, ui::WS_CHILD | ui::WS_VISIBLE);
}

int CMessagePane::OnCreate() {
  m_rcClient = GetClientRect();
  m_Title.Create(kTitle, kTitleRect, this, CONTROL_ID_NONE)
      ->SetBackColour(CONTROL_RED)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetFont(PAIR_FONT1_WHITE);
  m_Message.Create(kNoWarning, kMessageRect, this, CONTROL_ID_NONE)
      ->SetBackColour(ui::kBlack)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetFont(PAIR_FONT2_WHITE);
  return 0;
}

void CMessagePane::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect& r = m_rcClient;
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, ui::kBlack);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, ui::kBlack);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, ui::kWhite);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, ui::kWhite);
}

int CMessagePane::ShowMessage(int number, const char* text, bool force) {
  const int n = number & 0xFF;
  if (n >= CONSOLE_MESSAGE_COUNT) return 0;
  const ConsoleMessage& entry = ConsoleMessageTable[n];
  const int priority = static_cast<int32_t>(entry.priority);
  const int lowest = force ? 0 : 1;
  // Equal or higher priority replaces the current message: while a 3 is up, a 2 is refused and a 3
  // or 4 gets in. Force only admits priority 0, and even that loses to a shown message of higher
  // priority.
  if (priority < lowest || priority > kHighestShown || priority < m_nPriority) return 0;
  m_nPriority = priority;
  m_nMessage = n;
  m_nSeconds = static_cast<int>(entry.seconds);
  // The check above keeps the priority within 0 to 5, the bounds of kPriorityFont.
  m_Message.SetBackColour(priority == 0 ? CONTROL_RED : ui::kBlack)->SetFont(kPriorityFont[static_cast<size_t>(priority)]);
  std::string line = kIndent;
  line += text ? text : (entry.text ? entry.text : "");
  // The two-space indent counts towards the 99 characters, leaving 97 for the text.
  if (line.size() > kLineMax) line.resize(kLineMax);
  m_Message.SetText(line.c_str());
  SetTimer(MESSAGE_PANE_TIMER, static_cast<ui::UINT>(m_nSeconds) * 1000);
  return 1;
}

void CMessagePane::CancelMessage(int number) {
  if (number == MESSAGE_ANY || number == m_nMessage) OnTimer(MESSAGE_PANE_TIMER);
}

void CMessagePane::OnTimer(ui::UINT id) {
  // Killing the timer first makes it one-shot; CancelMessage comes through here too, while it may
  // still be running.
  KillTimer(id);
  m_nSeconds = 0;
  if (GetParent()) GetParent()->SendMessage(ui::WM_TIMER, id, 0);
}

ui::LRESULT CMessagePane::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_SHOWWINDOW:
      // Both zero means an explicit hide; a non-zero lParam comes from a change in the parent's
      // state, such as minimising, and must not drop the message's rank.
      if (wParam == 0 && lParam == 0) {
        m_nPriority = 0;
        m_nMessage = 0;
      }
      return ui::Window::WindowProc(msg, wParam, lParam);
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
