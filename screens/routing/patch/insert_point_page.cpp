/*
 * Shows a scrolling window of channel rows for one side, inputs or outputs, with insert on, insert
 * point and, for inputs, direct out controls. WindowProc feeds everything: creation builds the
 * controls once, and page refresh restores the remembered first row through ShowRows and ShowAll.
 * Clicks and keys are mapped between control ids and a column and row by CellOf and ColumnId;
 * clicks write to the data, while redraws come from the scene and pairing messages. The first row
 * is kept even, so a channel pair sits on an even row and the odd row below it.
 */
#include "screens/routing/patch/insert_point_page.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kRows = INSERT_POINT_ROWS;
constexpr int kCols = INSERT_POINT_COLUMNS;
constexpr int kRowTop = 89;
constexpr int kRowPitch = 20;
constexpr int kButtonTop = 90;
constexpr int kButtonHigh = 17;
constexpr int kPointWidth = 48;
constexpr int kInsertOnWidth = 30;
constexpr int kScrollLength = 319;
// Highest first channel on each side. Both limits are even, so clearing the low bit after clamping
// still reaches them.
constexpr int kInputMaxFirst = 96;
constexpr int kOutputMaxFirst = 60;
constexpr int kLineStep = 2;
constexpr int kPageStep = 12;
constexpr int kInputSide = 0;    // element of the remembered first rows
constexpr int kOutputSide = 1;

constexpr ui::COLORREF kChBack = 0x393939;      // RGB(57,57,57)
constexpr ui::COLORREF kPageBack = 0x737373;    // RGB(115,115,115)
constexpr ui::COLORREF kSeparator = 0xC6C6C6;   // RGB(198,198,198)
constexpr ui::COLORREF kCaptionGrey = 0x737373;
constexpr int kCaptionFont = 15;
constexpr int kPointCaptionFont = 9;
constexpr int kNameFont = 12;
constexpr int kLevelFont = 9;
constexpr int kInputChFont = 11;
constexpr int kOutputChFont = 13;
constexpr int kInputNameSource = 1;
constexpr int kOutputNameSource = 16;
constexpr int kStereoOutputFirst = OUTPUT_STEREO_FIRST;
// The pair icons of input pair modes 0-3; the outputs have the first only.
constexpr int kPairIcons[] = {597, 796, 794, 795};
constexpr ui::Rect kPairIconAt{42, 0, 54, 12};   // offset by the row's top
constexpr int kHighestPoint = 4;

struct Caption {
  const char* text;
  ui::Rect rect;
};
// The column captions of each side: CH, NAME, then the side's own.
constexpr Caption kInputCaptions[] = {
    {"CH", {19, 36, 76, 83}},           {"NAME", {79, 36, 130, 83}},
    {"DIRECT\nOUT   \nLEVEL ", {133, 36, 195, 83}}, {"INS.", {197, 36, 227, 83}},
    {"INSERT I/O POINT", {236, 36, 486, 54}}, {"DIRECT OUT POINT", {494, 36, 744, 54}},
};
constexpr Caption kOutputCaptions[] = {
    {"CH", {19, 36, 76, 83}}, {"NAME", {79, 36, 130, 83}}, {"INS.", {133, 36, 163, 83}}, {"INSERT I/O POINT", {171, 36, 421, 54}},
};
// The point captions over the button columns, y 58-83, 48 wide, and the columns' left x.
constexpr const char* kInputPointCaptions[] = {"PRE\nEQ ", "POST\nEQ  ", "PRE \nCOMP", "PRE  \nDELAY", "PRE  \nFADER"};
constexpr const char* kDirectCaptions[] = {"PRE\nHPF", "PRE\nEQ ", "PRE  \nFADER", "POST \nFADER", "POST\nON  "};
constexpr const char* kOutputPointCaptions[] = {"PRE\nEQ ", "PRE \nCOMP", "PRE  \nDELAY", "PRE  \nFADER", "POST\nON  "};
constexpr int kInputPointCaptionX[] = {234, 285, 336, 387, 438};
constexpr int kDirectCaptionX[] = {493, 544, 595, 646, 697};
constexpr int kOutputPointCaptionX[] = {170, 221, 272, 323, 374};
constexpr int kCaptionTop = 58;
constexpr int kCaptionBottom = 83;
constexpr int kInputPointX[] = {234, 285, 336, 387, 438};
constexpr int kOutputPointX[] = {170, 221, 272, 323, 374};
constexpr int kDirectX[] = {493, 544, 595, 646, 697};
constexpr int kInputInsertOnX = 197;
constexpr int kOutputInsertOnX = 132;
constexpr ui::Point kInputScrollAt{749, 90};
constexpr ui::Point kOutputScrollAt{426, 90};
constexpr ui::Rect kInputBack{7, 29, 779, 420};
constexpr ui::Rect kOutputBack{7, 29, 445, 420};
constexpr int kSeparatorTop = 32;
constexpr int kSeparatorBottom = 407;
constexpr int kInputSeparators[] = {230, 489};
constexpr int kOutputSeparators[] = {166};

int RowY(int r) { return kRowTop + kRowPitch * r; }
int ButtonY(int r) { return kButtonTop + kRowPitch * r; }
// A stored point outside 0-4 shows as the first.
int ShownPoint(int value) { return value >= 0 && value <= kHighestPoint ? value : 0; }
// The direct out buttons run PRE HPF (stored 4) first, then stored 0-3.
int DirectButtonOf(int value) { return (ShownPoint(value) + 1) % kCols; }
// Inverse of DirectButtonOf, and the two must change together. Stored 4 gives button (4 + 1) % 5 =
// 0 and button 0 gives 4 back; stored 2 gives button 3, which gives 2.
int DirectValueOf(int button) { return button == 0 ? kHighestPoint : button - 1; }

int SceneByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  // Without system data, or with an address of 0 or less, the byte reads as 0. An insert point
  // then shows its first button, a direct out its second, PRE EQ.
  return sd && address > 0 ? sd->GetSceneByte(address) : 0;
}

bool IsInsertOnId(ui::UINT id) { return id >= INSERT_ON_FIRST_ID && id < INSERT_ON_FIRST_ID + kRows; }
bool IsPointId(ui::UINT id) { return id >= INSERT_POINT_FIRST_ID && id < INSERT_POINT_FIRST_ID + kRows * kCols; }
bool IsDirectId(ui::UINT id) { return id >= DIRECT_POINT_FIRST_ID && id < DIRECT_POINT_FIRST_ID + kRows * kCols; }

// A row button's place: its column (-1 INSERT ON, 0-4 the insert points, 5-9 the direct out
// buttons) and its row; false for any other id.
constexpr int kInsertOnColumn = -1;
// Button ids run row by row, five to a row. The thirteenth id after INSERT_POINT_FIRST_ID is
// column 3 of row 2, and the same offset in the direct out range is column 8 of row 2. When the
// answer is false, column and r keep the caller's values.
bool CellOf(ui::UINT id, int& column, int& r) {
  if (IsInsertOnId(id)) {
    column = kInsertOnColumn;
    r = static_cast<int>(id - INSERT_ON_FIRST_ID);
  } else if (IsPointId(id)) {
    column = static_cast<int>(id - INSERT_POINT_FIRST_ID) % kCols;
    r = static_cast<int>(id - INSERT_POINT_FIRST_ID) / kCols;
  } else if (IsDirectId(id)) {
    column = kCols + static_cast<int>(id - DIRECT_POINT_FIRST_ID) % kCols;
    r = static_cast<int>(id - DIRECT_POINT_FIRST_ID) / kCols;
  } else {
    return false;
  }
  return true;
}

// The row button of `column` in row r.
ui::UINT ColumnId(int column, int r) {
  // Reverses CellOf. Column 8 of row 2 gives 5 * 2 + 8 - 5 = 13 past DIRECT_POINT_FIRST_ID. On the
  // output side columns 5 and up must not be asked for, as those buttons are not created there.
  if (column < 0) return INSERT_ON_FIRST_ID + static_cast<ui::UINT>(r);
  if (column < kCols) return INSERT_POINT_FIRST_ID + static_cast<ui::UINT>(kCols * r + column);
  return DIRECT_POINT_FIRST_ID + static_cast<ui::UINT>(kCols * r + column - kCols);
}

// The pair's label on its header: the two channel numbers of the pair, by the pair order of
// Common Setup byte 45 for CH 1-96, the ST IN number, the bus and pair, or the STEREO bus.
void PairLabel(bool input, int c, char* text, size_t size) {
  const CSystemData* sd = CSystemData::Instance();
  // c has to be the even half, because the MIX and MTRX labels print c + 1 and c + 2 style numbers
  // straight from it. For input channel 4, p is 2: the plain order prints 5 and 6, the other order
  // 3 and 51 with 96 mono channels. Missing system data falls to the plain order.
  const int p = c / 2;
  if (input) {
    if (c >= INPUT_MONO_CHANNELS) {
      std::snprintf(text, size, "STIN %d\nL  R", p - INPUT_MONO_CHANNELS / 2 + 1);
    } else if (sd && sd->GetCommonSetupByte(CM_PAIR_MODE) != 0) {
      std::snprintf(text, size, "CH\n%2d  %2d", p + 1, p + 1 + INPUT_MONO_CHANNELS / 2);
    } else {
      std::snprintf(text, size, "CH\n%2d  %2d", 2 * p + 1, 2 * p + 2);
    }
  } else if (c >= kStereoOutputFirst) {
    std::snprintf(text, size, "%s", c < kStereoOutputFirst + 2 ? "ST A" : "ST B");
  } else if (c >= OUTPUT_MATRIX_FIRST) {
    const int q = c - OUTPUT_MATRIX_FIRST;
    std::snprintf(text, size, "MTRX\n%2d  %2d", q + 1, q + 2);
  } else {
    std::snprintf(text, size, "MIX\n%2d  %2d", c + 1, c + 2);
  }
}

}  // namespace

// One record serves the whole program, so each side's first row outlasts the page object. ShowRows
// and OnVScroll write it, and OnPageActivate reads it back.
InsertPointMemory& InsertPointRows() {
  static InsertPointMemory memory;
  return memory;
}
void ResetInsertPointMemory() { InsertPointRows() = InsertPointMemory{}; }

// Function 16 is the input side; any other number gives the output side. m_nMaxFirst is worked out
// from m_bInput, so m_bInput has to stay declared ahead of it in the class. The two fills record
// that no point button has been shown yet, which ShowPoints compares against.
CFInsertPoint::CFInsertPoint(int function)
    : m_bInput(function == 16), m_nFunction(function & 0xFF), m_nMaxFirst(m_bInput ? kInputMaxFirst : kOutputMaxFirst) {
  m_anShownPoint.fill(INSERT_POINT_NOT_SHOWN);
  m_anShownDirect.fill(INSERT_POINT_NOT_SHOWN);
}

// Destroy is called here, while the child controls held as members still exist.
CFInsertPoint::~CFInsertPoint() { Destroy(); }

int CFInsertPoint::OnCreate() {
  m_Scroll.Create(m_bInput ? kInputScrollAt : kOutputScrollAt, this, kScrollLength, true, true, INSERT_POINT_SCROLL_ID);
  m_Scroll.SetRange(0, m_nMaxFirst, false);
  for (int r = 0; r < kRows; ++r)
    m_aName[static_cast<size_t>(r)]
        .Create("", {78, RowY(r), 129, RowY(r) + 20}, this, CONTROL_ID_NONE)
        ->SetBackColour(0)
        ->SetStaticEdge(true)
        ->SetFont(kNameFont);
  // The spans let one loop serve tables of different length, six captions for inputs and four for
  // outputs; m_aColumnCaption must hold the longer one.
  const auto captions = m_bInput ? std::span<const Caption>(kInputCaptions) : std::span<const Caption>(kOutputCaptions);
  for (size_t i = 0; i < captions.size(); ++i)
    m_aColumnCaption[i].Create(captions[i].text, captions[i].rect, this, CONTROL_ID_NONE)
        ->SetBevel(true)
        ->SetBackColour(ui::kWhite)
        ->SetFont(kCaptionFont);
  const int* pointX = m_bInput ? kInputPointX : kOutputPointX;
  for (int r = 0; r < kRows; ++r) {
    // The output side creates no direct out buttons, so later code has to test m_bInput before it
    // touches DirectButton. The level labels follow the same rule.
    if (!m_bInput) break;
    for (int k = 0; k < kCols; ++k)
      DirectButton(r, k).Create("", ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u),
                                {kDirectX[k], ButtonY(r), kDirectX[k] + kPointWidth - 1, ButtonY(r) + kButtonHigh - 1}, this,
                                DIRECT_POINT_FIRST_ID + static_cast<ui::UINT>(kCols * r + k), BUTTON_RADIO, true, ui::kWhite,
                                ui::kBlack);
  }
  // WS_GROUP on column 0 opens a new group in every row, which keeps one row's radio choice apart
  // from the next. The geometry is only a start: LayoutRow stretches or hides these buttons as
  // pairs are linked.
  for (int r = 0; r < kRows; ++r)
    for (int k = 0; k < kCols; ++k)
      PointButton(r, k).Create("", ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u),
                               {pointX[k], ButtonY(r), pointX[k] + kPointWidth - 1, ButtonY(r) + kButtonHigh - 1}, this,
                               INSERT_POINT_FIRST_ID + static_cast<ui::UINT>(kCols * r + k), BUTTON_RADIO, true, ui::kWhite,
                               ui::kBlack);
  const int onX = m_bInput ? kInputInsertOnX : kOutputInsertOnX;
  for (int r = 0; r < kRows; ++r)
    InsertOn(r).Create("OFF", ui::WS_VISIBLE, {onX, ButtonY(r), onX + kInsertOnWidth - 1, ButtonY(r) + kButtonHigh - 1}, this,
                       INSERT_ON_FIRST_ID + static_cast<ui::UINT>(r), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  for (int r = 0; r < kRows; ++r)
    ChLabel(r)
        .Create("", {19, RowY(r), 76, RowY(r) + 20}, this, CONTROL_ID_NONE)
        ->SetBackColour(kChBack)
        ->SetFrame(true)
        ->SetFont(m_bInput ? kInputChFont : kOutputChFont);
  for (int r = 0; r < kRows; ++r) {
    if (!m_bInput) break;
    LevelLabel(r).Create("", {133, RowY(r), 180, RowY(r) + 20}, this, CONTROL_ID_NONE)->SetBackColour(0)->SetStaticEdge(true)->SetFont(kLevelFont);
    m_aDb[static_cast<size_t>(r)].Create("dB", {182, RowY(r) + 5, 193, RowY(r) + 20}, this, CONTROL_ID_NONE)->SetBackColour(kPageBack)->SetFont(kLevelFont);
  }
  auto pointCaption = [&](size_t i, const char* text, int x) {
    m_aPointCaption[i].Create(text, {x, kCaptionTop, x + kPointWidth, kCaptionBottom}, this, CONTROL_ID_NONE)
        ->SetBackColour(kCaptionGrey)
        ->SetFont(kPointCaptionFont);
  };
  for (int k = 0; k < kCols; ++k) {
    const size_t s = static_cast<size_t>(k);
    if (m_bInput) {
      pointCaption(s, kInputPointCaptions[k], kInputPointCaptionX[k]);
      // Direct out captions follow the insert captions in the same array, at 5 to 9; the output
      // side fills 0 to 4 only.
      pointCaption(s + kCols, kDirectCaptions[k], kDirectCaptionX[k]);
    } else {
      pointCaption(s, kOutputPointCaptions[k], kOutputPointCaptionX[k]);
    }
  }
  return 0;
}

void CFInsertPoint::OnPaint() {
  ui::PaintDC dc(this);
  // The page has to fill its own background, since WM_ERASEBKGND is answered without drawing. Each
  // separator is a grey line with a white one beside it.
  dc.FillSolidRect(m_bInput ? kInputBack : kOutputBack, kPageBack);
  const auto separators = m_bInput ? std::span<const int>(kInputSeparators) : std::span<const int>(kOutputSeparators);
  for (int x : separators) {
    dc.SelectPen(ui::Pen::Solid(kSeparator));
    dc.MoveTo(x, kSeparatorTop);
    dc.LineTo(x, kSeparatorBottom);
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(x + 1, kSeparatorTop);
    dc.LineTo(x + 1, kSeparatorBottom);
  }
}

// ---- Rows -------------------------------------------------------------------------------

bool CFInsertPoint::Paired(int c) const {
  if (m_bInput) return IsInputChannelPaired(c);
  // Outputs from the first STEREO channel on count as paired whatever the pairing data says.
  return c >= kStereoOutputFirst || IsOutputChannelPaired(c);
}

// Paired decides the header, Linked the controls. An input pair can be paired without being
// linked: it then has a joint header but separate buttons in each row. For outputs the two are the
// same.
bool CFInsertPoint::Linked(int c) const { return m_bInput ? IsInputPairLinked(c) : Paired(c); }

bool CFInsertPoint::RowShown(int r) const {
  const int c = m_nFirst + r;
  // Only the odd half of a linked pair is hidden. As m_nFirst is even, odd channels fall on odd
  // rows, so the row above belongs to the same pair and is on the page.
  return c % 2 == 0 || !Linked(c);
}

void CFInsertPoint::ShowRows(int first, bool force) {
  // Clamps first and then clears the low bit, so 7 becomes 6 and a pair is not split at the top
  // edge.
  first = std::clamp(first, 0, m_nMaxFirst) & ~1;
  m_nFirst = first;
  InsertPointRows().firstRow[m_bInput ? kInputSide : kOutputSide] = static_cast<uint16_t>(first);
  m_Scroll.SetPos(first, true);
  ShowAll(force);
}

// Layout must come first. It compares the link state with m_abLinked, and ShowPoints overwrites
// that array at its end; in the other order a link change would go unseen and the buttons would
// keep their old size. ShowInsertOns also has to follow Layout, which may have put OFF on a button
// that came back into view.
void CFInsertPoint::ShowAll(bool force) {
  Layout(force);
  ShowInsertOns();
  ShowPoints();
  ShowLevels();
}

void CFInsertPoint::Layout(bool force) {
  for (int r = 0; r < kRows; ++r) LayoutRow(r, force);
}

void CFInsertPoint::LayoutRow(int r, bool force) {
  const size_t s = static_cast<size_t>(r);
  const int c = m_nFirst + r;
  const bool paired = Paired(c);
  const bool linked = Linked(c);
  const CSystemData* sd = CSystemData::Instance();
  CCLabel& ch = ChLabel(r);
  // The header: a pair's even half carries the pair label over two rows, its odd half the
  // pair-mode icon (the STEREO outputs none).
  if (paired && c % 2 == 0) {
    char text[32] = {};
    PairLabel(m_bInput, c, text, sizeof text);
    // The label may have been an icon before, so the bitmap is cleared and frame, colour and
    // rectangle are all set again. It is 40 high and reaches over the odd row, whose label is
    // hidden or shrunk to the icon.
    ch.SetBitmap(0)->SetText(text)->SetFrame(true)->SetBackColour(kChBack)->SetRect({19, RowY(r), 76, RowY(r) + 40}, true);
    ch.Show(true);
  } else if (paired) {
    if (!m_bInput && c >= kStereoOutputFirst) {
      ch.Show(false);
    } else {
      // The mask keeps the index inside the four icons; outputs use mode 0.
      const int mode = m_bInput ? GetInputPairMode(c) : 0;
      ch.SetText("")->SetFrame(false)->SetBitmap(kPairIcons[mode & 3], true)->SetRect(kPairIconAt.Offset(0, RowY(r)), true);
      ch.Show(true);
    }
  } else {
    char name[DISPLAY_NAME_SIZE] = {};
    if (sd) {
      if (m_bInput) sd->GetInputChannelName(c, name, nullptr, 0);
      else sd->GetOutputChannelName(c, name, 0);
    }
    ch.SetBitmap(0)->SetText(name)->SetFrame(true)->SetBackColour(kChBack)->SetRect({19, RowY(r), 76, RowY(r) + 20}, true);
    ch.Show(true);
  }
  // The controls: a linked pair's even row takes both rows, its odd row none.
  const bool layoutChanged = force || m_abPaired[s] != static_cast<int>(paired) || m_abLinked[s] != static_cast<int>(linked);
  if (layoutChanged) {
    const bool hidden = linked && c % 2 == 1;
    // A single button in row 0 runs from y 90 to 106, a linked one from 90 to 128, into the second
    // row.
    const int bottom = ButtonY(r) + (linked ? 2 * kRowPitch - 2 : kButtonHigh - 1);
    auto place = [&](CCButton& b, int x, int width) {
      b.SetRect({x, ButtonY(r), x + width - 1, bottom}, true);
      b.Show(!hidden);
    };
    // Visibility has to be read before place, which changes it.
    const bool wasShown = InsertOn(r).IsWindowVisible();
    place(InsertOn(r), m_bInput ? kInputInsertOnX : kOutputInsertOnX, kInsertOnWidth);
    if (!hidden && !wasShown) InsertOn(r).SetText("OFF");
    for (int k = 0; k < kCols; ++k) {
      place(PointButton(r, k), (m_bInput ? kInputPointX : kOutputPointX)[k], kPointWidth);
      if (m_bInput) place(DirectButton(r, k), kDirectX[k], kPointWidth);
    }
  }
  // Only the pair state is stored here. The link state is left for ShowPoints, which still needs
  // the old value.
  m_abPaired[s] = paired;
}

void CFInsertPoint::ShowInsertOnRow(int r) {
  const int c = m_nFirst + r;
  const int on = m_bInput ? GetInputInsertOn(c) : GetOutputInsertOn(c);
  InsertOn(r).SetState(on ? 1 : 0, false);
  InsertOn(r).SetText(on ? "ON" : "OFF");
}

void CFInsertPoint::ShowInsertOns() {
  for (int r = 0; r < kRows; ++r) ShowInsertOnRow(r);
}

void CFInsertPoint::ShowPointRow(int r) {
  const size_t s = static_cast<size_t>(r);
  const int c = m_nFirst + r;
  const int point = ShownPoint(SceneByte(m_bInput ? InputChannelByteAddress(SC_INPUT_INSERT_POINT, c)
                                                  : OutputInsertPointAddress(SC_OUTPUT_INSERT_POINT, c)));
  // Sets the button of the stored point and records it, so that ShowPoints can skip the row while
  // the point stays the same.
  PointButton(r, point).SetState(1, false);
  m_anShownPoint[s] = point;
}

void CFInsertPoint::ShowDirectRow(int r) {
  const size_t s = static_cast<size_t>(r);
  const int button = DirectButtonOf(SceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, m_nFirst + r)));
  DirectButton(r, button).SetState(1, false);
  m_anShownDirect[s] = button;
}

void CFInsertPoint::ShowPoints() {
  for (int r = 0; r < kRows; ++r) {
    const size_t s = static_cast<size_t>(r);
    const int c = m_nFirst + r;
    m_aName[s].SetTextSource(static_cast<uint16_t>(m_bInput ? kInputNameSource : kOutputNameSource), static_cast<uint8_t>(c));
    const bool linked = Linked(c);
    // A hidden row keeps its old recorded point, which may be stale. That does no harm: its link
    // state is stored below even while hidden, so when the row comes back unlinked the difference
    // forces a redraw.
    if (RowShown(r)) {
      const int point = ShownPoint(SceneByte(m_bInput ? InputChannelByteAddress(SC_INPUT_INSERT_POINT, c)
                                                      : OutputInsertPointAddress(SC_OUTPUT_INSERT_POINT, c)));
      if (point != m_anShownPoint[s] || m_abLinked[s] != static_cast<int>(linked)) ShowPointRow(r);
      if (m_bInput) {
        const int button = DirectButtonOf(SceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, c)));
        if (button != m_anShownDirect[s] || m_abLinked[s] != static_cast<int>(linked)) ShowDirectRow(r);
      }
    }
    m_abLinked[s] = linked;
  }
}

void CFInsertPoint::ShowLevel(int r) {
  // A level byte past the table's last row names no text.
  const int level = GetInputDirectOutLevel(m_nFirst + r);
  LevelLabel(r).SetText(level >= 0 && level < static_cast<int>(LevelTextTable.size()) ? LevelTextTable[static_cast<size_t>(level)] : "");
}

void CFInsertPoint::ShowLevels() {
  if (!m_bInput) return;
  for (int r = 0; r < kRows; ++r) ShowLevel(r);
}

void CFInsertPoint::OnPageActivate() {
  m_nCurrentRow = 0;
  // The refresh is forced, so every row is placed again whatever was recorded. Focus can be
  // registered on row 0 because its channel is even and therefore never hidden.
  ShowRows(InsertPointRows().firstRow[m_bInput ? kInputSide : kOutputSide], true);
  GetSkinHost().RegisterPageFocus(&InsertOn(0), 0);
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
}

// ---- Writes -----------------------------------------------------------------------------

void CFInsertPoint::OnCtrlClick(ui::UINT id, int state) {
  int column = 0;
  int r = 0;
  // Ids that are no row button, such as the scroll bar's, are dropped here.
  if (!CellOf(id, column, r)) return;
  const int c = m_nFirst + r;
  if (column == kInsertOnColumn) {
    if (m_bInput) SetInputInsertOn(c, state != 0);
    else SetOutputInsertOn(c, state != 0);
  } else if (column < kCols) {
    if (m_bInput) SetInputInsertPoint(c, column);
    else SetOutputInsertPoint(c, column);
  } else if (m_bInput) {
    // Column 5 is button 0 and writes 4, column 7 is button 2 and writes 1.
    SetInputDirectOutPoint(c, DirectValueOf(column - kCols));
  }
  // Remembered so that the Left key can return from the scroll bar to this row.
  m_nCurrentRow = r;
}

// ---- Scrolling --------------------------------------------------------------------------

void CFInsertPoint::OnVScroll(int code, int position) {
  int first = m_nFirst;
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP: first -= kLineStep; break;
    case ui::SB_LINEDOWN: first += kLineStep; break;
    case ui::SB_PAGEUP: first -= kPageStep; break;
    case ui::SB_PAGEDOWN: first += kPageStep; break;
    case ui::SB_THUMBPOSITION:
      // With the first row at 10, a thumb released at 13 goes to 14 and one released at 7 goes to
      // 6, so a drag by a single row still moves the page.
      first = position;
      // An odd row goes one further the way the thumb went.
      if (first % 2 != 0) first += first > m_nFirst ? 1 : -1;
      break;
    case ui::SB_TOP: first = 0; break;
    case ui::SB_BOTTOM: first = m_nMaxFirst; break;
    default: return;
  }
  first = std::clamp(first, 0, m_nMaxFirst) & ~1;
  // Set even when the first row stays the same, to bring the thumb back from an odd or out of
  // range position.
  m_Scroll.SetPos(first, true);
  if (first != m_nFirst) {
    m_nFirst = first;
    ShowAll(false);
  }
  InsertPointRows().firstRow[m_bInput ? kInputSide : kOutputSide] = static_cast<uint16_t>(first);
  // The rows changed under a fixed focus id, so the focused button may now be in the hidden half
  // of a pair.
  KeepFocusVisible();
}

void CFInsertPoint::KeepFocusVisible() {
  int column = 0;
  int r = 0;
  if (!CellOf(FocusedControlId(), column, r)) return;
  // The lower half of a linked pair hides its buttons: the same button one row down.
  if (!RowShown(r) && r + 1 < kRows) ++r;
  FocusId(ColumnId(column, r));
}

// ---- Data changes -----------------------------------------------------------------------

// Answers whether the parameter asks for a re-layout.
bool CFInsertPoint::OnSceneParam(int param, int c) {
  const int r = c - m_nFirst;
  const bool visible = r >= 0 && r < kRows;
  if (m_bInput) {
    // Pairing is answered before the visibility test, so a channel off the page also asks for a
    // re-layout. OnSceneBitChange narrows this again with its own test.
    if (param == SC_INPUT_PAIR_ON) return true;
    if (!visible) return false;
    if (param == SC_INPUT_INSERT_POINT && RowShown(r)) ShowPointRow(r);
    if (param == SC_INPUT_DIRECT_OUT_POINT && RowShown(r)) ShowDirectRow(r);
    // Needs no RowShown test: each channel keeps its own level label, and LayoutRow does not hide
    // those.
    if (param == SC_INPUT_DIRECT_OUT_LEVEL) ShowLevel(r);
    if (param == SC_INPUT_INSERT_ON && RowShown(r)) ShowInsertOnRow(r);
  } else {
    if (param == SC_MIX_PAIR_ON) return true;
    if (!visible) return false;
    const bool shown = RowShown(r);
    if (param == SC_OUTPUT_INSERT_POINT && shown) ShowPointRow(r);
    if (param == SC_OUTPUT_INSERT_ON && shown) ShowInsertOnRow(r);
  }
  return false;
}

void CFInsertPoint::OnSceneChange(int address, int length) {
  bool relayout = false;
  // Goes through the write byte by byte, since one block can touch many parameters. Single rows
  // are redrawn on the way, but a re-layout is only noted, so a long block costs one ShowAll at
  // the end.
  for (int a = address; a < address + length; ++a) {
    int c = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &c, &index, SCENE_NO_BIT);
    if (param != 0 && OnSceneParam(param, c)) relayout = true;
  }
  if (relayout) ShowAll(false);
}

void CFInsertPoint::OnSceneBitChange(int address, const void* info) {
  const auto* bits = static_cast<const BitChangeInfo*>(info);
  bool relayout = false;
  ForEachChangedBit(*bits, [&](int b) {
    int c = -1;
    int index = -1;
    const int param = SceneAddressToParam(address, &c, &index, b);
    // c starts at -1, so a bit that names no channel counts as off the page.
    const bool visible = c >= m_nFirst && c < m_nFirst + kRows;
    // A pairing bit counts here only for a channel on the page.
    if (param != 0 && OnSceneParam(param, c) && visible) relayout = true;
  });
  if (relayout) ShowAll(false);
}

void CFInsertPoint::OnChannelRefresh(int side, int channel) {
  // Side 0 means inputs; a change on the other side is ignored.
  if ((side == 0) != m_bInput) return;
  if (channel < m_nFirst || channel >= m_nFirst + kRows) return;
  ShowAll(false);
}

void CFInsertPoint::OnSelect(int s) {
  const int channels = m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS;
  if (s < 0 || s >= channels) return;
  // A channel above the rows becomes the top row, one below them the last but one.
  if (s < m_nFirst) ShowRows(s, true);
  else if (s > m_nFirst + kRows - 1) ShowRows(s - (kRows - 2), true);
  int column = 0;
  int r = 0;
  if (!CellOf(FocusedControlId(), column, r)) return;
  // Focus follows the selected channel only if a row button already has it, and stays in the same
  // column. If the channel is the hidden half of a linked pair, the row above takes the focus.
  r = s - m_nFirst;
  if (r < 0 || r >= kRows) return;
  if (!RowShown(r) && r > 0) --r;
  FocusId(ColumnId(column, r));
}

// ---- Keys -------------------------------------------------------------------------------

void CFInsertPoint::FocusId(ui::UINT id) {
  int column = 0;
  int r = 0;
  // The scroll bar's id leaves m_nCurrentRow alone, which is how KeyTarget knows the row to go
  // back to.
  if (CellOf(id, column, r)) m_nCurrentRow = r;
  GetSkinHost().SetFocusId(id);
  FocusControl(*this, id);
}

ui::UINT CFInsertPoint::Vertical(int column, int r, int key) {
  if (key == static_cast<int>(KEY_UP)) {
    for (int q = r - 1; q >= 0; --q)
      if (RowShown(q)) return ColumnId(column, q);
    if (m_nFirst == 0) return 0;
    ShowRows(m_nFirst - kLineStep, false);
    // After scrolling up by two, the nearest new row is row 1. From channel 10 at the top, the
    // page starts at 8 and row 1 is channel 9; if 8 and 9 are linked, row 1 is hidden and row 0
    // takes the focus.
    return ColumnId(column, Linked(m_nFirst) ? 0 : 1);
  }
  for (int q = r + 1; q < kRows; ++q)
    if (RowShown(q)) return ColumnId(column, q);
  if (m_nFirst >= m_nMaxFirst) return 0;
  ShowRows(m_nFirst + kLineStep, false);
  // Scrolling down by two brings in the last two rows. The upper of them holds an even channel, so
  // it is shown whether or not the pair is linked.
  return ColumnId(column, kRows - 2);
}

ui::UINT CFInsertPoint::PageStep(ui::UINT f, int key) {
  int column = 0;
  int r = 0;
  // The result is not tested, because OnCursorKey comes here only with a row button's id.
  CellOf(f, column, r);
  const int channels = m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS;
  const int channel = std::clamp(m_nFirst + r + (key == static_cast<int>(KEY_UP) ? -kRows : kRows), 0, channels - 1);
  // The channel moves by kRows. Going up, it ends in the top pair of rows; going down, the page
  // starts at the pair after the current one, which puts the channel in the bottom pair. From
  // first 0 and row 3 the page starts at 4 and the target is the last row. Near either end the
  // clamps leave it elsewhere on the page.
  int first = key == static_cast<int>(KEY_UP) ? std::max(0, m_nFirst + r - kRows)
                                              : std::min(m_nMaxFirst, m_nFirst + (r & ~1) + 2);
  first &= ~1;
  if (first != m_nFirst) ShowRows(first, false);
  int target = std::clamp(channel - m_nFirst, 0, kRows - 1);
  if (!RowShown(target) && target > 0) --target;
  return ColumnId(column, target);
}

// Answers the id to focus, or 0 for no move. Right runs from INSERT ON through the insert points
// and, on inputs, the direct out buttons to the scroll bar. Shift jumps over the rest of a block:
// Left among the insert points goes to INSERT ON, Left among the direct outs to the last insert
// point, and Right among the direct outs to the scroll bar.
ui::UINT CFInsertPoint::KeyTarget(ui::UINT f, int key, bool shift) {
  const ui::UINT none = 0;
  if (f == INSERT_POINT_SCROLL_ID) {
    if (key != static_cast<int>(KEY_LEFT)) return none;
    int r = m_nCurrentRow;
    if (!RowShown(r) && r > 0) --r;
    // Left from the scroll bar goes to the last column, 9 for inputs and 4 for outputs.
    return ColumnId(m_bInput ? 2 * kCols - 1 : kCols - 1, r);
  }
  int column = 0;
  int r = 0;
  if (!CellOf(f, column, r)) return none;
  switch (key) {
    case static_cast<int>(KEY_UP):
    case static_cast<int>(KEY_DOWN): return Vertical(column, r, key);
    case static_cast<int>(KEY_RIGHT):
      if (column < 0) return ColumnId(0, r);
      if (column < kCols - 1) return ColumnId(column + 1, r);
      if (column == kCols - 1) return m_bInput ? ColumnId(kCols, r) : INSERT_POINT_SCROLL_ID;
      if (column < 2 * kCols - 1 && !shift) return ColumnId(column + 1, r);
      return INSERT_POINT_SCROLL_ID;
    case static_cast<int>(KEY_LEFT):
      if (column < 0) return none;
      if (column < kCols) return column > 0 && !shift ? ColumnId(column - 1, r) : ColumnId(-1, r);
      return column > kCols && !shift ? ColumnId(column - 1, r) : ColumnId(kCols - 1, r);
    default: return none;
  }
}

void CFInsertPoint::OnCursorKey(int key, int shift) {
  const ui::UINT f = FocusedControlId();
  if (f < 2816 || key < static_cast<int>(KEY_UP) || key > static_cast<int>(KEY_LEFT)) return;
  int column = 0;
  int r = 0;
  const bool onButton = CellOf(f, column, r);
  const bool vertical = key == static_cast<int>(KEY_UP) || key == static_cast<int>(KEY_DOWN);
  // Shift value 2 pages, but only up or down from a row button. In other cases any nonzero value
  // is the plain Shift of KeyTarget.
  const ui::UINT target = shift == 2 && onButton && vertical ? PageStep(f, key) : KeyTarget(f, key, shift != 0);
  if (target != 0) FocusId(target);
}

ui::LRESULT CFInsertPoint::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_LABEL_CLICKED: return 0;
    // The high word is read as a signed 16-bit position; OnVScroll uses it for a thumb release
    // only.
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_KEY: OnCursorKey(a, n); return 0;
    case WMU_JOG: {
      const int count = static_cast<int>(static_cast<intptr_t>(wParam));
      // The wheel with Shift steps a page: the key handler's lParam 2.
      if (count != 0) OnCursorKey(static_cast<int>(count >= 1 ? KEY_UP : KEY_DOWN), lParam ? 2 : 0);
      return 0;
    }
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBitChange(a, reinterpret_cast<const void*>(lParam)); return 0;
    case WMU_PAIRING_CHANGED: OnChannelRefresh(a, n); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (!m_bInput) OnSelect(a);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
