// The send bytes of a keep pass. A send to a paired MIX (or a MIX to a paired MATRIX) keeps
// its pan in the even byte and its level in the odd one, and a FIX bus holds fixed levels, so
// whenever the kept and the recalled state differ in pairing or bus mode the bytes are
// rewritten into the form the result needs.
#include <algorithm>
#include <vector>

#include "data/maps/scene_addresses.h"
#include "sim/handler_support.h"
#include "sim/recall/keep_pass.h"

namespace {

constexpr uint16_t kPrePointRow[4] = {462, 465, 1350, 1353};   // CH blocks only
constexpr uint16_t kMixToMatrix = 14880;
constexpr uint16_t kStereoToMatrix = 17750;
constexpr uint16_t kSubInToMatrix[] = {17964, 17988};
constexpr int kMatrixRow = 24;
constexpr int kStereoRows = 4;
constexpr int kSurroundPairFirst = 16, kSurroundPairEnd = 24;   // MIX 17-24

uint16_t SendByte(const SendSource& s, int mix) {
  return static_cast<uint16_t>(kInputSendLevelRow[s.kind] + SEND_LEVELS_PER_CHANNEL * s.index + mix);
}

struct SendBits {
  uint16_t sendOn, prePost;
  uint8_t mask;
};
// Send-on and PRE/POST share one layout, a bit per MIX with the lowest MIX in bit 0, so one offset
// and mask serve both rows. MIX index 13 is byte 1, mask 0x20 of the channel's bits.
SendBits SendBitsOf(const SendSource& s, int mix) {
  const int offset = SEND_BITS_PER_CHANNEL * s.index + mix / 8;
  return {static_cast<uint16_t>(kInputSendOnRow[s.kind] + offset), static_cast<uint16_t>(kInputPrePostRow[s.kind] + offset),
          static_cast<uint8_t>(1 << (mix % 8))};
}

template <class F>
void ForEachSource(F f) {
  ForEachInputChannel([&f](int kind, int index) { f(SendSource{kind, index}); });
}

bool MixFixed(SimImage scene, int mix) { return VirtualCmuIsMixBusFixed(mix, scene) != 0; }
bool MixPaired(SimImage scene, int mix) { return VirtualCmuIsPaired(KIND_MIX, mix, scene) != 0; }
// The recalled scene as the pass found it.
bool SnapshotFixed(const KeepPass& p, int mix) { return (p.masks.busModes[mix / 16] >> ((mix >> 1) & 7)) & 1; }
// One bit stands for a pair, so index 18 and index 19 both read byte 1, bit 1. The masks hold what
// the pass found at its start, so the answer stays that of the recalled scene even after the
// result has been changed.
bool SnapshotPaired(const KeepPass& p, int mix) { return (p.masks.mixPairs[mix / 16] >> ((mix >> 1) & 7)) & 1; }

bool VariPanLink(const SendSource& s, SimImage scene) { return VirtualCmuIsVariPanLink(s.kind, s.index, scene) != 0; }
uint8_t PanByte(const SendSource& s, SimImage scene) { return scene[kInputPanRow[s.kind] + s.index]; }

// The paired-bus pan of a source that takes no pan of its own: centre, or hard to its side.
uint8_t SidePan(const SendSource& s, SimImage scene) {
  if (!SourcePaired(s, scene)) return PAN_FORM_CENTRE;
  return IsOddMember(s.index) ? PAN_FORM_RIGHT : PAN_FORM_LEFT;
}
// The same, or the channel pan when VARI PAN LINK was on.
uint8_t PanForm(const SendSource& s, SimImage scene) {
  return VariPanLink(s, scene) ? PanFormOfPanByte(PanByte(s, scene)) : SidePan(s, scene);
}
uint8_t CentreOrPan(const SendSource& s, SimImage old) {
  return VariPanLink(s, old) ? PanFormOfPanByte(PanByte(s, old)) : PAN_FORM_CENTRE;
}

// Both MIXes of the pair lose send-on and PRE/POST. The pre-point bit belongs to the whole
// channel, so the last MIX pair that clears or copies it decides its value.
void ClearSendBits(KeepPass& p, const SendSource& s, int evenMix) {
  for (int mix = evenMix; mix <= evenMix + 1; ++mix) {
    const SendBits b = SendBitsOf(s, mix);
    p.result[b.sendOn] &= static_cast<uint8_t>(~b.mask);
    p.result[b.prePost] &= static_cast<uint8_t>(~b.mask);
  }
  if (IsChKind(s.kind)) {
    p.result[kPrePointRow[s.kind] + s.index / 8] &= static_cast<uint8_t>(~(1 << (s.index % 8)));
  }
}

void CopySendBits(KeepPass& p, const SendSource& s, int evenMix) {
  for (int mix = evenMix; mix <= evenMix + 1; ++mix) {
    const SendBits b = SendBitsOf(s, mix);
    KeepCopyBits(p, b.sendOn, b.mask);
    KeepCopyBits(p, b.prePost, b.mask);
  }
  if (IsChKind(s.kind)) KeepCopyBits(p, static_cast<uint16_t>(kPrePointRow[s.kind] + s.index / 8), 1 << (s.index % 8));
}

void SetBits(SimImage scene, uint16_t address, uint8_t mask, bool on) {
  scene[address] = static_cast<uint8_t>(on ? scene[address] | mask : scene[address] & ~mask);
}

// The odd MIX's send-on (and PRE/POST) bits take the even one's.
void OddFollowsEven(KeepPass& p, const SendSource& s, int evenMix, bool prePost) {
  const SendBits even = SendBitsOf(s, evenMix), odd = SendBitsOf(s, evenMix + 1);
  SetBits(p.result, odd.sendOn, odd.mask, p.result[even.sendOn] & even.mask);
  if (prePost) SetBits(p.result, odd.prePost, odd.mask, p.result[even.prePost] & even.mask);
}

void SetSendPair(KeepPass& p, const SendSource& s, int evenMix, uint8_t first, uint8_t level) {
  p.result[SendByte(s, evenMix)] = first;
  p.result[SendByte(s, evenMix + 1)] = level;
}

// Rules for a source whose sends are kept.
void KeptSourceSends(KeepPass& p, const SendSource& s, int m) {
  const bool memberAll = KeptWithAll(p, KeepKind::Mix, m) || KeptWithAll(p, KeepKind::Mix, m + 1);
  const bool oldFix = MixFixed(p.old, m);
  const bool newFix = SnapshotFixed(p, m);
  // Bus modes are compared between the old scene and the snapshot, but this pairing is read from
  // the result, so the result's MIX pairs must be settled before sends are reconciled.
  const bool resultPaired = MixPaired(p.result, m);
  const bool oldPaired = MixPaired(p.old, m);
  const uint16_t first = SendByte(s, m), second = SendByte(s, m + 1);
  // The kept sends were made for the other bus mode, so their bytes can't be carried over. They
  // restart switched off: at nominal level on a FIX bus, otherwise at level 0, with a pan in the
  // even byte if the result is paired.
  if (!memberAll && newFix != oldFix) {
    ClearSendBits(p, s, m);
    if (newFix) {
      SetSendPair(p, s, m, SEND_LEVEL_NOMINAL, SEND_LEVEL_NOMINAL);
    } else {
      SetSendPair(p, s, m, resultPaired ? PanForm(s, p.old) : 0, 0);
    }
  }
  // This reduces to memberAll or an unchanged bus mode, the exact opposite of the test above, so
  // exactly one of the two blocks runs for a pair.
  if ((oldFix && (newFix || memberAll)) || (!oldFix && (!newFix || memberAll))) {
    CopySendBits(p, s, m);
    if (oldFix) {
      SetSendPair(p, s, m, p.old[first], p.old[second]);
      if (resultPaired && !oldPaired) OddFollowsEven(p, s, m, false);
    } else if (!resultPaired) {
      const uint8_t level = p.old[second];
      // When a pair is split its old even byte is a pan, so both members take the odd byte's
      // level: pan 20 with level 90 becomes 90 and 90. Two unpaired levels 20 and 90 stay 20 and
      // 90.
      SetSendPair(p, s, m, oldPaired ? level : p.old[first], level);
    } else if (oldPaired) {
      SetSendPair(p, s, m, p.old[first], p.old[second]);
    } else {
      // Two single sends become a pair: the larger level wins and the even byte turns into a pan,
      // so levels 40 and 90 leave 90 in the odd byte.
      SetSendPair(p, s, m, PanForm(s, p.old), std::max(p.old[first], p.old[second]));
      OddFollowsEven(p, s, m, true);
    }
  }
  const bool recalledVari = SnapshotPaired(p, m) && !SnapshotFixed(p, m);
  // This has to come last because it replaces the even byte written above. Without VARI PAN LINK,
  // PanForm puts a source paired in the old scene hard left or right; here it goes to the centre
  // instead. An old bus that was already a VARI pair is skipped, as its even byte was a pan that
  // could be copied.
  if (!memberAll && SourcePaired(s, p.old) && Bal(s, p.old) && recalledVari && (!oldPaired || oldFix)) {
    p.result[first] = CentreOrPan(s, p.old);
  }
}

bool PartnerSendsKept(const KeepPass& p, const SendSource& s) {
  return SourceSendsKept(p, SendSource{s.kind, PartnerOf(s.index)});
}

// Rules for a source whose sends are recalled.
void RecalledSourceSends(KeepPass& p, const SendSource& s, int m) {
  const bool all0 = KeptWithAll(p, KeepKind::Mix, m), all1 = KeptWithAll(p, KeepKind::Mix, m + 1);
  const bool memberAll = all0 || all1;
  const bool oldFix = MixFixed(p.old, m);
  const bool newFix = SnapshotFixed(p, m);
  const bool oldPairedVari = MixPaired(p.old, m) && !oldFix;
  const bool recalledVari = SnapshotPaired(p, m) && !SnapshotFixed(p, m);
  const uint16_t first = SendByte(s, m);
  // A fully kept MIX stays in its old mode while this source's bytes come from the recalled scene,
  // so differing modes leave bytes of the wrong form, which are reset. With equal modes they stay
  // as recalled.
  if (memberAll && oldFix && !newFix) {
    ClearSendBits(p, s, m);
    SetSendPair(p, s, m, SEND_LEVEL_NOMINAL, SEND_LEVEL_NOMINAL);
  } else if (memberAll && !oldFix && newFix) {
    ClearSendBits(p, s, m);
    uint8_t pan = 0;
    if (MixPaired(p.result, m)) pan = VariPanLink(s, p.old) ? PanFormOfPanByte(PanByte(s, p.old)) : SidePan(s, p.result);
    SetSendPair(p, s, m, pan, 0);
  }
  const bool stereo = IsStInKind(s.kind);
  const bool pairedOld = SourcePaired(s, p.old);
  // The old bus was a VARI pair, so its even byte is a pan and the last branch may copy it. The
  // first two branches apply only when the recalled bus was not a VARI pair, since its even byte
  // was then no pan and a new one has to be made.
  if (all0 && all1 && oldPairedVari) {
    if (pairedOld && Bal(s, p.result) && !recalledVari) {
      p.result[first] = CentreOrPan(s, p.old);
    } else if (!pairedOld && !PartnerSendsKept(p, s) && Bal(s, p.result) && !recalledVari) {
      p.result[first] = CentreOrPan(s, p.old);
    } else if (!pairedOld && PartnerSendsKept(p, s) && (Bal(s, p.result) || Bal(s, p.old))) {
      p.result[first] = VariPanLink(s, p.old) ? PanFormOfPanByte(PanByte(s, p.old)) : p.old[first];
    }
  }
  if (!stereo && !memberAll && !pairedOld && recalledVari && PartnerSendsKept(p, s) && (Bal(s, p.result) || Bal(s, p.old))) {
    // Unless the old bus was a VARI pair, its even byte is a level and can't serve as a pan. The
    // old send pan carries over only in the other branch, with VARI PAN LINK off.
    if (!MixPaired(p.old, m) || oldFix) {
      p.result[first] = CentreOrPan(s, p.old);
    } else {
      p.result[first] = VariPanLink(s, p.old) ? PanFormOfPanByte(PanByte(s, p.old)) : p.old[first];
    }
  }
}

uint8_t Larger(SimImage scene, uint16_t a, uint16_t b) { return std::max(scene[a], scene[b]); }

// The MIX to MATRIX row of a MIX, with the level of its partner row when the MIX is paired.
uint8_t MatrixRowLevel(SimImage scene, uint16_t row, uint16_t partnerRow, bool paired, int x) {
  // The largest of two bytes, or of four when paired: 10 and 40 here with 70 and 20 in the partner
  // row give 70. The partner row sees the same four bytes, so both rows end with one level.
  uint8_t level = Larger(scene, static_cast<uint16_t>(row + x), static_cast<uint16_t>(row + x + 1));
  if (paired) level = std::max(level, Larger(scene, static_cast<uint16_t>(partnerRow + x), static_cast<uint16_t>(partnerRow + x + 1)));
  return level;
}

uint16_t MixRow(int mix) { return static_cast<uint16_t>(kMixToMatrix + kMatrixRow * mix); }
uint16_t StereoRow(int row) { return static_cast<uint16_t>(kStereoToMatrix + kMatrixRow * row); }

// A matrix pair formed: level into the odd byte, the row's pan into the even one.
void FormMatrixPair(SimImage to, SimImage from, uint16_t row, uint16_t partnerRow, bool paired, bool odd, int x) {
  const uint8_t level = MatrixRowLevel(from, row, partnerRow, paired, x);
  to[row + x] = paired ? (odd ? PAN_FORM_RIGHT : PAN_FORM_LEFT) : PAN_FORM_CENTRE;
  to[row + x + 1] = level;
}

}  // namespace

void ReconcileSourceSends(KeepPass& pass, const SendSource& s) {
  const bool kept = SourceSendsKept(pass, s);
  for (int m = 0; m < MIX_COUNT; m += 2) {
    if (!kept) {
      RecalledSourceSends(pass, s, m);
    } else if (pass.surroundChanged && m >= kSurroundPairFirst && m < kSurroundPairEnd) {
      // Kept surround sends would not fit the new surround mode.
      pass.masks.surroundIgnored = true;
    } else {
      KeptSourceSends(pass, s, m);
    }
  }
}

// The result's two send bytes must still be in unpaired form, as the larger becomes the level. A
// second call for the same pair would compare the pan with the level.
void ConvertSendsToPaired(KeepPass& pass, int evenMix) {
  const bool oldFix = MixFixed(pass.old, evenMix);
  const bool newFix = MixFixed(pass.result, evenMix);
  ForEachSource([&](const SendSource& s) {
    const uint16_t first = SendByte(s, evenMix), second = SendByte(s, evenMix + 1);
    if (oldFix) {
      SetSendPair(pass, s, evenMix, SEND_LEVEL_NOMINAL, SEND_LEVEL_NOMINAL);
      return;
    }
    const uint8_t level = newFix ? 0 : std::max(pass.result[first], pass.result[second]);
    uint8_t pan = SidePan(s, pass.result);
    if (VariPanLink(s, pass.result)) {
      const int selection = KeepSelection(pass, SourceKeepKind(s), SourceKeepIndex(s));
      // A selection of 0 is treated like one with the GROUP_SENDS bit: the old even byte is taken
      // as the pan and the link is cleared in the result.
      if (selection == 0 || ((selection >> GROUP_SENDS) & 1)) {
        pan = pass.old[first];
        const SceneBitPlace vpl = VirtualCmuVariPanLinkPlace(s.kind, s.index);
        pass.result[vpl.address] &= static_cast<uint8_t>(~(1 << vpl.shift));
      } else {
        pan = PanFormOfPanByte(PanByte(s, pass.result));
      }
    }
    SetSendPair(pass, s, evenMix, pan, level);
  });
}

void ConvertMatrixSendsToPaired(KeepPass& pass, int x) {
  const SimImage r = pass.result;
  // A row's level takes its partner row's too, so every row reads the bytes as recalled, not
  // the partner's already converted ones.
  std::vector<uint8_t> recalledBytes(r.begin(), r.end());
  // This is a view of the vector, which must outlive it. A SimImage passed by value still reaches
  // the same bytes, which is how FormMatrixPair changes the result.
  const SimImage recalled(recalledBytes);
  for (int mix = 0; mix < MIX_COUNT; ++mix) {
    const bool paired = MixPaired(r, mix);
    FormMatrixPair(r, recalled, MixRow(mix), MixRow(PartnerOf(mix)), paired, IsOddMember(mix), x);
  }
  for (int row = 0; row < kStereoRows; ++row) FormMatrixPair(r, recalled, StereoRow(row), StereoRow(row ^ 1), true, row & 1, x);
  FormMatrixPair(r, recalled, kSubInToMatrix[0], kSubInToMatrix[1], true, false, x);
  FormMatrixPair(r, recalled, kSubInToMatrix[1], kSubInToMatrix[0], true, true, x);
}

// Undoes the pair form: the odd byte holds the level and the even one a pan, so copying odd over
// even gives both MIXes the pair's level. The even MIX fader takes the odd one's value too.
void TakeOddSends(KeepPass& pass, int evenMix) {
  pass.result[SC_OUTPUT_FADER + evenMix] = pass.result[SC_OUTPUT_FADER + evenMix + 1];
  ForEachSource([&](const SendSource& s) { pass.result[SendByte(s, evenMix)] = pass.result[SendByte(s, evenMix + 1)]; });
}

void TakeOddMatrixSends(KeepPass& pass, int x) {
  auto take = [&](uint16_t row) { pass.result[row + x] = pass.result[row + x + 1]; };
  for (int mix = 0; mix < MIX_COUNT; ++mix) take(MixRow(mix));
  for (int row = 0; row < kStereoRows; ++row) take(StereoRow(row));
  for (uint16_t row : kSubInToMatrix) take(row);
}

namespace {

// One matrix pair of a kept row (or of a kept STEREO side's two rows).
void KeptMatrixRow(KeepPass& p, uint16_t row, uint16_t partnerRow, bool pairedOld, bool odd, int x) {
  const bool newPaired = VirtualCmuIsPaired(KIND_MATRIX, x, p.result) != 0;
  const bool oldPaired = VirtualCmuIsPaired(KIND_MATRIX, x, p.old) != 0;
  if (newPaired == oldPaired) {
    KeepCopy(p, static_cast<uint16_t>(row + x), 2);
  } else if (newPaired) {
    // Both rows are read from the old scene, not from the result, so it doesn't matter whether the
    // partner row has been converted already.
    FormMatrixPair(p.result, p.old, row, partnerRow, pairedOld, odd, x);
  } else {
    p.result[row + x] = p.result[row + x + 1] = p.old[row + x + 1];
  }
}

}  // namespace

void ReconcileMatrixSends(KeepPass& pass, int mix) {
  const bool pairedOld = MixPaired(pass.old, mix);
  for (int x = 0; x < kMatrixRow; x += 2) {
    KeptMatrixRow(pass, MixRow(mix), MixRow(PartnerOf(mix)), pairedOld, IsOddMember(mix), x);
  }
}

void ReconcileStereoMatrixSends(KeepPass& pass, int side) {
  for (int x = 0; x < kMatrixRow; x += 2) {
    // Side 0 has rows 0 and 1, side 1 has rows 2 and 3, so row ^ 1 stays within the side.
    for (int row = 2 * side; row <= 2 * side + 1; ++row) {
      KeptMatrixRow(pass, StereoRow(row), StereoRow(row ^ 1), true, row & 1, x);
    }
  }
}
