/*
 * Maintains the two cue blocks of the Engine Setup and, for each, a record of cues that a newer
 * cue has suspended. A single cue bit write gets its pair partner, is applied to the block, is
 * settled against the other categories (inputs, outputs, DCA, further sources) and goes out as a
 * whole block, in engine-only mode with the records behind it. Settling has to follow applying,
 * because an empty category is how the rule sees that its last cue went off. Other entry points
 * clear blocks, carry settings between the consoles or drop stale DCA cues. Records are accessed
 * under the store lock.
 */
#include "sim/rules/cue_rules.h"

#include <algorithm>
#include <cstring>

#include "data/maps/setup_addresses.h"
#include "sim/answers.h"
#include "sim/pair_state.h"
#include "sim/reply_table.h"
#include "sim/rules/group_assign.h"

namespace {

constexpr int kMixCueByte = CUE_DCAS_AT + 1;   // record byte holding the saved DCA 9-12 cue
// One byte is shared by two categories: bits 1 and 2 count as outputs, bits 0 and 3 as further
// sources. Clearing one category has to mask its own bits and leave the other's alone.
constexpr uint8_t kStereoBits = 0x06, kFurtherMixedBits = 0x09;
constexpr uint8_t kFlagInput = 0x01, kFlagOutput = 0x02, kFlagDca = 0x04, kFlagFurther = 0x38, kFlagRestored = 0x40;
// The DCA cue bytes of a block, and the mark beside them.
constexpr int kDcaLowCue = CUE_DCAS_AT, kDcaHighCue = CUE_DCAS_AT + 1;   // 227 and 228 for block 0
constexpr int kDcaOutputMark = 28;                                       // 230, bit 0

constexpr int kFirstDcaSource = 200;

// Setups.
constexpr int kCueModeKeep = 1, kCueModeOn = 0;
constexpr uint16_t kCommonCueEnable = 100;
constexpr int kOperationTwoConsoles = 1;
constexpr uint16_t kCueSettings[] = {178, 179, 180, 265};
constexpr uint8_t kCodeSetBit1 = 0x41, kCodeClearBit1 = 0x01;

bool Bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }
bool AnyOf(const uint8_t* p, int n) { return std::any_of(p, p + n, [](uint8_t b) { return b != 0; }); }

uint8_t* BlockOf(SimImage es, int b) { return es.data() + ES_CUE_FIRST + ES_CUE_BANK_STRIDE * b; }
uint8_t* RecordOf(VirtualCmu& cmu, int b) { return cmu.areas.cueRecords + CMU_CUE_RECORD_STRIDE * b; }

// The record goes too; otherwise a cue suspended earlier could come back after the clear.
void ClearCueBlock(VirtualCmu& cmu, SimImage es, int b) {
  std::memset(BlockOf(es, b), 0, CUE_BLOCK_BYTES);
  auto store = cmu.Host().LockStore();
  std::memset(RecordOf(cmu, b), 0, CUE_BLOCK_BYTES);
}

SimImage ModelledEngineSetup(VirtualCmu& cmu) { return EngineSetupImage(cmu, cmu.gbCmuEngine); }
bool CueLinkOn(VirtualCmu& cmu) { return Bit(CommonSetupImage(cmu)[CM_CUE_LINK], 0); }
bool FirstConsoleIsB(VirtualCmu& cmu) { return Bit(ConsoleSetupImage(cmu, 0)[CS_CONSOLE_NUMBER], 0); }

// The cue source's partner joins the write when the source is paired.
bool SourcePaired(VirtualCmu& cmu, SimImage es, int b, int x) {
  // x is the bit position in the block, 8 times the byte plus the bit: below 96 input channels in
  // blocks of 24, 112 to 159 MIX, 160 to 183 MATRIX. 130 is thus MIX index 18. Sources 96 to 111
  // count as paired without a lookup.
  const SimImage live = VirtualCmuLiveScene(cmu);
  if (x < 96) return VirtualCmuIsPaired(x / 24, x % 24, live);
  if (x < 112) return true;
  if (x < 160) return VirtualCmuIsPaired(KIND_MIX, x - 112, live);
  if (x < 184) return VirtualCmuIsPaired(KIND_MATRIX, x - 160, live);
  // A side effect, not a test: the effect byte is emptied before the write is applied, so a newly
  // set bit stands alone there.
  if (x >= 192 && x < 200) BlockOf(es, b)[CUE_EFFECT_AT] = 0;
  return false;
}

// ---- The conflict rule's operations on a block and its record ---------------------------

struct Cue {
  uint8_t* blk;
  uint8_t* rec;

  bool I() const { return AnyOf(blk + CUE_INPUTS_AT, CUE_INPUT_BYTES) || (blk[CUE_FLAGS_AT] & kFlagInput); }
  bool O() const {
    return AnyOf(blk + CUE_OUTPUTS_AT, CUE_OUTPUT_BYTES) || (blk[CUE_MIXED_AT] & kStereoBits) ||
           (blk[CUE_FLAGS_AT] & kFlagOutput);
  }
  bool D() const { return AnyOf(blk + CUE_DCAS_AT, CUE_DCA_BYTES) || (blk[CUE_FLAGS_AT] & kFlagDca); }
  bool X() const {
    return (blk[CUE_MIXED_AT] & kFurtherMixedBits) || blk[CUE_EFFECT_AT] || (blk[CUE_FLAGS_AT] & kFlagFurther);
  }
  bool SavedI() const { return AnyOf(rec + CUE_INPUTS_AT, CUE_INPUT_BYTES) || (rec[CUE_FLAGS_AT] & kFlagInput); }
  bool SavedO() const {
    return AnyOf(rec + CUE_OUTPUTS_AT, CUE_OUTPUT_BYTES) || (rec[CUE_MIXED_AT] & kStereoBits) ||
           (rec[CUE_FLAGS_AT] & kFlagOutput);
  }
  bool SavedD() const { return AnyOf(rec + CUE_DCAS_AT, CUE_DCA_BYTES) || (rec[CUE_FLAGS_AT] & kFlagDca); }

  void Save(int first, int n, uint8_t flag) {
    std::memcpy(rec + first, blk + first, n);
    // The flag is added to the record but not removed here when the block lacks it; ForgetSaved()
    // or a cleared record removes it.
    if (blk[CUE_FLAGS_AT] & flag) rec[CUE_FLAGS_AT] |= flag;
  }
  void Restore(int first, int n) {
    std::memcpy(blk + first, rec + first, n);
    // The record stays filled after a restore, and its category flag is not copied back. The next
    // conflict run takes the restored mark off again.
    blk[CUE_FLAGS_AT] |= kFlagRestored;
  }
  void ForgetSaved(int first, int n, uint8_t flag) {
    std::memset(rec + first, 0, n);
    rec[CUE_FLAGS_AT] &= static_cast<uint8_t>(~flag);
  }

  void SaveInputs() { Save(CUE_INPUTS_AT, CUE_INPUT_BYTES, kFlagInput); }
  void ClearInputs() { std::memset(blk + CUE_INPUTS_AT, 0, CUE_INPUT_BYTES); }
  void RestoreInputs() { Restore(CUE_INPUTS_AT, CUE_INPUT_BYTES); }
  void ForgetSavedInputs() { ForgetSaved(CUE_INPUTS_AT, CUE_INPUT_BYTES, kFlagInput); }
  void SaveOutputs() {
    Save(CUE_OUTPUTS_AT, CUE_OUTPUT_BYTES, kFlagOutput);
    rec[CUE_MIXED_AT] = blk[CUE_MIXED_AT] & kStereoBits;
  }
  void ClearOutputs() {
    std::memset(blk + CUE_OUTPUTS_AT, 0, CUE_OUTPUT_BYTES);
    blk[CUE_MIXED_AT] &= kFurtherMixedBits;
  }
  void RestoreOutputs() {
    Restore(CUE_OUTPUTS_AT, CUE_OUTPUT_BYTES);
    blk[CUE_MIXED_AT] = rec[CUE_MIXED_AT] & kStereoBits;
  }
  void SaveDca() { Save(CUE_DCAS_AT, CUE_DCA_BYTES, kFlagDca); }
  void ClearDca() { std::memset(blk + CUE_DCAS_AT, 0, CUE_DCA_BYTES); }
  void RestoreDca() { Restore(CUE_DCAS_AT, CUE_DCA_BYTES); }
  void ForgetSavedDca() { ForgetSaved(CUE_DCAS_AT, CUE_DCA_BYTES, kFlagDca); }
  void ClearFurther() {
    blk[CUE_MIXED_AT] &= kStereoBits;
    blk[CUE_EFFECT_AT] = 0;
  }
};

bool IsOutputSource(int x) { return (x >= 112 && x <= 183) || x == 185 || x == 186; }
bool IsDcaSource(int x) { return x >= kFirstDcaSource && x <= 211; }
bool IsFurtherSource(int x) { return x == 184 || (x >= 187 && x <= 199); }

// A newer cue suspends an older category: outputs first, then DCA, then inputs. True when
// one was suspended.
bool SuspendOutputs(Cue& c, bool O) {
  if (!O) return false;
  c.SaveOutputs();
  c.ClearOutputs();
  return true;
}
bool SuspendDca(Cue& c, bool D) {
  if (!D) return false;
  c.SaveDca();
  c.ClearDca();
  return true;
}

// Nothing of the source's own category is left: bring back what was saved, in order.
void RestoreSaved(Cue& c, bool inputs) {
  // The first saved category in this order comes back and the others stay in the record. An input
  // source passes false, as its saved inputs have just been forgotten.
  if (inputs && c.SavedI()) c.RestoreInputs();
  else if (c.SavedD()) c.RestoreDca();
  else if (c.SavedO()) c.RestoreOutputs();
}

void ResolveOnBlock(Cue& c, int x) {
  c.blk[CUE_FLAGS_AT] &= static_cast<uint8_t>(~kFlagRestored);
  // Taken once, after the write and before any category is changed below, so the branches judge
  // the block as the write left it. If the source's own category is false, its last cue is off.
  const bool I = c.I(), O = c.O(), D = c.D(), X = c.X();
  if (IsOutputSource(x)) {
    // An output source wins outright: the rest is cleared and the record emptied, so nothing older
    // returns when its cue goes off.
    c.ClearInputs();
    c.ClearDca();
    c.ClearFurther();
    std::memset(c.rec, 0, CUE_BLOCK_BYTES);
  } else if (IsDcaSource(x)) {
    // Suspended outputs can come back. MIX cue on, then DCA cue on: O is true and the outputs move
    // to the record. DCA off again: O, I, X and D are false, SavedO() is true and the MIX cue
    // returns.
    if (SuspendOutputs(c, O)) return;
    if (I) {
      c.ClearInputs();
      c.ForgetSavedInputs();
    } else if (X) {
      c.ClearFurther();
    } else if (!D) {
      c.ForgetSavedDca();
      c.ClearDca();
      if (c.SavedO()) c.RestoreOutputs();
      c.ForgetSavedInputs();
    }
  } else if (IsFurtherSource(x)) {
    if (SuspendOutputs(c, O) || SuspendDca(c, D)) return;
    if (I) {
      // Inputs are suspended here, whereas a DCA cue discards them.
      c.SaveInputs();
      c.ClearInputs();
    } else if (X) {
      // Further sources exclude one another: 184 keeps bits 0 to 2 and so drops bit 3, 187 keeps
      // bits 1 to 3 and drops bit 0, and both empty the effect byte. A source from 192 up drops
      // bits 0 and 3.
      if (x == 184) {
        c.blk[CUE_MIXED_AT] &= 0x07;
        c.blk[CUE_EFFECT_AT] = 0;
      } else if (x == 187) {
        c.blk[CUE_MIXED_AT] &= 0x0E;
        c.blk[CUE_EFFECT_AT] = 0;
      } else if (x >= 192) {
        c.blk[CUE_MIXED_AT] &= kStereoBits;
      }
    } else {
      c.ClearFurther();
      RestoreSaved(c, true);
    }
  } else if (x >= 0 && x < 112) {
    if (SuspendOutputs(c, O) || SuspendDca(c, D)) return;
    if (X) {
      c.ClearFurther();
    } else if (!I) {
      c.ForgetSavedInputs();
      c.ClearInputs();
      RestoreSaved(c, false);
    }
  }
}

void SendSetupBit(VirtualCmu& cmu, int console, uint16_t address, uint8_t code) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  const uint8_t area = console ? AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET : AREA_CONSOLE_SETUP;
  SetLinkHeader(m, 1, area | LINK_OP_BIT, LINK_ID_SIMULATION, 0, address);
  LinkData(m)[0] = code;
  VirtualCmuSendToPc(cmu, m, ConsoleSetupImage(cmu, console));
}

// The 29-byte write of one cue block.
void SendBlockWrite(VirtualCmu& cmu, SimImage engineSetup, int block) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  const uint8_t area = cmu.gbCmuEngine == 1 ? AREA_ENGINE_SETUP + AREA_SECOND_OFFSET : AREA_ENGINE_SETUP;
  const uint16_t address = static_cast<uint16_t>(ES_CUE_FIRST + ES_CUE_BANK_STRIDE * block);
  SetLinkHeader(m, CUE_BLOCK_ANSWER, area | LINK_OP_DATA, 0, 0, address);
  std::memcpy(LinkData(m), engineSetup.data() + address, CUE_BLOCK_ANSWER);
  VirtualCmuForward(cmu, m);
}

}  // namespace

bool IsCueRowAddress(uint16_t address) {
  return (address >= ES_CUE_FIRST && address <= CUE_ROW_LAST) ||
         (address >= ES_CUE_FIRST + ES_CUE_BANK_STRIDE && address <= CUE_ROW_LAST + ES_CUE_BANK_STRIDE);
}

void VirtualCmuResolveCueConflict(VirtualCmu& cmu, SimImage engineSetup, int source, int block) {
  auto store = cmu.Host().LockStore();
  Cue c{BlockOf(engineSetup, block & 1), RecordOf(cmu, block & 1)};
  ResolveOnBlock(c, source);
}

void VirtualCmuSendCueBlock(VirtualCmu& cmu, SimImage engineSetup, int block) {
  SendBlockWrite(cmu, engineSetup, block);
  if (cmu.Host().IsEngineOnlyMode()) VirtualCmuSendCueRecords(cmu);
}

void VirtualCmuSendCueBlocks(VirtualCmu& cmu, SimImage engineSetup) {
  SendBlockWrite(cmu, engineSetup, 0);
  SendBlockWrite(cmu, engineSetup, 1);
  if (cmu.Host().IsEngineOnlyMode()) VirtualCmuSendCueRecords(cmu);
}

void VirtualCmuSendCueRecords(VirtualCmu& cmu) {
  // Copied out under the lock and sent after it is released, so the lock is not held across the
  // send.
  uint8_t records[CMU_CUE_RECORDS_SIZE];
  {
    auto store = cmu.Host().LockStore();
    std::memcpy(records, cmu.areas.cueRecords, sizeof records);
  }
  VirtualCmuBuildReply(cmu, CMU_REPLY_CUE_RECORDS, cmu.Host().OwnLinkId(), records);
}

void VirtualCmuOnCueWrite(VirtualCmu& cmu, uint8_t* message, SimImage engineSetup, uint16_t rowStart) {
  const int b = rowStart > 265 ? 1 : 0;
  // The cue mode of both consoles is read from Console Setup A.
  if (!Bit(ConsoleSetupImage(cmu, 0)[CS_CUE_MODE], kCueModeKeep)) ClearCueBlock(cmu, engineSetup, b);
  if (LinkDataLength(message) != 1 || LinkOperation(message) != LINK_OP_BIT) {
    VirtualCmuSendToPc(cmu, message, engineSetup);
    return;
  }
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  const int base = ES_CUE_FIRST + ES_CUE_BANK_STRIDE * b;
  const int at = LinkAddress(message) + code.offset;
  // Address 227 with offset 1 and bit 2 gives at = 228 and, with the base at 202, x = 2 + 8 * 26 =
  // 210, a DCA source.
  const int x = code.bit + 8 * (at - base);
  if (SourcePaired(cmu, engineSetup, b, x)) VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
  VirtualCmuApply(cmu, message, engineSetup);
  // m marks the DCAs of the high cue byte that the live scene uses for outputs.
  const uint8_t m = VirtualCmuOutputDcaUse(VirtualCmuLiveScene(cmu));
  uint8_t* blk = BlockOf(engineSetup, b);
  if (at == base + kDcaLowCue) {
    // A cue on the low DCA byte removes the output DCA cues, and an output DCA cue removes the
    // others in the branch below, so the two uses are not cued together. The mark byte tells which
    // use is active.
    if (m) blk[kDcaHighCue] &= static_cast<uint8_t>(~m);
    blk[kDcaOutputMark] &= static_cast<uint8_t>(~1);
  } else if (at == base + kDcaHighCue) {
    if (Bit(m, code.bit)) {
      blk[kDcaLowCue] = 0;
      blk[kDcaHighCue] &= m;
      blk[kDcaOutputMark] |= 1;
    } else {
      blk[kDcaHighCue] &= static_cast<uint8_t>(~m);
      blk[kDcaOutputMark] &= static_cast<uint8_t>(~1);
    }
  }
  VirtualCmuResolveCueConflict(cmu, engineSetup, x, b);
  VirtualCmuSendCueBlock(cmu, engineSetup, b);
}

bool VirtualCmuDropMixDcaCues(VirtualCmu& cmu, SimImage engineSetup, uint8_t changed) {
  bool touched = false;
  for (int b = 0; b < 2; ++b) {
    uint8_t* blk = BlockOf(engineSetup, b);
    if (blk[kDcaHighCue] != 0) {
      blk[kDcaHighCue] &= static_cast<uint8_t>(~changed);
      // With both DCA bytes empty, running the rule as source 200 lets saved outputs return.
      if (blk[kDcaLowCue] == 0 && blk[kDcaHighCue] == 0) VirtualCmuResolveCueConflict(cmu, engineSetup, kFirstDcaSource, b);
      touched = true;
    }
    auto store = cmu.Host().LockStore();
    uint8_t* rec = RecordOf(cmu, b);
    if (rec[kMixCueByte] != 0) {
      rec[kMixCueByte] &= static_cast<uint8_t>(~changed);
      touched = true;
    }
  }
  return touched;
}

void VirtualCmuFixCuesForMixChange(VirtualCmu& cmu, SimImage scene) {
  // XOR leaves the DCAs whose use changed: 0x03 before and 0x06 now gives 0x05. gbOutputDcaUse
  // must still hold the earlier use, and it is not updated here.
  const uint8_t changed = cmu.gbOutputDcaUse ^ VirtualCmuOutputDcaUse(scene);
  const SimImage es = ModelledEngineSetup(cmu);
  if (VirtualCmuDropMixDcaCues(cmu, es, changed)) VirtualCmuSendCueBlocks(cmu, es);
}

void VirtualCmuClearAllCues(VirtualCmu& cmu) {
  const SimImage es = ModelledEngineSetup(cmu);
  ClearCueBlock(cmu, es, 0);
  ClearCueBlock(cmu, es, 1);
  VirtualCmuSendCueBlocks(cmu, es);
  SendSetupBit(cmu, 0, CS_CUE_MODE, MakeBitWriteCode(0, 0, 0));
  SendSetupBit(cmu, 1, CS_CUE_MODE, MakeBitWriteCode(0, 0, 0));
}

void VirtualCmuOnCueModeBit1(VirtualCmu& cmu, uint8_t* message) {
  if (LinkDataLength(message) < 1 || (LinkData(message)[0] & BIT_CODE_FIELD_MASK) != kCueModeKeep) return;
  const bool consoleB = (LinkArea(message) & AREA_SECOND_OFFSET) != 0;
  // Console A owns block 0 unless its number bit is set; then A has block 1 and B has block 0.
  const int b = consoleB ? !FirstConsoleIsB(cmu) : FirstConsoleIsB(cmu);
  const SimImage es = ModelledEngineSetup(cmu);
  ClearCueBlock(cmu, es, b);
  VirtualCmuSendCueBlocks(cmu, es);
}

void VirtualCmuOnCueModeBit0(VirtualCmu& cmu, uint8_t* message) {
  if (LinkDataLength(message) < 1 || (LinkData(message)[0] & BIT_CODE_FIELD_MASK) != kCueModeOn) return;
  const SimImage es = ModelledEngineSetup(cmu);
  if (!(LinkArea(message) & AREA_SECOND_OFFSET)) {
    ClearCueBlock(cmu, es, 0);
    ClearCueBlock(cmu, es, 1);
    VirtualCmuSendCueBlocks(cmu, es);
  }
  // Switching the mode off ends here; switching it on goes on to hand the keep bit from one
  // console to the other.
  if (LinkData(message)[0] != MakeBitWriteCode(1, 0, kCueModeOn)) return;
  const int to = FirstConsoleIsB(cmu) ? 0 : 1;
  const bool keep = Bit(ConsoleSetupImage(cmu, 1 - to)[CS_CUE_MODE], kCueModeKeep);
  SendSetupBit(cmu, to, CS_CUE_MODE, keep ? kCodeSetBit1 : kCodeClearBit1);
}

void VirtualCmuOnCueLinkSet(VirtualCmu& cmu, uint8_t* message, SimImage commonSetup) {
  if (LinkDataLength(message) != 1) return;
  const bool sets = LinkOperation(message) == LINK_OP_BIT ? SplitBitWriteCode(LinkData(message)[0]).value == 1
                                                          : (LinkData(message)[0] & 1) != 0;
  // The stored bit is tested before the send, so a repeated set while the link is on clears
  // nothing.
  if (!Bit(commonSetup[CM_CUE_LINK], 0) && sets) {
    const SimImage es = ModelledEngineSetup(cmu);
    ClearCueBlock(cmu, es, 0);
    ClearCueBlock(cmu, es, 1);
    VirtualCmuSendCueBlocks(cmu, es);
    VirtualCmuCopyCueSettings(cmu);
  }
  VirtualCmuSendToPc(cmu, message, commonSetup);
}

void VirtualCmuCopyCueSettings(VirtualCmu& cmu) {
  // Console A is the source unless two-console operation is on and A's number bit marks it as B;
  // then B's settings overwrite A's.
  const bool fromA = !Bit(CommonSetupImage(cmu)[CM_SYSTEM], kOperationTwoConsoles) || !FirstConsoleIsB(cmu);
  const int from = fromA ? 0 : 1;
  const int to = 1 - from;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (uint16_t address : kCueSettings) {
    SetLinkHeader(m, 1, (to ? AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET : AREA_CONSOLE_SETUP) | LINK_OP_DATA,
                  LINK_ID_SIMULATION, 0, address);
    LinkData(m)[0] = ConsoleSetupImage(cmu, from)[address];
    VirtualCmuSendToPc(cmu, m, ConsoleSetupImage(cmu, to));
  }
}

void VirtualCmuOnCueEnable(VirtualCmu& cmu, uint8_t* message, SimImage commonSetup) {
  if (LinkDataLength(message) != 1) {
    VirtualCmuSendToPc(cmu, message, commonSetup);
    return;
  }
  // The original message is kept untouched because it may be sent again after the blocks; each
  // send gets a fresh copy.
  LinkMessage copy;
  std::memcpy(copy.bytes, message, LinkTotalLength(message));
  const uint8_t code = LinkData(message)[0];
  // Fields 2 and 3 stand for blocks 0 and 1. k indexes a block further down, so the field must be
  // one of these two.
  const int k = (code & BIT_CODE_FIELD_MASK) - 2;
  const bool link = CueLinkOn(cmu);
  const SimImage es = ModelledEngineSetup(cmu);
  VirtualCmuSendToPc(cmu, copy.bytes, commonSetup);
  if (code & BIT_CODE_VALUE) {
    for (int b = 0; b < 2; ++b) {
      if (b != k && !link) continue;
      ClearCueBlock(cmu, es, b);
      VirtualCmuSendCueBlocks(cmu, es);
      std::memcpy(copy.bytes, message, LinkTotalLength(message));
      VirtualCmuSendToPc(cmu, copy.bytes, commonSetup);
    }
    return;
  }
  uint8_t* blk = BlockOf(es, k);
  const int s = blk[CUE_FLAGS_AT] & 63;
  if (s == 0) return;
  // A flag alone counts as an active cue in I(), O(), D() and X(), so the flags are cleared first;
  // otherwise the rule would not see the category as ended.
  blk[CUE_FLAGS_AT] = 0;
  const int other = k ^ 1;
  if (link && Bit(commonSetup[kCommonCueEnable], other + 2) && BlockOf(es, other)[CUE_FLAGS_AT] != 0) {
    VirtualCmuSendCueBlocks(cmu, es);
    return;
  }
  // A category flag is turned into a source of that category, so the rule runs as if that source
  // had gone off: 4 gives 200, which takes the DCA branch. Flag 32 and combinations such as 3 fall
  // to 192.
  const int x = s == 1 ? 0 : s == 2 ? 112 : s == 4 ? 200 : s == 8 ? 184 : s == 16 ? 187 : 192;
  VirtualCmuResolveCueConflict(cmu, es, x, k);
  if (link) {
    // Linked blocks have to end up equal, so block and record are both copied to the other side.
    std::memcpy(BlockOf(es, other), blk, CUE_BLOCK_BYTES);
    auto store = cmu.Host().LockStore();
    std::memcpy(RecordOf(cmu, other), RecordOf(cmu, k), CUE_BLOCK_BYTES);
  }
  VirtualCmuSendCueBlocks(cmu, es);
}
