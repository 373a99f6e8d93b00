// The channel select popup's picks: the value each click stands for, what a pick writes
// through the store's setters, the GEQ steal confirmation, and how the popup ends.
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "data/accessors/patch_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/channel_select.h"

namespace {

constexpr int kOutputTargetEnd = 300;
constexpr int kMixTab = 2, kMatrixTab = 3;   // the key-in and GEQ patch modes' output tabs
constexpr int kResultAccepted = 1;
constexpr int kResultCancel = 0;

// The steal confirmation.
constexpr ui::Rect kConfirmRect{0, 0, 300, 150};
constexpr const char* kConfirmTitle = "GEQ PATCH";
constexpr const char* kConfirmLine1 = "A GEQ in use will be stolen.";
constexpr const char* kConfirmLine2 = "Are you sure ?";

// Accepts the two number ranges a GEQ insert target is compared in: input channels, and outputs
// shifted up by OUTPUT_TARGET_FIRST, with kOutputTargetEnd itself excluded. ApplyEffectInput skips
// its GEQ scan for any other source.
bool IsInsertOut(int v) { return v < INPUT_CHANNELS || (v >= OUTPUT_TARGET_FIRST && v < kOutputTargetEnd); }

}  // namespace

// Turns a control id into the value it stands for in the current mode and tab. Returns false and
// leaves *value alone when the id names nothing there, so OnCtrlClick can pass it any id it has
// not handled itself.
bool CPChannelSelect::PickValue(ui::UINT id, uint32_t* value) const {
  const int i = static_cast<int>(id) - static_cast<int>(SELECT_GRID_FIRST_ID);
  const int j = static_cast<int>(id) - static_cast<int>(SELECT_STEREO_FIRST_ID);
  const bool grid = i >= 0 && i < SELECT_GRID_BUTTONS;
  const bool stereo = j >= 0 && j < SELECT_STEREO_BUTTONS;
  if (id == SELECT_OFF_ID && m_bHasOff) {
    *value = SELECT_VALUE_NONE;
    return true;
  }
  if (m_nMode == SELECT_GEQ) {
    if (!grid || i >= GEQ_COUNT) return false;
    *value = static_cast<uint32_t>(i);
    return true;
  }
  // This mode offers grid buttons only, and its values are output channel numbers, so button 0
  // gives OUTPUT_MATRIX_FIRST rather than 0.
  if (m_nMode == SELECT_MATRIX) {
    if (!grid) return false;
    *value = static_cast<uint32_t>(OUTPUT_MATRIX_FIRST + i);
    return true;
  }
  if (!grid && !stereo) return false;
  const int kind = GetTabKind();
  int channel = 0;
  if (kind == TAB_INPUTS_LOW || kind == TAB_INPUTS_HIGH) {
    const int half = kind == TAB_INPUTS_HIGH ? 1 : 0;
    // Grid channels come in halves of 48, and the stereo ones follow from 96 in halves of 8. On
    // the high tab grid button 5 gives 48 + 5 = 53 and stereo button 2 gives 96 + 8 + 2 = 106; on
    // the low tab they give 5 and 98.
    channel = grid ? 48 * half + i : 96 + 8 * half + j;
  } else if (kind == TAB_MIX || kind == TAB_MATRIX) {
    // An output tab has no stereo buttons past STEREO B and MATRIX no grid buttons past 24:
    // a click there names no channel.
    if (stereo ? j >= OUTPUT_CHANNELS - OUTPUT_STEREO_FIRST : kind == TAB_MATRIX && i >= MATRIX_COUNT) return false;
    channel = grid ? (kind == TAB_MATRIX ? OUTPUT_MATRIX_FIRST : 0) + i : OUTPUT_STEREO_FIRST + j;
  } else {
    return false;
  }
  // Effect inputs are source ids and effect returns Patch word addresses; the other modes
  // pick the channel itself.
  if (m_nMode == SELECT_EFFECT_INPUT || m_nMode == SELECT_EFFECT_RETURN) {
    const SelectTabBase base = TabBase(m_nMode, GetCurrentTab());
    channel = base.base + base.stride * channel;
  }
  *value = static_cast<uint32_t>(channel);
  return true;
}

// The order matters: CANCEL ends the popup before the idle time is restarted, a tab click only
// changes what is shown, and what is left is tried as a pick. Once the popup has ended, late
// clicks are dropped.
void CPChannelSelect::OnCtrlClick(ui::UINT id, ui::LPARAM state) {
  if (m_bEnded) return;
  if (id == SELECT_CANCEL_ID) {
    End(kResultCancel);
    return;
  }
  RestartIdle();
  const int t = static_cast<int>(id) - static_cast<int>(SELECT_TAB_FIRST_ID);
  if (t >= 0 && t < GetTabCount()) {
    SelectTab(t);
    return;
  }
  if (id == SELECT_OK_ID && m_List.IsCreated()) {
    m_nValue = RowValue(m_List.GetSelRow());
    Apply();
    return;
  }
  uint32_t value = 0;
  if (!PickValue(id, &value)) return;
  // Turning the GEQ's own channel off again leaves everything as it is.
  if (m_nMode == SELECT_GEQ_PATCH && id != SELECT_OFF_ID && state == 0) {
    End(kResultCancel);
    return;
  }
  // Apply and its helpers take no argument; they read m_nValue, so it must be set first.
  m_nValue = value;
  Apply();
}

// The mode travels in wParam, so the owner can tell which kind of pick is being reported.
void CPChannelSelect::SendSelectResult(uint32_t value) {
  if (m_hOwner) m_hOwner->SendMessage(WMU_SELECT_RESULT, m_nMode, static_cast<ui::LPARAM>(value));
}

// Only the first call counts. The flag is set before EndPopup, so a message handled while the
// popup is ending cannot end it a second time with another result.
void CPChannelSelect::End(int result) {
  if (m_bEnded) return;
  m_bEnded = true;
  EndPopup(result);
}

// Writes m_nValue where the mode wants it and ends the popup. The popup stays open when there is
// no store, when the mode is not known here, or when a GEQ steal has to be confirmed first.
void CPChannelSelect::Apply() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int v = static_cast<int>(m_nValue);
  switch (m_nMode) {
    case SELECT_INPUT_CHANNEL:
      // Set before the setter runs: OnSelInputChannel tests it, so a selection message caused by
      // this very pick cannot end the popup before the owner has been sent the result.
      m_bClosing = true;
      SetSelectedInputChannel(v);
      SendSelectResult(m_nValue);
      End(0);
      return;
    case SELECT_OUTPUT_CHANNEL:
      m_bClosing = true;
      SetSelectedOutputChannel(v);
      SendSelectResult(m_nValue);
      End(0);
      return;
    case SELECT_GEQ_PATCH:
      // Nothing is written yet on this path; OnPopupResult does the patch or restores the value
      // once the user has answered.
      if (IsGeqStealNeeded()) {
        ConfirmGeqSteal();
        return;
      }
      ApplyGeqPatch();
      End(0);
      return;
    case SELECT_GEQ:
      SetSelectedGeq(v);
      End(0);
      return;
    case SELECT_EFFECT_INPUT:
      ApplyEffectInput();
      End(0);
      return;
    case SELECT_EFFECT_RETURN:
      PatchEffectReturn(static_cast<int>(m_nArgA), static_cast<int>(m_nArgB), v);
      End(0);
      return;
    case SELECT_MATRIX:
      m_bClosing = true;
      SetSelectedOutputChannel(v);
      // Here the popup's result is the picked channel itself, and no WMU_SELECT_RESULT is sent.
      End(v);
      return;
    case SELECT_TALKBACK_OUT:
    case SELECT_OSCILLATOR_OUT:
      SetTalkbackOscOutPatch(m_nMode == SELECT_OSCILLATOR_OUT ? 1 : 0, v);
      SendSelectResult(0);
      End(0);
      return;
    case SELECT_TWO_BY_TWO_INPUT:
      SetPatchWord756(static_cast<int>(m_nArgA), static_cast<int>(m_nArgB), v);
      SendSelectResult(0);
      End(0);
      return;
    case SELECT_ENGINE_INPUT:
      SetEnginePatchWord(v);
      SendSelectResult(0);
      End(0);
      return;
    case SELECT_SUB_IN:
      SetPatchWord748(static_cast<int>(m_nArgA), v);
      SendSelectResult(0);
      End(0);
      return;
    default:
      if (!IsKeyInMode(m_nMode)) return;
      // Picks from the two output tabs are raised by SC_KEY_IN_OUTPUT_FIRST, which keeps them
      // apart from input channels with the same number. "None" and port-list rows are stored as
      // they are.
      if (m_nValue != SELECT_VALUE_NONE && GetTabKind() != TAB_PORT_LIST && (GetCurrentTab() == kMixTab || GetCurrentTab() == kMatrixTab))
        m_nValue += SC_KEY_IN_OUTPUT_FIRST;
      sd->SetSceneWord(KeyInSourceWord(m_nMode), static_cast<int>(m_nValue & 0xFFFF));
      SendSelectResult(m_nValue);
      End(0);
      return;
  }
}

// GEQs and linked channels both pair by their lowest bit. Example: GEQ 6 picks linked input 10, so
// GEQ 7 belongs on input 11. If GEQ 7 is inserted on 20 the answer is true; if it is on 11 already
// or nowhere, false.
bool CPChannelSelect::IsGeqStealNeeded() const {
  if (m_nValue == SELECT_VALUE_NONE || m_nArgA >= static_cast<uint32_t>(GEQ_COUNT)) return false;
  const bool output = OutputTab();
  const int v = static_cast<int>(m_nValue);
  const bool linked = output ? IsOutputChannelPaired(v) : IsInputPairLinked(v);
  if (!linked) return false;
  const int partnerGeq = static_cast<int>(m_nArgA ^ 1);
  const int partnerTarget = GetGeqInsertTarget(partnerGeq);
  if (partnerTarget == static_cast<int>(SELECT_VALUE_NONE)) return false;
  // Insert targets number outputs from OUTPUT_TARGET_FIRST, so the partner is found on the plain
  // channel number first and shifted afterwards, to compare like with like.
  const int partnerChannel = (v ^ 1) + (output ? OUTPUT_TARGET_FIRST : 0);
  return partnerTarget != partnerChannel;
}

void CPChannelSelect::ConfirmGeqSteal() {
  m_pConfirm = std::make_unique<CPMessage>(kConfirmRect, this, kConfirmTitle, MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  // A refused confirmation (three popups open) asks nothing and changes nothing.
  if (!m_pConfirm->IsCreated()) {
    m_pConfirm.reset();
    m_nValue = m_nSavedValue;
    return;
  }
  m_pConfirm->SetText(kConfirmLine1, kConfirmLine2);
  m_pConfirm->Run();
  m_bConfirmOpen = true;
  // The idle time is stopped so the popup does not time out beneath its own question;
  // OnPopupResult restarts it if the answer is no.
  StopIdle();
}

void CPChannelSelect::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0 || !m_bConfirmOpen) return;
  m_bConfirmOpen = false;
  m_pConfirm.reset();
  if (result != 0) {
    ApplyGeqPatch();
    End(kResultAccepted);
    return;
  }
  // Refused: the value goes back to the saved one and the popup stays open for another pick.
  m_nValue = m_nSavedValue;
  RestartIdle();
}

void CPChannelSelect::ApplyGeqPatch() {
  int target = static_cast<int>(m_nValue);
  // "None" is passed on unshifted even from an output tab, as the offset would turn it into some
  // other target.
  if (m_nValue != SELECT_VALUE_NONE && OutputTab()) target += OUTPUT_TARGET_FIRST;
  AssignGeqInsert(static_cast<int>(m_nArgA), target);
}

// Writes one of the effect's two inputs and keeps the other consistent with it. A paired source
// fills both: picking 10 for input 0 puts 11 on input 1. An unpaired pick or "none" clears the
// other input if that still holds half of a pair.
void CPChannelSelect::ApplyEffectInput() {
  const int v = static_cast<int>(m_nValue);
  const int a = static_cast<int>(m_nArgA);
  const int b = static_cast<int>(m_nArgB & 1);
  const bool none = m_nValue == SELECT_VALUE_NONE;
  const bool paired = !none && IsPatchTargetPaired(v) != 0;
  SetPatchWord1148(a, b, v);
  const int other = GetPatchWord1148(a, b ^ 1);
  if (paired) {
    SetPatchWord1148(a, b ^ 1, v ^ 1);
  } else if (other != static_cast<int>(SELECT_VALUE_NONE) && IsPatchTargetPaired(other)) {
    SetPatchWord1148(a, b ^ 1, static_cast<int>(SELECT_VALUE_NONE));
  }
  if (none || !IsInsertOut(v)) return;
  // A source now feeding the effect gives up its GEQ insert. The loop runs to the end because a
  // paired pick can match two GEQs, one for each side.
  for (int g = 0; g < GEQ_COUNT; ++g) {
    const int target = GetGeqInsertTarget(g);
    if (target == v || (paired && target == (v ^ 1))) SetGeqInsertPatch(g, static_cast<int>(SELECT_VALUE_NONE));
  }
}

void CPChannelSelect::OnSelInputChannel() {
  if (m_nMode != SELECT_INPUT_CHANNEL || m_bClosing) return;
  m_bClosing = true;
  End(kResultAccepted);
}

// The selection changed while the popup was open, so it ends without writing. In SELECT_MATRIX
// mode the result otherwise carries a channel number, hence 0 here instead of 1.
void CPChannelSelect::OnSelOutputChannel() {
  if ((m_nMode != SELECT_OUTPUT_CHANNEL && m_nMode != SELECT_MATRIX) || m_bClosing) return;
  m_bClosing = true;
  End(m_nMode == SELECT_OUTPUT_CHANNEL ? kResultAccepted : kResultCancel);
}

ui::LRESULT CPChannelSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam); return 1;
    case WMU_JOG: OnJog(wParam, lParam); return 1;
    case WMU_AREA_UNIT: OnUnitChange(wParam, false); return 0;
    case WMU_AREA_UNIT_BIT: OnUnitChange(wParam, true); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelInputChannel(); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelOutputChannel(); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(wParam); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
