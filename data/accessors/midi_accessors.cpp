/*
 * Maps a function k and direction d to a byte address in the store's MIDI area, then reads or
 * sends that byte. The address functions do the range checks and answer -1, which Read turns into
 * 0 and Send into no action, so the accessors above them need no checks of their own. The switches
 * share one mode byte per function, and SetMidiModeFlag changes one by rewriting that whole byte.
 */
#include "data/accessors/midi_accessors.h"

#include "data/accessors/param_access.h"
#include "data/store/system_data.h"

namespace {

constexpr int kFunctions = 2;
constexpr int kDirections = 2;
constexpr int kFunctionStride = 6;   // control change starts at byte 6
constexpr int kPortAt = 0, kChannelAt = 2, kModeAt = 4;   // port sources first, then the channels
constexpr int kModeBits = 8;
constexpr int kProgramChange = 0;
constexpr int kModeBit = 0, kFlag1Bit = 1, kFlag2Bit = 2, kFlag3Bit = 3;
constexpr int kNoAddress = -1;

bool Valid(int k, int d) { return k >= 0 && k < kFunctions && d >= 0 && d < kDirections; }

// A missing store reads as 0 too, so callers cannot tell it from a stored 0.
int Read(int address) {
  CSystemData* store = param::Store();
  return store && address >= 0 ? store->GetMidiByte(address) : 0;
}

void Send(int address, int value) {
  CSystemData* store = param::Store();
  if (store && address >= 0) store->SetMidiByte(address, value);
}

// A bad k gives flags of 0, so the bit reads 0 as well.
int ModeBit(int k, int n) { return (GetMidiModeFlags(k) >> n) & 1; }

}  // namespace

// Control change Rx (k 1, d 1) gives 6 * 1 + 2 + 1 = 9.
int MidiChannelAddress(int k, int d) { return Valid(k, d) ? kFunctionStride * k + kChannelAt + d : kNoAddress; }
int MidiPortAddress(int k, int d) { return Valid(k, d) ? kFunctionStride * k + kPortAt + d : kNoAddress; }
// The mode byte has no direction, so a fixed d of 0 leaves only k to be checked.
int MidiModeByteAddress(int k) { return Valid(k, 0) ? kFunctionStride * k + kModeAt : kNoAddress; }

void SetMidiChannel(int k, int d, int channel) { Send(MidiChannelAddress(k, d), channel); }
int GetMidiChannel(int k, int d) { return Read(MidiChannelAddress(k, d)); }
void SetMidiPort(int k, int d, int port) { Send(MidiPortAddress(k, d), port); }
int GetMidiPort(int k, int d) { return Read(MidiPortAddress(k, d)); }
int GetMidiModeFlags(int k) { return Read(MidiModeByteAddress(k)); }

void SetMidiModeFlag(int k, int n, int on) {
  const int address = MidiModeByteAddress(k);
  // The bit number is checked before the shift in WithBit, and a bad k stops here before anything
  // is read.
  if (address < 0 || n < 0 || n >= kModeBits) return;
  Send(address, param::WithBit(static_cast<uint8_t>(Read(address)), n, on));
}

void SetMidiMode(int k, int on) { SetMidiModeFlag(k, kModeBit, on); }
int GetMidiMode(int k) { return ModeBit(k, kModeBit); }
void SetProgramChangeFlag1(int on) { SetMidiModeFlag(kProgramChange, kFlag1Bit, on); }
int GetProgramChangeFlag1() { return ModeBit(kProgramChange, kFlag1Bit); }
void SetProgramChangeFlag2(int on) { SetMidiModeFlag(kProgramChange, kFlag2Bit, on); }
int GetProgramChangeFlag2() { return ModeBit(kProgramChange, kFlag2Bit); }
void SetProgramChangeFlag3(int on) { SetMidiModeFlag(kProgramChange, kFlag3Bit, on); }
int GetProgramChangeFlag3() { return ModeBit(kProgramChange, kFlag3Bit); }
