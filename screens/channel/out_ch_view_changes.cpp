// The output CH VIEW page's data changes: which written parameters each message carries and
// which controls they re-read, and the console's touched fader shown live.
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "screens/channel/out_ch_view.h"

namespace {

// Scene parameter ids the page follows (the reverse map's ids).
constexpr int kCompLink = SC_MIX_COMP_LINK;
// These ids are compared with what SceneAddressToParam returns for a written address; they are not
// addresses themselves.
constexpr int kInsertPoint = 2224;
constexpr int kToStereoPoint = 2272;
constexpr int kMixMatrixPoint = 2278;
constexpr int kStereoMatrixPoint = 2284;
constexpr int kPan = 9840;
constexpr int kToStereo = 9786;
constexpr int kLcr = 9888;
constexpr int kInsertOn = 14800;
constexpr int kToMatrixOn = 14806;
constexpr int kDelayOn = 14812;
constexpr int kEqOn = 14818;
constexpr int kCompOn = 14824;
constexpr int kMatrixSend = 14880;
constexpr int kEqData = 16032;
constexpr int kEqBandFirst = 16080;
constexpr int kEqBandFlags = 16083;
constexpr int kEqBypassBit = 5;
constexpr int kCompFirst = 17232;
constexpr int kCompLast = 17239;
constexpr int kDelayTime = 17616;
constexpr int kWholePageWrite = 101;   // a recall: the page reads everything once

// Engine Setup ids: output recall safe (the STEREO bits in byte 81), mute safe, CUE of the two
// engines.
constexpr int kStereoRecallSafe = ES_STEREO_RECALL_SAFE;
constexpr int kRecallSafe = ES_OUTPUT_RECALL_SAFE;
constexpr int kMuteSafe = 124;
constexpr int kCueA = 216;
constexpr int kCueB = kCueA + ES_CUE_BANK_STRIDE;
constexpr int kMeterPointByte = 158;
constexpr int kMeterPointBit = 5;

// Common Setup bytes the delay's units follow; the last three only in their scale.
constexpr int kDelayAnyScale = 28;
// A setup byte and the one delay scale in which a change to it alters what the delay units show.
struct ScaleByte {
  int address, scale;
};
constexpr ScaleByte kDelayScaleBytes[] = {{CM_FRAME_RATE, SCALE_FRAME}, {CM_TEMPO, SCALE_BEAT}, {CM_SAMPLING_MODE, SCALE_SAMPLE}};

// The values are separate bits, so a write of several bytes can gather its items in one mask,
// while a single bit write carries just one of them.
enum SetupItem { ITEM_NONE = 0, ITEM_CUE = 1, ITEM_RECALL_SAFE = 2, ITEM_MUTE_SAFE = 4 };

// Folds the two recall-safe ids, and the CUE ids of both engines, into one item each, so the
// handlers below needn't know which bank was written. Anything else gives ITEM_NONE, which they
// skip.
int SetupItemOf(int id) {
  if (id == kStereoRecallSafe || id == kRecallSafe) return ITEM_RECALL_SAFE;
  if (id == kMuteSafe) return ITEM_MUTE_SAFE;
  if (id == kCueA || id == kCueB) return ITEM_CUE;
  return ITEM_NONE;
}

}  // namespace

// Works byte by byte: the reverse map turns an address into a parameter id with its channel and
// index, and the switch re-reads the controls that show it.
void CFOutChView::OnSceneChange(int first, int length) {
  // A write of 100 bytes is still walked below; from 101 on, one reload of the selected channel
  // replaces the walk.
  if (length >= kWholePageWrite) return SetChannel(Selected());
  for (int a = first; a < first + length; ++a) {
    int ch = -1;
    int j = -1;
    // ch and j are set back to -1 for every byte, so nothing carries over from the previous
    // address. SCENE_NO_BIT asks for the parameter of the byte as a whole.
    const int id = SceneAddressToParam(a, &ch, &j, SCENE_NO_BIT);
    // Cases that end in break go on to the tests below the switch; the fader and the delay time
    // leave with continue, as nothing there concerns them.
    switch (id) {
      case SC_OUTPUT_FADER:
      case SC_STEREO_FADER:
        if (InShownPair(ch)) ShowFader();
        continue;
      case kPan:
        if (InShownPair(ch)) ShowPan();
        break;
      case kLcr:
        if (IsMix()) ShowLcrMono();
        break;
      case SC_STEREO_ON:
        if (OutputKind(m_nChannel) == 3) ShowLcrMono();
        break;
      case kMatrixSend:
        // The send must belong to a shown side and to one of the six matrices on the rows: with
        // m_nFirstMatrix at 6, j from 6 to 11 passes.
        if ((ch == m_nChannel || (InShownPair(ch) && m_bPaired)) && MatrixVisible(j)) ShowMatrixSend(ch, j);
        break;
      case SC_MIX_DCA_ASSIGN:
        // The whole byte was written, so the four shown groups are re-read; 8 to 11 stand for DCA
        // 9-12.
        if (IsMix())
          for (int n = 8; n < 12; ++n) ShowDcaAssign(n);
        break;
      case SC_MIX_MUTE_ASSIGN:
        for (int n = 8; n < 12; ++n) ShowMuteGroupAssign(n);
        break;
      case kDelayTime:
        if (!m_bPaired && ch == m_nChannel) m_aDelayUnit[0].ShowChannelDelay(DELAY_OUTPUT, ch);
        // The distance from the first member picks the unit: with the pair at 4, a write for
        // channel 5 goes to unit 1.
        if (m_bPaired && InShownPair(ch)) m_aDelayUnit[static_cast<size_t>(ch - m_nChannel)].ShowChannelDelay(DELAY_OUTPUT, ch);
        continue;
      default: break;
    }
    // From here on the controls follow the first member alone: the insert point and both graphs
    // are read from m_nChannel.
    if (ch != m_nChannel) continue;
    if (id == kInsertPoint) ShowInsertPoint();
    if (id == kEqData || (id >= kEqBandFirst && id <= kEqBandFlags)) RedrawGraph(m_EqGraph);
    if (id >= kCompFirst && id <= kCompLast) RedrawGraph(m_CompGraph);
  }
}

// Goes through two switches: the first holds the parameters with a channel rule of their own, the
// second those that need the bit's channel to be on the page.
void CFOutChView::OnSceneBitChange(int address, int bit) {
  int ch = -1;
  int j = -1;
  const int id = SceneAddressToParam(address, &ch, &j, bit);
  switch (id) {
    case SC_MIX_PAIR_ON:
      // Linking or unlinking changes which controls exist for the second side, so the page is
      // loaded again instead of being patched.
      if (InShownPair(ch)) SetChannel(Selected());
      // The write may instead link two of the MATRIX buses listed in the send rows. Taking off
      // OUTPUT_MATRIX_FIRST turns the channel into the matrix index that MatrixVisible expects.
      if (!IsMatrix() && ch >= OUTPUT_MATRIX_FIRST && MatrixVisible(ch - OUTPUT_MATRIX_FIRST)) RefreshMatrixSends();
      break;
    case kEqBandFlags:
      // The byte holds other flags too; the bypass bit alone hands the bands to the graph again
      // through ShowEqGraph.
      if (bit == kEqBypassBit) ShowEqGraph();
      break;
    case kDelayOn:
      if (InShownPair(ch)) ShowDelayOn();
      break;
    case SC_STEREO_ON:
      if (OutputKind(m_nChannel) == 3) ShowLcrMono();
      break;
    case kLcr:
      if (IsMix()) ShowLcrMono();
      break;
    default: break;
  }
  // Bits of other channels stop here. For a pair both members pass, although most of the controls
  // below read m_nChannel.
  if (!Shows(ch)) return;
  switch (id) {
    case kInsertOn: ShowInsertOn(); break;
    case kCompLink: RedrawGraph(m_CompGraph); break;
    case kToStereoPoint: ShowToStereoPoint(); break;
    case kMixMatrixPoint:
    case kStereoMatrixPoint: ShowMatrixSendPoint(); break;
    case SC_OUTPUT_ON: ShowChannelOn(); break;
    case kToStereo: ShowToStereo(); break;
    case kToMatrixOn: ShowToMatrixOn(); break;
    case kEqOn:
      RedrawGraph(m_EqGraph);
      ShowEqOn();
      break;
    case kCompOn:
      RedrawGraph(m_CompGraph);
      ShowCompOn();
      break;
    case SC_MIX_DCA_ASSIGN:
      // j is the group the bit stands for; ShowDcaAssign drops those outside 9-12.
      if (IsMix()) ShowDcaAssign(j);
      break;
    case SC_MIX_MUTE_ASSIGN: ShowMuteGroupAssign(j); break;
    default: break;
  }
}

// A byte write is read bit by bit, as the bit writes are: each item whose bit of the shown pair
// is among the written bytes is re-read once.
void CFOutChView::OnEngineSetupChange(int first, int length) {
  int items = ITEM_NONE;
  for (int a = first; a < first + length; ++a) {
    for (int bit = 0; bit < 8; ++bit) {
      int ch = -1;
      int j = -1;
      const int item = SetupItemOf(EngineSetupAddressToParam(a, &ch, &j, bit));
      // Clearing the lowest bit compares pairs, linked or not: channels 12 and 13 both give 12.
      // The test for ch >= 0 keeps out an address that has no channel.
      if (item != ITEM_NONE && ch >= 0 && (ch & ~1) == (m_nChannel & ~1)) items |= item;
    }
  }
  if (items & ITEM_CUE) ShowCue();
  if (items & ITEM_RECALL_SAFE) ShowRecallSafe();
  if (items & ITEM_MUTE_SAFE) ShowMuteSafe();
}

void CFOutChView::OnEngineSetupBitChange(int address, int bit) {
  // The meter point belongs to no channel, so it is caught by address before the lookup, and the
  // byte's other bits end here as well.
  if (address == kMeterPointByte) {
    if (bit == kMeterPointBit) ShowMeterPoint();
    return;
  }
  int ch = -1;
  int j = -1;
  const int item = SetupItemOf(EngineSetupAddressToParam(address, &ch, &j, bit));
  if (item == ITEM_NONE || ch < 0 || (ch & ~1) != (m_nChannel & ~1)) return;
  if (item == ITEM_CUE) ShowCue();
  if (item == ITEM_RECALL_SAFE) ShowRecallSafe();
  if (item == ITEM_MUTE_SAFE) ShowMuteSafe();
}

void CFOutChView::OnCommonSetupChange(int first, int length) {
  const CSystemData* sd = CSystemData::Instance();
  // Without a store the scale counts as metres, so none of the scale-bound bytes matches by
  // accident.
  const int scale = sd ? sd->GetCommonSetupByte(CM_DELAY_SCALE) : SCALE_METER;
  for (int a = first; a < first + length; ++a) {
    bool refresh = a == kDelayAnyScale || a == CM_DELAY_SCALE;
    // A tempo write, for example, refreshes the delay while the scale is SCALE_BEAT and is ignored
    // in the frame and sample scales.
    for (const ScaleByte& s : kDelayScaleBytes) refresh = refresh || (a == s.address && scale == s.scale);
    if (refresh) RefreshDelay();
  }
}

// While the touch bit of the selected output is set, the fader shows the live position from the
// console; afterwards it returns to the stored level.
void CFOutChView::UpdateLiveFader() {
  const CSystemData* sd = CSystemData::Instance();
  const int c = Selected();
  if (!sd || c < 0 || c >= OUTPUT_CHANNELS) return;
  // Two STEREO channels share one touch bit, so the third and fourth use bit 1. Other outputs have
  // a bit each, eight to a byte: channel 13 uses bit 5.
  const int bit = c >= OUTPUT_STEREO_FIRST ? (c - OUTPUT_STEREO_FIRST) / 2 : c & 7;
  if (sd->GetFaderBit(SlowOutputBitAddress(c), bit)) {
    m_Fader.SetValue(sd->GetFaderByte(SlowOutputByteAddress(c)));
    m_bFaderTouched = true;
  } else if (m_bFaderTouched) {
    // First call after the release: the stored level replaces the live one, and clearing the flag
    // keeps later calls from setting the fader again.
    m_Fader.SetValue(GetOutputFader(c));
    m_bFaderTouched = false;
  }
}

void CFOutChView::OnChannelRefresh(int side, int channel) {
  // Refreshes for any other side than 1 don't touch this page.
  if (side != 1) return;
  if (InShownPair(channel)) SetChannel(Selected());
  // The upper bound keeps STEREO channels from being taken for matrix indexes beyond the last
  // MATRIX bus.
  if (channel >= OUTPUT_MATRIX_FIRST && channel < OUTPUT_STEREO_FIRST && !IsMatrix() &&
      MatrixVisible(channel - OUTPUT_MATRIX_FIRST))
    RefreshMatrixSends();
}
