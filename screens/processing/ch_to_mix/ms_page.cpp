/*
 * Shows one page of M/S decode strips and links them with the scene and patch data. The page
 * number lives in a memory outside the window, and TurnTo is where it changes, keeping memory,
 * scroll bar and strips in step. Edits find their channel from the strip number inside the control
 * ID and write to the data. Change messages take the opposite way, from channel to strip, and
 * update a strip when it is on the current page.
 */
#include "screens/processing/ch_to_mix/ms_page.h"

#include <algorithm>
#include <cstdint>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/io/channel_lists.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr ui::Point kScrollAt{2, 410};
constexpr int kScrollLength = 778;
constexpr int kSGainId = 10168;
constexpr int kStereoSGainId = 12104;
constexpr int kDecodeId = 453;
constexpr int kStereoDecodeId = 1187;
// Each input channel has a source of two bytes; this is the first address after the last of them.
constexpr int kPatchSourcesEnd = PATCH_INPUT_SOURCES + 2 * INPUT_CHANNELS;
// A Patch change this long is a block load: the whole page shows again.
constexpr int kPatchBlockLength = 3;

}  // namespace

MsPageMemory& MsMemory() {
  static MsPageMemory memory;
  return memory;
}

void ResetMsMemory() { MsMemory() = MsPageMemory{}; }

CFMs::~CFMs() { Destroy(); }

int CFMs::OnCreate() {
  m_Section.Create(this);
  const auto list = InputChannelList();
  // Without a channel list the count is zero, which leaves page 0 as the whole range.
  m_nMaxPage = (list ? list->count : 0) / MS_CHANNELS;
  m_ScrollBar.Create(kScrollAt, this, kScrollLength, false, false, MS_SCROLL_ID)->SetRange(0, m_nMaxPage, false);
  return 0;
}

ui::Window* CFMs::Control(ui::UINT id) const {
  if (id == MS_SCROLL_ID) return const_cast<CCScrollBar*>(&m_ScrollBar);
  // ID 0 stands for no control, so an unset remembered ID gives null instead of a search.
  return id ? m_Section.FindDescendant(id) : nullptr;
}

void CFMs::MoveTo(ui::UINT id) {
  ui::Window* w = Control(id);
  // A control that is missing or not visible leaves the focus where it was.
  if (!w || !w->IsWindowVisible()) return;
  GetSkinHost().SetFocusId(id);
  w->SetFocus();
}

void CFMs::TurnTo(int page) {
  // The clamped page is stored before the strips are filled, because StripOnPage compares against
  // it. Redraw is off during the fill, so the strips change together.
  MsMemory().page = std::clamp(page, 0, m_nMaxPage);
  m_ScrollBar.SetPos(MsMemory().page, true);
  SetRedraw(false);
  m_Section.ShowPage(MsMemory().page);
  SetRedraw(true);
}

void CFMs::OnPageRefresh() {
  MsPageMemory& memory = MsMemory();
  Invalidate(true);
  if (ui::Window* home = Control(memory.homeId)) GetSkinHost().RegisterPageFocus(home, 0);
  GetSkinHost().SetFocusId(memory.focusedId);
  if (ui::Window* w = Control(memory.focusedId)) w->SetFocus();
  // Comes last and clamps the remembered page, which may lie beyond the present range if the
  // channel list has become shorter.
  TurnTo(memory.page);
}

void CFMs::OnScroll(ui::WPARAM wParam) {
  const std::optional<int> next = ScrollRequestPosition(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam)),
                                                        MsMemory().page, 1, 0, m_nMaxPage);
  // A request for the page already shown is dropped, which avoids filling the strips again.
  if (next && *next != MsMemory().page) TurnTo(*next);
}

void CFMs::OnCtrlClick(ui::UINT id, int state) {
  // A decode button lies a whole number of strides from the first one. Other controls leave a
  // remainder and are ignored.
  if (id < MS_DECODE_FIRST_ID || (id - MS_DECODE_FIRST_ID) % MS_STRIP_ID_STRIDE) return;
  const int channel = m_Section.GetStripChannel(static_cast<int>((id - MS_DECODE_FIRST_ID) / MS_STRIP_ID_STRIDE), 0);
  CSystemData* sd = CSystemData::Instance();
  if (channel >= 0 && sd)
    sd->SetSceneBit(CCMsDecode::GetDecodeAddress(channel), CCMsDecode::GetDecodeBit(channel), state != 0 ? 1 : 0);
}

void CFMs::OnCtrlValue(ui::UINT id, int value) {
  if (id < MS_SGAIN_FIRST_ID || (id - MS_SGAIN_FIRST_ID) % MS_STRIP_ID_STRIDE) return;
  const int channel = m_Section.GetStripChannel(static_cast<int>((id - MS_SGAIN_FIRST_ID) / MS_STRIP_ID_STRIDE), 0);
  // A negative channel means the strip has none, so there is nothing to write.
  if (channel >= 0) CCMsDecode::SetSGain(channel, value);
}

void CFMs::OnCtrlFocus(ui::UINT id) {
  // The scroll bar is not remembered, so a page opened again returns to a strip control.
  if (id == MS_SCROLL_ID) return;
  MsMemory().homeId = id;
  MsMemory().focusedId = id;
}

// Gives the strip that shows a channel now, or -1 when the channel is out of range or on another
// page. Callers use this to skip updates that cannot be seen.
int CFMs::StripOnPage(int channel) const {
  if (channel < 0 || channel >= INPUT_CHANNELS) return -1;
  int strip = -1;
  const int page = m_Section.FindChannelPage(channel, &strip);
  return page == MsMemory().page ? strip : -1;
}

// ---- Data changes -----------------------------------------------------------------------

void CFMs::OnScene(int address, int length) {
  ForEachSceneParam(address, length, [&](int id, int ch, int) {
    // Two parameters carry this gain, so both are followed.
    if (id == kSGainId || id == kStereoSGainId) {
      const int s = StripOnPage(ch);
      if (s >= 0) m_Section.ShowSGain(s);
    }
    return 1;
  });
}

void CFMs::OnSceneBit(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  if (id != kDecodeId && id != kStereoDecodeId) return;
  const int s = StripOnPage(ch);
  if (s >= 0) m_Section.ShowOn(s);
}

void CFMs::OnPatch(int address, int length) {
  if (length >= kPatchBlockLength) {
    m_Section.ShowPage(MsMemory().page);
    return;
  }
  if (address < PATCH_INPUT_SOURCES || address >= kPatchSourcesEnd) return;
  // Either byte of a source leads to its channel: offsets 6 and 7 both give channel 3.
  const int s = StripOnPage((address - PATCH_INPUT_SOURCES) / 2);
  if (s >= 0) m_Section.ShowSource(s);
}

void CFMs::OnSelect(int ch) {
  if (ch < 0 || ch >= INPUT_CHANNELS) return;
  int strip = -1;
  const int page = m_Section.FindChannelPage(ch, &strip);
  if (strip < 0) return;
  // The page turns before the focus moves, so that the strip already shows the selected channel.
  if (page != MsMemory().page) TurnTo(page);
  const ui::UINT focused = FocusedControlId();
  const ui::UINT base = MS_SGAIN_FIRST_ID + MS_STRIP_ID_STRIDE * static_cast<ui::UINT>(strip);
  const bool onStrip = focused >= MS_SGAIN_FIRST_ID && focused < MS_SGAIN_FIRST_ID + MS_STRIP_ID_STRIDE * MS_STRIPS;
  // The remainder is the kind of control within its strip, so the focus keeps its kind on the new
  // strip. From outside the strips it goes to the gain.
  const ui::UINT target = onStrip ? base + (focused - MS_SGAIN_FIRST_ID) % MS_STRIP_ID_STRIDE : base;
  if (target == focused) return;
  // Stored before the move, so a later page refresh aims at this control even if MoveTo finds it
  // hidden.
  MsMemory().focusedId = target;
  MoveTo(target);
}

ui::LRESULT CFMs::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_HSCROLL: OnScroll(wParam); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_PATCH: OnPatch(a, n); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelect(a); return 0;
    // The section handles pairing itself, so the message is passed on unchanged.
    case WMU_PAIRING_CHANGED: m_Section.SendMessage(msg, wParam, lParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
