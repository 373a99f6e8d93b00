/*
 * Turns message addresses into channels and builds answers for the scene range handlers. Answers
 * made from the image or from a shifted message are assembled in the shared send buffer, so each
 * one overwrites the last.
 */
#include "sim/handler_support.h"

#include <cstring>

#include "sim/answers.h"

namespace {
constexpr int kBitsPerByte = 8;
}  // namespace

const int kInputBlockFirstChannel[INPUT_BLOCK_KINDS] = {0, 24, 48, 72, 96, 104};
const uint16_t kInputSendLevelRow[INPUT_BLOCK_KINDS] = {3012, 4500, 6484, 7972, 5868, 9340};
const uint16_t kInputPanRow[INPUT_BLOCK_KINDS] = {4164, 5652, 7636, 9124, 6252, 9724};
const uint16_t kInputAttRow[INPUT_BLOCK_KINDS] = {10180, 11188, 12548, 13556, 12108, 14476};
const uint16_t kInputSendOnRow[INPUT_BLOCK_KINDS] = {2844, 4332, 6316, 7804, 5812, 9284};
const uint16_t kInputPrePostRow[INPUT_BLOCK_KINDS] = {496, 840, 1384, 1728, 1190, 2078};

// Counts eight channels per byte and looks only at the first code: one byte past rowStart with
// code offset 1 and bit 3 gives 8 + 8 + 3 = 19.
int BitWriteChannel(const uint8_t* message, uint16_t rowStart) {
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  return (LinkAddress(message) - rowStart) * kBitsPerByte + code.offset * kBitsPerByte + code.bit;
}

int GlobalInputChannel(int kind, int index) { return kInputBlockFirstChannel[kind] + index; }

// The length must fit the send buffer; it is not checked here.
void AnswerImageBytes(VirtualCmu& cmu, SimImage scene, uint16_t address, size_t length, bool apply) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, length, AREA_SCENE | LINK_OP_DATA, 0, 0, address);
  std::memcpy(LinkData(m), scene.data() + address, length);
  if (apply) {
    VirtualCmuSendToPc(cmu, m, scene);
  } else {
    VirtualCmuForward(cmu, m);
  }
}

bool AnswerIfNotOneByte(VirtualCmu& cmu, uint8_t* message, SimImage scene) {
  if (LinkDataLength(message) == 1) return false;
  VirtualCmuSendToPc(cmu, message, scene);
  return true;
}

// False therefore means the caller has nothing left to do, whether the write was answered or
// dropped.
bool IsOneByteElseAnswerPair(VirtualCmu& cmu, uint8_t* message, SimImage scene) {
  const int length = LinkDataLength(message);
  if (length == 2) VirtualCmuSendToPc(cmu, message, scene);
  return length == 1;
}

// The original message is left unshifted, so the caller can still answer it afterwards.
void AnswerShiftedCopy(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int delta) {
  uint8_t* copy = cmu.VirtualCmuSendBuffer.bytes;
  VirtualCmuCopyShifted(message, copy, delta);
  VirtualCmuSendToPc(cmu, copy, scene);
}
