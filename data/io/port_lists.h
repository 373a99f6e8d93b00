#pragma once
// The ports a user can pick, in display order, and how many patch words name each port.
// Rebuilt on the data-receive thread after Unit and Patch writes, read by the screens: each
// rebuild is published whole.
#include <array>
#include <cstdint>
#include <memory>

constexpr int INPUT_PORT_COUNT = 374;    // 320 unit ports, 54 internal ones
constexpr int OUTPUT_PORT_COUNT = 232;   // 192 unit ports, 40 internal ones
constexpr int INPUT_UNIT_PORTS = 320;
constexpr int OUTPUT_UNIT_PORTS = 192;
constexpr int PATCH_USE_PORTS = 400;
constexpr uint16_t PORT_NONE = 0xFFFF;

// Internal input ports.
constexpr int PORT_TWO_TRACK_FIRST = 320;   // 320-331
constexpr int PORT_EFFECT_RETURN_FIRST = 332;   // 332-347
constexpr int PORT_GEQ_RETURN_FIRST = 348;      // 348-371
constexpr int PORT_TALKBACK_FIRST = 372;        // 372-373
// Internal output ports.
constexpr int PORT_EFFECT_INPUT_FIRST = 192;    // 192-207, then the GEQ inputs 208-231

template <int N>
struct PortListTable {
  PortListTable() { ports.fill(PORT_NONE); }
  int count = 0;
  std::array<uint16_t, N> ports;
};
using InputPortTable = PortListTable<INPUT_PORT_COUNT>;
using OutputPortTable = PortListTable<OUTPUT_PORT_COUNT>;

struct PatchUseCounts {
  std::array<uint16_t, PATCH_USE_PORTS> counts{};
};

std::shared_ptr<const InputPortTable> InputPortList();
std::shared_ptr<const OutputPortTable> OutputPortList();
std::shared_ptr<const PatchUseCounts> InputPatchUseCounts();
std::shared_ptr<const PatchUseCounts> OutputPatchUseCounts();
// The use counts the patch library window fills from its edit record; its grids show them.
// UI thread only.
PatchUseCounts& LibraryInputPatchUseCounts();
PatchUseCounts& LibraryOutputPatchUseCounts();

// Rebuild from the configured and detected units and publish.
void BuildInputPortList();
void BuildOutputPortList();

// Count the patch words of a 1280-byte patch record into `counts` (400 counters).
void CountInputPatchUse(const uint8_t* record, uint16_t* counts);
void CountOutputPatchUse(const uint8_t* record, uint16_t* counts);
// The same over the store's Patch image, published as the program's counts.
void RecountInputPatchUse();
void RecountOutputPatchUse();

// Store `count` big-endian words of `value`.
void FillWordsBigEndian(uint8_t* dest, int value, int count);
