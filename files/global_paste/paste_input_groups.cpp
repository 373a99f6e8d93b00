// The input side of the global paste: the channels CH 1-96 and the stereo inputs, their
// group rows, the pan and send rules and the DCA 9-12 / mute group 9-12 sharing rule.
#include <cstddef>
#include <initializer_list>
#include "files/global_paste/paste_groups.h"
#include "files/global_paste/paste_image_access.h"
#include "files/global_paste/paste_selection.h"

using namespace paste;

namespace {

constexpr uint8_t kPanBit = 0x80;
// Inclusive range: sends to MIX 16-23 keep their pre/post bit and level while the two images hold
// different surround modes.
constexpr int kSurroundMixFirst = 16, kSurroundMixLast = 23;
constexpr uint8_t kNibble = 0x0F;

// Reads the live group mask on each call, so no copy of the ALL or HOLD choice is kept here.
bool All() { return (PasteInputGroups() >> PASTE_GROUP_ALL) & 1; }
bool Hold() { return (PasteInputGroups() >> PASTE_GROUP_HOLD) & 1; }
// Flips the lowest bit, so 4 gives 5 and 5 gives 4. The two stereo inputs of a pair share one
// selection bit, so for them PartnerSelected is true whenever the channel itself is selected.
int Partner(int c) { return c ^ 1; }
bool PartnerSelected(int c) { return IsPasteInputSelected(Partner(c)); }
// Reads the link from the destination, not the source, because it is the destination's send pans
// that a paste may disturb.
bool Linked(const PasteGroupContext& x, int c) { return IsVariPanLinkedIn(c, x.dst); }
bool BalDiffers(const PasteGroupContext& x, int c) { return IsInputPanModeBalIn(c, x.dst) != IsInputPanModeBalIn(c, x.src); }
bool SurroundDiffers(const PasteGroupContext& x) { return x.dst[kSurroundMode] != x.src[kSurroundMode]; }

// count and stride differ when a row takes part of a record: CopyAt(x, 688, c, 2, 6) copies the
// first two bytes of the channel's six-byte step and leaves the other four.
void CopyAt(const PasteGroupContext& x, int base, int c, int count = 1, int stride = 1) {
  CopyBytes(x.dst, x.src, Address(base, c, stride), count);
}
void CopyChannelBitOf(const PasteGroupContext& x, int base, int c) { CopyChannelBit(x.dst, x.src, base, c); }
// Bit c % 8 of byte base + c / 8, by the raw channel number.
void CopyRawBit(const PasteGroupContext& x, int base, int c) { CopyBit(x.dst, x.src, base + c / 8, c % 8); }
// For channel 50 the flag is bit 1 of byte base + 888: 50 % 48 = 2 falls in the first group of 16,
// and (50 % 16) >> 1 is 1.
void CopyPairFlag(const PasteGroupContext& x, int base, int c) { CopyBit(x.dst, x.src, PairFlagAt(base, c), PairFlagBit(c)); }
// The 2-bit field of a pair: bits (index and 6) and up.
void CopyPairField(const PasteGroupContext& x, int at, int c) { CopyBits(x.dst, x.src, at, uint8_t(3u << (Index(c) & 6))); }
// Bit i of the byte at the stereo channel's block address.
void CopyStereoBit(const PasteGroupContext& x, int base, int c, int bit) { CopyBit(x.dst, x.src, BlockBase(base, c), bit); }
// A flag shared by a pair moves only from the even member and only when both are selected, so one
// selected channel can't change its neighbour's setting.
bool EvenWithPartner(int c) { return c % 2 == 0 && PartnerSelected(c); }

// c is the channel whose link is cleared, logged the one the finding names. They differ when
// pasting one channel ends its partner's link.
void TurnLinkOff(const PasteGroupContext& x, int c, int logged, int second) {
  ClearVariPanLink(c, x.dst);
  ReportFinding(x, logged, second, FINDING_PAN_LINK_OFF);
}

// ---- Pan rules ----------------------------------------------------------------------------

void PasteMonoPan(const PasteGroupContext& x, int c) {
  // The pan byte is copied only after the balance mode check, except under ALL with both partners
  // selected. What follows depends on the link in the destination: HOLD rewrites the linked send
  // pans from the new pan, otherwise the link is turned off. In balance mode the partner is
  // involved as well.
  const int p = Partner(c);
  const bool all = All(), hold = Hold();
  if (PartnerSelected(c)) {
    if (all) return CopyBytes(x.dst, x.src, PanAddress(c), 1);
    if (BalDiffers(x, c)) return ReportFinding(x, c, 0, FINDING_PAN_MODE);
    CopyBytes(x.dst, x.src, PanAddress(c), 1);
    if (Linked(x, c)) {
      // The pan byte must be in place first, because ReapplyLinkedSendPans builds the send pans
      // from the destination's byte.
      if (hold) ReapplyLinkedSendPans(x.dst, c);
      else TurnLinkOff(x, c, c, 0);
    } else if (IsInputPanModeBalIn(c, x.dst) && Linked(x, p) && hold) {
      // c has no link of its own here, but in balance mode a linked partner makes c's send pans
      // follow too.
      ReapplyLinkedSendPans(x.dst, c);
    }
    return;
  }
  if (BalDiffers(x, c)) return ReportFinding(x, c, 0, FINDING_PAN_MODE);
  CopyBytes(x.dst, x.src, PanAddress(c), 1);
  if (IsInputPanModeBalIn(c, x.dst)) {
    // In balance mode the partner's pan byte is carried along although the partner isn't selected,
    // so both members get the source's values.
    CopyBytes(x.dst, x.src, PanAddress(p), 1);
    if (!all) {
      if (hold) {
        // Both pan bytes have just been written, so a link on either side is enough to rewrite the
        // send pans of both channels. If c is linked, the block below writes its pans again with
        // the same value.
        if (Linked(x, c) || Linked(x, p)) {
          ReapplyLinkedSendPans(x.dst, p);
          ReapplyLinkedSendPans(x.dst, c);
        }
      } else if (Linked(x, p)) {
        // The partner's link ends because its pan was written, but the finding names c, the
        // channel being pasted.
        TurnLinkOff(x, p, c, 0);
      }
    }
  }
  if (!all && Linked(x, c)) {
    if (hold) ReapplyLinkedSendPans(x.dst, c);
    else TurnLinkOff(x, c, c, 0);
  }
}

void PasteStereoPan(const PasteGroupContext& x, int c) {
  // ALL is enough without a partner test, since both channels of a stereo pair are selected
  // together.
  if (All()) return CopyBytes(x.dst, x.src, PanAddress(c), 1);
  if (BalDiffers(x, c)) return ReportFinding(x, c, 0, FINDING_PAN_MODE);
  CopyBytes(x.dst, x.src, PanAddress(c), 1);
  if (Linked(x, c)) {
    if (Hold()) ReapplyLinkedSendPans(x.dst, c);
    else TurnLinkOff(x, c, c, 0);
  } else if (IsInputPanModeBalIn(c, x.dst) && Linked(x, Partner(c)) && Hold()) {
    ReapplyLinkedSendPans(x.dst, c);
  }
}

// ---- Send rules ---------------------------------------------------------------------------

// Steps shared by both sides; false when the send is skipped before its level.
bool PasteSendSwitches(const PasteGroupContext& x, int c, int m, int onBase, int prePostBase) {
  // The order decides how much of a send is copied on a mismatch. A different bus type or pairing
  // stops it before anything is written; a surround difference stops it after the on bit. The two
  // switch rows take six bytes per channel, one bit per MIX, so m = 17 is bit 1 of byte 2.
  if (IsMixBusFixedIn(m, x.dst) != IsMixBusFixedIn(m, x.src)) {
    ReportFinding(x, c, m, FINDING_MIX_BUS_TYPE);
    return false;
  }
  if (IsMixPairedIn(m, x.dst) != IsMixPairedIn(m, x.src)) {
    ReportFinding(x, c, m, FINDING_MIX_PAIR);
    return false;
  }
  CopyBit(x.dst, x.src, Address(onBase, c, 6) + m / 8, m % 8);
  // No finding is logged here, because CheckSurround reports the difference at the start of the
  // pass.
  if (SurroundDiffers(x) && m >= kSurroundMixFirst && m <= kSurroundMixLast) return false;
  CopyBit(x.dst, x.src, Address(prePostBase, c, 6) + m / 8, m % 8);
  return true;
}

// In such a pair the even send byte holds a pan and the odd one the level. Reading the destination
// is enough, since PasteSendSwitches has already made sure that both images agree on type and
// pairing.
bool PairedVari(const PasteGroupContext& x, int m) { return IsMixPairedIn(m, x.dst) && !IsMixBusFixedIn(m, x.dst); }

void PasteMonoSend(const PasteGroupContext& x, int c, int m) {
  if (!PasteSendSwitches(x, c, m, 2844, 496)) return;
  const int s = SendAddress(c, m);
  const int p = Partner(c);
  if (!PairedVari(x, m)) return CopyBytes(x.dst, x.src, s, 1);
  // The odd byte is a level, so for m = 5 it is copied even when the pan byte at m = 4 was
  // refused.
  if ((PartnerSelected(c) && All()) || m % 2 == 1) return CopyBytes(x.dst, x.src, s, 1);
  if (BalDiffers(x, c)) return ReportFinding(x, c, m, FINDING_PAN_MODE);
  // A held link ties the send pan to the channel pan, so the source's send pan is not taken and
  // the destination's stays.
  if ((Linked(x, c) || Linked(x, p)) && Hold()) return;
  CopyBytes(x.dst, x.src, s, 1);
  // In balance mode the partner's byte for the same send comes along, even if the partner isn't
  // selected.
  if (IsInputPanModeBalIn(c, x.dst)) CopyBytes(x.dst, x.src, SendAddress(p, m), 1);
  // HOLD is off if a linked partner gets this far. c's own link is not cleared here but in
  // EndSends, once its sends are done.
  if (!All() && Linked(x, p)) TurnLinkOff(x, p, c, m);
}

// Differs from the mono rule in that ALL alone allows the plain copy, and the partner's link and
// send byte are left out of it.
void PasteStereoSend(const PasteGroupContext& x, int c, int m) {
  if (!PasteSendSwitches(x, c, m, 5812, 1190)) return;
  const int s = SendAddress(c, m);
  if (!PairedVari(x, m) || All() || m % 2 == 1) return CopyBytes(x.dst, x.src, s, 1);
  if (BalDiffers(x, c)) return ReportFinding(x, c, m, FINDING_PAN_MODE);
  if (Linked(x, c) && Hold()) return;
  CopyBytes(x.dst, x.src, s, 1);
}

template <class Send>
void PasteSends(const PasteGroupContext& x, int c, Send send) {
  for (int m = 0; m < kMixes; ++m)
    if (All() || IsPasteMixSendSelected(m)) send(x, c, m);
}

// Runs after the send loop, so c's own link is ended and reported once for the channel instead of
// at a single send.
void EndSends(const PasteGroupContext& x, int c) {
  if (!All() && Linked(x, c) && !Hold()) TurnLinkOff(x, c, c, 0);
}

// ---- The DCA 9-12 and mute group 9-12 sharing rule -----------------------------------------

struct ByteRange {
  // end is exclusive: 14832 to 14856 is 24 bytes, which hold 48 MIX nibbles.
  int first, end;
};
constexpr ByteRange kMixDcaBytes[] = {{14832, 14856}};
// The mute nibbles of MIX, MATRIX and STEREO. They must match the addresses that the output side's
// mute rows write, or a clash goes unnoticed.
constexpr ByteRange kOutputMuteBytes[] = {{14856, 14880}, {17952, 17964}, {17749, 17750}};

template <size_t N>
uint8_t UsedNibbles(const uint8_t* image, const ByteRange (&ranges)[N]) {
  // Folds the high and low nibble of each byte into one four-bit mask: 0x21 gives 1 | 2 = 0x03. It
  // tells that some output uses a group, not which one.
  uint8_t used = 0;
  for (const ByteRange& r : ranges)
    for (int a = r.first; a < r.end; ++a) used = uint8_t(used | (image[a] & kNibble) | (image[a] >> 4));
  return used;
}

void PasteSharedByte(const PasteGroupContext& x, int c, int at, uint8_t used, int finding) {
  // Groups the destination's outputs already use win. With source 0x05 and used 0x04 the
  // destination gets 0x01, and the dropped bit causes the finding. The old destination byte is not
  // merged in.
  x.dst[at] = uint8_t(x.src[at] & ~used);
  if (x.src[at] & used) ReportFinding(x, c, 0, finding);
}

void PasteAssignments(const PasteGroupContext& x, int c, int base, const uint8_t used, int finding) {
  // Each channel has two assignment bytes. The first is outside the sharing rule and is copied as
  // it is; the second is filtered by what the outputs use.
  const int at = Address(base, c, 2);
  CopyBytes(x.dst, x.src, at, 1);
  PasteSharedByte(x, c, at + 1, used, finding);
}

// ---- Rows of the mono inputs --------------------------------------------------------------

void MonoAtt(const PasteGroupContext& x, int c) {
  CopyAt(x, 10180, c);
  CopyRawBit(x, 360, c);
}
void MonoEq(const PasteGroupContext& x, int c) {
  CopyAt(x, 10204, c, 16, 16);
  CopyChannelBitOf(x, 10063, c);
  CopyChannelBitOf(x, 10060, c);
  CopyAt(x, 10596, c);
  // Two-bit fields, four channels to a byte: index 5 is in byte 1 under mask 0x0C.
  CopyBits(x.dst, x.src, BlockBase(10588, c) + Index(c) / 4, uint8_t(3u << (2 * (Index(c) % 4))));
}
void MonoGate(const PasteGroupContext& x, int c) {
  CopyAt(x, 10620, c, 8, 8);
  CopyChannelBitOf(x, 10066, c);
  if (EvenWithPartner(c)) CopyPairFlag(x, 444, c);
}
void MonoComp(const PasteGroupContext& x, int c) {
  CopyAt(x, 10812, c, 8, 8);
  CopyChannelBitOf(x, 10069, c);
  if (EvenWithPartner(c)) CopyPairFlag(x, 447, c);
}
void MonoDelay(const PasteGroupContext& x, int c) {
  CopyAt(x, 11004, c, 2, 2);
  CopyChannelBitOf(x, 10057, c);
  if (EvenWithPartner(c)) CopyPairFlag(x, 450, c);
}
void MonoFader(const PasteGroupContext& x, int c) { CopyAt(x, 2988, c); }
void MonoOn(const PasteGroupContext& x, int c) { CopyChannelBitOf(x, 2838, c); }
void MonoInsert(const PasteGroupContext& x, int c) {
  CopyAt(x, 664, c);
  CopyChannelBitOf(x, 10051, c);
}
void MonoSend(const PasteGroupContext& x, int c) {
  PasteSends(x, c, PasteMonoSend);
  EndSends(x, c);
  // SEND takes the first two bytes of the six-byte record, and MonoRest the third, at 690. In the
  // four-byte record at 4188, MonoLcr takes the third byte and bit 1 of the fourth.
  CopyAt(x, 688, c, 2, 6);
  CopyAt(x, 4188, c, 2, 4);
  CopyChannelBitOf(x, 832, c);
  // Same step of 888 from channel 48 up as the pair flags, but with one bit per channel: channel
  // 50 is bit 2 of byte 462 + 888.
  CopyBit(x.dst, x.src, 462 + (c >= 48 ? 888 : 0) + (c % 48) / 8, c % 8);
}
void MonoDca(const PasteGroupContext& x, int c) { PasteAssignments(x, c, 10072, UsedNibbles(x.dst, kMixDcaBytes), FINDING_INPUT_DCA); }
void MonoMute(const PasteGroupContext& x, int c) { PasteAssignments(x, c, 10120, UsedNibbles(x.dst, kOutputMuteBytes), FINDING_INPUT_MUTE); }
void MonoLcr(const PasteGroupContext& x, int c) {
  CopyAt(x, 4190, c, 1, 4);
  CopyBit(x.dst, x.src, Address(4191, c, 4), 1);
}
void MonoRest(const PasteGroupContext& x, int c) {
  // Fields shared by the pair move once, from the even member, and only with both selected. The
  // copies after this block concern the channel alone.
  if (EvenWithPartner(c)) {
    CopyBit(x.dst, x.src, BlockBase(2832, c) + Index(c) / 16, (Index(c) % 16) >> 1);
    // Index 10 gives byte 1 and mask 3 << 2 = 0x0C.
    CopyPairField(x, BlockBase(4314, c) + Index(c) / 8, c);
    CopyPairField(x, BlockBase(2834, c) + Index(c) / 8, c);
    CopyBytes(x.dst, x.src, BlockBase(10168, c) + Index(c) / 2, 1);
    for (int base : {432, 435, 438, 441, 453}) CopyPairFlag(x, base, c);
    CopyBits(x.dst, x.src, 456 + (c >= 48 ? 888 : 0) + (c % 48) / 8, uint8_t(3u << (c & 6)));
  }
  CopyAt(x, 640, c);
  CopyAt(x, 690, c, 1, 6);
  CopyAt(x, 4191, c, 1, 4);
  CopyAt(x, 4290, c);
  for (int base : {2841, 4284, 4287, 10048, 10054}) CopyChannelBitOf(x, base, c);
}

// ---- Rows of the stereo inputs ------------------------------------------------------------

void StereoAtt(const PasteGroupContext& x, int c) {
  CopyAt(x, 12108, c);
  CopyRawBit(x, 360, c);
}
void StereoEq(const PasteGroupContext& x, int c) {
  const int i = Index(c);
  CopyAt(x, 12116, c, 16, 16);
  CopyStereoBit(x, 12069, c, i);
  CopyStereoBit(x, 12068, c, i);
  CopyAt(x, 12248, c);
  CopyBits(x.dst, x.src, BlockBase(12244, c) + i / 4, uint8_t(3u << (2 * (i % 4))));
}
void StereoGate(const PasteGroupContext& x, int c) {
  CopyAt(x, 12256, c, 8, 8);
  CopyStereoBit(x, 12070, c, Index(c));
  // Gate and comp share byte 1186: the pairs use bits 0-3 here and bits 4-7 in StereoComp. No
  // partner test is needed, because a stereo pair is selected as a whole.
  if (c % 2 == 0) CopyStereoBit(x, 1186, c, Index(c) / 2);
}
void StereoComp(const PasteGroupContext& x, int c) {
  CopyAt(x, 12320, c, 8, 8);
  CopyStereoBit(x, 12071, c, Index(c));
  if (c % 2 == 0) CopyStereoBit(x, 1186, c, 4 + Index(c) / 2);
}
void StereoDelay(const PasteGroupContext& x, int c) {
  CopyAt(x, 12384, c, 2, 2);
  CopyStereoBit(x, 12067, c, Index(c));
  if (c % 2 == 0) CopyStereoBit(x, 1187, c, Index(c) / 2);
}
void StereoFader(const PasteGroupContext& x, int c) { CopyAt(x, 5860, c); }
void StereoOn(const PasteGroupContext& x, int c) { CopyStereoBit(x, 5810, c, Index(c)); }
void StereoInsert(const PasteGroupContext& x, int c) {
  CopyAt(x, 1246, c);
  CopyStereoBit(x, 12065, c, Index(c));
}
void StereoSend(const PasteGroupContext& x, int c) {
  PasteSends(x, c, PasteStereoSend);
  CopyStereoBit(x, 1189, c, Index(c));
  EndSends(x, c);
  CopyAt(x, 1254, c, 2, 6);
  CopyAt(x, 6260, c, 2, 4);
  CopyStereoBit(x, 1304, c, Index(c));
}
void StereoDca(const PasteGroupContext& x, int c) { PasteAssignments(x, c, 12072, UsedNibbles(x.dst, kMixDcaBytes), FINDING_INPUT_DCA); }
void StereoMute(const PasteGroupContext& x, int c) { PasteAssignments(x, c, 12088, UsedNibbles(x.dst, kOutputMuteBytes), FINDING_INPUT_MUTE); }
void StereoLcr(const PasteGroupContext& x, int c) {
  CopyAt(x, 6262, c, 1, 4);
  CopyBit(x.dst, x.src, Address(6263, c, 4), 1);
}
void StereoRest(const PasteGroupContext& x, int c) {
  const int i = Index(c);
  // Both channels of a pair run the pair copies and take the same bits from the same source, so
  // the second run changes nothing.
  CopyPairField(x, BlockBase(5808, c), c);
  CopyPairField(x, BlockBase(5809, c), c);
  CopyBytes(x.dst, x.src, BlockBase(12104, c) + i / 2, 1);
  for (int base : {1184, 1185}) {
    CopyStereoBit(x, base, c, i / 2);
    CopyStereoBit(x, base, c, 4 + i / 2);
  }
  CopyStereoBit(x, 1187, c, 4 + i / 2);
  CopyPairField(x, BlockBase(1188, c), c);
  CopyAt(x, 1238, c);
  CopyAt(x, 1256, c, 1, 6);
  CopyAt(x, 6263, c, 1, 4);
  CopyAt(x, 6294, c);
  for (int base : {5811, 6292, 6293, 12064, 12066}) CopyStereoBit(x, base, c, i);
}

// ---- The tables ---------------------------------------------------------------------------

// One row of a group table: the group bits that run it (ALL and one group) and its copy.
struct InputGroupRow {
  // A zero mask ends the table, so the {0, nullptr} row must stay last.
  uint32_t mask;
  void (*handler)(const PasteGroupContext&, int);
};
constexpr uint32_t Row(int group) { return 1u << PASTE_GROUP_ALL | 1u << group; }
constexpr uint32_t kAllOnly = 1u << PASTE_GROUP_ALL;

// Row order counts. PAN comes before SEND, so the send rules see the pan bytes and links that PAN
// left behind. MonoRest comes last, so the pair fields it copies are still the destination's own
// while the other rows make their checks.
constexpr InputGroupRow InputGroupTable[] = {
    {Row(PASTE_GROUP_ATT), MonoAtt},       {Row(PASTE_GROUP_EQ), MonoEq},         {Row(PASTE_GROUP_GATE), MonoGate},
    {Row(PASTE_GROUP_COMP), MonoComp},     {Row(PASTE_GROUP_DELAY), MonoDelay},   {Row(PASTE_GROUP_FADER), MonoFader},
    {Row(PASTE_GROUP_ON), MonoOn},         {Row(PASTE_GROUP_PAN), PasteMonoPan},  {Row(PASTE_GROUP_INSERT), MonoInsert},
    {Row(PASTE_GROUP_SEND), MonoSend},     {Row(PASTE_GROUP_DCA), MonoDca},       {Row(PASTE_GROUP_MUTE), MonoMute},
    {Row(PASTE_GROUP_LCR), MonoLcr},       {kAllOnly, MonoRest},                  {0, nullptr},
};
constexpr InputGroupRow StereoInputGroupTable[] = {
    {Row(PASTE_GROUP_ATT), StereoAtt},     {Row(PASTE_GROUP_EQ), StereoEq},       {Row(PASTE_GROUP_GATE), StereoGate},
    {Row(PASTE_GROUP_COMP), StereoComp},   {Row(PASTE_GROUP_DELAY), StereoDelay}, {Row(PASTE_GROUP_FADER), StereoFader},
    {Row(PASTE_GROUP_ON), StereoOn},       {Row(PASTE_GROUP_PAN), PasteStereoPan}, {Row(PASTE_GROUP_INSERT), StereoInsert},
    {Row(PASTE_GROUP_SEND), StereoSend},   {Row(PASTE_GROUP_DCA), StereoDca},     {Row(PASTE_GROUP_MUTE), StereoMute},
    {Row(PASTE_GROUP_LCR), StereoLcr},     {kAllOnly, StereoRest},                {0, nullptr},
};

// A row runs once even if both ALL and its own group bit are set.
void RunRows(const InputGroupRow* table, const PasteGroupContext& x, int c) {
  const uint32_t groups = PasteInputGroups();
  for (const InputGroupRow* row = table; row->mask != 0; ++row)
    if (row->mask & groups) row->handler(x, c);
}

// Logged under channel 0 because it concerns the whole pass. The pass goes on, and only part of
// the sends to the surround MIXes is held back.
void CheckSurround(const PasteGroupContext& x) {
  if (SurroundDiffers(x)) ReportFinding(x, 0, 0, FINDING_SURROUND);
}

}  // namespace

void ReapplyLinkedSendPans(uint8_t* dst, int c) {
  // A pan byte of 0x25 becomes 0xA5. Only the even byte of a paired, non-fixed MIX pair is
  // written, so levels stay as they are.
  const uint8_t v = uint8_t(dst[PanAddress(c)] | kPanBit);
  for (int m = 0; m < kMixes; m += 2)
    if (IsMixPairedIn(m, dst) && !IsMixBusFixedIn(m, dst)) dst[SendAddress(c, m)] = v;
}

void PasteInputChannels(const PasteGroupContext& x) {
  CheckSurround(x);
  for (int c = 0; c < kStereoFirst; ++c) {
    if (!IsPasteInputSelected(c)) continue;
    // Without ALL and both partners, the pair state and pair mode must already agree, or the whole
    // channel is skipped with one finding. With them, MonoRest copies the pair's shared fields, so
    // a difference is allowed.
    if (!(All() && PartnerSelected(c))) {
      if (IsInputPairedIn(c, x.dst) != IsInputPairedIn(c, x.src)) {
        ReportFinding(x, c, 0, FINDING_CH_PAIR);
        continue;
      }
      if (GetInputPairModeIn(c, x.dst) != GetInputPairModeIn(c, x.src)) {
        ReportFinding(x, c, 0, FINDING_LR_MONO);
        continue;
      }
    }
    RunRows(InputGroupTable, x, c);
  }
}

void PasteStereoInputs(const PasteGroupContext& x) {
  CheckSurround(x);
  for (int c = kStereoFirst; c < kInputChannels; ++c) {
    if (!IsPasteInputSelected(c)) continue;
    // ALL needs no partner test here, as both channels of the pair are pasted together. There is
    // no check of the pair state, only of the mode.
    if (!All() && GetInputPairModeIn(c, x.dst) != GetInputPairModeIn(c, x.src)) {
      ReportFinding(x, c, 0, FINDING_LR_MONO);
      continue;
    }
    RunRows(StereoInputGroupTable, x, c);
  }
}
