// The output side of the global paste: MIX, MATRIX and STEREO outputs with their group rows,
// the pair conversions of the sends and the DCA / mute group sharing rule of the outputs.
#include <algorithm>
#include <initializer_list>

#include "files/global_paste/paste_groups.h"
#include "files/global_paste/paste_image_access.h"
#include "files/global_paste/paste_selection.h"

using namespace paste;

namespace {

// MATRIX outputs follow the 48 MIXes in the selection and in the findings, so matrix 5 is output
// 53.
constexpr int kMatrixOutputFirst = 48;
constexpr int kStereoOutputFirst = 72;   // log numbers of STEREO A L, A R, B L, B R
constexpr int kStereoChannels = 4;
constexpr int kSurroundMixFirst = 16, kSurroundMixLast = 23;
// The three pan values carry the same 0x80 bit that ReapplyLinkedSendPans sets in a send pan.
// kFixLevel is the level given to sends when the pairing of a fixed bus changes.
constexpr uint8_t kCentre = 0x80, kHardLeft = 0xC1, kHardRight = 0xBF, kFixLevel = 99;
constexpr uint8_t kPanBit = 0x80;
// A send to a matrix is at base + 24 * output + k: MIX 2 to matrix 5 is 14880 + 48 + 5 = 14933.
constexpr int kMixToMatrix = 14880, kStereoToMatrix = 17750, kMatrixSendStride = 24;

bool All() { return (PasteOutputGroups() >> PASTE_GROUP_ALL) & 1; }
bool MixSelected(int m) { return IsPasteOutputSelected(m); }
bool MatrixSelected(int k) { return IsPasteOutputSelected(kMatrixOutputFirst + k); }
bool MatrixPairSelected(int k) { return MatrixSelected(k) && MatrixSelected(k ^ 1); }
void CopyByte(const PasteGroupContext& x, int at) { CopyBytes(x.dst, x.src, at, 1); }
void CopyBitOf(const PasteGroupContext& x, int a, int n) { CopyOutputBit(x.dst, x.src, a, n); }
void CopyPairBitOf(const PasteGroupContext& x, int a, int n) { CopyOutputPairBit(x.dst, x.src, a, n); }

// ---- Sharing rule -------------------------------------------------------------------------

// The low nibbles of byte 1 of every input's assignment at the two bases.
uint8_t InputNibbles(const uint8_t* image, int monoBase, int stereoBase) {
  // Goes through all 112 inputs, selected or not, because an unselected input still holds its
  // groups in the destination. The byte read is the second of each assignment, the same one the
  // input side filters.
  uint8_t used = 0;
  for (int c = 0; c < kInputChannels; ++c) used |= image[Address(IsStereo(c) ? stereoBase : monoBase, c, 2) + 1] & 0x0F;
  return used;
}

// Two outputs share a byte, so only one nibble may change. Groups that inputs already use are
// dropped from the source's nibble and reported.
void PasteNibble(const PasteGroupContext& x, int at, bool high, uint8_t used, int logged, int finding) {
  const int shift = high ? 4 : 0;
  const uint8_t srcNibble = uint8_t((x.src[at] >> shift) & 0x0F);
  const uint8_t keep = uint8_t(x.dst[at] & ~(0x0F << shift));
  // With destination 0xA3, high nibble, source nibble 5 and used 4, keep is 0x03, the allowed part
  // is 1, and the result is 0x13 with a finding.
  x.dst[at] = uint8_t(keep | (srcNibble & ~used & 0x0F) << shift);
  if (srcNibble & used) ReportFinding(x, logged, 0, finding);
}
void PasteOutputDca(const PasteGroupContext& x, int at, bool high, int logged) {
  // The mask comes from the destination at the time of the call, so groups the inputs hold there
  // take precedence over the source's output assignment.
  PasteNibble(x, at, high, InputNibbles(x.dst, 10072, 12072), logged, FINDING_OUTPUT_DCA);
}
void PasteOutputMute(const PasteGroupContext& x, int at, bool high, int logged) {
  PasteNibble(x, at, high, InputNibbles(x.dst, 10120, 12088), logged, FINDING_OUTPUT_MUTE);
}

// ---- Pair conversions ---------------------------------------------------------------------

// The even byte of a forming pair becomes the send pan, the odd one the larger level.
void FormPair(uint8_t* dst, int s, uint8_t pan) {
  // The level must be saved before the pan overwrites the even byte. Bytes 40 and 70 become pan
  // and 70.
  dst[s + 1] = std::max(dst[s], dst[s + 1]);
  dst[s] = pan;
}

// Changes the sends of all inputs when a MIX pair is about to be formed or split. It acts once per
// pair, from the even member, and only if both are selected and the two images disagree on
// pairing.
void ConvertMixPair(const PasteGroupContext& x, int m) {
  if (m % 2 || !MixSelected(m + 1) || IsMixPairedIn(m, x.dst) == IsMixPairedIn(m, x.src)) return;
  for (int c = 0; c < kInputChannels; ++c) {
    const int s = SendAddress(c, m);
    if (IsMixBusFixedIn(m, x.dst)) {
      // A fixed bus has no separate pan byte to make or remove, so both sends get the same level
      // whichever way the pairing changes.
      x.dst[s] = x.dst[s + 1] = kFixLevel;
    } else if (IsMixPairedIn(m, x.dst)) {
      // The pair is being split: its even byte was a pan, so it takes over the level from the odd
      // byte and both sends start equal.
      x.dst[s] = x.dst[s + 1];
    } else {
      const bool bal = IsInputPanModeBalIn(c, x.dst);
      uint8_t pan;
      // First match wins. A link, or in balance mode the partner's link, gives the channel's own
      // pan; an unpaired or balance channel gets centre; otherwise the even channel goes hard left
      // and the odd one hard right.
      if (IsVariPanLinkedIn(c, x.dst) || (bal && IsVariPanLinkedIn(c ^ 1, x.dst))) pan = uint8_t(x.dst[PanAddress(c)] | kPanBit);
      else if (!IsInputPairedIn(c, x.dst) || bal) pan = kCentre;
      else pan = c % 2 == 0 ? kHardLeft : kHardRight;
      FormPair(x.dst, s, pan);
    }
  }
}

// paired is the destination's state before the paste: true splits the pair, false forms one. A
// negative member stands for an unpaired output and gets centre; otherwise even goes left and odd
// right.
void ConvertMatrixSend(uint8_t* dst, int s, bool paired, int member) {
  if (paired) dst[s] = dst[s + 1];
  else FormPair(dst, s, member < 0 ? kCentre : member % 2 == 0 ? kHardLeft : kHardRight);
}

// Counterpart of ConvertMixPair for the sends into a matrix pair. Only unselected outputs are
// converted, because selected ones have their sends pasted from the source by their own matrix
// send row.
void ConvertMatrixPair(const PasteGroupContext& x, int k) {
  if (k % 2 || !MatrixSelected(k + 1) || IsMatrixPairedIn(k, x.dst) == IsMatrixPairedIn(k, x.src)) return;
  const bool paired = IsMatrixPairedIn(k, x.dst);
  for (int m = 0; m < kMixes; ++m)
    if (!MixSelected(m)) ConvertMatrixSend(x.dst, kMixToMatrix + kMatrixSendStride * m + k, paired, IsMixPairedIn(m, x.dst) ? m : -1);
  // Two channels per bus, so j / 2 picks the bus, and j itself puts the left channel hard left and
  // the right one hard right.
  for (int j = 0; j < kStereoChannels; ++j)
    if (!IsPasteStereoBusSelected(j / 2)) ConvertMatrixSend(x.dst, kStereoToMatrix + kMatrixSendStride * j + k, paired, j);
}

// TO MTRX of one output: the sends to the chosen matrices, skipping a pair that differs.
void PasteMatrixSends(const PasteGroupContext& x, int at, int logged) {
  for (int k = 0; k < kMatrices; ++k) {
    if (!All() && !IsPasteMatrixSendSelected(k)) continue;
    // A pairing difference is accepted only if ALL is set and both matrices of the pair are
    // selected, since MatrixRest then converts and copies the pair. Otherwise this one send is
    // skipped and the loop goes on.
    if (!(All() && MatrixPairSelected(k)) && IsMatrixPairedIn(k, x.dst) != IsMatrixPairedIn(k, x.src)) {
      ReportFinding(x, logged, kMatrixOutputFirst + k, FINDING_MATRIX_PAIR);
      continue;
    }
    CopyByte(x, at + k);
  }
}

// ---- MIX rows -----------------------------------------------------------------------------

bool EvenWithPartner(int m) { return m % 2 == 0 && MixSelected(m + 1); }
void MixEq(const PasteGroupContext& x, int m) {
  CopyBytes(x.dst, x.src, 16080 + 24 * m, 24);
  CopyBitOf(x, 14818, m);
}
void MixComp(const PasteGroupContext& x, int m) {
  CopyBytes(x.dst, x.src, 17232 + 8 * m, 8);
  CopyBitOf(x, 14824, m);
  if (EvenWithPartner(m)) CopyPairBitOf(x, 2217, m);
}
void MixDelay(const PasteGroupContext& x, int m) {
  CopyBytes(x.dst, x.src, 17616 + 2 * m, 2);
  CopyBitOf(x, 14812, m);
  if (EvenWithPartner(m)) CopyPairBitOf(x, 2220, m);
}
// In a source pair the even byte at 9792 belongs to the PAN row instead of FADER. MixFader and
// MixBal test opposite cases, so each byte is copied by exactly one of them.
bool EvenPairedInSource(const PasteGroupContext& x, int m) { return m % 2 == 0 && IsMixPairedIn(m, x.src); }
void MixFader(const PasteGroupContext& x, int m) {
  if (!EvenPairedInSource(x, m)) CopyByte(x, 9792 + m);
}
void MixOn(const PasteGroupContext& x, int m) { CopyBitOf(x, 9780, m); }
void MixBal(const PasteGroupContext& x, int m) {
  if (EvenPairedInSource(x, m)) CopyByte(x, 9792 + m);
}
void MixInsert(const PasteGroupContext& x, int m) {
  CopyByte(x, 2224 + m);
  CopyBitOf(x, 14800, m);
}
void MixToMatrix(const PasteGroupContext& x, int m) {
  // The second number is the output named in the findings; the matrix comes from the loop inside
  // PasteMatrixSends.
  PasteMatrixSends(x, kMixToMatrix + kMatrixSendStride * m, m);
  for (int a : {14806, 2278, 2284}) CopyBitOf(x, a, m);
}
// Two MIXes per byte: m = 5 is the high nibble of 14834, m = 4 the low one.
void MixDca(const PasteGroupContext& x, int m) { PasteOutputDca(x, 14832 + m / 2, m % 2, m); }
void MixMute(const PasteGroupContext& x, int m) { PasteOutputMute(x, 14856 + m / 2, m % 2, m); }
void MixLcr(const PasteGroupContext& x, int m) {
  CopyByte(x, 9894 + m);
  CopyBitOf(x, 9888, m);
}
void MixRest(const PasteGroupContext& x, int m) {
  // Must run before the pair bits below are copied, because it compares the pairing of the two
  // images and needs the destination's old state.
  ConvertMixPair(x, m);
  if (EvenWithPartner(m))
    for (int a : {9776, 2211, 2214, 182}) CopyPairBitOf(x, a, m);
  CopyByte(x, 2688 + m);
  CopyByte(x, 9840 + m);
  for (int a : {2272, 9786, 9944}) CopyBitOf(x, a, m);
  // A different bus type is only reported; it stops none of the copies above.
  if (IsMixBusFixedIn(m, x.dst) != IsMixBusFixedIn(m, x.src)) ReportFinding(x, m, 0, FINDING_MIX_BUS_TYPE);
}

// ---- MATRIX rows --------------------------------------------------------------------------

bool MatrixEvenWithPartner(int k) { return k % 2 == 0 && MatrixSelected(k + 1); }
void MatrixEq(const PasteGroupContext& x, int k) {
  CopyBytes(x.dst, x.src, 18036 + 24 * k, 24);
  CopyBitOf(x, 17942, k);
}
void MatrixComp(const PasteGroupContext& x, int k) {
  CopyBytes(x.dst, x.src, 18612 + 8 * k, 8);
  CopyBitOf(x, 17945, k);
  if (MatrixEvenWithPartner(k)) CopyPairBitOf(x, 2304, k);
}
void MatrixDelay(const PasteGroupContext& x, int k) {
  CopyBytes(x.dst, x.src, 18804 + 2 * k, 2);
  CopyBitOf(x, 17939, k);
  if (MatrixEvenWithPartner(k)) CopyPairBitOf(x, 2306, k);
}
// Same split as on the MIX side: the even byte of a source pair goes with PAN, the others with
// FADER.
bool MatrixEvenPairedInSource(const PasteGroupContext& x, int k) { return k % 2 == 0 && IsMatrixPairedIn(k, x.src); }
void MatrixFader(const PasteGroupContext& x, int k) {
  if (!MatrixEvenPairedInSource(x, k)) CopyByte(x, 9964 + k);
}
void MatrixOn(const PasteGroupContext& x, int k) { CopyBitOf(x, 9958, k); }
void MatrixBal(const PasteGroupContext& x, int k) {
  if (MatrixEvenPairedInSource(x, k)) CopyByte(x, 9964 + k);
}
void MatrixInsert(const PasteGroupContext& x, int k) {
  CopyByte(x, 2308 + k);
  CopyBitOf(x, 17936, k);
}
// Matrix numbers are raised by 48 for the log only; the address uses k as it is.
void MatrixMute(const PasteGroupContext& x, int k) { PasteOutputMute(x, 17952 + k / 2, k % 2, kMatrixOutputFirst + k); }
void MatrixRest(const PasteGroupContext& x, int k) {
  // Before the pair bits for the same reason as in MixRest: the old pairing tells whether sends
  // are split or joined.
  ConvertMatrixPair(x, k);
  if (MatrixEvenWithPartner(k))
    for (int a : {9956, 2300, 2302}) CopyPairBitOf(x, a, k);
  CopyByte(x, 2740 + k);
  CopyBitOf(x, 9961, k);
}

// ---- STEREO rows (j 0-3: A L, A R, B L, B R) -------------------------------------------------

int Bus(int j) { return j / 2; }
// The rows run for all four channels, so settings kept once per bus are copied at its left channel
// only.
bool Even(int j) { return j % 2 == 0; }
void StereoEq(const PasteGroupContext& x, int j) {
  if (!Even(j)) return;
  CopyBytes(x.dst, x.src, 17848 + 24 * Bus(j), 24);
  CopyBitOf(x, 17747, Bus(j));
}
void StereoComp(const PasteGroupContext& x, int j) {
  if (!Even(j)) return;
  CopyBytes(x.dst, x.src, 17896 + 8 * Bus(j), 8);
  CopyBitOf(x, 17748, Bus(j));
  // Byte 2293 is shared: bits 0 and 1 here, bits 2 and 3 in StereoDelay, one for each bus.
  CopyBitOf(x, 2293, Bus(j));
}
void StereoDelay(const PasteGroupContext& x, int j) {
  // Delay is kept per channel, so there is no even test. The bus bit below is copied twice with
  // the same value.
  CopyBytes(x.dst, x.src, 17912 + 2 * j, 2);
  CopyBitOf(x, 17746, j);
  CopyBitOf(x, 2293, 2 + Bus(j));
}
void StereoFader(const PasteGroupContext& x, int j) {
  // The bytes at 9952 alternate: the even one of each bus is the fader, the odd one the balance
  // that StereoBal copies.
  if (Even(j)) CopyByte(x, 9952 + j);
}
void StereoOn(const PasteGroupContext& x, int j) {
  if (Even(j)) CopyBitOf(x, 9950, Bus(j));
}
void StereoBal(const PasteGroupContext& x, int j) {
  if (!Even(j)) CopyByte(x, 9952 + j);
}
void StereoInsert(const PasteGroupContext& x, int j) {
  if (!Even(j)) return;
  CopyByte(x, 2294 + Bus(j));
  CopyBitOf(x, 17744, Bus(j));
}
void StereoToMatrix(const PasteGroupContext& x, int j) {
  PasteMatrixSends(x, kStereoToMatrix + kMatrixSendStride * j, kStereoOutputFirst + j);
  if (Even(j))
    for (int a : {17745, 2298, 2299}) CopyBitOf(x, a, Bus(j));
}
void StereoMute(const PasteGroupContext& x, int j) {
  // Both buses share byte 17749, bus A in the low nibble and bus B in the high one. The finding
  // names the left channel, 72 or 74.
  if (Even(j)) PasteOutputMute(x, 17749, Bus(j) == 1, kStereoOutputFirst + j);
}
void StereoRest(const PasteGroupContext& x, int j) {
  if (!Even(j)) return;
  CopyBitOf(x, 2292, Bus(j));
  CopyBitOf(x, 2292, 2 + Bus(j));
  CopyByte(x, 2736 + Bus(j));
  CopyBitOf(x, 9951, Bus(j));
  // Bits 4 and 5 are not split by bus, so they are copied once, in bus B's run. Bits 0 and 1 of
  // the same byte belong to StereoOn.
  if (j == 2) CopyBits(x.dst, x.src, 9950, 0x30);
}

// ---- The tables ---------------------------------------------------------------------------

// One row of a group table: the group bits that run it (ALL and one group) and its copy.
struct OutputGroupRow {
  uint32_t mask;
  void (*handler)(const PasteGroupContext&, int);
};
constexpr uint32_t Row(int group) { return 1u << PASTE_GROUP_ALL | 1u << group; }
constexpr uint32_t kAllOnly = 1u << PASTE_GROUP_ALL;

// MixRest stands last, so the rows before it still see the destination's old pairing. The outputs
// have no ATT or GATE row.
constexpr OutputGroupRow MixGroupTable[] = {
    {Row(PASTE_GROUP_EQ), MixEq},       {Row(PASTE_GROUP_COMP), MixComp},     {Row(PASTE_GROUP_DELAY), MixDelay},
    {Row(PASTE_GROUP_FADER), MixFader}, {Row(PASTE_GROUP_ON), MixOn},         {Row(PASTE_GROUP_PAN), MixBal},
    {Row(PASTE_GROUP_INSERT), MixInsert}, {Row(PASTE_GROUP_SEND), MixToMatrix}, {Row(PASTE_GROUP_DCA), MixDca},
    {Row(PASTE_GROUP_MUTE), MixMute},   {Row(PASTE_GROUP_LCR), MixLcr},       {kAllOnly, MixRest},
    {0, nullptr},
};
// Has no DCA or LCR row, so those groups do nothing for a matrix.
constexpr OutputGroupRow MatrixGroupTable[] = {
    {Row(PASTE_GROUP_EQ), MatrixEq},       {Row(PASTE_GROUP_COMP), MatrixComp}, {Row(PASTE_GROUP_DELAY), MatrixDelay},
    {Row(PASTE_GROUP_FADER), MatrixFader}, {Row(PASTE_GROUP_ON), MatrixOn},     {Row(PASTE_GROUP_PAN), MatrixBal},
    {Row(PASTE_GROUP_INSERT), MatrixInsert}, {Row(PASTE_GROUP_MUTE), MatrixMute}, {kAllOnly, MatrixRest},
    {0, nullptr},
};
constexpr OutputGroupRow StereoOutputGroupTable[] = {
    {Row(PASTE_GROUP_EQ), StereoEq},       {Row(PASTE_GROUP_COMP), StereoComp},     {Row(PASTE_GROUP_DELAY), StereoDelay},
    {Row(PASTE_GROUP_FADER), StereoFader}, {Row(PASTE_GROUP_ON), StereoOn},         {Row(PASTE_GROUP_PAN), StereoBal},
    {Row(PASTE_GROUP_INSERT), StereoInsert}, {Row(PASTE_GROUP_SEND), StereoToMatrix}, {Row(PASTE_GROUP_MUTE), StereoMute},
    {kAllOnly, StereoRest},                {0, nullptr},
};

// The mask is read once per output, and a zero mask ends the table.
void RunRows(const OutputGroupRow* table, const PasteGroupContext& x, int n) {
  const uint32_t groups = PasteOutputGroups();
  for (const OutputGroupRow* row = table; row->mask != 0; ++row)
    if (row->mask & groups) row->handler(x, n);
}

}  // namespace

void PasteMixes(const PasteGroupContext& x) {
  for (int m = 0; m < kMixes; ++m) {
    if (!MixSelected(m)) continue;
    // A pairing difference is allowed only when ALL is set and both members are selected, the case
    // in which MixRest converts the sends and copies the pair's bits.
    if (!(All() && MixSelected(m ^ 1)) && IsMixPairedIn(m, x.dst) != IsMixPairedIn(m, x.src)) {
      ReportFinding(x, m, 0, FINDING_MIX_PAIR);
      continue;
    }
    // Stricter than on the input side: a surround difference skips the whole MIX and logs it,
    // while the channels lose only part of their sends.
    if (x.dst[kSurroundMode] != x.src[kSurroundMode] && m >= kSurroundMixFirst && m <= kSurroundMixLast) {
      ReportFinding(x, m, 0, FINDING_SURROUND);
      continue;
    }
    RunRows(MixGroupTable, x, m);
  }
}

void PasteMatrices(const PasteGroupContext& x) {
  for (int k = 0; k < kMatrices; ++k) {
    if (!MatrixSelected(k)) continue;
    // The pair test of PasteMixes, without a surround check.
    if (!(All() && MatrixSelected(k ^ 1)) && IsMatrixPairedIn(k, x.dst) != IsMatrixPairedIn(k, x.src)) {
      ReportFinding(x, kMatrixOutputFirst + k, 0, FINDING_MATRIX_PAIR);
      continue;
    }
    RunRows(MatrixGroupTable, x, k);
  }
}

// A bus is selected as a whole, so there is no pairing to compare and both of its channels run the
// table.
void PasteStereoOutputs(const PasteGroupContext& x) {
  for (int j = 0; j < kStereoChannels; ++j)
    if (IsPasteStereoBusSelected(Bus(j))) RunRows(StereoOutputGroupTable, x, j);
}
