/*
 * Draws a sunken strip with a caption and two name boxes for one input or output channel. Show is
 * the entry for new content: it records the channel and side, reads the display name from the
 * system data once as plain text, and ties the second label to a text source. The first box
 * therefore keeps its text until the next Show, while the second follows its source.
 */
#include "screens/routing/patch/selected_patch.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/store/system_data.h"
#include "platform/ui/dc.h"

namespace {

constexpr ui::COLORREF kFrameBack = 0x393939;
constexpr ui::COLORREF kBoxBack = 0x000000;
constexpr ui::Rect kCaptionRect{1, 7, 104, 17};
constexpr ui::Rect kDisplayNameRect{104, 3, 167, 23};
constexpr ui::Rect kUserNameRect{168, 3, 233, 23};
constexpr int kUserNamePair = 12;

}  // namespace

CCSelectedPatch::~CCSelectedPatch() { Destroy(); }

bool CCSelectedPatch::Create(ui::Point origin, ui::Window* parent) {
  return ui::Window::Create(parent,
                            {origin.x, origin.y, origin.x + SELECTED_PATCH_WIDTH, origin.y + SELECTED_PATCH_HEIGHT},
                            CONTROL_ID_NONE, ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCSelectedPatch::OnCreate() {
  m_Caption.Create("SELECTED PATCH", kCaptionRect, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kFrameBack);
  m_DisplayName.Create("", kDisplayNameRect, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kBoxBack)
      ->SetStaticEdge(true)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_UserName.Create("", kUserNameRect, this, CONTROL_ID_NONE)
      ->SetFont(kUserNamePair)
      ->SetBackColour(kBoxBack)
      ->SetStaticEdge(true)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return 0;
}

void CCSelectedPatch::Show(bool isOutput, int channel) {
  // Stored before the window check, so Channel() and IsOutput() report the request even when the
  // labels do not exist yet.
  m_nChannel = channel;
  m_bIsOutput = isOutput;
  if (!IsCreated()) return;
  const CSystemData* sd = CSystemData::Instance();
  if (channel < 0 || !sd) {
    m_DisplayName.SetText("");
    // The source is dropped first, so the label stops following the previous channel before its
    // text is emptied.
    m_UserName.SetTextSource(TEXTSRC_NONE, 0)->SetText("");
    return;
  }
  char name[DISPLAY_NAME_SIZE] = "";
  if (isOutput)
    sd->GetOutputChannelName(channel, name, 0);
  else
    sd->GetInputChannelName(channel, name, nullptr, 0);
  m_DisplayName.SetText(name)->SetTextColour(isOutput ? SELECTED_PATCH_OUTPUT_TEXT : SELECTED_PATCH_INPUT_TEXT);
  // Channels run up to 111 on the input side and 75 on the output side, so the index fits the
  // byte.
  m_UserName.SetTextSource(isOutput ? TEXTSRC_OUT_LONG : TEXTSRC_IN_LONG, static_cast<uint8_t>(channel));
}

void CCSelectedPatch::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect whole{0, 0, SELECTED_PATCH_WIDTH, SELECTED_PATCH_HEIGHT};
  dc.FillSolidRect(whole, kFrameBack);
  // The box sits sunk into the page; the caption starts inside the edge.
  DrawEdges(dc, whole, EDGE_STATIC);
}

ui::LRESULT CCSelectedPatch::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Claims the erase as done, because OnPaint fills the whole area itself.
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
