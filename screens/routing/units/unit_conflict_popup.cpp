/*
 * Puts up a small caution box whose texts, buttons and keys are picked by one kind number. The
 * constructor fixes the kind, the slot line and default pictures before it creates the window,
 * because OnCreate builds the controls from them. SetUnitBitmaps can then exchange the two
 * pictures, and OnPaint draws whichever bitmaps were loaded last. A click ends the popup with a
 * result code; no setup data is written here, so the owner has to act on that code.
 */
#include "screens/routing/units/unit_conflict_popup.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "screens/routing/units/unit_pictures.h"

namespace {

constexpr ui::Rect kPopupRect{0, 0, 280, 224};
constexpr const char* kTitle = "CAUTION";

constexpr ui::Point kIconAt{22, 39};
constexpr ui::Rect kHeadingRect{59, 39, 281, 55};
constexpr ui::Rect kUnitLineRect{59, 58, 281, 70};
constexpr ui::Point kBackgroundAt{17, 81};
constexpr ui::Point kOldAt{30, 103};
constexpr ui::Point kNewAt{164, 103};
constexpr ui::Rect kQuestionRect{8, 151, 310, 163};
constexpr ui::Rect kOkRect{111, 194, 175, 218};       // inclusive
// The top edge at 161 lies inside the question line's 151 to 163. The two can share that space
// because this button exists only for the disconnected kind, whose question is empty.
constexpr ui::Rect kLeaveRect{48, 161, 240, 185};
constexpr ui::Rect kDispatchRect{48, 192, 240, 216};

constexpr int kHeadingFont = 23;
constexpr int kIconBitmap = 325;
constexpr int kBackgroundBitmap = 552;
// Shown until SetUnitBitmaps is called: entries 0 and 1 of UnitPictureTable.
constexpr int kDefaultOld = 544;
constexpr int kDefaultNew = 541;

// Heading and question by kind.
struct KindText {
  const char* heading;
  const char* question;
};
// Indexed directly by the kind, so the rows must keep the order of the UNIT_CONFLICT_ constants 0
// to 3.
constexpr KindText kKindTexts[] = {
    {"UNIT CONFLICT!", "Apply new unit ?"},
    {"UNIT DISCONNECTED!", ""},
    {"UNIT CONFLICT!", "Reset patch and apply new unit ?"},
    {"UNIT CONFLICT!", "Apply new unit ?"},
};

}  // namespace

// A kind outside 0 to 3 falls back to UNIT_CONFLICT_APPLY, which keeps the lookup in kKindTexts
// within its four rows. The unit is counted from 0 but shown from 1: unit 0 on side 0 reads
// "[INPUT UNIT-1]".
CPUnitConflict::CPUnitConflict(ui::Window* owner, int unit, int side, int kind)
    : m_nKind(kind >= UNIT_CONFLICT_APPLY && kind <= UNIT_CONFLICT_CHANGED ? kind : UNIT_CONFLICT_APPLY),
      m_nOldBitmap(kDefaultOld),
      m_nNewBitmap(kDefaultNew),
      m_nUnit(unit),
      m_nSide(side) {
  std::snprintf(m_szUnitLine, sizeof m_szUnitLine, side ? "[OUTPUT UNIT-%d]" : "[INPUT UNIT-%d]", unit + 1);
  Create(kTitle, kPopupRect, owner, 0);
  SetDlgCtrlID(UNIT_CONFLICT_POPUP_ID);
}

CPUnitConflict::~CPUnitConflict() { Destroy(); }

int CPUnitConflict::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  const KindText& text = kKindTexts[m_nKind];
  m_Heading.Create(text.heading, kHeadingRect, this, CONTROL_ID_NONE)->SetFont(kHeadingFont);
  m_UnitLine.Create("", kUnitLineRect, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_Question.Create(text.question, kQuestionRect, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  if (m_nKind == UNIT_CONFLICT_DISCONNECTED) {
    m_First.Create("LEAVE IT AS A VIRTUAL UNIT", ui::WS_VISIBLE, kLeaveRect, this, UNIT_CONFLICT_FIRST_ID, BUTTON_MOMENTARY,
                   true, ui::kWhite, ui::kBlack);
    m_Dispatch.Create("DISPATCH IT", ui::WS_VISIBLE, kDispatchRect, this, UNIT_CONFLICT_DISPATCH_ID, BUTTON_MOMENTARY, true,
                      ui::kWhite, ui::kBlack);
  } else {
    m_First.Create("OK", ui::WS_VISIBLE, kOkRect, this, UNIT_CONFLICT_FIRST_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                   ui::kBlack);
  }
  m_UnitLine.SetText(m_szUnitLine);
  m_Background = ui::Bitmap::FromResource(kBackgroundBitmap);
  m_Icon = ui::Bitmap::FromResource(kIconBitmap);
  m_Old = ui::Bitmap::FromResource(m_nOldBitmap);
  m_New = ui::Bitmap::FromResource(m_nNewBitmap);
  FocusButton(m_First);
  return 0;
}

void CPUnitConflict::SetUnitBitmaps(int oldIndex, int newIndex) {
  // The two kinds that follow an accepted change always show what was configured on yellow.
  if (m_nKind == UNIT_CONFLICT_RESET_PATCH || m_nKind == UNIT_CONFLICT_CHANGED) {
    // The remainder drops the row and keeps the column: red index 17 becomes 17 % 8 + 8 = 9,
    // bitmap 574. A negative index stays -1, which UnitPictureBitmap turns into the blank picture
    // 540.
    oldIndex = oldIndex >= 0 ? oldIndex % UNIT_PICTURE_KINDS + UNIT_PICTURE_YELLOW : -1;
  }
  m_nOldBitmap = UnitPictureBitmap(oldIndex);
  m_nNewBitmap = UnitPictureBitmap(newIndex);
  m_Old = ui::Bitmap::FromResource(m_nOldBitmap);
  m_New = ui::Bitmap::FromResource(m_nNewBitmap);
  if (IsCreated()) Invalidate(true);
}

void CPUnitConflict::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kIconAt.x, kIconAt.y);
  // Drawn before the two unit pictures, so that they end up on top where they overlap it.
  if (!m_Background.IsNull()) dc.DrawBitmap(m_Background, kBackgroundAt.x, kBackgroundAt.y);
  if (!m_Old.IsNull()) dc.DrawBitmap(m_Old, kOldAt.x, kOldAt.y);
  if (!m_New.IsNull()) dc.DrawBitmap(m_New, kNewAt.x, kNewAt.y);
}

// The skin host's focus id and the control's own focus are set together; key handling that asks
// the host for the focused id depends on the two agreeing.
void CPUnitConflict::FocusButton(CCButton& button) {
  GetSkinHost().SetFocusId(button.GetDlgCtrlID());
  button.TakeFocus();
}

void CPUnitConflict::OnKey(ui::WPARAM key) {
  if (m_nKind == UNIT_CONFLICT_DISCONNECTED) {
    if (key == KEY_UP) FocusButton(m_First);
    else if (key == KEY_DOWN) FocusButton(m_Dispatch);
  } else if (m_nKind == UNIT_CONFLICT_APPLY && key == KEY_PAGE_UP) {
    m_First.SetState(0, true);
  }
}

ui::LRESULT CPUnitConflict::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      // With two buttons the answer is the distance from the first id: 1361 gives 0 (leave), 1362
      // gives 1 (accept). The other kinds have a single button, so a click there means accept.
      EndPopup(m_nKind == UNIT_CONFLICT_DISCONNECTED ? static_cast<int>(wParam) - static_cast<int>(UNIT_CONFLICT_FIRST_ID)
                                                     : UNIT_CONFLICT_ACCEPT);
      return 0;
    case WMU_KEY: OnKey(wParam); return 1;
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
