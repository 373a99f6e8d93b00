/*
 * Lets the user edit the system's mode bits and this console's number in working members, each
 * paired with a loaded value. Creation builds the buttons, then Load fills both sets and ShowState
 * puts them on the buttons. Each click on a mode button changes the working values, updates the
 * buttons concerned and enables OK only while Changed finds a difference. Apply uses the same
 * pairs to detect transitions, because some writes and the word-clock setup belong only to
 * entering or leaving a mode.
 */
#include "screens/routing/system/operation_mode_popup.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/io/patch_lock.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/word_clock_model.h"

namespace {

CSystemData* Sd() { return CSystemData::Instance(); }

constexpr ui::Rect kClient{133, 0, 633, 245};
constexpr int kIdleSeconds = 30;
constexpr int kFont = 9;
// Bits of the CM_SYSTEM byte; the console number is kept apart, in a console setup byte.
constexpr int kMirrorBit = 0, kDualBit = 1, kCascadeBit = 2, kSlaveBit = 3;
constexpr int kConsoleNumberBit = 0;
constexpr int kCascadeLinkFirst = 106, kCascadeLinkLast = 117, kCascadeAssign = 100;
constexpr int kEngineSetupCascade = 175;
constexpr uint8_t kOtherSettings = 0xF0;   // byte 47's bits that are not this popup's

// Face bitmaps (off, on) of the four mode buttons, by id from SINGLE.
struct Face {
  int off, on;
};
// Indexed by id - OPMODE_SINGLE_ID. The zero pairs are the two CONSOLE buttons, which show
// captions instead; the cascade buttons lie past the end.
constexpr Face kFaces[] = {{811, 812}, {813, 814}, {0, 0}, {0, 0}, {815, 816}, {817, 818}};

// The buttons: id, panel (0 console, 1 engine, 2 cascade, 3 the popup), place, caption.
struct ButtonRow {
  ui::UINT id;
  int panel;
  ui::Rect rect;
  const char* text;
};
constexpr ButtonRow kButtons[] = {
    {OPMODE_SINGLE_ID, 0, {6, 25, 78, 73}, ""},
    {OPMODE_DUAL_ID, 0, {85, 25, 157, 73}, ""},
    {OPMODE_CONSOLE1_ID, 0, {85, 103, 157, 122}, "CONSOLE 1"},
    {OPMODE_CONSOLE2_ID, 0, {85, 123, 157, 142}, "CONSOLE 2"},
    {OPMODE_STANDARD_ID, 1, {6, 25, 60, 73}, ""},
    {OPMODE_MIRROR_ID, 1, {61, 25, 115, 73}, ""},
    {OPMODE_CASCADE_OFF_ID, 2, {8, 8, 154, 32}, "CASCADE OFF"},
    {OPMODE_CASCADE_MASTER_ID, 2, {8, 40, 154, 64}, "CASCADE ON [MASTER]"},
    {OPMODE_CASCADE_SLAVE_ID, 2, {8, 64, 154, 88}, "CASCADE ON [SLAVE]"},
    {OPMODE_OK_ID, 3, {282, 224, 362, 248}, "OK"},
    {OPMODE_CANCEL_ID, 3, {157, 224, 237, 248}, "CANCEL"},
};

// Must equal the top left corner of m_pnlConsole in OnCreate, because OnPaint draws that panel's
// boxes in popup coordinates.
constexpr ui::Point kConsolePanelAt{19, 59};
constexpr ui::COLORREF kGrooveDark = 0x808080;
constexpr ui::COLORREF kDualBox = 0x848484;

// Key moves: focused id, then the target of Up, Down, Right and Left (0 = none).
struct KeyRow {
  ui::UINT id;
  ui::UINT target[4];
};
// OnKey uses the key code itself as the index into target, so the column order must match the key
// codes. From 1540, Right leads to 1541 and Left to 1537.
constexpr KeyRow kKeyTable[] = {
    {1536, {0, 1538, 1537, 0}},       {1537, {0, 1538, 1540, 1536}},    {1538, {1537, 1539, 1540, 1536}},
    {1539, {1538, 1546, 1540, 1536}}, {1540, {0, 1538, 1541, 1537}},    {1541, {0, 1545, 1542, 1540}},
    {1542, {0, 1543, 0, 1541}},       {1543, {1542, 1544, 0, 1541}},    {1544, {1543, 1545, 0, 1541}},
    {1545, {1544, 0, 1544, 1546}},    {1546, {1539, 0, 1545, 1539}},
};

}  // namespace

// Create runs in the body, when m_pClock is set and virtual calls already reach this class, so a
// creation message sent from it can arrive at OnCreate.
CPOperationMode::CPOperationMode(const char* title, ui::Window* owner, WordClockModel* clock) : m_pClock(clock) {
  Create(title, kClient, owner, kIdleSeconds);
}

CPOperationMode::~CPOperationMode() { Destroy(); }

int CPOperationMode::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  auto heading = [this](CCLabel& l, ui::Window* parent, const char* text, const ui::Rect& r) {
    l.Create(text, r, parent, CONTROL_ID_NONE)->SetFont(kFont)->SetStaticEdge(true);
  };
  heading(m_lblOperation, this, "OPERATION MODE SELECT", {93, 41, 241, 51});
  heading(m_lblCascade, this, "CASCADE MODE SELECT", {353, 41, 487, 51});
  m_pnlConsole.Create(nullptr, {19, 59, 184, 209}, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  heading(m_lblConsole, &m_pnlConsole, "CONSOLE", {58, 7, 107, 17});
  heading(m_lblConsoleNo, &m_pnlConsole, "CONSOLE No.", {84, 90, 159, 100});
  m_pnlEngine.Create(nullptr, {190, 59, 311, 139}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  heading(m_lblEngine, &m_pnlEngine, "ENGINE", {40, 7, 81, 17});
  m_pnlCascade.Create(nullptr, {338, 59, 500, 154}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  ui::Window* const panels[] = {&m_pnlConsole, &m_pnlEngine, &m_pnlCascade, this};
  // Button(id) indexes an array of eleven, so the ids in the table must stay consecutive from
  // OPMODE_SINGLE_ID.
  for (const ButtonRow& row : kButtons) {
    const bool push = row.id == OPMODE_OK_ID || row.id == OPMODE_CANCEL_ID;
    CCButton& b = Button(row.id);
    b.Create(row.text, ui::WS_VISIBLE, row.rect, panels[row.panel], row.id, push ? BUTTON_MOMENTARY : BUTTON_TOGGLE, true,
             ui::kWhite, push ? ui::kBlack : 0);
  }
  // Nothing has changed yet, so OK starts disabled and the focus goes to CANCEL.
  Button(OPMODE_OK_ID).SetEnable(false);
  Load(true);
  ShowState();
  Button(OPMODE_CANCEL_ID).TakeFocus();
  GetSkinHost().SetFocusId(OPMODE_CANCEL_ID);
  return 0;
}

// With withConsole false, the single/dual choice and the console number keep the user's edits
// while the engine and cascade values return to the stored ones. Without system data nothing
// changes.
void CPOperationMode::Load(bool withConsole) {
  const CSystemData* sd = Sd();
  if (!sd) return;
  if (withConsole) {
    m_nDualLoaded = m_nDual = sd->GetCommonSetupBit(CM_SYSTEM, kDualBit);
    m_nConsoleNoLoaded = m_nConsoleNo = sd->GetConsoleSetupBit(CS_CONSOLE_NUMBER, kConsoleNumberBit, 0);
  }
  m_nMirrorLoaded = m_nMirror = sd->GetCommonSetupBit(CM_SYSTEM, kMirrorBit);
  m_nCascadeLoaded = m_nCascade = sd->GetCommonSetupBit(CM_SYSTEM, kCascadeBit);
  m_nSlaveLoaded = m_nSlave = sd->GetCommonSetupBit(CM_SYSTEM, kSlaveBit);
  // The slave bit counts only while cascade is on: cascade 1 with slave 1 gives choice 2, but
  // cascade 0 with slave 1 still gives 0.
  m_nCascadeChoice = m_nCascade ? (m_nSlave ? 2 : 1) : 0;
}

// Sets the button state and, where a face exists, its bitmap: id 1540 has index 4 and shows 816
// when on, 815 when off. Index 2 has no face and index 6 is out of range, so those change state
// only.
void CPOperationMode::SetOn(ui::UINT id, bool on) {
  CCButton& b = Button(id);
  b.SetState(on ? 1 : 0, false);
  const size_t i = id - OPMODE_SINGLE_ID;
  if (i < std::size(kFaces) && kFaces[i].on) b.SetBitmap(on ? kFaces[i].on : kFaces[i].off);
}

void CPOperationMode::EnableEngineAndCascade(bool enabled) {
  for (ui::UINT id = OPMODE_STANDARD_ID; id <= OPMODE_CASCADE_SLAVE_ID; ++id) Button(id).SetEnable(enabled);
}

// Derives lit and enabled buttons from the working values, so Load has to come first.
void CPOperationMode::ShowState() {
  const CSystemData* sd = Sd();
  if (!sd) return;
  SetOn(OPMODE_SINGLE_ID, m_nDual == 0);
  SetOn(OPMODE_DUAL_ID, m_nDual != 0);
  if (IsEngineOnly(*sd)) {
    if (!m_nDual) m_nConsoleNo = 0;
    SetOn(OPMODE_CONSOLE1_ID, m_nConsoleNo == 0);
    SetOn(OPMODE_CONSOLE2_ID, m_nConsoleNo != 0);
    // On an engine-only system the console and engine mode buttons are all locked; the cascade
    // buttons are left as they were.
    for (ui::UINT id = OPMODE_SINGLE_ID; id <= OPMODE_MIRROR_ID; ++id) Button(id).SetEnable(false);
  } else {
    Button(OPMODE_SINGLE_ID).SetEnable(true);
    Button(OPMODE_DUAL_ID).SetEnable(true);
    if (!m_nDual) {
      m_nConsoleNo = 0;
      Button(OPMODE_CONSOLE1_ID).SetEnable(false);
      Button(OPMODE_CONSOLE2_ID).SetEnable(false);
      EnableEngineAndCascade(true);
    } else {
      Button(OPMODE_CONSOLE1_ID).SetEnable(true);
      Button(OPMODE_CONSOLE2_ID).SetEnable(true);
      // In a dual system only console 1 may change the engine and cascade modes.
      EnableEngineAndCascade(m_nConsoleNo == 0);
    }
    SetOn(OPMODE_CONSOLE1_ID, m_nConsoleNo == 0);
    SetOn(OPMODE_CONSOLE2_ID, m_nConsoleNo != 0);
  }
  SetOn(OPMODE_STANDARD_ID, m_nMirror == 0);
  SetOn(OPMODE_MIRROR_ID, m_nMirror != 0);
  for (int i = 0; i < 3; ++i) SetOn(OPMODE_CASCADE_OFF_ID + static_cast<ui::UINT>(i), m_nCascadeChoice == i);
}

// Compares with the loaded values and not with past clicks: when STANDARD was loaded, MIRROR
// enables OK and going back to STANDARD disables it again.
bool CPOperationMode::Changed() const {
  return m_nDual != m_nDualLoaded || m_nConsoleNo != m_nConsoleNoLoaded || m_nMirror != m_nMirrorLoaded ||
         m_nCascade != m_nCascadeLoaded || m_nSlave != m_nSlaveLoaded;
}

void CPOperationMode::OnClick(ui::UINT id) {
  RestartIdle();
  auto cascadeOn = [this](int choice) {
    m_nCascadeChoice = choice;
    for (int i = 0; i < 3; ++i) SetOn(OPMODE_CASCADE_OFF_ID + static_cast<ui::UINT>(i), i == choice);
  };
  switch (id) {
    case OPMODE_SINGLE_ID:
      m_nDual = 0;
      m_nConsoleNo = 0;
      SetOn(OPMODE_SINGLE_ID, true);
      SetOn(OPMODE_DUAL_ID, false);
      SetOn(OPMODE_STANDARD_ID, m_nMirror == 0);
      SetOn(OPMODE_MIRROR_ID, m_nMirror != 0);
      EnableEngineAndCascade(true);
      SetOn(OPMODE_CONSOLE1_ID, true);
      SetOn(OPMODE_CONSOLE2_ID, false);
      Button(OPMODE_CONSOLE1_ID).SetEnable(false);
      Button(OPMODE_CONSOLE2_ID).SetEnable(false);
      break;
    // Keeps the console number, which is 0 after SINGLE, so a switch to DUAL starts as CONSOLE 1.
    case OPMODE_DUAL_ID:
      m_nDual = 1;
      Button(OPMODE_CONSOLE1_ID).SetEnable(true);
      Button(OPMODE_CONSOLE2_ID).SetEnable(true);
      SetOn(OPMODE_SINGLE_ID, false);
      SetOn(OPMODE_DUAL_ID, true);
      break;
    case OPMODE_CONSOLE1_ID:
      m_nConsoleNo = 0;
      SetOn(OPMODE_CONSOLE1_ID, true);
      SetOn(OPMODE_CONSOLE2_ID, false);
      SetOn(OPMODE_STANDARD_ID, m_nMirror == 0);
      SetOn(OPMODE_MIRROR_ID, m_nMirror != 0);
      EnableEngineAndCascade(true);
      break;
    case OPMODE_CONSOLE2_ID:
      m_nConsoleNo = 1;
      SetOn(OPMODE_CONSOLE1_ID, false);
      SetOn(OPMODE_CONSOLE2_ID, true);
      // Choosing console 2 drops pending engine and cascade edits, since that console may not make
      // them. Load(false) leaves the dual choice and the number 1 just set, and ShowState then
      // puts the stored modes back on the buttons.
      Load(false);
      ShowState();
      EnableEngineAndCascade(false);
      break;
    case OPMODE_STANDARD_ID:
      m_nMirror = 0;
      SetOn(OPMODE_STANDARD_ID, true);
      SetOn(OPMODE_MIRROR_ID, false);
      break;
    case OPMODE_MIRROR_ID:
      m_nMirror = 1;
      SetOn(OPMODE_STANDARD_ID, false);
      SetOn(OPMODE_MIRROR_ID, true);
      break;
    case OPMODE_CASCADE_OFF_ID:
      m_nCascade = 0;
      // If cascade was off when loaded, a detour through SLAVE must not leave a difference: slave
      // goes from 0 to 1 and here back to 0, so Changed is false again. If it was on, Apply clears
      // the slave bit.
      if (!m_nCascadeLoaded) m_nSlave = m_nSlaveLoaded;
      cascadeOn(0);
      break;
    case OPMODE_CASCADE_MASTER_ID:
      m_nSlave = 0;
      m_nCascade = 1;
      cascadeOn(1);
      break;
    case OPMODE_CASCADE_SLAVE_ID:
      m_nSlave = 1;
      m_nCascade = 1;
      cascadeOn(2);
      break;
    case OPMODE_OK_ID:
      Apply();
      EndPopup(1);
      return;
    case OPMODE_CANCEL_ID:
      // Restores the working values, so that the accessors return the stored settings after the
      // popup has ended.
      Load(true);
      EndPopup(1);
      return;
    default: return;
  }
  // Reached only by the mode buttons; OK and CANCEL return above, after EndPopup, without touching
  // a button again.
  Button(OPMODE_OK_ID).SetEnable(Changed());
}

void CPOperationMode::Apply() {
  CSystemData* sd = Sd();
  if (!sd) return;
  const int lock = sd->GetCommonSetupWord(PARAMETER_LOCK_WORD);
  // Both bits must be set for the edit to be refused. OnClick ends the popup even then, so the
  // edits are dropped after the message.
  if ((lock & LOCK_ON) && (lock & LOCK_SYSTEM)) {
    sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
    return;
  }
  if (m_nCascadeLoaded && !m_nCascade) m_nSlave = 0;
  // STANDARD mode must not leave engine 1 selected, so the selection goes back to 0 before the
  // mode is written.
  if (m_nMirror == 0 && sd->GetSelectedEngine() == 1) sd->SetConsoleSetupByte(CS_SELECTED_ENGINE, 0, 0);
  if (m_nDual == 1) {
    const int current = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0);
    // Replaces bit 0 only: a stored 6 with console number 1 becomes 7. In single mode the stored
    // number isn't written.
    sd->SendConsoleSetupByte(CS_CONSOLE_NUMBER, (current & ~1) | m_nConsoleNo, 0);
  }
  // Only the step from off to on clears the assign byte and the twelve link bytes 106-117, and it
  // does so before the cascade bit is written. A change between MASTER and SLAVE leaves them
  // alone.
  if (!m_nCascadeLoaded && m_nCascade) {
    sd->SetCommonSetupByte(kCascadeAssign, 0);
    for (int a = kCascadeLinkFirst; a <= kCascadeLinkLast; ++a) sd->SetCommonSetupByte(a, 0);
  }
  if (m_nSlave != m_nSlaveLoaded || m_nCascade != m_nCascadeLoaded || m_nDual != m_nDualLoaded ||
      m_nMirror != m_nMirrorLoaded) {
    // All four modes go out in one write, with the upper four bits kept: a stored 0x52 with
    // cascade and dual on, slave and mirror off, becomes 0x50 | 4 | 2 = 0x56.
    const int value = (sd->GetCommonSetupByte(CM_SYSTEM) & kOtherSettings) | m_nSlave << kSlaveBit |
                      m_nCascade << kCascadeBit | m_nDual << kDualBit | m_nMirror << kMirrorBit;
    sd->SetCommonSetupByte(CM_SYSTEM, value);
  }
  // Runs for cascade turned on as well as off, but not for a change between MASTER and SLAVE.
  if (m_nCascade != m_nCascadeLoaded) {
    sd->SetEngineSetupByte(kEngineSetupCascade, 0, 0);
    sd->SetEngineSetupByte(kEngineSetupCascade, 0, 1);
  }
  // Console 2 of a dual system leaves the word clock alone. Otherwise the clock is set up again
  // only when mirror mode was entered or left, after the new mode has been written.
  if (m_nDual == 1 && m_nConsoleNo == 1) return;
  if (!m_pClock) return;
  if (m_nMirrorLoaded && !m_nMirror) m_pClock->InitClockBasic();
  if (!m_nMirrorLoaded && m_nMirror) m_pClock->InitClockAdvanced();
}

void CPOperationMode::OnKey(ui::WPARAM key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (key == KEY_ESC || (key == KEY_PAGE_DOWN && focused == OPMODE_CANCEL_ID)) {
    // Goes through the CANCEL button, so that leaving by key takes the same path as a click,
    // including the reload.
    Button(OPMODE_CANCEL_ID).SetState(0, true);
    return;
  }
  // target has four entries, so any key code past KEY_LEFT has to stop here before it is used as
  // an index.
  if (key > KEY_LEFT) return;
  for (const KeyRow& row : kKeyTable) {
    if (row.id != focused || !row.target[key]) continue;
    // The skin host's focus id follows only if the control was focused; the next key move starts
    // from that id.
    if (FocusControl(*this, row.target[key])) GetSkinHost().SetFocusId(row.target[key]);
    return;
  }
}

void CPOperationMode::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  dc.FillSolidRect({324, 39, 325, 210}, kGrooveDark);
  dc.FillSolidRect({325, 39, 326, 210}, ui::kWhite);
  // Takes inclusive corners relative to the console panel; the added 1 makes up for the exclusive
  // right and bottom edges of a rectangle. With t equal to b it gives a line one pixel high:
  // box(82, 78, 161, 78) fills x 101 to 180 at y 137.
  auto box = [&](int l, int t, int r, int b) {
    dc.FillSolidRect({kConsolePanelAt.x + l, kConsolePanelAt.y + t, kConsolePanelAt.x + r + 1, kConsolePanelAt.y + b + 1},
                     kDualBox);
  };
  box(82, 22, 161, 76);
  box(82, 87, 161, 145);
  // Three lines in the gap between the DUAL box, which ends at 76, and the console number box,
  // which starts at 87.
  for (int y : {78, 81, 84}) box(82, y, 161, y);
}

ui::LRESULT CPOperationMode::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // The button's new state in lParam isn't passed on. OnClick sets the on and off buttons
    // itself, so a second click on a lit choice leaves it lit.
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
