/*
 * Shows strips of number, ON, fader and CUE for one layer of inputs or outputs at a time, beside a
 * fixed row of DCA strips, and edits the store through them. OnCreate builds the controls once;
 * SelectLayer then binds the same strips to another layer's channels by way of LayoutLayer and the
 * fill methods. Filling a block records its strips' channels and its first position. Edits go from
 * control id through DecodeControlId to a store write, while change messages go from channel to
 * strip, so both records must match the screen.
 */
#include "screens/channel/fader_view.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kBlockOrderBit = 4;
constexpr int kBlockStrips = 12;
constexpr int kSideBlockStrips = 4;
constexpr int kStripPitch = 18;
// STEREO A and B are outputs 72 and 74, each the first of two numbers: StripShowingOutput takes
// those below 74 for A and the rest for B.
constexpr int kStereoA = 72;
constexpr int kStereoB = 74;

constexpr ui::COLORREF kBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kInputNumber = ui::RGB(128, 255, 255);
constexpr ui::COLORREF kOutputNumber = ui::RGB(255, 128, 0);

// Scene and Engine Setup parameter ids the strips show.
constexpr int kDcaMute = 10004;
constexpr int kDcaCue = ES_CUE_FIRST + CUE_DCAS_AT;
constexpr int kStereoCueByte = ES_CUE_FIRST + CUE_MIXED_AT;

// Control ids of strip 0 of each area: ON (or mute), fader, CUE.
constexpr int kMainOn = 1298, kMainFader = 1366, kMainCue = 1502;
// The ids of each part run on from area to area: 1298 plus 48 main strips is 1346, and 8 side
// strips more is 1354. DecodeControlId tells the part by range, so ON ids must stay below 1366 and
// fader ids below 1502.
constexpr int kSideOn = 1346, kSideFader = 1414, kSideCue = 1550;
constexpr int kDcaOn = 1354, kDcaFader = 1422, kDcaCueId = 1558;
constexpr int kUpperOffset = 24;   // upper-half kinds count from main strip 24

constexpr std::array<const char*, LAYER_COUNT> kLayerCaptions = {
    "INPUT\n[PANEL]", "CH 1-48 /\nSTIN 1-4", "CH49-96 /\nSTIN 5-8", "MIX 1-48", "MATRIX 1-24"};

// The four frames, filled with the page colour.
constexpr std::array<ui::Rect, 4> kFrames = {{
    {3, 44, 489, 431}, {492, 44, 675, 236}, {678, 44, 781, 236}, {492, 239, 781, 431}}};

// Block origins of the main area: lower left, lower right, upper left, upper right.
constexpr std::array<ui::Point, 4> kBlockOrigin = {{{14, 239}, {260, 239}, {14, 44}, {260, 44}}};
constexpr ui::Point kSideOrigin{517, 44};
constexpr ui::Point kDcaOrigin{520, 239};

// The scale pictures and their places: main upper and lower, the input side, the output side
// (two) and the DCA area (two).
struct ScaleSpot {
  int bitmap;
  ui::Rect rect;
};
constexpr std::array<ScaleSpot, 7> kScales = {{{902, {231, 84, 259, 231}},
                                               {902, {231, 279, 259, 426}},
                                               {903, {492, 84, 522, 231}},
                                               {903, {528, 84, 555, 231}},
                                               {901, {607, 84, 637, 231}},
                                               {904, {492, 279, 522, 426}},
                                               {901, {736, 279, 766, 426}}}};
enum ScaleIndex { SCALE_UPPER, SCALE_LOWER, SCALE_INPUT_SIDE, SCALE_OUTPUT_SIDE, SCALE_OUTPUT_RIGHT, SCALE_DCA,
                  SCALE_DCA_RIGHT };

constexpr std::array<ui::Rect, 5> kTitleRects = {{
    {225, 48, 267, 58}, {225, 243, 267, 253}, {559, 48, 601, 58}, {691, 48, 761, 58}, {622, 243, 643, 253}}};
enum TitleIndex { TITLE_UPPER, TITLE_LOWER, TITLE_SIDE };

// First position of blocks 0-3 and of the two side blocks by layer; the input layers by the
// block-order bit. -1: the block is not filled.
struct LayerBlocks {
  std::array<int, 4> main;
  std::array<int, 2> side;
};
constexpr LayerBlocks kLowRowFirst = {{0, 12, 24, 36}, {0, 4}};
// Here each column of blocks fills before the next: lower left starts at 0, upper left at 12,
// lower right at 24. The row order above fills the two lower blocks first. Every first position is
// a multiple of 12, which FindStrip depends on.
constexpr LayerBlocks kLowOddFirst = {{0, 24, 12, 36}, {0, 4}};
constexpr LayerBlocks kHighRowFirst = {{48, 60, 72, 84}, {8, 12}};
constexpr LayerBlocks kHighOddFirst = {{48, 72, 60, 84}, {8, 12}};
constexpr LayerBlocks kMixFirst = {{12, 36, 0, 24}, {0, 0}};
// MATRIX needs 24 strips, so the upper blocks stay unfilled and ShowLayerControls hides them.
constexpr LayerBlocks kMatrixFirst = {{0, 12, -1, -1}, {0, 0}};

// Side strips of the output function: STEREO A and STEREO B.
constexpr int kStereoAStrip = 2;
// The strips are two apart, as kStereoA and kStereoB are, so the distance from strip 2 gives 0 for
// A and 2 for B in DecodeControlId.
constexpr int kStereoBStrip = 4;

// The readers below answer 0 when there is no store, so the drawing code needs no check of its
// own.
CSystemData* Store() { return CSystemData::Instance(); }
int Engine() { return Store() ? Store()->GetSelectedEngine() : 0; }
int SceneBit(int address, int bit) { return Store() ? Store()->GetSceneBit(address, bit) : 0; }
int SceneByte(int address) { return Store() ? Store()->GetSceneByte(address) : 0; }
int EngineBit(int address, int bit) { return Store() ? Store()->GetEngineSetupBit(address, bit, Engine()) : 0; }
int CurrentFunction() { return Store() ? Store()->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : 0; }

bool Intersects(int address, int length, int first, int end) { return address < end && address + length > first; }

// Sends the even member of a pair to its odd partner: paired outputs 4 and 5 both use the byte of
// 5, while an unpaired 4 keeps its own. Reading and writing must both go through here, or the two
// strips of a pair could show different levels.
int OutputFaderChannel(int ch) { return (ch % 2 == 0 && IsOutputChannelPaired(ch)) ? ch + 1 : ch; }

}  // namespace

// The static outlives the page object, so a page created later opens on the layer last shown, kept
// apart for inputs and outputs.
FaderViewMemory& LastFaderViewLayer() {
  static FaderViewMemory memory;
  return memory;
}

void ResetLastFaderViewLayer() { LastFaderViewLayer() = FaderViewMemory{}; }

// Takes the windows down while the member controls still exist; they are destroyed before the base
// class.
CFFaderView::~CFFaderView() { Destroy(); }

// ---- Creation ---------------------------------------------------------------------------

int CFFaderView::OnCreate() {
  // Builds controls only: the layer strips stay without data until OnPageActivate calls
  // SelectLayer with the m_nLayer picked here. The function is read once into m_bInputFunction,
  // because it decides which side strips are created and which layer buttons are shown.
  CSystemData* sd = Store();
  m_nPairMode = sd ? sd->GetCommonSetupByte(CM_PAIR_MODE) : 0;
  m_bInputFunction = CurrentFunction() == FUNCTION_INPUT_CH_VIEW;
  m_nLayer = m_bInputFunction ? LastFaderViewLayer().input : LastFaderViewLayer().output;

  for (size_t n = 0; n < kTitleRects.size(); ++n) {
    const char* text = n == 3 ? "DISPLAY CH" : n == 4 ? "DCA" : "";
    m_aTitle[n].Create(text, kTitleRects[n], this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_TOP)
        ->SetBackColour(kBack);
  }

  // Shown buttons take successive slots 30 pixels apart: in the output function MIX gets slot 0 at
  // 63 and MATRIX slot 1 at 93. A hidden button just gets the rectangle of slot 0.
  int slot = 0;
  for (int k = 0; k < LAYER_COUNT; ++k) {
    const bool shown = m_bInputFunction ? k <= LAYER_INPUT_HIGH : k >= LAYER_MIX;
    const int c = shown ? slot++ : 0;
    const ui::Rect rect{684, 63 + 30 * c, 775, 92 + 30 * c};
    // Created shown and then hidden: a child created hidden would still come up with its page.
    m_aLayerButton[static_cast<size_t>(k)].Create(kLayerCaptions[static_cast<size_t>(k)], ui::WS_VISIBLE, rect, this,
                                                  FADER_VIEW_LAYER_ID + static_cast<ui::UINT>(k), BUTTON_RADIO, true,
                                                  ui::kWhite, ui::kWhite);
    if (!shown) m_aLayerButton[static_cast<size_t>(k)].Show(false);
  }
  // LayoutLayer has no blocks for this layer, and OnCtrlClick refuses a disabled button.
  if (m_bInputFunction) m_aLayerButton[LAYER_INPUT_PANEL].SetEnable(false);

  auto scale = [this](int n) {
    const ScaleSpot& s = kScales[static_cast<size_t>(n)];
    m_aScale[static_cast<size_t>(n)].Create("", s.rect, this, CONTROL_ID_NONE)->SetBitmap(s.bitmap);
  };
  scale(SCALE_UPPER);
  scale(SCALE_LOWER);
  // Strip numbers run block by block: strip 30 is column 6 of block 2, the upper left one, at x =
  // 14 + 18 * 6 = 122.
  for (int s = 0; s < FADER_VIEW_MAIN_STRIPS; ++s) {
    const ui::Point origin = kBlockOrigin[static_cast<size_t>(s / kBlockStrips)];
    CreateStrip(m_aMain[static_cast<size_t>(s)], origin, s % kBlockStrips, kMainOn + s, kMainFader + s, kMainCue + s,
                false);
  }
  // All side strips exist for inputs but only 2 and 4 for outputs. The others are never created
  // there, hence the IsCreated checks in ShowStrip and RefreshCues.
  if (m_bInputFunction) {
    scale(SCALE_INPUT_SIDE);
    for (int s = 0; s < FADER_VIEW_SIDE_STRIPS; ++s)
      CreateStrip(m_aSide[static_cast<size_t>(s)], kSideOrigin, s, kSideOn + s, kSideFader + s, kSideCue + s, true);
  } else {
    scale(SCALE_OUTPUT_SIDE);
    scale(SCALE_OUTPUT_RIGHT);
    for (int s : {kStereoAStrip, kStereoBStrip}) {
      FaderViewStrip& strip = m_aSide[static_cast<size_t>(s)];
      CreateStrip(strip, kSideOrigin, s, kSideOn + s, kSideFader + s, kSideCue + s, false);
      strip.number.SetText(s == kStereoAStrip ? "A" : "B")->SetTextColour(kOutputNumber);
      strip.channel = s == kStereoAStrip ? kStereoA : kStereoB;
    }
  }
  scale(SCALE_DCA);
  scale(SCALE_DCA_RIGHT);
  // Layers don't touch the DCA numbers and channels, so they are set once here and
  // RefreshDcaStrips updates just the values.
  for (int n = 0; n < FADER_VIEW_DCA_STRIPS; ++n) {
    FaderViewStrip& strip = m_aDca[static_cast<size_t>(n)];
    CreateStrip(strip, kDcaOrigin, n, kDcaOn + n, kDcaFader + n, kDcaCueId + n, false);
    char text[12];
    std::snprintf(text, sizeof text, "%d", n + 1);
    strip.number.SetText(text)->SetTextColour(ui::kWhite);
    strip.channel = n;
  }
  return 0;
}

void CFFaderView::CreateStrip(FaderViewStrip& strip, ui::Point origin, int column, int onId, int faderId, int cueId,
                              bool numberPerPair) {
  const int x = origin.x + kStripPitch * column;
  const int y0 = origin.y;
  ui::Rect number{x, y0 + 26, x + 19, y0 + 36};
  if (numberPerPair) {
    // The number is centred over two strips: column 2 sits at 517 + 36 = 553 and its neighbour at
    // 571, and the 21-pixel label starts at 561. Column 3 gives the same rectangle, so
    // ShowLayerControls hides the odd labels.
    const int left = origin.x + 36 * (column / 2) + 8;
    number = {left, y0 + 26, left + 21, y0 + 36};
  }
  strip.number.Create("", number, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_TOP)
      ->SetBackColour(kBack);
  // Strip buttons are 18 x 19: the next strip starts 18 pixels on.
  strip.on.Create("-", ui::WS_VISIBLE, {x, y0 + 39, x + 17, y0 + 57}, this, static_cast<ui::UINT>(onId),
                  BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  strip.fader.Create({x + 1, y0 + 62}, this, static_cast<ui::UINT>(faderId), column % 2 == 1, GEQ_FADER_LEVEL);
  strip.cue.Create("", ui::WS_VISIBLE, {x, y0 + 169, x + 17, y0 + 187}, this, static_cast<ui::UINT>(cueId),
                   BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  SetCueButton(strip, false);
}

void CFFaderView::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  for (const ui::Rect& r : kFrames) dc.FillSolidRect(r, kBack);
}

// ---- Layers -----------------------------------------------------------------------------

void CFFaderView::OnPageActivate() {
  SkinHost& host = GetSkinHost();
  // The input panel button is disabled, so the input function registers the next layer's button
  // instead.
  host.RegisterPageFocus(&m_aLayerButton[m_bInputFunction ? LAYER_INPUT_LOW : LAYER_MIX], 0);
  // The pair mode may have changed since OnCreate. It is read before SelectLayer because
  // InputChannelAt maps positions with it.
  if (CSystemData* sd = Store()) m_nPairMode = sd->GetCommonSetupByte(CM_PAIR_MODE);
  SelectLayer(m_nLayer);
}

// Also serves as the full refresh: called with the current layer it fills the strips again, as
// after a change of pairing or block order. A layer out of range changes nothing.
void CFFaderView::SelectLayer(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return;
  m_aLayerButton[static_cast<size_t>(layer)].SetState(1, false);
  LayoutLayer(layer);
  RefreshDcaStrips();
  // LayoutLayer takes the layer as an argument because m_nLayer still holds the old one until this
  // point.
  m_nLayer = static_cast<uint8_t>(layer);
  if (CurrentFunction() == FUNCTION_INPUT_CH_VIEW) {
    LastFaderViewLayer().input = m_nLayer;
  } else {
    LastFaderViewLayer().output = m_nLayer;
  }
}

void CFFaderView::LayoutLayer(int layer) {
  ShowLayerControls(layer);
  const bool rowOrder = Store() && Store()->GetConsoleSetupBit(CS_FLIP, kBlockOrderBit, 0);
  const LayerBlocks* blocks = nullptr;
  switch (layer) {
    case LAYER_INPUT_LOW: blocks = rowOrder ? &kLowRowFirst : &kLowOddFirst; break;
    case LAYER_INPUT_HIGH: blocks = rowOrder ? &kHighRowFirst : &kHighOddFirst; break;
    case LAYER_MIX: blocks = &kMixFirst; break;
    case LAYER_MATRIX: blocks = &kMatrixFirst; break;
    // The input panel layer ends here: its controls are shown but nothing is filled.
    default: return;
  }
  for (int b = 0; b < 4; ++b)
    if (blocks->main[static_cast<size_t>(b)] >= 0) FillBlock(layer, blocks->main[static_cast<size_t>(b)], b);
  FillSideBlock(layer, blocks->side[0], 4);
  if (layer <= LAYER_INPUT_HIGH) FillSideBlock(layer, blocks->side[1], 5);
}

void CFFaderView::ShowStrip(FaderViewStrip& strip, bool show) {
  if (!strip.on.IsCreated()) return;
  strip.number.Show(show);
  strip.on.Show(show);
  strip.fader.Show(show);
  strip.cue.Show(show);
}

void CFFaderView::ShowLayerControls(int layer) {
  const bool input = layer == LAYER_INPUT_LOW || layer == LAYER_INPUT_HIGH;
  const bool matrix = layer == LAYER_MATRIX;
  for (int s = 0; s < FADER_VIEW_MAIN_STRIPS; ++s) ShowStrip(m_aMain[static_cast<size_t>(s)], !matrix || s < kUpperOffset);
  for (int s = 0; s < FADER_VIEW_SIDE_STRIPS; ++s) {
    FaderViewStrip& strip = m_aSide[static_cast<size_t>(s)];
    ShowStrip(strip, true);
    // ShowStrip has just shown this label, so hiding it has to follow. The even strip's label
    // names the pair.
    if (input && s % 2 == 1) strip.number.Show(false);
  }
  m_aScale[SCALE_UPPER].Show(!matrix);
  m_aScale[SCALE_LOWER].Show(true);
  m_aTitle[TITLE_UPPER].SetText(input ? "INPUT" : layer == LAYER_MIX ? "MIX" : "");
  m_aTitle[TITLE_LOWER].SetText(matrix ? "MATRIX" : "");
  m_aTitle[TITLE_SIDE].SetText(input ? "ST IN" : "STEREO");
}

// In pair mode 1 the first 48 positions are the even channels and the next 48 the odd ones:
// position 5 is channel 10 and position 53 is channel 11. Pair partners thus stand at the same
// place on different layers. It is meant for main input positions, not for the stereo halves.
int CFFaderView::InputChannelAt(int position) const {
  if (m_nPairMode != 1) return position;
  return position < FADER_VIEW_MAIN_STRIPS ? 2 * position : 2 * (position - FADER_VIEW_MAIN_STRIPS) + 1;
}

// The exact inverse of InputChannelAt, to be changed with it: channel 10 gives 5, and 11 gives 5 +
// 48 = 53.
int CFFaderView::InputPositionOf(int channel) const {
  if (m_nPairMode != 1) return channel;
  return channel % 2 == 0 ? channel / 2 : (channel - 1) / 2 + FADER_VIEW_MAIN_STRIPS;
}

void CFFaderView::FillBlock(int layer, int first, int block) {
  const bool input = layer == LAYER_INPUT_LOW || layer == LAYER_INPUT_HIGH;
  for (int n = 0; n < kBlockStrips; ++n) {
    const int p = first + n;
    FaderViewStrip& strip = m_aMain[static_cast<size_t>(kBlockStrips * block + n)];
    char text[12];
    // The number shown is the position plus one, not the channel: in pair mode 1 position 5 reads
    // 6 while the strip drives channel 10.
    std::snprintf(text, sizeof text, "%d", p + 1);
    strip.number.SetText(text)->SetTextColour(input ? kInputNumber : kOutputNumber);
    if (input) {
      FillInputStrip(strip, InputChannelAt(p));
    } else {
      FillOutputStrip(strip, layer == LAYER_MATRIX ? OUTPUT_MATRIX_FIRST + p : p);
    }
  }
  // FindStrip searches these first positions, so they must be set whenever the block's strips are
  // bound anew.
  m_anBlockFirst[static_cast<size_t>(block)] = first;
}

void CFFaderView::FillSideBlock(int layer, int first, int block) {
  if (layer == LAYER_INPUT_LOW || layer == LAYER_INPUT_HIGH) {
    for (int n = 0; n < kSideBlockStrips; ++n) {
      FaderViewStrip& strip = m_aSide[static_cast<size_t>(kSideBlockStrips * (block - 4) + n)];
      if (n % 2 == 0) {
        char text[16];
        // Two halves share a name: first 8 and n 2 give 10 / 2 + 1, so ST6 stands over strips 2
        // and 3.
        std::snprintf(text, sizeof text, "ST%d", (first + n) / 2 + 1);
        strip.number.SetText(text)->SetTextColour(kInputNumber);
      }
      FillInputStrip(strip, STEREO_HALF_FIRST + first + n);
    }
  } else {
    FillOutputStrip(m_aSide[kStereoAStrip], kStereoA);
    FillOutputStrip(m_aSide[kStereoBStrip], kStereoB);
  }
  m_anBlockFirst[static_cast<size_t>(block)] = first;
}

void CFFaderView::FillInputStrip(FaderViewStrip& strip, int channel) {
  strip.channel = channel;
  SetInputOnButton(strip, channel);
  SetStripFader(strip, QuickInputByteAddress(SC_INPUT_FADER, channel));
  SetCueButton(strip, GetInputCue(channel) != 0);
}

void CFFaderView::FillOutputStrip(FaderViewStrip& strip, int channel) {
  strip.channel = channel;
  if (channel >= OUTPUT_STEREO_FIRST) {
    const int bus = channel == kStereoA ? 0 : 1;
    SetOutputOnButton(strip, SceneBit(SC_STEREO_ON, bus) != 0);
    SetStripFader(strip, SC_STEREO_FADER + 2 * bus);
  } else {
    SetOutputOnButton(strip, SceneBit(QuickOutputBitAddress(SC_OUTPUT_ON, channel), channel % 8) != 0);
    // A paired even output reads its partner's byte here, though its ON bit above is its own.
    SetStripFader(strip, QuickOutputByteAddress(SC_OUTPUT_FADER, OutputFaderChannel(channel)));
  }
  SetCueButton(strip, GetOutputCue(channel) != 0);
}

void CFFaderView::RefreshDcaStrips() {
  for (int n = 0; n < FADER_VIEW_DCA_STRIPS; ++n) {
    FaderViewStrip& strip = m_aDca[static_cast<size_t>(n)];
    // One bit per DCA, eight to a byte: index 9 is bit 1 of the second byte, for mutes and cues
    // alike.
    SetDcaMuteButton(strip, SceneBit(kDcaMute + n / 8, n % 8) != 0);
    SetStripFader(strip, DcaByteAddress(n));
    SetCueButton(strip, EngineBit(kDcaCue + n / 8, n % 8) != 0);
  }
}

void CFFaderView::RefreshCues() {
  const bool input = m_nLayer == LAYER_INPUT_LOW || m_nLayer == LAYER_INPUT_HIGH;
  // On MATRIX the upper 24 strips are hidden and were not filled for this layer, so their channels
  // are stale.
  const int mainCount = m_nLayer == LAYER_MATRIX ? kUpperOffset : FADER_VIEW_MAIN_STRIPS;
  for (int s = 0; s < mainCount; ++s) {
    FaderViewStrip& strip = m_aMain[static_cast<size_t>(s)];
    SetCueButton(strip, (input ? GetInputCue(strip.channel) : GetOutputCue(strip.channel)) != 0);
  }
  for (FaderViewStrip& strip : m_aSide) {
    if (!strip.cue.IsCreated() || strip.channel < 0) continue;
    SetCueButton(strip, (m_bInputFunction ? GetInputCue(strip.channel) : GetOutputCue(strip.channel)) != 0);
  }
  for (int n = 0; n < FADER_VIEW_DCA_STRIPS; ++n)
    SetCueButton(m_aDca[static_cast<size_t>(n)], EngineBit(kDcaCue + n / 8, n % 8) != 0);
}

// ---- Faces ------------------------------------------------------------------------------

void CFFaderView::SetInputOnButton(FaderViewStrip& strip, int channel) {
  bool enabled = true;
  if (IsInputChannelPaired(channel)) {
    const int mode = GetInputPairMode(channel);
    if (mode == 1) enabled = channel % 2 == 0;   // L-MONO: the even member only
    if (mode == 2) enabled = channel % 2 == 1;   // R-MONO: the odd member only
  }
  // A member disabled by its mono mode reads "-" whatever its own ON bit holds: of pair 6/7 in
  // mode 1, that is channel 7.
  const bool on = enabled && SceneBit(QuickInputBitAddress(SC_INPUT_ON, channel), channel % 8) != 0;
  strip.on.SetEnable(enabled);
  strip.on.SetText(on ? "ON" : "-");
  strip.on.SetState(on ? 1 : 0, false);
}

void CFFaderView::SetOutputOnButton(FaderViewStrip& strip, bool on) {
  strip.on.SetText(on ? "ON" : "-");
  strip.on.SetState(on ? 1 : 0, false);
}

// The sense is the reverse of the ON buttons: here the set state means that the DCA is muted.
void CFFaderView::SetDcaMuteButton(FaderViewStrip& strip, bool muted) {
  strip.on.SetText(muted ? "M" : "-");
  strip.on.SetState(muted ? 1 : 0, false);
}

void CFFaderView::SetCueButton(FaderViewStrip& strip, bool on) {
  strip.cue.SetBitmap(on ? CUE_ON_FACE : CUE_OFF_FACE);
  strip.cue.SetState(on ? 1 : 0, false);
}

void CFFaderView::SetStripFader(FaderViewStrip& strip, int address) { strip.fader.SetValue(SceneByte(address), true); }

// ---- Control ids ------------------------------------------------------------------------

int CFFaderView::ControlIdFor(int kind, int part, int index) {
  // The reverse of DecodeControlId. STRIP_MIX_UPPER with the fader part and index 3 gives 1366 +
  // 24 + 3 = 1393. Unknown kinds and parts give -1; index is added as it is, so the caller must
  // keep it within the area.
  if (kind < STRIP_INPUT_LOW || kind > STRIP_NONE || part < 0 || part > STRIP_PART_CUE) return -1;
  struct Bases {
    int on, fader, cue;
  };
  Bases b{};
  switch (kind) {
    case STRIP_INPUT_LOW:
    case STRIP_INPUT2_LOW:
    case STRIP_MIX_LOW:
    case STRIP_MATRIX: b = {kMainOn, kMainFader, kMainCue}; break;
    case STRIP_INPUT_UPPER:
    case STRIP_INPUT2_UPPER:
    case STRIP_MIX_UPPER: b = {kMainOn + kUpperOffset, kMainFader + kUpperOffset, kMainCue + kUpperOffset}; break;
    case STRIP_STEREO_INPUT:
    case STRIP_STEREO: b = {kSideOn, kSideFader, kSideCue}; break;
    case STRIP_DCA: b = {kDcaOn, kDcaFader, kDcaCueId}; break;
    default: return -1;
  }
  const int base = part == STRIP_PART_ON ? b.on : part == STRIP_PART_FADER ? b.fader : b.cue;
  return base + index;
}

// The main area takes the channel from the strip, since one id stands for different channels by
// layer. With MIX shown, 1393 is fader strip 27, column 3 of the upper left block, hence
// STRIP_MIX_UPPER and channel 3.
DecodedStripId CFFaderView::DecodeControlId(int id) const {
  DecodedStripId d;
  int offset = 0;
  if (id >= kMainOn && id < kMainOn + FADER_VIEW_MAIN_STRIPS) {
    offset = kMainOn;
  } else if (id >= kMainFader && id < kMainFader + FADER_VIEW_MAIN_STRIPS) {
    offset = kMainFader;
  } else if (id >= kMainCue && id < kMainCue + FADER_VIEW_MAIN_STRIPS) {
    offset = kMainCue;
  }
  if (offset) {
    const int s = id - offset;
    const bool low = s < kUpperOffset;
    switch (m_nLayer) {
      case LAYER_INPUT_LOW: d.kind = low ? STRIP_INPUT_LOW : STRIP_INPUT_UPPER; break;
      case LAYER_INPUT_HIGH: d.kind = low ? STRIP_INPUT2_LOW : STRIP_INPUT2_UPPER; break;
      case LAYER_MIX: d.kind = low ? STRIP_MIX_LOW : STRIP_MIX_UPPER; break;
      case LAYER_MATRIX: d.kind = low ? STRIP_MATRIX : STRIP_MIX_UPPER; break;
      default: d.kind = STRIP_NONE; break;
    }
    d.channel = m_aMain[static_cast<size_t>(s)].channel;
  } else {
    for (int base : {kSideOn, kSideFader, kSideCue}) {
      if (id < base || id >= base + FADER_VIEW_SIDE_STRIPS) continue;
      d.kind = m_bInputFunction ? STRIP_STEREO_INPUT : STRIP_STEREO;
      // For outputs this is an offset, not an output number: id 1350 gives 1350 - 1348 = 2, which
      // is STEREO B.
      d.channel = m_bInputFunction ? m_aSide[static_cast<size_t>(id - base)].channel : id - (base + kStereoAStrip);
    }
    for (int base : {kDcaOn, kDcaFader, kDcaCueId}) {
      if (id < base || id >= base + FADER_VIEW_DCA_STRIPS) continue;
      d.kind = STRIP_DCA;
      d.channel = id - base;
    }
  }
  if (d.kind == STRIP_NONE) return DecodedStripId{};
  // Only a recognised id gets this far, so two bounds are enough: 1422 is not below 1366 but is
  // below 1502, a fader.
  d.part = id < kMainFader ? STRIP_PART_ON : id < kMainCue ? STRIP_PART_FADER : STRIP_PART_CUE;
  return d;
}

// Finds the block that holds the channel's position and adds the column; mapping is a layer
// number. With kLowOddFirst, position 30 lies in block 1, which starts at 24, so the strip is 12 +
// 30 % 12 = 18. -1 means that no block holds it.
int CFFaderView::FindStrip(int mapping, int channel) const {
  const int position = mapping <= LAYER_INPUT_HIGH ? InputPositionOf(channel) : channel;
  // The search must run from block 0 up: on MATRIX the unfilled blocks 2 and 3 keep first
  // positions from an earlier layer, but blocks 0 and 1 already cover positions 0 to 23.
  for (int b = 0; b < 4; ++b) {
    const int first = m_anBlockFirst[static_cast<size_t>(b)];
    if (first <= position && position < first + kBlockStrips) return kBlockStrips * b + position % kBlockStrips;
  }
  return -1;
}

// offset counts from STEREO_HALF_FIRST. On the second input layer the side blocks start at 8 and
// 12, so offset 10 is strip 0 + 10 % 4 = 2.
int CFFaderView::FindSideStrip(int offset) const {
  for (int b = 4; b < 6; ++b) {
    const int first = m_anBlockFirst[static_cast<size_t>(b)];
    if (first <= offset && offset < first + kSideBlockStrips) return kSideBlockStrips * (b - 4) + offset % kSideBlockStrips;
  }
  return -1;
}

// ---- Edits ------------------------------------------------------------------------------

void CFFaderView::OnCtrlClick(int id, int state) {
  const int layer = id - static_cast<int>(FADER_VIEW_LAYER_ID);
  if (layer >= 0 && layer < LAYER_COUNT) {
    // Only the function's own layers with content: a disabled or hidden button selects nothing.
    const CCButton& button = m_aLayerButton[static_cast<size_t>(layer)];
    if (layer != m_nLayer && button.IsEnabled() && button.IsWindowVisible()) SelectLayer(layer);
    return;
  }
  // Fader ids lie between these two ranges and are left out, as faders report through
  // WMU_FADER_CHANGED.
  if ((id >= kMainOn && id < kDcaOn + FADER_VIEW_DCA_STRIPS) || (id >= kMainCue && id < kDcaCueId + FADER_VIEW_DCA_STRIPS))
    OnStripButton(id, state);
}

// Turns a click into a store write: in the scene for ON and mute, in the selected engine's setup
// for DCA and STEREO cues. The other cues go through SetInputCue and SetOutputCue, the
// counterparts of the getters that the fill methods read.
void CFFaderView::OnStripButton(int id, int state) {
  CSystemData* sd = Store();
  const DecodedStripId d = DecodeControlId(id);
  if (!sd || d.kind == STRIP_NONE) return;
  const int on = state ? 1 : 0;
  const bool cue = d.part == STRIP_PART_CUE;
  const int ch = d.channel;
  switch (d.kind) {
    case STRIP_DCA:
      if (cue) {
        sd->SetEngineSetupBit(kDcaCue + ch / 8, ch % 8, on, Engine());
      } else {
        sd->SetSceneBit(kDcaMute + ch / 8, ch % 8, on);
      }
      return;
    case STRIP_STEREO: {
      const int bus = ch == 0 ? 0 : 1;
      if (cue) {
        // The STEREO cues sit one bit up: A is bit 1 and B is bit 2, whereas the ON bits below are
        // 0 and 1.
        sd->SetEngineSetupBit(kStereoCueByte, bus + 1, on, Engine());
      } else {
        sd->SetSceneBit(SC_STEREO_ON, bus, on);
      }
      return;
    }
    case STRIP_MIX_LOW:
    case STRIP_MIX_UPPER:
    case STRIP_MATRIX:
      if (cue) {
        SetOutputCue(ch, on);
      } else {
        sd->SetSceneBit(QuickOutputBitAddress(SC_OUTPUT_ON, ch), ch % 8, on);
      }
      return;
    // ST IN strips come here too, because their channels continue the input numbering from
    // STEREO_HALF_FIRST.
    default:   // the input kinds
      if (cue) {
        SetInputCue(ch, on);
      } else {
        sd->SetSceneBit(QuickInputBitAddress(SC_INPUT_ON, ch), ch % 8, on);
      }
      return;
  }
}

void CFFaderView::OnFaderMove(int id, int value) {
  CSystemData* sd = Store();
  const DecodedStripId d = DecodeControlId(id);
  if (!sd || d.part != STRIP_PART_FADER) return;
  int address = 0;
  switch (d.kind) {
    case STRIP_MIX_LOW:
    case STRIP_MIX_UPPER:
    // Either strip of a pair writes the odd member's byte, the one from which OnSceneChange sets
    // both faders.
    case STRIP_MATRIX: address = QuickOutputByteAddress(SC_OUTPUT_FADER, OutputFaderChannel(d.channel)); break;
    case STRIP_STEREO: address = QuickOutputByteAddress(SC_OUTPUT_FADER, OUTPUT_STEREO_FIRST + d.channel); break;
    case STRIP_DCA: address = DcaByteAddress(d.channel); break;
    default: address = QuickInputByteAddress(SC_INPUT_FADER, d.channel); break;
  }
  sd->SetSceneByte(address, value);
}

// ---- Data changes -----------------------------------------------------------------------

FaderViewStrip* CFFaderView::StripShowingInput(int channel) {
  if (m_nLayer != LAYER_INPUT_LOW && m_nLayer != LAYER_INPUT_HIGH) return nullptr;
  // Stereo halves are searched in the side blocks by offset, the rest in the main blocks. A null
  // result is normal: the channel isn't on the layer shown.
  const int s = channel >= STEREO_HALF_FIRST ? FindSideStrip(channel - STEREO_HALF_FIRST) : FindStrip(m_nLayer, channel);
  if (s < 0) return nullptr;
  return channel >= STEREO_HALF_FIRST ? &m_aSide[static_cast<size_t>(s)] : &m_aMain[static_cast<size_t>(s)];
}

FaderViewStrip* CFFaderView::StripShowingOutput(int channel) {
  if (channel >= OUTPUT_STEREO_FIRST && channel < OUTPUT_CHANNELS) {
    if (m_nLayer != LAYER_MIX && m_nLayer != LAYER_MATRIX) return nullptr;
    return &m_aSide[channel < kStereoB ? kStereoAStrip : kStereoBStrip];
  }
  int s = -1;
  if (channel >= 0 && channel < MIX_COUNT && m_nLayer == LAYER_MIX) s = FindStrip(LAYER_MIX, channel);
  // MATRIX positions start at 0, so the first MATRIX number that FillBlock adds comes off again
  // before the search.
  if (channel >= OUTPUT_MATRIX_FIRST && channel < OUTPUT_STEREO_FIRST && m_nLayer == LAYER_MATRIX)
    s = FindStrip(LAYER_MATRIX, channel - OUTPUT_MATRIX_FIRST);
  return s < 0 ? nullptr : &m_aMain[static_cast<size_t>(s)];
}

void CFFaderView::OnSceneChange(int address, int length) {
  // A change may span many parameters, so each byte is looked up on its own, and bytes of no
  // interest here fall to the default case.
  for (int a = address; a < address + length; ++a) {
    int ch = -1;
    int index = -1;
    switch (SceneAddressToParam(a, &ch, &index, SCENE_NO_BIT)) {
      case SC_INPUT_FADER:
        if (FaderViewStrip* strip = StripShowingInput(ch)) strip->fader.SetValue(SceneByte(a), true);
        break;
      case SC_OUTPUT_FADER:
        if (ch < 0 || ch >= OUTPUT_STEREO_FIRST) break;
        if (IsOutputChannelPaired(ch)) {
          // A pair keeps its level in the odd member's byte.
          if (ch % 2 == 0) break;
          // ch is odd here: a change to the byte of 5 moves the strips of 4 and 5, as far as the
          // layer shows them.
          for (int member : {ch - 1, ch})
            if (FaderViewStrip* strip = StripShowingOutput(member)) strip->fader.SetValue(SceneByte(a), true);
        } else if (FaderViewStrip* strip = StripShowingOutput(ch)) {
          strip->fader.SetValue(SceneByte(a), true);
        }
        break;
      case SC_STEREO_FADER:
        // Each STEREO bus keeps its balance in the byte after its level.
        if (index != 0) break;
        if (FaderViewStrip* strip = StripShowingOutput(ch)) strip->fader.SetValue(SceneByte(a), true);
        break;
      case SC_DCA_FADER:
        if (ch >= 0 && ch < FADER_VIEW_DCA_STRIPS) m_aDca[static_cast<size_t>(ch)].fader.SetValue(SceneByte(a), true);
        break;
      case kDcaMute:
        for (int n = 0; n < FADER_VIEW_DCA_STRIPS; ++n)
          SetDcaMuteButton(m_aDca[static_cast<size_t>(n)], SceneBit(kDcaMute + n / 8, n % 8) != 0);
        if (a == kDcaMute) ++a;   // both mute bytes are read
        break;
      default: break;
    }
  }
}

void CFFaderView::OnSceneBitChange(int address, int bit) {
  int ch = -1;
  int index = -1;
  switch (SceneAddressToParam(address, &ch, &index, bit)) {
    case SC_INPUT_ON:
      // Goes through the full face method, because a paired input in a mono mode may have to stay
      // disabled even with its bit set.
      if (FaderViewStrip* strip = StripShowingInput(ch)) SetInputOnButton(*strip, ch);
      break;
    case SC_OUTPUT_ON:
      if (FaderViewStrip* strip = StripShowingOutput(ch)) SetOutputOnButton(*strip, SceneBit(address, bit) != 0);
      break;
    case kDcaMute:
      if (ch >= 0 && ch < FADER_VIEW_DCA_STRIPS) SetDcaMuteButton(m_aDca[static_cast<size_t>(ch)], SceneBit(address, bit) != 0);
      break;
    default: break;
  }
}

void CFFaderView::OnEngineSetupChange(int address, int length) {
  // A change in either bank refreshes the cues of all shown strips, so the address need not be
  // traced to a channel.
  if (Intersects(address, length, ES_CUE_FIRST, ES_CUE_LAST) ||
      Intersects(address, length, ES_CUE_FIRST + ES_CUE_BANK_STRIDE, ES_CUE_LAST + ES_CUE_BANK_STRIDE))
    RefreshCues();
}

void CFFaderView::OnConsoleSetupBitChange(int address, int bit) {
  if (address == CS_FLIP && bit == kBlockOrderBit) SelectLayer(m_nLayer);
}

ui::LRESULT CFFaderView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(a, n); return 0;
    case WMU_FADER_CHANGED: OnFaderMove(a, n); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For the bit messages lParam points to a BitChangeInfo, so a is still the address but n has
      // no meaning here.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBitChange(a, b); });
      return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnEngineSetupChange(a, 1); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnConsoleSetupBitChange(a, b); });
      return 0;
    // Pairing alters which byte an output fader reads and which input ON buttons are enabled, so
    // the layer is filled afresh.
    case WMU_PAIRING_CHANGED: SelectLayer(m_nLayer); return 0;
    case WMU_KEY: OnCursorKey(wParam, lParam); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnInputSelect(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
