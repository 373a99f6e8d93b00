/*
 * Derives the selectable ports from the units and their cards, and counts how often patch words
 * hold a value. Each build fills a fresh table and publishes it, so a reader's copy doesn't change
 * under it. AddUnitPorts lists one unit's ports through LayoutOf and AddRange, and the build
 * functions then add the internal ports. The counts come from CountWords, run either on a record
 * the caller passes or on a copy of the store's Patch image.
 */
#include "data/io/port_lists.h"

#include <vector>

#include "data/io/io_images.h"
#include "data/io/published_table.h"
#include "data/io/unit_model.h"
#include "data/maps/patch_layout.h"

using namespace io;

namespace {

constexpr int kWideStride = 8;           // ports per card slot of a digital half
constexpr int kNarrowStride = 4;         // ports per card slot of an analog unit
constexpr int kTwoChannels = 2;

PublishedTable<InputPortTable> gInputPorts;
PublishedTable<OutputPortTable> gOutputPorts;
PublishedTable<PatchUseCounts> gInputCounts;
PublishedTable<PatchUseCounts> gOutputCounts;

template <int N>
void AddRange(PortListTable<N>& list, int first, int count) {
  // Ports beyond the table's N are dropped; entries past count keep PORT_NONE.
  for (int p = first; p < first + count && list.count < N; ++p) list.ports[list.count++] = static_cast<uint16_t>(p);
}

// The card slots a unit type lays out and the ports each owns.
struct CardLayout {
  int first;
  int count;
  int stride;
};

// Each layout spans 32 ports, as four slots of 8 or eight of 4. A type that matches neither half
// takes the eight-slot layout.
CardLayout LayoutOf(int type, int lowHalf, int highHalf) {
  if (type == lowHalf) return {0, 4, kWideStride};
  if (type == highHalf) return {4, 4, kWideStride};
  return {0, CARD_SLOTS_PER_UNIT, kNarrowStride};
}

// The ports of one unit: every card of the side adds the channels its flags give, never
// more than its card slot's own ports.
template <int N>
void AddUnitPorts(PortListTable<N>& list, int n, int isOutput) {
  const int slot = UnitSlot(n, isOutput);
  const int engine = SelectedEngine();
  const int high = isOutput ? UNIT_RXZ3_OUT_HIGH : UNIT_RXZ3_IN_HIGH;
  const int low = isOutput ? UNIT_RXZ3_OUT_LOW : UNIT_RXZ3_IN_LOW;
  int t = isOutput ? GetOutputUnitType(n) : GetInputUnitType(n);
  // A folded high half has its cards read from slots 0-3 instead of 4-7. Its port numbers don't
  // change, as they count from the layout's first slot.
  if (t == high && IsSlotHalfFolded(slot, engine) && GetUnitSlotState(slot, engine) != UNIT_TYPE_NONE) t = low;
  const CardLayout layout = LayoutOf(t, low, high);
  if (GetConsoleEngineLineFlag(n, isOutput)) return;
  const int sideFlag = isOutput ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
  for (int c = layout.first; c < layout.first + layout.count; ++c) {
    const int flags = CardFlags(isOutput ? GetOutputUnitCardType(n, c) : GetInputUnitCardType(n, c));
    if (!(flags & sideFlag)) continue;
    int channels = (flags & CARD_FLAG_FOUR_CHANNELS) ? 4 : 8;
    if (!isOutput && (flags & CARD_FLAG_TWO_CHANNELS)) channels = kTwoChannels;
    // Without this limit an eight-channel card in a slot of 4 would also list the next slot's
    // ports.
    if (channels > layout.stride) channels = layout.stride;
    // Card slot 5 in the high half of unit 2 starts at 32 * 2 + (5 - 4) * 8 = 72.
    AddRange(list, PORTS_PER_UNIT * n + (c - layout.first) * layout.stride, channels);
  }
}

void CountWords(const uint8_t* record, int first, int end, uint16_t* counts) {
  for (int i = 0; i < PATCH_USE_PORTS; ++i) counts[i] = 0;
  for (int a = first; a < end; a += 2) {
    const int value = GetWordBigEndian(record + a);
    // Words of 400 and up, such as 0xFFFF, are not counted; the test also keeps the index inside
    // the array.
    if (value < PATCH_USE_PORTS) ++counts[value];
  }
}

void RecountFromImage(PublishedTable<PatchUseCounts>& table, int first, int end) {
  const CSystemData* sd = Store();
  // With no store the counts published before stay in place.
  if (!sd) return;
  std::vector<uint8_t> record(PATCH_IMAGE_SIZE);
  sd->GetPatchStr(0, record.data(), static_cast<int>(record.size()));
  auto counts = std::make_shared<PatchUseCounts>();
  CountWords(record.data(), first, end, counts->counts.data());
  table.Publish(std::move(counts));
}

}  // namespace

std::shared_ptr<const InputPortTable> InputPortList() { return gInputPorts.Get(); }
std::shared_ptr<const OutputPortTable> OutputPortList() { return gOutputPorts.Get(); }
std::shared_ptr<const PatchUseCounts> InputPatchUseCounts() { return gInputCounts.Get(); }
std::shared_ptr<const PatchUseCounts> OutputPatchUseCounts() { return gOutputCounts.Get(); }

PatchUseCounts& LibraryInputPatchUseCounts() {
  static PatchUseCounts counts;
  return counts;
}

PatchUseCounts& LibraryOutputPatchUseCounts() {
  static PatchUseCounts counts;
  return counts;
}

void BuildInputPortList() {
  auto list = std::make_shared<InputPortTable>();
  for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) AddUnitPorts(*list, n, 0);
  AddRange(*list, PORT_TWO_TRACK_FIRST, PORT_EFFECT_RETURN_FIRST - PORT_TWO_TRACK_FIRST);
  // The talkback ports 372-373 go before the effect and GEQ returns 332-371, so the internal ports
  // are not in number order. At most 320 + 12 + 2 + 40 = 374 ports are added, which just fills the
  // table.
  AddRange(*list, PORT_TALKBACK_FIRST, INPUT_PORT_COUNT - PORT_TALKBACK_FIRST);
  AddRange(*list, PORT_EFFECT_RETURN_FIRST, PORT_TALKBACK_FIRST - PORT_EFFECT_RETURN_FIRST);
  gInputPorts.Publish(std::move(list));
}

void BuildOutputPortList() {
  auto list = std::make_shared<OutputPortTable>();
  for (int n = 0; n < OUTPUT_UNIT_SLOTS; ++n) AddUnitPorts(*list, n, 1);
  AddRange(*list, PORT_EFFECT_INPUT_FIRST, OUTPUT_PORT_COUNT - PORT_EFFECT_INPUT_FIRST);
  gOutputPorts.Publish(std::move(list));
}

void CountInputPatchUse(const uint8_t* record, uint16_t* counts) {
  // Runs on past the input sources, over the output inserts and special words, up to the output
  // ports.
  CountWords(record, PATCH_INPUT_SOURCES, PATCH_OUTPUT_PORTS, counts);
}
void CountOutputPatchUse(const uint8_t* record, uint16_t* counts) {
  // These words hold source channel ids, so a counter is indexed by source and not by output port.
  CountWords(record, PATCH_OUTPUT_PORTS, PATCH_END, counts);
}
void RecountInputPatchUse() { RecountFromImage(gInputCounts, PATCH_INPUT_SOURCES, PATCH_OUTPUT_PORTS); }
void RecountOutputPatchUse() { RecountFromImage(gOutputCounts, PATCH_OUTPUT_PORTS, PATCH_END); }

void FillWordsBigEndian(uint8_t* dest, int value, int count) {
  for (int i = 0; i < count; ++i) PutWordBigEndian(dest + 2 * i, value);
}
