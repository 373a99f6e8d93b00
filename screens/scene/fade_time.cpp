/*
 * Runs the page that sets a scene's fade time and chooses which channels take part in the fade.
 * Each channel button stands for one bit of the current scene: OnControlClicked turns a button id
 * into an address and bit and writes it to CSystemData. In the other direction, area messages
 * reach OnAreaScene, OnAreaSceneBit and OnAreaCommonSetup, which read the store again and set the
 * controls. The same address helpers serve both directions, so a layout change has to keep them in
 * step. OnCreate must come first, and OnPageRefresh then brings every control up to date.
 */
#include "screens/scene/fade_time.h"

#include <cstdio>

#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"
#include "screens/scene/fade_time_texts.h"

namespace {

// Scene fields of the page.
constexpr int kFadeInputBits = 4284;
// The mixes take six bytes from here and the matrix bits start further on, at 9961, so the byte of
// an output comes from QuickOutputBitAddress and not from a plain offset.
constexpr int kFadeOutputBits = 9944;
constexpr int kFadeMatrixBits = 9961;
constexpr int kFadeStereoBits = 9951;
// DCA 1-8 fill this byte, and DCA 9-12 take the low four bits of the next.
constexpr int kFadeDcaBits = 10008;
constexpr int kFadeDcaHighBits = 10009;
constexpr int kFadeTimeByte = 10028;
// Bit 0 is FADING, bit 1 is INPUT CH PANNING and bit 2 the choice below.
constexpr int kFadeFlags = 10030;
constexpr int kFadePanChoiceBit = 2;   // 1 ALL CH, 0 SAME AS FADING
constexpr int kFadeMixBytes = 6;
constexpr int kFadeMatrixBytes = 3;
// Three bytes hold the bits of 24 channels, which is why 96 channels need four separate blocks.
constexpr int kFadeInputBlockBytes = 3;
constexpr int kFadeInputBlocks[] = {4284, 5772, 7756, 9244};   // CH 1-24, 25-48, 49-72, 73-96
// Common Setup fields shown only.
constexpr int kFadeManualFading = 38;
constexpr int kFadeProgress = 39;
constexpr int kFadeProgressMask = 0x7F;   // bit 7: a manual fade is engaged
// The dial counts raw steps from 0 to 230, not tenths of a second; FadeTimeTextOf turns a step
// into the time shown.
constexpr int kFadeTimeMax = 230;
constexpr int kFadeProgressMax = 100;

constexpr int kFadePairedTop = 190;
constexpr int kFadeRowPitch = 18;
constexpr int kFadeColumnPitch = 67;
constexpr int kFadeMemberWidth = 30;
constexpr int kFadeRowGap = 8;
constexpr int kFadePerColumn = 24;
constexpr int kFadeRowsPerColumn = 12;
constexpr int kFadeInputX0 = 10;
constexpr int kFadeMixX0 = 353;
constexpr int kFadeMatrixX0 = 495;
constexpr int kFadeStereoInputLeft = 278;
constexpr int kFadeStereoInputWidth = 60;
constexpr int kFadeDcaLeft = 570;
constexpr int kFadeDcaWidth = 50;

constexpr ui::Rect kFadeTimeDial{28, 30, 80, 80};
constexpr ui::Rect kFadeTimeText{28, 85, 68, 103};
constexpr ui::Rect kFadeProgressDial{165, 30, 217, 80};
constexpr ui::Rect kFadeProgressText{165, 85, 205, 103};
constexpr ui::Rect kFadeManualRect{226, 50, 303, 90};
constexpr ui::Rect kFadeFadingRect{400, 50, 500, 90};
constexpr ui::Rect kFadePanningRect{550, 50, 650, 90};
constexpr ui::Rect kFadeAllChRect{660, 50, 770, 70};
constexpr ui::Rect kFadeSameRect{660, 73, 770, 90};
constexpr ui::Rect kFadeSectionRect{5, 111, 775, 129};
constexpr ui::Rect kFadeSetAllRect{10, 120, 100, 140};
constexpr ui::Rect kFadeClearAllRect{10, 141, 100, 161};
constexpr ui::Rect kFadeStereoLabelRect{630, 360, 690, 378};
constexpr ui::Point kFadeStereoLabelAt{630, 360};
constexpr ui::Rect kFadeStereoRects[2] = {{630, 378, 690, 396}, {630, 396, 690, 414}};

// Rows: caption, rectangle, font pair.
struct FadeLabelRow {
  const char* text;
  ui::Rect rect;
  int font;
};
// The position in this table is the index into m_Labels, and the labels are created in this order.
constexpr FadeLabelRow kFadeLabels[FT_LABEL_COUNT] = {
    {"FADE TIME", {20, 12, 90, 30}, PAIR_FONT1_WHITE},     {"sec", {70, 93, 88, 103}, 0},
    {"PROGRESS", {164, 12, 219, 30}, PAIR_FONT1_WHITE},    {"%", {209, 93, 214, 103}, 0},
    {"FADING", {400, 15, 500, 33}, PAIR_FONT1_WHITE},      {"INPUT CH PANNING", {540, 15, 770, 33}, PAIR_FONT1_WHITE},
    {"SELECT", {660, 30, 770, 50}, PAIR_FONT1_WHITE},      {"INPUT", {10, 172, 338, 190}, PAIR_FONT1_WHITE},
    {"MIX", {353, 172, 487, 190}, PAIR_FONT1_WHITE},       {"MATRIX", {490, 172, 557, 190}, PAIR_FONT1_WHITE},
    {"DCA", {570, 172, 620, 190}, PAIR_FONT1_WHITE},
};

// The background: pattern-brush panels, grey strips and a hexagon behind SAME AS FADING, and
// white rules beside the group captions.
constexpr ui::Rect kFadePanels[] = {{20, 13, 90, 109}, {157, 13, 311, 109}, {380, 12, 520, 99}, {530, 12, 780, 99}};
// The rectangles in these tables include their right and bottom edges, so the painting code adds 1
// to both.
constexpr ui::Rect kFadeGreyStrips[] = {{657, 94, 774, 96}, {657, 98, 774, 99}};
constexpr ui::Rect kFadeChannelPanel{5, 111, 780, 441};
constexpr ui::COLORREF kFadeGrey = ui::RGB(115, 115, 115);
constexpr ui::Point kFadeHexagon[] = {{658, 91}, {658, 75}, {660, 73}, {771, 73}, {773, 75}, {773, 91}};
// Rows: y, x from, x to.
struct FadeRule {
  int y, from, to;
};
constexpr FadeRule kFadeRules[] = {{180, 10, 149},  {180, 195, 336}, {180, 353, 403}, {180, 438, 477}, {180, 495, 500},
                                   {180, 547, 554}, {180, 571, 580}, {180, 607, 619}, {369, 630, 635}, {369, 681, 689}};

// Places buttons two to a row and twelve rows to a column, with a gap after the sixth row. For j =
// 37 and x0 = 10: column 1, row 6, left 10 + 67 + 30 = 107, top 190 + 108 + 8 = 306, giving {107,
// 306, 136, 323}.
ui::Rect PairedRect(int x0, int j) {
  const int c = j / kFadePerColumn, r = (j % kFadePerColumn) / 2;
  const int left = x0 + kFadeColumnPitch * c + kFadeMemberWidth * (j % 2);
  const int top = kFadePairedTop + kFadeRowPitch * r + kFadeRowGap * ((j / kFadeRowsPerColumn) % 2);
  return {left, top, left + kFadeMemberWidth - 1, top + kFadeRowPitch - 1};
}

// Stacks single buttons with an extra gap after every gapAfter of them. DCA 8 is n = 7 with
// gapAfter 6: top 190 + 126 + 8 = 324.
ui::Rect ColumnRect(int left, int width, int n, int gapAfter) {
  const int top = kFadePairedTop + kFadeRowPitch * n + kFadeRowGap * (n / gapAfter);
  return {left, top, left + width - 1, top + kFadeRowPitch - 1};
}

CSystemData* FadeStore() { return CSystemData::Instance(); }
// The three readers give 0 when there is no store, so the page then shows everything off and a
// fade time of step 0.
int FadeSceneBit(int address, int bit) { return FadeStore() ? FadeStore()->GetSceneBit(address, bit) : 0; }
int FadeSceneByte(int address) { return FadeStore() ? FadeStore()->GetSceneByte(address) : 0; }
int FadeCommonByte(int address) { return FadeStore() ? FadeStore()->GetCommonSetupByte(address) : 0; }
void FadeWriteBit(int address, int bit, int value) {
  if (CSystemData* sd = FadeStore()) sd->SetSceneBit(address, bit, value);
}

// A stereo input takes two channel positions after the mono inputs and uses the bit of the first.
// ST IN 6 is i = 5, so it has channel FT_INPUTS + 10 and bit 2 * (5 % 4) = 2.
int StereoInputAddress(int i) { return QuickInputBitAddress(kFadeInputBits, FT_INPUTS + 2 * i); }
int StereoInputBit(int i) { return 2 * (i % 4); }
// Callers pair this with bit n % 8: DCA 10 is n = 9, bit 1 of the high byte.
int DcaAddress(int n) { return n < 8 ? kFadeDcaBits : kFadeDcaHighBits; }

void CreateFadeButton(CCButton& b, const char* text, const ui::Rect& r, ui::Window* page, ui::UINT id, int kind) {
  b.Create(text, ui::WS_VISIBLE, r, page, id, kind, true, ui::kWhite, ui::kBlack);
}

}  // namespace

CFFadeTime::CFFadeTime() = default;
// Destroy is called here, in the body, because the child controls are members and are still alive
// at this point.
CFFadeTime::~CFFadeTime() { Destroy(); }

int CFFadeTime::OnCreate() {
  for (size_t n = 0; n < m_Labels.size(); ++n)
    m_Labels[n].Create(kFadeLabels[n].text, kFadeLabels[n].rect, this, 0)->SetFont(kFadeLabels[n].font);
  m_FadeTime.Create(kFadeTimeDial, kFadeTimeText, this, FT_FADE_TIME_ID, kFadeTimeMax, 0);
  m_FadeTime.SetCaptions("0.0", "60.0");
  m_Progress.Create(kFadeProgressDial, kFadeProgressText, this, FT_PROGRESS_ID, kFadeProgressMax, 0);
  m_Progress.SetCaptions("0", "100");
  // PROGRESS only displays the console's value, so it is created disabled.
  m_Progress.SetEnable(false, false);
  CreateFadeButton(m_ManualFading, "MANUAL\nFADING", kFadeManualRect, this, FT_MANUAL_FADING_ID, BUTTON_TOGGLE);
  CreateFadeButton(m_Fading, "ENABLE", kFadeFadingRect, this, FT_FADING_ID, BUTTON_TOGGLE);
  CreateFadeButton(m_Panning, "ENABLE", kFadePanningRect, this, FT_PANNING_ID, BUTTON_TOGGLE);
  CreateFadeButton(m_AllCh, "ALL CH", kFadeAllChRect, this, FT_ALL_CH_ID, BUTTON_RADIO);
  CreateFadeButton(m_SameAsFading, "SAME AS FADING", kFadeSameRect, this, FT_SAME_AS_FADING_ID, BUTTON_RADIO);
  m_Section.Create("FADING", kFadeSectionRect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  CreateFadeButton(m_SetAll, "SET ALL", kFadeSetAllRect, this, FT_SET_ALL_ID, BUTTON_MOMENTARY);
  CreateFadeButton(m_ClearAll, "CLEAR ALL", kFadeClearAllRect, this, FT_CLEAR_ALL_ID, BUTTON_MOMENTARY);
  char text[12];
  // Each id is the first id of its group plus the index, and OnControlClicked subtracts the first
  // id to get the index back. The captions set here are replaced in OnPageRefresh.
  for (int j = 0; j < FT_INPUTS; ++j) {
    std::snprintf(text, sizeof text, "%2d", j + 1);
    CreateFadeButton(m_Inputs[j], text, PairedRect(kFadeInputX0, j), this, FT_INPUT_FIRST_ID + j, BUTTON_TOGGLE);
  }
  for (int i = 0; i < FT_STEREO_INPUTS; ++i) {
    std::snprintf(text, sizeof text, "ST IN %d", i + 1);
    CreateFadeButton(m_StereoInputs[i], text, ColumnRect(kFadeStereoInputLeft, kFadeStereoInputWidth, i, 4), this,
                     FT_STEREO_INPUT_FIRST_ID + i, BUTTON_TOGGLE);
  }
  for (int j = 0; j < FT_MIXES; ++j) {
    std::snprintf(text, sizeof text, "%2d", j + 1);
    CreateFadeButton(m_Mixes[j], text, PairedRect(kFadeMixX0, j), this, FT_MIX_FIRST_ID + j, BUTTON_TOGGLE);
  }
  // Clicks and output selection treat mixes and matrices as one run of ids, so FT_MATRIX_FIRST_ID
  // has to equal FT_MIX_FIRST_ID + FT_MIXES.
  for (int j = 0; j < FT_MATRICES; ++j) {
    std::snprintf(text, sizeof text, "%2d", j + 1);
    CreateFadeButton(m_Matrices[j], text, PairedRect(kFadeMatrixX0, j), this, FT_MATRIX_FIRST_ID + j, BUTTON_TOGGLE);
  }
  for (int n = 0; n < FT_DCAS; ++n) {
    std::snprintf(text, sizeof text, "DCA%2d", n + 1);
    CreateFadeButton(m_Dcas[n], text, ColumnRect(kFadeDcaLeft, kFadeDcaWidth, n, 6), this, FT_DCA_FIRST_ID + n, BUTTON_TOGGLE);
  }
  m_StereoLabel.Create("STEREO", kFadeStereoLabelRect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  CreateFadeButton(m_Stereos[0], "STEREO A", kFadeStereoRects[0], this, FT_STEREO_FIRST_ID, BUTTON_TOGGLE);
  CreateFadeButton(m_Stereos[1], "STEREO B", kFadeStereoRects[1], this, FT_STEREO_FIRST_ID + 1, BUTTON_TOGGLE);
  return 0;
}

// Gives null both for an id without a window and for a control that is not a button.
CCButton* CFFadeTime::Button(ui::UINT id) { return dynamic_cast<CCButton*>(GetDlgItem(id)); }

// Paints the whole background in answer to WM_PAINT, back to front, so a later shape covers an
// earlier one.
void CFFadeTime::OnEraseBackground() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  for (const ui::Rect& r : kFadePanels) dc.FillRect({r.left, r.top, r.right + 1, r.bottom + 1}, ui::gbrPageBack);
  for (const ui::Rect& r : kFadeGreyStrips) dc.FillSolidRect({r.left, r.top, r.right + 1, r.bottom + 1}, kFadeGrey);
  // Three bands of 3 pixels with tops at 100, 104 and 108, leaving a one-pixel line between them.
  for (int i = 0; i < 3; ++i) dc.FillRect({657, 100 + 4 * i, 775, 103 + 4 * i}, ui::gbrPageBack);
  // Pen and brush have the same grey, so the outline widens the hexagon instead of framing it.
  dc.SelectPen(ui::Pen::Solid(kFadeGrey, 2));
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kFadeGrey});
  dc.Polygon(kFadeHexagon, static_cast<int>(std::size(kFadeHexagon)));
  dc.FillRect({kFadeChannelPanel.left, kFadeChannelPanel.top, kFadeChannelPanel.right + 1, kFadeChannelPanel.bottom + 1},
              ui::gbrPageBack);
  // The rules come last because they lie inside the channel panel, and filling that panel would
  // wipe them out.
  dc.SelectPen(ui::Pen::Solid(ui::kWhite, 2));
  for (const FadeRule& rule : kFadeRules) {
    dc.MoveTo(rule.from, rule.y);
    dc.LineTo(rule.to, rule.y);
  }
}

// ---- Showing ---------------------------------------------------------------------------------

void CFFadeTime::ShowManualFading() { m_ManualFading.SetState(FadeCommonByte(kFadeManualFading) != 0 ? 1 : 0, false); }

// The mask drops the engaged bit before the value reaches the dial: a stored 0xB2 gives 50.
void CFFadeTime::ShowProgress() {
  const int p = FadeCommonByte(kFadeProgress) & kFadeProgressMask;
  m_Progress.SetValue(p);
  m_Progress.SetName(FadeProgressTextOf(p));
}

// The dial stays disabled whatever the data says, and the refresh paths call this to put it back
// in that state.
void CFFadeTime::UpdateProgressEnable() { m_Progress.SetEnable(false, false); }

// which is also the bit number in the flags byte. The caption tells the present state, not what a
// click would do.
void CFFadeTime::ShowFlagButton(int value, int which) {
  CCButton& b = which == 0 ? m_Fading : m_Panning;
  b.SetState(value != 0 ? 1 : 0, false);
  b.SetText(value != 0 ? "ENABLE" : "DISABLE");
}

// Two radio buttons show one bit, so both are set here to keep them opposite.
void CFFadeTime::ShowPanChoice(bool allChannels) {
  m_AllCh.SetState(allChannels ? 1 : 0, false);
  m_SameAsFading.SetState(allChannels ? 0 : 1, false);
}

void CFFadeTime::ShowFadeTime() {
  const int v = FadeSceneByte(kFadeTimeByte);
  m_FadeTime.SetValue(v);
  m_FadeTime.SetName(FadeTimeTextOf(v));
}

// Reads every channel bit and flag from the store again, so it is correct after any change,
// however large. OnAreaScene uses it for block writes, where working out single buttons would gain
// little.
void CFFadeTime::RefreshAll() {
  for (int ch = 0; ch < FT_INPUTS; ++ch) m_Inputs[ch].SetState(FadeSceneBit(QuickInputBitAddress(kFadeInputBits, ch), ch % 8), false);
  for (int i = 0; i < FT_STEREO_INPUTS; ++i) m_StereoInputs[i].SetState(FadeSceneBit(StereoInputAddress(i), StereoInputBit(i)), false);
  // One index runs over mixes and then matrices, as in the click and bit handlers; o - FT_MIXES
  // turns it into a matrix number.
  for (int o = 0; o < FT_MIXES + FT_MATRICES; ++o) {
    const int v = FadeSceneBit(QuickOutputBitAddress(kFadeOutputBits, o), o % 8);
    (o < FT_MIXES ? m_Mixes[o] : m_Matrices[o - FT_MIXES]).SetState(v, false);
  }
  for (int n = 0; n < FT_DCAS; ++n) m_Dcas[n].SetState(FadeSceneBit(DcaAddress(n), n % 8), false);
  for (int s = 0; s < 2; ++s) m_Stereos[s].SetState(FadeSceneBit(kFadeStereoBits, s), false);
  // A flags byte of 5 shows FADING enabled, PANNING disabled and ALL CH chosen. The shift binds
  // tighter than &, so flags >> 1 & 1 is bit 1.
  const int flags = FadeSceneByte(kFadeFlags);
  ShowFlagButton(flags & 1, 0);
  ShowFlagButton(flags >> 1 & 1, 1);
  ShowPanChoice((flags >> kFadePanChoiceBit & 1) != 0);
  ShowFadeTime();
  ShowManualFading();
  ShowProgress();
  UpdateProgressEnable();
}

void CFFadeTime::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  // Replaces the shorter caption given in OnCreate.
  m_Section.SetText("FADING CH SELECT");
  m_Stereos[0].MoveTo({kFadeStereoRects[0].left, kFadeStereoRects[0].top}, false);
  m_Stereos[1].MoveTo({kFadeStereoRects[1].left, kFadeStereoRects[1].top}, false);
  m_StereoLabel.MoveTo(kFadeStereoLabelAt, false);
  for (CCLabel& label : m_Labels) label.Show(true);
  m_StereoLabel.Show(true);
  for (CCButton* b : {&m_Fading, &m_Panning, &m_AllCh, &m_SameAsFading, &m_ManualFading}) b->Show(true);
  m_FadeTime.Show(true);
  m_Progress.Show(true);
  // MANUAL FADING shows a Common Setup value and is not operated from here, so OnControlClicked
  // has no branch for it.
  m_ManualFading.SetEnable(false);
  // The input captions follow the PAIR MODE numbering.
  if (const CSystemData* sd = FadeStore()) {
    char name[DISPLAY_NAME_SIZE];
    char text[12];
    for (int ch = 0; ch < FT_INPUTS; ++ch) {
      // Starts as the channel's own index, so the caption falls back to it if the call leaves
      // shown unchanged. Only the caption follows the numbering; the button keeps writing the bit
      // of ch.
      int shown = ch;
      sd->GetInputChannelName(ch, name, &shown, 1);
      std::snprintf(text, sizeof text, "%2d", shown + 1);
      m_Inputs[ch].SetText(text);
    }
  }
  // Comes after the captions, so the states are read last, just before the final redraw.
  RefreshAll();
  host.RegisterPageFocus(&m_SetAll, 0);
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
}

// ---- Writes ----------------------------------------------------------------------------------

void CFFadeTime::SetAllFadingChannels(bool clear) {
  // Writes whole bytes where the page owns all eight bits and merges where it does not. The
  // buttons are not touched here; they change when the store's area messages arrive.
  CSystemData* sd = FadeStore();
  if (!sd) return;
  const uint8_t f = clear ? 0x00 : 0xFF;
  const uint8_t three[kFadeInputBlockBytes] = {f, f, f};
  // The four blocks are not next to each other in the scene, so each needs its own write.
  for (int block : kFadeInputBlocks) sd->SetSceneStr(block, three, kFadeInputBlockBytes);
  // Written bit by bit, because only the even bits belong to the buttons and the odd ones must
  // keep their values.
  for (int i = 0; i < FT_STEREO_INPUTS; ++i) sd->SetSceneBit(StereoInputAddress(i), StereoInputBit(i), clear ? 0 : 1);
  const uint8_t six[kFadeMixBytes] = {f, f, f, f, f, f};
  sd->SetSceneStr(kFadeOutputBits, six, kFadeMixBytes);
  sd->SetSceneStr(kFadeMatrixBits, three, kFadeMatrixBytes);
  // DCA 9-12 and the two STEREO bits share their bytes with bits the page leaves alone.
  const uint8_t dca[2] = {f, static_cast<uint8_t>((sd->GetSceneByte(kFadeDcaHighBits) & 0xF0) | (clear ? 0 : 0x0F))};
  // With a high byte of 0xA3, SET ALL writes 0xAF and CLEAR ALL writes 0xA0, leaving the upper
  // four bits alone.
  sd->SetSceneStr(kFadeDcaBits, dca, 2);
  // A byte of 0x54 becomes 0x57 on SET ALL and stays 0x54 on CLEAR ALL.
  const uint8_t stereo = static_cast<uint8_t>((sd->GetSceneByte(kFadeStereoBits) & 0xFC) | (clear ? 0 : 0x03));
  sd->SetSceneStr(kFadeStereoBits, &stereo, 1);
}

// Finds the group by id range, then takes the index from the distance to the group's first id. The
// ranges must not overlap, because the first match wins.
void CFFadeTime::OnControlClicked(ui::UINT id, int state) {
  const int v = state;
  if (id >= FT_INPUT_FIRST_ID && id < FT_INPUT_FIRST_ID + FT_INPUTS) {
    const int ch = static_cast<int>(id - FT_INPUT_FIRST_ID);
    FadeWriteBit(QuickInputBitAddress(kFadeInputBits, ch), ch % 8, v);
  } else if (id >= FT_STEREO_INPUT_FIRST_ID && id < FT_STEREO_INPUT_FIRST_ID + FT_STEREO_INPUTS) {
    const int i = static_cast<int>(id - FT_STEREO_INPUT_FIRST_ID);
    FadeWriteBit(StereoInputAddress(i), StereoInputBit(i), v);
  } else if (id >= FT_MIX_FIRST_ID && id < FT_MIX_FIRST_ID + FT_MIXES + FT_MATRICES) {
    // Runs over mixes and matrices together; QuickOutputBitAddress takes care of the gap between
    // their bytes.
    const int o = static_cast<int>(id - FT_MIX_FIRST_ID);
    FadeWriteBit(QuickOutputBitAddress(kFadeOutputBits, o), o % 8, v);
  } else if (id >= FT_DCA_FIRST_ID && id < FT_DCA_FIRST_ID + FT_DCAS) {
    const int n = static_cast<int>(id - FT_DCA_FIRST_ID);
    FadeWriteBit(DcaAddress(n), n % 8, v);
  } else if (id == FT_STEREO_FIRST_ID || id == FT_STEREO_FIRST_ID + 1) {
    FadeWriteBit(kFadeStereoBits, static_cast<int>(id - FT_STEREO_FIRST_ID), v);
  } else if (id == FT_SET_ALL_ID || id == FT_CLEAR_ALL_ID) {
    SetAllFadingChannels(id == FT_CLEAR_ALL_ID);
  } else if (id == FT_FADING_ID || id == FT_PANNING_ID) {
    // The id difference is the bit number, so FT_PANNING_ID has to be FT_FADING_ID + 1.
    FadeWriteBit(kFadeFlags, static_cast<int>(id - FT_FADING_ID), v & 0xFF);
  } else if (id == FT_SAME_AS_FADING_ID || id == FT_ALL_CH_ID) {
    // The choice comes from the button, not from the state it reports.
    FadeWriteBit(kFadeFlags, kFadePanChoiceBit, id == FT_ALL_CH_ID ? 1 : 0);
  }
}

// ---- Data changes ----------------------------------------------------------------------------

void CFFadeTime::OnAreaScene(int address, int length) {
  // A block can touch many channel bytes, so hits are only noted in the loop and RefreshAll runs
  // at most once, after it.
  bool refresh = false;
  for (int a = address; a < address + length; ++a) {
    int channel = -1, index = -1;
    const int p = SceneAddressToParam(a, &channel, &index, SCENE_NO_BIT);
    if (p == kFadeInputBits || p == kFadeOutputBits || p == kFadeStereoBits || p == kFadeDcaBits || p == kFadeMatrixBits)
      refresh = true;
    else if (p == kFadeTimeByte) ShowFadeTime();
  }
  if (refresh) RefreshAll();
}

// Handles a single changed bit by updating just the button that shows it, without the full refresh
// of OnAreaScene.
void CFFadeTime::OnAreaSceneBit(int address, int bit) {
  if (bit < 0 || bit > 7) return;
  int ch = -1, index = -1;
  const int p = SceneAddressToParam(address, &ch, &index, bit);
  const int v = FadeSceneBit(address, bit);
  if (p == kFadeInputBits) {
    // For a stereo input only the even channel moves the button: FT_INPUTS + 10 sets
    // m_StereoInputs[5], while FT_INPUTS + 11 is ignored.
    if (ch >= 0 && ch < FT_INPUTS) m_Inputs[ch].SetState(v, false);
    else if (ch >= FT_INPUTS && ch < FT_INPUTS + 2 * FT_STEREO_INPUTS && ch % 2 == 0)
      m_StereoInputs[(ch - FT_INPUTS) / 2].SetState(v, false);
  } else if (p == kFadeOutputBits || p == kFadeMatrixBits) {
    if (ch >= 0 && ch < FT_MIXES) m_Mixes[ch].SetState(v, false);
    else if (ch >= FT_MIXES && ch < FT_MIXES + FT_MATRICES) m_Matrices[ch - FT_MIXES].SetState(v, false);
  } else if (p == kFadeStereoBits) {
    // The higher bits of this byte have no button on the page.
    if (bit < 2) m_Stereos[bit].SetState(v, false);
  } else if (p == kFadeDcaBits) {
    // Bit 2 of the high byte gives n = 10, which is DCA 11. Bits 4 to 7 give 12 or more and are
    // dropped by the test below.
    const int n = address == kFadeDcaBits ? bit : bit + 8;
    if (n < FT_DCAS) m_Dcas[n].SetState(v, false);
  } else if (p == kFadeFlags) {
    if (bit < 2) ShowFlagButton(v, bit);
    else if (bit == kFadePanChoiceBit) ShowPanChoice(v != 0);
  }
}

// A change of manual fading refreshes PROGRESS as well, so the dial is not left with an old value.
void CFFadeTime::OnAreaCommonSetup(int address) {
  if (address == kFadeManualFading) ShowManualFading();
  if (address == kFadeManualFading || address == kFadeProgress) {
    UpdateProgressEnable();
    ShowProgress();
  }
}

// ---- Focus -----------------------------------------------------------------------------------

void CFFadeTime::Focus(ui::UINT id) {
  ui::Window* w = GetDlgItem(id);
  if (!w || id == GetSkinHost().GetFocusId()) return;
  GetSkinHost().SetFocusId(id);
  if (auto* b = dynamic_cast<CCButton*>(w)) b->TakeFocus();
  else if (auto* k = dynamic_cast<CCKnob*>(w)) k->SetFocusSelf();
  else w->SetFocus();
}

// Both channels of a stereo input lead to the same button: FT_INPUTS + 10 and + 11 both give index
// 5.
void CFFadeTime::OnSelInputChannel(int ch) {
  if (ch >= 0 && ch < FT_INPUTS) Focus(FT_INPUT_FIRST_ID + static_cast<ui::UINT>(ch));
  else if (ch >= FT_INPUTS && ch < FT_INPUTS + 2 * FT_STEREO_INPUTS)
    Focus(FT_STEREO_INPUT_FIRST_ID + static_cast<ui::UINT>((ch - FT_INPUTS) / 2));
}

// The four channels after the matrices are two stereo pairs: the first two go to STEREO A, the
// last two to STEREO B.
void CFFadeTime::OnSelOutputChannel(int ch) {
  if (ch >= 0 && ch < FT_MIXES + FT_MATRICES) Focus(FT_MIX_FIRST_ID + static_cast<ui::UINT>(ch));
  else if (ch >= FT_MIXES + FT_MATRICES && ch < FT_MIXES + FT_MATRICES + 4)
    Focus(FT_STEREO_FIRST_ID + static_cast<ui::UINT>((ch - FT_MIXES - FT_MATRICES) / 2));
}

// Shared by the page keys and the jog; with any other control focused the steps are dropped.
void CFFadeTime::StepFocusedDial(int steps) {
  const ui::UINT id = GetSkinHost().GetFocusId();
  // The PROGRESS dial is a display: only FADE TIME takes steps.
  if (id == FT_FADE_TIME_ID) m_FadeTime.StepNow(steps, false);
}

void CFFadeTime::OnKey(int key, bool shift) {
  const ui::UINT from = GetSkinHost().GetFocusId();
  if (from < FT_SET_ALL_ID - 1) return;
  // Page keys turn the dial by 1, or by 10 with shift, and never move the focus.
  if (key == static_cast<int>(KEY_PAGE_UP) || key == static_cast<int>(KEY_PAGE_DOWN)) {
    const int step = shift ? 10 : 1;
    StepFocusedDial(key == static_cast<int>(KEY_PAGE_UP) ? step : -step);
    return;
  }
  // A target of 0 means there is nowhere to go, and the focus stays.
  if (const ui::UINT to = KeyTarget(from, key)) Focus(to);
}

ui::LRESULT CFFadeTime::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnEraseBackground(); return 0;
    // Reports the erase as done, since the WM_PAINT handler draws the background itself.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelInputChannel(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelOutputChannel(a); return 0;
    case WMU_AREA_SCENE: OnAreaScene(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_SCENE_BIT:
      // Here lParam is a pointer, not a number. One message can carry several changed bits of
      // address a, and each is handled on its own.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnAreaSceneBit(a, b); });
      return 0;
    case WMU_AREA_COMMON_SETUP: OnAreaCommonSetup(a); return 0;
    // Fader changes also bring the progress display up to date.
    case WMU_AREA_FADER:
      UpdateProgressEnable();
      ShowProgress();
      return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED:
      // Only the fade time dial writes a value, and it is cut to the one byte the field has.
      if (wParam == FT_FADE_TIME_ID)
        if (CSystemData* sd = FadeStore()) sd->SetSceneByte(kFadeTimeByte, static_cast<int>(lParam) & 0xFF);
      return 0;
    case WMU_KEY: OnKey(a, lParam == 1); return 0;
    // The cast through intptr_t keeps the sign, so a backward jog lowers the value.
    case WMU_JOG: StepFocusedDial(static_cast<int>(static_cast<intptr_t>(wParam))); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
