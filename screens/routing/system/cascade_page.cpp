/*
 * Shows the cascade settings as toggle switches bound to bits of m_abyCommonSetup and draws the
 * frames, table and rules behind them. CascadeSwitchAt supplies the byte, bit, caption and place
 * of a switch, and its index is also its position in m_aSwitch and its offset from
 * CASCADE_FIRST_SWITCH_ID. A click goes to SetCommonSetupBit, while the area messages lead through
 * RefreshByte to the switches that show the changed byte. The switches read data shared through
 * CSystemData, so their refreshes run under m_csImages. Key moves are resolved by
 * CascadeKeyTarget.
 */
#include "screens/routing/system/cascade_page.h"

#include <mutex>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/system_paint.h"

namespace {

constexpr int kFont = 9;
constexpr int kSlaveFont = 15;
constexpr ui::COLORREF kGrey = 0x848484;
constexpr ui::COLORREF kWhite = ui::kWhite;
constexpr ui::COLORREF kBlack = ui::kBlack;

// The page's labels: text, place, whether it is aligned (1, 0), and font.
struct CascadeLabel {
  const char* text;
  ui::Rect rect;
  bool aligned;
  int font;
};
// The 29 entries have to match CASCADE_LABELS: a shorter list would still compile and leave the
// rest with a null text, and a longer one would not compile.
constexpr std::array<CascadeLabel, CASCADE_LABELS> kLabels = {{
    {"SYSTEM CASCADE LINK", {78, 80, 211, 92}, false, kFont},
    {"ENGINE SELECT", {21, 116, 112, 128}, false, kFont},
    {"SCENE RECALL", {21, 152, 106, 164}, false, kFont},
    {"CUE STACK/SOLO", {21, 187, 118, 215}, true, kFont},
    {"TALKBACK DIMMER\nON/OFF", {21, 230, 127, 258}, true, kFont},
    {"CONSOLE 1", {141, 187, 206, 199}, false, kFont},
    {"CONSOLE 2", {141, 206, 206, 218}, false, kFont},
    {"CONSOLE 1", {141, 230, 206, 242}, false, kFont},
    {"CONSOLE 2", {141, 249, 206, 261}, false, kFont},
    {"DCA LEVEL/MUTE", {30, 293, 148, 305}, false, kFont},
    {"MUTE MASTER", {159, 293, 257, 305}, false, kFont},
    {"SYSTEM CASCADE PREFERENCES", {302, 53, 485, 65}, false, kFont},
    {"CASCADE BUS ON/OFF", {352, 80, 480, 92}, false, kFont},
    {"MIX", {292, 97, 431, 109}, false, kFont},
    {"STEREO", {447, 97, 533, 109}, false, kFont},
    {"CUE", {447, 156, 533, 168}, false, kFont},
    {"TALKBACK", {447, 218, 533, 230}, false, kFont},
    {"COMM IN", {447, 280, 533, 292}, false, kFont},
    {"TALKBACK TO COMM IN", {597, 77, 731, 89}, false, kFont},
    {"CASCADE SETUP", {616, 91, 708, 103}, false, kFont},
    {"MASTER\nSYSTEM", {567, 112, 637, 140}, false, kFont},
    {"ASSIGN", {640, 112, 686, 140}, false, kFont},
    {"SLAVE\nSYSTEM", {689, 112, 759, 140}, false, kFont},
    {"CONSOLE 1", {568, 139, 638, 181}, false, kFont},
    {"CONSOLE 2", {568, 180, 638, 222}, false, kFont},
    {"CONSOLE 1", {689, 140, 759, 160}, false, kSlaveFont},
    {"CONSOLE 2", {689, 161, 759, 181}, false, kSlaveFont},
    {"CONSOLE 1", {689, 182, 759, 202}, false, kSlaveFont},
    {"CONSOLE 2", {689, 203, 759, 223}, false, kSlaveFont},
}};

constexpr ui::Rect kBackRect{10, 40, 773, 427};
constexpr std::array<ui::Rect, 2> kSeparators = {{{276, 76, 276, 417}, {549, 76, 549, 417}}};
// The assign table: grey cells with a black edge, white slave rows, black master cells.
constexpr std::array<ui::Rect, 5> kGreyCells = {
    {{567, 110, 639, 140}, {567, 139, 639, 224}, {639, 110, 687, 140}, {639, 139, 687, 224}, {687, 110, 759, 140}}};
// Each row begins one pixel before the row above it ends (160 and 161), so neighbouring black
// edges fall on one line instead of doubling.
constexpr std::array<ui::Rect, 4> kWhiteCells = {
    {{687, 139, 759, 161}, {687, 160, 759, 182}, {687, 181, 759, 203}, {687, 202, 759, 224}}};
// These lie one pixel inside the grey master column, 567 to 639, and each spans two slave rows.
constexpr std::array<ui::Rect, 2> kBlackCells = {{{568, 140, 638, 182}, {568, 181, 638, 223}}};
// The white rules beside the headings.
constexpr std::array<ui::Rect, 14> kRules = {{{30, 298, 38, 300},
                                              {140, 298, 148, 300},
                                              {159, 298, 167, 300},
                                              {249, 298, 257, 300},
                                              {292, 102, 347, 104},
                                              {374, 102, 431, 104},
                                              {447, 102, 466, 104},
                                              {514, 102, 533, 104},
                                              {447, 161, 475, 163},
                                              {504, 161, 533, 163},
                                              {447, 223, 458, 225},
                                              {522, 223, 533, 225},
                                              {447, 285, 463, 287},
                                              {518, 285, 533, 287}}};

}  // namespace

// Destroy runs here, while the child controls and this class's WindowProc override still exist.
CFCascade::~CFCascade() { Destroy(); }

int CFCascade::OnCreate() {
  CSystemData* sd = CSystemData::Instance();
  m_Panel.Create({0, 0}, this, CASCADE_PANEL_ID);
  for (size_t i = 0; i < kLabels.size(); ++i) {
    const CascadeLabel& l = kLabels[i];
    CCLabel* label = m_aLabel[i].Create(l.text, l.rect, this, CONTROL_ID_NONE)->SetFont(l.font);
    if (l.aligned) label->SetAlign(1, 0);
  }
  // The lock starts empty and is taken only when there is system data. It then covers the whole
  // loop, because Bind gets a pointer into the shared image and Refresh shows what is there.
  std::unique_lock<plat::CriticalSection> lock;
  if (sd) lock = std::unique_lock(sd->m_csImages);
  for (int n = 0; n < CASCADE_SWITCHES; ++n) {
    const CascadeSwitch& s = CascadeSwitchAt(n);
    CCDataButton& b = m_aSwitch[static_cast<size_t>(n)];
    b.Create("", ui::WS_VISIBLE, s.rect, this, CASCADE_FIRST_SWITCH_ID + static_cast<ui::UINT>(n), BUTTON_TOGGLE, true,
             kWhite, kBlack);
    b.SetTexts(s.caption, s.caption);
    // Without system data the switch still gets its caption but stays unbound, so it has no byte
    // to show.
    if (!sd) continue;
    const uint8_t mask = static_cast<uint8_t>(1u << s.bit);
    b.Bind(&sd->m_abyCommonSetup[s.byte], mask, mask);
    b.Refresh();
  }
  return 0;
}

void CFCascade::RefreshByte(int address) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  std::lock_guard lock(sd->m_csImages);
  // One byte can feed several switches, so the whole table is searched: address 110 refreshes MIX
  // 1 to 8. An address that no switch uses changes nothing. The lock is taken here, once per
  // address, and not by the caller.
  for (int n = 0; n < CASCADE_SWITCHES; ++n) {
    if (CascadeSwitchAt(n).byte == address) m_aSwitch[static_cast<size_t>(n)].Refresh();
  }
}

void CFCascade::OnPageRefresh() {
  // The panel's setup button is registered as the page's focus, and CascadeKeyTarget has a set of
  // moves that starts from it.
  GetSkinHost().RegisterPageFocus(&m_Panel.SetupButton(), 0);
  m_Panel.Refresh();
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  std::lock_guard lock(sd->m_csImages);
  for (CCDataButton& b : m_aSwitch) b.Refresh();
}

void CFCascade::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  CopyPageBack(dc, kBackRect);
  for (const ui::Rect& r : kSeparators) Draw3dRect(dc, r, kWhite, kBlack);
  dc.SelectPen(ui::Pen::Solid(kBlack));
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kGrey});
  for (const ui::Rect& r : kGreyCells) dc.Rectangle(r);
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kWhite});
  for (const ui::Rect& r : kWhiteCells) dc.Rectangle(r);
  // The black cells lie on top of the grey ones and so must be drawn after them; the grey pen lets
  // their edge blend into the cell beneath.
  dc.SelectPen(ui::Pen::Solid(kGrey));
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kBlack});
  for (const ui::Rect& r : kBlackCells) dc.Rectangle(r);
  for (const ui::Rect& r : kRules) Draw3dRect(dc, r, kWhite, kWhite);
}

ui::LRESULT CFCascade::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the background itself, so the erase is reported as done.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED:
      // The range test keeps the index within 0 to 89, which CascadeSwitchAt does not check.
      // lParam carries the new state, and a non-zero value is written as 1.
      if (wParam >= CASCADE_FIRST_SWITCH_ID && wParam <= CASCADE_LAST_SWITCH_ID) {
        const CascadeSwitch& s = CascadeSwitchAt(static_cast<int>(wParam - CASCADE_FIRST_SWITCH_ID));
        if (CSystemData* sd = CSystemData::Instance()) sd->SetCommonSetupBit(s.byte, s.bit, lParam != 0 ? 1 : 0);
      }
      return 0;
    case WMU_AREA_COMMON_SETUP:
      // wParam is the first changed address and lParam the number of bytes: 106 and 3 refresh
      // bytes 106, 107 and 108.
      for (int a = static_cast<int>(wParam); a < static_cast<int>(wParam) + static_cast<int>(lParam); ++a) RefreshByte(a);
      return 0;
    case WMU_AREA_COMMON_SETUP_BIT: RefreshByte(static_cast<int>(wParam)); return 0;
    case WMU_KEY:
      if (const ui::UINT target = CascadeKeyTarget(FocusedControlId(), wParam)) FocusControl(*this, target);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
