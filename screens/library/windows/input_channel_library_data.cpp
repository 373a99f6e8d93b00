// The INPUT CHANNEL LIBRARY's edit rules (sends, pans and their links) and its two ends on
// the console: the channel read into an entry (STORE) and the entry sent to it (RECALL).
#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/checks/record_checks.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "screens/library/windows/input_channel_library.h"

namespace {

using IRD = InputChannelLibraryRecord;

// Pans are held as signed values from -63 to 63 in a byte, so -63 is stored as 193 and must be
// read back through `int8_t`.
constexpr int kInDataPanLimit = 63;
// Any other mode value falls to the last branch of `SetPan`, which moves the shown side alone.
constexpr int kInDataPanBal = 3, kInDataPanLinked = 1, kInDataPanReversed = 2;
constexpr int kInDataLibraryEvent = 1024;
constexpr int kInDataOpKind = 11;
constexpr uint8_t kInDataCopyCode = 9;
constexpr int kInDataNrFlag = 10048;          // the first bit of the channel's NR on/off family
constexpr int kInDataFadingBits = 4284;       // FADING CH SELECT
constexpr int kInDataSurroundMixFirst = 16;   // MIX 17-24 follow the surround mode
constexpr uint8_t kInDataAllOn = 0xFF;
constexpr int kInDataDivergenceBlock = 6;
constexpr int kInDataMonoChannels = 96;
constexpr int kInDataPairMode1 = 1, kInDataPairMode2 = 2;

}  // namespace

// ---- Edit rules --------------------------------------------------------------------------------

uint8_t& CPInputChannelLibrary::Send(int side, int mix) {
  // Out-of-range mixes are clamped to the first or last one, so the reference stays inside the 48
  // bytes of its side. Any side other than 0 means the second.
  return At((side == 0 ? IRD::SENDS : IRD::SENDS_SECOND) + std::clamp(mix, 0, INPUT_CHANNEL_LIBRARY_MIXES - 1));
}

bool CPInputChannelLibrary::MixPaired(int mix) {
  const int m = std::clamp(mix, 0, INPUT_CHANNEL_LIBRARY_MIXES - 1);
  // One bit serves two mixes, so both members of a pair get the same answer. Mix index 21 is pair
  // 10: byte 21 >> 4 = 1, bit 10 & 7 = 2.
  return (At(IRD::MIX_PAIRING + (m >> 4)) >> ((m >> 1) & 7)) & 1;
}

bool CPInputChannelLibrary::MixFixed(int mix) {
  const int m = std::clamp(mix, 0, INPUT_CHANNEL_LIBRARY_MIXES - 1);
  return (At(IRD::MIX_FIXED + (m >> 4)) >> ((m >> 1) & 7)) & 1;
}

bool CPInputChannelLibrary::BalApplies(int mix) {
  // A pair on a fixed bus follows the balance only while FIXED MIX PAN is on; a pair on a VARI bus
  // needs no such switch.
  return At(IRD::PAN_MODE) == kInDataPanBal && MixPaired(mix) && (!MixFixed(mix) || At(IRD::FIXED_MIX_PAN));
}

void CPInputChannelLibrary::SetSend(int mix, int value) {
  // In a paired mix the even index holds the pan and the odd index the level of the pair. With
  // mixes 4 and 5 paired, 5 is written here as a level and 4 goes on to the pan branch. Unpaired
  // mixes are levels at either index. A level is common to both sides of the entry, so both are
  // written.
  if (!MixPaired(mix) || (mix & 1)) {
    const auto level = static_cast<uint8_t>(std::clamp(value, 0, FADER_LEVEL_MAX));
    Send(0, mix) = level;
    Send(1, mix) = level;
    return;
  }
  // The value arrives as 0 to `PAN_MAX`, not as the signed form used by the PAN field, and is
  // converted to the byte form that sends hold.
  const uint8_t pan = param::PanFormByte(std::clamp(value, 0, PAN_MAX));
  Send(m_nSide, mix) = pan;
  // A pan normally belongs to the shown side alone; under BAL the two sides must stay equal.
  if (BalApplies(mix)) Send(1 - m_nSide, mix) = pan;
}

void CPInputChannelLibrary::CopyPanToSends(int side) {
  // `Pan` is signed around zero, so the centre is added back before conversion. The PAN byte must
  // therefore be written before this is called, as `SetPan` does.
  const uint8_t pan = param::PanFormByte(Pan(side) + PAN_CENTRE);
  // Stepping by two touches just the even indexes, where a pair keeps its pan. Unpaired mixes are
  // skipped because the same byte is a level there and would be overwritten.
  for (int m = 0; m < INPUT_CHANNEL_LIBRARY_MIXES; m += 2)
    if (MixPaired(m)) Send(side, m) = pan;
  // The other side's sends are not on display, so changing them needs no redraw.
  if (side == m_nSide) DrawMixSends();
}

void CPInputChannelLibrary::SetPan(int pan) {
  int p = std::clamp(pan, -kInDataPanLimit, kInDataPanLimit);
  const int mode = At(IRD::PAN_MODE);
  const bool paired = IsPairedEntry();
  const bool link = At(IRD::VARI_PAN_LINK) != 0;
  uint8_t& shown = SideByte(IRD::PAN, IRD::PAN_SECOND, m_nSide);
  uint8_t& other = SideByte(IRD::PAN, IRD::PAN_SECOND, 1 - m_nSide);
  if (mode == kInDataPanBal) {
    shown = static_cast<uint8_t>(p);
    if (paired) other = static_cast<uint8_t>(p);
    if (link) {
      CopyPanToSends(m_nSide);
      if (paired) CopyPanToSends(1 - m_nSide);
    }
  } else if (paired && (mode == kInDataPanLinked || mode == kInDataPanReversed)) {
    const int s = mode == kInDataPanLinked ? 1 : -1;
    // The other side moves by the change of the shown one, not to its position: the same way when
    // linked, the opposite way when reversed.
    const int d = p - static_cast<int8_t>(shown);
    int q = static_cast<int8_t>(other) + s * d;
    // Both stop where the other side reaches its end, keeping their distance.
    if (q < -kInDataPanLimit) {
      // The excess is taken back from the shown side too. Linked, shown 10 and other 50, asked for
      // 30: q becomes 70, is cut to 63, and p drops by 7 to 23, so the distance stays 40.
      // Reversed, asked for -10: q is again 70 and p returns to -3, so the sum stays 60.
      p -= s * (q + kInDataPanLimit);
      q = -kInDataPanLimit;
    }
    if (q > kInDataPanLimit) {
      p -= s * (q - kInDataPanLimit);
      q = kInDataPanLimit;
    }
    shown = static_cast<uint8_t>(p);
    other = static_cast<uint8_t>(q);
    if (link) {
      CopyPanToSends(0);
      CopyPanToSends(1);
    }
  } else {
    shown = static_cast<uint8_t>(p);
    if (link) CopyPanToSends(m_nSide);
  }
  // The knob gets the value after limiting, so it can stop short of the position asked for.
  ShowPanKnob(p);
}

// ---- STORE -------------------------------------------------------------------------------------

void CPInputChannelLibrary::ReadChannel(int channel) {
  CSystemData* sd = CSystemData::Instance();
  // An invalid channel leaves the edit buffer as it was.
  if (!sd || channel < 0 || channel >= INPUT_CHANNELS) return;
  const bool paired = IsInputPairLinked(channel);
  // The pair starts at the even index, so channel 7 of a linked pair reads 6 as first and 7 as
  // second. Unlinked, both names mean the same channel, which fills most second-side fields with
  // copies.
  const int first = paired ? channel & ~1 : channel;
  const int second = paired ? first + 1 : first;
  const auto put = [this](int at, int value) { At(at) = static_cast<uint8_t>(value); };
  put(IRD::PAIRED, paired);
  put(IRD::GAIN_GANG, GetInputGainGang(channel));
  put(IRD::PAIR_FLAG_438, GetInputPairFlag438(channel));
  put(IRD::AB_LINK, GetInputAbLink(channel));
  put(IRD::PAIR_FLAG_441, GetInputPairFlag441(channel));
  put(IRD::HPF_ON, GetInputHpfOn(channel));
  put(IRD::HPF_FREQ, GetInputHpfFreq(channel));
  put(IRD::HPF_SLOPE, GetInputChannelHpfSlope(channel));
  put(IRD::ATT, GetInputAtt(first));
  sd->GetSceneStr(InputEqParamAddress(channel, 0, 0), &At(IRD::EQ_BANDS), IRD::EQ_BAND_BYTES);
  put(IRD::EQ_ON, GetInputEqOn(channel));
  put(IRD::GATE_ON, GetInputGateOn(channel));
  put(IRD::GATE_LINK, GetInputGateLink(channel));
  sd->GetSceneStr(InputGateParamAddress(channel, 0), &At(IRD::GATE), IRD::DYNA_BYTES);
  put(IRD::COMP_ON, GetInputCompOn(channel));
  put(IRD::COMP_LINK, GetInputCompLink(channel));
  sd->GetSceneStr(InputCompParamAddress(channel, 0), &At(IRD::COMP), IRD::DYNA_BYTES);
  put(IRD::DELAY_ON, GetDelayOn(DELAY_INPUT, channel));
  put(IRD::DELAY_GANG, GetDelayGang(DELAY_INPUT, channel));
  SetWord(IRD::DELAY, GetDelayTime(DELAY_INPUT, first));
  SetWord(IRD::DELAY_SECOND, GetDelayTime(DELAY_INPUT, second));
  // The pairing and fixed bits are only ever OR-ed in below, so bits of the previous entry would
  // survive without this clearing.
  for (int i = 0; i < 3; ++i) {
    At(IRD::MIX_PAIRING + i) = 0;
    At(IRD::MIX_FIXED + i) = 0;
  }
  for (int i = 0; i < 6; ++i) {
    At(IRD::SEND_ON + i) = 0;
    At(IRD::SEND_PRE + i) = 0;
  }
  for (int m = 0; m < INPUT_CHANNEL_LIBRARY_MIXES; ++m) {
    // Pairing is recorded once per pair, from its even member.
    if (m % 2 == 0) {
      const int bit = 1 << ((m >> 1) & 7);
      if (IsOutputChannelPaired(m)) At(IRD::MIX_PAIRING + (m >> 4)) |= static_cast<uint8_t>(bit);
      if (IsMixBusFixed(m)) At(IRD::MIX_FIXED + (m >> 4)) |= static_cast<uint8_t>(bit);
    }
    // Levels are read per side, while the ON and PRE bits have one set for the entry, taken from
    // the channel itself.
    Send(0, m) = static_cast<uint8_t>(GetInputMixSendLevel(first, m));
    Send(1, m) = static_cast<uint8_t>(GetInputMixSendLevel(second, m));
    SetBit(IRD::SEND_ON, m, GetInputMixSendOn(channel, m) != 0);
    SetBit(IRD::SEND_PRE, m, GetInputMixSendPrePost(channel, m) != 0);
  }
  put(IRD::PRE_POINT, GetInputPrePoint(channel));
  // The console's pan counts from 0 and the entry's is signed around the centre; `Recall` and the
  // edit rules rely on the signed form.
  put(IRD::PAN, GetInputPan(first) - PAN_CENTRE);
  put(IRD::PAN_SECOND, GetInputPan(second) - PAN_CENTRE);
  put(IRD::PAN_MODE, GetInputPairPanMode(channel));
  put(IRD::VARI_PAN_LINK, GetInputVariPanLink(channel));
  put(IRD::FIXED_MIX_PAN, GetInputFixedMixPan(channel));
  put(IRD::TO_ST, GetInputToStereo(channel));
  put(IRD::INSERT_ON, GetInputInsertOn(channel));
  put(IRD::INSERT_POINT, GetInputInsertPoint(channel));
  put(IRD::DIRECT_OUT_POINT, sd->GetSceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, channel)));
  put(IRD::NR_FLAG, sd->GetSceneBit(NormalInputBitAddress(kInDataNrFlag, channel), channel & 7));
  put(IRD::CHANNEL_ON, GetInputChannelOn(channel));
  put(IRD::FADER, GetInputFader(channel));
  for (int i = 0; i < 2; ++i) {
    At(IRD::DCA + i) = 0;
    At(IRD::MUTE + i) = 0;
  }
  for (int n = 0; n < INPUT_CHANNEL_LIBRARY_GROUPS; ++n) {
    SetBit(IRD::DCA, n, GetInputDcaAssign(channel, n) != 0);
    SetBit(IRD::MUTE, n, GetInputMuteGroupAssign(channel, n) != 0);
  }
  put(IRD::FADING, sd->GetSceneBit(QuickInputBitAddress(kInDataFadingBits, channel), channel & 7));
  put(IRD::FADING + 1, 0);
  put(IRD::SURROUND_FLAGS, GetInputSurroundFlags(first));
  put(IRD::CSR, GetInputCsr(channel));
  // Per side: the divergence block (three zero bytes at its end), surround pan, divergence
  // link; an unpaired entry holds copies in the second side's fields.
  for (int side = 0; side < 2; ++side) {
    const int ch = side == 0 ? first : second;
    const int block = side == 0 ? IRD::DIVERGENCE : IRD::DIVERGENCE_SECOND;
    std::memset(&At(block), 0, kInDataDivergenceBlock);
    put(block, GetInputSurroundFrontDivergence(ch));
    put(block + 1, GetInputSurroundRearDivergence(ch));
    put(block + 2, GetInputDirectOutLevel(ch));
    const int pan = side == 0 ? IRD::SURROUND_PAN : IRD::SURROUND_PAN_SECOND;
    put(pan, GetInputSurroundPanX(ch));
    put(pan + 1, GetInputSurroundPanY(ch));
    put(side == 0 ? IRD::DIVERGENCE_LINK : IRD::DIVERGENCE_LINK_SECOND, GetInputDivergenceLink(ch));
  }
  for (int i = 0; i < 3; ++i) put(IRD::SURROUND_PAN_SECOND + 2 + i, 0);
  put(IRD::GAIN_ADJUST, GetInputGainAdjust(first));
  // Unlike the delay, pan and send fields, the second gain adjust and attenuation are zero for an
  // unpaired entry, not copies.
  put(IRD::GAIN_ADJUST_SECOND, paired ? GetInputGainAdjust(second) : 0);
  put(IRD::ATT_SECOND, paired ? GetInputAtt(second) : 0);
}

// ---- RECALL ------------------------------------------------------------------------------------

void CPInputChannelLibrary::FitInitialEntry(bool paired) {
  FitPairedSends(IRD::MIX_PAIRING, IRD::SENDS, IRD::SENDS_SECOND, INPUT_CHANNEL_LIBRARY_MIXES, 0, paired);
  for (int m = 0; m < INPUT_CHANNEL_LIBRARY_MIXES; m += 2) {
    const auto bit = static_cast<uint8_t>(1 << ((m >> 1) & 7));
    uint8_t& fixed = At(IRD::MIX_FIXED + (m >> 4));
    // The bit is set or cleared to match the bus, so the stored value of the entry has no
    // influence.
    fixed = static_cast<uint8_t>(IsMixBusFixed(m) ? fixed | bit : fixed & ~bit);
  }
  // A linked pair starts with its sides at opposite ends, a single channel in the centre.
  At(IRD::PAN) = static_cast<uint8_t>(paired ? -kInDataPanLimit : 0);
  At(IRD::PAN_SECOND) = static_cast<uint8_t>(paired ? kInDataPanLimit : 0);
  At(IRD::GATE_LINK) = paired;
  At(IRD::COMP_LINK) = paired;
  const CSystemData* sd = CSystemData::Instance();
  if (sd && sd->GetSceneByte(SC_SURROUND_MODE) != 0) {
    // Mix indexes 16 to 23 fill byte 2 of the bit fields exactly, so one byte write turns all
    // eight sends on and the next clears their PRE bits.
    At(IRD::SEND_ON + (kInDataSurroundMixFirst >> 3)) = kInDataAllOn;
    At(IRD::SEND_PRE + (kInDataSurroundMixFirst >> 3)) = 0;
    At(IRD::SURROUND_FLAGS) = 0;
  }
  At(IRD::PAIRED) = paired;
}

void CPInputChannelLibrary::Recall() {
  CSystemData* sd = CSystemData::Instance();
  const int target = m_nTarget;
  // A selected channel out of range (from Console Setup) names no channel: nothing is sent.
  if (!sd || target < 0 || target >= INPUT_CHANNELS) return;
  const bool paired = IsInputPairLinked(target);
  const bool initial = At(IRD::ORIGIN) != 0;
  // Fitting changes the edit buffer itself and must come before the record is taken from it.
  if (initial) {
    FitInitialEntry(paired);
    // A single target already in BAL keeps that mode instead of taking the one in the entry.
    if (!paired && GetInputPairPanMode(target) == kInDataPanBal) At(IRD::PAN_MODE) = kInDataPanBal;
  }
  std::vector<uint8_t> record = RecallRecord();
  // The second side's sends of an unpaired entry are copies, so they are blanked. This and the
  // steps below change the local record, not the edit buffer.
  if (!record[IRD::PAIRED]) std::fill(record.begin() + IRD::SENDS_SECOND, record.begin() + IRD::SENDS_SECOND + INPUT_CHANNEL_LIBRARY_MIXES, 0);
  const int pairMode = GetInputPairMode(target);
  // In mode 1 the odd index of the pair is sent with ON cleared, in mode 2 the even one, whatever
  // the entry holds.
  if ((pairMode == kInDataPairMode1 && (target & 1)) || (pairMode == kInDataPairMode2 && !(target & 1))) record[IRD::CHANNEL_ON] = 0;
  // The check runs after the last change to the record, so what is sent is what was checked.
  CheckInputChannelData(record.data(), Panel().GetCurrentNumber(), nullptr);
  const bool preview = Preview();
  SendRecordCopy(kInDataCopyCode, target, record, preview);
  sd->SendInputLibraryEvent(kInDataLibraryEvent, target, record.data(), static_cast<int>(record.size()));
  // A preview ends here: the record has gone out, but the second event and the tracking bytes are
  // left alone.
  if (preview) return;
  // Bit 4 of the first gate byte and bits 4 and 5 of the first compressor byte are passed along; a
  // compressor byte of 0x25 gives 2.
  sd->SendChannelLibraryEvent(kInDataOpKind, 0, target, (record[IRD::GATE] >> 4) & 1, (record[IRD::COMP] >> 4) & 3);
  // From index 96 two neighbouring channels share one tracking bit: 98 and 99 both give bit 1.
  const int bit = target < kInDataMonoChannels ? target & 7 : (target - kInDataMonoChannels) >> 1;
  // The tracking bytes of a linked pair are addressed from its even member, while the bit address
  // above uses the target itself.
  const int at = paired ? target & ~1 : target;
  WriteTracking(InputTrackingBitAddress(32, target), bit, InputTrackingByteAddress(64, at), InputTrackingByteAddress(768, at), paired,
                record[IRD::FADER]);
}
