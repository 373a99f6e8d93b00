/*
 * Holds the selection record shared by the copy pages and the global paste, and answers or changes
 * single picks in it. The getters and setters turn a channel, mix, matrix or port number into a
 * bit of the matching field. The normalize functions use those accessors to clear pairs that are
 * only half selected. Two saved sets let the pages take turns with the copy fields, so one user's
 * picks must be saved before another's are loaded. The unit paste copies chosen ports between two
 * unit records and reports card conflicts through the same record's result flags.
 */
#include "data/accessors/selection_sets.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/accessors/param_access.h"
#include "data/accessors/paste_conflict_log.h"
#include "data/io/card_models.h"
#include "data/io/port_lists.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

SelectionFlags gSelection{};

// The copy fields of the record, as a saved set keeps them.
struct CopyFields {
  // The names and array sizes here must match those in SelectionFlags, because CopyCopyFields
  // assigns them by name in both directions. A new copy field has to be added here and in that
  // function, or it will not be saved with the set.
  uint32_t copyGroupMask0;
  uint8_t outputMixes[6];
  uint8_t outputMatrices[3];
  uint8_t outputStereo;
  uint8_t sendSet0[6];
  uint32_t copyGroupMask1;
  uint8_t inputSet[12];
  uint8_t stereoInput;
  uint8_t sendSet1[6];
};
// Indexed by CopySelectionSet; ValidSet guards the index before each save or load.
CopyFields gSavedSets[2]{};
uint8_t gCopySelectionOwner = 0;

// Both arrays share one N, so copying between fields of different sizes does not compile.
template <size_t N>
void CopyBytes(uint8_t (&to)[N], const uint8_t (&from)[N]) {
  std::copy(std::begin(from), std::end(from), std::begin(to));
}

// One direction of the copy between the record and a saved set.
template <class To, class From>
void CopyCopyFields(To& to, const From& from) {
  to.copyGroupMask0 = from.copyGroupMask0;
  CopyBytes(to.outputMixes, from.outputMixes);
  CopyBytes(to.outputMatrices, from.outputMatrices);
  to.outputStereo = from.outputStereo;
  CopyBytes(to.sendSet0, from.sendSet0);
  to.copyGroupMask1 = from.copyGroupMask1;
  CopyBytes(to.inputSet, from.inputSet);
  to.stereoInput = from.stereoInput;
  CopyBytes(to.sendSet1, from.sendSet1);
}

bool ValidSet(int set) { return set == COPY_SET_CH_COPY || set == COPY_SET_GLOBAL_PASTE; }

constexpr int kAll = -1;
constexpr int kSendBits = 48;
constexpr int kSendCopyGridBit = 15;   // the send-destination grid of the input copy
constexpr int kPairSet1Channels = 24;
constexpr int kPairSet2First = 48;
constexpr int kOutputStereoFirst = 104;
constexpr int kOutputStereoEnd = 112;

template <size_t N>
bool AnyByte(const uint8_t (&bytes)[N]) {
  return std::any_of(std::begin(bytes), std::end(bytes), [](uint8_t b) { return b != 0; });
}

// Reads bit n % 8 of byte n / 8, so n = 13 is bit 5 of byte 1. An n outside the array reads as 0.
template <size_t N>
int BitOf(const uint8_t (&bytes)[N], int n) {
  return n >= 0 && n < static_cast<int>(8 * N) ? (bytes[n / 8] >> (n % 8)) & 1 : 0;
}

template <size_t N>
void SetBitOf(uint8_t (&bytes)[N], int n, int on) {
  // An index outside the array is dropped, so the setters built on this cannot write past their
  // field.
  if (n < 0 || n >= static_cast<int>(8 * N)) return;
  if (on) bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] | 1u << (n % 8));
  else bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] & ~(1u << (n % 8)));
}

// No range check in this pair of functions: callers must pass a bit number of 0-7.
int BitOfByte(uint8_t byte, int n) { return (byte >> n) & 1; }
void SetBitOfByte(uint8_t& byte, int n, int on) {
  byte = static_cast<uint8_t>(on ? byte | 1u << n : byte & ~(1u << n));
}

// Kind 0 is the output channel copy; any other value falls through to the input channel copy. Both
// this and SendSet return references, so setters change the record in place.
uint32_t& GroupMask(int kind) { return kind == 0 ? gSelection.copyGroupMask0 : gSelection.copyGroupMask1; }
uint8_t (&SendSet(int kind))[6] { return kind == 0 ? gSelection.sendSet0 : gSelection.sendSet1; }

// The patched port of input channel c, or -1 when none can be selected.
int PatchedPort(int c) {
  CSystemData* store = param::Store();
  if (!store || !param::IsInputChannel(c)) return -1;
  const int port = store->GetPatchWord(PATCH_INPUT_SOURCES + 2 * c);
  // A port at or beyond INPUT_UNIT_PORTS has no bit in patchPorts; the -1 keeps callers from
  // indexing past its ten words.
  return port < INPUT_UNIT_PORTS ? port : -1;
}

// Clears both bits of a paired pair with one half selected; false when it cleared.
template <class Get, class Set>
bool NormalizePair(bool paired, int even, Get get, Set set) {
  // Equal halves, both set or both clear, need no change. The comparison works because the getters
  // answer exactly 0 or 1 for a single index.
  if (!paired || get(even) == get(even + 1)) return true;
  set(even, 0);
  set(even + 1, 0);
  return false;
}

}  // namespace

SelectionFlags& CurrentSelection() { return gSelection; }
void ResetSelection() {
  gSelection = SelectionFlags{};
  gSavedSets[0] = gSavedSets[1] = CopyFields{};
  gCopySelectionOwner = 0;
}

void SaveCopySelection(int set) {
  if (ValidSet(set)) CopyCopyFields(gSavedSets[set], gSelection);
}

// Overwrites the copy fields of the record without saving them first. The pair sets, the patch
// ports and the result flags keep their values.
void LoadCopySelection(int set) {
  if (ValidSet(set)) CopyCopyFields(gSelection, gSavedSets[set]);
}

uint8_t& CopySelectionOwner() { return gCopySelectionOwner; }

void ClearPastePortSelection() { std::fill(std::begin(gSelection.patchPorts), std::end(gSelection.patchPorts), 0u); }

uint32_t GetCopyGroupMask(int kind) { return GroupMask(kind); }

int IsCopyGroupSelected(int kind, int n) {
  const uint32_t mask = GroupMask(kind);
  // The send grid bit of the input copy does not count as a group here: a mask with only bit 15
  // set answers 0, although asking for n = 15 answers 1.
  if (n == kAll) return (kind == 0 ? mask : mask & ~(1u << kSendCopyGridBit)) != 0;
  return n >= 0 && n < 32 ? (mask >> n) & 1 : 0;
}

void SetCopyGroupSelected(int kind, int n, int on) {
  if (n < 0 || n >= 32) return;
  uint32_t& mask = GroupMask(kind);
  mask = on ? mask | 1u << n : mask & ~(1u << n);
}

int IsCopySendSelected(int kind, int n) {
  if (n == kAll) return AnyByte(SendSet(kind));
  // The index wraps at 48, so 50 reads the same bit as 2.
  return n >= 0 ? BitOf(SendSet(kind), n % kSendBits) : 0;
}

void SetCopySendSelected(int kind, int n, int on) {
  if (n >= 0) SetBitOf(SendSet(kind), n % kSendBits, on);
}

int IsInputChannelSelected(int c) {
  if (c == kAll) return AnyByte(gSelection.inputSet) || gSelection.stereoInput != 0;
  if (c >= 0 && c < INPUT_MONO_CHANNELS) return BitOf(gSelection.inputSet, c);
  // Sixteen indexes fold onto eight bits: 96 and 104 share bit 0, so selecting one selects the
  // other.
  if (param::IsStereoHalf(c)) return BitOfByte(gSelection.stereoInput, (c - STEREO_HALF_FIRST) % 8);
  return 0;
}

void SetInputChannelSelected(int c, int on) {
  if (c >= 0 && c < INPUT_MONO_CHANNELS) SetBitOf(gSelection.inputSet, c, on);
  else if (param::IsStereoHalf(c)) SetBitOfByte(gSelection.stereoInput, (c - STEREO_HALF_FIRST) % 8, on);
}

int IsOutputChannelSelected(int c) {
  if (c == kAll)
    return AnyByte(gSelection.outputMixes) || AnyByte(gSelection.outputMatrices) || gSelection.outputStereo != 0;
  if (param::IsMixOutput(c)) return BitOf(gSelection.outputMixes, c);
  if (param::IsMatrixOutput(c)) return BitOf(gSelection.outputMatrices, c - OUTPUT_MATRIX_FIRST);
  if (c >= kOutputStereoFirst && c < kOutputStereoEnd) return BitOfByte(gSelection.outputStereo, c - kOutputStereoFirst);
  return 0;
}

void SetOutputChannelSelected(int c, int on) {
  if (param::IsMixOutput(c)) SetBitOf(gSelection.outputMixes, c, on);
  else if (param::IsMatrixOutput(c)) SetBitOf(gSelection.outputMatrices, c - OUTPUT_MATRIX_FIRST, on);
  else if (c >= kOutputStereoFirst && c < kOutputStereoEnd) SetBitOfByte(gSelection.outputStereo, c - kOutputStereoFirst, on);
}

int IsInputPairSelected(int c) {
  if (c == kAll) return AnyByte(gSelection.pairSet1) || AnyByte(gSelection.pairSet2) || gSelection.stereoPair != 0;
  // Halving gives both channels of a pair the same bit: 6 and 7 are bit 3.
  if (c >= 0 && c < kPairSet1Channels) return BitOf(gSelection.pairSet1, c / 2);
  // The second set counts its pairs from channel 48, so channels 50 and 51 are bit 1.
  if (c >= kPairSet2First && c < INPUT_MONO_CHANNELS) return BitOf(gSelection.pairSet2, (c - kPairSet2First) / 2);
  if (param::IsStereoHalf(c)) return BitOfByte(gSelection.stereoPair, c % 8);
  return 0;
}

void SetInputPairSelected(int c, int on) {
  if (c >= 0 && c < kPairSet1Channels) SetBitOf(gSelection.pairSet1, c / 2, on);
  else if (c >= kPairSet2First && c < INPUT_MONO_CHANNELS) SetBitOf(gSelection.pairSet2, (c - kPairSet2First) / 2, on);
  else if (param::IsStereoHalf(c)) SetBitOfByte(gSelection.stereoPair, c % 8, on);
}

int IsPatchPortSelected(int c) {
  // The pick belongs to the port, not the channel. Two channels patched to the same port share one
  // bit, and repatching a channel changes what it answers. Port 70 is bit 6 of word 2.
  const int port = PatchedPort(c);
  return port >= 0 ? (gSelection.patchPorts[port / 32] >> (port % 32)) & 1 : 0;
}

void SetPatchPortSelected(int c, int on) {
  const int port = PatchedPort(c);
  if (port < 0) return;
  uint32_t& word = gSelection.patchPorts[port / 32];
  word = on ? word | 1u << (port % 32) : word & ~(1u << (port % 32));
}

int NormalizeInputChannelPairs() {
  // The results are joined with &=, which does not short-circuit, so every pair is still visited
  // after one has been cleared. The other normalize functions rely on this too.
  bool clean = true;
  for (int e = 0; e < INPUT_MONO_CHANNELS; e += 2)
    clean &= NormalizePair(IsInputChannelPaired(e), e, IsInputChannelSelected, SetInputChannelSelected);
  return clean;
}

int NormalizeOutputChannelPairs() {
  bool clean = true;
  for (int e = 0; e < OUTPUT_STEREO_FIRST; e += 2)
    clean &= NormalizePair(IsOutputChannelPaired(e), e, IsOutputChannelSelected, SetOutputChannelSelected);
  return clean;
}

int NormalizeOutputPairSelection() {
  bool clean = true;
  const auto mixGet = [](int m) { return IsCopySendSelected(1, m); };
  const auto mixSet = [](int m, int on) { SetCopySendSelected(1, m, on); };
  for (int e = 0; e < MIX_COUNT; e += 2) clean &= NormalizePair(IsOutputChannelPaired(e), e, mixGet, mixSet);
  // Matrix picks sit in set 0 and mix picks in set 1. The sets count matrices from 0, while the
  // pairing test below wants an output number.
  const auto matrixGet = [](int k) { return IsCopySendSelected(0, k); };
  const auto matrixSet = [](int k, int on) { SetCopySendSelected(0, k, on); };
  for (int k = 0; k < MATRIX_COUNT; k += 2)
    clean &= NormalizePair(IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + k), k, matrixGet, matrixSet);
  return clean;
}

int NormalizeGeqLinkSelection() {
  bool clean = true;
  // These bits are also the input pairs of channels 48-95, so this may run only while the field
  // holds GEQ picks; otherwise it would clear input pairs.
  const auto get = [](int g) { return BitOf(gSelection.pairSet2, g); };
  const auto set = [](int g, int on) { SetBitOf(gSelection.pairSet2, g, on); };
  for (int e = 0; e < GEQ_COUNT; e += 2) clean &= NormalizePair(IsGeqLinked(e), e, get, set);
  return clean;
}

// ---- Unit paste --------------------------------------------------------------------------

namespace {
constexpr int kInputNameBase = 912, kOutputNameBase = 2192, kSlotNameStride = 128;
constexpr int kInputSlots = 10;
constexpr int kAnalogCardNameBytes = 16, kDigitalCardNameBytes = 32, kNameSize = 4;
constexpr int kCardsPerSlot = 8, kCardsCopied = 4;
constexpr int kSecondHalfType = 8;
constexpr int kPortByteAt = 154, kPortSlotStride = 38, kPortsPerCard = 8;
constexpr int kPortBitsAt = 528, kPortBitsSlotStride = 4;
constexpr int kCardPositionLabel = 5, kCardPositionLabelTwo = 1;
constexpr uint8_t kTwoPortCard = 7;
}  // namespace

// The output names follow directly after the ten input slots, since 912 + 10 * 128 = 2192. For
// slot 2, card 1, port 3, an analog card gives 912 + 256 + 16 + 12 = 1196 and any other card 912 +
// 256 + 32 + 12 = 1212.
int UnitPortNameOffset(int slot, int card, int port, int cardModelId) {
  const int base = slot < kInputSlots ? kInputNameBase + kSlotNameStride * slot
                                      : kOutputNameBase + kSlotNameStride * (slot - kInputSlots);
  if (CardFlags(cardModelId) & CARD_FLAG_ANALOG_UNIT) return base + kAnalogCardNameBytes * card + kNameSize * port;
  // Four digital cards of 32 bytes already fill the 128 bytes of a slot, so cards 4-7 use the same
  // places as 0-3.
  const int c = card < kCardsCopied ? card : card - kCardsCopied;
  return base + kDigitalCardNameBytes * c + kNameSize * port;
}

void CopyUnitSlotPorts(int number, int slot, uint32_t portMask, uint8_t* destination, const uint8_t* source,
                       CLogFile* log) {
  if (slot < 0 || slot >= kInputSlots || !destination || !source) return;
  // The top bit of the type byte is ignored. With this type the slot's cards are looked up at
  // positions 4-7, while the port data below is still indexed by 0-3.
  const bool secondHalf = (source[UNIT_TYPES_AT + slot] & 0x7F) == kSecondHalfType;
  const int cardAt = UNIT_CARDS_AT + kCardsPerSlot * slot + (secondHalf ? kCardsCopied : 0);
  for (int c = 0; c < kCardsCopied; ++c) {
    const uint32_t ports = (portMask >> (8 * c)) & 0xFF;
    // Skipped before the card check, so a card with no selected port cannot raise a conflict.
    if (ports == 0) continue;
    const uint8_t card = source[cardAt + c];
    // Another card on the other side, or a card that does not fit a digital unit.
    if (destination[cardAt + c] != card || CheckCardModelFlags(UNIT_RXZ3_IN_LOW, card) != 0) {
      // Bits are only added here, so findings from earlier slots remain until the caller clears
      // the flags.
      CurrentSelection().PasteResultFlags |= 1u << FINDING_CARD_TYPE;
      const int label = c + (card == kTwoPortCard ? kCardPositionLabelTwo : kCardPositionLabel);
      LogPairConflict(log, 0, number, slot + 1, label, 1u << FINDING_CARD_TYPE);
      // A conflict drops this card only; the remaining cards of the slot are still copied.
      continue;
    }
    for (int p = 0; p < kPortsPerCard; ++p) {
      if (!(ports & (1u << p))) continue;
      // Slot 1, card 2, port 3 gives 154 + 38 + 16 + 3 = 211.
      const int byteAt = kPortByteAt + kPortSlotStride * slot + kPortsPerCard * c + p;
      destination[byteAt] = source[byteAt];
      const int bitsAt = kPortBitsAt + kPortBitsSlotStride * slot + c;
      // One byte holds a bit for each port of the card, so only bit p is taken over and the
      // unselected ports keep the destination's bits.
      destination[bitsAt] = static_cast<uint8_t>((destination[bitsAt] & ~(1u << p)) | (source[bitsAt] & (1u << p)));
      const int nameAt = UnitPortNameOffset(slot, c, p, card);
      std::copy_n(source + nameAt, kNameSize, destination + nameAt);
    }
  }
}
