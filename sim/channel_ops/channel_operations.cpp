/*
 * Carries out pairing, LR-MONO changes, CH COPY and CH MOVE on the simulated console by walking
 * lists of parameter rows and calling each row's handler for a destination and a source. A channel
 * code gives a kind, the kind picks the row list, and the row supplies offset, handler and
 * constant. Pairing, CH COPY and CH MOVE set CopyPairMode in the shared state before their rows
 * run, because pair-level handlers read it there. Tracking data, names, patch words and MIX send
 * columns are not in the row lists and are handled by separate calls.
 */
#include "sim/channel_ops/channel_operations.h"

#include <cstring>

#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "sim/channel_ops/channel_tables.h"
#include "sim/channel_ops/channel_tracking.h"
#include "sim/channel_ops/copy_handlers.h"
#include "sim/channel_ops/lr_mono_handlers.h"
#include "sim/channel_ops/move_follow_ups.h"
#include "sim/pair_state.h"
#include "sim/rules/group_assign.h"
#include "sim/rules/send_matrix.h"
#include "sim/simulation_services.h"

namespace {

constexpr uint16_t kOffsetMask = 0x7FFF;

constexpr int kOutputFlag = 0x80;
constexpr int kMixCodeFirst = 128, kMatrixCodeFirst = 176, kStereoCodeFirst = 200, kStereoCodeEnd = 204;

// CH COPY event bytes (after the link header).
constexpr int kCopySource = 0, kCopyMaskHigh = 1, kCopyMaskLow = 2;
// Destination bits for the 96 single inputs fill bytes 9-20 and byte 21 holds the eight stereo
// inputs, which makes 22 bytes. The 72 MIX and MATRIX codes fill bytes 6-14 and byte 15 holds the
// STEREO buses, which makes 16.
constexpr int kCopyInputDest = 9, kCopyStInDest = 21, kCopyOutputDest = 6, kCopyStereoDest = 15;
constexpr int kInputEventBytes = 22, kOutputEventBytes = 16;
constexpr int kRequestFromOutput = 5;
// Every CH COPY row that has a handler carries this bit, so it selects them all. Names and MIX
// send columns have bits of their own and are not included.
constexpr uint32_t kMaskWholeChannel = 0x0001;
constexpr uint32_t kMaskNames = 0x4000;
constexpr uint32_t kMaskMixSends = 0x8000;
constexpr int kStInCount = 8, kStereoBuses = 2;

// Patch words per channel code: input patch, insert-in patch, output patch.

// Name fields (Name area) of inputs and outputs.

ChannelOpState& State() { return ChannelOps(); }
int KindOf(int code) { return ChannelKindOfIndex(code); }

bool IsPairableKind(int kind) { return IsChKind(kind) || kind == KIND_MIX || kind == KIND_MATRIX; }

// Runs a handler on a row: rows outside the scene take the Engine Setup image with the
// route bit cleared.
void RunOutsideScene(VirtualCmu& cmu, uint32_t offset, auto call) {
  // A row written Outside(82) reaches its handler as offset 82 of Engine Setup, while a plain 82
  // means scene byte 82. The hold bit is set again afterwards, so the scene rows that follow are
  // held back.
  if (offset & OUTSIDE_SCENE) {
    WithRouteOpen(cmu, [&] { call(static_cast<uint16_t>(offset & kOffsetMask), EngineSetupImage(cmu, cmu.gbCmuEngine)); });
  } else {
    call(static_cast<uint16_t>(offset), VirtualCmuCurrentScene(cmu));
  }
}

// Stereo inputs and STEREO are pairs already: pairing them walks nothing and sends nothing.
template <class Each>
bool WalkPairRows(int kindCode, Each each) {
  const int kind = KindOf(kindCode);
  // The other kinds have a null list in VirtualCmuParameterTable, so this test must come before
  // the loop reads a row.
  if (!IsPairableKind(kind)) return false;
  State().CopyPairMode = COPY_PAIR_MODE_COPY;
  for (const ParameterRow* r = VirtualCmuParameterTable[kind].rows; r->offset != TABLE_END; ++r) {
    each(*r);
  }
  return true;
}

// Row i stands for the same parameter in all kinds built from one source list, so a move that
// crosses from kind 0 into kind 1 finds the neighbour's offset at the same index.
const CopyRow& RowOf(const CopyTable& table, int code, int i) { return table[KindOf(code)][i]; }

void Call(VirtualCmu& cmu, const CopyRow& row, int dst, uint16_t dstOffset, int src, uint16_t srcOffset,
          SimImage image) {
  row.copy(cmu, CopyArgs{dst, dstOffset, src, srcOffset, image}, row.k);
}

uint16_t Low(uint32_t offset) { return static_cast<uint16_t>(offset & kOffsetMask); }

}  // namespace

// ---- Pairing ------------------------------------------------------------------------------
void VirtualCmuPairCopy(VirtualCmu& cmu, int dst, int src) {
  const bool walked = WalkPairRows(src, [&](const ParameterRow& r) {
    if (!r.copy) return;
    RunOutsideScene(cmu, r.offset, [&](uint16_t offset, SimImage image) {
      r.copy(cmu, CopyArgs{dst, offset, src, offset, image}, r.k);
    });
  });
  if (walked) VirtualCmuTrackingPairCopy(cmu, dst, src);
}

void VirtualCmuPairReset(VirtualCmu& cmu, int evenCode) {
  const bool walked = WalkPairRows(evenCode, [&](const ParameterRow& r) {
    if (!r.reset) return;
    RunOutsideScene(cmu, r.offset, [&](uint16_t offset, SimImage image) { r.reset(cmu, evenCode, offset, image); });
  });
  if (walked) VirtualCmuTrackingPairReset(cmu, evenCode);
}

void VirtualCmuPairRelease(VirtualCmu& cmu, int evenCode) {
  // Only send level and output level rows carry a release handler. Tracking data is left alone
  // here, unlike in copy and reset, so the walk's result is not used.
  WalkPairRows(evenCode, [&](const ParameterRow& r) {
    if (!r.release) return;
    RunOutsideScene(cmu, r.offset, [&](uint16_t offset, SimImage image) { r.release(cmu, evenCode, offset, image); });
  });
}

// ---- LR-MONO -----------------------------------------------------------------------------
namespace {

const CopyRow* LrMonoRows(int evenCode) {
  const int kind = KindOf(evenCode);
  return IsInputKind(kind) ? VirtualCmuLrMonoTable[kind] : nullptr;
}

void SideOff(VirtualCmu& cmu, int code, const CopyRow* rows) {
  SwitchBitOff(cmu, code, Low(rows[LR_MONO_ROW_ON].offset), VirtualCmuCurrentScene(cmu));
}

void OnFromSide(VirtualCmu& cmu, int dst, int src, const CopyRow* rows) {
  const uint16_t on = Low(rows[LR_MONO_ROW_ON].offset);
  VirtualCmuCopyBit(cmu, CopyArgs{dst, on, src, on, VirtualCmuCurrentScene(cmu)}, 0);
}

}  // namespace

// Pan, send pans and pan mode are dealt with before a side goes off; VirtualCmuLrMonoClear later
// meets the same three parameters through restoring handlers in its row list. Type L switches off
// the odd channel, type R the even one.
void VirtualCmuLrMonoSet(VirtualCmu& cmu, int evenCode, int, int newType) {
  const CopyRow* rows = LrMonoRows(evenCode);
  if (!rows) return;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  VirtualCmuLrMonoSavePan(cmu, evenCode, Low(rows[LR_MONO_ROW_PAN].offset), scene);
  VirtualCmuLrMonoCentreSendPans(cmu, evenCode, Low(rows[LR_MONO_ROW_SEND_LEVELS].offset), scene);
  VirtualCmuLrMonoSavePanMode(cmu, evenCode, Low(rows[LR_MONO_ROW_PAN_MODE].offset), scene);
  if (newType == LR_MONO_L) SideOff(cmu, evenCode + 1, rows);
  if (newType == LR_MONO_R) SideOff(cmu, evenCode, rows);
}

void VirtualCmuLrMonoClear(VirtualCmu& cmu, int evenCode, int oldType, int) {
  const CopyRow* rows = LrMonoRows(evenCode);
  if (!rows) return;
  // With old type R the even side was the one switched off, so for pair 10 channel 11 becomes the
  // source and 10 the destination.
  const bool fromRight = oldType == LR_MONO_R;
  const int src = fromRight ? evenCode + 1 : evenCode;
  const int dst = fromRight ? evenCode : evenCode + 1;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  for (const CopyRow* r = rows; r->offset != TABLE_END; ++r) {
    if (r->copy) Call(cmu, *r, dst, Low(r->offset), src, Low(r->offset), scene);
  }
  VirtualCmuTrackingSideCopy(cmu, dst, src);
}

void VirtualCmuLrMonoChange(VirtualCmu& cmu, int evenCode, int oldType, int newType) {
  const CopyRow* rows = LrMonoRows(evenCode);
  if (!rows) return;
  const int left = evenCode, right = evenCode + 1;
  // ON states are copied before a side is switched off. From L to R, the right side takes the
  // left's ON bit and then the left goes off; in the other order the right would copy a bit
  // already cleared.
  if (oldType == LR_MONO_L && newType != LR_MONO_L) OnFromSide(cmu, right, left, rows);
  if (oldType == LR_MONO_R && newType != LR_MONO_R) OnFromSide(cmu, left, right, rows);
  if (newType == LR_MONO_R && oldType != LR_MONO_R) SideOff(cmu, left, rows);
  if (newType == LR_MONO_L && oldType != LR_MONO_L) SideOff(cmu, right, rows);
}

// ---- CH COPY -------------------------------------------------------------------------------
namespace {

struct CopyJob {
  VirtualCmu& cmu;
  int source;
  uint32_t mask;
  bool sourcePaired;
  SimImage scene;
  SimImage name;
  uint16_t shortNames;
  uint16_t longNames;
};

// Copies the rows the mask selects, the names when asked, from the matching side of the source.
void CopyOnto(const CopyJob& job, int c) {
  // With source 8 paired, destination 21 takes from 9 and destination 20 from 8. The source's own
  // partner maps to itself and is dropped by the next test.
  const int src = job.sourcePaired ? (IsOddMember(c) ? job.source | 1 : job.source & ~1) : job.source;
  if (src == c) return;
  // Both lists are read at one index, so the two kinds must share a row order. Handler, constant
  // and mask come from the source's row; the other list gives only the destination offset.
  const CopyRow* from = VirtualCmuCopyTable[KindOf(src)];
  const CopyRow* to = VirtualCmuCopyTable[KindOf(c)];
  for (int i = 0; from[i].offset != TABLE_END; ++i) {
    if (from[i].copy && (from[i].mask & job.mask)) {
      Call(job.cmu, from[i], c, Low(to[i].offset), src, Low(from[i].offset), job.scene);
    }
  }
  if (job.mask & kMaskNames) {
    VirtualCmuCopyShortName(job.cmu, CopyArgs{c, job.shortNames, src, job.shortNames, job.name});
    VirtualCmuCopyLongName(job.cmu, CopyArgs{c, job.longNames, src, job.longNames, job.name});
  }
  if ((job.mask & kMaskMixSends) && KindOf(src) == KIND_MIX) {
    VirtualCmuCopyMixPrePostColumn(job.cmu, c, src, job.scene);
    VirtualCmuCopyMixSendOnColumn(job.cmu, c, src, job.scene);
    VirtualCmuCopyMixSendLevelColumn(job.cmu, c, src, job.scene);
  }
  // Tracking is copied whatever the mask selects.
  VirtualCmuTrackingCopy(job.cmu, c, src);
}

// Input 21 is bit 5 of the third byte, so bit 5 of d[11] when firstByte is 9.
bool DestinationBit(const uint8_t* d, int firstByte, int n) { return (d[firstByte + n / 8] >> (n & 7)) & 1; }

// A partial copy goes only where the LR-MONO types already agree. The whole-channel bit also
// selects the row at 4314, which copies the type itself, so no agreement is needed then.
bool SameLrMono(const CopyJob& job, int c) {
  return (job.mask & kMaskWholeChannel) ||
         VirtualCmuGetLrMonoType(c, job.scene) == VirtualCmuGetLrMonoType(job.source, job.scene);
}

void CopyFromInputs(const CopyJob& job, const uint8_t* d) {
  const bool stInSource = job.source >= STEREO_HALF_FIRST;
  for (int c = 0; c < INPUT_MONO_CHANNELS; ++c) {
    if (!DestinationBit(d, kCopyInputDest, c) || c == job.source) continue;
    const bool paired = VirtualCmuIsChannelPaired(c, job.scene) != 0;
    // A stereo input goes only onto paired channels; a single input goes onto channels whose
    // pairing state equals its own.
    if (stInSource ? !paired : paired != job.sourcePaired) continue;
    if (SameLrMono(job, c)) CopyOnto(job, c);
  }
  if (!job.sourcePaired) return;
  for (int k = 0; k < kStInCount; ++k) {
    if (!((d[kCopyStInDest] >> k) & 1)) continue;
    for (int c = STEREO_HALF_FIRST + 2 * k; c < STEREO_HALF_FIRST + 2 * k + 2; ++c) {
      if (c != job.source && SameLrMono(job, c)) CopyOnto(job, c);
    }
  }
}

void CopyFromOutputs(const CopyJob& job, const uint8_t* d, int first, int end, bool testPair) {
  for (int c = first; c < end; ++c) {
    // Bits count from code 128, so MATRIX code 176 is bit 48, found in bit 0 of d[12].
    if (!DestinationBit(d, kCopyOutputDest, c - kOutputFlag) || c == job.source) continue;
    if (testPair && (VirtualCmuIsChannelPaired(c, job.scene) != 0) != job.sourcePaired) continue;
    CopyOnto(job, c);
  }
}

void CopyFromStereo(const CopyJob& job, const uint8_t* d) {
  for (int bus = 0; bus < kStereoBuses; ++bus) {
    if (!((d[kCopyStereoDest] >> bus) & 1)) continue;
    for (int c = kStereoCodeFirst + 2 * bus; c < kStereoCodeFirst + 2 * bus + 2; ++c) {
      if (c != job.source) CopyOnto(job, c);
    }
  }
}

}  // namespace

int ChannelCopyEventBytes(int sourceCode) {
  if (sourceCode < INPUT_CHANNELS) return kInputEventBytes;
  if (sourceCode >= kMixCodeFirst && sourceCode < kStereoCodeEnd) return kOutputEventBytes;
  return 0;
}

void VirtualCmuChannelCopy(VirtualCmu& cmu, const uint8_t* event) {
  const uint8_t* d = LinkData(event);
  const int source = d[kCopySource];
  if (ChannelCopyEventBytes(source) == 0) return;
  ChannelOpState& state = State();
  state.CopyPairMode = COPY_PAIR_MODE_COPY;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  const bool output = source >= kMixCodeFirst;
  CopyJob job{cmu,
              source,
              static_cast<uint32_t>(d[kCopyMaskHigh] << 8 | d[kCopyMaskLow]),
              VirtualCmuIsChannelPaired(source, scene) != 0,
              scene,
              VirtualCmuNameImageFor(cmu, event),
              static_cast<uint16_t>(output ? NAME_OUTPUT_SHORT_FIRST : NAME_INPUT_SHORT_FIRST),
              static_cast<uint16_t>(output ? NAME_OUTPUT_LONG_FIRST : NAME_INPUT_LONG_FIRST)};
  const int kind = KindOf(source);
  if (kind != KIND_MATRIX) {
    // An input event is kept whole from its mask on. For MIX and STEREO only the five bytes before
    // the destination bits are stored, and the rest of the buffer keeps its earlier content.
    std::memcpy(state.VirtualCmuCopyRequest, d + kCopyMaskHigh, output ? kRequestFromOutput : COPY_REQUEST_BYTES);
  }
  if (IsInputKind(kind)) {
    CopyFromInputs(job, d);
  } else if (kind == KIND_MIX) {
    CopyFromOutputs(job, d, kMixCodeFirst, kMatrixCodeFirst, true);
    // The send columns were copied in the image: every input's send blocks go out once.
    if (job.mask & kMaskMixSends) {
      const LinkMessage t = SceneBlockTemplate(cmu);
      VirtualCmuAnswerSendBlocks(cmu, t.bytes, scene, true, true, true);
    }
  } else if (kind == KIND_MATRIX) {
    CopyFromOutputs(job, d, kMatrixCodeFirst, kStereoCodeFirst, true);
  } else {
    CopyFromStereo(job, d);
  }
  // The MATRIX and STEREO lists have no DCA assignment row, so only inputs and MIX can change the
  // member lists, and the rebuild waits until all destinations are written.
  if (kind != KIND_MATRIX && kind != KIND_STEREO) VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
}

// ---- CH MOVE -------------------------------------------------------------------------------
namespace {

// Outputs answer with their kind, 6 to 8, which can't clash with 0 and 1. Single and stereo inputs
// are separate classes because VirtualCmuMovePairTable gives them lists of different length, which
// one row index would misread.
int MoveClass(int code) {
  if (code < INPUT_MONO_CHANNELS) return 0;
  if (code < INPUT_CHANNELS) return 1;
  const int kind = KindOf(code);
  return kind >= KIND_MIX && kind <= KIND_STEREO ? kind : -1;
}

}  // namespace

bool IsChannelMovePossible(int dst, int src) {
  return MoveClass(dst) >= 0 && MoveClass(dst) == MoveClass(src);
}

// Each parameter finishes its rotation over the whole range before the next begins, since all of
// them use the same two scratch records. dst must lie a whole number of steps from src, or the
// rotation would run past it.
void VirtualCmuMoveRows(VirtualCmu& cmu, int dst, int src, const CopyTable& table, int step) {
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  const CopyRow* rows = table[KindOf(src)];
  if (!rows) return;
  const bool pairs = State().CopyPairMode == COPY_PAIR_MODE_MOVE_PAIRS;
  for (int i = 0; rows[i].offset != TABLE_END; ++i) {
    if (!rows[i].copy) continue;
    // A scratch code belongs to no kind and has no row, so it gets offset 0. Real channels are
    // looked up by their own code because the range may span several kinds.
    auto offsetOf = [&](int code) { return IsScratchCode(code) ? uint16_t{0} : Low(RowOf(table, code, i).offset); };
    RotateChannels(dst, src, step, pairs,
           [&](int to, int from) { Call(cmu, rows[i], to, offsetOf(to), from, offsetOf(from), scene); });
  }
}

void VirtualCmuMoveSetupRows(VirtualCmu& cmu, int dst, int src, int step) {
  const CopyRow* rows = VirtualCmuMoveSetupTable[KindOf(src)];
  const bool pairs = State().CopyPairMode == COPY_PAIR_MODE_MOVE_PAIRS;
  for (int i = 0; rows[i].offset != TABLE_END; ++i) {
    if (!rows[i].copy) continue;
    // In this table OUTSIDE_SCENE picks Console Setup instead of Engine Setup, so its rows can't
    // go through RunOutsideScene.
    const SimImage image = (rows[i].offset & OUTSIDE_SCENE) ? ConsoleSetupImage(cmu, 0)
                                                           : EngineSetupImage(cmu, cmu.gbCmuEngine);
    auto offsetOf = [&](int code) {
      return IsScratchCode(code) ? uint16_t{0} : Low(RowOf(VirtualCmuMoveSetupTable, code, i).offset);
    };
    RotateChannels(dst, src, step, pairs,
           [&](int to, int from) { Call(cmu, rows[i], to, offsetOf(to), from, offsetOf(from), image); });
  }
}

void VirtualCmuRotateNames(VirtualCmu& cmu, int dst, int src, int step, SimImage name) {
  const bool output = (src & kOutputFlag) != 0;
  const bool pairs = State().CopyPairMode == COPY_PAIR_MODE_MOVE_PAIRS;
  const struct {
    uint16_t offset;
    int size;
  } fields[] = {{static_cast<uint16_t>(output ? NAME_OUTPUT_SHORT_FIRST : NAME_INPUT_SHORT_FIRST), SHORT_NAME_BYTES},
                {static_cast<uint16_t>(output ? NAME_OUTPUT_LONG_FIRST : NAME_INPUT_LONG_FIRST), LONG_NAME_BYTES}};
  for (const auto& f : fields) {
    RotateChannels(dst, src, step, pairs, [&](int to, int from) {
      VirtualCmuCopyNameBytes(cmu, CopyArgs{to, f.offset, from, f.offset, name}, f.size);
    });
  }
}

void VirtualCmuChannelMove(VirtualCmu& cmu, int dst, int src, int pairFlag, SimImage patch, SimImage name) {
  // The direction is taken from the codes without the output bit: src 9 to dst 4 gives -1. For a
  // pair they are rounded down to 8 and 4 and the step becomes -2, so the rotation lands exactly
  // on dst.
  int step = (src & 0x7F) >= (dst & 0x7F) ? -1 : 1;
  if (pairFlag) {
    src &= ~1;
    dst &= ~1;
    step *= 2;
  }
  State().CopyPairMode = pairFlag ? COPY_PAIR_MODE_MOVE_PAIRS : COPY_PAIR_MODE_MOVE_SINGLE;
  // Rounding can make the two codes equal, as with 4 and 5 of one pair, and then nothing moves.
  if (dst == src || !IsChannelMovePossible(dst, src)) return;
  VirtualCmuMoveRows(cmu, dst, src, VirtualCmuMoveTable, step);
  // This list holds the pair flag rows and is walked in both modes. It comes second, so the main
  // list runs while the pair flags still stand as they did before the move.
  VirtualCmuMoveRows(cmu, dst, src, VirtualCmuMovePairTable, step);
  const int kind = KindOf(src);
  if (kind == KIND_MIX) {
    VirtualCmuMoveMixSendLevelColumn(cmu, dst, src, step);
    VirtualCmuMoveMixSendBitColumns(cmu, dst, src, step);
  } else if (kind == KIND_MATRIX) {
    VirtualCmuMoveMatrixSendColumn(cmu, dst, src, step);
  }
  VirtualCmuMoveAssignWords(cmu, dst, src, step);
  if (src & kOutputFlag) {
    VirtualCmuMovePatchWords(cmu, dst, src, step, PATCH_OUTPUT_INSERTS, patch);
  } else {
    VirtualCmuMovePatchWords(cmu, dst, src, step, PATCH_INPUT_SOURCES, patch);
    VirtualCmuMovePatchWords(cmu, dst, src, step, PATCH_INPUT_INSERTS, patch);
  }
  VirtualCmuMovePatchSources(cmu, dst, src, patch);
  VirtualCmuRotateNames(cmu, dst, src, step, name);
  VirtualCmuMoveSetupRows(cmu, dst, src, step);
  VirtualCmuTrackingMove(cmu, dst, src, step);
  VirtualCmuMoveCascadeBusFlags(cmu, dst, src, step, CommonSetupImage(cmu));
}
