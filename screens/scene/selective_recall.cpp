/*
 * Shows the selective recall settings held in the scene area and sends the user's changes to them.
 * The flag byte with the on/off and mode bits is handled here, while the grid handles the channel
 * and group cells. A click on the enable button only sends its bit; its label follows when an area
 * message reports the flag byte. A mode change first asks in a popup, whose answer arrives later
 * as a separate message.
 */
#include "screens/scene/selective_recall.h"

#include <cstring>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/param_access.h"
#include "data/accessors/recall_safe_accessors.h"
#include "data/link/link_message.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/window_messages.h"

namespace {

constexpr int kSelectiveFlags = 186;
constexpr int kSelectiveEnableBit = 0;
constexpr int kSelectiveModeBit = 1;   // 1 RECALL PARAMETER, 0 SAFE PARAMETER
constexpr int kSelectiveChannelBlock = 188;
constexpr int kSelectiveGroupBlock = 218;
// Pending modes start at 1 because 0 means that no question is open.
constexpr int kPendingRecall = 1;
constexpr int kPendingSafe = 2;
constexpr int kSelectiveIdleSeconds = 30;
// 63 sets the low six bits, one for each of the four DCAs and two outputs, and leaves the top two
// clear, so this byte does not take the 0xFF fill.
constexpr uint8_t kSelectiveStereoOn = 63;   // DCA 9-12 and both STEREO outputs

constexpr ui::Rect kSelectiveTitleRect{87, 14, 200, 27};
constexpr ui::Rect kSelectiveEnableRect{201, 4, 274, 35};
constexpr ui::Rect kSelectiveModeLabelRect{8, 149, 72, 174};
constexpr ui::Rect kSelectiveRecallRect{4, 177, 73, 212};
constexpr ui::Rect kSelectiveSafeRect{4, 217, 73, 252};
constexpr ui::Rect kSelectiveConfirmRect{0, 0, 350, 150};
// Heads: input channel, input groups, output channel, output groups, OTHERS.
constexpr ui::Rect kSelectiveHeadRects[SR_HEAD_COUNT] = {
    {84, 58, 134, 97}, {140, 58, 384, 73}, {406, 58, 456, 97}, {463, 58, 664, 73}, {686, 58, 779, 73}};
constexpr const char* kSelectiveRecallHeads[SR_HEAD_COUNT] = {"RECALL\nON/OFF", "RECALL PARAMETER SELECT", "RECALL\nON/OFF",
                                                              "RECALL PARAMETER SELECT", "RECALL ON/OFF"};
constexpr const char* kSelectiveSafeHeads[SR_HEAD_COUNT] = {"SAFE\nON/OFF", "SAFE PARAMETER SELECT", "SAFE\nON/OFF",
                                                            "SAFE PARAMETER SELECT", "SAFE ON/OFF"};

// Without a system store the byte reads as 0, which shows the page as disabled and in SAFE
// PARAMETER mode.
int SceneByteOf(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetSceneByte(address) : 0;
}

constexpr RecallGridBinding kSelectiveBinding{false,
                                              kSelectiveChannelBlock,
                                              kSelectiveGroupBlock,
                                              SR_ENABLE_ID,
                                              SR_ENABLE_ID,
                                              SR_RECALL_PARAMETER_ID,
                                              SR_SAFE_PARAMETER_ID,
                                              AREA_SCENE,
                                              SetInputSelectiveRecall,
                                              SetInputSelectiveRecallGroup,
                                              SetOutputSelectiveRecall,
                                              SetOutputSelectiveRecallGroup};

void CreatePageButton(CCButton& b, const char* text, const ui::Rect& r, ui::Window* page, ui::UINT id) {
  b.Create(text, ui::WS_VISIBLE, r, page, id, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
}

}  // namespace

CFSelectiveRecall::CFSelectiveRecall()
    : m_Grid(kSelectiveBinding), m_Background(ui::Bitmap::FromResource(RECALL_SELECTIVE_BACKGROUND_BITMAP)) {}

CFSelectiveRecall::~CFSelectiveRecall() {
  // The popup was created with this page as its parent, so it goes before the page's own window
  // does.
  m_pConfirm.reset();
  Destroy();
}

int CFSelectiveRecall::OnCreate() {
  m_Grid.Create(this);
  m_Title.Create("SELECTIVE RECALL", kSelectiveTitleRect, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP);
  CreatePageButton(m_Enable, "DISABLE", kSelectiveEnableRect, this, SR_ENABLE_ID);
  m_ModeLabel.Create("SELECTION\nMODE", kSelectiveModeLabelRect, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_TOP);
  CreatePageButton(m_RecallParameter, "RECALL\nPARAMETER", kSelectiveRecallRect, this, SR_RECALL_PARAMETER_ID);
  CreatePageButton(m_SafeParameter, "SAFE\nPARAMETER", kSelectiveSafeRect, this, SR_SAFE_PARAMETER_ID);
  for (int n = 0; n < SR_HEAD_COUNT; ++n) CreateRecallHead(m_Heads[static_cast<size_t>(n)], kSelectiveHeadRects[n], this);
  // Comes last because it writes to the mode buttons and to every head, which must exist by then.
  ShowMode();
  return 0;
}

void CFSelectiveRecall::OnPaint() {
  ui::PaintDC dc(this);
  if (!m_Background.IsNull()) dc.DrawBitmap(m_Background, 0, 0);
}

void CFSelectiveRecall::ShowEnable() {
  // The shift binds tighter than the mask: flags 2 give 2 >> 0 & 1 = 0, disabled, and flags 3 give
  // 1, enabled.
  const bool on = (SceneByteOf(kSelectiveFlags) >> kSelectiveEnableBit & 1) != 0;
  m_Enable.SetState(on ? 1 : 0, false);
  m_Enable.SetText(on ? "ENABLE" : "DISABLE");
}

void CFSelectiveRecall::ShowMode() {
  // One bit drives both buttons, so they are set to opposite states. Flags 2 give 2 >> 1 & 1 = 1,
  // RECALL PARAMETER; flags 1 give 0, SAFE PARAMETER.
  const bool recall = (SceneByteOf(kSelectiveFlags) >> kSelectiveModeBit & 1) != 0;
  m_RecallParameter.SetState(recall ? 1 : 0, false);
  m_SafeParameter.SetState(recall ? 0 : 1, false);
  for (int n = 0; n < SR_HEAD_COUNT; ++n)
    ShowRecallHead(m_Heads[static_cast<size_t>(n)], recall ? kSelectiveRecallHeads[n] : kSelectiveSafeHeads[n], recall);
}

void CFSelectiveRecall::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  host.RegisterPageFocus(m_Grid.Cell(RecallCellId(RECALL_INPUT_CH, 0, 0)), 0);
  // Each list is shown again from its own current first entry, so a refresh keeps the scroll
  // position.
  m_Grid.ShowInputList(m_Grid.InputFirst());
  m_Grid.ShowOutputList(m_Grid.OutputFirst());
  m_Grid.ShowOthers();
  ShowEnable();
  ShowMode();
  m_Grid.ShowAllPairs();
}

void CFSelectiveRecall::OnClicked(ui::UINT id, int state) {
  const bool on = state != 0;
  switch (id) {
    case SR_ENABLE_ID: param::SendBit(AREA_SCENE, kSelectiveFlags, kSelectiveEnableBit, on ? 1 : 0); return;
    case SR_RECALL_PARAMETER_ID:
    case SR_SAFE_PARAMETER_ID:
      // Only the unlit button asks: the lit one is the mode already.
      if (on) OpenConfirmation(id == SR_RECALL_PARAMETER_ID ? kPendingRecall : kPendingSafe);
      return;
    default: m_Grid.OnClicked(id, state); return;
  }
}

void CFSelectiveRecall::OpenConfirmation(int pending) {
  // One question at a time: a second request while the popup is open is dropped, and the first
  // pending mode stands.
  if (m_pConfirm) return;
  auto popup = std::make_unique<CPMessage>(kSelectiveConfirmRect, this, "SELECTION MODE", MESSAGE_CANCEL_OK, kSelectiveIdleSeconds);
  if (!popup->IsCreated()) return;
  popup->SetText("Will change selection mode.", "Are you sure ?");
  popup->Run();
  // The popup and the pending mode are stored only once it has been created, so a failed creation
  // leaves the page with no question open. OnPopupResult ignores a result until both are set.
  m_pConfirm = std::move(popup);
  m_nPendingMode = pending;
}

void CFSelectiveRecall::OnPopupResult(ui::LPARAM result) {
  if (!m_pConfirm || m_nPendingMode == 0) return;
  m_pConfirm.reset();
  // A zero result leaves the mode alone. The pending mode is cleared after this line, which still
  // needs it.
  if (result != 0) ChangeMode(m_nPendingMode == kPendingRecall);
  m_nPendingMode = 0;
}

// A new mode starts clean: all selected for RECALL PARAMETER, nothing for SAFE PARAMETER,
// every group at ALL, selective recall off. The echoes redraw the page.
void CFSelectiveRecall::ChangeMode(bool recall) {
  const uint8_t fill = recall ? 0xFF : 0x00;
  param::SendBit(AREA_SCENE, kSelectiveFlags, kSelectiveModeBit, recall ? 1 : 0);
  // Goes off before the selections are rewritten, so the function is not left on over a
  // half-changed set.
  param::SendBit(AREA_SCENE, kSelectiveFlags, kSelectiveEnableBit, 0);
  uint8_t inputs[RB_INPUT_BYTES];
  std::memset(inputs, fill, sizeof inputs);
  param::SendBytes(AREA_SCENE, kSelectiveChannelBlock + RB_INPUTS, inputs, RB_INPUT_BYTES);
  uint8_t inputGroups[RG_INPUT_BYTES] = {};
  param::SendBytes(AREA_SCENE, kSelectiveGroupBlock, inputGroups, RG_INPUT_BYTES);
  uint8_t outputs[RB_OUTPUT_BYTES];
  std::memset(outputs, fill, sizeof outputs);
  param::SendBytes(AREA_SCENE, kSelectiveChannelBlock + RB_OUTPUTS, outputs, RB_OUTPUT_BYTES);
  // The low DCA byte takes the plain fill; the byte that DCA 9-12 share with the STEREO outputs is
  // sent apart because only six of its bits are set.
  param::SendByte(AREA_SCENE, kSelectiveChannelBlock + RB_DCA_LOW, fill);
  param::SendByte(AREA_SCENE, kSelectiveChannelBlock + RB_DCA_HIGH_STEREO, recall ? kSelectiveStereoOn : 0);
  uint8_t outputGroups[RG_OUTPUT_BYTES] = {};
  param::SendBytes(AREA_SCENE, kSelectiveGroupBlock + RG_MIX, outputGroups, RG_OUTPUT_BYTES);
  for (int offset = RB_EFFECTS; offset < RB_CHANNEL_BLOCK_SIZE; ++offset) param::SendByte(AREA_SCENE, kSelectiveChannelBlock + offset, fill);
}

void CFSelectiveRecall::OnSceneBytes(int address, int length) {
  // True when the changed range covers the flag byte: address 180 with length 10 ends at 189 and
  // does, while address 187 does not, whatever its length.
  if (address <= kSelectiveFlags && kSelectiveFlags < address + length) {
    ShowEnable();
    ShowMode();
  }
  // Runs even after the flags were handled, since one range can reach past them into the channel
  // block at 188.
  m_Grid.ApplyBytes(address, length);
}

void CFSelectiveRecall::OnSceneBit(int address, int bit) {
  if (address == kSelectiveFlags) {
    if (bit == kSelectiveEnableBit) ShowEnable();
    if (bit == kSelectiveModeBit) ShowMode();
    return;
  }
  m_Grid.ApplyBit(address, bit);
}

ui::LRESULT CFSelectiveRecall::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // 1 tells Windows that the background is dealt with, so it is not erased before OnPaint draws
    // the bitmap.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_AREA_SCENE: OnSceneBytes(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_SCENE_BIT:
      // One message can carry several changed bits of the same byte, and each is passed on by
      // itself.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_ENGINE_SETUP:
    case WMU_AREA_ENGINE_SETUP_BIT:
    case WMU_AREA_PATCH: return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(lParam);
      return 0;
    case ui::WM_VSCROLL:
      m_Grid.OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam)), reinterpret_cast<ui::Window*>(lParam));
      return ui::Window::WindowProc(msg, wParam, lParam);
    case WMU_SEL_INPUT_CHANNEL: m_Grid.FollowInput(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: m_Grid.FollowOutput(a); return 0;
    case WMU_KEY: m_Grid.OnKey(a, lParam == 1); return 0;
    // Going through intptr_t keeps the sign of a negative value carried in the unsigned wParam.
    case WMU_JOG: m_Grid.OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    case WMU_CONTROL_FOCUS: m_Grid.OnControlFocus(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
