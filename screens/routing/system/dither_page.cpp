/*
 * Shows and edits the dither settings of one output unit at a time, as a grid of cells with an on
 * switch and a set of word-length buttons. A cell is one byte of the unit data: CellAddress maps
 * unit, row and column to it, and RedrawCell maps it back. The unit being shown lives in
 * DitherMemory, outside the page object, and decides which bytes OnClick writes and RedrawGrid
 * reads. After a click on a cell, the redraw comes through OnUnitData when the area message
 * arrives. LayOut regroups the slot and channel captions when the type of the shown unit changes.
 */
#include "screens/routing/system/dither_page.h"

#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/io/card_settings.h"
#include "data/io/patch_lock.h"
#include "data/io/unit_model.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/routing/system/system_paint.h"

namespace {

constexpr int kCaptionFont = 9;
constexpr int kUnitFont = 13;
constexpr int kBitFont = 0;
constexpr ui::COLORREF kPairBack = ui::RGB(57, 57, 57);
constexpr int kPresenceIllegal = 3;
constexpr int kSlotWidth = 213;
// Two narrow slots and the gap between them: 224 + 213 = 437, so a wide caption ends where the
// second narrow one would.
constexpr int kWideSlotWidth = 437;
constexpr int kSlotHeight = 15;
constexpr int kLengthWidth = 23;
constexpr int kLengthHeight = 15;
constexpr int kFirstLengthBits = 16;
constexpr ui::Rect kUnitListBack{5, 10, 193, 164};

// The fixed texts of the grid captions.
constexpr const char* kPairTexts[] = {"CH 1/2", "CH 3/4", "CH 5/6", "CH 7/8"};
constexpr const char* kSlotTexts[] = {"S L O T 1", "S L O T 2", "S L O T 3", "S L O T 4",
                                      "S L O T 5", "S L O T 6", "S L O T 7", "S L O T 8"};
constexpr const char* kBitText = "bit";

bool IsHalfUnit(int type) { return type == UNIT_RXZ3_OUT_LOW || type == UNIT_RXZ3_OUT_HIGH; }

const char* UnitText(int type) {
  switch (type) {
    case UNIT_RW3:
    case UNIT_RW3 + 1: return "RW3";
    case UNIT_RXZ3_OUT_LOW: return "RXZ3 [1-4]";
    case UNIT_RXZ3_OUT_HIGH: return "RXZ3 [5-8]";
    case UNIT_TYPE_UNKNOWN: return "Illegal";
    default: return "Blank";
  }
}

int SelectedEngine() {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetSelectedEngine() : 0;
}

int CellAddress(int unit, int r, int c) { return UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * unit + DITHER_COLUMNS * r + c; }

// Two slots per row, each over two cell columns of 112: slot index 3 starts at x = 273 + 224 = 497
// and y = 5 + 108 = 113.
ui::Rect SlotRect(int s, int width) {
  return ui::Rect::FromSize(273 + 224 * (s % 2), 5 + 108 * (s / 2), width, kSlotHeight);
}
ui::Rect CellBack(int r, int c) { return {273 + 112 * c, 23 + 108 * r, 374 + 112 * c, 107 + 108 * r}; }

}  // namespace

DitherPageMemory& DitherMemory() {
  // A function-local static outlives the page, so the chosen unit is still there when the page is
  // built again.
  static DitherPageMemory memory;
  return memory;
}

void ResetDitherMemory() { DitherMemory() = DitherPageMemory{}; }

// The order sets the precedence: the type in the selected engine's slot state, then the output
// unit type if that is none, and last an illegal presence, which overrides both. Slot state counts
// the output units after the inputs, while the presence call takes the unit number and the side.
int DitherUnitType(int n) {
  const int engine = SelectedEngine();
  int type = GetUnitSlotState(n + INPUT_UNIT_SLOTS, engine);
  if (type == UNIT_TYPE_NONE) type = GetOutputUnitType(n);
  if (GetUnitSlotPresence(n, engine, SIDE_OUTPUT) == kPresenceIllegal) type = UNIT_TYPE_UNKNOWN;
  return type;
}

CFDither::~CFDither() { Destroy(); }

int CFDither::OnCreate() {
  m_lblEngine.Create("ENGINE", {9, 14, 189, 32}, this, CONTROL_ID_NONE)
      ->SetFont(kCaptionFont)
      ->SetBackColour(ui::kBlack)
      ->SetBevel(true);
  for (int n = 0; n < DITHER_UNITS; ++n) {
    const std::string caption = "UNIT" + std::to_string(n + 1);
    m_aUnitCaption[At(n)].Create(caption.c_str(), {15, 40 + 20 * n, 81, 58 + 20 * n}, this, CONTROL_ID_NONE)
        ->SetFont(kUnitFont)
        ->SetBackColour(ui::kBlack);
    // WS_GROUP on the first button begins a radio group, so the units form one group and the word
    // lengths of a cell another.
    m_aUnit[At(n)].Create("Blank", ui::WS_VISIBLE | (n == 0 ? WS_GROUP : 0u), {82, 40 + 20 * n, 183, 58 + 20 * n}, this,
                          DITHER_UNIT_ID + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  for (int r = 0; r < DITHER_ROWS; ++r) {
    for (int c = 0; c < DITHER_COLUMNS; ++c) {
      const int x = 112 * c;
      const int y = 108 * r;
      m_aPair[At(r)][At(c)].Create(kPairTexts[c % 2], {273 + x, 24 + y, 374 + x, 39 + y}, this, CONTROL_ID_NONE)
          ->SetFont(kCaptionFont)
          ->SetBackColour(kPairBack);
      m_aOn[At(r)][At(c)].Create("OFF", ui::WS_VISIBLE, {276 + x, 90 + y, 371 + x, 105 + y}, this,
                                 DITHER_ON_ID + static_cast<ui::UINT>(10 * r + c), BUTTON_TOGGLE, true, ui::kWhite, 0);
      for (int k = 0; k < DITHER_LENGTHS; ++k) {
        const std::string text = std::to_string(kFirstLengthBits + k);
        const ui::Rect rect = ui::Rect::FromSize(276 + x + 24 * (k % 4), 40 + y + 16 * (k / 4), kLengthWidth, kLengthHeight);
        // The id packs the place in the grid as 50 * r + 10 * c + k. OnClick takes it apart with
        // the same factors, so the two have to change together.
        m_aLength[At(r)][At(c)][At(k)].Create(text.c_str(), ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), rect, this,
                                              DITHER_LENGTH_ID + static_cast<ui::UINT>(50 * r + 10 * c + k),
                                              BUTTON_RADIO, true, ui::kWhite, 0);
      }
      m_aBit[At(r)][At(c)].Create(kBitText, {303 + x, 77 + y, 326 + x, 87 + y}, this, CONTROL_ID_NONE)
          ->SetFont(kBitFont)
          ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    }
  }
  for (int s = 0; s < DITHER_SLOTS; ++s) {
    m_aSlot[At(s)].Create(kSlotTexts[s], SlotRect(s, kSlotWidth), this, CONTROL_ID_NONE)
        ->SetFont(kUnitFont)
        ->SetBackColour(ui::kBlack)
        ->SetBevel(true);
  }
  // The captions were just created for two slots per row, so the first RedrawGrid calls LayOut
  // only for another type.
  m_nLaidOutType = UNIT_RW3;
  return 0;
}

void CFDither::RefreshUnitButtons() {
  for (int n = 0; n < DITHER_UNITS; ++n) m_aUnit[At(n)].SetText(UnitText(DitherUnitType(n)));
}

// Switches between two slots per row and one wide slot per row. In the wide form the even labels
// stretch over the row, the odd ones hide, and columns 2 and 3 become CH 5/6 and CH 7/8. For
// UNIT_RXZ3_OUT_HIGH, row 1 shows kSlotTexts[5], which is S L O T 6. wasHalf skips the resizing
// when one half type follows the other.
void CFDither::LayOut(int type) {
  const bool wasHalf = IsHalfUnit(m_nLaidOutType);
  if (IsHalfUnit(type)) {
    const int firstSlot = type == UNIT_RXZ3_OUT_HIGH ? 4 : 0;
    for (int r = 0; r < DITHER_ROWS; ++r) {
      CCLabel& slot = m_aSlot[At(2 * r)];
      if (!wasHalf) slot.SetRect(SlotRect(2 * r, kWideSlotWidth), true);
      slot.SetText(kSlotTexts[firstSlot + r]);
      if (!wasHalf) m_aSlot[At(2 * r + 1)].Show(false);
      m_aPair[At(r)][2].SetText(kPairTexts[2]);
      m_aPair[At(r)][3].SetText(kPairTexts[3]);
    }
  } else {
    for (int r = 0; r < DITHER_ROWS; ++r) {
      if (wasHalf) {
        CCLabel& slot = m_aSlot[At(2 * r)];
        slot.Show(false);
        slot.SetRect(SlotRect(2 * r, kSlotWidth), false);
        slot.Show(true);
        m_aSlot[At(2 * r + 1)].Show(true);
      }
      m_aPair[At(r)][2].SetText(kPairTexts[0]);
      m_aPair[At(r)][3].SetText(kPairTexts[1]);
    }
    // The wide form wrote its own numbers into the even labels, so the texts are set again from
    // the table.
    for (int s = 0; s < DITHER_SLOTS; ++s) m_aSlot[At(s)].SetText(kSlotTexts[s]);
  }
  m_nLaidOutType = type;
}

void CFDither::RedrawGrid() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int u = DitherMemory().unit;
  for (int r = 0; r < DITHER_ROWS; ++r) {
    for (int c = 0; c < DITHER_COLUMNS; ++c) {
      const int b = sd->GetUnitByte(CellAddress(u, r, c));
      CCButton& on = m_aOn[At(r)][At(c)];
      on.SetEnable(true);
      on.SetText(b & DITHER_ON ? "ON" : "OFF");
      on.SetState(b & DITHER_ON ? 1 : 0, false);
      for (int k = 0; k < DITHER_LENGTHS; ++k) {
        CCButton& length = m_aLength[At(r)][At(c)][At(k)];
        length.SetEnable(true);
        length.SetState((b & DITHER_LENGTH_MASK) == k ? 1 : 0, false);
      }
    }
  }
  // Offline, the layout follows GetOutputUnitType alone; otherwise the slot state and presence
  // count too. LayOut runs only on a change, so an ordinary redraw leaves the labels as they are.
  const int type = sd->m_bOffline ? GetOutputUnitType(u) : DitherUnitType(u);
  if (type != m_nLaidOutType) LayOut(type);
  m_aUnit[At(u)].SetState(1, false);
}

void CFDither::RedrawCell(int address) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Undoes CellAddress for an address inside the dither area: the remainder drops the unit, and
  // the column count then splits row from column. OnUnitData has already checked the range and
  // that the unit is the one shown.
  const int offset = (address - UNIT_DITHER_FIRST) % UNIT_DITHER_SIZE;
  const int r = offset / DITHER_COLUMNS;
  const int c = offset % DITHER_COLUMNS;
  const int b = sd->GetUnitByte(address);
  CCButton& on = m_aOn[At(r)][At(c)];
  on.SetText(b & DITHER_ON ? "ON" : "OFF");
  on.SetState(b & DITHER_ON ? 1 : 0, false);
  on.SetEnable(true);
  const int k = b & DITHER_LENGTH_MASK;
  // The masked value is checked first because it indexes m_aLength.
  if (k < DITHER_LENGTHS) {
    CCButton& length = m_aLength[At(r)][At(c)][At(k)];
    length.SetState(1, false);
    length.SetEnable(true);
  }
}

void CFDither::OnPageRefresh() {
  // The whole view repaints: the page background and the captions beside it change together.
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  RefreshUnitButtons();
  // RedrawGrid marks this button too but returns early without system data, so it is also done
  // here.
  m_aUnit[At(DitherMemory().unit)].SetState(1, false);
  RedrawGrid();
  GetSkinHost().RegisterPageFocus(&m_aUnit[0], 0);
}

void CFDither::OnClick(ui::UINT id, int state) {
  const int u = DitherMemory().unit;
  if (id >= DITHER_UNIT_ID && id < DITHER_UNIT_ID + DITHER_UNITS) {
    // Stored before RedrawGrid runs, which reads the unit from there.
    DitherMemory().unit = static_cast<int>(id - DITHER_UNIT_ID);
    if (state != 0) m_aUnit[id - DITHER_UNIT_ID].SetState(state, false);
    RedrawGrid();
    for (auto& row : m_aPair) {
      row[2].Invalidate(false);
      row[3].Invalidate(false);
    }
    return;
  }
  // Only the ids of buttons decode: a column or word length past the grid writes nothing.
  if (id >= DITHER_ON_ID && id < DITHER_ON_ID + 10 * DITHER_ROWS) {
    const int r = static_cast<int>(id - DITHER_ON_ID) / 10;
    const int c = static_cast<int>(id - DITHER_ON_ID) % 10;
    // Bit 7 must be the same bit as DITHER_ON, which the redraws test.
    if (c < DITHER_COLUMNS) SetUnitBitChecked(CellAddress(u, r, c), 7, state != 0 ? 1 : 0);
    return;
  }
  if (id >= DITHER_LENGTH_ID && id < DITHER_LENGTH_ID + 50 * DITHER_ROWS) {
    // For d = 62 this gives row 1, column 1 and k = 2, the button for 18 bits.
    const int d = static_cast<int>(id - DITHER_LENGTH_ID);
    const int r = d / 50;
    const int c = (d % 50) / 10;
    const int k = d % 10;
    if (c >= DITHER_COLUMNS || k >= DITHER_LENGTHS) return;
    CSystemData* sd = CSystemData::Instance();
    if (!sd) return;
    const int a = CellAddress(u, r, c);
    // Keeps the on bit and replaces the length, so choosing a word length does not switch dither
    // off.
    SetUnitByteChecked(a, (sd->GetUnitByte(a) & DITHER_ON) | k);
  }
}

void CFDither::OnUnitData(int address) {
  constexpr int kDitherEnd = UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * DITHER_UNITS;
  if (address >= UNIT_DITHER_FIRST && address < kDitherEnd) {
    // Data of a unit that is not shown needs no redraw, as RedrawGrid reads the bytes afresh when
    // that unit is chosen.
    if ((address - UNIT_DITHER_FIRST) / UNIT_DITHER_SIZE == DitherMemory().unit) RedrawCell(address);
  } else if (address >= UNIT_OUTPUT_TYPE_BYTE && address < UNIT_OUTPUT_TYPE_BYTE + DITHER_UNITS) {
    RefreshUnitButtons();
    if (address - UNIT_OUTPUT_TYPE_BYTE == DitherMemory().unit) RedrawGrid();
  }
}

void CFDither::OnDetectedUnits(int address) {
  CSystemData* sd = CSystemData::Instance();
  if (address != STATUS_SLOT_STATE || !sd) return;
  const int engine = sd->GetSelectedEngine();
  for (int n = 0; n < DITHER_UNITS; ++n) {
    if (sd->GetEngineStatusByte(STATUS_SLOT_STATE + INPUT_UNIT_SLOTS + n, engine) == UNIT_TYPE_NONE) {
      // One call renames the whole set of unit buttons, so the search ends at the first match.
      RefreshUnitButtons();
      return;
    }
  }
}

void CFDither::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  CopyPageBack(dc, kUnitListBack);
  for (int r = 0; r < DITHER_ROWS; ++r) {
    for (int c = 0; c < DITHER_COLUMNS; ++c) CopyPageBack(dc, CellBack(r, c));
  }
}

ui::LRESULT CFDither::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_AREA_UNIT:
      // The message covers lParam bytes from address a, and each goes through OnUnitData on its
      // own.
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnUnitData(x);
      return 0;
    case WMU_AREA_UNIT_BIT: OnUnitData(a); return 0;
    case WMU_AREA_ENGINE_STATUS_A:
    case WMU_AREA_ENGINE_STATUS_B: OnDetectedUnits(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
