/*
 * Builds the page's controls once, then keeps them in step with the data store. A page refresh
 * records the link state and redraws the whole diagram, while the area messages in WindowProc
 * redraw just the affected part or request a full refresh when the change reaches further. User
 * actions mostly write to the store and let the resulting messages update the screen. The recorded
 * link-down bits and orange line bytes serve to skip redraws when nothing relevant changed. The
 * popup is owned here, and m_wPendingPopup remembers which engine it was opened for.
 */
#include "screens/routing/system/system_connection_page.h"

#include <array>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/page_tab.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/system_connection_state.h"
#include "screens/routing/system/system_diagram_map.h"
#include "screens/routing/system/system_paint.h"
#include "screens/page/system_popups.h"

namespace {

constexpr int kFont = 9;
// Engine B's row repeats engine A's layout this many pixels lower.
constexpr int kEngineRowStep = 210;
constexpr ui::COLORREF kNumberBack = ui::RGB(64, 64, 64);
constexpr ui::COLORREF kPanelGrey = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kCyanFill = ui::RGB(128, 255, 255);
constexpr ui::COLORREF kCyanEdge = ui::RGB(0, 0, 255);
constexpr ui::COLORREF kOrangeFill = ui::RGB(255, 128, 0);
constexpr ui::COLORREF kOrangeEdge = ui::RGB(255, 0, 0);
constexpr ui::COLORREF kCyanArrow = ui::RGB(128, 255, 255);
constexpr ui::COLORREF kOrangeArrow = ui::RGB(255, 223, 160);
constexpr std::array<int, 2> kConsoleBitmaps = {535, 533};
constexpr std::array<int, 2> kEngineBitmaps = {531, 530};
constexpr int kInputTab = 3;
constexpr int kOutputTab = 4;
// A unit picture click is decoded one id further than the last picture.
constexpr ui::UINT kLastInputClickId = CONNECTION_INPUT_UNIT_ID + 2 * INPUT_UNIT_SLOTS;
constexpr ui::UINT kLastOutputClickId = CONNECTION_OUTPUT_UNIT_ID + 2 * OUTPUT_UNIT_SLOTS;
constexpr int kUnitPictureWidth = 91;
constexpr int kUnitHeight = 26;
constexpr int kUnitNumberWidth = 18;

// One connector line: its rectangle, elbow offset, direction and whether it is cyan.
struct LineSpec {
  ui::Rect rect;
  int elbow;
  int direction;
  bool cyan;
};
constexpr std::array<LineSpec, CONNECTION_LINES> kLines = {{
    {{205, 41, 286, 64}, 68, 1, true},
    {{205, 56, 286, 274}, 58, 1, true},
    {{205, 71, 205, 192}, 23, 1, true},
    {{205, 75, 286, 94}, 68, 0, false},
    {{205, 105, 286, 289}, 68, 1, false},
    {{205, 120, 205, 211}, 13, 1, false},
}};

ui::Rect ConsoleLampRect(int j) {
  // The second group of three lamps starts lower to part the colours: lamp 2 covers 32 to 46 and
  // lamp 3 starts at 51, where lamps within a group are one pixel apart.
  const int top = j < 3 ? 2 + 15 * j : 6 + 15 * j;
  return {160, top, 176, top + 14};
}
ui::Rect EngineLampRect(int k) {
  // The last two lamps sit well below the first two: lamp 1 starts at 20 and lamp 2 at 59.
  const int top = k < 2 ? 5 + 15 * k : 29 + 15 * k;
  return {8, top, 24, top + 14};
}

void Caption(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent) {
  label.Create(text, rect, parent, 1)->SetFont(kFont)->SetAlign(0, 0)->SetBackColour(ui::kBlack);
}

void UnitLabels(CCLabel& number, CCLabel& picture, int n, ui::Point at, ui::UINT id, ui::Window* parent) {
  const std::string text = std::to_string(n + 1);
  number.Create(text.c_str(), ui::Rect::FromSize(at.x, at.y, kUnitNumberWidth, kUnitHeight), parent, 1)
      ->SetFont(kFont)
      ->SetAlign(0, 0)
      ->SetBackColour(kNumberBack);
  // The picture carries the slot's id and takes the focus, so clicks and keys work on it; the
  // number label shares the plain id 1.
  picture.Create("", ui::Rect::FromSize(at.x + kUnitNumberWidth + 2, at.y, kUnitPictureWidth, kUnitHeight), parent, id)
      ->SetFocusable(true, true);
}

}  // namespace

// The strip is kept as a plain pointer and not released by the destructor. Without one, unit
// clicks do nothing.
CFSystemConnection::CFSystemConnection(CCPageTab* strip) : m_pStrip(strip) {}

CFSystemConnection::~CFSystemConnection() {
  // The popup was opened for this page, so it goes before the page's window is destroyed.
  m_pPopup.reset();
  Destroy();
}

int CFSystemConnection::OnCreate() {
  m_Panel.Create({0, 0}, this, CONNECTION_PANEL_ID);
  for (int c = 0; c < CONNECTION_CONSOLES; ++c) {
    CCLabel& console = m_lblConsole[At(c)];
    console.Create("", {6, 34 + 117 * c, 186, 131 + 117 * c}, this, static_cast<ui::UINT>(c + 1));
    // Console 2 starts hidden; the first refresh shows it if the mode contains it.
    console.SetBitmap(kConsoleBitmaps[At(c)])->Show(c == 0);
    // The lamps are children of the console picture, which must therefore exist first, and their
    // coordinates count from its corner. The engine lamps below work in the same way.
    for (int j = 0; j < CONSOLE_LAMPS; ++j) ConsoleLamp(c, j).Create("", ConsoleLampRect(j), &console, 1)->SetBitmap(LAMP_CROSS);
  }
  for (int e = 0; e < CONNECTION_ENGINES; ++e) {
    const int dy = kEngineRowStep * e;
    CCLabel& engine = m_lblEngine[At(e)];
    engine.Create("", {297, 50 + dy, 429, 190 + dy}, this, 1)->SetBitmap(kEngineBitmaps[At(e)]);
    for (int k = 0; k < ENGINE_LAMPS; ++k) EngineLamp(e, k).Create("", EngineLampRect(k), &engine, 1)->SetBitmap(LAMP_CROSS);
  }
  for (int i = 0; i < CONNECTION_LINES; ++i) {
    const LineSpec& l = kLines[At(i)];
    m_Line[At(i)].Create(l.rect, l.elbow, l.direction, this)
        ->SetColours(l.cyan ? kCyanFill : kOrangeFill, l.cyan ? kCyanEdge : kOrangeEdge)
        ->Show(false);
  }
  for (int e = 0; e < CONNECTION_ENGINES; ++e) {
    const int dy = kEngineRowStep * e;
    const auto ue = static_cast<ui::UINT>(e);
    Caption(m_lblInputCaption[At(e)], "INPUT UNIT", {440, 33 + dy, 665, 48 + dy}, this);
    Caption(m_lblOutputCaption[At(e)], "OUTPUT UNIT", {668, 33 + dy, 778, 48 + dy}, this);
    for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) {
      // Inputs fill two columns of five, top to bottom: index 7 of engine A lands in column 1, row
      // 2, at x 555 and y 108, and the same slot of engine B at y 318.
      UnitLabels(m_lblInputNumber[At(e)][At(n)], m_lblInputUnit[At(e)][At(n)], n,
                 {440 + 115 * (n / 5), 50 + dy + 29 * (n % 5)},
                 CONNECTION_INPUT_UNIT_ID + 10 * ue + static_cast<ui::UINT>(n), this);
    }
    for (int n = 0; n < OUTPUT_UNIT_SLOTS; ++n) {
      // The id step of 6 must match the number of output slots and the key table, because
      // OnUnitClick recovers the slot from the id by modulo.
      UnitLabels(m_lblOutputNumber[At(e)][At(n)], m_lblOutputUnit[At(e)][At(n)], n, {668, 50 + dy + 29 * n},
                 CONNECTION_OUTPUT_UNIT_ID + 6 * ue + static_cast<ui::UINT>(n), this);
    }
    m_lblUniqueCaption[At(e)].Create("UNIQUE No.=", {297, 33 + dy, 373, 48 + dy}, this, 1)->SetFont(kFont)->SetAlign(0, 0);
    m_lblUniqueValue[At(e)]
        .Create("", {374, 33 + dy, 413, 48 + dy}, this, 1)
        ->SetFont(kFont)
        ->SetAlign(0, 0)
        ->SetBackColour(ui::kBlack)
        ->SetBevel(true);
    // The two ids are consecutive, which lets OnClick get the engine index by subtracting the
    // base.
    m_btnUnique[At(e)].Create("\x06", ui::WS_VISIBLE, {414, 33 + dy, 429, 48 + dy}, this, CONNECTION_UNIQUE_ID + ue,
                              BUTTON_MOMENTARY, true, ui::kWhite, 0);
    m_lblMonitorCaption[At(e)]
        .Create("MONITOR/CUE OUTPUT TO #6", {446, 203 + dy, 614, 213 + dy}, this, 1)
        ->SetFont(kFont);
    m_btnMonitor[At(e)].Create("", ui::WS_VISIBLE, {617, 199 + dy, 652, 216 + dy}, this, CONNECTION_MONITOR_ID + ue,
                               BUTTON_TOGGLE, true, ui::kWhite, 0);
  }
  return 0;
}

// ---- Refresh ----------------------------------------------------------------------------

void CFSystemConnection::RememberLinkState() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Keeps only the watched bits, so OnConsoleStatus can compare like with like and ignore changes
  // in the others. The orange bytes of both console setups are kept for the same kind of
  // comparison in OnConsoleSetup.
  m_byLinkDown = static_cast<uint8_t>(ReadDiagramState(*sd).linkDown & LINK_DOWN_WATCHED);
  for (int s = 0; s < 2; ++s) m_abyLinkFields[At(s)] = static_cast<uint8_t>(sd->GetConsoleSetupByte(CS_ORANGE_LINES, s));
}

void CFSystemConnection::ShowUniqueNumber(int e, int value) {
  m_lblUniqueValue[At(e)].SetText(std::to_string(value).c_str());
}

void CFSystemConnection::OnPageRefresh() {
  CSystemData* sd = CSystemData::Instance();
  GetSkinHost().RegisterPageFocus(&m_Panel.SetupButton(), 0);
  m_Panel.Refresh();
  // The current link state is recorded on each refresh; otherwise OnConsoleStatus would keep
  // seeing a difference and ask for a refresh again.
  RememberLinkState();
  RedrawAll();
  if (sd) {
    for (int e = 0; e < CONNECTION_ENGINES; ++e) {
      int value = sd->GetCommonSetupByte(CM_ENGINE_IDS + e);
      // An unusable number is replaced by the engine's position and written back: a stored 0 for
      // engine B becomes 2. Screen and store then agree.
      if (value < 1 || value > UNIQUE_NUMBER_MAX) {
        value = e + 1;
        sd->SetCommonSetupByte(CM_ENGINE_IDS + e, value);
      }
      ShowUniqueNumber(e, value);
    }
  }
  UpdateMonitorCueButtons();
  Invalidate(true);
}

void CFSystemConnection::RefreshPage() {
  // The refresh is requested through the data store's view queue rather than by calling
  // OnPageRefresh here.
  if (CSystemData* sd = CSystemData::Instance()) sd->RequestView({ViewOp::RefreshCurrentPage});
}

// ---- Clicks and the popup ---------------------------------------------------------------

void CFSystemConnection::OnClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (id >= CONNECTION_UNIQUE_ID && id < CONNECTION_UNIQUE_ID + CONNECTION_ENGINES) {
    // Only one popup at a time: opening another would replace the one m_pPopup owns and overwrite
    // the pending engine.
    if (m_pPopup) return;
    const int e = static_cast<int>(id - CONNECTION_UNIQUE_ID);
    m_pPopup = SystemPopupSlot::Get().OpenUniqueNumber(this, e);
    // The engine goes in the high byte and the kind of popup in the low byte, so engine B is
    // stored as 256 plus the kind. This is set only if a popup really opened, so a failed opening
    // leaves nothing pending.
    if (m_pPopup) m_wPendingPopup = static_cast<uint16_t>(e * 256 + PENDING_UNIQUE_NUMBER);
  } else if (id >= CONNECTION_MONITOR_ID && id < CONNECTION_MONITOR_ID + CONNECTION_ENGINES) {
    // Either button writes the selected engine's value. The setup message that follows a change is
    // what brings both buttons into line, through UpdateMonitorCueButtons.
    sd->SetEngineSetupByte(ES_MONITOR_CUE_TO_6, state != 0 ? 1 : 0, sd->GetSelectedEngine());
  }
}

void CFSystemConnection::OnPopupResult(int result) {
  const uint16_t pending = m_wPendingPopup;
  // Cleared before anything else, so a repeated result finds nothing pending and is dropped at the
  // next check.
  m_wPendingPopup = 0;
  if ((pending & 0xFF) != PENDING_UNIQUE_NUMBER) return;
  const int e = pending >> 8;
  // The popup answers the chosen number + 2; anything outside 1-15 is not a choice.
  const int number = result - 2;
  CSystemData* sd = CSystemData::Instance();
  // A result of 9 stores number 7, while 0, 1 and 2 fall below the range and store nothing. The
  // popup is released and the page refreshed in either case.
  if (sd && result != 0 && number >= 1 && number <= UNIQUE_NUMBER_MAX) sd->SetCommonSetupByte(CM_ENGINE_IDS + e, number);
  m_pPopup.reset();
  RefreshPage();
}

void CFSystemConnection::OnUnitClick(ui::UINT id) {
  int tab = -1;
  ui::UINT unitId = 0;
  if (id >= CONNECTION_INPUT_UNIT_ID && id <= kLastInputClickId) {
    tab = kInputTab;
    // The modulo folds both engines onto the same slot: engine B's fourth input has offset 13 and
    // selects slot 3. The engine itself is not passed on.
    unitId = UNIT_PAGE_SELECT_ID + (id - CONNECTION_INPUT_UNIT_ID) % INPUT_UNIT_SLOTS;
  } else if (id >= CONNECTION_OUTPUT_UNIT_ID && id <= kLastOutputClickId) {
    tab = kOutputTab;
    unitId = UNIT_PAGE_SELECT_ID + (id - CONNECTION_OUTPUT_UNIT_ID) % OUTPUT_UNIT_SLOTS;
  }
  CSystemData* sd = CSystemData::Instance();
  if (tab < 0 || !sd || !m_pStrip) return;
  // The tab is stored before the strip switches to it, and the select message goes out after,
  // because GetCurrentPage must by then return the newly chosen page.
  sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + ShownFunction(), tab, 0);
  m_pStrip->SelectPage(tab);
  if (ui::Window* page = m_pStrip->GetCurrentPage()) page->SendMessage(WMU_CONTROL_CLICKED, unitId, 1);
}

// ---- Data changes -----------------------------------------------------------------------

void CFSystemConnection::OnCommonSetup(int address) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (address == CM_SYSTEM) {
    // The system byte holds the dual, mirror and cascade bits, which affect nearly every part of
    // the diagram, so the whole page is refreshed.
    RefreshPage();
  } else if (address == CM_ENGINE_IDS || address == CM_ENGINE_IDS + 1) {
    const int e = address - CM_ENGINE_IDS;
    const int value = sd->GetCommonSetupByte(address);
    if (value >= 1 && value <= UNIQUE_NUMBER_MAX) {
      ShowUniqueNumber(e, value);
    } else {
      // Writing back cannot loop: e + 1 is 1 or 2, which passes the range check when the change is
      // reported.
      sd->SetCommonSetupByte(address, e + 1);   // the echo shows it
    }
  }
}

// The bits flag tells whether a byte or a single bit was reported. The selected engine and the
// orange lines react to byte changes only, the channel bits to bit changes only, and the cyan
// lines to both.
void CFSystemConnection::OnConsoleSetup(int address, bool bits) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (!bits && address == CS_SELECTED_ENGINE) {
    RefreshPage();
  } else if (address == CS_CYAN_LINE) {
    RedrawLinksAndFrames();
  } else if (!bits && address == CS_ORANGE_LINES) {
    const std::array<uint8_t, 2> now = {static_cast<uint8_t>(sd->GetConsoleSetupByte(CS_ORANGE_LINES, 0)),
                                        static_cast<uint8_t>(sd->GetConsoleSetupByte(CS_ORANGE_LINES, 1))};
    // Both setups are compared with the remembered values, because the message does not say here
    // which console changed. An equal pair means the diagram already shows these lines.
    if (now == m_abyLinkFields) return;
    m_abyLinkFields = now;
    RedrawLinksAndFrames();
  } else if (bits && address == CS_ENGINE_CHANNELS) {
    RedrawLinks();
    for (int i = 0; i < 2; ++i) {
      RedrawConsoleFrame(i);
      RedrawEngineBlock(i);
    }
  }
}

void CFSystemConnection::OnEngineSetup(int address) {
  // Other engine setup addresses do not appear in the link lamps, so they cause no redraw here.
  if (address == ES_CONSOLE_LINK || address == ES_CASCADE_LINK) RedrawLinksAndFrames();
}

void CFSystemConnection::OnConsoleStatus() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // The remembered value is not updated here; the refresh does that through RememberLinkState.
  if ((ReadDiagramState(*sd).linkDown & LINK_DOWN_WATCHED) != m_byLinkDown) RefreshPage();
}

void CFSystemConnection::RedrawSlot(int slot) {
  // Slots are numbered with the inputs first, so a slot of INPUT_UNIT_SLOTS or more is an output.
  // The slot is redrawn for both engines.
  const bool output = slot >= INPUT_UNIT_SLOTS;
  const int n = output ? slot - INPUT_UNIT_SLOTS : slot;
  for (int e = 0; e < CONNECTION_ENGINES; ++e) RedrawUnitPicture(e, output, n);
}

void CFSystemConnection::OnEngineStatus(int engine, int address, int length) {
  constexpr int kRecordsEnd = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * UNIT_SLOTS;
  constexpr int kLinksEnd = STATUS_SLOT_LINK + 2 * UNIT_SLOTS;
  constexpr int kRecordTypeByte = 5;
  // One message may cover a run of addresses, so the loop walks all of it and handles each area it
  // crosses.
  for (int a = address, handled = 0; handled < length;) {
    int taken = 1;
    if (a >= STATUS_SLOT_RECORD && a < kRecordsEnd) {
      const int offset = (a - STATUS_SLOT_RECORD) % STATUS_SLOT_RECORD_SIZE;
      // Only the flags and type bytes of a record affect the picture; changes to its other bytes
      // are passed over.
      if (offset == STATUS_SLOT_FLAGS || offset == kRecordTypeByte) RedrawSlot((a - STATUS_SLOT_RECORD) / STATUS_SLOT_RECORD_SIZE);
    } else if (a >= STATUS_SLOT_LINK && a < kLinksEnd) {
      RedrawSlot((a - STATUS_SLOT_LINK) / 2);
      // A slot link takes two bytes, so stepping by two redraws each slot once. Offset 7 in this
      // area, for example, belongs to slot 3.
      taken = 2;
    } else if (a == EST_ENGINE_RUNNING) {
      RedrawEngineBlock(engine);
    } else if (a == EST_CONSOLE_ATTACHED) {
      // An attached console changes which unique number buttons are shown in both blocks, so one
      // engine block would not be enough.
      RefreshPage();
    }
    a += taken;
    handled += taken;
  }
}

void CFSystemConnection::OnUnit(int address, int length) {
  constexpr int kTypesEnd = UNIT_TYPES_AT + UNIT_SLOTS;
  for (int a = address; a < address + length; ++a) {
    if (a >= UNIT_TYPES_AT && a < kTypesEnd) {
      RedrawSlot(a - UNIT_TYPES_AT);
      return;
    }
  }
}

// ---- Painting ---------------------------------------------------------------------------

void CFSystemConnection::DrawArrow(ui::DC& dc, int x, int y, bool right, bool cyan) {
  // y is the top edge and x the flat end. A right arrow reaches 15 pixels on, so one at 188 ends
  // at 203, just before the connectors at 205; a left arrow reaches 6 back, from 295 to 289, just
  // past their end at 286.
  const std::array<ui::Point, 6> points =
      right ? std::array<ui::Point, 6>{{{x, y}, {x + 11, y}, {x + 15, y + 4}, {x + 15, y + 5}, {x + 11, y + 9}, {x, y + 9}}}
            : std::array<ui::Point, 6>{{{x, y}, {x - 2, y}, {x - 6, y + 4}, {x - 6, y + 5}, {x - 2, y + 9}, {x, y + 9}}};
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, cyan ? kCyanArrow : kOrangeArrow});
  dc.Polygon(points.data(), static_cast<int>(points.size()));
}

void CFSystemConnection::OnPaint() {
  ui::PaintDC dc(this);
  // The background is painted here first because WM_ERASEBKGND reports the erase as done without
  // drawing anything.
  PaintBehind(*this, dc);
  Draw3dRect(dc, {10, 30, 790, 32}, ui::kBlack, ui::kWhite);
  Draw3dRect(dc, {300, 230, 1080, 232}, ui::kBlack, ui::kWhite);
  CSystemData* sd = CSystemData::Instance();
  // Without the store only the background and the two dividing lines are drawn, as the mode cannot
  // be read.
  if (!sd) return;
  const DiagramState s = ReadDiagramState(*sd);
  for (int y : {38, 53, 68}) DrawArrow(dc, 188, y, true, true);
  for (int y : {87, 102, 117}) DrawArrow(dc, 188, y, true, false);
  if (DiagramHas(s.mode, DIAGRAM_CONSOLE_2)) {
    DrawArrow(dc, 188, 185, true, true);
    DrawArrow(dc, 188, 204, true, false);
  }
  const bool engineB = DiagramHas(s.mode, DIAGRAM_ENGINE_B);
  if (DiagramHas(s.mode, DIAGRAM_ENGINE_A) || engineB) {
    DrawArrow(dc, 295, 57, false, true);
    DrawArrow(dc, 295, 72, false, false);
  }
  if (engineB) {
    DrawArrow(dc, 295, 267, false, true);
    DrawArrow(dc, 295, 282, false, false);
  }
  for (int e = 0; e < CONNECTION_ENGINES; ++e) {
    // The same test decides whether the MONITOR/CUE controls are shown, so the grey panel does not
    // appear without them.
    if (!DiagramHas(s.mode, DIAGRAM_ENGINE_A + e) || s.HidesEngine(e)) continue;
    // The panel spans 26 pixels from 195, or 405 for engine B, which encloses the caption and
    // button placed from 199 to 216 in OnCreate.
    const int top = 195 + kEngineRowStep * e;
    dc.FillSolidRect(ui::Rect::FromSize(440, top, 218, 26), kPanelGrey);
    for (int x : {659, 662, 665}) dc.FillSolidRect(ui::Rect::FromSize(x, top, 2, 26), kPanelGrey);
  }
}

ui::LRESULT CFSystemConnection::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // For the area messages wParam is the changed address, and for engine status and units lParam is
  // the length of the run. For clicks and popup results lParam carries the state or the answer
  // instead.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_LABEL_CLICKED: OnUnitClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(n); return 0;
    case WMU_KEY: OnKey(wParam, lParam); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
    // Both consoles' setup areas lead to one handler, which is why it reads both setups again
    // instead of relying on the message.
    case WMU_AREA_CONSOLE_SETUP_B: OnConsoleSetup(a, false); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
    case WMU_AREA_CONSOLE_SETUP_B_BIT: OnConsoleSetup(a, true); return 0;
    case WMU_AREA_ENGINE_SETUP:
      // The MONITOR/CUE value has no place in the link diagram, so it gets its own update beside
      // the link handling.
      if (a == ES_MONITOR_CUE_TO_6) UpdateMonitorCueButtons();
      OnEngineSetup(a);
      return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnEngineSetup(a); return 0;
    case WMU_AREA_CONSOLE_STATUS_1_BIT:
    case WMU_AREA_CONSOLE_STATUS_2_BIT:
      if (a == CST_LINK_DOWN) OnConsoleStatus();
      return 0;
    case WMU_AREA_ENGINE_STATUS_A: OnEngineStatus(0, a, n); return 0;
    case WMU_AREA_ENGINE_STATUS_B: OnEngineStatus(1, a, n); return 0;
    case WMU_AREA_UNIT: OnUnit(a, n); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
