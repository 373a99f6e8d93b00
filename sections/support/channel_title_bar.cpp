/*
 * Builds a strip of child labels and buttons that names a channel, in one of four layouts picked
 * from the type and the SEL flag. Create stores the settings, and WM_CREATE then builds just the
 * children that layout needs, which is why the Show methods test IsCreated. Owners call
 * ShowChannel to fill in names, pairing and enabled states. Clicks come back through WindowProc
 * and either ask another window for a popup or open one held here, whose answer returns as
 * WMU_POPUP_RESULT. While such a popup is open, Forward hands it keys and wheel steps.
 */
#include "sections/support/channel_title_bar.h"

#include <array>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "sections/support/screen_side.h"
#include "sections/support/section_popups.h"

namespace {

constexpr ui::COLORREF kSelOn = 0xFFFFFF;
constexpr ui::COLORREF kSelOff = 0;
constexpr int kInputNameFont = 20;    // font 2, light cyan
constexpr int kOtherNameFont = 22;    // font 2, orange
constexpr int kShortNameFont = 21;    // font 2, green
constexpr int kSmallLabelFont = 0;
constexpr int kSelectLabelFont = 9;
constexpr int kWideShiftWithoutSel = -31;
constexpr int kPairShiftWithoutSel = -35;
constexpr int kPairLayoutWideFunction = 6;   // a pair layout there also takes the input colours
constexpr int kMatrixSelectMode = 13;
constexpr int kNameEditInput = 4;
constexpr int kNameEditOutput = 5;
constexpr char kSmallButtonText[] = "\x06";
constexpr char kUnitButtonText[] = " ASSIGN \x1A\x06";

// Selection modes by type; the wide and pair types ask 0 on input screens, 1 on output screens.
constexpr int kBySide = -2;
// Indexed by title bar type, so the order must follow TitleBarType: type 3 asks for mode 8, type
// 12 for mode 21. The matrix entry holds no mode because OnSelButton opens that type's popup
// before it looks here.
constexpr std::array<int, TITLE_BAR_TYPES> kSelectModeTable = {
    kBySide, 6, 7, 8, 9, TITLE_NO_SELECT_MODE, 14, 15, 16, 17, 18, 19, 21, kBySide, TITLE_NO_SELECT_MODE, kBySide};

enum class Layout { Wide, Select, Small, Pair };

// Wide is what remains: types 0 and 5, and types 13 to 15 when they have no SEL button. With one,
// those three take the two-row Pair layout.
Layout LayoutOf(uint32_t type, bool hasSel) {
  if (type >= TITLE_SELECT_FIRST && type <= TITLE_SELECT_LAST) return Layout::Select;
  if (type == TITLE_SURROUND_SELECT || type == TITLE_SELECT_21) return Layout::Select;
  if (type >= TITLE_TALKBACK && type <= TITLE_SUB_IN) return Layout::Small;
  if (type >= TITLE_CH_VIEW && hasSel) return Layout::Pair;
  return Layout::Wide;
}

// Small layouts: label width and button position.
struct SmallGeometry {
  int width;
  int button;
};
// The button runs from `button` to width + 15. For talkback the label fills 0 to 81 and the button
// 81 to 96, inside the 97 pixel strip of TypeRect. The unit types start the button at 0, so it
// covers the whole strip and the label's place with it.
SmallGeometry SmallOf(uint32_t type) {
  if (type == TITLE_TALKBACK || type == TITLE_OSCILLATOR) return {81, 81};
  if (type == TITLE_SUB_IN) return {65, 65};
  return {65, 0};
}

ui::Rect Shifted(ui::Rect r, int dx) { return r.Offset(dx, 0); }

}  // namespace

CCChannelTitleBar::CCChannelTitleBar() = default;

// Destroys the window here, while the child controls held as members still exist; they are
// destructed after this body.
CCChannelTitleBar::~CCChannelTitleBar() { Destroy(); }

ui::Rect CCChannelTitleBar::TypeRect(int type, ui::Point o, bool horizontal) {
  switch (type) {
    case TITLE_WIDE:
    case TITLE_MATRIX: return {o.x, o.y, o.x + 236, o.y + 31};
    case TITLE_TALKBACK:
    case TITLE_OSCILLATOR: return {o.x, o.y, o.x + 97, o.y + 18};
    case TITLE_UNIT_A:
    case TITLE_UNIT_B:
    case TITLE_SUB_IN: return {o.x, o.y, o.x + 81, o.y + 18};
    case TITLE_CH_VIEW:
    case TITLE_SURROUND: return {7, 5, 243, 64};
    case TITLE_LR_MONO: return {42, 42, 242, 100};
    // The Select types are 185 by 21 with the name beside SELECT, or 95 by 39 with the name below
    // it. CreateSelect places its label by the same flag, so the two must agree.
    default: return horizontal ? ui::Rect{o.x, o.y, o.x + 185, o.y + 21} : ui::Rect{o.x, o.y, o.x + 95, o.y + 39};
  }
}

// An out-of-range type, or a by-side type on a screen that is neither input nor output, gives no
// mode.
int CCChannelTitleBar::SelectMode(int type) {
  if (type < 0 || type >= TITLE_BAR_TYPES) return TITLE_NO_SELECT_MODE;
  const int mode = kSelectModeTable[static_cast<size_t>(type)];
  if (mode != kBySide) return mode;
  if (OnInputScreen()) return 0;
  if (OnOutputScreen()) return 1;
  return TITLE_NO_SELECT_MODE;
}

CCChannelTitleBar* CCChannelTitleBar::Create(ui::Point origin, ui::Window* owner, ui::UINT id, bool hasSel,
                                             bool showPartner, int type, uint32_t argA, uint32_t argB) {
  // OnCreate and the layout methods read these fields, so they are set before the base class
  // creates the window. SetNoSel is not among the arguments here and must be called earlier still
  // to affect the Pair layout.
  m_bHasSel = hasSel;
  m_bShowPartner = showPartner;
  // The unsigned cast turns a negative type into a huge value, so one comparison sends both
  // negative and too large types to TITLE_WIDE.
  m_nType = static_cast<uint32_t>(type) < TITLE_BAR_TYPES ? static_cast<uint32_t>(type) : TITLE_WIDE;
  m_SelectArgs = {argA, argB};
  m_nChannel = static_cast<int32_t>(argA);
  const bool filled = (m_nType == TITLE_WIDE || m_nType == TITLE_MATRIX) && !hasSel;
  CCGroupPanel::Create(nullptr, TypeRect(static_cast<int>(m_nType), origin, showPartner), owner, id,
                       filled ? GROUP_FILL_COLOUR : GROUP_FILL_DEFAULT);
  return this;
}

CCLabel& CCChannelTitleBar::MakeLabel(CCLabel& label, const ui::Rect& rect, ui::UINT id, int font) {
  label.Create("", rect, this, id);
  label.SetBackColour(0)->SetBevel(true)->SetFont(font);
  // The name labels open the name editor on a click; they keep no keyboard focus.
  if (id != CONTROL_ID_NONE) label.SetFocusable(true, false);
  return label;
}

int CCChannelTitleBar::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  // Child ids are this id plus the TITLE_ offsets, so it must be known before a layout method
  // runs.
  m_nCtrlId = GetDlgCtrlID();
  switch (LayoutOf(m_nType, m_bHasSel)) {
    case Layout::Wide: CreateWide(m_bHasSel && m_nType < TITLE_CH_VIEW); break;
    case Layout::Pair: CreatePair(); break;
    case Layout::Small: CreateSmall(); break;
    case Layout::Select: CreateSelect(); break;
  }
  return 0;
}

// Without SEL the other children move 31 pixels left into its place: the channel label then starts
// at 7 instead of 38. The pair button still shows but is disabled.
void CCChannelTitleBar::CreateWide(bool withSel) {
  const int dx = withSel ? 0 : kWideShiftWithoutSel;
  const int nameFont = OnInputScreen() ? kInputNameFont : kOtherNameFont;
  if (withSel) {
    m_btnSel.Create("SEL", ui::WS_VISIBLE, {4, 6, 35, 23}, this, m_nCtrlId + TITLE_SEL_OFFSET, BUTTON_MOMENTARY, true, kSelOn, kSelOff);
  }
  MakeLabel(m_lblChannel, Shifted({38, 3, 143, 28}, dx), CONTROL_ID_NONE, nameFont);
  MakeLabel(m_lblShortName, Shifted({149, 3, 205, 28}, dx), m_nCtrlId + TITLE_SHORT_NAME_OFFSET, kShortNameFont);
  m_btnPair.Create({210 + dx, 6}, this, m_nCtrlId + TITLE_PAIR_OFFSET, false);
  if (!withSel) m_btnPair.SetEnable(false);
}

void CCChannelTitleBar::CreatePair() {
  // Here the SEL button is created even when m_bNoSel is set, then hidden, and the rest moves 35
  // pixels left, so the labels start at 3. The pair button sits at y 20, between the two rows.
  const int dx = m_bNoSel ? kPairShiftWithoutSel : 0;
  const int nameFont = OnInputScreen() || CurrentFunction() == kPairLayoutWideFunction ? kInputNameFont : kOtherNameFont;
  m_btnSel.Create("SEL", ui::WS_VISIBLE, {4, 6, 35, 53}, this, m_nCtrlId + TITLE_SEL_OFFSET, BUTTON_MOMENTARY, true, kSelOn, kSelOff);
  if (m_bNoSel) m_btnSel.Show(false);
  MakeLabel(m_lblChannel, Shifted({38, 3, 143, 28}, dx), CONTROL_ID_NONE, nameFont);
  MakeLabel(m_lblPartner, Shifted({38, 30, 143, 55}, dx), CONTROL_ID_NONE, nameFont);
  MakeLabel(m_lblShortName, Shifted({149, 3, 205, 28}, dx), m_nCtrlId + TITLE_SHORT_NAME_OFFSET, kShortNameFont);
  MakeLabel(m_lblPartnerShortName, Shifted({149, 30, 205, 55}, dx), m_nCtrlId + TITLE_PARTNER_SHORT_OFFSET,
            kShortNameFont);
  m_btnPair.Create({210 + dx, 20}, this, m_nCtrlId + TITLE_PAIR_OFFSET, false);
  if (m_bNoSel) m_btnPair.SetEnable(false);
}

void CCChannelTitleBar::CreateSmall() {
  const SmallGeometry g = SmallOf(m_nType);
  const bool unit = m_nType == TITLE_UNIT_A || m_nType == TITLE_UNIT_B;
  MakeLabel(m_lblChannel, {0, 0, g.width, 18}, CONTROL_ID_NONE, kSmallLabelFont);
  // The unit button covers this label's area, so the label is created but kept hidden; ShowChannel
  // can still set its text.
  if (unit) m_lblChannel.Show(false);
  m_btnSel.Create(unit ? kUnitButtonText : kSmallButtonText, ui::WS_VISIBLE, {g.button, 0, g.width + 15, 17}, this,
                  m_nCtrlId + TITLE_SEL_OFFSET, BUTTON_MOMENTARY, true, kSelOn, kSelOff);
}

void CCChannelTitleBar::CreateSelect() {
  const int nameFont = OnInputScreen() ? kInputNameFont : kOtherNameFont;
  if (m_bHasSel) {
    m_btnSel.Create("SELECT", ui::WS_VISIBLE, {2, 1, 92, 18}, this, m_nCtrlId + TITLE_SEL_OFFSET, BUTTON_MOMENTARY, true, kSelOn,
                    kSelOff);
  } else {
    // The static label stands where the button would be and takes its id. As m_btnSel is not
    // created in this case, ShowSelPressed does nothing.
    m_lblSelect.Create("SELECT", {2, 0, 92, 19}, this, m_nCtrlId + TITLE_SEL_OFFSET);
    m_lblSelect.SetFont(kSelectLabelFont)->SetModalFrame(true);
  }
  MakeLabel(m_lblChannel, m_bShowPartner ? ui::Rect{93, 1, 183, 18} : ui::Rect{2, 20, 92, 37}, CONTROL_ID_NONE, nameFont);
}

// The enabled state of a channel's labels: a one-sided pair greys the side it does not use.
bool CCChannelTitleBar::ChildEnabled(bool isOutput, int channel) const {
  if (isOutput || !::IsInputChannelPaired(channel)) return true;
  // The mode picks the half of the pair in use. For channels 4 and 5, mode 1 leaves 4 enabled and
  // greys 5, mode 2 does the reverse, and other modes enable both.
  switch (::GetInputPairMode(channel)) {
    case 1: return channel % 2 == 0;
    case 2: return channel % 2 == 1;
    default: return true;
  }
}

// Both buffers start empty, so without system data, or without a partner, the labels are blanked
// instead of keeping the previous channel's name. The pair button and short names are refreshed
// from here too.
void CCChannelTitleBar::ShowChannel(bool isOutput, int channel, bool showPartner) {
  const CSystemData* sd = CSystemData::Instance();
  char name[DISPLAY_NAME_SIZE] = "";
  char partner[DISPLAY_NAME_SIZE] = "";
  bool hasPartner = false;
  if (isOutput) {
    if (sd) sd->GetOutputChannelName(channel, name, 0);
    hasPartner = showPartner && ::IsOutputChannelPaired(channel);
    if (hasPartner && sd) sd->GetOutputChannelName(channel + 1, partner, 0);
  } else {
    if (sd) sd->GetInputChannelName(channel, name, nullptr, 0);
    // On the surround type the next channel counts as the partner even when the two are not
    // linked.
    hasPartner = showPartner && (m_nType == TITLE_SURROUND || IsInputPairLinked(channel));
    if (hasPartner && sd) sd->GetInputChannelName(channel + 1, partner, nullptr, 0);
  }
  const bool enabled = ChildEnabled(isOutput, channel);
  if (m_lblChannel.IsCreated()) m_lblChannel.SetText(name)->SetEnable(enabled);
  if (showPartner && m_lblPartner.IsCreated()) m_lblPartner.SetText(partner)->SetEnable(hasPartner && enabled);
  ShowPairButton(isOutput, channel);
  ShowShortNames(isOutput, channel, showPartner);
}

void CCChannelTitleBar::ShowShortNames(bool isOutput, int channel, bool showPartner) {
  const uint16_t kind = isOutput ? TEXTSRC_OUT_SHORT : TEXTSRC_IN_SHORT;
  const bool enabled = ChildEnabled(isOutput, channel);
  if (m_lblShortName.IsCreated()) {
    m_lblShortName.SetTextSource(kind, static_cast<uint8_t>(channel))->SetEnable(enabled);
  }
  if (!showPartner || !m_lblPartnerShortName.IsCreated()) return;
  const bool hasPartner =
      isOutput ? ::IsOutputChannelPaired(channel) : (m_nType == TITLE_SURROUND || IsInputPairLinked(channel));
  if (hasPartner) {
    m_lblPartnerShortName.SetTextSource(kind, static_cast<uint8_t>(channel + 1))->SetEnable(enabled);
  } else {
    // Dropping the text source as well as the text detaches the label from the partner of a pair
    // shown earlier.
    m_lblPartnerShortName.SetTextSource(TEXTSRC_NONE, 0)->SetText("")->SetEnable(false);
  }
}

void CCChannelTitleBar::ShowPairButton(bool isOutput, int channel) {
  // The Small and Select layouts have no pair button, so the call does nothing there.
  if (!m_btnPair.IsCreated()) return;
  m_btnPair.SetChannel(isOutput ? PAIR_OUTPUT : PAIR_INPUT, channel);
  m_btnPair.Show(!(isOutput && channel >= TITLE_STEREO_OUTPUT_FIRST));
}

void CCChannelTitleBar::ShowSelPressed() {
  if (m_btnSel.IsCreated()) m_btnSel.SetState(1, true);
}

// Bit 0 becomes the second argument and the remaining bits the first: 7 gives {3, 1}. The next SEL
// press sends them; m_nChannel is left alone.
void CCChannelTitleBar::SetSelectRecord(uint32_t value) { m_SelectArgs = {value >> 1, value & 1}; }

// True means a popup of this bar took the message; on false the caller still has the key or wheel
// step to handle. Popups opened by the main view are not tracked here.
bool CCChannelTitleBar::Forward(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (m_bSelectPopupOpen && m_pSelectPopup) {
    m_pSelectPopup->SendMessage(msg, wParam, lParam);
    return true;
  }
  if (m_bNamePopupOpen && m_pNamePopup) {
    m_pNamePopup->SendMessage(msg, wParam, lParam);
    return true;
  }
  return false;
}

bool CCChannelTitleBar::ForwardCursorKey(ui::WPARAM key, ui::LPARAM shift) { return Forward(WMU_KEY, key, shift); }
bool CCChannelTitleBar::ForwardDataWheel(ui::WPARAM steps, ui::LPARAM lParam) { return Forward(WMU_JOG, steps, lParam); }

void CCChannelTitleBar::OnSelButton() {
  // The matrix type owns its selection popup, started at m_nChannel, and gets the answer in
  // OnPopupResult. The other types leave the popup to the main view.
  if (m_nType == TITLE_MATRIX) {
    m_pSelectPopup = SectionPopupSlot::Get().OpenChannelSelect(this, kMatrixSelectMode, m_nChannel, 0);
    m_bSelectPopupOpen = m_pSelectPopup != nullptr;
    return;
  }
  const int mode = SelectMode(static_cast<int>(m_nType));
  ui::Window* view = GetSkinHost().MainView();
  if (mode == TITLE_NO_SELECT_MODE || !view) return;
  // The view receives a pointer to this local copy, so it must not keep the pointer after
  // SendMessage returns.
  SelectPopupArgs args = m_SelectArgs;
  view->SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(mode), reinterpret_cast<ui::LPARAM>(&args));
}

void CCChannelTitleBar::OnPairButton(ui::WPARAM wParam, ui::LPARAM lParam) {
  if (m_nType == TITLE_MATRIX) {
    if (GetParent()) GetParent()->SendMessage(WMU_BUTTON_COMMAND, wParam, lParam);
    return;
  }
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  // The first value tells the side, 0 input and 1 output. The channel is the side's selected one,
  // not m_nChannel; on other screens nothing opens.
  if (OnInputScreen()) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, 0, SelectedInputChannel());
  } else if (OnOutputScreen()) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, 1, SelectedOutputChannel());
  }
}

void CCChannelTitleBar::OnNameButton(ui::WPARAM id) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const bool output = OnOutputScreen();
  int ch = output ? SelectedOutputChannel() : SelectedInputChannel();
  const bool partner = id == m_nCtrlId + TITLE_PARTNER_SHORT_OFFSET;
  // Pairs start on an even channel. With 4 or 5 selected, the partner label edits 5, while the
  // upper label of a paired channel view edits 4. Elsewhere the upper label edits the selected
  // channel itself.
  if (partner) {
    ch |= 1;
  } else if ((CurrentFunction() == FUNCTION_OUTPUT_CH_VIEW && ::IsOutputChannelPaired(ch)) ||
             (CurrentFunction() == FUNCTION_INPUT_CH_VIEW && IsInputPairLinked(ch))) {
    ch &= ~1;
  }
  auto offset = [&](int longName) { return output ? OutputNameOffset(ch, longName) : InputNameOffset(ch, longName); };
  char shortName[NAME_SHORT_SIZE + 1] = "";
  char longName[NAME_LONG_SIZE + 1] = "";
  sd->GetNameStr(offset(0), shortName, NAME_SHORT_SIZE);
  sd->GetNameStr(offset(1), longName, NAME_LONG_SIZE);
  // The partner label has no name to edit when the channel is not paired.
  if (partner && !(output ? ::IsOutputChannelPaired(ch) : IsInputPairLinked(ch))) return;
  // Kept because the editor answers later, and OnPopupResult must write to the channel the editor
  // was opened for even if the selection has moved.
  m_nNameChannel = static_cast<uint32_t>(ch);
  NameEditRequest request{output ? kNameEditOutput : kNameEditInput, ch, output ? 0 : 1, shortName, longName,
                          NAME_SHORT_SIZE, NAME_LONG_SIZE};
  m_pNamePopup = SectionPopupSlot::Get().OpenNameEditor(this, request);
  m_bNamePopupOpen = m_pNamePopup != nullptr;
}

void CCChannelTitleBar::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam == 0 && m_bNamePopupOpen) {
    CSystemData* sd = CSystemData::Instance();
    // Result 1 stores both names; another result drops the edit. The names are read from the
    // popup, so this has to come before the reset below.
    if (result == 1 && sd && m_pNamePopup) {
      char shortName[NAME_SHORT_SIZE + 1] = "";
      char longName[NAME_LONG_SIZE + 1] = "";
      SectionPopupSlot::Get().ReadEditedNames(*m_pNamePopup, shortName, longName);
      const int ch = static_cast<int>(m_nNameChannel);
      const bool output = OnOutputScreen();
      sd->SetNameStr(output ? OutputNameOffset(ch, 0) : InputNameOffset(ch, 0), shortName, NAME_SHORT_SIZE);
      sd->SetNameStr(output ? OutputNameOffset(ch, 1) : InputNameOffset(ch, 1), longName, NAME_LONG_SIZE);
    }
  } else if (wParam == 0 && result != 0) {
    // An answer of 50 makes the index 2. The parent is sent the unconverted 50, so it must
    // subtract the base itself. Result 0 changes nothing and is not passed on.
    m_nChannel = static_cast<int32_t>(result) - TITLE_MATRIX_RESULT_BASE;
    if (GetParent()) GetParent()->SendMessage(WMU_POPUP_RESULT, 0, result);
  }
  // Runs whatever the result was, so a cancelled popup is released too and Forward stops routing
  // input to it.
  if (m_bNamePopupOpen) {
    m_bNamePopupOpen = false;
    m_pNamePopup.reset();
  } else if (m_bSelectPopupOpen) {
    m_bSelectPopupOpen = false;
    m_pSelectPopup.reset();
  }
}

ui::LRESULT CCChannelTitleBar::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED:
      // Clicks from other controls fall through to the group panel's handling.
      if (wParam != m_nCtrlId + TITLE_SEL_OFFSET) break;
      OnSelButton();
      return 0;
    case WMU_LABEL_CLICKED: OnNameButton(wParam); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(wParam, lParam); return 0;
    default: break;
  }
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}
