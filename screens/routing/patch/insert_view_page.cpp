/*
 * Shows the selected channel, or both halves of its pair, as a signal-flow diagram with live
 * buttons for the insert point, the insert switch and, for inputs, the direct-out tap and level.
 * The selection and the side come from the console setup. The two points and the insert switch are
 * cached in members by the refresh methods and the change handlers, and the paint methods draw the
 * routes from that cache, so it has to be brought up to date before a redraw. Clicks store the new
 * value and call a setter, while the redraw sits in the scene-change handlers. The page owns at
 * most one parameter popup, which takes the keys while it is open.
 */
#include "screens/routing/patch/insert_view_page.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/io/port_lists.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kInputScreen = 16;
constexpr int kScreenMask = 0x7F;
constexpr int kNoPatch = 65535;
constexpr const char* kNoAssign = "NO ASSIGN";
// The output-port sources that name each kind of signal.
constexpr int kInputDirectSource = 112;   // + input channel
constexpr int kOutputInsertSource = 224;  // + output channel
constexpr int kOutputChannelSource = 300; // + output channel
constexpr int kInputInsertReturn = 112;   // + input channel: the input patch channel of its return
constexpr int kOutputInsertReturn = 224;  // + output channel
constexpr int kStereoOutputFirst = OUTPUT_STEREO_FIRST;
constexpr int kHighestPoint = INSERT_VIEW_POINTS - 1;

// Geometry of the flow (row 0 / row 1).
constexpr int kLineY[] = {193, 235};
constexpr int kBlockTop[] = {185, 227};
constexpr int kSendY[] = {73, 93};
constexpr int kLevelY[] = {357, 407};
constexpr int kFaderTop[] = {181, 223};
// Row 1's verticals and turns are moved by 5 pixels so that the two routes of a pair run side by
// side instead of on top of each other: the send of point 0 rises at x 208 for row 0 and at x 213
// for row 1.
constexpr int kRowOffset[] = {0, 5};
constexpr int kBlockW = 47;
constexpr int kBlockH = 17;
constexpr int kPointW = 27;
constexpr int kDirectW = 49;
constexpr int kDirectTop = 291;
constexpr int kDirectBottom = 308;
constexpr int kInputBlockX[] = {76, 146, 261, 362, 463, 564};
constexpr const char* kInputBlockText[] = {"ATT", "HPF", "EQ", "GATE", "COMP", "DELAY"};
// The outputs' EQ, COMP and DELAY stand in the places of the inputs' EQ, GATE and COMP, which lets
// both sides share the same insert point positions.
constexpr int kOutputBlockX[] = {76, 261, 362, 463};
constexpr const char* kOutputBlockText[] = {"ATT", "EQ", "COMP", "DELAY"};
constexpr int kPointX[] = {197, 312, 413, 514, 615};
// What follows each insert point: the next block, the fader, or for the outputs' last point the
// port label. PaintRow ends its line one pixel before this x.
constexpr int kAfterPointX[] = {261, 362, 463, 564, 677};
// Where the insert return joins the row again, between the point's button and the next element:
// for point 0 the button ends at 224, the return lands at 252 and EQ begins at 261.
constexpr int kReturnX[] = {252, 353, 454, 555, 656};
constexpr int kDirectX[] = {211, 614, 666, 718, 110};   // direct-out points 0-4
// Where each direct-out point leaves the row line. Tap 4 lies between ATT and HPF, tap 0 between
// insert point 0 and its return, tap 1 just before the fader, tap 2 between the fader and the ON
// switch, and tap 3 after the switch.
constexpr int kTapX[] = {238, 665, 711, 745, 137};
constexpr int kInputSwitchX = 716;
constexpr int kOutputSwitchX = 592;
constexpr int kInputRowEnd = 770;
constexpr int kOutputArrowX = 676;
constexpr int kRowStart = 13;
constexpr int kFaderX[] = {564, 677};   // output, input
constexpr ui::Rect kInsertOnRect{686, 115, 771, 132};
// The fixed row segments between the elements.
constexpr int kInputSegments[][2] = {{13, 76}, {123, 146}, {193, 197}, {308, 312}, {409, 413},
                                     {510, 514}, {611, 615}, {697, 716}, {736, 770}};
// The first segment runs unbroken from 13 to 197, across the place of the ATT block, because the
// outputs keep that block hidden.
constexpr int kOutputSegments[][2] = {{13, 197}, {308, 312}, {409, 413}, {510, 514}, {584, 592}, {613, 615}};
// The insert send and return.
constexpr int kSendArrowX = 455;
constexpr int kSendEndX = 456;
constexpr int kSendTurnY = 160;        // - o: where the routes of points 3 and 4 turn
constexpr int kSendTurnX = 424;        // + o
constexpr int kReturnStartX = 702;
constexpr int kReturnDownX[] = {733, 722};
constexpr int kReturnArrowY = 114;
constexpr int kReturnLeaveY = 132;
// The direct-out taps and level.
constexpr int kTapHopTop = 234;
constexpr int kTapHopBottom = 237;
constexpr int kTapJogY = 273;          // - o
constexpr int kDirectTurnY = 320;      // - o
constexpr int kDirectTurnX = 589;      // - o
constexpr int kLevelArrowX = 604;
constexpr int kLevelEndX = 605;
constexpr ui::Point kLevelBox[] = {{692, 328}, {692, 378}};
constexpr int kLevelBoxW = 84;
constexpr int kLevelBoxH = 48;
constexpr ui::COLORREF kBoxColour = 0x393939;
constexpr ui::COLORREF kDiagramBack = 0x848484;
constexpr ui::Rect kDiagram{6, 42, 778, 428};

constexpr int kFaderBitmap = 172;
constexpr int kKnobMax = 127;
constexpr int kKnobType = 3;
constexpr int kHeadingFont = 9;
constexpr int kLevelFont = 9;
constexpr int kInputNameFont = 2;
constexpr int kOutputNameFont = 4;
constexpr int kShortNameFont = 3;
constexpr int kPortFont = 0;
constexpr int kInputNameSource = 1;
constexpr int kOutputNameSource = 16;

// Labels of each row, inclusive rectangles (row 0, row 1).
constexpr ui::Rect kNameRect[] = {{8, 146, 72, 162}, {8, 246, 72, 262}};
constexpr ui::Rect kShortRect[] = {{8, 164, 72, 180}, {8, 264, 72, 280}};
constexpr ui::Rect kSourceRect[] = {{80, 164, 190, 180}, {142, 246, 226, 262}};
constexpr ui::Rect kInsertOutRect[] = {{456, 66, 530, 80}, {456, 86, 530, 100}};
constexpr ui::Rect kInsertInRect[] = {{628, 66, 702, 80}, {628, 86, 702, 100}};
constexpr ui::Rect kDirectOutRect[] = {{605, 350, 687, 364}, {605, 400, 687, 414}};
constexpr ui::Rect kOutputPortRect[] = {{677, 186, 772, 200}, {677, 228, 772, 242}};
constexpr ui::Point kKnobAt[] = {{694, 331}, {694, 381}};
constexpr ui::Point kKnobNameAt[] = {{736, 345}, {736, 395}};
constexpr ui::Rect kLevelCaption[] = {{736, 330, 775, 343}, {736, 380, 775, 393}};
constexpr ui::Rect kDbCaption[] = {{756, 360, 775, 373}, {756, 410, 775, 423}};
constexpr int kKnobNameW = 40;
constexpr int kKnobNameH = 14;

struct Heading {
  const char* text;
  ui::Rect rect;
  ui::UINT id;
};
constexpr Heading kHeadings[] = {
    {"INSERT OUT", {457, 52, 529, 66}, CONTROL_ID_NONE},
    {"INSERT IN", {630, 52, 692, 66}, CONTROL_ID_NONE},
    {"INPUT CH", {22, 127, 83, 141}, 2899},
    {"DIRECT OUT", {612, 332, 687, 346}, 2902},
};
constexpr const char* kBlankHeading = "   ";

// A stored point outside 0-4 names no button, no tap and no route.
bool IsPoint(int value) { return value >= 0 && value <= kHighestPoint; }

// Without a data store, or with an address that is not above 0, the answer is 0. That is also a
// valid point number, so callers cannot tell the two apart.
int SceneByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd && address > 0 ? sd->GetSceneByte(address) : 0;
}

// Gives 0 when there is no data store, which Selected then reports as channel 0.
int ConsoleByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}

// The first output port fed by `source`, or "NO ASSIGN".
void OutputPortOf(int source, char* text) {
  const CSystemData* sd = CSystemData::Instance();
  // The default goes in first, so that every early return below leaves a complete text. The buffer
  // must hold DISPLAY_NAME_SIZE characters.
  std::snprintf(text, DISPLAY_NAME_SIZE, "%s", kNoAssign);
  if (!sd) return;
  const int port = sd->FindOutputPatchIndex(source);
  // A port number outside the port table is treated like no port at all, so that no name is looked
  // up for it.
  if (port == kNoPatch || port < 0 || port >= OUTPUT_PORT_COUNT) return;
  int unassigned = 0;
  sd->GetOutputPortName(port, text, &unassigned);
}

void Line(ui::DC& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
  dc.SetPixel(x1, y1, ui::kBlack);   // the end point belongs to the line
}

void Dot(ui::DC& dc, int x, int y) { dc.FillSolidRect({x - 1, y - 1, x + 2, y + 2}, ui::kBlack); }

// One contact cup of the ON switch: the lower half of the ellipse in `box`.
void Cup(ui::DC& dc, const ui::Rect& box) {
  // With y growing downwards, adding the sine gives the lower half, drawn from left to right in 13
  // points. The box {716, 190, 722, 196} has its centre at (719, 193) and radii of 3, so the curve
  // runs from (716, 193) through (719, 196) to (722, 193).
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double rx = (box.right - box.left) / 2.0;
  const double ry = (box.bottom - box.top) / 2.0;
  constexpr int kSteps = 12;
  std::vector<ui::Point> points;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = M_PI * i / kSteps;
    points.push_back({static_cast<int>(std::lround(cx - rx * std::cos(t))), static_cast<int>(std::lround(cy + ry * std::sin(t)))});
  }
  dc.Polyline(points);
  // The last point is set by hand for the same reason as in Line.
  dc.SetPixel(points.back().x, points.back().y, ui::kBlack);
}

// Puts the previous brush back before it returns, so callers can draw on without selecting theirs
// again.
void FillTriangle(ui::DC& dc, ui::Point a, ui::Point b, ui::Point c) {
  const ui::Brush previous = dc.SelectBrush(ui::Brush::Solid(ui::kBlack));
  const ui::Point points[] = {a, b, c};
  dc.Polygon(points, 3);
  dc.SelectBrush(previous);
}

}  // namespace

// The ON switch at (x, y): two contact cups and the open blade.
static void DrawSwitch(ui::DC& dc, int x, int y) {
  Cup(dc, {x, y - 3, x + 6, y + 3});
  Cup(dc, {x + 15, y - 3, x + 21, y + 3});
  // The blade ends above the middle of the right cup without touching it. The drawing does not
  // depend on whether the channel is on.
  Line(dc, x + 6, y - 1, x + 18, y - 6);
}
// Both arrows take the position of their tip, with the body reaching 4 pixels back, so a line that
// ends at the tip runs into the arrow.
static void DrawArrowRight(ui::DC& dc, int x, int y) { FillTriangle(dc, {x - 4, y + 4}, {x - 4, y - 4}, {x, y}); }
static void DrawArrowDown(ui::DC& dc, int x, int y) { FillTriangle(dc, {x, y}, {x - 4, y - 4}, {x + 4, y - 4}); }

CFInsertView::CFInsertView(int function) : m_bInput(function == kInputScreen ? 1 : 0), m_nScreen(function) {}

// The popup was opened with this page as an argument, so it is released first, while the page's
// window still exists.
CFInsertView::~CFInsertView() {
  m_pPopup.reset();
  Destroy();
}

// Takes the side from the console's current function, of which only the low seven bits count. From
// the first activation on, this replaces the side given to the constructor.
void CFInsertView::TakeSide() {
  m_nScreen = ConsoleByte(CS_FUNCTION) & kScreenMask;
  m_bInput = m_nScreen == kInputScreen ? 1 : 0;
}

int CFInsertView::Selected() const { return ConsoleByte(m_bInput ? CS_SELECTED_INPUT : CS_SELECTED_OUTPUT); }

// Guards the methods that turn the selection into scene addresses or names: each side has its own
// channel count, and a selection past it must not be used as an index.
bool CFInsertView::HasChannel() const {
  const int ch = Selected();
  return ch >= 0 && ch < (m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS);
}

// Outputs from the first stereo channel on always count as a pair, while the other channels follow
// their pairing state. Without a valid channel the answer is false, and one row is the most that
// gets used.
bool CFInsertView::Paired() const {
  if (!HasChannel()) return false;
  const int ch = Selected();
  if (m_bInput) return IsInputPairLinked(ch);
  return ch >= kStereoOutputFirst || IsOutputChannelPaired(ch);
}

// For a pair, row 0 is the even channel and row 1 the odd one, whichever half is selected: with 7
// selected the rows are 6 and 7. Unpaired, both rows would give the selected channel, so callers
// leave row 1 out.
int CFInsertView::RowChannel(int row) const { return Paired() ? (Selected() & ~1) + row : Selected(); }

// The same id means different blocks on the two sides, since the row length differs: offset 5 is
// DELAY in row 0 for an input, but EQ in row 1 for an output. KeyTarget and OnBlockClick undo this
// sum with the same row length.
ui::UINT CFInsertView::BlockId(int row, int b) const {
  return INSERT_VIEW_BLOCK_ID + static_cast<ui::UINT>(BlocksPerRow() * row + b);
}

int CFInsertView::OnCreate() {
  // The page of a function other than 16 serves the outputs, whatever the screen says yet.
  const bool input = m_bInput != 0;
  m_TitleBar.Create({6, 5}, this, INSERT_VIEW_TITLE_ID, true, false, TITLE_WIDE, 0, 0);
  // Both rows are always created. RefreshControls and RefreshNames later hide row 1 when the
  // channel is not paired.
  for (int row = 0; row < INSERT_VIEW_ROWS; ++row) CreateRow(row);
  m_InsertOn.Create("INSERT OFF", ui::WS_VISIBLE, kInsertOnRect, this, INSERT_VIEW_ON_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  // The DIRECT buttons, knobs and level captions exist for inputs only, so other methods must
  // check the side before they touch them.
  if (input) {
    for (int p = 0; p < INSERT_VIEW_POINTS; ++p)
      m_aDirect[static_cast<size_t>(p)].Create(
          "DIRECT", ui::WS_VISIBLE | (p == 0 ? WS_GROUP : 0u),
          {kDirectX[p], kDirectTop, kDirectX[p] + kDirectW - 1, kDirectTop + kBlockH - 1}, this,
          INSERT_VIEW_DIRECT_ID + static_cast<ui::UINT>(p), BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
    for (int row = 0; row < INSERT_VIEW_ROWS; ++row) {
      const size_t s = static_cast<size_t>(row);
      CCKnob& knob = m_aKnob[s];
      knob.CreateAt(kKnobAt[row], kKnobNameAt[row], this, INSERT_VIEW_KNOB_ID + static_cast<ui::UINT>(row), kKnobMax, kKnobType,
                    KNOB_BACK_COLOUR, kBoxColour);
      knob.SetNameSize(kKnobNameW, kKnobNameH)->SetNameFont(kLevelFont)->SetCaptions("-\x10\x11", "+10");
      m_aLevelCaption[s].Create("LEVEL", kLevelCaption[row], this, CONTROL_ID_NONE)->SetBackColour(kBoxColour)->SetFont(kLevelFont);
      m_aDbCaption[s].Create("dB", kDbCaption[row], this, CONTROL_ID_NONE)->SetBackColour(kBoxColour)->SetFont(kLevelFont);
    }
  }
  for (int row = 0; row < INSERT_VIEW_ROWS; ++row)
    m_aFader[static_cast<size_t>(row)]
        .Create("", ui::Rect::FromSize(kFaderX[input ? 1 : 0], kFaderTop[row], 20, 24), this,
                INSERT_VIEW_FADER_ID + static_cast<ui::UINT>(row))
        ->SetBitmap(kFaderBitmap, true);
  for (size_t i = 0; i < std::size(kHeadings); ++i) {
    // The first two headings serve both sides. On the outputs the other two are created blank and
    // without their own id, so the array is filled either way.
    const bool own = i < 2 || input;
    m_aHeading[i].Create(own ? kHeadings[i].text : kBlankHeading, kHeadings[i].rect, this, own ? kHeadings[i].id : CONTROL_ID_NONE)
        ->SetBackColour(kDiagramBack)
        ->SetFont(kHeadingFont);
  }
  return 0;
}

void CFInsertView::CreateRow(int row) {
  const bool input = m_bInput != 0;
  const size_t s = static_cast<size_t>(row);
  const int top = kBlockTop[row];
  // Output block 0 is created too, although hidden, so that block numbers and ids stay in step
  // with the position tables: EQ is block 1 there, not 0.
  for (int b = 0; b < BlocksPerRow(); ++b) {
    const int x = (input ? kInputBlockX : kOutputBlockX)[b];
    CCButton& block = Block(row, b);
    block.Create((input ? kInputBlockText : kOutputBlockText)[b], ui::WS_VISIBLE, {x, top, x + kBlockW - 1, top + kBlockH - 1},
                 this, BlockId(row, b), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
    // The outputs have no ATT: it is never shown.
    if (!input && b == 0) block.Show(false);
  }
  // The first button of each row carries the group style, which makes each row a radio group of
  // its own. In one common group, the two rows of a pair could not both show their point.
  for (int k = 0; k < INSERT_VIEW_POINTS; ++k)
    PointButton(row, k).Create("INS", ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u),
                               {kPointX[k], top, kPointX[k] + kPointW - 1, top + kBlockH - 1}, this,
                               INSERT_VIEW_POINT_ID + static_cast<ui::UINT>(INSERT_VIEW_POINTS * row + k), BUTTON_RADIO, true,
                               ui::kWhite, ui::kBlack);
  auto make = [this](CCLabel& l, const ui::Rect& rect, int font) {
    l.Create("", rect, this, CONTROL_ID_NONE)->SetBevel(true)->SetBackColour(0)->SetFont(font);
  };
  make(m_aName[s], kNameRect[row], input ? kInputNameFont : kOutputNameFont);
  make(m_aShortName[s], kShortRect[row], kShortNameFont);
  make(m_aSource[s], kSourceRect[row], kPortFont);
  make(m_aInsertOut[s], kInsertOutRect[row], kPortFont);
  make(m_aInsertIn[s], kInsertInRect[row], kPortFont);
  // One label with two uses: the port of the direct out for an input, the port of the channel
  // itself for an output.
  make(m_aLast[s], input ? kDirectOutRect[row] : kOutputPortRect[row], kPortFont);
}

// ---- Refresh ----------------------------------------------------------------------------

void CFInsertView::ShowInsertOn(int on) {
  // Any non-zero value becomes 1, because OnCtrlClick inverts this member and hands it to the
  // setter.
  m_bInsertOn = on ? 1 : 0;
  m_InsertOn.SetState(m_bInsertOn, false);
  m_InsertOn.SetText(m_bInsertOn ? "INSERT ON" : "INSERT OFF");
}

// One cached point serves both rows, as a pair shares its insert point. A valid point sets only
// its own button and leaves clearing the others to the radio group; an invalid one clears all five
// by hand, so that no old choice stays lit.
void CFInsertView::ShowInsertPoint() {
  const bool paired = Paired();
  for (int row = 0; row < INSERT_VIEW_ROWS; ++row) {
    if (row == 1 && !paired) break;
    if (IsPoint(m_nInsertPoint)) {
      PointButton(row, m_nInsertPoint).SetState(1, false);
    } else {
      for (int k = 0; k < INSERT_VIEW_POINTS; ++k) PointButton(row, k).SetState(0, false);
    }
  }
}

void CFInsertView::ShowDirectPoint() {
  // Works as in ShowInsertPoint, with the single DIRECT group. Only the input side may come here,
  // because the outputs do not create these buttons.
  if (IsPoint(m_nDirectPoint)) {
    DirectButton(m_nDirectPoint).SetState(1, false);
  } else {
    for (int p = 0; p < INSERT_VIEW_POINTS; ++p) DirectButton(p).SetState(0, false);
  }
}

// Each half of a linked pair has a level and a knob of its own, unlike the two points, so the
// value is read for the row's channel and not for the selected one.
void CFInsertView::ShowDirectOutLevel(int row) {
  if (row == 1 && !Paired()) return;
  const int c = RowChannel(row);
  const int level = GetInputDirectOutLevel(c);
  CCKnob& knob = Knob(row);
  knob.SetValue(level);
  // A level past the table's last row names no text.
  knob.SetName(level >= 0 && level < static_cast<int>(LevelTextTable.size()) ? LevelTextTable[static_cast<size_t>(level)] : "");
}

// Fills the cached insert switch and points and sets which row 1 controls are visible. The diagram
// is not redrawn here; callers do that afterwards, once the cache is current.
void CFInsertView::RefreshControls() {
  if (!HasChannel()) return;
  const int ch = Selected();
  const bool paired = Paired();
  const bool input = m_bInput != 0;
  ShowInsertOn(input ? GetInputInsertOn(ch) : GetOutputInsertOn(ch));
  m_TitleBar.ShowChannel(!input, ch, false);
  for (int k = 0; k < INSERT_VIEW_POINTS; ++k) PointButton(1, k).Show(paired);
  // Starts at 1 for the outputs, so that a paired channel does not bring the hidden ATT into view.
  for (int b = input ? 0 : 1; b < BlocksPerRow(); ++b) Block(1, b).Show(paired);
  m_aName[1].Show(paired);
  m_aShortName[1].Show(paired);
  m_aInsertOut[1].Show(paired);
  m_aInsertIn[1].Show(paired);
  m_aLast[1].Show(paired);
  m_aSource[0].Show(input);
  m_aSource[1].Show(input && paired);
  m_nInsertPoint = SceneByte(input ? InputChannelByteAddress(SC_INPUT_INSERT_POINT, ch)
                                   : OutputInsertPointAddress(SC_OUTPUT_INSERT_POINT, ch));
  ShowInsertPoint();
  // What follows touches only controls that exist on the input side.
  if (!input) return;
  m_nDirectPoint = SceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, ch));
  ShowDirectPoint();
  Knob(1).Show(paired);
  m_aLevelCaption[1].Show(paired);
  m_aDbCaption[1].Show(paired);
  ShowDirectOutLevel(0);
  // Needs no test here, since the method returns by itself when row 1 is not in use.
  ShowDirectOutLevel(1);
}

// Fills the names and port texts of the rows in use. It also shows or hides the second fader,
// which RefreshControls does not do, so a change of pairing needs both methods.
void CFInsertView::RefreshNames() {
  if (!HasChannel()) return;
  const CSystemData* sd = CSystemData::Instance();
  const bool input = m_bInput != 0;
  const int rows = Paired() ? 2 : 1;
  for (int row = 0; row < rows; ++row) {
    const size_t s = static_cast<size_t>(row);
    const int c = RowChannel(row);
    char text[DISPLAY_NAME_SIZE] = {};
    if (sd) {
      if (input) sd->GetInputChannelName(c, text, nullptr, 0);
      else sd->GetOutputChannelName(c, text, 0);
    }
    m_aName[s].SetText(text);
    m_aShortName[s].SetTextSource(static_cast<uint16_t>(input ? kInputNameSource : kOutputNameSource), static_cast<uint8_t>(c));
    // Cleared before each lookup that may be skipped; otherwise the text of the previous label
    // would appear in this one.
    text[0] = '\0';
    if (sd && input) sd->GetInputPatchName(c, text);
    m_aSource[s].SetText(text);
    // An input's insert send has the channel number itself as its source, with no offset. For
    // input index 5 the send is output source 5 and the direct out is source 117. The return is
    // 117 as well, but that number counts input patch channels, a different list.
    OutputPortOf(input ? c : kOutputInsertSource + c, text);
    m_aInsertOut[s].SetText(text);
    text[0] = '\0';
    if (sd) sd->GetInputPatchName((input ? kInputInsertReturn : kOutputInsertReturn) + c, text);
    m_aInsertIn[s].SetText(text);
    OutputPortOf((input ? kInputDirectSource : kOutputChannelSource) + c, text);
    m_aLast[s].SetText(text);
  }
  m_aFader[1].Show(rows == 2);
}

// The parent's area under the diagram is redrawn at once, then the page itself is marked. The
// rectangle is moved by the window's own origin: with the window at (100, 50), {6, 42, 778, 428}
// becomes {106, 92, 878, 478}.
void CFInsertView::RedrawDiagram() {
  if (ui::Window* parent = GetParent()) {
    const ui::Rect r = kDiagram.Offset(GetWindowRect().left, GetWindowRect().top);
    parent->InvalidateRect(r, true);
    parent->UpdateWindow();
  }
  Invalidate(true);
}

void CFInsertView::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  // The side has to be settled first, because both refresh methods choose their channel, addresses
  // and labels by it.
  TakeSide();
  RefreshControls();
  RefreshNames();
  // The diagram follows what was just read, not what the page showed when it came up.
  Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 0);
}

// ---- Writes and popups -------------------------------------------------------------------

void CFInsertView::OnCtrlClick(ui::UINT id) {
  if (!HasChannel()) return;
  const int ch = Selected();
  const bool input = m_bInput != 0;
  // The DIRECT range is tested on the input side only, where those buttons exist.
  if (input && id >= INSERT_VIEW_DIRECT_ID && id < INSERT_VIEW_DIRECT_ID + INSERT_VIEW_POINTS) {
    m_nDirectPoint = static_cast<int>(id - INSERT_VIEW_DIRECT_ID);
    SetInputDirectOutPoint(ch, m_nDirectPoint);
  } else if (id >= INSERT_VIEW_POINT_ID && id < INSERT_VIEW_POINT_ID + 2 * INSERT_VIEW_POINTS) {
    // The remainder drops the row, so both rows of a pair set the same shared point: offset 7 is
    // row 1, point 2. The setter is given the selected channel, not the channel of the row that
    // was clicked.
    m_nInsertPoint = static_cast<int>(id - INSERT_VIEW_POINT_ID) % INSERT_VIEW_POINTS;
    if (input) SetInputInsertPoint(ch, m_nInsertPoint);
    else SetOutputInsertPoint(ch, m_nInsertPoint);
  } else if (id == INSERT_VIEW_ON_ID) {
    // Only the cached state turns here. The button's text and the diagram follow in
    // OnSceneBitChange, when the changed bit is reported.
    m_bInsertOn = !m_bInsertOn;
    if (input) SetInputInsertOn(ch, m_bInsertOn);
    else SetOutputInsertOn(ch, m_bInsertOn);
  } else if (id >= INSERT_VIEW_BLOCK_ID && id < INSERT_VIEW_BLOCK_ID + static_cast<ui::UINT>(2 * BlocksPerRow())) {
    OnBlockClick(static_cast<int>(id - INSERT_VIEW_BLOCK_ID));
  }
}

// Takes the block's offset over both rows. For a pair the row decides the channel: with input 7
// selected, offset 3 opens GATE for channel 6 and offset 9 opens it for channel 7.
void CFInsertView::OnBlockClick(int b) {
  // One popup at a time: further clicks are dropped until OnPopupResult has cleared the kind.
  if (m_nOpenPopup != INSERT_POPUP_NONE) return;
  const int n = BlocksPerRow();
  int channel = Selected();
  if (Paired()) channel = b < n ? (channel & ~1) : (channel | 1);
  constexpr ui::Rect kDynamicsRect{0, 0, 770, 454};
  InsertViewPopupRequest request{INSERT_POPUP_NONE, nullptr, kDynamicsRect, 0, channel};
  if (m_bInput) {
    // The first three input blocks, ATT, HPF and EQ, share a single popup.
    switch (b % n) {
      case 0:
      case 1:
      case 2: request.kind = INSERT_POPUP_INPUT_EQ; break;
      case 3: request = {INSERT_POPUP_DYNAMICS, "INPUT GATE PARAMETER", kDynamicsRect, 0, channel}; break;
      case 4: request = {INSERT_POPUP_DYNAMICS, "INPUT COMP PARAMETER", kDynamicsRect, 2, channel}; break;
      default: request = {INSERT_POPUP_DELAY, "INPUT DELAY PARAMETER", kDynamicsRect, 0, channel}; break;
    }
  } else {
    switch (b % n) {
      case 0: return;   // the hidden ATT
      case 1: request.kind = INSERT_POPUP_OUTPUT_EQ; break;
      case 2: request = {INSERT_POPUP_DYNAMICS, "OUTPUT COMP PARAMETER", kDynamicsRect, 2, channel}; break;
      default: request = {INSERT_POPUP_DELAY, "OUTPUT DELAY PARAMETER", kDynamicsRect, 0, channel}; break;
    }
  }
  std::unique_ptr<ui::Window> popup = InsertViewPopupSlot::Get().OpenPopup(this, request);
  // Nothing opened (not built yet, or three popups open): no pointer and no kind.
  if (!popup) return;
  // Pointer and kind are set together, and only after the popup has opened. A kind without a popup
  // would block every later click on a block.
  m_pPopup = std::move(popup);
  m_nOpenPopup = request.kind;
}

// Accepts the two knob ids only. For a linked pair, knob 0 writes the even channel and knob 1 the
// odd one, whichever half is selected: with 7 selected they write 6 and 7. Unlinked, the selected
// channel is written.
void CFInsertView::OnCtrlValue(ui::UINT id, int value) {
  if (!m_bInput || !HasChannel() || (id != INSERT_VIEW_KNOB_ID && id != INSERT_VIEW_KNOB_ID + 1)) return;
  int channel = Selected();
  if (IsInputPairLinked(channel)) channel = id == INSERT_VIEW_KNOB_ID ? (channel & ~1) : (channel | 1);
  SetInputDirectOutLevel(channel, value & 0xFF);
}

void CFInsertView::OnPopupResult(ui::WPARAM wParam) {
  // Only a result of 0 ends the popup; with other values it stays open and keeps its place.
  if (wParam != 0) return;
  m_pPopup.reset();
  m_nOpenPopup = INSERT_POPUP_NONE;
}

// Tells whether a popup was there to take the message. WindowProc uses the answer to decide
// whether a key moves the page's own focus.
bool CFInsertView::ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (!m_pPopup) return false;
  m_pPopup->SendMessage(msg, wParam, lParam);
  return true;
}

// ---- Data changes -----------------------------------------------------------------------

void CFInsertView::OnSelect(bool output, int channel) {
  // The two flags are equal exactly when the message is for the other side: an output selection on
  // the input page, or an input selection on the output page.
  if (output == (m_bInput != 0)) return;
  m_TitleBar.ShowChannel(output, channel, false);
  // The refresh reads the selection from the console setup, not from the argument, so the setup
  // must already hold the new channel when this message arrives.
  RefreshControls();
  RefreshNames();
  RedrawDiagram();
}

void CFInsertView::OnPairingChanged(int side, int channel) {
  if (side != 0 && side != 1) return;
  const int s = ConsoleByte(side == 0 ? CS_SELECTED_INPUT : CS_SELECTED_OUTPUT);
  // Goes on only if the selected channel is one half of the reported pair: a report for 6 or for 7
  // matches a selection of 6 or 7.
  if ((channel & 0xFE) != s && (channel | 1) != s) return;
  RefreshNames();
  RefreshControls();
  RedrawDiagram();
}

void CFInsertView::OnSceneChange(int address, int length) {
  const bool input = m_bInput != 0;
  const int s = Selected();
  bool marked = false;
  bool pairing = false;
  // One message can cover many parameters, so each byte is traced back to its parameter and
  // channel. Redraw and pairing are only noted in the loop and carried out once after it, however
  // many bytes match.
  for (int a = address; a < address + length; ++a) {
    int c = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &c, &index, SCENE_NO_BIT);
    if (input && param == SC_INPUT_INSERT_POINT && c == s) {
      m_nInsertPoint = SceneByte(a);
      ShowInsertPoint();
      marked = true;
    } else if (input && param == SC_INPUT_DIRECT_OUT_POINT && c == s) {
      m_nDirectPoint = SceneByte(a);
      ShowDirectPoint();
      marked = true;
    } else if (input && param == SC_INPUT_DIRECT_OUT_LEVEL) {
      // A level changes only a knob and its text, not the routes, so this branch asks for no
      // redraw. In a linked pair each half updates its own row, even if the other half is
      // selected.
      if (IsInputPairLinked(s)) {
        if (c == (s & ~1)) ShowDirectOutLevel(0);
        if (c == (s & ~1) + 1) ShowDirectOutLevel(1);
      } else if (c == s) {
        ShowDirectOutLevel(0);
      }
    } else if (!input && param == SC_OUTPUT_INSERT_POINT && c == (s >= kStereoOutputFirst ? (s & ~1) : s)) {
      // For a stereo output the condition above compares with the even channel of the pair, even
      // when the odd one is selected.
      m_nInsertPoint = SceneByte(a);
      ShowInsertPoint();
      marked = true;
    } else if ((input && param == SC_INPUT_PAIR_ON) || (!input && param == SC_MIX_PAIR_ON)) {
      pairing = true;
    }
  }
  // A pairing change counts for any channel here, and it may add or remove row 1, so the texts,
  // the controls and the diagram are all brought up to date.
  if (pairing) {
    RefreshNames();
    RefreshControls();
    marked = true;
  }
  if (marked) RedrawDiagram();
}

void CFInsertView::OnSceneBitChange(int address, const void* info) {
  // The pointer is used without a test, so the sender must pass a valid BitChangeInfo.
  const auto* bits = static_cast<const BitChangeInfo*>(info);
  const CSystemData* sd = CSystemData::Instance();
  const bool input = m_bInput != 0;
  const int s = Selected();
  // For a stereo output the insert switch is looked up under the even channel, so a selected odd
  // half is mapped to it before comparing.
  const int own = !input && s >= kStereoOutputFirst ? (s & ~1) : s;
  bool marked = false;
  ForEachChangedBit(*bits, [&](int b) {
    int c = -1;
    int index = -1;
    const int param = SceneAddressToParam(address, &c, &index, b);
    if ((input && param == SC_INPUT_INSERT_ON) || (!input && param == SC_OUTPUT_INSERT_ON)) {
      // Leaves the lambda for this bit only; the remaining changed bits are still handled.
      if (c != own) return;
      ShowInsertOn(sd ? sd->GetSceneBit(address, b) : 0);
      marked = true;
    } else if ((input && param == SC_INPUT_PAIR_ON) || (!input && param == SC_MIX_PAIR_ON)) {
      marked = true;
      // Any pairing bit of this side causes a redraw, but controls and names are read again only
      // when the pair contains the selected channel.
      if ((c & ~1) == (s & ~1)) {
        RefreshNames();
        RefreshControls();
      }
    }
  });
  // The popup gets this message from here, whatever its kind, so WindowProc must not forward it a
  // second time.
  if (m_pPopup) m_pPopup->SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(info));
  if (marked) RedrawDiagram();
}

void CFInsertView::OnPatchChange(int address, int length) {
  const int s = Selected();
  const bool input = m_bInput != 0;
  // For a pair, a patch change of either half counts, since both rows show their own port texts.
  const bool paired = Paired();
  // Does the word of channel c of the block count for the selected channel (or its pair)?
  auto ours = [&](int c) { return c == s || (paired && (c & ~1) == (s & ~1)); };
  bool refresh = false;
  // Words two bytes at a time, only within the range; an odd length's last byte stands for
  // its word.
  for (int w = address - (address & 1); w < address + length; w += 2) {
    // Any change in the output ports matters, whichever channel it concerns: the labels name the
    // first port fed by a source, and every port can alter that search.
    if (w >= PATCH_OUTPUT_PORTS && w < PATCH_END) refresh = true;
    // Half the byte distance from the start of the block is the channel: a word 14 bytes in
    // belongs to channel 7.
    if (input && w >= PATCH_INPUT_SOURCES && w < PATCH_INPUT_INSERTS && ours((w - PATCH_INPUT_SOURCES) / 2)) refresh = true;
    if (input && w >= PATCH_INPUT_INSERTS && w < PATCH_OUTPUT_INSERTS && ours((w - PATCH_INPUT_INSERTS) / 2)) refresh = true;
    if (!input && w >= PATCH_OUTPUT_INSERTS && w < PATCH_SPECIAL_WORDS && ours((w - PATCH_OUTPUT_INSERTS) / 2)) refresh = true;
  }
  // Patching changes only the texts. The routes do not depend on it, so the diagram is not
  // redrawn.
  if (refresh) RefreshNames();
}

// ---- Drawing ----------------------------------------------------------------------------

void CFInsertView::OnPaint() {
  ui::PaintDC dc(this);
  // The whole background is filled before the channel test, so that without a valid channel no old
  // routes remain. WindowProc suppresses the normal erase, which makes this the only clearing of
  // the diagram.
  dc.FillSolidRect(kDiagram, kDiagramBack);
  if (!HasChannel()) return;
  // Selected once for all rows; the line helpers below draw with whatever pen is current.
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  const int rows = Paired() ? 2 : 1;
  for (int row = 0; row < rows; ++row) PaintRow(dc, row);
}

void CFInsertView::PaintRow(ui::DC& dc, int row) {
  const int y = kLineY[row];
  const int o = kRowOffset[row];
  const bool input = m_bInput != 0;
  const bool on = m_bInsertOn != 0;
  const bool point = IsPoint(m_nInsertPoint);
  Dot(dc, kRowStart, y);
  if (input) {
    for (const auto& seg : kInputSegments) Line(dc, seg[0], y, seg[1], y);
    DrawSwitch(dc, kInputSwitchX, y);
    Dot(dc, kInputRowEnd, y);
    PaintDirectRoute(dc, row, y, o);
    // With the insert on at point 0, the row is broken from the button at 224 to the return at
    // 252, yet tap 0 sits inside that gap at 238. This short line keeps the tap joined to the
    // button. Row 1 uses 233 and 247.
    if (point && m_nInsertPoint == 0 && on) Line(dc, kPointX[0] + kPointW, y, kTapX[0] - o, y);
  } else {
    for (const auto& seg : kOutputSegments) Line(dc, seg[0], y, seg[1], y);
    DrawSwitch(dc, kOutputSwitchX, y);
    DrawArrowRight(dc, kOutputArrowX, y);
  }
  PaintInsertRoute(dc, row, y, o);
  // The row after each insert point button; the inserted point's is broken between the
  // button and its return.
  for (int k = 0; k < INSERT_VIEW_POINTS; ++k) {
    // For point 1 in row 0 the line normally starts at the button's end, 339. With the insert on
    // it starts at the return, 353, and the gap shows that the signal takes the detour.
    const int from = point && on && k == m_nInsertPoint ? kReturnX[k] - o : kPointX[k] + kPointW;
    Line(dc, from, y, kAfterPointX[k] - 1, y);
  }
}

void CFInsertView::PaintInsertRoute(ui::DC& dc, int row, int y, int o) {
  if (!IsPoint(m_nInsertPoint)) return;
  const int k = m_nInsertPoint;
  const int sendY = kSendY[row];
  const int x = kPointX[k] + 11 + o;
  const int top = kBlockTop[row];
  // Points 0 to 2 lie left of the INSERT OUT label, so their send goes straight up and then right.
  // Points 3 and 4 start at x 525 and 626, beyond the label's left edge at 456. Their send turns
  // at y 160, runs back to x 424 and enters from the left like the others.
  if (k <= 2) {
    Line(dc, x, top - 1, x, sendY);
    Line(dc, x, sendY, kSendEndX, sendY);
  } else {
    Line(dc, x, top - 1, x, kSendTurnY - o);
    Line(dc, x, kSendTurnY - o, kSendTurnX + o, kSendTurnY - o);
    Line(dc, kSendTurnX + o, kSendTurnY - o, kSendTurnX + o, sendY);
    Line(dc, kSendTurnX + o, sendY, kSendEndX, sendY);
  }
  DrawArrowRight(dc, kSendArrowX, sendY);
  // The return from the INSERT IN label into the INSERT ON button.
  const int downX = kReturnDownX[row];
  Line(dc, kReturnStartX, sendY, downX, sendY);
  Line(dc, downX, sendY, downX, kReturnArrowY);
  DrawArrowDown(dc, downX, kReturnArrowY);
  // With the insert off, the return ends at the INSERT ON button. The part from the button back
  // into the row is drawn only while it is on.
  if (!m_bInsertOn) return;
  const int backX = kReturnX[k] - o;
  // For point 0 in row 0 this runs from (733, 133) down to y 160, left to x 252 and down to the
  // row at y 193.
  Line(dc, downX, kReturnLeaveY + 1, downX, kSendTurnY - o);
  Line(dc, downX, kSendTurnY - o, backX, kSendTurnY - o);
  Line(dc, backX, kSendTurnY - o, backX, y);
  // Row 0's tap line leaves a gap at 234 to 237 to hop over row 1. With the insert on at point 0,
  // row 1 is itself broken at that x, so there is nothing to hop over and the gap is closed. This
  // works because row 0 has been painted already.
  if (m_bInput && k == 0 && row == 1) Line(dc, kTapX[0], kTapHopTop - 1, kTapX[0], kTapHopBottom + 1);
}

void CFInsertView::PaintDirectRoute(ui::DC& dc, int row, int y, int o) {
  const bool twoRows = Paired();
  // All five taps are drawn down to their buttons whichever is chosen. Only the chosen one goes on
  // from its button to the level.
  for (int p = 0; p < INSERT_VIEW_POINTS; ++p) {
    const int tap = kTapX[p] - o;
    const int buttonX = kDirectX[p] + 27 - o;
    Dot(dc, tap, y);
    int jogY = kTapJogY - o;
    if (row == 0 && twoRows) {
      // Hop over row 1's line.
      Line(dc, tap, y, tap, kTapHopTop);
      Line(dc, tap, kTapHopBottom, tap, jogY);
    } else {
      Line(dc, tap, y, tap, jogY);
    }
    // Tap 1 of row 0, for example, drops from (665, 193) to y 273, goes left to x 641 and down to
    // the top of its button.
    Line(dc, tap, jogY, buttonX, jogY);
    Line(dc, buttonX, jogY, buttonX, kDirectTop - 1);
  }
  if (!IsPoint(m_nDirectPoint)) return;
  const int p = m_nDirectPoint;
  const int x = kDirectX[p] + 27 - o;
  const int levelY = kLevelY[row];
  // Buttons 0 and 4 stand left of the level arrow, so one bend is enough. The other three stand
  // right of it, so their route turns left at y 320, passes the arrow's x and comes in from x 589,
  // the same direction as the rest.
  if (p == 0 || p == 4) {
    Line(dc, x, kDirectBottom, x, levelY);
    Line(dc, x, levelY, kLevelEndX, levelY);
  } else {
    Line(dc, x, kDirectBottom, x, kDirectTurnY - o);
    Line(dc, x, kDirectTurnY - o, kDirectTurnX - o, kDirectTurnY - o);
    Line(dc, kDirectTurnX - o, kDirectTurnY - o, kDirectTurnX - o, levelY);
    Line(dc, kDirectTurnX - o, levelY, kLevelEndX, levelY);
  }
  DrawArrowRight(dc, kLevelArrowX, levelY);
  const ui::Point box = kLevelBox[row];
  dc.FillSolidRect(ui::Rect::FromSize(box.x, box.y, kLevelBoxW, kLevelBoxH), kBoxColour);
}

ui::LRESULT CFInsertView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as done, since OnPaint fills the diagram area itself.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelect(false, a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelect(true, a); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_AREA_SCENE:
      OnSceneChange(a, n);
      // The page handles the change first, then passes it on. The range test needs the popup kinds
      // from input EQ to delay to be consecutive numbers.
      if (m_nOpenPopup >= INSERT_POPUP_INPUT_EQ && m_nOpenPopup <= INSERT_POPUP_DELAY) ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBitChange(a, reinterpret_cast<const void*>(lParam)); return 0;
    case WMU_AREA_PATCH: OnPatchChange(a, n); return 0;
    case WMU_AREA_COMMON_SETUP:
      // Of the popups, only the delay one is told about changes in the common setup.
      if (m_nOpenPopup == INSERT_POPUP_DELAY) ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_KEY:
      // An open popup takes every key, so the focus on the page behind it does not move.
      if (!ForwardToPopup(msg, wParam, lParam)) MoveFocus(a);
      return 0;
    // The page has no use for the jog itself; without a popup the message has no effect.
    case WMU_JOG: ForwardToPopup(msg, wParam, lParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
