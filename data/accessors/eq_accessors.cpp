/*
 * Gives access to the high-pass filter, attenuator, gain adjust and equaliser settings of input
 * and output channels. As a rule a resolver turns the channel into a target in the scene area or,
 * for EDIT_RECORD, in the library edit record, and the public functions read or write through it.
 * Filter type, slope, crossover choice and bypass share one flags byte per band, so they are set
 * as masked fields that leave their neighbours alone. Separate functions hand out direct pointers
 * to the band data or copy a whole edit record in or out.
 */
#include "data/accessors/eq_accessors.h"

#include <cstring>

#include "data/accessors/library_edit_record.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"

using namespace param;

namespace {

constexpr int kHpfSlopeMask = 3;
constexpr int kTopInputBand = INPUT_EQ_BANDS - 1;
constexpr int kTopOutputBand = OUTPUT_EQ_BANDS - 1;

LibraryEditRecordFields& Record() { return LibraryEditRecord; }

// The caller passes the matching edit record field along with the scene id, so one resolver serves
// several switches; record is used only when ch is EDIT_RECORD.
FlagTarget InputBit(int ch, int id, uint8_t* record) {
  if (ch == EDIT_RECORD) return FlagInRecord(record);
  return IsInputChannel(ch) ? FlagInArea(AREA_SCENE, NormalInputBitAddress(id, ch), ch & 7) : NO_FLAG;
}

ByteTarget InputByte(int ch, int id, uint8_t* record) {
  if (ch == EDIT_RECORD) return InRecord(record);
  return IsInputChannel(ch) ? InArea(AREA_SCENE, NormalInputByteAddress(id, ch)) : OUT_OF_RANGE;
}

ByteTarget InputBand(int ch, int band, int byte) {
  // Band and byte are checked even for the edit record, since together they index its flat band
  // array: byte b of band n lies at EQ_BAND_SIZE x n + b.
  if (band < 0 || band >= INPUT_EQ_BANDS || byte < 0 || byte >= EQ_BAND_SIZE) return OUT_OF_RANGE;
  if (ch == EDIT_RECORD) return InRecord(&Record().inputEqBands[EQ_BAND_SIZE * band + byte]);
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputEqParamAddress(ch, band, byte)) : OUT_OF_RANGE;
}

ByteTarget OutputBand(int ch, int band, int byte) {
  if (band < 0 || band >= OUTPUT_EQ_BANDS || byte < 0 || byte >= EQ_BAND_SIZE) return OUT_OF_RANGE;
  if (ch == EDIT_RECORD) return InRecord(&Record().outputEqBands[EQ_BAND_SIZE * band + byte]);
  return IsOutputChannel(ch) ? InArea(AREA_SCENE, OutputEqParamAddress(ch, band, byte)) : OUT_OF_RANGE;
}

ByteTarget InputFlags(int ch, int band) { return InputBand(ch, band, EQ_BAND_FLAGS); }
ByteTarget OutputFlags(int ch, int band) { return OutputBand(ch, band, EQ_BAND_FLAGS); }

uint8_t Type(int type) { return static_cast<uint8_t>(type); }
// The type is a single field, so a band is peaking, shelving or a pass filter, and setting one
// replaces another.
int TypeOf(const ByteTarget& flags) { return Read(flags) & EQ_TYPE_MASK; }
uint8_t Slope(int slope) { return static_cast<uint8_t>(slope << EQ_SLOPE_SHIFT); }
uint8_t Crossover(int choice) { return static_cast<uint8_t>(choice << EQ_CROSSOVER_SHIFT); }
bool IsShelf(int type) { return type == EQ_LOW_SHELF || type == EQ_HIGH_SHELF; }

}  // namespace

void SetInputHpfOn(int ch, int on) { WriteFlag(InputBit(ch, SC_INPUT_HPF_ON, &Record().hpfOn), on); }
int GetInputHpfOn(int ch) { return ReadFlag(InputBit(ch, SC_INPUT_HPF_ON, &Record().hpfOn)); }
void SetInputHpfFreq(int ch, int value) { Write(InputByte(ch, SC_INPUT_HPF_FREQ, &Record().hpfFrequency), value); }
int GetInputHpfFreq(int ch) { return Read(InputByte(ch, SC_INPUT_HPF_FREQ, &Record().hpfFrequency)); }

void SetInputHpfSlope(int ch, int slope) {
  if (ch == EDIT_RECORD) {
    // The edit record holds the slope unpacked in a byte of its own, so no shift applies.
    Record().hpfSlope = static_cast<uint8_t>(slope);
  } else if (IsInputChannel(ch)) {
    // Four channels share one scene byte, two bits each. Channel 6 has shift 4 and mask 0x30, so
    // slope 2 is sent as 0x20 and the slopes of channels 4, 5 and 7 stay as they are.
    int shift = (ch & 3) * 2;
    SendField(AREA_SCENE, NormalInputQuarterAddress(ch), static_cast<uint8_t>(kHpfSlopeMask << shift),
              static_cast<uint8_t>((slope & kHpfSlopeMask) << shift));
  }
}

int GetInputHpfSlope(int ch) {
  if (ch == EDIT_RECORD) return Record().hpfSlope;
  // For a channel this is the whole shared byte with the slopes of four channels;
  // GetInputChannelHpfSlope picks out the one that belongs to ch.
  return IsInputChannel(ch) ? GetByte(AREA_SCENE, NormalInputQuarterAddress(ch)) : 0;
}

int GetInputChannelHpfSlope(int ch) {
  // The record's slope is already unpacked and must not go through the shift below.
  if (ch == EDIT_RECORD) return Record().hpfSlope;
  return (GetInputHpfSlope(ch) >> ((ch & 3) * 2)) & kHpfSlopeMask;
}

void SetInputEqCrossoverGain(int ch, int choice) { WriteField(InputFlags(ch, 0), EQ_CROSSOVER_MASK, Crossover(choice)); }
// Returns the whole flags byte of band 0, not the shifted choice that GetOutputEqCrossoverGain
// returns.
int GetInputEqCrossoverGain(int ch) { return Read(InputFlags(ch, 0)); }
void SetInputEqOn(int ch, int on) { WriteFlag(InputBit(ch, SC_INPUT_EQ_ON, &Record().inputEqOn), on); }
int GetInputEqOn(int ch) { return ReadFlag(InputBit(ch, SC_INPUT_EQ_ON, &Record().inputEqOn)); }

void SetInputEqShelving(int ch, int band, int on) {
  // The top band becomes a high shelf and the others a low shelf. Switching off sets peaking,
  // whatever type the band had before.
  int type = on ? (band == kTopInputBand ? EQ_HIGH_SHELF : EQ_LOW_SHELF) : EQ_PEAKING;
  WriteField(InputFlags(ch, band), EQ_TYPE_MASK, Type(type));
}
int IsInputEqShelving(int ch, int band) { return IsShelf(TypeOf(InputFlags(ch, band))); }

void SetInputEqLowHpf(int ch, int on) {
  // Only on == 1 selects the filter; other values, even nonzero ones, set peaking.
  WriteField(InputFlags(ch, 0), EQ_TYPE_MASK, Type(on == 1 ? EQ_HPF : EQ_PEAKING));
}
int IsInputEqLowHpf(int ch) { return TypeOf(InputFlags(ch, 0)) == EQ_HPF; }
void SetInputEqLowHpfSlope(int ch, int slope) { WriteField(InputFlags(ch, 0), EQ_SLOPE_MASK, Slope(slope)); }
int GetInputEqLowHpfSlope(int ch) { return (Read(InputFlags(ch, 0)) & EQ_SLOPE_MASK) >> EQ_SLOPE_SHIFT; }
void SetInputEqBandParam(int ch, int band, int byte, int value) { Write(InputBand(ch, band, byte), value); }
int GetInputEqBandParam(int ch, int band, int byte) { return Read(InputBand(ch, band, byte)); }

void SetInputAtt(int ch, int value) {
  // The attenuator is a signed field, and the cast lets it pass through the byte target. The value
  // is stored relative to INPUT_ATT_ZERO.
  Write(InputByte(ch, SC_INPUT_ATT, reinterpret_cast<uint8_t*>(&Record().attenuator)), value - INPUT_ATT_ZERO);
}
int GetInputAtt(int ch) {
  // The cast restores the sign, so byte 0xFA reads as -6. The result is the stored value:
  // INPUT_ATT_ZERO is not added back.
  return static_cast<int8_t>(Read(InputByte(ch, SC_INPUT_ATT, reinterpret_cast<uint8_t*>(&Record().attenuator))));
}

// One bit for the whole scene, not one per channel.
void SetAutoGainAdjustEnable(int on) { SendBit(AREA_SCENE, SC_AUTO_GAIN, 0, on); }
int GetAutoGainAdjustEnable() { return GetBit(AREA_SCENE, SC_AUTO_GAIN, 0); }

void SetInputGainAdjust(int ch, int on) {
  // Eight channels share a byte: channel 13 is bit 5 of the second byte. These two functions have
  // no edit record branch.
  if (IsInputChannel(ch)) SendBit(AREA_SCENE, SC_GAIN_ADJUST + ch / 8, ch & 7, on);
}
int GetInputGainAdjust(int ch) { return IsInputChannel(ch) ? GetBit(AREA_SCENE, SC_GAIN_ADJUST + ch / 8, ch & 7) : 0; }

namespace {
FlagTarget OutputEqOnFlag(int ch) {
  if (ch == EDIT_RECORD) return FlagInRecord(&Record().outputEqOn);
  // Output switches take their bit from OutputBit, where the input switches use ch & 7.
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, NormalOutputBitAddress(SC_OUTPUT_EQ_ON, ch), OutputBit(ch))
                             : NO_FLAG;
}
}  // namespace

void SetOutputEqOn(int ch, int on) { WriteFlag(OutputEqOnFlag(ch), on); }
int GetOutputEqOn(int ch) { return ReadFlag(OutputEqOnFlag(ch)); }
void SetOutputEqBandParam(int ch, int band, int byte, int value) { Write(OutputBand(ch, band, byte), value); }
int GetOutputEqBandParam(int ch, int band, int byte) { return Read(OutputBand(ch, band, byte)); }
void SetOutputEqCrossoverGain(int ch, int choice) { WriteField(OutputFlags(ch, 0), EQ_CROSSOVER_MASK, Crossover(choice)); }
int GetOutputEqBand0Flags(int ch) { return Read(OutputFlags(ch, 0)); }
int GetOutputEqCrossoverGain(int ch) { return (Read(OutputFlags(ch, 0)) & EQ_CROSSOVER_MASK) >> EQ_CROSSOVER_SHIFT; }

void SetOutputEqShelving(int ch, int band, int on) {
  // The same rule as for inputs, but measured against the top output band.
  int type = on ? (band == kTopOutputBand ? EQ_HIGH_SHELF : EQ_LOW_SHELF) : EQ_PEAKING;
  WriteField(OutputFlags(ch, band), EQ_TYPE_MASK, Type(type));
}
int IsOutputEqShelving(int ch, int band) { return IsShelf(TypeOf(OutputFlags(ch, band))); }

void SetOutputEqHpfLpf(int ch, int band, int on) {
  // The band decides the filter: band 0 becomes a high-pass and other bands a low-pass, and only
  // on == 1 counts as on.
  int type = on == 1 ? (band == 0 ? EQ_HPF : EQ_LPF) : EQ_PEAKING;
  WriteField(OutputFlags(ch, band), EQ_TYPE_MASK, Type(type));
}
int IsOutputEqHpfLpf(int ch, int band) {
  int type = TypeOf(OutputFlags(ch, band));
  return type == EQ_HPF || type == EQ_LPF;
}
void SetOutputEqFilterSlope(int ch, int band, int slope) { WriteField(OutputFlags(ch, band), EQ_SLOPE_MASK, Slope(slope)); }
int GetOutputEqFilterSlope(int ch, int band) { return (Read(OutputFlags(ch, band)) & EQ_SLOPE_MASK) >> EQ_SLOPE_SHIFT; }
void SetOutputEqBandBypass(int ch, int band, int on) {
  // The whole mask serves as the value, so the bypass bit is set without a shift, and the type and
  // slope stay in place for when bypass ends.
  WriteField(OutputFlags(ch, band), EQ_BYPASS_MASK, on ? EQ_BYPASS_MASK : 0);
}
int IsOutputEqBandBypass(int ch, int band) { return (Read(OutputFlags(ch, band)) & EQ_BYPASS_MASK) ? 1 : 0; }

// Fills s with pointers to the bands, filter switch, slope and frequency, plus the bit positions
// needed to unpack the switch and the slope. The pointers lead to the live data, so later changes
// show through them. On false, s is left untouched.
bool GetInputEqAddresses(int ch, InputEqSource* s) {
  if (ch == EDIT_RECORD) {
    LibraryEditRecordFields& r = Record();
    *s = {r.inputEqBands, &r.hpfOn, 0, &r.hpfSlope, 0, &r.hpfFrequency};
    // Both positions are 0 in the record because its switch and slope are not packed with those of
    // other channels.
    return true;
  }
  const CSystemData* sd = Store();
  if (!sd || !IsInputChannel(ch)) return false;
  // Scene bytes are shared, so the positions depend on the channel: channel 6 has its switch at
  // bit 6 and its slope at shift 4.
  const uint8_t* scene = sd->m_abyScene;
  *s = {scene + InputEqParamAddress(ch, 0, 0), scene + NormalInputBitAddress(SC_INPUT_HPF_ON, ch), ch & 7,
        scene + NormalInputQuarterAddress(ch), (ch & 3) * 2, scene + NormalInputByteAddress(SC_INPUT_HPF_FREQ, ch)};
  return true;
}

const uint8_t* GetOutputEqBands(int ch) {
  if (ch == EDIT_RECORD) return Record().outputEqBands;
  const CSystemData* sd = Store();
  // Null means no store or a channel out of range, so callers must test the result before reading
  // bands.
  return sd && IsOutputChannel(ch) ? sd->m_abyScene + OutputEqParamAddress(ch, 0, 0) : nullptr;
}

void StoreInputEqEditRecord(const uint8_t* hpf, uint8_t att, uint8_t eqOn, const uint8_t* bands) {
  LibraryEditRecordFields& r = Record();
  // The three hpf bytes come in the order on, frequency, slope, and LoadInputEqEditRecord returns
  // them in the same order.
  r.hpfOn = hpf[0];
  r.hpfFrequency = hpf[1];
  r.hpfSlope = hpf[2];
  // The raw signed byte is kept as it comes, without the INPUT_ATT_ZERO step of SetInputAtt.
  r.attenuator = static_cast<int8_t>(att);
  r.inputEqOn = eqOn;
  // The length is that of the record's band array, so bands must supply that many bytes.
  std::memcpy(r.inputEqBands, bands, sizeof r.inputEqBands);
}

void LoadInputEqEditRecord(uint8_t* hpf, uint8_t* att, uint8_t* eqOn, uint8_t* bands) {
  const LibraryEditRecordFields& r = Record();
  hpf[0] = r.hpfOn;
  hpf[1] = r.hpfFrequency;
  hpf[2] = r.hpfSlope;
  *att = static_cast<uint8_t>(r.attenuator);
  *eqOn = r.inputEqOn;
  // The caller's buffer needs room for the record's full set of input bands.
  std::memcpy(bands, r.inputEqBands, sizeof r.inputEqBands);
}

void StoreOutputEqEditRecord(uint8_t eqOn, const uint8_t* bands) {
  Record().outputEqOn = eqOn;
  // Sized by the output band array, which is separate from the input one.
  std::memcpy(Record().outputEqBands, bands, sizeof Record().outputEqBands);
}

void LoadOutputEqEditRecord(uint8_t* eqOn, uint8_t* bands) {
  *eqOn = Record().outputEqOn;
  std::memcpy(bands, Record().outputEqBands, sizeof Record().outputEqBands);
}
