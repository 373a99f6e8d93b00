/*
 * Shows and edits the shared copy selection: which parameter groups and which sends a copy or
 * paste takes. ShowOptions chooses the input or output record and loads the buttons from it;
 * clicks then go through SetGroup and SetSend, which change the selection and its button together,
 * before the parent is told. Child ids are handled relative to the panel's own id, so OnClick and
 * the focus methods subtract m_nId first. The focus methods only compute a neighbour, with Walk
 * skipping controls that are hidden on the current page.
 */
#include "sections/channel/ch_copy_option.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/selection_sets.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kNone = -1;
constexpr int kInputRecord = 1, kOutputRecord = 0;
// The end is exclusive.
constexpr int kSurroundFirst = SURROUND_FIRST_MIX, kSurroundEnd = SURROUND_FIRST_MIX + SURROUND_SENDS;
constexpr int kBlock = 24, kHalfBlock = 12;

// Group toggle captions by mode (input, output); an empty caption stays hidden.
constexpr const char* kCaptions[2][COPY_GROUP_COUNT] = {
    {"ALL", "ATT", "EQ", "GATE", "COMP", "DELAY", "FADER", "ON", "PAN/BAL", "INSERT", "SEND", "DCA", "MUTE", "LCR", "NAME"},
    {"ALL", "", "EQ", "", "COMP", "DELAY", "FADER", "ON", "BAL", "INSERT", "TO MTRX", "DCA", "MUTE", "LCR", "NAME"},
};

// Toggle rows: top and height of each group toggle at x 13, 54 wide.
struct ToggleRow {
  int top;
  int height;
};
// Indexed by group number, like the captions. A hidden group leaves its gap, since the rows do not
// move up.
constexpr ToggleRow kToggleRows[COPY_GROUP_COUNT] = {
    {7, 20},   {44, 17},  {61, 17},  {78, 17},  {95, 17},  {112, 17}, {129, 17}, {146, 17},
    {163, 17}, {189, 17}, {215, 17}, {243, 17}, {260, 17}, {277, 17}, {304, 20},
};
constexpr int kToggleLeft = 13, kToggleWidth = 54;
constexpr int kSendWidth = 23, kSendHeight = 18;
constexpr int kSendBlockLeft[2] = {88, 144};
// Six rows of 18 pixels from 62 end at 170, which leaves a gap of 8 before the second group of
// rows.
constexpr int kSendGroupTop[2] = {62, 178};
constexpr ui::Rect kHoldRect{88, 294, 189, 323};   // inclusive: 102 x 30

// Left from an even send button of the first block: the relative toggle id by row, for the
// input and the output page.
constexpr int kLeftToToggle[2][kHalfBlock] = {
    {3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13},
    {3, 3, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13},
};
// Right from toggles with relative ids 1-14: the relative id of a send button.
constexpr int kRightToSend[COPY_GROUP_COUNT - 1] = {16, 16, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 38, 38};

bool IsToggle(int r) { return r >= COPY_OPTION_TOGGLE_ID && r < COPY_OPTION_TOGGLE_ID + COPY_GROUP_COUNT; }
bool IsSend(int r) { return r >= COPY_OPTION_SEND_ID && r < COPY_OPTION_SEND_ID + COPY_SEND_BUTTONS; }
constexpr int kAllId = COPY_OPTION_TOGGLE_ID + COPY_GROUP_ALL;
constexpr int kNameId = COPY_OPTION_TOGGLE_ID + COPY_GROUP_NAME;

// Asks about the first surround bus only and takes the answer for the whole block.
bool SurroundOn() { return IsSurroundBus(kSurroundFirst) != 0; }

}  // namespace

CCChCopyOption::CCChCopyOption() = default;
CCChCopyOption::~CCChCopyOption() { Destroy(); }

CCChCopyOption* CCChCopyOption::Create(int x, int y, ui::Window* parent, ui::UINT id, int mode) {
  // Id and mode are stored before the window is created, because OnCreate runs during creation and
  // needs them for the child ids and the choice of selection set.
  m_nId = id;
  m_nMode = mode;
  ui::Window::Create(parent, ui::Rect::FromSize(x, y, COPY_OPTION_WIDTH, COPY_OPTION_HEIGHT), id,
                     ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP);
  return this;
}

int CCChCopyOption::OnCreate() {
  m_Back = ui::Bitmap::FromResource(COPY_OPTION_BACK_BITMAP);
  for (int g = 0; g < COPY_GROUP_COUNT; ++g) {
    const ToggleRow& row = kToggleRows[g];
    m_aToggle[static_cast<size_t>(g)].Create("", ui::WS_VISIBLE,
                                             {kToggleLeft, row.top, kToggleLeft + kToggleWidth - 1, row.top + row.height - 1},
                                             this, static_cast<ui::UINT>(Absolute(COPY_OPTION_TOGGLE_ID + g)), BUTTON_TOGGLE,
                                             true, ui::kWhite, ui::kBlack);
  }
  for (int k = 0; k < COPY_SEND_BUTTONS; ++k) {
    // Sends fill two columns downwards, in blocks of 24 split into two groups of 12. For k = 37
    // the block is 1 and the column 1, so x = 144 + 23 = 167; it is in the second group's first
    // row, so y = 178, and the caption is 38.
    const int x = kSendBlockLeft[k / kBlock] + kSendWidth * (k % 2);
    const int y = kSendGroupTop[(k % kBlock) / kHalfBlock] + kSendHeight * ((k % kHalfBlock) / 2);
    char caption[4];
    std::snprintf(caption, sizeof caption, "%2d", k + 1);
    m_aSend[static_cast<size_t>(k)].Create(caption, ui::WS_VISIBLE, {x, y, x + kSendWidth - 1, y + kSendHeight - 1}, this,
                                           static_cast<ui::UINT>(Absolute(COPY_OPTION_SEND_ID + k)), BUTTON_TOGGLE, true,
                                           ui::kWhite, ui::kBlack);
  }
  m_Hold.Create("VARI PAN LINK\nHOLD", ui::WS_VISIBLE, kHoldRect, this, static_cast<ui::UINT>(Absolute(COPY_OPTION_HOLD_ID)),
                BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  // The caption is not created as a child window here; OnPaint sets its text and draws it straight
  // into the panel.
  m_Caption.SetFont(PAIR_FONT1_WHITE);
  m_Caption.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  // The copy pages take the copy fields over from the global paste, which keeps its own.
  if (m_nMode == COPY_OPTION_INPUT || m_nMode == COPY_OPTION_OUTPUT) {
    // Owner 0 means the fields still hold the global paste's choice, which must be saved before
    // the copy set is loaded over it. If a copy page already owns them, the current choice is
    // kept.
    if (CopySelectionOwner() == 0) {
      SaveCopySelection(COPY_SET_GLOBAL_PASTE);
      LoadCopySelection(COPY_SET_CH_COPY);
    }
    CopySelectionOwner() = static_cast<uint8_t>(m_nMode);
  }
  return 0;
}

// ---- Showing ----------------------------------------------------------------------------

void CCChCopyOption::ShowOptions(int mode) {
  // Every mode except output uses the input record and layout.
  const bool input = mode != COPY_OPTION_OUTPUT;
  m_nRecord = input ? kInputRecord : kOutputRecord;
  const uint32_t mask = GetCopyGroupMask(m_nRecord);
  for (int g = 0; g < COPY_GROUP_COUNT; ++g) {
    CCButton& b = m_aToggle[static_cast<size_t>(g)];
    const char* caption = kCaptions[input ? 0 : 1][g];
    b.SetText(caption);
    b.SetState((mask >> g) & 1, false);
    // A group without a caption on this page is hidden, but its button state is still loaded.
    b.Show(caption[0] != '\0');
  }
  // Runs before the send flags are read, so that the buttons show the selection as it stands
  // afterwards.
  NormalizeOutputPairSelection();
  // The output page uses only the first buttons of the grid, for the matrices; the others are
  // hidden.
  const int shownSends = input ? COPY_SEND_BUTTONS : COPY_MATRIX_BUTTONS;
  for (int k = 0; k < COPY_SEND_BUTTONS; ++k) {
    CCButton& b = m_aSend[static_cast<size_t>(k)];
    if (k < shownSends) b.SetState(IsCopySendSelected(m_nRecord, k), false);
    b.Show(k < shownSends);
  }
  EnableSendGrid((mask >> COPY_GROUP_SEND) & 1);
  if (input) {
    // Comes after the buttons are loaded: SetSend clears both the flag and the button, so the
    // surround block starts unselected.
    if (SurroundOn()) ClearSurroundSends();
    m_Hold.SetState((mask >> COPY_GROUP_HOLD) & 1, false);
    UpdateVariPanHoldEnable();
  }
  m_Hold.Show(input);
  Invalidate(true);
}

void CCChCopyOption::EnableAll(bool enable) {
  for (CCButton& b : m_aToggle) b.SetEnable(enable);
  m_Hold.SetEnable(enable);
  // Enabling the panel does not by itself free the send grid; that also needs the SEND group to be
  // selected.
  EnableSendGrid(enable && IsCopyGroupSelected(m_nRecord, COPY_GROUP_SEND));
}

// Disabling a group also deselects it, so an unavailable group cannot stay in the copy. Enabling
// leaves the selection and the send grid as they are. The hold button only changes its enabled
// state.
void CCChCopyOption::EnableGroupButton(int index, bool enable) {
  if (index == COPY_GROUP_HOLD) {
    m_Hold.SetEnable(enable);
    return;
  }
  if (index < 0 || index >= COPY_GROUP_COUNT) return;
  if (!enable) {
    SetGroup(index, false);
    if (index == COPY_GROUP_SEND) EnableSendGrid(false);
  }
  m_aToggle[static_cast<size_t>(index)].SetEnable(enable);
}

// Hold can be used only while PAN or SEND is selected, so this must follow each change to those
// groups. It reads the input record even on the output page, where the hold button is hidden.
void CCChCopyOption::UpdateVariPanHoldEnable() {
  m_Hold.SetEnable(IsCopyGroupSelected(kInputRecord, COPY_GROUP_PAN) || IsCopyGroupSelected(kInputRecord, COPY_GROUP_SEND));
}

void CCChCopyOption::ClearSurroundSends() {
  for (int k = kSurroundFirst; k < kSurroundEnd; ++k) SetSend(k, false);
}

// Packs the group mask with the high byte first: 0x0102 gives 0x01, then 0x02. The caller's
// sendBytes must have room for the whole input send set, or for one bit per matrix button on the
// output record.
void CCChCopyOption::GetOptions(uint8_t groupBytes[2], uint8_t* sendBytes) const {
  const uint32_t mask = GetCopyGroupMask(m_nRecord);
  groupBytes[0] = static_cast<uint8_t>(mask >> 8);
  groupBytes[1] = static_cast<uint8_t>(mask);
  const SelectionFlags& s = CurrentSelection();
  if (m_nRecord == kInputRecord) std::memcpy(sendBytes, s.sendSet1, sizeof s.sendSet1);
  else std::memcpy(sendBytes, s.sendSet0, COPY_MATRIX_BUTTONS / 8);
}

// Writes flag and button in one place so they cannot drift apart. The hold flag lies outside the
// toggle array and therefore has its own branch.
void CCChCopyOption::SetGroup(int g, bool on) {
  SetCopyGroupSelected(m_nRecord, g, on);
  if (g < COPY_GROUP_COUNT) m_aToggle[static_cast<size_t>(g)].SetState(on, false);
  else if (g == COPY_GROUP_HOLD) m_Hold.SetState(on, false);
}

void CCChCopyOption::SetSend(int k, bool on) {
  SetCopySendSelected(m_nRecord, k, on);
  m_aSend[static_cast<size_t>(k)].SetState(on, false);
}

void CCChCopyOption::EnableSendGrid(bool enable) {
  for (CCButton& b : m_aSend) b.SetEnable(enable);
}

// ---- Clicks -----------------------------------------------------------------------------

void CCChCopyOption::OnToggleClick(int g) {
  const auto on = [&](int n) { return IsCopyGroupSelected(m_nRecord, n) != 0; };
  // The name is independent of ALL, so it flips alone and leaves the other groups untouched.
  if (g == COPY_GROUP_NAME) {
    SetGroup(g, !on(g));
    return;
  }
  if (g == COPY_GROUP_ALL) {
    if (on(COPY_GROUP_ALL)) {
      SetGroup(COPY_GROUP_ALL, false);
    } else {
      // ALL stands for every group but the name, which is chosen on its own.
      SetGroup(COPY_GROUP_ALL, true);
      for (int n = COPY_GROUP_ALL + 1; n < COPY_GROUP_NAME; ++n) SetGroup(n, false);
      // With ALL on, the SEND group is off and single sends cannot be chosen.
      EnableSendGrid(false);
    }
  } else {
    // Must run before the flags change, since it works out the new SEND state from the old one.
    // While ALL is on SEND is off, so a click on SEND opens the grid in that case too.
    if (g == COPY_GROUP_SEND) EnableSendGrid(!on(COPY_GROUP_SEND));
    if (on(COPY_GROUP_ALL)) {
      // A single group chosen while ALL is on replaces it: clicking EQ turns ALL off and leaves EQ
      // as the only one on, apart from the name.
      for (int n = COPY_GROUP_ALL; n < COPY_GROUP_NAME; ++n) SetGroup(n, n == g);
    } else {
      SetGroup(g, !on(g));
    }
  }
  UpdateVariPanHoldEnable();
}

void CCChCopyOption::OnSendClick(int k) {
  const bool input = m_nRecord == kInputRecord;
  // The pairing test needs a bus number; on the output page button 0 stands for the first matrix,
  // not the first mix.
  const int bus = input ? k : OUTPUT_MATRIX_FIRST + k;
  const bool now = !IsCopySendSelected(m_nRecord, k);
  SetSend(k, now);
  // Flipping the lowest bit gives the partner in either direction: 6 gives 7 and 7 gives 6. The
  // partner receives the same new value rather than being toggled, so a pair always ends up equal.
  if (IsOutputChannelPaired(bus)) SetSend(k ^ 1, now);
  // The surround buses go as one block of eight.
  if (input && k >= kSurroundFirst && k < kSurroundEnd && SurroundOn())
    for (int j = kSurroundFirst; j < kSurroundEnd; ++j) SetSend(j, now);
}

void CCChCopyOption::OnClick(ui::UINT id, ui::LPARAM value) {
  const int r = static_cast<int>(id) - static_cast<int>(m_nId);
  if (IsToggle(r)) OnToggleClick(r - COPY_OPTION_TOGGLE_ID);
  else if (IsSend(r)) OnSendClick(r - COPY_OPTION_SEND_ID);
  else if (r == COPY_OPTION_HOLD_ID && m_nRecord == kInputRecord)
    SetGroup(COPY_GROUP_HOLD, !IsCopyGroupSelected(kInputRecord, COPY_GROUP_HOLD));
  // Sent after the selection has changed, so the parent reads the new state. Ids that match none
  // of the branches are passed on as well.
  if (ui::Window* parent = GetParent()) parent->SendMessage(WMU_CONTROL_CLICKED, id, value);
}

// ---- Focus ------------------------------------------------------------------------------

ui::Window* CCChCopyOption::ByRelative(int r) {
  if (IsToggle(r)) return &m_aToggle[static_cast<size_t>(r - COPY_OPTION_TOGGLE_ID)];
  if (IsSend(r)) return &m_aSend[static_cast<size_t>(r - COPY_OPTION_SEND_ID)];
  if (r == COPY_OPTION_HOLD_ID) return &m_Hold;
  return nullptr;
}

// The cast only reuses the lookup; nothing is modified. It tests the control's own visible style,
// so a disabled button still counts as shown.
bool CCChCopyOption::Shown(int r) const {
  ui::Window* w = const_cast<CCChCopyOption*>(this)->ByRelative(r);
  return w && w->IsCreated() && (w->GetStyle() & ui::WS_VISIBLE) != 0;
}

void CCChCopyOption::FocusControl(int id) {
  const int r = id - static_cast<int>(m_nId);
  if (!IsToggle(r) && !IsSend(r)) return;
  if (ui::Window* w = ByRelative(r)) w->SetFocus();
}

template <class Step>
int CCChCopyOption::Walk(int r, Step step) const {
  // Hidden targets are passed over in the same direction; a walk that comes back to a
  // control it has met ends there, so no table can loop.
  std::array<bool, COPY_OPTION_HOLD_ID + 1> met{};
  // On the output page, down from ALL first gives ATT, which is hidden there, so the step is
  // applied again from ATT and ends on EQ.
  int n = step(r);
  while (n != kNone && !Shown(n)) {
    // The range test comes first because it guards the index into met.
    if (n < 0 || n > COPY_OPTION_HOLD_ID || met[static_cast<size_t>(n)]) return kNone;
    met[static_cast<size_t>(n)] = true;
    n = step(n);
  }
  return n;
}

int CCChCopyOption::Up(int r, bool shift) const {
  if (IsToggle(r)) return r == kAllId ? kNone : shift ? kAllId : r - 1;
  if (IsSend(r)) {
    const int k = r - COPY_OPTION_SEND_ID;
    // The top row of either block leads to ALL. Rows are counted over the whole block of 24, so k
    // = 12 goes up to 10 across the gap between the groups.
    return shift || k % kBlock < 2 ? kAllId : r - 2;
  }
  // Send 22 is the left button in the bottom row of the first block, just above the hold button.
  if (r == COPY_OPTION_HOLD_ID) return COPY_OPTION_SEND_ID + 22;
  return kNone;
}

int CCChCopyOption::Down(int r, bool shift) const {
  if (IsToggle(r)) return r == kNameId ? kNone : shift ? kNameId : r + 1;
  if (IsSend(r)) {
    const int k = r - COPY_OPTION_SEND_ID;
    if (k % kBlock < kBlock - 2 && !shift) return r + 2;
    // Reached from the bottom row or with shift. The output page has no hold button, so focus goes
    // to NAME instead.
    return Shown(COPY_OPTION_HOLD_ID) ? COPY_OPTION_HOLD_ID : kNameId;
  }
  return kNone;
}

int CCChCopyOption::Left(int r) const {
  if (r == COPY_OPTION_HOLD_ID) return kNameId;
  if (!IsSend(r)) return kNone;
  const int k = r - COPY_OPTION_SEND_ID;
  if (k % 2) return r - 1;
  // Crosses from the left column of the second block to the right column of the first, in the same
  // row: 24 gives 1, and Right undoes it.
  if (k >= kBlock) return r - (kBlock - 1);
  // One table entry per row of two sends: k = 4 is row 2 and leads to relative id 5 on both pages.
  return kLeftToToggle[m_nRecord == kInputRecord ? 0 : 1][k / 2];
}

int CCChCopyOption::Right(int r) const {
  // NAME has no entry in the table and leads to the hold button. Where that is hidden, Walk tries
  // once more, gets no further target and reports none.
  if (IsToggle(r)) return r == kNameId ? COPY_OPTION_HOLD_ID : kRightToSend[r - COPY_OPTION_TOGGLE_ID];
  if (!IsSend(r)) return kNone;
  const int k = r - COPY_OPTION_SEND_ID;
  if (k % 2 == 0) return r + 1;
  return k < kBlock ? r + (kBlock - 1) : kNone;
}

int CCChCopyOption::FocusUp(int id, bool shift) const {
  return Absolute(Walk(id - static_cast<int>(m_nId), [&](int r) { return Up(r, shift); }));
}
int CCChCopyOption::FocusDown(int id, bool shift) const {
  return Absolute(Walk(id - static_cast<int>(m_nId), [&](int r) { return Down(r, shift); }));
}
int CCChCopyOption::FocusLeft(int id, bool) const {
  return Absolute(Walk(id - static_cast<int>(m_nId), [&](int r) { return Left(r); }));
}
int CCChCopyOption::FocusRight(int id, bool) const {
  return Absolute(Walk(id - static_cast<int>(m_nId), [&](int r) { return Right(r); }));
}

// ---- Painting ---------------------------------------------------------------------------

void CCChCopyOption::OnPaint() {
  ui::PaintDC dc(this);
  if (!m_Back.IsNull()) dc.DrawBitmap(m_Back, 1, 1);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite, 2));
  const bool input = m_nRecord == kInputRecord;
  const auto line = [&](int x0, int x1, int y) {
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
  };
  if (input) {
    line(88, 125, 49);
    line(155, 192, 49);
  } else {
    line(85, 89, 49);
    line(136, 140, 49);
  }
  // Set at paint time because the page kind can change with each ShowOptions call; the lines above
  // leave the gap it is drawn in.
  m_Caption.SetText(input ? "MIX" : "MATRIX");
  m_Caption.Draw(dc, input ? ui::Rect{129, 43, 151, 55} : ui::Rect{91, 44, 134, 56});
}

ui::LRESULT CCChCopyOption::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    // Reports the background as erased, so Windows does not clear it before OnPaint draws the
    // bitmap, which would flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), lParam); return 0;
    // Taken here without any redraw; the panel picks up new data when ShowOptions is called.
    case WMU_AREA_SCENE:
    case WMU_PAIRING_CHANGED: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
