/*
 * Turns channel numbers and group indexes into bit and nibble sends for two sets of per-channel
 * flags that follow the same byte and bit rules. Each public setter picks one of the two constant
 * Family records, which supplies the area, the ids and the group-byte functions, and hands it to a
 * shared helper. The helper checks the channel before it computes an address. Nothing is returned,
 * so a channel or group out of range is dropped silently.
 */
#include "data/accessors/recall_safe_accessors.h"

#include "data/accessors/param_access.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"

using namespace param;

namespace {

constexpr int kInputSelectiveRecall = 190;
constexpr int kOutputSelectiveRecall = 204;
constexpr int kInputGroups = 8;
constexpr int kOutputGroups = 4;
// Refused by SetOutputGroup for matrix outputs, which therefore have groups 0-2 only.
constexpr int kMatrixMissingGroup = 3;
constexpr uint8_t kLowNibble = 0x0F;
constexpr uint8_t kHighNibble = 0xF0;
constexpr int kNibbleBits = 4;

// The two families share the byte and bit rules; each keeps its flags in its own area.
struct Family {
  AreaCode area;
  int inputId;
  int outputId;
  int (*inputGroupByte)(int);
  int (*outputGroupByte)(int);
};
constexpr Family kRecallSafe{AREA_ENGINE_SETUP, ES_INPUT_RECALL_SAFE, ES_OUTPUT_RECALL_SAFE, EngineSetupInputByteAddress,
                             EngineSetupOutputByteAddress};
constexpr Family kSelectiveRecall{AREA_SCENE, kInputSelectiveRecall, kOutputSelectiveRecall, InputRecallGroupAddress,
                                  OutputRecallGroupAddress};

void SetInputFlag(const Family& f, int ch, int on) {
  if (IsInputChannel(ch)) SendBit(f.area, EngineSetupInputBitAddress(f.inputId, ch), ch & 7, on);
}

void SetOutputFlag(const Family& f, int ch, int on) {
  if (!IsOutputChannel(ch)) return;
  // A stereo output takes its bit from its bus number, offset by the first stereo bit. Other
  // outputs use the low three bits of the channel, so output 13 uses bit 5.
  int bit = IsStereoOutput(ch) ? StereoBus(ch) + ES_STEREO_SAFE_FIRST_BIT : ch & 7;
  SendBit(f.area, EngineSetupOutputBitAddress(f.outputId, ch), bit, on);
}

void SetInputGroup(const Family& f, int ch, int g, int on) {
  if (!IsInputChannel(ch)) return;
  if (g == ALL_GROUPS) {
    // An input's eight groups fill its byte, so clearing them all is a plain zero byte; `on` plays
    // no part.
    SendByte(f.area, f.inputGroupByte(ch), 0);
  } else if (g >= 0 && g < kInputGroups) {
    SendBit(f.area, f.inputGroupByte(ch), g, on);
  }
}

void SetOutputGroup(const Family& f, int ch, int g, int on) {
  if (!IsOutputChannel(ch)) return;
  // A group byte is split into two nibbles of four groups. Odd outputs and stereo bus 1 use the
  // high one, so group 2 of output 5 is bit 6.
  bool high = IsStereoOutput(ch) ? StereoBus(ch) == 1 : (ch & 1) != 0;
  int address = f.outputGroupByte(ch);
  if (g == ALL_GROUPS) {
    SendField(f.area, address, high ? kHighNibble : kLowNibble, 0);
  } else if (g >= 0 && g < kOutputGroups && !(g == kMatrixMissingGroup && IsMatrixOutput(ch))) {
    SendBit(f.area, address, high ? g + kNibbleBits : g, on);
  }
}

}  // namespace

void SetInputRecallSafeFlag(int ch, int on) { SetInputFlag(kRecallSafe, ch, on); }
void SetInputSelectiveRecall(int ch, int on) { SetInputFlag(kSelectiveRecall, ch, on); }
void SetOutputRecallSafeFlag(int ch, int on) { SetOutputFlag(kRecallSafe, ch, on); }
void SetOutputSelectiveRecall(int ch, int on) { SetOutputFlag(kSelectiveRecall, ch, on); }
void SetInputRecallSafeGroup(int ch, int g, int on) { SetInputGroup(kRecallSafe, ch, g, on); }
void SetInputSelectiveRecallGroup(int ch, int g, int on) { SetInputGroup(kSelectiveRecall, ch, g, on); }
void SetOutputRecallSafeGroup(int ch, int g, int on) { SetOutputGroup(kRecallSafe, ch, g, on); }
void SetOutputSelectiveRecallGroup(int ch, int g, int on) { SetOutputGroup(kSelectiveRecall, ch, g, on); }
