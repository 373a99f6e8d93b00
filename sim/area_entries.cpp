/*
 * Takes a finished link message for one data area, works on a private copy under the simulation's
 * lock, and either applies and answers it or tells the sender to pass it on. The common path is
 * header check, lock, copy, area check, then a rule handler or a plain VirtualCmuSendToPc on the
 * area's image. A nonzero result from VirtualCmuCheckArea drops the message, which still counts as
 * handled. Several rules compare the image before and after the write, so they depend on running
 * at their place in the sequence.
 */
#include "sim/area_entries.h"

#include <cstring>

#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "sim/answers.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/change_handlers.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/port_gain_link.h"
#include "sim/scene_range_table.h"
#include "sim/simulation_services.h"
#include "sim/unit_port_table.h"

namespace {

// Console Setup: the highest gain of the console's own inputs.
constexpr int8_t kConsoleInputGainMax = 20;

// Common Setup: the cue link and cue source bytes, and the low byte of the operation mode.
constexpr uint16_t kCommonCueSource = 100;
constexpr uint8_t kCueFieldMask = 0x07;
constexpr uint8_t kCueSourceA = 2;
constexpr uint8_t kCueSourceB = 3;
constexpr uint8_t kOperationBlockListBit = 0x01;
constexpr int kOperationCueBit = 1;
constexpr int kBlockListOnOperationMode = 2;

// Engine Setup destinations that name the engine.
constexpr uint8_t kDestEngineA = 16;
constexpr uint8_t kDestEngineB = 80;

// The entries work on their own copy: handlers grow and rewrite the message.
struct WorkingMessage {
  // The number of bytes copied comes from the message's own header, so HasHeader has to pass
  // before one of these is built.
  explicit WorkingMessage(const uint8_t* message) { std::memcpy(m.bytes, message, LinkTotalLength(message)); }
  LinkMessage m;
  uint8_t* bytes() { return m.bytes; }
};

// A message with zero data bytes passes, which is why the entries test the data length before they
// read a data byte.
bool HasHeader(const uint8_t* message) { return message && LinkDataLength(message) >= 0; }

// Online with a console while preview is on: the real console keeps its setups.
bool IsPreviewOnline(VirtualCmu& cmu) {
  // While the simulation itself is the active console this is false whatever the preview state, so
  // setup writes are then applied here.
  return !cmu.Host().IsVirtualCmuActive() && VirtualCmuIsPreviewOn(cmu);
}

// Before the operation-mode byte loses its cue bit, the console clears every cue.
void ApplyOperationModeRule(VirtualCmu& cmu, const uint8_t* message, SimImage common) {
  if (LinkAddress(message) != CM_SYSTEM || LinkDataLength(message) < 1) return;
  const uint8_t first = LinkData(message)[0];
  bool clearsCueBit = false;
  if (LinkOperation(message) == LINK_OP_DATA) {
    // A data write replaces the whole byte, so a first byte of 0x01 clears the cue bit while 0x03
    // keeps it.
    clearsCueBit = ((first >> kOperationCueBit) & 1) == 0;
  } else if (LinkOperation(message) == LINK_OP_BIT) {
    const BitWriteCode code = SplitBitWriteCode(first);
    clearsCueBit = code.bit == kOperationCueBit && code.value == 0;
  }
  // Compares with the stored byte, so the rule must run before the write is applied. Writing 0
  // over a bit that is already 0 clears no cues.
  if (!clearsCueBit || ((common[CM_SYSTEM] >> kOperationCueBit) & 1) == 0) return;
  // Built in the shared send buffer, which leaves the caller's working copy intact for the write
  // that follows.
  uint8_t* clear = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(clear, 1, AREA_CONSOLE_SETUP | LINK_OP_DATA, LINK_ID_SIMULATION, 0, CS_CONSOLE_NUMBER);
  LinkData(clear)[0] = 0;
  VirtualCmuSendToPc(cmu, clear, ConsoleSetupImage(cmu, 0));
  VirtualCmuClearAllCues(cmu);
}

}  // namespace

int VirtualCmuReceiveScene(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  WorkingMessage work(message);
  uint8_t* m = work.bytes();
  const bool marked = (LinkAddress(m) & SCENE_ADDRESS_MARK) != 0;
  // Bit 15 is the top bit of the high address byte: 0x8B10 becomes 0x0B10. It has to go before the
  // area check and the range lookup, which expect a plain scene address.
  if (marked) m[LINK_OFS_ADDRESS] &= static_cast<uint8_t>(~(SCENE_ADDRESS_MARK >> 8));
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;

  // Handlers can read the mark here while this one message is processed. It is reset below, so a
  // return added in between would leave it set for the next write.
  cmu.gbSceneAddrMark = marked ? 1 : 0;
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  const uint16_t row = VirtualCmuFindSceneRange(LinkAddress(m));
  if (row != SCENE_RANGE_NONE && VirtualCmuAddressRangeTable[row].handler) {
    VirtualCmuAddressRangeTable[row].handler(cmu, m, scene, VirtualCmuAddressRangeTable[row].first);
  } else {
    VirtualCmuSendToPc(cmu, m, scene);
  }
  cmu.gbSceneAddrMark = 0;
  return CMU_HANDLED;
}

int VirtualCmuReceivePatch(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  WorkingMessage work(message);
  if (VirtualCmuCheckArea(cmu, work.bytes()) != 0) return CMU_HANDLED;
  VirtualCmuSendToPc(cmu, work.bytes(), VirtualCmuPatchImageFor(cmu, work.bytes()));
  // Any patch change can change the port link groups.
  VirtualCmuClearPortCaches(cmu);
  return CMU_HANDLED;
}

int VirtualCmuReceiveName(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  WorkingMessage work(message);
  if (VirtualCmuCheckArea(cmu, work.bytes()) != 0) return CMU_HANDLED;
  VirtualCmuSendToPc(cmu, work.bytes(), VirtualCmuNameImageFor(cmu, work.bytes()));
  return CMU_HANDLED;
}

int VirtualCmuReceiveUnit(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  WorkingMessage work(message);
  uint8_t* m = work.bytes();
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;
  const SimImage unit = VirtualCmuUnitImageFor(cmu, m);
  if (LinkDataLength(m) != 1) {
    VirtualCmuSendToPc(cmu, m, unit);
    return CMU_HANDLED;
  }
  // Read before the write reaches the image; afterwards the old gain would be lost.
  cmu.gbOldGain = unit[LinkAddress(m)];
  const int row = FindUnitPortRow(LinkAddress(m));
  if (row != UNIT_PORT_NOT_FOUND) {
    VirtualCmuUnitPortWrite(cmu, row, m, unit);
  } else {
    VirtualCmuSendToPc(cmu, m, unit);
  }
  return CMU_HANDLED;
}

int VirtualCmuReceiveEngineSetup(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  if (IsPreviewOnline(cmu)) return CMU_NOT_HANDLED;
  WorkingMessage work(message);
  uint8_t* m = work.bytes();
  // The destination id decides the engine: 16 forces the first area, 80 the second, and other ids
  // keep the area they came with. This precedes the area check so that it sees the final type.
  if (LinkDestId(m) == kDestEngineA) m[LINK_OFS_TYPE] &= ~AREA_SECOND_OFFSET;
  if (LinkDestId(m) == kDestEngineB) m[LINK_OFS_TYPE] |= AREA_SECOND_OFFSET;
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;
  VirtualCmuOnEngineSetupWrite(cmu, m);
  return CMU_HANDLED;
}

int VirtualCmuReceiveConsoleSetup(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  if (IsPreviewOnline(cmu) && LinkAddress(message) != CS_PREVIEW) return CMU_NOT_HANDLED;
  WorkingMessage work(message);
  uint8_t* m = work.bytes();
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;
  const uint16_t address = LinkAddress(m);
  if (address == CS_CUE_MODE) {
    // Both handlers get the message ahead of the write, so a change they make in it is what gets
    // applied.
    VirtualCmuOnCueModeBit1(cmu, m);
    VirtualCmuOnCueModeBit0(cmu, m);
  }
  if (address >= CS_TWO_TRACK_GAINS && address <= CS_TWO_TRACK_GAINS_LAST && LinkDataLength(m) >= 1 &&
      static_cast<int8_t>(LinkData(m)[0]) > kConsoleInputGainMax) {
    // The gain is compared as a signed byte: 25 is lowered to 20, while 0xF6 is -10 and stays.
    LinkData(m)[0] = kConsoleInputGainMax;
  }
  VirtualCmuOnConsoleSetupWrite(cmu, m);
  return CMU_HANDLED;
}

int VirtualCmuReceiveCommonSetup(VirtualCmu& cmu, const uint8_t* message) {
  if (!HasHeader(message)) return CMU_HANDLED;
  auto lock = cmu.Lock();
  if (IsPreviewOnline(cmu)) return CMU_NOT_HANDLED;
  WorkingMessage work(message);
  uint8_t* m = work.bytes();
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;
  const SimImage common = CommonSetupImage(cmu);
  const uint16_t address = LinkAddress(m);
  // Without data the field is -1, which matches no case below. Only the low three bits count, so
  // 0x0A gives 2, source A.
  const int field = LinkDataLength(m) >= 1 ? (LinkData(m)[0] & kCueFieldMask) : -1;
  if (address == CM_CUE_LINK && field == 0) {
    VirtualCmuOnCueLinkSet(cmu, m, common);
    return CMU_HANDLED;
  }
  if (address == kCommonCueSource && (field == kCueSourceA || field == kCueSourceB)) {
    VirtualCmuOnCueEnable(cmu, m, common);
    return CMU_HANDLED;
  }
  // Sampled before the write so that the block list goes out only when the bit rises from 0 to 1,
  // not when 1 is written again.
  const bool blockListBefore = common[CM_SYSTEM] & kOperationBlockListBit;
  ApplyOperationModeRule(cmu, m, common);
  VirtualCmuSendToPc(cmu, m, common);
  if (!blockListBefore && (common[CM_SYSTEM] & kOperationBlockListBit)) {
    VirtualCmuSendBlockList(cmu, kBlockListOnOperationMode);
  }
  return CMU_HANDLED;
}
