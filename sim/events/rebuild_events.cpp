// The events after which the console rebuilds whole channels (pairing, LR-MONO, GEQ link,
// bulk send operations, channel copy): the rebuild changes the engine's image without
// answering write by write, the PC's images are refreshed in one step, and the reply event
// tells the PC what changed. Online the blocks go through the event-399 dialogue first.
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/answers.h"
#include "sim/channel_ops/channel_operations.h"
#include "sim/channel_ops/reset_handlers.h"
#include "sim/events/channel_layout.h"
#include "sim/events/event_entry.h"
#include "sim/events/event_handlers.h"
#include "sim/pair_state.h"
#include "sim/reply_table.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/group_assign.h"
#include "sim/rules/port_gain_link.h"
#include "sim/rules/send_matrix.h"
#include "sim/simulation_services.h"

namespace {

constexpr uint16_t kEventPair = 14;
constexpr uint16_t kEventGeqLink = 340;
constexpr uint16_t kEventLrMono = 416;
constexpr uint16_t kEventMixPairSurr = 424;
// Inclusive ends of two bulk send ranges: events 426-430 set PRE/POST, 431-434 set send levels,
// and later ones reach the send-on branch.
constexpr uint16_t kEventPrePostLast = 430, kEventLevelLast = 434;
constexpr uint16_t kEventChannelCopy = 440;
constexpr uint16_t kEventChannelMove = 442;
constexpr int kBlockKindPairs = 4, kBlockKindSends = 5, kBlockKindChannel = 11;
constexpr uint8_t kOutputBit = 0x80;
// Clears bit 0 and the output bit, which leaves the even member of a pair: code 131 becomes 2.
constexpr uint8_t kPairMask = 126;
constexpr int kMixCodeFirst = 128, kMatrixCodeFirst = 176, kOutputCodeEnd = 200;
constexpr uint8_t kPairFlagReport = 0x40;
constexpr uint8_t kNoChannel = 127;

// Pair flags and LR-MONO fields of the input pairs.
struct InputPairBytes {
  int firstChannel;
  uint16_t pairFlags;   // 0: the kind has none
  uint16_t lrMono;
};
// The rows must stay in ascending order of firstChannel, because InputPairOf takes the last row
// that starts at or before the channel.
constexpr InputPairBytes kInputPairs[] = {
    {0, 2832, 4314}, {24, 4320, 5802}, {48, 6304, 7786}, {72, 7792, 9274}, {96, 0, 5808}, {104, 0, 9280},
};

// Searches from the last row down: channel 30 passes 104, 96, 72 and 48 and stops at 24. Row 0 is
// the fallback and is not compared.
const InputPairBytes& InputPairOf(int c) {
  for (int i = static_cast<int>(std::size(kInputPairs)) - 1; i > 0; --i) {
    if (c >= kInputPairs[i].firstChannel) return kInputPairs[i];
  }
  return kInputPairs[0];
}

// Builds the write in the shared send buffer, so whatever the buffer held before is lost. `bit`
// counts within the byte at `address`.
void ApplyBit(VirtualCmu& cmu, SimImage scene, uint16_t address, int bit, bool value) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_BIT, cmu.gbMsgDestination, 0, address);
  LinkData(m)[0] = MakeBitWriteCode(value, 0, bit);
  VirtualCmuApplyOnly(cmu, m, scene);
}

// Each pair has two bits, four pairs to a byte. Channel 37 belongs to the row from 24, so k is 13,
// the address 5803 and the shift 4; channel 36 gives the same field. The write replaces the whole
// byte, so the other three pairs' bits are taken from the image.
void SetLrMonoField(VirtualCmu& cmu, SimImage scene, int c, int type) {
  const InputPairBytes& p = InputPairOf(c);
  const int k = c - p.firstChannel;
  const uint16_t address = static_cast<uint16_t>(p.lrMono + k / 8);
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, address);
  const int shift = k & 6;
  LinkData(m)[0] = static_cast<uint8_t>((scene[address] & ~(3 << shift)) | (type & 3) << shift);
  VirtualCmuApplyOnly(cmu, m, scene);
}

// Reads the dynamics type bits from the current scene, so it has to run after the rebuild has
// changed the image. An event without a case here sends nothing.
void ReportChannelChange(VirtualCmu& cmu, const uint8_t* event) {
  const uint16_t number = LinkAddress(event);
  const uint8_t* d = LinkData(event);
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  uint8_t b[4] = {};
  switch (number) {
    case kEventChannelCopy:
    case kEventChannelMove: {
      const bool output = (d[0] & kOutputBit) != 0;
      const int channel = d[0] & 0x7F;
      b[0] = output ? 14 : 13;
      b[1] = static_cast<uint8_t>(channel);
      b[2] = kNoChannel;
      b[3] = DynamicsTypeBits(scene.data(), output, channel);
      const bool paired = number == kEventChannelCopy
                              ? VirtualCmuPairCheck(output ? kOutputBit | channel : channel, scene) != 0
                              : d[2] != 0;
      if (paired) b[3] |= kPairFlagReport;
      break;
    }
    case kEventLrMono:
      b[0] = 15;
      // Type 0 is reported as 7, types 1-3 as 4-6.
      b[1] = static_cast<uint8_t>(d[0] == 0 ? 7 : d[0] + 3);
      b[2] = d[1] & kPairMask;
      b[3] = DynamicsTypeBits(scene.data(), false, d[1] & kPairMask);
      break;
    case kEventPair: {
      const bool output = (d[1] & kOutputBit) != 0;
      b[0] = output ? 16 : 15;
      // Release (0) is reported as 3, values 1-3 as 0-2.
      b[1] = static_cast<uint8_t>(d[0] == 0 ? 3 : d[0] - 1);
      b[2] = d[1] & kPairMask;
      b[3] = DynamicsTypeBits(scene.data(), output, output ? (d[1] & kPairMask & 0x7F) : (d[1] & kPairMask));
      break;
    }
    case kEventGeqLink:
      b[0] = 5;
      b[1] = kNoChannel;
      b[2] = d[0] & kPairMask;
      b[3] = (d[1] & kOutputBit) ? kPairFlagReport : 0;
      break;
    default:
      return;
  }
  VirtualCmuBuildReply(cmu, CMU_REPLY_CHANNEL_CHANGE, cmu.Host().OwnLinkId(), b);
}

// Sends the reply event of the saved event.
void SendReply(VirtualCmu& cmu) {
  const uint8_t* event = cmu.VirtualCmuSavedEvent.bytes;
  const uint8_t* d = LinkData(event);
  switch (LinkAddress(event)) {
    case kEventPair: VirtualCmuBuildReply(cmu, CMU_REPLY_PAIR_CHANGED, LINK_ID_CMU_ONLINE, d); break;
    case kEventLrMono: VirtualCmuBuildReply(cmu, CMU_REPLY_LR_MONO, LINK_ID_CMU_ONLINE, d); break;
    case kEventChannelMove: VirtualCmuBuildReply(cmu, CMU_REPLY_PATCH_CHANGED, LINK_ID_CMU_ONLINE, d); break;
    default: VirtualCmuBuildReply(cmu, CMU_REPLY_CHANNEL_BLOCK, LINK_ID_CMU_ONLINE, &cmu.gbBulkReply); break;
  }
}

int BlockKindOf(uint16_t event) {
  if (event == kEventPair || event == kEventLrMono || event == kEventMixPairSurr) return kBlockKindPairs;
  if (event == kEventChannelCopy || event == kEventChannelMove) return kBlockKindChannel;
  return kBlockKindSends;
}

bool ReportsChange(uint16_t event) { return event == kEventPair || event == kEventLrMono; }

// Continuation of the block dialogue. The PC's answer arrives after the handler has returned, so
// the event is read back from VirtualCmuSavedEvent. The blocks go out first, then the reply, then
// the change report; a channel move is left out of the last step because RunRebuild has already
// reported it.
void AfterBlocks(VirtualCmu& cmu) {
  const uint16_t event = LinkAddress(cmu.VirtualCmuSavedEvent.bytes);
  VirtualCmuSendBlockKind(cmu, BlockKindOf(event));
  SendReply(cmu);
  if (ReportsChange(event)) ReportChannelChange(cmu, cmu.VirtualCmuSavedEvent.bytes);
}

// The shape every rebuilding event shares; `work` changes the image with answers held back.
template <class Work>
void RunRebuild(VirtualCmu& cmu, uint8_t* message, bool cueRule, bool channelEvent, Work work) {
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  // Has to be taken before `work` runs, while the image still shows the DCA use from before the
  // change.
  if (cueRule) cmu.gbOutputDcaUse = VirtualCmuOutputDcaUse(scene);
  const uint16_t answerMode = cmu.gwAnswerMode;
  // The silent bit is added to the current mode and the saved mode is put back afterwards, so a
  // mode that was already silent stays silent.
  cmu.gwAnswerMode |= ANSWER_MODE_SILENT;
  work(scene);
  cmu.gwAnswerMode = answerMode;
  // Runs after the answer mode is restored, so the cue corrections are not held back by this
  // function's silent bit.
  if (cueRule) VirtualCmuFixCuesForMixChange(cmu, scene);
  VirtualCmuSendBlockList(cmu, channelEvent ? REFRESH_SCENE_AND_NAMES : REFRESH_SCENE_AND_PATCH);
  // Both SendReply and AfterBlocks read this copy, so it must be made before either can run.
  std::memcpy(cmu.VirtualCmuSavedEvent.bytes, message, LinkTotalLength(message));
  const uint16_t event = LinkAddress(message);
  // With the dialogue, the reply waits for the PC's answer; without it, the reply goes out at once
  // and no change report is made.
  if (VirtualCmuUsesBlockDialogue(cmu)) {
    if (event == kEventChannelMove) ReportChannelChange(cmu, message);
    VirtualCmuRequestBlockKind(cmu, BlockKindOf(event), &AfterBlocks);
  } else {
    SendReply(cmu);
  }
}

bool HasData(const uint8_t* message, int bytes) { return LinkDataLength(message) >= bytes; }

bool PreviewBitSet(VirtualCmu& cmu) { return VirtualCmuIsPreviewOn(cmu); }

}  // namespace

// Malformed events return true as well: they are consumed without effect and do not pass on to the
// line.
bool VirtualCmuOnPairEvent(VirtualCmu& cmu, uint8_t* message) {
  if (!HasData(message, 2)) return true;
  const int value = LinkData(message)[0];
  const int c = LinkData(message)[1];
  // Accepts values 0-3 and either an input channel or an output code: 128-175 for MIX, 176-199 for
  // MATRIX. Codes between the inputs and 128 are dropped.
  if (value > 3 || c >= kOutputCodeEnd || (c >= CMU_INPUT_COUNT && c < kMixCodeFirst)) return true;
  RunRebuild(cmu, message, !PreviewBitSet(cmu), false, [&](SimImage scene) {
    const bool on = value != 0;
    if (c < CMU_INPUT_COUNT) {
      const InputPairBytes& p = InputPairOf(c);
      const int k = c - p.firstChannel;
      // Stereo inputs are pairs already: their pairing keeps their LR-MONO type.
      if (p.pairFlags) {
        // One bit per pair, so a byte covers 16 channels: channel 42 has k = 18 and lands in byte
        // 4321, bit 1.
        ApplyBit(cmu, scene, static_cast<uint16_t>(p.pairFlags + k / 16), (k / 2) % 8, on);
        SetLrMonoField(cmu, scene, c, 0);
      }
    } else {
      const bool matrix = c >= kMatrixCodeFirst;
      const int k = c - (matrix ? kMatrixCodeFirst : kMixCodeFirst);
      // Same layout for the buses: code 150 is MIX index 22, so byte 1, bit 3.
      ApplyBit(cmu, scene, static_cast<uint16_t>((matrix ? SC_MATRIX_PAIR_ON : SC_MIX_PAIR_ON) + k / 16), (k / 2) % 8, on);
    }
    // Both code bases are even, so clearing or setting bit 0 stays within the same pair and bus
    // kind.
    const int even = c & ~1, odd = c | 1;
    // The pair flag is already in the image when these run. Values 1 and 2 differ only in the
    // order in which the two members are passed.
    switch (value) {
      case 1: VirtualCmuPairCopy(cmu, odd, even); break;
      case 2: VirtualCmuPairCopy(cmu, even, odd); break;
      case 3: VirtualCmuPairReset(cmu, even); break;
      default: VirtualCmuPairRelease(cmu, even); break;
    }
    // MATRIX codes do not rebuild the DCA lists, and neither does a release.
    const bool rebuildsDca = c < CMU_INPUT_COUNT || (c >= kMixCodeFirst && c < kMatrixCodeFirst);
    if (value != 0 && rebuildsDca) VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
    if (value == 3) VirtualCmuClearPortCaches(cmu);
  });
  return true;
}

bool VirtualCmuOnLrMonoEvent(VirtualCmu& cmu, uint8_t* message) {
  if (!HasData(message, 2)) return true;
  const int type = LinkData(message)[0];
  const int pair = LinkData(message)[1] & kPairMask;
  if (type > 3 || pair >= CMU_INPUT_COUNT) return true;
  RunRebuild(cmu, message, false, false, [&](SimImage scene) {
    // Must be read before SetLrMonoField overwrites the field, since the old type selects the
    // transition below. The early return leaves only this lambda: RunRebuild still refreshes the
    // PC and replies.
    const int old = VirtualCmuGetPairLrMonoType(pair, scene);
    SetLrMonoField(cmu, scene, pair, type);
    // The type the pair already has: its pans and saved pans stay as they are.
    if (old == type) return;
    if (old == 0) {
      VirtualCmuLrMonoSet(cmu, pair, old, type);
    } else if (type == 0) {
      VirtualCmuLrMonoClear(cmu, pair, old, type);
      VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
    } else {
      VirtualCmuLrMonoChange(cmu, pair, old, type);
    }
  });
  return true;
}

bool VirtualCmuOnBulkSendEvent(VirtualCmu& cmu, uint8_t* message) {
  const uint16_t event = LinkAddress(message);
  const bool surr = event < kEventMixPairSurr + 2;
  if (!HasData(message, surr ? 2 : 3)) return true;
  // Set before RunRebuild, which may send the reply itself before it returns.
  cmu.gbBulkReply = surr ? 4 : 5;
  const uint8_t* d = LinkData(message);
  RunRebuild(cmu, message, false, false, [&](SimImage scene) {
    if (surr) {
      VirtualCmuMakeMixPairSurr(cmu, message, scene, d[0], d[1]);
    } else if (event <= kEventPrePostLast) {
      VirtualCmuSetPrePostBulk(cmu, message, scene, d[0], d[1], d[2]);
    } else if (event <= kEventLevelLast) {
      VirtualCmuSetSendLevelBulk(cmu, message, scene, d[0], d[1], d[2]);
    } else {
      VirtualCmuSetSendOnBulk(cmu, message, scene, d[0], d[1], d[2]);
    }
  });
  return true;
}

bool VirtualCmuOnChannelCopyEvent(VirtualCmu& cmu, uint8_t* message) {
  if (!HasData(message, 1)) return true;
  // The first byte decides how long the event must be, so its presence is checked first. A needed
  // length of 0 means the event is consumed without a copy.
  const int needed = ChannelCopyEventBytes(LinkData(message)[0]);
  if (needed == 0 || !HasData(message, needed)) return true;
  RunRebuild(cmu, message, !PreviewBitSet(cmu), true, [&](SimImage) { VirtualCmuChannelCopy(cmu, message); });
  return true;
}

bool VirtualCmuOnChannelMoveEvent(VirtualCmu& cmu, uint8_t* message) {
  if (!HasData(message, 3)) return true;
  const uint8_t* d = LinkData(message);
  if (ChannelKindOfIndex(d[0]) == KIND_GEQ || ChannelKindOfIndex(d[1]) == KIND_GEQ) return true;
  // Unlike pairing and copying, a move skips the cue rule in preview only when the message is also
  // addressed to the simulation.
  const bool cueRule = !(PreviewBitSet(cmu) && cmu.gbMsgDestination == LINK_ID_SIMULATION);
  RunRebuild(cmu, message, cueRule, true, [&](SimImage scene) {
    VirtualCmuChannelMove(cmu, d[1], d[0], d[2], VirtualCmuPatchImageFor(cmu, message),
                          VirtualCmuNameImageFor(cmu, message));
    // The moved patch words take their ports to other channel pairs.
    VirtualCmuClearPortCaches(cmu);
    const int c = d[1];
    if (c < CMU_INPUT_COUNT || (c >= kMixCodeFirst && c < kMatrixCodeFirst)) {
      VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
    }
  });
  return true;
}

// Does not go through RunRebuild: each change is sent to the PC as its own write. With data 5 and
// 0x87, s is 5 and d is 7: pair flag bit 2 is set, the record at 19024 is copied to 19088, the
// parameters at 19672 to 19688, and scene flag bit 5 to bit 7.
bool VirtualCmuOnGeqLinkEvent(VirtualCmu& cmu, uint8_t* message) {
  constexpr uint16_t kGeqPairFlags = 19824, kGeqRecords = 18864, kGeqParams = 19632;
  constexpr uint16_t kSceneGeqFlags = 214, kEngineGeqFlags = 106;
  if (!HasData(message, 2)) return true;
  const int s = LinkData(message)[0] & 0x7F;
  const bool otherHalf = (LinkData(message)[0] & kOutputBit) != 0;
  const bool link = (LinkData(message)[1] & kOutputBit) != 0;
  const int d = LinkData(message)[1] & 0x7F;
  // d is checked only where it is used as an index, that is when linking by copy.
  if (s >= GEQ_COUNT || (link && !otherHalf && d >= GEQ_COUNT)) return true;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  const SimImage es = EngineSetupImage(cmu, cmu.gbCmuEngine);
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  // Bits counted from the address's bit 0; a second bit may reach the next byte.
  auto bits = [&](SimImage image, uint8_t area, uint16_t address, int bit1, bool v1, int bit2, bool v2, int codes) {
    // Both code bytes are always filled in, but `codes` in the header decides whether the second
    // belongs to the message.
    SetLinkHeader(m, static_cast<size_t>(codes), area | LINK_OP_BIT, cmu.gbMsgDestination, 0, address);
    LinkData(m)[0] = MakeBitWriteCode(v1, bit1 / 8, bit1 % 8);
    LinkData(m)[1] = MakeBitWriteCode(v2, bit2 / 8, bit2 % 8);
    VirtualCmuSendToPc(cmu, m, image);
  };
  // Must select the same engine as `es` above, or the write would name one engine and change the
  // image of the other.
  const uint8_t engineArea = cmu.gbCmuEngine ? AREA_ENGINE_SETUP + AREA_SECOND_OFFSET : AREA_ENGINE_SETUP;
  auto sceneBits = [&](uint16_t address, int bit1, bool v1, int bit2, bool v2, int codes) {
    bits(scene, AREA_SCENE, address, bit1, v1, bit2, v2, codes);
  };
  auto engineBits = [&](uint16_t address, int bit1, bool v1, int bit2, bool v2, int codes) {
    bits(es, engineArea, address, bit1, v1, bit2, v2, codes);
  };
  // Stays raised for all the writes below and is cleared after them; a return added in between
  // would leave it set.
  cmu.gbSceneAddrMark = 1;
  const int even = s & 126;
  // Written for linking and unlinking alike; unlinking does nothing more.
  sceneBits(static_cast<uint16_t>(kGeqPairFlags + even / 16), (even / 2) % 8, link, 0, false, 1);
  if (link && otherHalf) {
    VirtualCmuResetPairParameter(cmu, even, kGeqRecords, scene);
    VirtualCmuResetGeqPair(cmu, even, kGeqParams, scene);
    sceneBits(static_cast<uint16_t>(kSceneGeqFlags + s / 8), s % 8, false, s % 8 + 1, false, 2);
    engineBits(static_cast<uint16_t>(kEngineGeqFlags + s / 8), s % 8, false, s % 8 + 1, false, 2);
  } else if (link) {
    SetLinkHeader(m, 32, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, static_cast<uint16_t>(kGeqRecords + 32 * d));
    std::memcpy(LinkData(m), scene.data() + kGeqRecords + 32 * s, 32);
    VirtualCmuSendToPc(cmu, m, scene);
    SetLinkHeader(m, 8, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, static_cast<uint16_t>(kGeqParams + 8 * d));
    std::memcpy(LinkData(m), scene.data() + kGeqParams + 8 * s, 8);
    VirtualCmuSendToPc(cmu, m, scene);
    // The scene's flag is the source for both the scene and the engine bit of d, which keeps the
    // two in step.
    const bool flag = SceneBit(scene, kSceneGeqFlags + s / 8, s % 8);
    sceneBits(static_cast<uint16_t>(kSceneGeqFlags + d / 8), d % 8, flag, 0, false, 1);
    engineBits(static_cast<uint16_t>(kEngineGeqFlags + d / 8), d % 8, flag, 0, false, 1);
  }
  cmu.gbSceneAddrMark = 0;
  if (link && !PreviewBitSet(cmu) && !cmu.Host().IsOffline()) ReportChannelChange(cmu, message);
  return true;
}
