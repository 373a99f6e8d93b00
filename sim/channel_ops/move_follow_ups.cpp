/*
 * Carries a moved or copied channel's traces through the data that refers to it by position or by
 * number. Columns of the send records and the patch words are rotated, so the channels between
 * source and destination each shift by one step; assignment words and patch sources instead hold
 * channel numbers, which are renumbered by the same rule. The copy functions and the patch
 * renumbering only edit the image they are given, while the move functions also send the result.
 * Single or pair handling comes from the shared copy mode, which must agree with the `step` passed
 * in.
 */
#include "sim/channel_ops/move_follow_ups.h"

#include <algorithm>

#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/channel_ops/channel_op_support.h"
#include "sim/handler_support.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kCodeIndexMask = 127;
constexpr uint16_t kMatrixSendsOfMix = 14880, kMatrixSendsOfStereo = 17750;
constexpr int kStereoSendRecords = 4;

// Marks a key-in word that names no channel; the renumbering leaves it alone.
constexpr uint16_t kNoAssignment = 0xFFFF;

// 112 words of two bytes, one block of channel codes.
constexpr uint16_t kPatchWordsBytes = 224;
constexpr uint16_t kPortWordsChunk = 192;
// Each channel has two source numbers, one from each base of its group: input index 5 is 5 and
// 117, output index 5 is 229 and 305.
constexpr int kInputSourceBase = 0, kInsertSourceBase = 112, kOutputSourceBase = 224, kOutputInsertBase = 300;

constexpr uint16_t kCascadeMixFlags = 110, kCascadeStereoFlags = 116;
constexpr uint16_t kCascadeSendFirst = 106;
constexpr int kCascadeSendBytes = 12;

// The block refresh after a move carries the scene and the names; the patch writes go to the
// PC as they are made, with the route bit cleared like the Common Setup write.
void SendPatchBytes(VirtualCmu& cmu, SimImage patch, uint16_t address, int n) {
  WithRouteOpen(cmu, [&] { SendBytes(cmu, patch, AREA_PATCH, address, patch.data() + address, n); });
}

// Read afresh at each call, so the mode must not change while a move is under way.
bool IsPairMove() { return ChannelOps().CopyPairMode == COPY_PAIR_MODE_MOVE_PAIRS; }

// True when surround is on and the destination is one of the surround MIXes. The source is not
// tested.
bool SurroundBlocks(SimImage scene, int dst) {
  const int d = dst & kCodeIndexMask;
  return scene[SC_SURROUND_MODE] != 0 && d >= SURROUND_FIRST_MIX && d < SURROUND_FIRST_MIX + SURROUND_SENDS;
}

// Rotates one column cell of a record: the MIX or MATRIX code is the channel.
void RotateCell(VirtualCmu& cmu, SimImage scene, int dst, int src, int step, uint16_t record, bool bit) {
  RotateChannels(dst, src, step, IsPairMove(), [&](int to, int from) {
    const CopyArgs a{to, record, from, record, scene};
    if (bit) {
      VirtualCmuCopyBit(cmu, a, 0);
    } else {
      VirtualCmuCopyBytes(cmu, a, 1);
    }
  });
}

// `rows` is indexed by channel kind and gives each kind's first record; `stride` is the record
// length in bytes.
template <class F>
void ForEachInputRecord(const uint16_t* rows, int stride, F f) {
  ForEachInputChannel([&](int kind, int index) { f(static_cast<uint16_t>(rows[kind] + stride * index)); });
}

// Words are stored high byte first.
uint16_t Word(SimImage image, int address) { return static_cast<uint16_t>(image[address] << 8 | image[address + 1]); }
void SetWord(SimImage image, int address, uint16_t w) {
  image[address] = static_cast<uint8_t>(w >> 8);
  image[address + 1] = static_cast<uint8_t>(w);
}

// Turns a channel code into the number used in the key-in words: inputs keep their code, outputs
// up to STEREO are offset past them. Other kinds give -1, which the caller takes as nothing to do.
int AssignValue(int code) {
  const int kind = ChannelKindOfIndex(code);
  if (kind <= KIND_ST_IN_5_8) return code;
  if (kind <= KIND_STEREO) return (code & kCodeIndexMask) + SC_KEY_IN_OUTPUT_FIRST;
  return -1;
}

}  // namespace

namespace {

// Copies one bit within each input's record and leaves its neighbours alone. From MIX 10 to MIX 3,
// for example, it reads byte 1, bit 2 and writes byte 0, bit 3.
void CopyBitColumn(const uint16_t* rows, int dst, int src, SimImage scene) {
  const int d = dst & kCodeIndexMask, s = src & kCodeIndexMask;
  ForEachInputRecord(rows, SEND_BITS_PER_CHANNEL, [&](uint16_t record) {
    const bool on = (scene[record + s / 8] >> (s & 7)) & 1;
    uint8_t& b = scene[record + d / 8];
    b = static_cast<uint8_t>(on ? b | 1 << (d & 7) : b & ~(1 << (d & 7)));
  });
}

}  // namespace

void VirtualCmuCopyMixPrePostColumn(VirtualCmu&, int dst, int src, SimImage scene) {
  if (!SurroundBlocks(scene, dst)) CopyBitColumn(kInputPrePostRow, dst, src, scene);
}

// Has no surround test, so this column is copied in surround mode too, unlike the pre/post and
// level columns.
void VirtualCmuCopyMixSendOnColumn(VirtualCmu&, int dst, int src, SimImage scene) {
  CopyBitColumn(kInputSendOnRow, dst, src, scene);
}

void VirtualCmuCopyMixSendLevelColumn(VirtualCmu&, int dst, int src, SimImage scene) {
  if (SurroundBlocks(scene, dst)) return;
  const int d = dst & kCodeIndexMask, s = src & kCodeIndexMask;
  ForEachInputRecord(kInputSendLevelRow, SEND_LEVELS_PER_CHANNEL,
                     [&](uint16_t record) { scene[record + d] = scene[record + s]; });
}

void VirtualCmuMoveMixSendLevelColumn(VirtualCmu& cmu, int dst, int src, int step) {
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  if (SurroundBlocks(scene, dst)) return;
  ForEachInputRecord(kInputSendLevelRow, SEND_LEVELS_PER_CHANNEL,
                     [&](uint16_t record) { RotateCell(cmu, scene, dst, src, step, record, false); });
}

// Rotates the send-on and pre/post columns together, one cell of every input record at a time; a
// surround destination leaves both unchanged.
void VirtualCmuMoveMixSendBitColumns(VirtualCmu& cmu, int dst, int src, int step) {
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  if (SurroundBlocks(scene, dst)) return;
  for (const uint16_t* rows : {kInputSendOnRow, kInputPrePostRow}) {
    ForEachInputRecord(rows, SEND_BITS_PER_CHANNEL,
                       [&](uint16_t record) { RotateCell(cmu, scene, dst, src, step, record, true); });
  }
}

// Every MIX record and the four stereo records get the same rotation, as each holds one byte per
// MATRIX.
void VirtualCmuMoveMatrixSendColumn(VirtualCmu& cmu, int dst, int src, int step) {
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  for (int i = 0; i < MIX_COUNT; ++i) {
    RotateCell(cmu, scene, dst, src, step, static_cast<uint16_t>(kMatrixSendsOfMix + MATRIX_COUNT * i), false);
  }
  for (int i = 0; i < kStereoSendRecords; ++i) {
    RotateCell(cmu, scene, dst, src, step, static_cast<uint16_t>(kMatrixSendsOfStereo + MATRIX_COUNT * i), false);
  }
}

// Renumbers the key-in words to follow the move. With s = 3, d = 6 and step 1, 3 becomes 6 and 4
// to 6 become 3 to 5. As a pair move with s = 2, d = 6 and step 2, 2 and 3 become 6 and 7, and 4
// to 7 become 2 to 5.
void VirtualCmuMoveAssignWords(VirtualCmu& cmu, int dst, int src, int step) {
  const int s = AssignValue(src), d = AssignValue(dst);
  if (s < 0 || d < 0) return;
  const bool pairs = IsPairMove();
  const int p = pairs ? 1 : 0;
  // The range of channels that give way. It may include the moved channel's own numbers, so those
  // are matched first in the chain below.
  const int low = step > 0 ? s + 1 : d, high = step > 0 ? d + p : s + p;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  uint8_t words[2 * KEY_IN_COUNT];
  bool changed = false;
  for (int i = 0; i < KEY_IN_COUNT; ++i) {
    const uint16_t w = Word(scene, SC_KEY_IN_SOURCES + 2 * i);
    int moved = w;
    if (w == kNoAssignment) {
    } else if (w == s) {
      moved = d;
    } else if (pairs && w == s + 1) {
      moved = d + 1;
    } else if (w >= low && w <= high) {
      moved = w - step;
    }
    changed |= moved != w;
    words[2 * i] = static_cast<uint8_t>(moved >> 8);
    words[2 * i + 1] = static_cast<uint8_t>(moved);
  }
  // The table is sent whole, and only when at least one word changed.
  if (changed) SendBytes(cmu, scene, AREA_SCENE, SC_KEY_IN_SOURCES, words, sizeof words);
}

void VirtualCmuMovePatchWords(VirtualCmu& cmu, int dst, int src, int step, uint16_t base, SimImage patch) {
  // Two slots, picked by the low bit of the scratch code, so that a pair move can hold both
  // channels while the others shift.
  uint16_t saved[2] = {};
  auto at = [base](int code) { return base + 2 * (code & kCodeIndexMask); };
  RotateChannels(dst, src, step, IsPairMove(), [&](int to, int from) {
    const uint16_t w = IsScratchCode(from) ? saved[from & 1] : Word(patch, at(from));
    if (IsScratchCode(to)) {
      saved[to & 1] = w;
    } else {
      SetWord(patch, at(to), w);
    }
  });
  // The full block goes out whatever the length of the move, after all words have settled in the
  // image.
  SendPatchBytes(cmu, patch, base, kPatchWordsBytes);
}

// Each word is tested against its old value and changed at most once, so a number just assigned is
// not shifted again. With base 112, s = 4 and d = 1, word 116 becomes 113 and 113 to 115 become
// 114 to 116. Nothing is sent here; the caller does that after both bases are done.
void VirtualCmuRenumberPatchSources(VirtualCmu&, int d, int s, int base, SimImage patch) {
  const int S = base + s, D = base + d;
  const bool pairs = IsPairMove();
  for (int a = PATCH_OUTPUT_PORTS; a < PATCH_END; a += 2) {
    const int w = Word(patch, a);
    int moved = w;
    if (w == S) {
      moved = D;
    } else if (pairs && w == S + 1) {
      moved = D + 1;
    } else if (s < d) {
      // Moving up, the numbers after the source slide down; a pair move reaches one further and
      // slides by two.
      const int last = pairs ? D + 1 : D;
      if (w > (pairs ? S + 1 : S) && w <= last) moved = w - (pairs ? 2 : 1);
    } else if (w >= D && w <= S - 1) {
      moved = w + (pairs ? 2 : 1);
    }
    SetWord(patch, a, static_cast<uint16_t>(moved));
  }
}

void VirtualCmuMovePatchSources(VirtualCmu& cmu, int dst, int src, SimImage patch) {
  const int d = dst & kCodeIndexMask, s = src & kCodeIndexMask;
  const bool output = ChannelKindOfIndex(src) >= KIND_MIX;
  VirtualCmuRenumberPatchSources(cmu, d, s, output ? kOutputSourceBase : kInputSourceBase, patch);
  VirtualCmuRenumberPatchSources(cmu, d, s, output ? kOutputInsertBase : kInsertSourceBase, patch);
  // Every renumbered word goes to the PC, the effect and GEQ insert words after 1148 too.
  for (uint16_t a = PATCH_OUTPUT_PORTS; a < PATCH_END; a += kPortWordsChunk) {
    // The last chunk is cut short at the end of the patch area.
    const int n = std::min<int>(kPortWordsChunk, PATCH_END - a);
    SendPatchBytes(cmu, patch, a, n);
  }
}

void VirtualCmuMoveCascadeBusFlags(VirtualCmu& cmu, int dst, int src, int step, SimImage commonSetup) {
  // With the setup rows frozen, neither the image nor the console is touched.
  if (SetupRowsFrozen(cmu)) return;
  const int srcKind = ChannelKindOfIndex(src), dstKind = ChannelKindOfIndex(dst);
  auto served = [](int kind) { return kind == KIND_MIX || kind == KIND_STEREO; };
  if (!served(srcKind) || !served(dstKind)) return;
  if (srcKind == KIND_STEREO) {
    uint8_t& b = commonSetup[kCascadeStereoFlags];
    // A STEREO move just swaps the two low bits and keeps the rest of the byte, so 01 becomes 10.
    b = static_cast<uint8_t>((b & ~3) | (b & 1) << 1 | (b >> 1 & 1));
  } else {
    const bool pairs = IsPairMove();
    const uint8_t width = pairs ? 3 : 1;
    // In a pair move the two neighbouring bits travel as one field, hence the even shift and the
    // mask of 3.
    auto shiftOf = [pairs](int m) { return pairs ? m & 6 : m & 7; };
    auto get = [&](int m) { return (commonSetup[kCascadeMixFlags + m / 8] >> shiftOf(m)) & width; };
    auto put = [&](int m, int v) {
      uint8_t& b = commonSetup[kCascadeMixFlags + m / 8];
      b = static_cast<uint8_t>((b & ~(width << shiftOf(m))) | v << shiftOf(m));
    };
    const int s = ChannelIndexInKind(src), d = ChannelIndexInKind(dst);
    const int saved = get(s);
    // Each place takes its neighbour's flag before that neighbour is overwritten. With s = 1 and d
    // = 4, places 1 to 3 take the flags of 2 to 4 and the saved flag lands in 4. The loop ends
    // only on reaching d exactly, so the distance must be a multiple of `step`.
    for (int c = s; c != d; c += step) put(c, get(c + step));
    put(d, saved);
  }
  WithRouteOpen(cmu, [&] {
    // Bytes 106 to 117 go out together, which takes in the flags starting at 110 and the stereo
    // byte at 116.
    SendBytes(cmu, commonSetup, AREA_COMMON_SETUP, kCascadeSendFirst, commonSetup.data() + kCascadeSendFirst,
              kCascadeSendBytes);
  });
}
