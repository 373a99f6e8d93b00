/*
 * Shows and edits the Tracking area of the data store, which holds one ON bit and one signed fader
 * offset per channel, except that a stereo input shares one ON bit between two offsets.
 * ShowDisplayMode puts the channels of the DISPLAY SELECT choice on shared strips in blocks, and
 * records the first channel of each block so that later lookups can go from channel to strip. A
 * click or fader move goes from control id through DecodeControlId to a store address and is
 * written there without touching the strip. Changed addresses arrive as area messages, and
 * OnAreaTracking works back from address to control. STEREO and DCA have fixed strips, so they are
 * refreshed apart from the blocks.
 */
#include "screens/scene/tracking_recall.h"

#include <cstdio>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/display_name_tables.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

// Tracking area fields.
constexpr int kTrackOn = 0;
constexpr int kTrackOffsetLock = 2;
// ON flags are packed eight to a byte with channel 0 in bit 0, while offsets take a whole signed
// byte per channel. Input 44 has index 43, so its ON flag is byte 32 + 5 = 37, bit 3, and its
// offset is byte 64 + 43 = 107.
constexpr int kTrackInputOn = 32;
constexpr int kTrackStereoInputOn = 44;
// Lies inside the ON block but belongs to none of the strips, so SetAllTracking carries its value
// through unchanged.
constexpr int kTrackKeptByte = 45;
constexpr int kTrackMixOn = 46;
constexpr int kTrackStereoOn = 52;
constexpr int kTrackMatrixOn = 53;
constexpr int kTrackDcaOn = 56;
constexpr int kTrackDcaHighOn = 57;
constexpr int kTrackInputOffset = 64;
constexpr int kTrackStereoInputOffset = 160;
constexpr int kTrackMixOffset = 176;
constexpr int kTrackStereoOffset = 224;
constexpr int kTrackMatrixOffset = 226;
constexpr int kTrackDcaOffset = 250;
constexpr int kTrackOnBlockBytes = 26;   // 32-57
// Console Setup A: the arrangement of the input blocks.
constexpr int kTrackBlockLayoutByte = 259;
constexpr int kTrackBlockLayoutBit = 4;
// Read from Common Setup, not from Console Setup A. The value is handed to PairModeChannel and
// PairModeNumbering to convert between a shown input number and its channel.
constexpr int kTrackNumberingByte = CM_PAIR_MODE;

constexpr int kTrackMonoInputs = 96;
constexpr int kTrackBlockStrips = 12;
constexpr int kTrackRowStrips = 24;
constexpr int kTrackMixes = 48;
constexpr int kTrackMatrices = 24;
constexpr int kTrackPitch = 19;
// Highest first channel that still leaves a full block of 12 within the 96 mono inputs: 84 + 12 =
// 96. The pair limit below does the same for blocks of two among eight stereo inputs.
constexpr int kTrackFirstLimit = 84;
constexpr int kTrackPairFirstLimit = 6;
// Negative on purpose: the fill methods reject it and the lookups skip it, so a hidden block
// cannot match a channel.
constexpr int kTrackHiddenBlock = -100;

// DecodeControlId depends on these runs being contiguous. The top row starts 24 ids after the main
// row, so one offset from kTrackMainOn covers both rows and also indexes m_Main. Every fader id
// must stay above every strip button id, because id >= kTrackMainFader is what tells the two
// apart.
constexpr ui::UINT kTrackMainOn = 1546, kTrackTopOn = 1570, kTrackPairOn = 1594, kTrackStereoOnId = 1602,
                   kTrackDcaOnId = 1604;
constexpr ui::UINT kTrackMainFader = 1616, kTrackTopFader = 1640, kTrackPairFader = 1664, kTrackStereoFader = 1672,
                   kTrackDcaFader = 1674;

constexpr ui::COLORREF kTrackDark = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kTrackInputText = ui::RGB(128, 255, 255);
constexpr ui::COLORREF kTrackBusText = ui::RGB(255, 128, 0);
constexpr ui::COLORREF kTrackStripeLight = ui::RGB(143, 143, 143);
constexpr ui::COLORREF kTrackStripeDark = ui::RGB(111, 111, 111);
constexpr ui::COLORREF kTrackBoxGrey = ui::RGB(115, 115, 115);
constexpr int kTrackFaderPicture = 803;
constexpr int kTrackScalePicture = 798;

// Blocks 0 and 1 are the left and right halves of the bottom row, blocks 2 and 3 those of the top
// row. The block tables and the strip numbers in m_Main use this same order.
constexpr ui::Point kTrackBlockOrigins[4] = {{19, 269}, {269, 269}, {19, 104}, {269, 104}};
constexpr ui::Point kTrackPairOrigin{535, 104};
constexpr ui::Point kTrackStereoOrigin{725, 104};
constexpr ui::Point kTrackDcaOrigin{535, 269};
constexpr ui::Rect kTrackTopPanel{8, 104, 508, 269};
constexpr ui::Rect kTrackBottomPanel{8, 269, 508, 432};
constexpr ui::Rect kTrackPairPanel{510, 104, 698, 267};
constexpr ui::Rect kTrackStereoPanel{700, 104, 774, 267};
constexpr ui::Rect kTrackDcaPanel{510, 269, 774, 432};
constexpr ui::Rect kTrackDisplayRects[TRACKING_DISPLAY_COUNT] = {
    {197, 45, 254, 81}, {255, 45, 312, 81}, {313, 45, 370, 81}, {373, 45, 430, 81}, {431, 45, 488, 81}};
constexpr const char* kTrackDisplayTexts[TRACKING_DISPLAY_COUNT] = {"INPUT\n[PANEL]", "INPUT\n[1-48]", "INPUT\n[49-96]", "MIX",
                                                                    "MATRIX"};
// Scale labels beside the bottom main row, the top main row, the stereo inputs, STEREO and DCA.
constexpr ui::Rect kTrackScaleRects[TR_SCALE_LABELS] = {
    {249, 325, 265, 406}, {249, 160, 265, 241}, {515, 160, 531, 241}, {705, 160, 721, 241}, {515, 325, 531, 406}};
// Positions in kTrackScaleRects of the two labels that LayOut hides together with their panels.
constexpr int kTrackScaleTop = 1;
constexpr int kTrackScalePairs = 2;

// Rows: DISPLAY SELECT choice, then the first channel of blocks 0-3 with Console Setup A byte
// 259 bit 4 set and clear, and the first stereo input of blocks 4 and 5.
struct TrackingBlockRow {
  int set[4];
  int clear[4];
  int pairs[2];
};
// With the bit set, inputs run along the rows: 1-24 at the bottom and 25-48 above. With it clear
// they run in columns: 1-12 at bottom left with 13-24 above, then 25-36 at bottom right with 37-48
// above. MIX and MATRIX have equal set and clear rows, so the bit does not move them. First
// channels must be multiples of 12, and first stereo inputs even, because the lookups take the
// place in a block from a remainder.
constexpr TrackingBlockRow kTrackingBlocks[TRACKING_DISPLAY_COUNT] = {
    {{0, 12, 24, 36}, {0, 24, 12, 36}, {0, 2}},
    {{0, 12, 24, 36}, {0, 24, 12, 36}, {0, 2}},
    {{48, 60, 72, 84}, {48, 72, 60, 84}, {4, 6}},
    {{12, 36, 0, 24}, {12, 36, 0, 24}, {kTrackHiddenBlock, kTrackHiddenBlock}},
    {{0, 12, kTrackHiddenBlock, kTrackHiddenBlock}, {0, 12, kTrackHiddenBlock, kTrackHiddenBlock}, {kTrackHiddenBlock, kTrackHiddenBlock}},
};

// Needs the three input choices to stay adjacent in the enumeration.
bool IsInputChoice(int mode) { return mode >= TRACKING_INPUT_PANEL && mode <= TRACKING_INPUT_49_96; }

CSystemData* TrackStore() { return CSystemData::Instance(); }
// Without a store the read gives 0, so the page shows its controls as off and unlocked.
int TrackBit(int address, int bit) { return TrackStore() ? TrackStore()->GetTrackingBit(address, bit) : 0; }
// The cast to int8_t restores the sign of the stored byte: 236 reads back as -20. OnFaderChanged
// does the opposite with its 0xFF mask.
int TrackOffset(int address) { return TrackStore() ? static_cast<int8_t>(TrackStore()->GetTrackingByte(address)) : 0; }

// Builds one strip as a 19-pixel column with the name on top, then the ON button, then the fader.
// Place k counts from the left of the block. The strip's channel index is not set here; for the
// main strips FillBlock does that later.
void CreateStripParts(CFTrackingRecall::TrackingStrip& s, ui::Window* page, ui::Point origin, int k, ui::UINT onId,
                      ui::UINT faderId, const char* name, ui::COLORREF colour) {
  const int x = origin.x + kTrackPitch * k;
  s.name.Create(name, {x, origin.y + 21, x + 19, origin.y + 35}, page, 0)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetTextColour(colour)
      ->SetBackColour(kTrackDark);
  s.on.Create("-", ui::WS_VISIBLE, {x, origin.y + 36, x + 18, origin.y + 54}, page, onId, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  s.fader.Create({x, origin.y + 56}, page, faderId, k % 2 == 1, GEQ_FADER_FINE);
}

void ShowOn(CCButton& b, int v) {
  b.SetState(v, false);
  b.SetText(v ? "ON" : "-");
}

}  // namespace

// Indexed by the kind that DecodeControlId returns. Kinds 0-5 are the bottom and top rows of the
// three input choices, 6 the stereo input pairs, 7 and 8 the two MIX rows, 9 MATRIX, 10 STEREO and
// 11 DCA. Several kinds share the same ids because they share the same physical strips. The last
// row, kind 12, stands for the page's own buttons and has no strip ids.
const TrackingControlIds TrackingControlIdTable[TRACKING_KIND_COUNT] = {
    {kTrackMainOn, kTrackMainFader}, {kTrackTopOn, kTrackTopFader},         {kTrackMainOn, kTrackMainFader},
    {kTrackTopOn, kTrackTopFader},   {kTrackMainOn, kTrackMainFader},       {kTrackTopOn, kTrackTopFader},
    {kTrackPairOn, kTrackPairFader}, {kTrackMainOn, kTrackMainFader},       {kTrackTopOn, kTrackTopFader},
    {kTrackMainOn, kTrackMainFader}, {kTrackStereoOnId, kTrackStereoFader}, {kTrackDcaOnId, kTrackDcaFader},
    {0, 0},
};

// The choice lives in a function-local static, so it outlasts the page object and a newly created
// page opens on the display last chosen.
TrackingDisplayMemory& TrackingDisplaySelect() {
  static TrackingDisplayMemory memory;
  return memory;
}

CFTrackingRecall::CFTrackingRecall() = default;
// The window is destroyed in the body because the member controls are destructed only after it, so
// they still exist while their parent goes away.
CFTrackingRecall::~CFTrackingRecall() { Destroy(); }

int CFTrackingRecall::OnCreate() {
  m_TrackingLabel.Create("TRACKING RECALL", {18, 17, 133, 27}, this, 0)->SetFont(PAIR_FONT1_WHITE);
  m_Tracking.Create("DISABLE", ui::WS_VISIBLE, {37, 36, 110, 78}, this, TR_TRACKING_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  m_DisplayLabel.Create("DISPLAY SELECT", {194, 31, 492, 41}, this, 0)->SetFont(PAIR_FONT1_WHITE);
  for (int n = 0; n < TRACKING_DISPLAY_COUNT; ++n)
    m_Display[static_cast<size_t>(n)].Create(kTrackDisplayTexts[n], ui::WS_VISIBLE, kTrackDisplayRects[n], this,
                                             TR_DISPLAY_FIRST_ID + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite,
                                             ui::kBlack);
  m_SetAll.Create("SET ALL", ui::WS_VISIBLE, {508, 16, 596, 34}, this, TR_SET_ALL_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_ClearAll.Create("CLEAR ALL", ui::WS_VISIBLE, {508, 35, 596, 53}, this, TR_CLEAR_ALL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                    ui::kBlack);
  m_OffsetLock.Create("OFFSET LOCK", ui::WS_VISIBLE, {508, 58, 596, 91}, this, TR_OFFSET_LOCK_ID, BUTTON_TOGGLE, true, ui::kWhite,
                      ui::kBlack);
  m_Picture.Create("", {600, 19, 634, 92}, this, 0)->SetBitmap(kTrackFaderPicture);
  m_CaptionA.Create("INPUT", {240, 109, 340, 122}, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kTrackDark);
  m_CaptionB.Create("", {237, 274, 337, 287}, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kTrackDark);
  m_StInLabel.Create("ST IN", {594, 109, 631, 122}, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kTrackDark);
  m_StereoLabel.Create("STEREO", {722, 109, 766, 122}, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kTrackDark);
  m_DcaLabel.Create("DCA", {638, 274, 661, 287}, this, 0)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kTrackDark);
  for (int n = 0; n < TR_SCALE_LABELS; ++n)
    m_Scales[static_cast<size_t>(n)].Create("", kTrackScaleRects[n], this, 0)->SetBitmap(kTrackScalePicture);
  char text[8];
  for (int i = 0; i < TR_MAIN_STRIPS; ++i) {
    std::snprintf(text, sizeof text, "%d", i + 1);
    // Strip 30 gives block 30 / 12 = 2 and place 30 % 12 = 6, so it stands at x = 19 + 19 * 6 =
    // 133 in the top row. The names set here are provisional: ShowDisplayMode rewrites them for
    // the chosen display.
    CreateStripParts(m_Main[static_cast<size_t>(i)], this, kTrackBlockOrigins[i / kTrackBlockStrips], i % kTrackBlockStrips,
                     kTrackMainOn + static_cast<ui::UINT>(i), kTrackMainFader + static_cast<ui::UINT>(i), text, kTrackInputText);
  }
  for (int p = 0; p < TR_PAIR_STRIPS; ++p) {
    TrackingPairStrip& s = m_Pairs[static_cast<size_t>(p)];
    s.stereoInput = p;
    for (int d = 0; d < 2; ++d) {
      // A pair takes two columns, left then right, each with its own name and fader, while a
      // single ON button spans both. Pair ids therefore advance by one per pair for buttons and by
      // two per pair for faders.
      const int x = kTrackPairOrigin.x + kTrackPitch * (2 * p + d);
      std::snprintf(text, sizeof text, "%d%c", p + 1, d ? 'R' : 'L');
      s.names[static_cast<size_t>(d)].Create(text, {x, kTrackPairOrigin.y + 21, x + 19, kTrackPairOrigin.y + 35}, this, 0)
          ->SetFont(PAIR_FONT1_WHITE)
          ->SetTextColour(kTrackInputText)
          ->SetBackColour(kTrackDark);
      s.faders[static_cast<size_t>(d)].Create({x, kTrackPairOrigin.y + 56}, this, kTrackPairFader + static_cast<ui::UINT>(2 * p + d),
                                              d == 1, GEQ_FADER_FINE);
    }
    const int left = kTrackPairOrigin.x + 38 * p;
    s.on.Create("-", ui::WS_VISIBLE, {left, 140, left + 37, 158}, this, kTrackPairOn + static_cast<ui::UINT>(p), BUTTON_TOGGLE, true,
                ui::kWhite, ui::kBlack);
  }
  for (int a = 0; a < 2; ++a)
    CreateStripParts(m_Stereo[static_cast<size_t>(a)], this, kTrackStereoOrigin, a, kTrackStereoOnId + static_cast<ui::UINT>(a),
                     kTrackStereoFader + static_cast<ui::UINT>(a), a ? "B" : "A", kTrackBusText);
  for (int n = 0; n < TR_DCA_STRIPS; ++n) {
    std::snprintf(text, sizeof text, "%d", n + 1);
    CreateStripParts(m_Dca[static_cast<size_t>(n)], this, kTrackDcaOrigin, n, kTrackDcaOnId + static_cast<ui::UINT>(n),
                     kTrackDcaFader + static_cast<ui::UINT>(n), text, ui::kWhite);
    m_Dca[static_cast<size_t>(n)].index = n;
  }
  m_Stereo[1].index = 1;
  return 0;
}

void CFTrackingRecall::OnPaint() {
  ui::PaintDC dc(this);
  const int width = 885;
  const int height = GetClientRect().bottom;
  dc.FillSolidRect({0, 0, width, height}, kTrackStripeLight);
  for (int y = 3; y <= 435; y += 3) dc.FillSolidRect({0, y, width, y + 1}, kTrackStripeDark);
  dc.FillSolidRect({18, 12, 133, 85}, kTrackBoxGrey);
  dc.FillSolidRect({184, 9, 652, 95}, kTrackBoxGrey);
  dc.FillSolidRect({194, 27, 492, 85}, kTrackDark);
  dc.FillSolidRect({8, 95, 775, 96}, ui::kBlack);
  dc.FillSolidRect({8, 96, 775, 97}, ui::kWhite);
  // The background depends on the stored choice, so the choice must be updated before anything
  // forces a repaint. A panel whose controls are hidden is left as stripes.
  const int mode = TrackingDisplaySelect().choice;
  if (mode != TRACKING_MATRIX) dc.FillSolidRect(kTrackTopPanel, kTrackDark);
  dc.FillSolidRect(kTrackBottomPanel, kTrackDark);
  if (IsInputChoice(mode)) dc.FillSolidRect(kTrackPairPanel, kTrackDark);
  dc.FillSolidRect(kTrackStereoPanel, kTrackDark);
  dc.FillSolidRect(kTrackDcaPanel, kTrackDark);
}

// ---- Showing ---------------------------------------------------------------------------------

void CFTrackingRecall::ShowTrackingButton() {
  const int on = TrackBit(kTrackOn, 0);
  m_Tracking.SetState(on, false);
  m_Tracking.SetText(on ? "ENABLE" : "DISABLE");
}

void CFTrackingRecall::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  host.RegisterPageFocus(&m_Tracking, 0);
  m_Display[TRACKING_INPUT_PANEL].SetEnable(false);
  // Must come before ShowDisplayMode, which uses the numbering to decide which channel each input
  // strip stands for.
  if (const CSystemData* sd = TrackStore()) m_nNumbering = sd->GetCommonSetupByte(kTrackNumberingByte);
  ShowTrackingButton();
  m_OffsetLock.SetState(TrackBit(kTrackOffsetLock, 0), false);
  ShowDisplayMode(TrackingDisplaySelect().choice);
  UpdateFixedOffsetEnable();
  ShowFixedOffsets();
  // ShowDisplayMode does not cover the STEREO and DCA strips, so their ON states are loaded here.
  // DCA flags run over into a second byte from index 8 on.
  for (int a = 0; a < 2; ++a) ShowOn(m_Stereo[static_cast<size_t>(a)].on, TrackBit(kTrackStereoOn, a));
  for (int n = 0; n < TR_DCA_STRIPS; ++n) ShowOn(m_Dca[static_cast<size_t>(n)].on, TrackBit(kTrackDcaOn + n / 8, n % 8));
}

// Paints at once instead of waiting for the next paint message, so the panel background changes in
// step with the controls on it.
void CFTrackingRecall::Redraw(const ui::Rect& r) {
  InvalidateRect(r, true);
  UpdateWindow();
}

void CFTrackingRecall::LayOut(int mode) {
  // Both states have to be read before the Show calls below change them. One strip can answer for
  // its whole panel because the controls of a panel are shown and hidden together.
  const bool topWasShown = m_Main[kTrackRowStrips].on.IsWindowVisible();
  const bool pairsWereShown = m_Pairs[0].on.IsWindowVisible();
  const bool top = mode != TRACKING_MATRIX;
  const bool pairs = IsInputChoice(mode);
  for (int i = kTrackRowStrips; i < TR_MAIN_STRIPS; ++i) {
    TrackingStrip& s = m_Main[static_cast<size_t>(i)];
    s.name.Show(top);
    s.on.Show(top);
    s.fader.Show(top);
  }
  for (TrackingPairStrip& p : m_Pairs) {
    p.on.Show(pairs);
    for (int d = 0; d < 2; ++d) {
      p.names[static_cast<size_t>(d)].Show(pairs);
      p.faders[static_cast<size_t>(d)].Show(pairs);
    }
  }
  m_Scales[kTrackScaleTop].Show(top);
  m_Scales[kTrackScalePairs].Show(pairs);
  m_StInLabel.Show(pairs);
  if (pairs) {
    m_CaptionA.MoveTo({240, 109}, true);
    m_CaptionA.SetText("INPUT");
    m_CaptionB.Show(false);
  } else if (mode == TRACKING_MIX) {
    // MIX fills the strips by columns, with 1-12 above 13-24 on the left half, so each half gets a
    // caption. MATRIX uses the bottom row alone, which is why its captions move down to y 274.
    m_CaptionA.MoveTo({105, 109}, true);
    m_CaptionA.SetText("MIX 1-24");
    m_CaptionB.MoveTo({352, 109}, true);
    m_CaptionB.SetText("MIX 25-48")->Show(true);
  } else {
    m_CaptionA.MoveTo({95, 274}, true);
    m_CaptionA.SetText("MATRIX 1-12");
    m_CaptionB.MoveTo({341, 274}, true);
    m_CaptionB.SetText("MATRIX 13-24")->Show(true);
  }
  // Hiding controls does not change the panel colour behind them, which OnPaint draws. Going from
  // MIX to an input choice repaints only the pair panel, since the top row stays visible.
  if (top != topWasShown) Redraw(kTrackTopPanel);
  if (pairs != pairsWereShown) Redraw(kTrackPairPanel);
}

// Puts 12 consecutive channels on one block and loads their ON state and offset from the store. A
// first channel out of range, including the hidden marker, returns before anything is recorded, so
// the block keeps the value the caller gave it.
void CFTrackingRecall::FillBlock(int mode, int block, int first) {
  if (block < 0 || block > 3 || first < 0 || first > kTrackFirstLimit) return;
  m_anBlockFirst[static_cast<size_t>(block)] = first;
  const bool input = IsInputChoice(mode);
  char text[8];
  for (int k = 0; k < kTrackBlockStrips; ++k) {
    TrackingStrip& s = m_Main[static_cast<size_t>(kTrackBlockStrips * block + k)];
    const int c = first + k;
    std::snprintf(text, sizeof text, "%d", c + 1);
    s.name.SetText(text)->SetTextColour(input ? kTrackInputText : kTrackBusText);
    int onByte = 0, offset = 0;
    if (input) {
      // The label shows the position c, but the strip works on the channel that PairModeChannel
      // gives for it. The index kept here is what DecodeControlId later uses for writes, so it
      // must be refilled when the numbering changes.
      s.index = PairModeChannel(c, m_nNumbering);
      onByte = kTrackInputOn;
      offset = kTrackInputOffset;
    } else {
      s.index = c;
      onByte = mode == TRACKING_MIX ? kTrackMixOn : kTrackMatrixOn;
      offset = mode == TRACKING_MIX ? kTrackMixOffset : kTrackMatrixOffset;
    }
    ShowOn(s.on, TrackBit(onByte + s.index / 8, s.index % 8));
    s.fader.SetValue(TrackOffset(offset + s.index));
  }
}

// Fills two stereo inputs for block 4 or 5. Both sides share one ON flag but have separate
// offsets: stereo input 6, index 5, uses bit 5 of byte 44 and offset bytes 170 and 171.
void CFTrackingRecall::FillPairBlock(int block, int first) {
  if (block < 4 || block > 5 || first < 0 || first > kTrackPairFirstLimit) return;
  m_anBlockFirst[static_cast<size_t>(block)] = first;
  char text[8];
  for (int q = 0; q < 2; ++q) {
    TrackingPairStrip& p = m_Pairs[static_cast<size_t>(2 * (block - 4) + q)];
    const int s = first + q;
    p.stereoInput = s;
    for (int d = 0; d < 2; ++d) {
      std::snprintf(text, sizeof text, "%d%c", s + 1, d ? 'R' : 'L');
      p.names[static_cast<size_t>(d)].SetText(text);
      p.faders[static_cast<size_t>(d)].SetValue(TrackOffset(kTrackStereoInputOffset + 2 * s + d));
    }
    ShowOn(p.on, TrackBit(kTrackStereoInputOn, s));
  }
}

void CFTrackingRecall::ShowDisplayMode(int mode) {
  if (mode < 0 || mode >= TRACKING_DISPLAY_COUNT) return;
  for (int n = 0; n < TRACKING_DISPLAY_COUNT; ++n) m_Display[static_cast<size_t>(n)].SetState(n == mode ? 1 : 0, false);
  LayOut(mode);
  const CSystemData* sd = TrackStore();
  const bool bit4 = sd && sd->GetConsoleSetupBit(kTrackBlockLayoutByte, kTrackBlockLayoutBit, 0) != 0;
  const TrackingBlockRow& row = kTrackingBlocks[mode];
  for (int b = 0; b < 4; ++b) {
    const int first = bit4 ? row.set[b] : row.clear[b];
    // Marks the block hidden before filling it. FillBlock may refuse the new value, and without
    // this step a lookup could still match a channel from the previous display.
    m_anBlockFirst[static_cast<size_t>(b)] = kTrackHiddenBlock;
    FillBlock(mode, b, first);
  }
  for (int b = 0; b < 2; ++b) {
    m_anBlockFirst[static_cast<size_t>(4 + b)] = kTrackHiddenBlock;
    if (IsInputChoice(mode)) FillPairBlock(4 + b, row.pairs[b]);
  }
  // Has to follow the layout change: strips that were skipped while hidden pick up the current
  // OFFSET LOCK state here.
  UpdateOffsetEnable(mode);
}

// OFFSET LOCK disables the faders and leaves the ON buttons usable. MATRIX shows only the bottom
// 24 strips, so the hidden top row is passed over until it is shown again.
void CFTrackingRecall::UpdateOffsetEnable(int mode) {
  const bool enable = TrackBit(kTrackOffsetLock, 0) == 0;
  const int count = mode == TRACKING_MATRIX ? kTrackRowStrips : TR_MAIN_STRIPS;
  for (int i = 0; i < count; ++i) m_Main[static_cast<size_t>(i)].fader.Enable(enable);
  if (IsInputChoice(mode))
    for (TrackingPairStrip& p : m_Pairs)
      for (CCGeqFader& f : p.faders) f.Enable(enable);
}

void CFTrackingRecall::UpdateFixedOffsetEnable() {
  const bool enable = TrackBit(kTrackOffsetLock, 0) == 0;
  for (TrackingStrip& s : m_Stereo) s.fader.Enable(enable);
  for (TrackingStrip& s : m_Dca) s.fader.Enable(enable);
}

void CFTrackingRecall::ShowFixedOffsets() {
  for (int a = 0; a < 2; ++a) m_Stereo[static_cast<size_t>(a)].fader.SetValue(TrackOffset(kTrackStereoOffset + a));
  for (int n = 0; n < TR_DCA_STRIPS; ++n) m_Dca[static_cast<size_t>(n)].fader.SetValue(TrackOffset(kTrackDcaOffset + n));
}

// ---- Lookups ---------------------------------------------------------------------------------

int CFTrackingRecall::FindStripOfChannel(int mode, int channel) const {
  // Block firsts are counted in shown positions, so an input channel is first converted with
  // PairModeNumbering, the reverse of the step in FillBlock. Then the block is searched: in MIX,
  // channel 40 falls in block 1, which starts at 36, and gives strip 12 + 40 % 12 = 16. The result
  // is -1 when the channel is not on the strips.
  const int c = IsInputChoice(mode) ? PairModeNumbering(channel, m_nNumbering) : channel;
  for (int b = 0; b < 4; ++b) {
    const int f = m_anBlockFirst[static_cast<size_t>(b)];
    if (f >= 0 && f <= c && c < f + kTrackBlockStrips) return kTrackBlockStrips * b + c % kTrackBlockStrips;
  }
  return -1;
}

int CFTrackingRecall::FindPairOfStereoInput(int mode, int s) const {
  if (!IsInputChoice(mode)) return -1;
  for (int b = 4; b < 6; ++b) {
    const int f = m_anBlockFirst[static_cast<size_t>(b)];
    // Stereo input index 7 lies in block 5, which starts at 6 in the 49-96 display, and gives pair
    // 2 * 1 + 7 % 2 = 3.
    if (f >= 0 && f <= s && s < f + 2) return 2 * (b - 4) + s % 2;
  }
  return -1;
}

// Turns a control id into its kind, its position in the row and the channel index it stands for
// now. The mode indexes the two kind tables directly, so it must be a valid DISPLAY SELECT choice.
// The same id means different channels in different modes; the index comes from the strip as last
// filled.
TrackingControl CFTrackingRecall::DecodeControlId(int mode, ui::UINT id) const {
  TrackingControl t;
  const bool fader = id >= kTrackMainFader;
  t.fader = fader;
  const ui::UINT main = fader ? kTrackMainFader : kTrackMainOn;
  if (id >= main && id < main + TR_MAIN_STRIPS) {
    const int i = static_cast<int>(id - main);
    const bool bottom = i < kTrackRowStrips;
    static constexpr int kBottomKind[TRACKING_DISPLAY_COUNT] = {0, 2, 4, 7, 9};
    static constexpr int kTopKind[TRACKING_DISPLAY_COUNT] = {1, 3, 5, 8, 8};
    t.kind = bottom ? kBottomKind[mode] : kTopKind[mode];
    t.position = i % kTrackRowStrips;
    t.index = m_Main[static_cast<size_t>(i)].index;
  } else if (!fader && id >= kTrackPairOn && id < kTrackPairOn + TR_PAIR_STRIPS) {
    t.kind = 6;
    t.position = static_cast<int>(id - kTrackPairOn);
    t.index = m_Pairs[static_cast<size_t>(t.position)].stereoInput;
  } else if (fader && id >= kTrackPairFader && id < kTrackPairFader + 2 * TR_PAIR_STRIPS) {
    t.kind = 6;
    t.position = static_cast<int>(id - kTrackPairFader);
    // For pairs the index counts sides for a fader but whole stereo inputs for a button. With
    // stereo input index 7 on pair 3, the right fader gives 2 * 7 + 1 = 15, hence offset byte 175,
    // while the button gives 7, hence bit 7 of byte 44.
    t.index = 2 * m_Pairs[static_cast<size_t>(t.position / 2)].stereoInput + t.position % 2;
  } else if (id == (fader ? kTrackStereoFader : kTrackStereoOnId) || id == (fader ? kTrackStereoFader : kTrackStereoOnId) + 1) {
    t.kind = 10;
    t.position = t.index = static_cast<int>(id - (fader ? kTrackStereoFader : kTrackStereoOnId));
  } else if (id >= (fader ? kTrackDcaFader : kTrackDcaOnId) && id < (fader ? kTrackDcaFader : kTrackDcaOnId) + TR_DCA_STRIPS) {
    t.kind = 11;
    t.position = t.index = static_cast<int>(id - (fader ? kTrackDcaFader : kTrackDcaOnId));
  } else if (id >= TR_TRACKING_ID && id <= TR_OFFSET_LOCK_ID) {
    t.kind = 12;
    t.position = static_cast<int>(id - TR_TRACKING_ID);
    // The page's own buttons are not faders, whatever the comparison at the top said about their
    // ids.
    t.fader = false;
  } else {
    t.fader = false;
  }
  return t;
}

// The reverse of DecodeControlId for strip controls: kind 8, button, position 5 gives 1570 + 5 =
// 1575. It returns 0 for kinds without strips. The position itself is not checked against the
// length of the row.
ui::UINT CFTrackingRecall::ControlIdOf(int kind, bool fader, int position) {
  if (kind < 0 || kind >= TRACKING_KIND_COUNT - 1) return 0;
  const TrackingControlIds& ids = TrackingControlIdTable[kind];
  return (fader ? ids.firstFader : ids.firstButton) + static_cast<ui::UINT>(position);
}

// ---- Writes ----------------------------------------------------------------------------------

namespace {
// Rows: group kind, its ON byte and its offset byte (the channel index is added).
int OnByteOfKind(int kind) {
  // Kinds 0-5 differ only in row and display, not in where their data lies. The default branch
  // answers for DCA, so callers must first rule out kinds outside 0-11, as both write handlers do.
  if (kind <= 5) return kTrackInputOn;
  switch (kind) {
    case 6: return kTrackStereoInputOn;
    case 7:
    case 8: return kTrackMixOn;
    case 9: return kTrackMatrixOn;
    case 10: return kTrackStereoOn;
    default: return kTrackDcaOn;
  }
}
int OffsetOfKind(int kind) {
  if (kind <= 5) return kTrackInputOffset;
  switch (kind) {
    case 6: return kTrackStereoInputOffset;
    case 7:
    case 8: return kTrackMixOffset;
    case 9: return kTrackMatrixOffset;
    case 10: return kTrackStereoOffset;
    default: return kTrackDcaOffset;
  }
}
}  // namespace

void CFTrackingRecall::OnControlClicked(ui::UINT id, int state) {
  CSystemData* sd = TrackStore();
  if (!sd) return;
  if (id == TR_TRACKING_ID || id == TR_OFFSET_LOCK_ID) {
    sd->SetTrackingBit(id == TR_TRACKING_ID ? kTrackOn : kTrackOffsetLock, 0, state != 0 ? 1 : 0);
  } else if (id >= TR_DISPLAY_FIRST_ID && id < TR_DISPLAY_FIRST_ID + TRACKING_DISPLAY_COUNT) {
    const int choice = static_cast<int>(id - TR_DISPLAY_FIRST_ID);
    if (choice == TrackingDisplaySelect().choice) return;
    // Store the choice first: ShowDisplayMode can trigger an immediate repaint, and OnPaint reads
    // the stored value.
    TrackingDisplaySelect().choice = choice;
    ShowDisplayMode(choice);
  } else if (id == TR_SET_ALL_ID || id == TR_CLEAR_ALL_ID) {
    SetAllTracking(id == TR_SET_ALL_ID);
  } else if (id >= kTrackMainOn && id <= kTrackDcaOnId + TR_DCA_STRIPS - 1) {
    const TrackingControl t = DecodeControlId(TrackingDisplaySelect().choice, id);
    if (t.kind < 0 || t.kind > 11 || t.index < 0) return;
    // In MIX, button id 1562 is strip 16 with index 40, so the write goes to byte 46 + 5 = 51, bit
    // 0.
    sd->SetTrackingBit(OnByteOfKind(t.kind) + t.index / 8, t.index % 8, state);
  }
}

void CFTrackingRecall::OnFaderChanged(ui::UINT id, int value) {
  const TrackingControl t = DecodeControlId(TrackingDisplaySelect().choice, id);
  if (!t.fader || t.kind < 0 || t.kind > 11 || t.index < 0) return;
  // The mask keeps a negative offset as its two's complement byte, so -20 is stored as 236.
  if (CSystemData* sd = TrackStore()) sd->SetTrackingByte(OffsetOfKind(t.kind) + t.index, value & 0xFF);
}

// Sets or clears the ON flags of all channel kinds, including those the current display does not
// show, and leaves the offsets alone. The block is read first and written back whole so that bits
// not belonging to a channel survive.
void CFTrackingRecall::SetAllTracking(bool set) {
  CSystemData* sd = TrackStore();
  if (!sd) return;
  uint8_t bytes[kTrackOnBlockBytes] = {};
  sd->GetTrackingStr(kTrackInputOn, bytes, kTrackOnBlockBytes);
  const uint8_t f = set ? 0xFF : 0x00;
  for (int a = kTrackInputOn; a < kTrackInputOn + kTrackOnBlockBytes; ++a) {
    uint8_t& b = bytes[a - kTrackInputOn];
    if (a == kTrackKeptByte) continue;
    // Only the two STEREO flags change here, and in the DCA byte below only the low four. A byte
    // 0xF5 becomes 0xF7 on set and 0xF4 on clear.
    if (a == kTrackStereoOn) b = static_cast<uint8_t>(set ? b | 0x03 : b & ~0x03);
    else if (a == kTrackDcaHighOn) b = static_cast<uint8_t>(set ? b | 0x0F : b & ~0x0F);
    else b = f;
  }
  sd->SetTrackingStr(kTrackInputOn, bytes, kTrackOnBlockBytes);
}

// ---- Data changes ----------------------------------------------------------------------------

void CFTrackingRecall::OnAreaTracking(int a, int bit) {
  const int mode = TrackingDisplaySelect().choice;
  const bool input = mode == TRACKING_INPUT_1_48 || mode == TRACKING_INPUT_49_96;
  if (a == kTrackOn) {
    ShowTrackingButton();
    return;
  }
  if (a == kTrackOffsetLock) {
    m_OffsetLock.SetState(TrackBit(kTrackOffsetLock, 0), false);
    // The lock affects both groups of faders, those that depend on the display and the fixed ones,
    // so both updates are needed.
    UpdateOffsetEnable(mode);
    UpdateFixedOffsetEnable();
    return;
  }
  // For bit 3 the loop runs once, with b = 3; for -1 it runs from 0 to 7. Offset addresses match
  // none of the flag ranges and pass through without effect.
  for (int b = bit < 0 ? 0 : bit; b < (bit < 0 ? 8 : bit + 1); ++b) {
    const int v = TrackBit(a, b);
    int strip = -1;
    if (input && a >= kTrackInputOn && a < kTrackStereoInputOn) strip = FindStripOfChannel(mode, 8 * (a - kTrackInputOn) + b);
    else if (mode == TRACKING_MIX && a >= kTrackMixOn && a < kTrackStereoOn) strip = FindStripOfChannel(mode, 8 * (a - kTrackMixOn) + b);
    else if (mode == TRACKING_MATRIX && a >= kTrackMatrixOn && a < kTrackDcaOn) strip = FindStripOfChannel(mode, 8 * (a - kTrackMatrixOn) + b);
    if (strip >= 0) ShowOn(m_Main[static_cast<size_t>(strip)].on, v);
    if (input && a == kTrackStereoInputOn)
      if (const int p = FindPairOfStereoInput(mode, b); p >= 0) ShowOn(m_Pairs[static_cast<size_t>(p)].on, v);
    if (a == kTrackStereoOn && b < 2) ShowOn(m_Stereo[static_cast<size_t>(b)].on, v);
    if ((a == kTrackDcaOn || a == kTrackDcaHighOn) && 8 * (a - kTrackDcaOn) + b < TR_DCA_STRIPS)
      ShowOn(m_Dca[static_cast<size_t>(8 * (a - kTrackDcaOn) + b)].on, v);
  }
  if (bit >= 0) return;
  // Offsets come as byte writes only.
  const int v = TrackOffset(a);
  int strip = -1;
  if (input && a >= kTrackInputOffset && a < kTrackStereoInputOffset) strip = FindStripOfChannel(mode, a - kTrackInputOffset);
  else if (mode == TRACKING_MIX && a >= kTrackMixOffset && a < kTrackStereoOffset) strip = FindStripOfChannel(mode, a - kTrackMixOffset);
  else if (mode == TRACKING_MATRIX && a >= kTrackMatrixOffset && a < kTrackDcaOffset) strip = FindStripOfChannel(mode, a - kTrackMatrixOffset);
  if (strip >= 0) m_Main[static_cast<size_t>(strip)].fader.SetValue(v);
  if (input && a >= kTrackStereoInputOffset && a < kTrackMixOffset) {
    // Offset byte 171 is 11 past the start, so it is stereo input index 5, side 1, the right
    // fader. In the 49-96 display that is pair 1.
    const int p = FindPairOfStereoInput(mode, (a - kTrackStereoInputOffset) / 2);
    if (p >= 0) m_Pairs[static_cast<size_t>(p)].faders[static_cast<size_t>((a - kTrackStereoInputOffset) % 2)].SetValue(v);
  }
  if (a >= kTrackStereoOffset && a < kTrackMatrixOffset) m_Stereo[static_cast<size_t>(a - kTrackStereoOffset)].fader.SetValue(v);
  if (a >= kTrackDcaOffset && a < kTrackDcaOffset + TR_DCA_STRIPS) m_Dca[static_cast<size_t>(a - kTrackDcaOffset)].fader.SetValue(v);
}

// ---- Focus -----------------------------------------------------------------------------------

void CFTrackingRecall::Focus(ui::UINT id) {
  SkinHost& host = GetSkinHost();
  if (id == 0 || id == host.GetFocusId()) return;
  ui::Window* w = GetDlgItem(id);
  if (!w) return;
  host.SetFocusId(id);
  // Buttons take focus through their own method, so the control type is tested here; faders and
  // other windows use the plain call.
  if (auto* b = dynamic_cast<CCButton*>(w)) b->TakeFocus();
  else w->SetFocus();
}

// Moves the focus to the strip of a selected input, staying on a fader if a fader had the focus
// and going to the ON button otherwise. Values 0-95 are mono inputs, and 96-111 the left and right
// sides of the eight stereo inputs. A channel not on the strips leaves the focus where it is.
void CFTrackingRecall::OnSelInputChannel(int t) {
  const int mode = TrackingDisplaySelect().choice;
  const bool fader = DecodeControlId(mode, GetSkinHost().GetFocusId()).fader;
  if (t >= 0 && t < kTrackMonoInputs && IsInputChoice(mode)) {
    const int strip = FindStripOfChannel(mode, t);
    if (strip >= 0) Focus((fader ? kTrackMainFader : kTrackMainOn) + static_cast<ui::UINT>(strip));
    return;
  }
  const bool shown = (mode == TRACKING_INPUT_1_48 && t >= 96 && t < 104) || (mode == TRACKING_INPUT_49_96 && t >= 104 && t < 112);
  if (!shown) return;
  const int p = FindPairOfStereoInput(mode, (t - kTrackMonoInputs) / 2);
  if (p < 0) return;
  // For t = 109 in the 49-96 display, (109 - 96) / 2 = 6 is on pair 2, and the odd side is the
  // right one. The target is fader 1664 + 5 = 1669 or button 1594 + 2 = 1596.
  Focus(fader ? kTrackPairFader + static_cast<ui::UINT>(2 * p + t % 2) : kTrackPairOn + static_cast<ui::UINT>(p));
}

void CFTrackingRecall::OnSelOutputChannel(int o) {
  const int mode = TrackingDisplaySelect().choice;
  const bool fader = DecodeControlId(mode, GetSkinHost().GetFocusId()).fader;
  int strip = -1;
  if (o >= 0 && o < kTrackMixes && mode == TRACKING_MIX) strip = FindStripOfChannel(mode, o);
  if (o >= kTrackMixes && o < kTrackMixes + kTrackMatrices && mode == TRACKING_MATRIX) strip = FindStripOfChannel(mode, o - kTrackMixes);
  if (strip >= 0) {
    Focus((fader ? kTrackMainFader : kTrackMainOn) + static_cast<ui::UINT>(strip));
  } else if (o >= kTrackMixes + kTrackMatrices && o < kTrackMixes + kTrackMatrices + 4) {
    // Values 72-75 go to the two STEREO strips, two values to a strip: 72 and 73 to A, 74 and 75
    // to B. These strips are present in every display, so the mode is not tested.
    Focus((fader ? kTrackStereoFader : kTrackStereoOnId) + static_cast<ui::UINT>((o - kTrackMixes - kTrackMatrices) / 2));
  }
}

// Tells whether the current display shows a control. Only the top row and the stereo input pairs
// can be hidden, so an id outside those ranges counts as shown, even one that is not on the page.
bool CFTrackingRecall::IsShown(ui::UINT id) const {
  const int mode = TrackingDisplaySelect().choice;
  const bool top = (id >= kTrackTopOn && id < kTrackTopOn + kTrackRowStrips) || (id >= kTrackTopFader && id < kTrackTopFader + kTrackRowStrips);
  const bool pair = (id >= kTrackPairOn && id < kTrackPairOn + TR_PAIR_STRIPS) ||
                    (id >= kTrackPairFader && id < kTrackPairFader + 2 * TR_PAIR_STRIPS);
  if (top) return mode != TRACKING_MATRIX;
  if (pair) return IsInputChoice(mode);
  return true;
}

void CFTrackingRecall::OnKey(int key, bool shift) {
  if (key != static_cast<int>(KEY_UP) && key != static_cast<int>(KEY_DOWN) && key != static_cast<int>(KEY_LEFT) &&
      key != static_cast<int>(KEY_RIGHT))
    return;
  const ui::UINT from = GetSkinHost().GetFocusId();
  ui::UINT to = KeyRule(from, key, shift);
  // A hidden target passes the move on by its own rule.
  for (int guard = 0; to != 0 && !IsShown(to) && guard < 8; ++guard) to = KeyRule(to, key, shift);
  if (to != 0 && IsShown(to) && to != from) Focus(to);
}

ui::LRESULT CFTrackingRecall::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int mode = TrackingDisplaySelect().choice;
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint fills the client area itself and a
    // separate erase would only add flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_FADER_CHANGED: OnFaderChanged(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_TRACKING:
      // The message carries a first address and a length, and a block write can cover flags and
      // offsets together, so its bytes are handled one by one as whole-byte changes.
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnAreaTracking(x, -1);
      return 0;
    case WMU_AREA_TRACKING_BIT: {
      const int bit = reinterpret_cast<const BitChangeInfo*>(lParam)->bit;
      if (bit >= 0 && bit <= 7) OnAreaTracking(a, bit);
      return 0;
    }
    case WMU_AREA_COMMON_SETUP:
      // A new numbering shows at once only while the inputs are on the strips.
      if (IsInputChoice(mode) && a <= kTrackNumberingByte && kTrackNumberingByte < a + static_cast<int>(lParam)) {
        if (const CSystemData* sd = TrackStore()) m_nNumbering = sd->GetCommonSetupByte(kTrackNumberingByte);
        // The block positions stay the same under a new numbering, but the channel behind each
        // strip can change, so indexes, ON states and offsets are all loaded again.
        ShowDisplayMode(mode);
      }
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (a == kTrackBlockLayoutByte && ChangeNamesBit(reinterpret_cast<const BitChangeInfo*>(lParam), kTrackBlockLayoutBit))
        ShowDisplayMode(mode);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A: return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelInputChannel(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelOutputChannel(a); return 0;
    case WMU_KEY: OnKey(a, lParam == 1); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
