/*
 * Lets the user replace what a unit slot holds, driven by tables that link button, unit kind, unit
 * type and cards. ShowCurrentUnit reads the slot's present type and disables the choices that make
 * no sense for it. A click goes to OnChoice, which records the choice in members and either
 * applies it at once or runs the conflict popup. The answer comes back as WMU_POPUP_RESULT, and
 * ApplyChoice writes the slot from those recorded members and ends the popup.
 */
#include "screens/routing/units/unit_select_popup.h"

#include <algorithm>
#include <span>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/routing/units/unit_pictures.h"

namespace {

constexpr ui::Rect kPopupRect{0, 0, 296, 306};
constexpr const char* kTitle = "UNIT SELECT";
constexpr ui::Rect kCancelRect{123, 283, 198, 306};   // inclusive
constexpr ui::Rect kPromptRect{8, 38, 304, 56};
constexpr int kChoiceWidth = 96;
constexpr int kChoiceHeight = 31;

// The values must stay consecutive within a column: Choice and ChoiceRect derive the array index
// and place from the id, and OnKey steps by one. The value 1370 is skipped, which leaves position
// 8 on the grid empty.
constexpr ui::UINT kId1362 = 1362, kId1363 = 1363, kId1364 = 1364, kId1365 = 1365, kId1366 = 1366, kId1367 = 1367,
                   kId1368 = 1368, kId1369 = 1369, kNoUnitId = 1371;

// The choice button i at its place: two columns of six.
ui::Rect ChoiceRect(int i) {
  // Positions 0 to 5 fill the left column and 6 to 9 the right. Id 1369 is position 7: left 48 +
  // 126 = 174, top 62 + 36 = 98, and with inclusive edges right 269 and bottom 128.
  const int left = 48 + 126 * (i / 6);
  const int top = 62 + 36 * (i % 6);
  return {left, top, left + kChoiceWidth - 1, top + kChoiceHeight - 1};
}

// A choice button of a side: its id, face, the unit kind it stands for and, for the analog
// unit, its card preset (0: the preset stays).
struct ChoiceRow {
  ui::UINT id;
  int face;
  int kind;
  int preset;
};
constexpr ChoiceRow kInputChoices[] = {
    {kId1362, 544, UNIT_PICTURE_ANALOG_IN, 1},      {kId1363, 754, UNIT_PICTURE_ANALOG_IN, 2},
    {kId1364, 755, UNIT_PICTURE_ANALOG_IN, 3},      {kId1365, 756, UNIT_PICTURE_ANALOG_IN, 4},
    {kId1366, 884, UNIT_PICTURE_ANALOG_IN, 5},      {kId1367, 883, UNIT_PICTURE_ANALOG_IN, 6},
    {kId1368, 541, UNIT_PICTURE_DIGITAL_IN_LOW, 0}, {kId1369, 543, UNIT_PICTURE_DIGITAL_IN_HIGH, 0},
    {kNoUnitId, 540, UNIT_PICTURE_NO_INPUT, 0},
};
constexpr ChoiceRow kOutputChoices[] = {
    {kId1362, 539, UNIT_PICTURE_ANALOG_OUT, 7},      {kId1363, 757, UNIT_PICTURE_ANALOG_OUT, 8},
    {kId1368, 542, UNIT_PICTURE_DIGITAL_OUT_LOW, 0}, {kId1369, 538, UNIT_PICTURE_DIGITAL_OUT_HIGH, 0},
    {kNoUnitId, 540, UNIT_PICTURE_NO_OUTPUT, 0},
};

// The unit type written for each unit kind (picture column).
constexpr int kTypeOfKind[UNIT_PICTURE_KINDS] = {UNIT_RQ3,          UNIT_RXZ3_IN_LOW, UNIT_RXZ3_IN_HIGH, UNIT_TYPE_NONE,
                                                 UNIT_RW3,          UNIT_RXZ3_OUT_LOW, UNIT_RXZ3_OUT_HIGH, UNIT_TYPE_NONE};

// The cards of card presets 1-8, positions 1-8.
using Cards = std::array<uint8_t, CARD_SLOTS_PER_UNIT>;
constexpr Cards Fill(int id) { return {uint8_t(id), uint8_t(id), uint8_t(id), uint8_t(id), uint8_t(id), uint8_t(id), uint8_t(id), uint8_t(id)}; }
constexpr Cards kMixedPreset = {CARD_VNR2_ML, CARD_VNR2_ML, CARD_VNR2_ML, CARD_VNR2_ML,
                                CARD_VNR4_AD, CARD_VNR4_AD, CARD_VNR4_AD, CARD_VNR4_AD};
// Entry n holds preset n + 1: 1 to 6 belong to the input choices, 7 and 8 to the output choices.
// Presets 1 and 7 are analog units without cards.
constexpr Cards kPresetCards[] = {
    Fill(CARD_NONE),    Fill(CARD_VNR2_ML), kMixedPreset,    Fill(CARD_VNR4_AD),
    Fill(CARD_VNR2_MLAB), Fill(CARD_VNR4_MLF), Fill(CARD_NONE), Fill(CARD_VNR4_DA),
};

// The unit kind a slot's unit type stands for and the choice it takes away (each half of the
// digital unit can be chosen only where it is not), one row per unit type 0-8.
struct CurrentUnitRow {
  int kind;
  ui::UINT taken;
};
// A taken id of 0 disables nothing, since Choice returns null for it. The analog rows use this so
// that another card preset can still be picked for the same unit.
constexpr CurrentUnitRow kCurrentOfType[] = {
    {UNIT_PICTURE_ANALOG_IN, 0},         {UNIT_PICTURE_ANALOG_IN, 0},         {UNIT_PICTURE_ANALOG_IN, 0},
    {UNIT_PICTURE_ANALOG_OUT, 0},        {UNIT_PICTURE_ANALOG_OUT, 0},        {UNIT_PICTURE_DIGITAL_OUT_LOW, kId1368},
    {UNIT_PICTURE_DIGITAL_OUT_HIGH, kId1369}, {UNIT_PICTURE_DIGITAL_IN_LOW, kId1368}, {UNIT_PICTURE_DIGITAL_IN_HIGH, kId1369},
};

bool IsAnalogKind(int kind) { return kind == UNIT_PICTURE_ANALOG_IN || kind == UNIT_PICTURE_ANALOG_OUT; }
bool IsNoUnitKind(int kind) { return kind == UNIT_PICTURE_NO_INPUT || kind == UNIT_PICTURE_NO_OUTPUT; }

}  // namespace

CPUnitSelect::CPUnitSelect(ui::Window* owner, int side, int unit) : m_nSide(side ? 1 : 0), m_nUnit(unit) {
  Create(kTitle, kPopupRect, owner, 0);
  SetDlgCtrlID(UNIT_SELECT_POPUP_ID);
}

CPUnitSelect::~CPUnitSelect() {
  // The conflict popup has this window as its owner, so it is destroyed while the window still
  // exists; left to the member's own destructor it would go after Destroy.
  m_pConflict.reset();
  Destroy();
}

// Null covers both an id outside the range and one whose button this side did not create, such as
// 1364 on an output slot. Callers use that to skip a button without knowing the side.
CCButton* CPUnitSelect::Choice(ui::UINT id) {
  if (id < UNIT_SELECT_FIRST_CHOICE_ID || id >= UNIT_SELECT_FIRST_CHOICE_ID + UNIT_SELECT_CHOICES) return nullptr;
  CCButton& button = m_Choices[id - UNIT_SELECT_FIRST_CHOICE_ID];
  return button.IsCreated() ? &button : nullptr;
}

int CPUnitSelect::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, UNIT_SELECT_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  auto create = [this](const ChoiceRow& c) {
    const int i = static_cast<int>(c.id - UNIT_SELECT_FIRST_CHOICE_ID);
    m_Choices[static_cast<size_t>(i)].Create("", ui::WS_VISIBLE, ChoiceRect(i), this, c.id, BUTTON_MOMENTARY, true,
                                             ui::kWhite, ui::kBlack)->SetBitmap(c.face);
  };
  if (m_nSide) std::for_each(std::begin(kOutputChoices), std::end(kOutputChoices), create);
  else std::for_each(std::begin(kInputChoices), std::end(kInputChoices), create);
  m_Prompt.Create(m_nSide ? "Choose an output unit." : "Choose an input unit.", kPromptRect, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE);
  // Has to follow the creation of the buttons, because it finds them through Choice, which returns
  // null for any not yet created.
  ShowCurrentUnit();
  FocusControl(UNIT_SELECT_CANCEL_ID);
  return 0;
}

void CPUnitSelect::ShowCurrentUnit() {
  const int type = m_nSide ? GetOutputUnitType(m_nUnit) : GetInputUnitType(m_nUnit);
  // A unit of the other side's kind stays what it is, so that the slot can still be emptied.
  CurrentUnitRow current{m_nSide ? UNIT_PICTURE_NO_OUTPUT : UNIT_PICTURE_NO_INPUT, kNoUnitId};
  if (type >= 0 && type < static_cast<int>(std::size(kCurrentOfType))) current = kCurrentOfType[static_cast<size_t>(type)];
  m_nCurrent = current.kind;
  if (CCButton* b = Choice(current.taken)) b->SetEnable(false);
  // With a second engine the second half of the digital unit is not available.
  const CSystemData* sd = CSystemData::Instance();
  if (sd && sd->GetCommonSetupBit(CM_SYSTEM, 0)) {
    if (CCButton* b = Choice(kId1369)) b->SetEnable(false);
  }
}

// For an empty input slot, a click on 1364 records kind 0 and preset 3. As the current kind is 3,
// the conflict popup runs with pictures 3 + 8 = 11 (bitmap 540) and 0 + 8 = 8 (bitmap 572).
void CPUnitSelect::OnChoice(ui::UINT id) {
  const auto& table = m_nSide ? std::span<const ChoiceRow>(kOutputChoices) : std::span<const ChoiceRow>(kInputChoices);
  const auto it = std::find_if(table.begin(), table.end(), [id](const ChoiceRow& c) { return c.id == id; });
  if (it == table.end()) return;
  m_nChosen = it->kind;
  // Rows with preset 0 leave the old number in place, which does no harm because ApplyChoice reads
  // it only for analog kinds.
  if (it->preset) m_nPreset = it->preset;
  // The same kind means just another card preset of the analog unit, as the digital half or
  // no-unit choice already in the slot is disabled. No question is asked; the acceptance is passed
  // on directly.
  if (m_nChosen == m_nCurrent) {
    m_nConflictKind = UNIT_CONFLICT_APPLY;
    ApplyChoice(UNIT_CONFLICT_ACCEPT);
    return;
  }
  m_nConflictKind = IsNoUnitKind(m_nChosen) ? UNIT_CONFLICT_DISCONNECTED : UNIT_CONFLICT_APPLY;
  m_pConflict = std::make_unique<CPUnitConflict>(this, m_nUnit, m_nSide, m_nConflictKind);
  m_pConflict->SetUnitBitmaps(m_nCurrent + UNIT_PICTURE_YELLOW, m_nChosen + UNIT_PICTURE_YELLOW);
  // The popup is held in a member so that it outlives this call; ApplyChoice releases it when the
  // answer arrives. If it could not be created, nothing is written and the selection stays open.
  if (m_pConflict->IsCreated()) m_pConflict->Run();
  else m_pConflict.reset();
}

// Expects OnChoice to have set the chosen kind, preset and conflict kind. An answer other than
// accept, be it LEAVE (0) or GONE (-1), falls through to the last branch and leaves the slot as it
// was.
void CPUnitSelect::ApplyChoice(int r) {
  const int type = kTypeOfKind[m_nChosen];
  int result = IsAnalogKind(m_nChosen) && m_nChosen == m_nCurrent ? UNIT_SELECT_PRESET : UNIT_SELECT_WRITTEN;
  const int slot = UnitSlot(m_nUnit, m_nSide);
  const CSystemData* sd = CSystemData::Instance();
  const int engine = sd ? sd->GetSelectedEngine() : 0;
  if (m_nConflictKind == UNIT_CONFLICT_APPLY && r == UNIT_CONFLICT_ACCEPT) {
    // Despite its name this call serves outputs too, as the slot number from UnitSlot already
    // includes the side. Type and cards are stored before the patch is repaired, so the repair
    // runs with the new unit in place.
    SetInputUnitType(slot, type);
    const Cards cards = IsAnalogKind(m_nChosen) ? kPresetCards[m_nPreset - 1] : Fill(CARD_NONE);
    // A preset without a card model leaves no card whose names could stay.
    if (cards == Fill(CARD_NONE)) {
      for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) ResetCardPortNames(m_nSide, m_nUnit, c, CARD_NONE);
    }
    SetUnitSlotCards(slot, cards.data());
    FixPatchForUnit(engine, m_nSide, m_nUnit, 0);
    // The flag is 0 when only the preset of the same analog unit changes and 1 when the kind
    // changes.
    ResetUnitSlotNames(slot, m_nChosen != m_nCurrent);
  } else if (m_nConflictKind == UNIT_CONFLICT_DISCONNECTED && r == UNIT_CONFLICT_ACCEPT) {
    const Cards blank = Fill(CARD_NONE);
    SetInputUnitType(slot, UNIT_TYPE_NONE);
    SetUnitSlotCards(slot, blank.data());
    FixPatchForUnit(engine, m_nSide, m_nUnit, 1);
    ResetUnitSlotNames(slot, 1);
  } else {
    result = UNIT_SELECT_CANCELLED;
  }
  m_pConflict.reset();
  EndPopup(result);
}

void CPUnitSelect::FocusControl(ui::UINT id) {
  CCButton* button = id == UNIT_SELECT_CANCEL_ID ? &m_Cancel : Choice(id);
  if (!button) return;
  GetSkinHost().SetFocusId(id);
  button->TakeFocus();
}

// Moves by the layout of ChoiceRect, with CANCEL below both columns; a target of 0 means the focus
// stays. Up stops at 1362 and 1368, the column tops. The output side has only two buttons on the
// left, so its moves skip 1364 to 1367: down from 1363 goes to 1371, where the input side would go
// to 1364.
void CPUnitSelect::OnKey(ui::WPARAM key) {
  const ui::UINT f = GetSkinHost().GetFocusId();
  const bool out = m_nSide != 0;
  ui::UINT to = 0;
  switch (key) {
    case KEY_UP:
      if (f == UNIT_SELECT_CANCEL_ID) to = out ? kNoUnitId : kId1367;
      else if (f == kNoUnitId) to = kId1369;
      else if (f > kId1362 && f <= kNoUnitId && f != kId1368) to = f - 1;
      break;
    case KEY_DOWN:
      if (f == kId1369) to = kNoUnitId;
      else if (f == kNoUnitId || (!out && f == kId1367)) to = UNIT_SELECT_CANCEL_ID;
      else if (out && f == kId1363) to = kNoUnitId;
      else if (f >= kId1362 && f < kNoUnitId) to = f + 1;
      break;
    case KEY_RIGHT:
      if (f == kId1362) to = kId1368;
      else if (f == kId1363 || f == kId1364) to = kId1369;
      else if (f == kId1365 || f == UNIT_SELECT_CANCEL_ID || f == kId1366 || f == kId1367) to = kNoUnitId;
      break;
    case KEY_LEFT:
      if (f == kId1368) to = kId1362;
      else if (f == kId1369) to = kId1363;
      else if (f == kNoUnitId) to = out ? kId1363 : kId1365;
      else if (f == UNIT_SELECT_CANCEL_ID) to = out ? kId1363 : kId1367;
      break;
    case KEY_ESC: m_Cancel.SetState(0, true); return;
    default: return;
  }
  if (to) FocusControl(to);
}

ui::LRESULT CPUnitSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED:
      if (wParam == UNIT_SELECT_CANCEL_ID) EndPopup(UNIT_SELECT_CANCELLED);
      else OnChoice(static_cast<ui::UINT>(wParam));
      return 0;
    // The sender is not checked, since the conflict popup is the one popup this window runs; its
    // result code is in lParam.
    case WMU_POPUP_RESULT: ApplyChoice(static_cast<int>(lParam)); return 0;
    case WMU_KEY: OnKey(wParam); return 1;
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
