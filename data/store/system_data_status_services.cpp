// Small services of the store that belong to no area: stepping the selected channel, the channel order of the pair mode and the comparison of a
// unit or patch library entry with the units an engine reports.
#include <array>
#include <cstring>

#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"

namespace {

// One side's channel range: its sections, and the bank step by where the selection stands.
struct ChannelSide {
  int count;
  std::array<int, 4> sectionStarts;   // padded with `count`
  int stereoStart;                    // the last section before the end
  int bankLow;                        // bank step below the stereo section
  int bankHigh;                       // bank step inside it
};
constexpr ChannelSide kInputSide{112, {0, 96, 112, 112}, 96, 12, 8};
constexpr ChannelSide kOutputSide{76, {0, 48, 72, 76}, 72, 12, 2};

// From 0 a bank down lands in the stereo section, from its start a bank down leaves it.
int BankStep(const ChannelSide& side, int from, bool up) {
  if (from == 0) return up ? side.bankLow : -side.bankHigh;
  if (from < side.stereoStart) return up ? side.bankLow : -side.bankLow;
  if (from == side.stereoStart) return up ? side.bankHigh : -side.bankLow;
  return up ? side.bankHigh : -side.bankHigh;
}

constexpr int kPairedChannels = 96;

// A unit or patch library record keeps the unit configuration as the Unit area does.
constexpr int kCardBytesPerSlot = SLOT_HEADER_SIZE;
constexpr int kHalfCardBytes = SLOT_HEADER_SIZE / 2;
constexpr int kUnitTypeMask = 0x7F;

}  // namespace

void CSystemData::StepSelectedChannel(int isOutput, int delta, int byBank) {
  if (delta == 0) return;
  const ChannelSide& side = isOutput ? kOutputSide : kInputSide;
  const int address = isOutput ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT;
  const int old = GetConsoleSetupByte(address, 0);
  const bool up = delta > 0;
  int next = old + (byBank ? BankStep(side, old, up) : (up ? 1 : -1));
  // A step never jumps over the start of a section: it stops there.
  for (int start : side.sectionStarts) {
    if ((up && old < start && start < next) || (!up && next < start && start < old)) {
      next = start;
      break;
    }
  }
  if (next < 0) next += side.count;
  if (next >= side.count) next -= side.count;
  if (next != old) SetConsoleSetupByte(address, next, 0);
}

int CSystemData::MapChannelOrder(int channel) const {
  if (channel < 0 || channel >= INPUT_CHANNELS) return -1;
  if (GetCommonSetupByte(CM_PAIR_MODE) == 0 || channel >= kPairedChannels) return channel;
  return channel % 2 == 0 ? channel / 2 : kPairedChannels / 2 + channel / 2;
}

int CSystemData::IsLibraryEntryConflicting(int engine, int isUnit, int n) const {
  const int kind = isUnit ? kLibraryKindUnit : kLibraryKindPatch;
  if (!m_pLibMemory || n < 0 || n >= static_cast<int>(kIndexedLibraryEntries) || engine < 0 || engine >= ENGINE_COUNT)
    return 0;
  const uint8_t* directory = IndexRegionOf(kind).Record(m_pLibMemory.get(), static_cast<size_t>(n));
  if (directory[kLibraryStatusAt] == kStatusBuiltIn) return 0;
  const uint8_t* record = DataRegionOf(kind).Record(m_pLibMemory.get(), static_cast<size_t>(n));
  for (int i = 0; i < UNIT_SLOTS; ++i) {
    const int detected = GetUnitSlotState(i, engine);
    if (detected == UNIT_TYPE_NONE) continue;
    if (!IsSameUnitClass(record[UNIT_TYPES_AT + i] & kUnitTypeMask, detected)) return 1;
    // A half-width unit fills one half of the card bytes: the first for 5 and 7, the last
    // for 6 and 8.
    int first = 0;
    int count = kCardBytesPerSlot;
    if (detected == 5 || detected == 7) count = kHalfCardBytes;
    if (detected == 6 || detected == 8) first = kHalfCardBytes, count = kHalfCardBytes;
    const uint8_t* stored = record + UNIT_CARDS_AT + kCardBytesPerSlot * i + first;
    const uint8_t* cards = m_abyEngineStatus[engine] + STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * i + STATUS_SLOT_HEADER + first;
    if (std::memcmp(stored, cards, static_cast<size_t>(count)) != 0) return 1;
  }
  return 0;
}
