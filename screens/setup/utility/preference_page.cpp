/*
 * Builds the preferences page from constant tables and keeps its switches, clock and battery rows
 * in step with the data store and the PC clock. A click only writes to the store; ShowSwitch
 * redraws a switch when the matching change message reaches WindowProc. The page refresh message
 * fills in the whole page, starts the clock timer and asks for the battery words, whose replies
 * come back as status messages. Battery display has two independent parts: UpdateBatteries picks
 * text and picture, and UpdateRowVisibility decides which rows exist on screen. OnPaint draws
 * frames from the flags the latter leaves in m_abShown.
 */
#include "screens/setup/utility/preference_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"
#include "platform/sys/local_time.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kPrefConsoleA = 0;
constexpr int kPrefMessageFilter = CS_MESSAGE_FILTER;
constexpr int kPrefGrMeterLink = 190;
constexpr int kBatteryWordConsole = 68;   // Console Status 1
constexpr int kBatteryWordEngine = 76;    // Engine Status A and B
constexpr int kBatteryWordSize = 2;
constexpr ui::COLORREF kEtchGrey = 0x808080;
constexpr int kBatteryPitch = 40;
constexpr ui::UINT kNoControlId = 0;

constexpr ui::Rect kPreferencesPanel{15, 15, 549, 415};
constexpr ui::Rect kCalendarPanel{559, 15, 766, 290};
constexpr ui::Point kPanelOrigin{15, 15};

// The switches: id, item name (null: none), the data (Console Setup A bit, or Common Setup
// byte 105 when bit is -1), item label and button in the panel.
struct PreferenceSwitchRow {
  ui::UINT id;
  const char* item;
  // Read together with bit: the same number means a different area when bit is -1, so code
  // comparing addresses must test bit first.
  int address;
  int bit;
  ui::Rect itemRect;
  ui::Rect buttonRect;
};
// Rows stand in screen order, not id order, and a row's index is also its index in m_aSwitch.
// FOLLOW SCENE must stay first, because the Common Setup message redraws row 0 by number.
constexpr PreferenceSwitchRow kPreferenceSwitches[PREF_SWITCHES] = {
    {PREF_FOLLOW_SCENE_ID, nullptr, CM_LIBRARY_PROTECTION, -1, {}, {409, 9, 524, 26}},
    {PREF_PATCH_ID, "PATCH", CS_RECALL_CONFIRM, 2, {390, 248, 475, 265}, {477, 248, 524, 265}},
    {PREF_STEAL_PATCH_ID, "STEAL PATCH", CS_RECALL_CONFIRM, 3, {390, 269, 475, 286}, {477, 269, 524, 286}},
    {PREF_RECALLING_ID, "RECALLING", CS_RECALL_CONFIRM, 1, {390, 301, 475, 318}, {477, 301, 524, 318}},
    {PREF_STORING_ID, "STORING", CS_RECALL_CONFIRM, 0, {390, 322, 475, 339}, {477, 322, 524, 339}},
    {PREF_TC_DROP_ID, "TC DROP", kPrefMessageFilter, 0, {390, 356, 475, 373}, {477, 356, 524, 373}},
    {PREF_DIGITAL_IO_ID, "DIGITAL I/O", kPrefMessageFilter, 1, {390, 377, 475, 394}, {477, 377, 524, 394}},
    {PREF_GR_METER_LINK_ID, "GATE/COMP GR METER\nON/OFF LINK", kPrefGrMeterLink, 0, {9, 366, 137, 400},
     {188, 374, 235, 391}},
};

// Headings of the PREFERENCES panel, in panel coordinates.
struct PreferenceHeading {
  const char* text;
  ui::Rect rect;
};
constexpr PreferenceHeading kPreferenceHeadings[] = {
    {"PREFERENCES", {3, 3, 125, 20}},         {"LIBRARY PROTECTION", {258, 10, 388, 27}},
    {"CONFIRMATION", {259, 248, 374, 265}},   {"ON/OFF", {259, 265, 374, 282}},
    {"WARNING MESSAGES", {259, 356, 374, 373}}, {"ON/OFF", {259, 373, 374, 390}},
};
// Etched separators (grey, with a white line one pixel below or right), panel coordinates:
// x0, y0, x1, y1 with x0 == x1 for a vertical one.
constexpr ui::Rect kPreferenceEtches[] = {
    {5, 358, 236, 358}, {255, 32, 525, 32}, {255, 240, 525, 240}, {255, 346, 525, 346}, {244, 8, 244, 398}};

// The calendar panel's fixed texts and the value boxes (year, month, day, hour, minute, second).
// The title stands at the panel's top (y 4-21): 10 pixels lower it would run into "DATE" at y 27.
constexpr PreferenceHeading kCalendarTexts[] = {
    {"INTERNAL CALENDAR / CLOCK", {13, 4, 191, 21}},
    {"DATE", {85, 27, 120, 43}}, {"YEAR", {16, 45, 66, 62}}, {"MONTH", {78, 45, 128, 62}}, {"DAY", {140, 45, 190, 62}},
    {"/", {67, 80, 77, 97}},     {"/", {129, 80, 139, 97}},
    {"TIME", {85, 135, 120, 151}}, {"HOUR", {16, 153, 66, 170}}, {"MIN", {78, 153, 128, 170}}, {"SEC", {140, 153, 190, 170}},
    {":", {67, 188, 77, 205}},   {":", {129, 188, 139, 205}},
};
// Same field order as ClockTexts returns, so box f takes text f without any mapping.
constexpr ui::Rect kClockBoxes[CLOCK_FIELDS] = {{16, 62, 66, 114},   {78, 62, 128, 114},   {140, 62, 190, 114},
                                                {16, 170, 66, 222}, {78, 170, 128, 222}, {140, 170, 190, 222}};
// White double lines beside "DATE" and "TIME": x0, x1 and the first y.
constexpr ui::Rect kCalendarLines[] = {{15, 34, 85, 35}, {120, 34, 190, 35}, {15, 142, 85, 143}, {120, 142, 190, 143}};

constexpr const char* kBatteryNames[BATTERY_ROWS] = {"CONSOLE", "ENGINE A", "ENGINE B"};

// Battery word ranges: from this value up (to the next row's), the state text and picture.
struct BatteryRange {
  // Inclusive lower bound of the range.
  int from;
  BatteryState state;
};
// Must run from high to low and end with 0, since the search takes the first row whose bound is
// not above the word. A word of 600 fails 736 and 613 and stops at 552, giving picture 528 and no
// text.
constexpr BatteryRange kBatteryRanges[] = {
    {736, {"", 529}}, {613, {"FULL", 526}}, {552, {"", 528}}, {511, {"", 527}}, {0, {"", 529}}};

// Row 0 reads the console's own status; rows 1 and 2 become engine indices 0 and 1.
int BatteryWord(const CSystemData& sd, int row) {
  if (row == 0) return sd.GetConsoleStatusWord(kBatteryWordConsole, 0);
  return sd.GetEngineStatusWord(kBatteryWordEngine, row - 1);
}

// Needs a word of zero or more: the last bound is 0, so only a negative value could run past the
// table. Callers mask with 0xFFFF to guarantee this.
int BatteryStateIndex(int word) {
  int i = 0;
  while (word < kBatteryRanges[i].from) ++i;
  return i;
}

}  // namespace

BatteryState BatteryStateOf(int word) { return kBatteryRanges[BatteryStateIndex(word & 0xFFFF)].state; }

// Date parts are unpadded and time parts have two digits: 2031, 3, 7, 9, 5, 0 gives "2031", "3",
// "7", "09", "05", "00". The remainder by 100 keeps any input short enough for the 8-byte buffers.
std::array<std::array<char, 8>, CLOCK_FIELDS> ClockTexts(int year, int month, int day, int hour, int minute,
                                                         int second) {
  std::array<std::array<char, 8>, CLOCK_FIELDS> t{};
  if (year >= 0 && year <= 9999) {
    std::snprintf(t[0].data(), t[0].size(), "%d", year);
  } else {
    // A year of more than four digits or below zero is replaced by dashes rather than cut.
    std::snprintf(t[0].data(), t[0].size(), "----");
  }
  std::snprintf(t[1].data(), t[1].size(), "%d", month % 100);
  std::snprintf(t[2].data(), t[2].size(), "%d", day % 100);
  std::snprintf(t[3].data(), t[3].size(), "%02d", hour % 100);
  std::snprintf(t[4].data(), t[4].size(), "%02d", minute % 100);
  std::snprintf(t[5].data(), t[5].size(), "%02d", second % 100);
  return t;
}

CFPreference::CFPreference() = default;

CFPreference::~CFPreference() {
  // The timer belongs to the window, so it is stopped while the window still exists. Destroy then
  // runs in this body because the child controls are members, which are destroyed only after it
  // ends.
  if (IsCreated()) KillTimer(PREF_CLOCK_TIMER);
  Destroy();
}

// Hands out the next unused label with no bounds check. OnCreate takes 44 of the 48: 6 headings,
// 10 separator lines, 7 item names, 13 calendar texts and 8 calendar lines. Adding more than four
// means enlarging m_aStatic.
CCLabel& CFPreference::NextStatic() { return m_aStatic[static_cast<size_t>(m_nStatic++)]; }

// Finds a switch by control id through the table row of the same index; an id that is not in the
// table gives null, which OnKey tests for.
CCButton* CFPreference::Switch(ui::UINT id) {
  for (int i = 0; i < PREF_SWITCHES; ++i)
    if (kPreferenceSwitches[i].id == id) return &m_aSwitch[static_cast<size_t>(i)];
  return nullptr;
}

// Each panel is created before the labels and buttons that name it as parent, and their rectangles
// are relative to that panel. The battery labels are children of the page itself and use page
// coordinates.
int CFPreference::OnCreate() {
  m_Preferences.Create(nullptr, kPreferencesPanel, this, kNoControlId, GROUP_FILL_DEFAULT_FRAMED);
  for (const PreferenceHeading& h : kPreferenceHeadings)
    NextStatic().Create(h.text, h.rect, &m_Preferences, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
  for (const ui::Rect& e : kPreferenceEtches) {
    const bool vertical = e.left == e.right;
    // The table gives a line's end points, so one is added to give it thickness: the vertical line
    // at x 244 from y 8 to 398 becomes {244, 8, 245, 399}, with its white partner at x 245 to 246.
    NextStatic().Create("", {e.left, e.top, e.right + 1, e.bottom + 1}, &m_Preferences, kNoControlId)->SetBackColour(kEtchGrey);
    const ui::Rect white = vertical ? ui::Rect{e.left + 1, e.top, e.right + 2, e.bottom + 1}
                                    : ui::Rect{e.left, e.top + 1, e.right + 1, e.bottom + 2};
    NextStatic().Create("", white, &m_Preferences, kNoControlId)->SetBackColour(ui::kWhite);
  }
  for (int i = 0; i < PREF_SWITCHES; ++i) {
    const PreferenceSwitchRow& row = kPreferenceSwitches[i];
    // FOLLOW SCENE has no item name; its button carries the name as a fixed caption. The others
    // start as OFF until ShowSwitch reads the real value.
    if (row.item) NextStatic().Create(row.item, row.itemRect, &m_Preferences, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
    const char* caption = row.id == PREF_FOLLOW_SCENE_ID ? "FOLLOW SCENE" : "OFF";
    m_aSwitch[static_cast<size_t>(i)].Create(caption, ui::WS_VISIBLE, row.buttonRect, &m_Preferences, row.id,
                                             BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  }

  m_Calendar.Create(nullptr, kCalendarPanel, this, kNoControlId, GROUP_FILL_DEFAULT_FRAMED);
  for (const PreferenceHeading& h : kCalendarTexts)
    NextStatic().Create(h.text, h.rect, &m_Calendar, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
  for (const ui::Rect& l : kCalendarLines) {
    // Here top and bottom are the y of two separate lines: {15, 34, 85, 35} makes one label at y
    // 34 and another directly below at y 35.
    NextStatic().Create("", {l.left, l.top, l.right, l.top + 1}, &m_Calendar, kNoControlId)->SetBackColour(ui::kWhite);
    NextStatic().Create("", {l.left, l.bottom, l.right, l.bottom + 1}, &m_Calendar, kNoControlId)->SetBackColour(ui::kWhite);
  }
  for (int f = 0; f < CLOCK_FIELDS; ++f)
    m_aClock[static_cast<size_t>(f)]
        .Create("", kClockBoxes[f], &m_Calendar, kNoControlId)
        ->SetFont(PAIR_FONT2_WHITE)
        ->SetBackColour(ui::kBlack)
        ->SetStaticEdge(true);

  for (int n = 0; n < BATTERY_ROWS; ++n) {
    const size_t i = static_cast<size_t>(n);
    const int y = kBatteryPitch * n;
    m_aName[i].Create(kBatteryNames[n], {565, 301 + y, 635, 315 + y}, this, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
    m_aBattery[i].Create("BATTERY", {565, 315 + y, 635, 329 + y}, this, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
    m_aGauge[i].Create("", {635, 303 + y, 709, 327 + y}, this, kNoControlId);
    m_aState[i].Create("", {729, 302 + y, 758, 327 + y}, this, kNoControlId)->SetFont(PAIR_FONT1_WHITE);
    // Rows start hidden, matching the false values in m_abShown, until UpdateRowVisibility knows
    // what the PC is linked to.
    for (CCLabel* l : {&m_aName[i], &m_aBattery[i], &m_aGauge[i], &m_aState[i]}) l->Show(false);
  }
  return 0;
}

void CFPreference::OnPaint() {
  ui::PaintDC dc(this);
  for (int n = 0; n < BATTERY_ROWS; ++n) {
    if (!m_abShown[static_cast<size_t>(n)]) continue;
    const int y = kBatteryPitch * n;
    // Three nested fills leave a white frame on black, two pixels wide at the left and top and one
    // at the right and bottom. Row 2 is shifted by 80, so its outer box starts at y 374.
    dc.FillSolidRect({559, 294 + y, 764, 335 + y}, ui::kBlack);
    dc.FillSolidRect({560, 295 + y, 763, 334 + y}, ui::kWhite);
    dc.FillSolidRect({562, 297 + y, 762, 333 + y}, ui::kBlack);
  }
}

void CFPreference::ShowSwitch(int row) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const PreferenceSwitchRow& r = kPreferenceSwitches[row];
  CCButton& b = m_aSwitch[static_cast<size_t>(row)];
  // A negative bit selects the Common Setup byte, where any nonzero value counts as on; otherwise
  // a single Console Setup bit is read.
  const int on = r.bit < 0 ? (sd->GetCommonSetupByte(r.address) != 0) : sd->GetConsoleSetupBit(r.address, r.bit, kPrefConsoleA);
  b.SetState(on ? 1 : 0, false);
  if (r.id != PREF_FOLLOW_SCENE_ID) b.SetText(on ? "ON" : "OFF");
}

void CFPreference::ShowClock() {
  const plat::LocalTime t = plat::Now();
  const auto texts = ClockTexts(t.year, t.month, t.day, t.hour, t.minute, t.second);
  for (int f = 0; f < CLOCK_FIELDS; ++f) m_aClock[static_cast<size_t>(f)].SetText(texts[static_cast<size_t>(f)].data());
}

// Compares range indices, not raw words, so a change from 620 to 700 stays in one range and causes
// no redraw. The cached indices start at -1, which makes the first call fill every row. Hidden
// rows are updated too, so they are right when they appear.
void CFPreference::UpdateBatteries() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  bool changed = false;
  for (int n = 0; n < BATTERY_ROWS; ++n) {
    const size_t i = static_cast<size_t>(n);
    const int state = BatteryStateIndex(BatteryWord(*sd, n) & 0xFFFF);
    if (state == m_anShownState[i]) continue;
    m_anShownState[i] = state;
    m_aState[i].SetText(kBatteryRanges[state].state.text);
    m_aGauge[i].SetBitmap(kBatteryRanges[state].state.bitmap);
    changed = true;
  }
  if (changed) Invalidate(true);
}

// Linked to the console, the console row shows and an engine row shows while its link-down bit is
// 0. Linked directly to an engine, only that engine's row shows: with engine B, just row 2.
// Offline, none do. Callers must invalidate the page afterwards, because the frames are painted
// from m_abShown.
void CFPreference::UpdateRowVisibility() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const uint8_t flags = sd->m_byLinkFlags;
  const bool toConsole = !sd->m_bOffline && (flags & LINK_FLAG_ENGINE) == 0;
  for (int n = 0; n < BATTERY_ROWS; ++n) {
    bool shown = toConsole;
    if (n > 0) {
      const int engine = n - 1;
      const bool direct = !sd->m_bOffline && (flags & LINK_FLAG_ENGINE) && ((flags & LINK_FLAG_ENGINE_B) ? 1 : 0) == engine;
      shown = (toConsole && sd->GetConsoleStatusBit(CST_LINK_DOWN, engine, 0) == 0) || direct;
    }
    const size_t i = static_cast<size_t>(n);
    m_abShown[i] = shown;
    for (CCLabel* l : {&m_aName[i], &m_aBattery[i], &m_aGauge[i], &m_aState[i]}) l->Show(shown);
  }
}

void CFPreference::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  ShowClock();
  for (int row = 0; row < PREF_SWITCHES; ++row) ShowSwitch(row);
  SetTimer(PREF_CLOCK_TIMER, PREF_CLOCK_PERIOD_MS);
  if (CSystemData* sd = CSystemData::Instance()) {
    sd->RequestAreaData(AREA_CONSOLE_STATUS, kBatteryWordConsole, kBatteryWordSize, -1, false);
    sd->RequestAreaData(AREA_ENGINE_STATUS, kBatteryWordEngine, kBatteryWordSize, -1, false);
    // The second engine's status has its own area code, a fixed offset from the first, so both
    // engine rows need a request.
    sd->RequestAreaData(static_cast<AreaCode>(AREA_ENGINE_STATUS + AREA_SECOND_OFFSET), kBatteryWordEngine,
                        kBatteryWordSize, -1, false);
  }
  // Shows what the store holds now; the replies to the requests above bring later values through
  // the status messages.
  UpdateBatteries();
  UpdateRowVisibility();
  Invalidate(true);
  host.RegisterPageFocus(Switch(PREF_FOLLOW_SCENE_ID), 0);
}

// The switch is looked up by id, and an id without a table row is ignored.
void CFPreference::OnClicked(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  for (const PreferenceSwitchRow& r : kPreferenceSwitches) {
    if (r.id != id) continue;
    // The captions change when the console's echo comes back.
    if (r.bit < 0) {
      sd->SetCommonSetupByte(r.address, state ? 1 : 0);
    } else {
      sd->SetConsoleSetupBit(r.address, r.bit, state ? 1 : 0, kPrefConsoleA);
    }
    return;
  }
}

// Address and bit must both match, as several switches share one address: bit 2 of
// CS_RECALL_CONFIRM is PATCH, bit 3 STEAL PATCH. Testing for a bit of 0 or more keeps out FOLLOW
// SCENE, whose address belongs to another area.
void CFPreference::OnConsoleSetupBit(int address, int bit) {
  for (int row = 0; row < PREF_SWITCHES; ++row)
    if (kPreferenceSwitches[row].bit >= 0 && kPreferenceSwitches[row].address == address &&
        kPreferenceSwitches[row].bit == bit)
      ShowSwitch(row);
}

// Up and down follow the right-hand column: FOLLOW SCENE, PATCH, STEAL PATCH, RECALLING, STORING,
// TC DROP, DIGITAL I/O. STEAL PATCH has id 1306, outside the run 1300 to 1304, so steps around it
// are spelled out and only the rest use the id plus or minus one.
void CFPreference::OnKey(int key) {
  SkinHost& host = GetSkinHost();
  const ui::UINT from = host.GetFocusId();
  if (from < 1280) return;
  ui::UINT to = 0;
  switch (key) {
    case KEY_UP:
      if (from == PREF_PATCH_ID) to = PREF_FOLLOW_SCENE_ID;
      else if (from == PREF_STEAL_PATCH_ID) to = PREF_PATCH_ID;
      else if (from == PREF_RECALLING_ID) to = PREF_STEAL_PATCH_ID;
      else if (from >= PREF_STORING_ID && from <= PREF_DIGITAL_IO_ID) to = from - 1;
      break;
    case KEY_DOWN:
      if (from == PREF_FOLLOW_SCENE_ID) to = PREF_PATCH_ID;
      else if (from == PREF_PATCH_ID) to = PREF_STEAL_PATCH_ID;
      else if (from == PREF_STEAL_PATCH_ID) to = PREF_RECALLING_ID;
      else if (from >= PREF_RECALLING_ID && from <= PREF_TC_DROP_ID) to = from + 1;
      break;
    case KEY_RIGHT:
      // The meter link stands alone in the left column beside the bottom row, so right leads to
      // DIGITAL I/O whichever switch the user came from.
      if (from == PREF_GR_METER_LINK_ID) to = PREF_DIGITAL_IO_ID;
      break;
    case KEY_LEFT:
      if ((from >= PREF_PATCH_ID && from <= PREF_DIGITAL_IO_ID) || from == PREF_STEAL_PATCH_ID ||
          from == PREF_FOLLOW_SCENE_ID)
        to = PREF_GR_METER_LINK_ID;
      break;
    case KEY_ENTER:
      // Ids 1300 to 1306 run from PATCH to STEAL PATCH and include the meter link. Focus stays
      // put, so this case returns instead of going on to the move below.
      if (from >= PREF_PATCH_ID && from <= PREF_STEAL_PATCH_ID)
        if (CCButton* b = Switch(from)) b->SetState(b->GetState() ? 0 : 1, true);
      return;
    default: return;
  }
  // Zero means no neighbour in that direction, and focus stays where it is.
  if (to == 0) return;
  host.SetFocusId(to);
  if (CCButton* b = Switch(to)) b->TakeFocus();
}

ui::LRESULT CFPreference::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // A bit change carries the changed bits in the record lParam points at.
  const auto* bits = reinterpret_cast<const BitChangeInfo*>(lParam);
  // For area messages a is the first address and n the length. The pointer form of lParam is used
  // only in the two bit cases; elsewhere it is a plain number.
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_TIMER: ShowClock(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_KEY: OnKey(a); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      ForEachChangedBit(bits, -1, [&](int b) { OnConsoleSetupBit(a, b); });
      return 0;

    case WMU_AREA_COMMON_SETUP:
      if (a == CM_LIBRARY_PROTECTION) ShowSwitch(0);
      return 0;
    case WMU_AREA_ENGINE_STATUS:
      // Tests whether the changed range overlaps the battery word's two bytes, 76 and 77. Address
      // 70 with length 8 reaches 77 and updates; with length 6 it ends at 75 and does not. A
      // length of 0 counts as 1.
      if (a <= kBatteryWordEngine + 1 && a + std::max(n, 1) > kBatteryWordEngine) UpdateBatteries();
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1:
      if (a <= kBatteryWordConsole + 1 && a + std::max(n, 1) > kBatteryWordConsole) UpdateBatteries();
      if (a <= CST_LINK_DOWN && a + std::max(n, 1) > CST_LINK_DOWN) {
        UpdateRowVisibility();
        Invalidate(true);
      }
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1_BIT:
      // Bits 0 and 1 of the link-down byte belong to engines A and B; a change in either can show
      // or hide a battery row.
      if (a == CST_LINK_DOWN && (ChangeNamesBit(bits, 0) || ChangeNamesBit(bits, 1))) {
        UpdateRowVisibility();
        Invalidate(true);
      }
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
