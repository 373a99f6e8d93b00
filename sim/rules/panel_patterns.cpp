// The panel patterns of a console: eight patterns (an enable bit each), the left and the right
// side's current pattern, and flags that link the two sides and pairs of the flag bits. The
// simulation only keeps them consistent; what a pattern shows is the panel's business.
#include "sim/answers.h"
#include "sim/events/event_entry.h"
#include "sim/rules/change_handlers.h"

namespace {

constexpr uint16_t kPatternContents = 246;
constexpr uint16_t kEnabled = 258;
constexpr uint16_t kFlags = 259;
constexpr uint16_t kSide[2] = {260, 261};
constexpr int kSideFlag[2] = {1, 3};   // the flag bit re-sent when a side's pattern changes
constexpr uint8_t kPatternMask = 0x07;
constexpr int kPatterns = 8;
// Six words from 246 up to kEnabled. Address 252 is word (252 - 246) / 2 = 3, which belongs to
// pattern 5.
constexpr int kContentsPattern[] = {1, 2, 3, 5, 6, 7};   // by word of the contents
constexpr int kUnlinkSidesBit = 5;
constexpr int kUnlinkFlagsBit = 6;
constexpr int kStepBit = 7;
constexpr int kMessagePatternDisabled = 43;
constexpr uint8_t kPatternsWithoutContents[] = {0, 4};

bool FlagBit(SimImage cs, int bit) { return (cs[kFlags] >> bit) & 1; }
bool SidesLinked(SimImage cs) { return !FlagBit(cs, kUnlinkSidesBit); }
bool FlagsLinked(SimImage cs) { return !FlagBit(cs, kUnlinkFlagsBit); }

// The flag bit as it stands, to the PC only (it is not applied again).
void Resend(VirtualCmu& cmu, AreaCode area, SimImage cs, int bit) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, static_cast<uint8_t>(area | LINK_OP_BIT), 0, 0, kFlags);
  // The value is read from the console setup at this moment, so a change to the flag has to be
  // applied before the call.
  LinkData(m)[0] = MakeBitWriteCode(FlagBit(cs, bit), 0, bit);
  VirtualCmuForward(cmu, m);
}

// Unlike Resend this changes the stored flag as well, which is how one side's flag is carried over
// to the other.
void EchoFlag(VirtualCmu& cmu, AreaCode area, SimImage cs, int bit, int value) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, static_cast<uint8_t>(area | LINK_OP_BIT), 0, 0, kFlags);
  LinkData(m)[0] = MakeBitWriteCode(value, 0, bit);
  VirtualCmuSendToPc(cmu, m, cs);
}

// Writes one side only; a caller that finds the sides linked has to write the other one itself.
void WriteSide(VirtualCmu& cmu, AreaCode area, SimImage cs, int side, uint8_t value) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, static_cast<uint8_t>(area | LINK_OP_DATA), 0, 0, kSide[side]);
  LinkData(m)[0] = value;
  VirtualCmuSendToPc(cmu, m, cs);
}

// A step of one side to its next enabled pattern (flag bits 1 and 3 with the step bit set).
void StepSide(VirtualCmu& cmu, AreaCode area, SimImage cs, int side) {
  const int next = NextEnabledPanelPattern(cs, side);
  // With no other enabled pattern to go to, nothing is written or re-sent.
  if (next == cs[kSide[side]]) return;
  const bool linked = SidesLinked(cs);
  WriteSide(cmu, area, cs, side, static_cast<uint8_t>(next));
  if (linked) WriteSide(cmu, area, cs, side ^ 1, static_cast<uint8_t>(next));
  // The flags follow after the patterns, so the PC has the new pattern of both sides before their
  // flags arrive.
  Resend(cmu, area, cs, kSideFlag[side]);
  if (linked) Resend(cmu, area, cs, kSideFlag[side ^ 1]);
}

void SideFlag(VirtualCmu& cmu, uint8_t* m, AreaCode area, SimImage cs, int side, const BitWriteCode& code) {
  // With the step bit set, the message is just a trigger: it is not applied, and its value is
  // ignored. StepSide re-sends the stored flag after a step.
  if (FlagBit(cs, kStepBit)) {
    StepSide(cmu, area, cs, side);
    return;
  }
  VirtualCmuSendToPc(cmu, m, cs);
  if (SidesLinked(cs)) EchoFlag(cmu, area, cs, kSideFlag[side ^ 1], code.value);
}

// Bits 0 and 2 go together unless bit 6 is set.
void PairedFlag(VirtualCmu& cmu, uint8_t* m, AreaCode area, SimImage cs, int bit, const BitWriteCode& code) {
  // Flipping bit 1 of the number swaps 0 and 2. Bit 0 goes with the left side's flag 1, bit 2 with
  // the right side's flag 3.
  const int partner = bit ^ 2;
  const int side = bit == 0 ? 0 : 1;
  VirtualCmuSendToPc(cmu, m, cs);
  const bool linked = FlagsLinked(cs);
  if (linked) EchoFlag(cmu, area, cs, partner, code.value);
  Resend(cmu, area, cs, kSideFlag[side]);
  if (linked) Resend(cmu, area, cs, kSideFlag[side ^ 1]);
}

}  // namespace

// Searches upwards from the current pattern, then again from 0. With patterns 0, 2 and 5 enabled
// (0x25), 2 leads to 5 and 5 wraps to 0. The second pass includes the current pattern, and with
// none enabled the current one is returned.
int NextEnabledPanelPattern(SimImage cs, int side) {
  const int current = cs[kSide[side & 1]] & kPatternMask;
  const uint8_t enabled = cs[kEnabled];
  for (int p = current + 1; p < kPatterns; ++p) {
    if ((enabled >> p) & 1) return p;
  }
  for (int p = 0; p < kPatterns; ++p) {
    if ((enabled >> p) & 1) return p;
  }
  return current;
}

void VirtualCmuOnPatternContents(VirtualCmu& cmu, uint8_t* message, SimImage cs, uint16_t) {
  if (LinkOperation(message) != LINK_OP_DATA || LinkDataLength(message) != 2) return;
  const AreaCode area = LinkArea(message);
  VirtualCmuSendToPc(cmu, message, cs);
  const int pattern = kContentsPattern[(LinkAddress(message) - kPatternContents) / 2];
  // A side that shows the changed pattern gets its flag re-sent; both sides may match.
  for (int side = 0; side < 2; ++side) {
    if (cs[kSide[side]] == pattern) Resend(cmu, area, cs, kSideFlag[side]);
  }
}

void VirtualCmuOnSidePattern(VirtualCmu& cmu, uint8_t* message, SimImage cs, uint16_t rowStart) {
  if (LinkOperation(message) != LINK_OP_DATA || LinkDataLength(message) != 1) return;
  const AreaCode area = LinkArea(message);
  const int side = rowStart == kSide[0] ? 0 : 1;
  const uint8_t value = LinkData(message)[0];
  // A disabled pattern is neither stored nor answered, so the side keeps what it had. The event is
  // raised just for areas without AREA_SECOND_OFFSET.
  if (!((cs[kEnabled] >> (value & kPatternMask)) & 1)) {
    if (!(area & AREA_SECOND_OFFSET)) VirtualCmuSendEvent382(cmu, kMessagePatternDisabled);
    return;
  }
  const bool linked = SidesLinked(cs);
  VirtualCmuSendToPc(cmu, message, cs);
  if (linked) WriteSide(cmu, area, cs, side ^ 1, value);
  Resend(cmu, area, cs, kSideFlag[side]);
  if (linked) Resend(cmu, area, cs, kSideFlag[side ^ 1]);
}

void VirtualCmuOnPatternFlags(VirtualCmu& cmu, uint8_t* message, SimImage cs, uint16_t) {
  if (LinkDataLength(message) != 1) return;
  const AreaCode area = LinkArea(message);
  // Without the bit operation the code byte would be taken as data and overwrite all eight flags
  // when the message is applied.
  message[LINK_OFS_TYPE] = static_cast<uint8_t>(area | LINK_OP_BIT);   // the byte is one bit command
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  switch (code.bit) {
    case 0:
    case 2: PairedFlag(cmu, message, area, cs, code.bit, code); break;
    case 1:
    case 3: SideFlag(cmu, message, area, cs, code.bit == 1 ? 0 : 1, code); break;
    case 4:
      VirtualCmuSendToPc(cmu, message, cs);
      // Patterns 0 and 4 have no contents word that could cause a re-send, so a side showing one
      // of them is refreshed here.
      for (int side = 0; side < 2; ++side) {
        for (uint8_t p : kPatternsWithoutContents) {
          if (cs[kSide[side]] == p) Resend(cmu, area, cs, kSideFlag[side]);
        }
      }
      break;
    case kUnlinkSidesBit: {
      VirtualCmuSendToPc(cmu, message, cs);
      // Setting the bit only separates the sides. Clearing it links them again, and the right side
      // then takes over the left side's pattern and flag.
      if (code.value) break;
      const bool differed = cs[kSide[0]] != cs[kSide[1]];
      if (differed) WriteSide(cmu, area, cs, 1, cs[kSide[0]]);
      // A changed pattern needs its flag sent again even if flags 1 and 3 already agree.
      if (differed || FlagBit(cs, 1) != FlagBit(cs, 3)) EchoFlag(cmu, area, cs, 3, FlagBit(cs, 1));
      break;
    }
    case kUnlinkFlagsBit:
      VirtualCmuSendToPc(cmu, message, cs);
      // On linking again, bit 0 wins over bit 2. The right side's flag 3 follows, as after any
      // change of bit 2 in PairedFlag.
      if (code.value || FlagBit(cs, 0) == FlagBit(cs, 2)) break;
      EchoFlag(cmu, area, cs, 2, FlagBit(cs, 0));
      Resend(cmu, area, cs, 3);
      break;
    case kStepBit:
      VirtualCmuSendToPc(cmu, message, cs);
      // Turning stepping on clears both side flags, since writes to bits 1 and 3 now act as step
      // commands. Turning it off leaves them alone.
      if (!code.value) break;
      EchoFlag(cmu, area, cs, 1, 0);
      EchoFlag(cmu, area, cs, 3, 0);
      break;
    default: break;
  }
}
