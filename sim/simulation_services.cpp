/*
 * Turns channel codes into a block kind and an index within that kind, and passes both on to the
 * pair-state lookups. It also copies the PC's images into the preview set and answers whole scene
 * rows straight from the image. The three row answers share one helper, which builds each write in
 * the simulation's single send buffer and forwards it before building the next. The deferred step
 * held in gpBlockContinuation is run from here too.
 */
#include "sim/simulation_services.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/rules/port_gain_link.h"

namespace {

constexpr int kOutputFlag = 0x80;
constexpr int kOutputIndexMask = 0x7F;
constexpr int kFirstMatrixCode = kOutputFlag + OUTPUT_MATRIX_FIRST;
constexpr int kFirstStereoCode = kOutputFlag + OUTPUT_STEREO_FIRST;
constexpr int kEndStereoCode = kOutputFlag + OUTPUT_CHANNELS;

// Per input block kind 0-5, the first address of each whole-row block.
constexpr size_t kSendLevelChunk = 192;
// A CH block's levels make six writes (1152 / 192) and an ST IN block's two (384 / 192).
constexpr size_t kSendLevelsCh = 1152;
constexpr size_t kSendLevelsStIn = 384;
constexpr size_t kSendBitsCh = 144;
constexpr size_t kSendBitsStIn = 48;

// Answers the block at `row` if it is one of `rows`, in writes of at most `chunk` bytes with
// the message's area (operation bits cleared) and destination.
void AnswerRowBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row,
                    const uint16_t* rows, size_t chBytes, size_t stInBytes, size_t chunk) {
  // The position in `rows` is the block kind, so the row tables must stay in kind order for the
  // size chosen below to be right. A row that is not the first address of a block sends nothing.
  const uint16_t* found = std::find(rows, rows + INPUT_BLOCK_KINDS, row);
  if (found == rows + INPUT_BLOCK_KINDS) return;
  const size_t total = IsChKind(static_cast<int>(found - rows)) ? chBytes : stInBytes;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (size_t done = 0; done < total; done += chunk) {
    // The last write is cut to what is left: the 48 bytes of an ST IN bit row go out whole
    // although the chunk there is 144.
    const size_t n = std::min(chunk, total - done);
    SetLinkHeader(m, n, LinkArea(message), LinkDestId(message), LinkSourceId(message),
                  static_cast<uint16_t>(row + done));
    std::memcpy(LinkData(m), scene.data() + row + done, n);
    VirtualCmuForward(cmu, m);
  }
}

}  // namespace

int ChannelIndexInKind(int channel) {
  if (channel < INPUT_MONO_CHANNELS) return channel % CH_PER_BLOCK;
  if (channel < INPUT_CHANNELS) return (channel - INPUT_MONO_CHANNELS) % ST_IN_PER_BLOCK;
  const int index = channel & kOutputIndexMask;
  // The stereo test must come before the matrix test, because stereo codes also lie above
  // kFirstMatrixCode. A code below both, such as 0x83, gives its plain output index, 3.
  if (channel >= kFirstStereoCode) return index - OUTPUT_STEREO_FIRST;
  if (channel >= kFirstMatrixCode) return index - OUTPUT_MATRIX_FIRST;
  return index;
}

// Input kinds come from dividing by the block size, output kinds from the first range end the code
// lies below. Codes from INPUT_CHANNELS to 0x7F, and output codes from kEndStereoCode up, end as
// KIND_GEQ.
int ChannelKindOfIndex(int channel) {
  if (channel >= 0 && channel < INPUT_MONO_CHANNELS) return channel / CH_PER_BLOCK;
  if (channel >= INPUT_MONO_CHANNELS && channel < INPUT_CHANNELS) return KIND_ST_IN_1_4 + (channel - INPUT_MONO_CHANNELS) / ST_IN_PER_BLOCK;
  if (channel & kOutputFlag) {
    if (channel < kFirstMatrixCode) return KIND_MIX;
    if (channel < kFirstStereoCode) return KIND_MATRIX;
    if (channel < kEndStereoCode) return KIND_STEREO;
  }
  return KIND_GEQ;
}

int VirtualCmuGetPairLrMonoType(int channel, SimImage scene) {
  // Output codes stop here, so the lookup below receives input kinds only.
  if (channel < 0 || channel >= INPUT_CHANNELS) return LR_MONO_STEREO;
  return VirtualCmuPairLrMonoType(ChannelKindOfIndex(channel), ChannelIndexInKind(channel), scene);
}

int VirtualCmuPairCheck(int channel, SimImage scene) {
  return VirtualCmuIsPaired(ChannelKindOfIndex(channel), ChannelIndexInKind(channel), scene);
}

void VirtualCmuRunBlockContinuation(VirtualCmu& cmu) {
  const VirtualCmuContinuation next = cmu.gpBlockContinuation;
  // Cleared before the call, so that a continuation may store a follow-up step in the same field
  // without having it wiped on return.
  cmu.gpBlockContinuation = nullptr;
  if (next) next(cmu);
}

void VirtualCmuTakePcImages(VirtualCmu& cmu) {
  constexpr uint16_t kEngineModified = 160;
  auto lock = cmu.Lock();
  cmu.areas.consoleSetupA[CS_CHANGED_FLAGS] = EngineSetupImage(cmu, cmu.gbCmuEngine)[kEngineModified];
  VirtualCmuSet& live = cmu.engines[cmu.gbCmuEngine].setA;
  const VirtualCmuPcImages& pc = cmu.pcImages;
  // All four images must be attached; otherwise set A keeps what it holds and only the copy to set
  // B is made.
  if (!cmu.Host().IsVirtualCmuActive() && pc.scene && pc.patch && pc.unit && pc.name) {
    std::copy_n(pc.scene, SCENE_IMAGE_SIZE, live.Scene().data());
    std::copy_n(pc.patch, PATCH_IMAGE_SIZE, live.Patch().data());
    std::copy_n(pc.unit, UNIT_IMAGE_SIZE, live.Unit().data());
    std::copy_n(pc.name, NAME_IMAGE_SIZE, live.Name().data());
    VirtualCmuResetPorts(cmu);
  }
  // This is a view of set A, not a copy, so set B receives any change made above. Both sets are
  // SET_SIZE bytes long.
  const SimImage from = live.Whole();
  std::copy(from.begin(), from.end(), cmu.engines[cmu.gbCmuEngine].setB.Whole().begin());
}

void VirtualCmuAnswerSendLevelBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row) {
  AnswerRowBlock(cmu, message, scene, row, kInputSendLevelRow, kSendLevelsCh, kSendLevelsStIn, kSendLevelChunk);
}

void VirtualCmuAnswerPrePostBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row) {
  // The chunk equals the CH size, which makes either kind of block a single write.
  AnswerRowBlock(cmu, message, scene, row, kInputPrePostRow, kSendBitsCh, kSendBitsStIn, kSendBitsCh);
}

void VirtualCmuAnswerSendOnBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row) {
  AnswerRowBlock(cmu, message, scene, row, kInputSendOnRow, kSendBitsCh, kSendBitsStIn, kSendBitsCh);
}
