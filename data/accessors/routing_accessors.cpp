/*
 * Maps the matrix and stereo routing settings of the output channels to scene bytes and bits.
 * Small helpers in the anonymous namespace check the indexes and build a byte or flag target, or
 * an out-of-range marker. The public setters and getters then pass that target to the shared write
 * and read calls. The matrix send point is different: it is one three-way state spread over two
 * bits, so it has its own write and read helpers, which must agree on which bit wins.
 */
#include "data/accessors/routing_accessors.h"

#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"

using namespace param;

namespace {

constexpr int kSubInSends = SC_SUB_IN_SEND;
constexpr int kSubInSources = 2;
constexpr int kToMatrix = SC_OUTPUT_TO_MATRIX;
constexpr int kMixMatrixPre = SC_MATRIX_SEND_PRE;
constexpr int kMixMatrixPostOn = SC_MATRIX_SEND_POST_ON;
constexpr int kStereoMatrixPre = SC_STEREO_MATRIX_SEND_PRE;
constexpr int kStereoMatrixPostOn = SC_STEREO_MATRIX_SEND_POST_ON;
constexpr int kMixToStereoPost = SC_MIX_TO_STEREO_POST;
constexpr int kOutputToStereo = SC_OUTPUT_TO_STEREO;
constexpr int kOutputPan = SC_OUTPUT_PAN;

bool IsMatrix(int m) { return m >= 0 && m < MATRIX_COUNT; }
bool HasMatrixSends(int ch) { return IsMixOutput(ch) || IsStereoOutput(ch); }

// The pan form goes to the even MATRIX of a paired MATRIX pair.
int MatrixSendValue(int matrix, int value) {
  // The matrix index counts from 0, while pairing is looked up by output number, hence the added
  // OUTPUT_MATRIX_FIRST.
  return matrix % 2 == 0 && IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + matrix) ? PanFormByte(value) : value;
}

ByteTarget MatrixSend(int ch, int matrix) {
  return HasMatrixSends(ch) && IsMatrix(matrix) ? InArea(AREA_SCENE, OutputMatrixSendAddress(ch, matrix)) : OUT_OF_RANGE;
}

ByteTarget SubInSend(int matrix, int source) {
  bool ok = IsMatrix(matrix) && source >= 0 && source < kSubInSources;
  // Each source has its own run of MATRIX_COUNT bytes: with 24 matrices, source 1 of matrix 5 lies
  // 29 bytes past the base.
  return ok ? InArea(AREA_SCENE, kSubInSends + MATRIX_COUNT * source + matrix) : OUT_OF_RANGE;
}

// The tap point's two bits: PRE, and POST ON below it.
struct TapBits {
  int pre;
  int postOn;
  int bit;
};

TapBits MixTap(int mix) { return {MixOnlyBitAddress(kMixMatrixPre, mix), MixOnlyBitAddress(kMixMatrixPostOn, mix), mix & 7}; }
TapBits StereoTap(int ch) { return {kStereoMatrixPre, kStereoMatrixPostOn, StereoBus(ch)}; }

void SetTap(const TapBits& t, int state) {
  if (state == MATRIX_PRE_FADER) {
    SendBit(AREA_SCENE, t.pre, t.bit, 1);   // POST ON stays as it was
    return;
  }
  // PRE outranks POST ON in GetTap, so it has to be cleared before the second bit counts. A state
  // that is neither PRE nor POST ON ends up as post fader.
  SendBit(AREA_SCENE, t.pre, t.bit, 0);
  SendBit(AREA_SCENE, t.postOn, t.bit, state == MATRIX_POST_ON);
}

int GetTap(const TapBits& t) {
  // PRE is tested first because SetTap may leave an old POST ON bit set underneath it.
  if (GetBit(AREA_SCENE, t.pre, t.bit)) return MATRIX_PRE_FADER;
  return GetBit(AREA_SCENE, t.postOn, t.bit) ? MATRIX_POST_ON : MATRIX_POST_FADER;
}

FlagTarget ToMatrix(int ch) {
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, NormalOutputBitAddress(kToMatrix, ch), OutputBit(ch)) : NO_FLAG;
}
FlagTarget MixToStereo(int mix) {
  return IsMix(mix) ? FlagInArea(AREA_SCENE, MixOnlyBitAddress(kMixToStereoPost, mix), mix & 7) : NO_FLAG;
}
FlagTarget OutputToStereo(int ch) {
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, QuickOutputBitAddress(kOutputToStereo, ch), ch & 7) : NO_FLAG;
}
ByteTarget OutputPan(int ch) {
  return IsOutputChannel(ch) ? InArea(AREA_SCENE, QuickOutputByteAddress(kOutputPan, ch)) : OUT_OF_RANGE;
}

}  // namespace

void SetOutputMatrixSendLevel(int ch, int matrix, int value) {
  Write(MatrixSend(ch, matrix), MatrixSendValue(matrix, value));
}
int GetOutputMatrixSendLevel(int ch, int matrix) { return Read(MatrixSend(ch, matrix)); }
int DecodeMatrixPanByte(uint8_t& byte) { return DecodeSendPanByte(byte); }
// Both sources of an even, paired matrix take a pan here, just as the output sends do.
void SetSubInMatrixLevel(int matrix, int source, int value) {
  Write(SubInSend(matrix, source), MatrixSendValue(matrix, value));
}
int GetSubInMatrixLevel(int matrix, int source) { return Read(SubInSend(matrix, source)); }
void SetOutputToMatrixOn(int ch, int on) { WriteFlag(ToMatrix(ch), on); }
int GetOutputToMatrixOn(int ch) { return ReadFlag(ToMatrix(ch)); }

void SetMixMatrixSendPoint(int mix, int state) {
  // MixTap computes its addresses unchecked, so the mix has to be tested first.
  if (IsMix(mix)) SetTap(MixTap(mix), state);
}
// A mix out of range answers post fader explicitly, because a plain 0 would mean pre fader.
int GetMixMatrixSendPoint(int mix) { return IsMix(mix) ? GetTap(MixTap(mix)) : MATRIX_POST_FADER; }
void SetStereoMatrixSendPoint(int ch, int state) {
  if (IsStereoOutput(ch)) SetTap(StereoTap(ch), state);
}
int GetStereoMatrixSendPoint(int ch) { return IsStereoOutput(ch) ? GetTap(StereoTap(ch)) : MATRIX_POST_FADER; }

void SetMixToStereoPrePost(int mix, int post) { WriteFlag(MixToStereo(mix), post); }
int GetMixToStereoPrePost(int mix) { return ReadFlag(MixToStereo(mix)); }
void SetOutputToStereo(int ch, int on) { WriteFlag(OutputToStereo(ch), on); }
int GetOutputToStereo(int ch) { return ReadFlag(OutputToStereo(ch)); }
void SetOutputPan(int ch, int pan) { Write(OutputPan(ch), CentredByte(pan)); }
// The stored byte is a signed offset from the centre, so the cast has to come before PAN_CENTRE is
// added: 0xFF is -1, one step below the centre. An invalid output answers the centre itself.
int GetOutputPan(int ch) { return IsOutputChannel(ch) ? static_cast<int8_t>(Read(OutputPan(ch))) + PAN_CENTRE : PAN_CENTRE; }
