/*
 * Runs the pop-up window in which the user picks a channel, a GEQ or a port. The constructor reads
 * the value that the mode stands for and creates the window; OnCreate then builds the controls and
 * ShowCurrentValue presses the matching one. One set of grid and stereo buttons serves all the
 * channel tabs: SelectTab shows, relabels and marks them anew for the chosen tab. Port modes use a
 * list instead, and the key-in modes have both. The mode selects a row of SelectTabTable and stays
 * the basis of nearly every decision here.
 */
#include "screens/channel/channel_select.h"

#include <cstdio>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/accessors/patch_accessors.h"
#include "data/io/channel_lists.h"
#include "data/io/port_lists.h"
#include "data/io/port_names.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr ui::Rect kPopupRect{0, 0, 649, 432};
constexpr ui::COLORREF kButtonOn = ui::kWhite;
constexpr ui::COLORREF kButtonOff = ui::kBlack;

// Tab bar.
constexpr ui::Rect kWidePanel{18, 28, 647, 78};
constexpr ui::Rect kInsertPanel{33, 28, 570, 78};
constexpr ui::Rect kKeyInPanel{33, 28, 483, 78};
// Tab t covers kTabLeft + 88 * t and the next 85, so a sixth tab would end at 6 + 440 + 85 = 531,
// still inside the 537 wide kInsertPanel.
constexpr int kTabLeft = 6, kTabStep = 88, kTabWidth = 85, kTabTop = 10, kTabBottom = 44;

// Grid of channels: six pairs a row, four rows.
constexpr int kPairStep = 104, kEvenX = 22, kOddX = 79, kRowStep = 67, kGridTop = 93;
constexpr int kButtonW = 41, kButtonH = 27;
constexpr int kNameEvenX = 22, kNameOddX = 72, kNameTop = 29, kNameBottom = 45, kNameW = 49;
constexpr int kMarkX = 64, kMarkTop = 6, kMarkSize = 15;
constexpr int kButtonsPerRow = 12;
constexpr int kNameFont = 12;
constexpr int kTakenFont = PAIR_FONT1_WHITE;
constexpr ui::COLORREF kTakenBack = ui::RGB(255, 0, 0);

// Grid of GEQs: six a row, four rows.
constexpr int kGeqPerRow = 6, kGeqStepX = 94, kGeqLeft = 48, kGeqW = 78, kGeqH = 26;
constexpr int kGeqLabelTop = 28, kGeqLabelBottom = 44;
constexpr ui::COLORREF kInputColour = ui::RGB(128, 255, 255);
constexpr ui::COLORREF kOutputColour = ui::RGB(255, 128, 0);
constexpr const char* kNoAssign = "NO ASSIGN";

// Stereo row.
constexpr int kStereoTop = 376;
constexpr int kCaptionTop = 360, kCaptionBottom = 374, kCaptionW = 98, kCaptionFont = 15;
constexpr int kOutputCaptionW = 97, kOutputStereoW = 48;
constexpr int kRelaidH = 28, kRelaidInputW = 42, kRelaidOutputW = 49;
constexpr int kRelaidEvenX = 14, kRelaidInputOddX = 71, kRelaidOutputOddX = 64;

// Port list.
constexpr ui::Rect kKeyInListRect{198, 98, 464, 420};
constexpr ui::Rect kListRect{198, 38, 464, 420};
constexpr int kKeyInListRows = 15, kListRows = 18, kListRowHeight = 20;
constexpr int kPortColumnW = 144, kUnitColumnW = 122;
// Ports from these numbers up are left out of the list even when the port lists contain them.
constexpr int kInputListEnd = 332, kOutputListEnd = 192;
constexpr int kInternalInputFirst = 320;

// Buttons at the right.
constexpr ui::Rect kOkRect{560, 340, 621, 371};
constexpr ui::Rect kOffRect{560, 353, 601, 380};
constexpr ui::Rect kCancelRect{560, 388, 621, 419};

// Separator strips.
constexpr ui::Rect kTopStrip{18, 82, 648, 85};
constexpr ui::Rect kBottomStrip{18, 350, 436, 352};
constexpr ui::Rect kGeqBottomStrip{18, 350, 648, 353};
constexpr ui::COLORREF kStripColour = ui::RGB(198, 198, 198);

// Where the current values lie.
constexpr int kUnitPortRecordEnd = 528;
// The 96 grid inputs and the 16 stereo inputs that follow them; a shorter input list means the
// second half of the inputs is not offered.
constexpr int kFullInputList = 112;

// Channel numbers.
constexpr int kStereoInputFirst = 96, kStereoOutputFirst = 72, kMatrixFirst = 48, kHalfChannels = 48;

// Pair marks: single, then by pair mode 0-3.
constexpr int kSingleMark = 131;
// Index 0 also serves as the one mark for paired outputs, which are drawn without a pair mode.
constexpr int kPairModeMarks[4] = {130, 793, 791, 792};

// Every user of this in the file tests the result for null before reading from it.
CSystemData* Store() { return CSystemData::Instance(); }

// Buttons take inclusive corners, so a width of 41 at x = 22 gives 22 to 62.
ui::Rect Sized(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1}; }
// A pair mark is a label, whose rectangle is exclusive: the whole 15 x 15 of its bitmap.
ui::Rect MarkRect(int x, int y) { return {x, y, x + kMarkSize, y + kMarkSize}; }

// Both buttons of a pair get the same x; the caller adds the even or odd offset. Button 14 belongs
// to pair 7, which is column 1 of the second row, so the answer is 104.
int PairX(int i) { return kPairStep * ((i / 2) % 6); }

// Room for the longest 32-bit number, 11 characters, and its terminator.
constexpr size_t kNumberText = 12;
const char* NumberText(int n, char* out) {
  std::snprintf(out, kNumberText, "%2d", n);
  return out;
}

}  // namespace

CPChannelSelect::CPChannelSelect(ui::Window* owner, uint32_t mode, uint32_t argA, uint32_t argB)
    : m_nMode(mode), m_nArgA(argA), m_nArgB(argB), m_hOwner(owner) {
  m_anRowAddress.fill(SELECT_VALUE_NONE);
  m_anRowPort.fill(static_cast<uint16_t>(SELECT_VALUE_NONE));
  CSystemData* sd = Store();
  // The mode is tested before it is used as an index into SelectTabTable. When this returns early
  // no window exists.
  if (!sd || !IsSelectPopupMode(mode)) return;
  uint32_t v = SELECT_VALUE_NONE;
  switch (mode) {
    case SELECT_INPUT_CHANNEL: v = static_cast<uint32_t>(sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0)); break;
    case SELECT_OUTPUT_CHANNEL: v = static_cast<uint32_t>(sd->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0)); break;
    case SELECT_GEQ_PATCH: v = argA < GEQ_COUNT ? static_cast<uint32_t>(GetGeqInsertTarget(static_cast<int>(argA))) : v; break;
    case SELECT_GEQ: v = static_cast<uint32_t>(sd->GetConsoleSetupByte(CS_SELECTED_GEQ, 0)); break;
    case SELECT_EFFECT_INPUT:
      // Two words per effect, two bytes per word: effect 3 with argB 1 reads PATCH_EFFECT_INPUTS +
      // 14. The range test before it leaves the value at SELECT_VALUE_NONE for arguments outside
      // the table.
      if (argA < 8 && argB < 2) v = static_cast<uint32_t>(sd->GetPatchWord(PATCH_EFFECT_INPUTS + 2 * static_cast<int>(argB + 2 * argA)));
      break;
    case SELECT_EFFECT_RETURN:
      if (argA < 8 && argB < 2) v = static_cast<uint32_t>(FindEffectReturnSlot(static_cast<int>(argA), static_cast<int>(argB)));
      break;
    case SELECT_MATRIX: v = argA; break;
    // Only the key-in modes read a value here. The plain port modes keep SELECT_VALUE_NONE,
    // because FillPortList looks up their current port itself.
    default:
      if (IsKeyInMode(mode)) v = static_cast<uint32_t>(sd->GetSceneWord(KeyInSourceWord(mode)));
      break;
  }
  // A value no button stands for presses nothing; its range still chooses the tab.
  m_nValue = v;
  if (mode == SELECT_GEQ_PATCH) m_nSavedValue = m_nValue;
  // m_nMode and m_nValue have to be set before this point, since OnCreate and what it calls build
  // the controls from them.
  if (!Create(SelectTabTable[mode].title, kPopupRect, owner, POPUP_DEFAULT_IDLE_SECONDS)) return;
  Run();
  MoveFocus(static_cast<int>(SELECT_CANCEL_ID));
}

CPChannelSelect::~CPChannelSelect() {
  // The confirm object is released first, while this window still exists.
  m_pConfirm.reset();
  Destroy();
}

// Counts the kinds up to the first TAB_NONE. A mode with exactly one kind needs no tab bar and
// therefore answers 0, which BuildTabBar and SelectTab take as nothing to do.
int CPChannelSelect::GetTabCount() const {
  int n = 0;
  while (n < SELECT_TAB_MAX && SelectTabTable[m_nMode].kinds[static_cast<size_t>(n)] != TAB_NONE) ++n;
  return n == 1 ? 0 : n;
}

// Without a tab bar the answer is 0, so that GetTabKind still finds the single kind of the mode.
// With a bar on which no tab is pressed it is SELECT_TAB_MAX, which is not a valid index;
// GetTabKind turns it into TAB_NONE.
int CPChannelSelect::GetCurrentTab() const {
  const int n = GetTabCount();
  if (n == 0) return 0;
  for (int t = 0; t < n; ++t)
    if (m_aTab[static_cast<size_t>(t)].GetState() == 1) return t;
  return SELECT_TAB_MAX;
}

int CPChannelSelect::GetTabKind() const {
  const int t = GetCurrentTab();
  return t < SELECT_TAB_MAX ? SelectTabTable[m_nMode].kinds[static_cast<size_t>(t)] : TAB_NONE;
}

bool CPChannelSelect::OutputTab() const {
  const int k = GetTabKind();
  return k == TAB_MIX || k == TAB_MATRIX;
}

// Row 0 is the OFF row. FillPortList never writes a value for it, so it keeps the filled-in
// SELECT_VALUE_NONE. For the talkback and oscillator modes a row stands for the address of a patch
// word, for the other list modes for a port value.
uint32_t CPChannelSelect::RowValue(int row) const {
  if (row < 0 || row >= m_nRows) return SELECT_VALUE_NONE;
  const size_t r = static_cast<size_t>(row);
  if (m_nMode == SELECT_TALKBACK_OUT || m_nMode == SELECT_OSCILLATOR_OUT) return m_anRowAddress[r];
  return m_anRowPort[r];
}

// ---- Building ---------------------------------------------------------------------------

int CPChannelSelect::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  // The tab bar is built first and the current value shown last, because ShowCurrentValue presses
  // tabs and buttons and fills the list, which must all exist by then.
  BuildTabBar();
  if (m_nMode == SELECT_GEQ) {
    BuildGeqGrid();
  } else if (!IsPortListMode(m_nMode)) {
    BuildGrid();
  }
  BuildStereoRow();
  BuildPortList();
  // m_bHasOff tells the tab methods later whether there is an OFF button to press when no value is
  // set.
  if (HasOffButton(m_nMode)) {
    m_Off.Create("OFF", ui::WS_VISIBLE, kOffRect, this, SELECT_OFF_ID, BUTTON_RADIO, true, kButtonOn, kButtonOff);
    m_bHasOff = true;
  }
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, SELECT_CANCEL_ID, BUTTON_MOMENTARY, true, kButtonOn, kButtonOff);
  ShowCurrentValue();
  return 0;
}

void CPChannelSelect::BuildTabBar() {
  const int n = GetTabCount();
  if (n == 0) return;
  // The first test relies on the order of the mode numbers: those up to SELECT_OUTPUT_CHANNEL take
  // the wide panel.
  const ui::Rect panel = m_nMode <= SELECT_OUTPUT_CHANNEL ? kWidePanel : IsKeyInMode(m_nMode) ? kKeyInPanel : kInsertPanel;
  m_TabPanel.Create(nullptr, panel, this, SELECT_TAB_PANEL_ID, GROUP_FILL_DEFAULT);
  CSystemData* sd = Store();
  const bool paired = sd && sd->GetCommonSetupByte(CM_PAIR_MODE) != 0;
  const SelectModeRow& row = SelectTabTable[m_nMode];
  // A system without channels 49-96 offers no second input half.
  const auto list = InputChannelList();
  // A missing list counts as not full, so the tab of the upper inputs is disabled then too.
  const bool fullInputs = list && list->count == kFullInputList;
  for (int t = 0; t < n; ++t) {
    const size_t s = static_cast<size_t>(t);
    CCButton& tab = m_aTab[s];
    tab.Create((paired ? row.pairedCaptions : row.captions)[s], ui::WS_VISIBLE,
               {kTabLeft + kTabStep * t, kTabTop, kTabLeft + kTabStep * t + kTabWidth, kTabBottom}, &m_TabPanel,
               SELECT_TAB_FIRST_ID + static_cast<ui::UINT>(t), BUTTON_RADIO, true, kButtonOn, kButtonOff);
    if (row.kinds[s] == TAB_INPUTS_HIGH && !fullInputs) tab.SetEnable(false);
  }
}

// Captions, states and name sources are left empty here because they depend on the tab;
// ShowInputTab and ShowOutputTab fill them. Button 14 lands at x = 104 + 22 = 126 and y = 67 + 93
// = 160.
void CPChannelSelect::BuildGrid() {
  for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) {
    const size_t s = static_cast<size_t>(i);
    const bool even = i % 2 == 0;
    const int y = kRowStep * (i / kButtonsPerRow) + kGridTop;
    const int x = PairX(i) + (even ? kEvenX : kOddX);
    // An effect return can feed several destinations at once, so its buttons toggle one by one. In
    // the other modes one value is current, and the buttons work as a radio group.
    m_aGrid[s].Create("", ui::WS_VISIBLE, Sized(x, y, kButtonW, kButtonH), this, SELECT_GRID_FIRST_ID + static_cast<ui::UINT>(i),
                      m_nMode == SELECT_EFFECT_RETURN ? BUTTON_TOGGLE : BUTTON_RADIO, true, kButtonOn, kButtonOff);
    const int nx = PairX(i) + (even ? kNameEvenX : kNameOddX);
    m_aGridName[s].Create("", {nx, y + kNameTop, nx + kNameW, y + kNameBottom}, this, CONTROL_ID_NONE)
        ->SetFont(kNameFont)
        ->SetBevel(false)
        ->SetBackColour(ui::kBlack);
    // One mark per pair, created with the even button and stored at half its index.
    if (even)
      m_aPairMark[s / 2].Create("", MarkRect(PairX(i) + kMarkX, y + kMarkTop), this, CONTROL_ID_NONE)
          ->SetBitmap(kSingleMark);
  }
}

// GEQ buttons have fixed captions and no tabs, so they get their text here once. They reuse the
// channel grid's buttons, labels and control numbers. GEQ 8, with i = 7, lies in column 1 of the
// second row, at x = 142 and y = 160.
void CPChannelSelect::BuildGeqGrid() {
  char text[12];
  for (int i = 0; i < GEQ_COUNT; ++i) {
    const size_t s = static_cast<size_t>(i);
    const int x = kGeqStepX * (i % kGeqPerRow) + kGeqLeft;
    const int y = kRowStep * (i / kGeqPerRow) + kGridTop;
    // The extra space keeps the captions of GEQ 1 to 9 as long as those from GEQ10 on.
    std::snprintf(text, sizeof text, i < 9 ? "GEQ %d" : "GEQ%d", i + 1);
    m_aGrid[s].Create(text, ui::WS_VISIBLE, Sized(x, y, kGeqW, kGeqH), this, SELECT_GRID_FIRST_ID + static_cast<ui::UINT>(i),
                      BUTTON_RADIO, true, kButtonOn, kButtonOff);
    m_aGridName[s].Create("", {x, y + kGeqLabelTop, x + kGeqW, y + kGeqLabelBottom}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetBevel(false)
        ->SetBackColour(ui::kBlack);
  }
  ShowGeqTargets();
}

// A target is shown only when both sides agree: the GEQ names the channel, and the insert word of
// that channel holds this GEQ's source number. Otherwise the label says NO ASSIGN, as it also does
// without a store.
void CPChannelSelect::ShowGeqTargets() {
  CSystemData* sd = Store();
  char name[DISPLAY_NAME_SIZE];
  for (int i = 0; i < GEQ_COUNT; ++i) {
    CCLabel& label = m_aGridName[static_cast<size_t>(i)];
    // Inputs are numbered from 0 to 111 and outputs from OUTPUT_TARGET_FIRST, 76 of them: the 72
    // before the stereo outputs and the 4 stereo ones. Insert words are two bytes apart, hence the
    // doubled index.
    const int target = GetGeqInsertTarget(i);
    const int geqSource = GEQ_OUTPUT_FIRST + i;
    name[0] = '\0';
    if (sd && target >= 0 && target < kFullInputList && sd->GetPatchWord(PATCH_INPUT_INSERTS + 2 * target) == geqSource) {
      label.SetTextColour(kInputColour)->SetText(sd->GetInputChannelName(target, name, nullptr, 1));
    } else if (sd && target >= OUTPUT_TARGET_FIRST && target < OUTPUT_TARGET_FIRST + kStereoOutputFirst + 4 &&
               sd->GetPatchWord(PATCH_OUTPUT_INSERTS + 2 * (target - OUTPUT_TARGET_FIRST)) == geqSource) {
      label.SetTextColour(kOutputColour)->SetText(sd->GetOutputChannelName(target - OUTPUT_TARGET_FIRST, name, 1));
    } else {
      label.SetTextColour(ui::kWhite)->SetText(kNoAssign);
    }
  }
}

// Modes in neither group get no stereo buttons, which is why later code tests IsCreated before
// touching them. The output mode builds only the first half of the row, already at the output
// places, and no pair marks.
void CPChannelSelect::BuildStereoRow() {
  const bool inputs = m_nMode == SELECT_INPUT_CHANNEL || m_nMode == SELECT_GEQ_PATCH || m_nMode == SELECT_EFFECT_INPUT ||
                      m_nMode == SELECT_EFFECT_RETURN || IsKeyInMode(m_nMode);
  const bool outputs = m_nMode == SELECT_OUTPUT_CHANNEL;
  if (!inputs && !outputs) return;
  const int buttons = inputs ? SELECT_STEREO_BUTTONS : SELECT_STEREO_BUTTONS / 2;
  for (int j = 0; j < buttons; ++j) {
    const size_t s = static_cast<size_t>(j);
    const bool even = j % 2 == 0;
    const int k = j / 2;
    const int x = kPairStep * k + (inputs ? (even ? kEvenX : kOddX) : (even ? kRelaidEvenX : kRelaidOutputOddX));
    m_aStereo[s].Create(even ? "L" : "R", ui::WS_VISIBLE, Sized(x, kStereoTop, inputs ? kButtonW : kOutputStereoW, kButtonH), this,
                        SELECT_STEREO_FIRST_ID + static_cast<ui::UINT>(j),
                        m_nMode == SELECT_EFFECT_RETURN ? BUTTON_TOGGLE : BUTTON_RADIO, true, kButtonOn, kButtonOff);
    const int nx = kPairStep * k + (even ? kNameEvenX : kNameOddX);
    m_aStereoName[s].Create("", {nx, kStereoTop + kNameTop, nx + kNameW, kStereoTop + kNameBottom}, this, CONTROL_ID_NONE)
        ->SetFont(kNameFont)
        ->SetBevel(false)
        ->SetBackColour(ui::kBlack);
    if (even && inputs)
      m_aStereoMark[static_cast<size_t>(k)].Create("", MarkRect(kPairStep * k + kMarkX, kStereoTop + kMarkTop), this, CONTROL_ID_NONE)
          ->SetBitmap(kSingleMark);
  }
  // The captions stay empty until a tab is shown, since the same label reads ST IN or STEREO
  // depending on the tab.
  for (int k = 0; k < buttons / 2; ++k)
    m_aStereoCaption[static_cast<size_t>(k)]
        .Create("", {kPairStep * k + kEvenX, kCaptionTop, kPairStep * k + kEvenX + (inputs ? kCaptionW : kOutputCaptionW), kCaptionBottom},
                this, CONTROL_ID_NONE)
        ->SetFont(kCaptionFont)
        ->SetBackColour(ui::kWhite);
}

void CPChannelSelect::BuildPortList() {
  const bool keyIn = IsKeyInMode(m_nMode);
  if (!keyIn && !IsPortListMode(m_nMode)) return;
  m_List.Create(keyIn ? kKeyInListRect : kListRect, keyIn ? kKeyInListRows : kListRows, this, SELECT_LIST_ID, true, false,
                kListRowHeight, kListRowHeight);
  m_List.OwnScrollBar().SetDlgCtrlID(SELECT_LIST_BAR_ID);
  m_List.AddColumn("PHYSICAL PORT No.", kPortColumnW, 0);
  m_List.AddColumn("UNIT NAME", kUnitColumnW, 0);
  m_Ok.Create("OK", ui::WS_VISIBLE, kOkRect, this, SELECT_OK_ID, BUTTON_MOMENTARY, true, kButtonOn, kButtonOff);
  // In the key-in modes the list shares the window with the grid, so it stays hidden until its tab
  // is selected.
  if (keyIn) ShowPortList(false);
}

// ---- The current value and the tabs -----------------------------------------------------

void CPChannelSelect::ShowCurrentValue() {
  // The GEQ window has no tab to switch and its captions are already set, so pressing one button
  // is enough. A value beyond the last GEQ presses nothing.
  if (m_nMode == SELECT_GEQ) {
    if (m_nValue < GEQ_COUNT) m_aGrid[m_nValue].SetState(1, false);
    return;
  }
  if (m_nMode == SELECT_MATRIX) {
    ShowOutputTab(true, {0, 1});
    return;
  }
  if (IsPortListMode(m_nMode)) {
    FillPortList(false);
    return;
  }
  // The list is filled before the tab is chosen, because SelectTab only refills it when it is
  // marked stale.
  if (IsKeyInMode(m_nMode)) FillPortList(false);
  SelectTab(TabForValue(m_nMode, m_nValue));
}

// For an effect return the question is put to the patch: is this return the one stored in the word
// of the channel? Effect 3 with argB 1 has the number EFFECT_RETURN_FIRST + 7. In the other modes
// the button is on when base plus channel equals the current value, so the stride is not used.
bool CPChannelSelect::IsOn(int channel, SelectTabBase base) const {
  if (m_nMode == SELECT_EFFECT_RETURN) {
    CSystemData* sd = Store();
    const int returnId = EFFECT_RETURN_FIRST + 2 * static_cast<int>(m_nArgA) + static_cast<int>(m_nArgB);
    return sd && sd->GetPatchWord(base.base + base.stride * channel) == returnId;
  }
  return static_cast<uint32_t>(base.base + channel) == m_nValue;
}

// Brings the whole window to one tab. Modes without a tab bar have a count of 0 and leave at once.
void CPChannelSelect::SelectTab(int tab) {
  const int n = GetTabCount();
  if (tab < 0 || tab >= n) return;
  m_aTab[static_cast<size_t>(tab)].SetState(1, false);
  const int kind = SelectTabTable[m_nMode].kinds[static_cast<size_t>(tab)];
  const SelectTabBase base = TabBase(m_nMode, tab);
  if (kind == TAB_PORT_LIST) {
    ShowGridAndStereo(false);
    // OnUnitChange only sets this flag while the list is hidden; the refill that it put off
    // happens here, just before the list appears.
    if (m_bPortListStale) {
      m_bPortListStale = false;
      FillPortList(true);
    }
    ShowPortList(true);
  } else {
    if (IsKeyInMode(m_nMode)) ShowPortList(false);
    // This shows every button again and so must come before the laying out and filling below,
    // which hide those that the tab does not use.
    ShowGridAndStereo(true);
    if (kind == TAB_INPUTS_LOW || kind == TAB_INPUTS_HIGH) {
      LayStereoRow(false);
      ShowInputTab(kind == TAB_INPUTS_HIGH ? 1 : 0, base);
    } else {
      LayStereoRow(true);
      ShowOutputTab(kind == TAB_MATRIX, base);
    }
    // Done last, as it colours the name labels for the tab that has just been filled. Only these
    // three modes show what is already patched.
    if (m_nMode == SELECT_GEQ_PATCH || m_nMode == SELECT_EFFECT_INPUT || m_nMode == SELECT_EFFECT_RETURN) MarkTaken(tab);
  }
  // What OnPaint draws of the strips depends on the tab, so both have to be repainted after a
  // switch.
  InvalidateRect(kTopStrip);
  InvalidateRect(kBottomStrip);
}

void CPChannelSelect::ShowGridAndStereo(bool show) {
  for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) {
    m_aGrid[static_cast<size_t>(i)].Show(show);
    m_aGridName[static_cast<size_t>(i)].Show(show);
    if (i % 2 == 0) m_aPairMark[static_cast<size_t>(i / 2)].Show(show);
  }
  for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j) {
    // The output mode has only half of the row and other modes may have none of it.
    if (!m_aStereo[static_cast<size_t>(j)].IsCreated()) continue;
    m_aStereo[static_cast<size_t>(j)].Show(show);
    m_aStereoName[static_cast<size_t>(j)].Show(show);
  }
  for (int k = 0; k < SELECT_STEREO_BUTTONS / 2; ++k) {
    if (m_aStereoMark[static_cast<size_t>(k)].IsCreated()) m_aStereoMark[static_cast<size_t>(k)].Show(show);
    if (m_aStereoCaption[static_cast<size_t>(k)].IsCreated()) m_aStereoCaption[static_cast<size_t>(k)].Show(show);
  }
}

// Does nothing in modes without a list. The OK button belongs to the list and follows it.
void CPChannelSelect::ShowPortList(bool show) {
  if (!m_List.IsCreated()) return;
  m_List.ShowWindow(show ? ui::Show::Normal : ui::Show::Hide);
  m_Ok.Show(show);
}

void CPChannelSelect::LayStereoRow(bool outputs) {
  // The output mode is built in its final places and has no second half or pair marks to hide, so
  // it must not reach the loops below.
  if (!m_aStereo[0].IsCreated() || m_nMode == SELECT_OUTPUT_CHANNEL) return;
  // Only the first half of the row changes its places, and only when the kind differs from the one
  // laid out last.
  if (outputs != m_bGridIsOutput) {
    m_bGridIsOutput = outputs;
    for (int j = 0; j < SELECT_STEREO_BUTTONS / 2; ++j) {
      const int x = kPairStep * (j / 2) + (j % 2 == 0 ? kRelaidEvenX : outputs ? kRelaidOutputOddX : kRelaidInputOddX);
      m_aStereo[static_cast<size_t>(j)].SetRect(Sized(x, kStereoTop, outputs ? kRelaidOutputW : kRelaidInputW, kRelaidH),
                                                true);
    }
  }
  // The tab switch showed the whole row again, so the output kinds hide its second half on
  // every switch, not only when the row is laid out anew.
  for (int j = SELECT_STEREO_BUTTONS / 2; j < SELECT_STEREO_BUTTONS; ++j) {
    m_aStereo[static_cast<size_t>(j)].Show(!outputs);
    m_aStereoName[static_cast<size_t>(j)].Show(!outputs);
  }
  for (int k = 0; k < SELECT_STEREO_BUTTONS / 2; ++k) {
    m_aStereoMark[static_cast<size_t>(k)].Show(!outputs);
    // Outputs use two captions, STEREO A and STEREO B; inputs use all four.
    m_aStereoCaption[static_cast<size_t>(k)].Show(!outputs || k < 2);
  }
}

// Half 0 stands for channels 0 to 47 and half 1 for those from 48, so button 3 of the second half
// is channel 51. The stereo buttons continue in the same way from channel 96.
void CPChannelSelect::ShowInputTab(int half, SelectTabBase base) {
  CSystemData* sd = Store();
  char name[DISPLAY_NAME_SIZE];
  char number[kNumberText];
  for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) {
    const size_t s = static_cast<size_t>(i);
    const int ch = kHalfChannels * half + i;
    // Preset so that the button still gets a number when there is no store to ask.
    int display = ch;
    if (sd) sd->GetInputChannelName(ch, name, &display, 1);
    m_aGrid[s].SetText(NumberText(display + 1, number));
    const int on = IsOn(ch, base) ? 1 : 0;
    if (m_aGrid[s].GetState() != on) m_aGrid[s].SetState(on, false);
    if (i % 2 == 0)
      m_aPairMark[s / 2].SetBitmap(IsInputChannelPaired(ch) ? kPairModeMarks[GetInputPairMode(ch) & 3] : kSingleMark);
    m_aGridName[s].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(ch));
  }
  char caption[20];
  for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j) {
    const size_t s = static_cast<size_t>(j);
    if (!m_aStereo[s].IsCreated()) continue;
    // In half 1 button 2 is channel 96 + 8 + 2 = 106, and its caption works out as 4 + 1 + 1, ST
    // IN 6.
    const int ch = kStereoInputFirst + SELECT_STEREO_BUTTONS * half + j;
    const int on = IsOn(ch, base) ? 1 : 0;
    if (m_aStereo[s].GetState() != on) m_aStereo[s].SetState(on, false);
    m_aStereo[s].SetText(j % 2 == 0 ? "L" : "R");
    if (j % 2 == 0) {
      m_aStereoMark[s / 2].SetBitmap(kPairModeMarks[GetInputPairMode(ch) & 3]);
      std::snprintf(caption, sizeof caption, "ST IN %d", 4 * half + j / 2 + 1);
      m_aStereoCaption[s / 2].SetText(caption);
    }
    m_aStereoName[s].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(ch));
  }
  // Without a current value no channel button is on, and OFF shows the state instead.
  if (m_bHasOff && m_nValue == SELECT_VALUE_NONE) m_Off.SetState(1, false);
}

// Mixes fill the whole grid from channel 0. Matrices take MATRIX_COUNT buttons from channel 48,
// and the rest of the grid is hidden. The captions count from 1 on either tab.
void CPChannelSelect::ShowOutputTab(bool matrix, SelectTabBase base) {
  const int first = matrix ? kMatrixFirst : 0;
  const int count = matrix ? MATRIX_COUNT : SELECT_GRID_BUTTONS;
  char number[kNumberText];
  for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) {
    const size_t s = static_cast<size_t>(i);
    const bool shown = i < count;
    m_aGrid[s].Show(shown);
    m_aGridName[s].Show(shown);
    if (i % 2 == 0) m_aPairMark[s / 2].Show(shown);
    if (!shown) continue;
    const int ch = first + i;
    m_aGrid[s].SetText(NumberText(i + 1, number));
    const int on = IsOn(ch, base) ? 1 : 0;
    if (m_aGrid[s].GetState() != on) m_aGrid[s].SetState(on, false);
    if (i % 2 == 0) m_aPairMark[s / 2].SetBitmap(IsOutputChannelPaired(ch) ? kPairModeMarks[0] : kSingleMark);
    m_aGridName[s].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(ch));
  }
  // The matrix value counts from 0 while ch starts at 48, so the comparison in IsOn cannot match
  // here. The button is pressed directly: value 2 presses the third one.
  if (m_nMode == SELECT_MATRIX) {
    if (m_nValue < MATRIX_COUNT) m_aGrid[m_nValue].SetState(1, false);
    return;
  }
  static constexpr const char* kStereoCaptions[2] = {"STEREO A", "STEREO B"};
  for (int j = 0; j < SELECT_STEREO_BUTTONS / 2; ++j) {
    const size_t s = static_cast<size_t>(j);
    if (!m_aStereo[s].IsCreated()) continue;
    // Channels 72 and 73 are the two sides of STEREO A, 74 and 75 those of STEREO B.
    const int ch = kStereoOutputFirst + j;
    const int on = IsOn(ch, base) ? 1 : 0;
    if (m_aStereo[s].GetState() != on) m_aStereo[s].SetState(on, false);
    if (j % 2 == 0) m_aStereoCaption[s / 2].SetText(kStereoCaptions[j / 2]);
    m_aStereoName[s].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(ch));
  }
  if (m_bHasOff && m_nValue == SELECT_VALUE_NONE) m_Off.SetState(1, false);
}

// Marks what is patched already: sources some output port takes (GEQ patch, effect input),
// destinations whose patch word holds anything (effect return).
void CPChannelSelect::MarkTaken(int tab) {
  CSystemData* sd = Store();
  if (!sd) return;
  // The tab of the source and destination tables that each of mode 2's tabs stands for.
  static constexpr int kGeqPatchSourceTab[] = {0, 1, 4, 5};
  // First source number of each tab's grid, with the stereo row below. They follow the channel
  // numbering: from 300 the matrices start at 300 + 48 = 348 and the stereo outputs at 300 + 72 =
  // 372.
  static constexpr int kSourceGrid[] = {0, 48, 300, 348, 224, 272};
  static constexpr int kSourceStereo[] = {96, 104, 372, 372, 296, 296};
  // Byte addresses of patch words, so the steps are doubled: from 148 the upper inputs start at
  // 148 + 2 * 48 = 244 and the stereo inputs at 148 + 2 * 96 = 340.
  static constexpr int kDestinationGrid[] = {148, 244, 372, 468, 596, 692};
  static constexpr int kDestinationStereo[] = {340, 356, 564, 580, 740, 740};
  const bool destinations = m_nMode == SELECT_EFFECT_RETURN;
  // The GEQ patch has no tabs for the source groups at 2 and 3, so its tab 2 maps to 4, whose grid
  // starts at 224. The limits keep the index inside the tables.
  const int t = m_nMode == SELECT_GEQ_PATCH ? kGeqPatchSourceTab[std::min(tab, 3)] : std::min(tab, 5);
  // A source does not record where it goes, so all words from the output ports to the end of the
  // patch are searched for its number.
  auto sourceTaken = [&](int id) {
    for (int a = PATCH_OUTPUT_PORTS; a < PATCH_END; a += 2)
      if (sd->GetPatchWord(a) == id) return true;
    return false;
  };
  auto taken = [&](bool stereo, int n) {
    if (destinations) {
      const int word = (stereo ? kDestinationStereo[t] : kDestinationGrid[t]) + 2 * n;
      return sd->GetPatchWord(word) != static_cast<int>(SELECT_VALUE_NONE);
    }
    return sourceTaken((stereo ? kSourceStereo[t] : kSourceGrid[t]) + n);
  };
  auto mark = [&](CCLabel& label, bool on) {
    label.SetBackColour(on ? kTakenBack : ui::kBlack)->SetFont(on ? kTakenFont : kNameFont)->SetFrame(on);
  };
  // Matrix tabs use only MATRIX_COUNT labels. The loop still runs over all of them, so that a
  // label left red by another tab is reset.
  const int gridCount = (destinations ? t == 5 : (t == 3 || t == 5)) ? MATRIX_COUNT : SELECT_GRID_BUTTONS;
  for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) mark(m_aGridName[static_cast<size_t>(i)], i < gridCount && taken(false, i));
  // Input tabs have the full stereo row, output tabs half of it. Among the destinations tabs 0 to
  // 3 are input tabs, among the sources only 0 and 1.
  const int stereoCount = (destinations ? t <= 3 : t <= 1) ? SELECT_STEREO_BUTTONS : SELECT_STEREO_BUTTONS / 2;
  for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j)
    if (m_aStereoName[static_cast<size_t>(j)].IsCreated()) mark(m_aStereoName[static_cast<size_t>(j)], j < stereoCount && taken(true, j));
}

// ---- The port list ----------------------------------------------------------------------

void CPChannelSelect::FillPortList(bool refresh) {
  CSystemData* sd = Store();
  if (!m_List.IsCreated() || !sd) return;
  // The selection has to be read before Clear so that a refresh can put it back.
  const int oldRows = m_List.GetRowCount();
  const int oldRow = m_List.GetSelRow();
  const int oldTop = m_List.GetSelColumn();
  const bool outputs = m_nMode == SELECT_TALKBACK_OUT || m_nMode == SELECT_OSCILLATOR_OUT;
  uint32_t current = SELECT_VALUE_NONE;
  if (IsKeyInMode(m_nMode)) {
    current = static_cast<uint32_t>(sd->GetSceneWord(KeyInSourceWord(m_nMode)));
  } else if (m_nMode == SELECT_TWO_BY_TWO_INPUT) {
    // The masks keep both arguments at 0 or 1; with argA 1 and argB 0 the word lies 4 bytes after
    // the first.
    current = static_cast<uint32_t>(sd->GetPatchWord(PATCH_SPECIAL_OUTPUTS + 4 * static_cast<int>(m_nArgA & 1) + 2 * static_cast<int>(m_nArgB & 1)));
  } else if (m_nMode == SELECT_ENGINE_INPUT) {
    // Console number 0 uses the first engine word, any other number the one after it.
    current = static_cast<uint32_t>(sd->GetPatchWord(sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0 ? PATCH_ENGINE_WORD : PATCH_ENGINE_WORD + 2));
  } else if (m_nMode == SELECT_SUB_IN) {
    current = static_cast<uint32_t>(sd->GetPatchWord(PATCH_SPECIAL_WORDS + 2 * static_cast<int>(m_nArgA & 1)));
  }
  const int outputId = m_nMode == SELECT_TALKBACK_OUT ? TALKBACK_OUT_ID : OSCILLATOR_OUT_ID;
  m_List.Clear();
  m_anRowAddress.fill(SELECT_VALUE_NONE);
  m_anRowPort.fill(static_cast<uint16_t>(SELECT_VALUE_NONE));
  // OFF takes row 0, so ports start at row 1. Since currentRow also starts at 0, OFF is selected
  // when no port matches.
  m_List.AddRow("OFF", "----");
  int rows = 1;
  int currentRow = 0;
  char portName[DISPLAY_NAME_SIZE];
  char unitName[PORT_NAME_SIZE + 1];
  int unassigned = 0;
  auto addRow = [&](int port, uint32_t value, bool isCurrent) {
    if (rows >= SELECT_LIST_ROOM) return;
    std::string unit = "----";
    // Ports from kInternalInputFirst up belong to no unit and get address 0, which leaves the unit
    // name as dashes. The test below does the same for an address whose name would run past the
    // unit image.
    const int address = outputs ? OutputPortToUnitAddress(port) : port < kInternalInputFirst ? PortToUnitAddress(port, -1) : 0;
    if (address > 0 && address + PORT_NAME_SIZE <= static_cast<int>(UNIT_IMAGE_SIZE)) {
      for (int c = 0; c < PORT_NAME_SIZE; ++c) unitName[c] = static_cast<char>(sd->GetUnitByte(address + c));
      // The top bit of the first byte is not part of the character on the input side and would
      // spoil the name.
      if (!outputs) unitName[0] = static_cast<char>(unitName[0] & 0x7F);
      unitName[PORT_NAME_SIZE] = '\0';
      unit = unitName;
    }
    m_List.AddRow(outputs ? sd->GetOutputPortName(port, portName, &unassigned) : sd->GetInputPortName(port, portName, &unassigned),
                  unit.c_str());
    // RowValue reads back from the same array by the same mode test, so the two have to stay in
    // step.
    if (outputs) {
      m_anRowAddress[static_cast<size_t>(rows)] = value;
    } else {
      m_anRowPort[static_cast<size_t>(rows)] = static_cast<uint16_t>(value);
    }
    if (isCurrent) currentRow = rows;
    ++rows;
  };
  if (outputs) {
    const auto list = OutputPortList();
    for (int n = 0; list && n < list->count && n < OUTPUT_PORT_COUNT; ++n) {
      const int port = list->ports[static_cast<size_t>(n)];
      if (port >= kOutputListEnd) continue;
      // An output row stands for the patch word of its port, two bytes each, so port 10 gives
      // PATCH_OUTPUT_PORTS + 20. It counts as current when that word holds the talkback or
      // oscillator number; if several do, the last one in the list is selected.
      const int address = PATCH_OUTPUT_PORTS + 2 * port;
      addRow(port, static_cast<uint32_t>(address), sd->GetPatchWord(address) == outputId);
    }
  } else {
    const auto list = InputPortList();
    // Key-in sources are stored with this offset added to the port, so the row value carries it
    // too and can be compared with the scene word directly.
    const uint32_t offset = IsKeyInMode(m_nMode) ? SC_KEY_IN_PORT_FIRST : 0;
    for (int n = 0; list && n < list->count && n < INPUT_PORT_COUNT; ++n) {
      const int port = list->ports[static_cast<size_t>(n)];
      if (port >= kInputListEnd) continue;
      const uint32_t value = offset + static_cast<uint32_t>(port);
      addRow(port, value, value == current);
    }
  }
  m_nRows = rows;
  // The old selection is kept only if the number of rows is unchanged, because otherwise the same
  // row could stand for another port.
  if (refresh && rows == oldRows) {
    m_List.SetSelection(oldRow, oldTop, false, true);
  } else {
    m_List.SetSelection(currentRow, std::max(0, currentRow - 1), false, true);
  }
}

void CPChannelSelect::OnUnitChange(ui::WPARAM address, bool bitWrite) {
  if (!m_List.IsCreated()) return;
  // A bit write matters only in the first two bytes of a port record between UNIT_AB_SELECT_FIRST
  // and kUnitPortRecordEnd; others are ignored. Any other write refreshes the list. An address
  // below the first record gives a meaningless remainder, but the range test rejects it.
  if (bitWrite) {
    const int a = static_cast<int>(address);
    const int k = (a - UNIT_AB_SELECT_FIRST) % UNIT_PORT_SETTINGS_SIZE;
    if (a < UNIT_AB_SELECT_FIRST || a >= kUnitPortRecordEnd || k > 1) return;
  }
  if (m_List.IsWindowVisible()) {
    FillPortList(true);
  } else {
    // Refilling a hidden list is put off until SelectTab shows it.
    m_bPortListStale = true;
  }
  m_List.InvalidateRows();
}

void CPChannelSelect::OnPairingChanged(ui::WPARAM side) {
  const int k = GetTabKind();
  const bool input = k == TAB_INPUTS_LOW || k == TAB_INPUTS_HIGH;
  // Side 0 concerns the inputs and side 1 the outputs. The window is refreshed only when the open
  // tab shows that side, since the other tab reads the pairing anew when it is selected.
  if ((side == 0 && input) || (side == 1 && (k == TAB_MIX || k == TAB_MATRIX))) ShowCurrentValue();
}

// ---- Painting ---------------------------------------------------------------------------

void CPChannelSelect::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // The plain port modes have neither strip. A key-in mode on its list tab keeps the top strip
  // under the tab bar but not the bottom one, as the list occupies that area.
  if (GetTabKind() == TAB_PORT_LIST && IsPortListMode(m_nMode)) return;
  dc.FillSolidRect(kTopStrip, kStripColour);
  if (IsKeyInMode(m_nMode) && GetTabKind() == TAB_PORT_LIST) return;
  // The GEQ window has nothing beside the lower part of its grid, so its strip runs to 648 instead
  // of 436.
  dc.FillSolidRect(m_nMode == SELECT_GEQ ? kGeqBottomStrip : kBottomStrip, kStripColour);
}
