/*
 * Runs the popup that picks a card model for one position of a unit. The constructor settles the
 * unit type, filters CardModelTable into m_aOffered and then calls Create, whose WM_CREATE builds
 * a button and caption per offered row. Mouse clicks and ENTER on a card arrive as
 * WMU_CONTROL_CLICKED and meet in OnClick, which ends the popup with the result. The place of a
 * row in m_aOffered also fixes its button, caption and control id, so the list has to stay
 * unchanged once the window exists.
 */
#include "screens/routing/system/card_select_popup.h"

#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"

// One per row of CardModelTable: the name, and a single space under it, but for the two long names.
const std::array<CardCaption, 16> CardCaptionTable = {{
    {"QL4-AT", " "}, {"QL4-TD", " "}, {"QL4-AE", " "}, {"QL2-DA", " "}, {"QL4-AD", " "}, {"QL2-AD", " "},
    {"QL4-DA96", " "}, {"TX6AD", " "}, {"TX6DA", " "}, {"VNR2-ML", " "}, {"VNR4-AD", " "}, {"VNR4-DA", " "},
    {"VNR2-", " MLAB"}, {"VNR4-", "  MLF"}, {"BLANK", " "}, {"UNKNOWN", " "},
}};

namespace {

constexpr ui::Rect kClient{0, 0, 483, 280};
constexpr int kPromptFont = 9, kCaptionFont = 14;
constexpr int kAnalogInputLast = 2, kAnalogOutputFirst = 3, kAnalogOutputLast = 4;
constexpr int kVirtualPresence = 2;

// The analog range depends on the side: type 3 counts as analog for an output but not for an
// input. The constructor treats a type outside the range as digital.
bool IsAnalogUnit(int side, int type) {
  return side == SIDE_INPUT ? type >= 0 && type <= kAnalogInputLast : type >= kAnalogOutputFirst && type <= kAnalogOutputLast;
}

}  // namespace

CPCardSelect::CPCardSelect(ui::Window* owner, int side, int unit, int position)
    : m_nSide(side), m_nUnit(unit), m_nPosition(position) {
  const CSystemData* sd = CSystemData::Instance();
  const bool output = side == SIDE_OUTPUT;
  int type = output ? GetOutputUnitType(unit) : GetInputUnitType(unit);
  if (sd && (sd->GetCommonSetupByte(CM_SYSTEM) & 1)) {
    const int e = sd->GetSelectedEngine();
    // A unit without a type of its own, in a slot marked kVirtualPresence, takes the type from the
    // other engine: with e = 0 it reads engine 1. GetUnitSlotState counts the output units after
    // the input units, hence the offset.
    if (GetUnitSlotPresence(unit, e, output ? 1 : 0) == kVirtualPresence && type == UNIT_TYPE_NONE)
      type = GetUnitSlotState(output ? unit + INPUT_UNIT_SLOTS : unit, 1 - e);
  }
  // A unit, slot or position out of range offers BLANK alone.
  const bool valid = side >= 0 && side <= 1 && unit >= 0 && unit < (output ? OUTPUT_UNIT_SLOTS : INPUT_UNIT_SLOTS) &&
                     position >= 0 && position < CARD_SLOTS_PER_UNIT;
  // A row must carry both flags, unit kind and direction, so the test below compares with the
  // whole filter.
  const uint32_t filter = (IsAnalogUnit(side, type) ? CARD_FLAG_ANALOG_UNIT : CARD_FLAG_DIGITAL_UNIT) |
                          (output ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT);
  m_aOffered[0] = CARD_ROW_BLANK;
  m_nOffered = 1;
  // Index 0 is taken by BLANK, which leaves six places for matches. The loop stops at
  // CARD_SELECT_MAX because the offer, button and caption arrays have that length.
  for (int row = 0; valid && row <= CARD_ROW_BLANK && m_nOffered < CARD_SELECT_MAX; ++row)
    if ((CardModelTable[row].flags & filter) == filter) m_aOffered[static_cast<size_t>(m_nOffered++)] = row;
  Create("CARD SELECT", kClient, owner, 0);
  SetDlgCtrlID(CARD_SELECT_POPUP_ID);
}

CPCardSelect::~CPCardSelect() { Destroy(); }

int CPCardSelect::FittedCard() const {
  return m_nSide == SIDE_OUTPUT ? GetOutputUnitCardType(m_nUnit, m_nPosition) : GetInputUnitCardType(m_nUnit, m_nPosition);
}

int CPCardSelect::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, {398, 253, 473, 276}, this, CARD_SELECT_CANCEL_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kBlack);
  const int fitted = FittedCard();
  for (int i = 0; i < m_nOffered; ++i) {
    const int row = m_aOffered[static_cast<size_t>(i)];
    // Buttons are 56 wide at a pitch of 58. The seventh starts at 28 + 58 * 6 = 376 and ends at
    // 432, inside the client width of 483.
    const int left = 28 + 58 * i;
    CCButton& b = m_aCard[static_cast<size_t>(i)];
    b.Create("", ui::WS_VISIBLE, {left, 68, left + 56, 68 + 157}, this, CARD_SELECT_CARD_ID + static_cast<ui::UINT>(i),
             BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
    b.SetBitmap(static_cast<int>(CardModelTable[row].picture[0]));
    if (static_cast<int>(CardModelTable[row].id) == fitted) b.SetEnable(false);
    const CardCaption& caption = CardCaptionTable[static_cast<size_t>(row)];
    const std::string text = std::string(caption.line1) + "\n" + caption.line2;
    m_aCaption[static_cast<size_t>(i)].Create(text.c_str(), ui::Rect::FromSize(left, 228, 57, 30), this, CONTROL_ID_NONE)
        ->SetFont(kCaptionFont);
  }
  m_lblPrompt.Create(m_nSide == SIDE_OUTPUT ? "Choose an output card." : "Choose an input card.", {8, 44, 304, 62}, this,
                     CONTROL_ID_NONE)
      ->SetFont(kPromptFont);
  m_btnCancel.TakeFocus();
  // OnKey takes the current focus from the skin host, so its id is set together with the real
  // focus.
  GetSkinHost().SetFocusId(CARD_SELECT_CANCEL_ID);
  return 0;
}

void CPCardSelect::OnClick(ui::UINT id) {
  if (id >= CARD_SELECT_CARD_ID && id < CARD_SELECT_CARD_ID + static_cast<ui::UINT>(m_nOffered)) {
    // The + 1 keeps a model with id 0 distinct from the 0 that CANCEL returns.
    EndPopup(static_cast<int>(CardModelTable[m_aOffered[id - CARD_SELECT_CARD_ID]].id) + 1);
    return;
  }
  if (id == CARD_SELECT_CANCEL_ID) EndPopup(0);
}

void CPCardSelect::OnKey(ui::WPARAM key) {
  const ui::UINT f = GetSkinHost().GetFocusId();
  // m_nOffered is at least 1, so the subtraction can't wrap. With three cards the ids run from
  // 1362 to 1364: RIGHT on 1364 goes to CANCEL (1361), and LEFT or UP on CANCEL goes back to 1364.
  const ui::UINT last = CARD_SELECT_CARD_ID + static_cast<ui::UINT>(m_nOffered - 1);
  const bool onCard = f >= CARD_SELECT_CARD_ID && f <= last;
  ui::UINT target = 0;
  switch (key) {
    case KEY_UP:
      if (f == CARD_SELECT_CANCEL_ID) target = last;
      break;
    case KEY_DOWN: target = CARD_SELECT_CANCEL_ID; break;
    case KEY_RIGHT: target = onCard && f != last ? f + 1 : CARD_SELECT_CANCEL_ID; break;
    case KEY_LEFT:
      if (f == CARD_SELECT_CANCEL_ID) target = last;
      else if (onCard && f != CARD_SELECT_CARD_ID) target = f - 1;
      break;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_btnCancel.SetState(0, true); return;
    case KEY_ENTER:
      if (f == CARD_SELECT_CANCEL_ID) {
        m_btnCancel.SetState(0, true);
      } else if (onCard && m_aCard[f - CARD_SELECT_CARD_ID].IsEnabled()) {
        SendMessage(WMU_CONTROL_CLICKED, f, 0);
      }
      return;
    default: return;
  }
  // The stored focus id changes only after FocusControl succeeds, so a refused move leaves it on
  // the old control.
  if (target && FocusControl(*this, target)) GetSkinHost().SetFocusId(target);
}

ui::LRESULT CPCardSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
