// The simulated console's entries, as the link senders call them offline: byte 0 picks the
// entry (the message gets an area code the senders route to it), byte 1 says how many of the following bytes are the scene's pairing bytes (pair
// bits, LR-MONO and pan-mode fields of every channel kind, in the PC's scene and the
// simulation's), and the rest is the message. Every answer the simulation sends must carry
// as many bytes as its count byte says (the line's stand-in checks that), and the guards
// between the store's images must stay untouched.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "data/link/simulation_link.h"
#include "fuzz/fuzz_store.h"
#include "sim/program_simulation.h"

namespace {

// Each entry with the area code the senders route to it; those with a second engine's or
// console's image also take that code plus 16.
struct EntryRow {
  SimulationEntry SimulationEntries::*entry;
  AreaCode area;
  bool second;
};
constexpr EntryRow kEntries[] = {
    {&SimulationEntries::receiveScene, AREA_SCENE, true},
    {&SimulationEntries::receivePatch, AREA_PATCH, true},
    {&SimulationEntries::receiveUnit, AREA_UNIT, true},
    {&SimulationEntries::receiveName, AREA_NAME, true},
    {&SimulationEntries::receiveEngineSetup, AREA_ENGINE_SETUP, true},
    {&SimulationEntries::receiveConsoleSetup, AREA_CONSOLE_SETUP, true},
    {&SimulationEntries::receiveTracking, AREA_TRACKING, true},
    {&SimulationEntries::receiveCommonSetup, AREA_COMMON_SETUP, false},
    {&SimulationEntries::receiveEvent, AREA_EVENT, false},
};

// Where the scene keeps its pairing state: the pair bits, the LR-MONO fields and the
// pan-mode fields of each channel kind, six bytes each.
constexpr uint16_t kPairingBases[] = {2832, 4320, 6304, 7792, 9776, 9956, 19824,
                                      4314, 5802, 7786, 9274, 5808, 9280,
                                      2834, 4322, 6306, 7794, 5809, 9281};
constexpr size_t kPairingBytesEach = 6;
constexpr size_t kPairingBytes = std::size(kPairingBases) * kPairingBytesEach;

void SetPairingByte(size_t n, uint8_t value) {
  const size_t address = kPairingBases[n / kPairingBytesEach] + n % kPairingBytesEach;
  FuzzStore::Get().Store().m_abyScene[address] = value;
  for (VirtualCmuImage& engine : ProgramVirtualCmu().engines) engine.setA.Scene()[address] = value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore& f = FuzzStore::Get();
  f.Reset();
  if (size < 2) return 0;
  const EntryRow& row = kEntries[data[0] % std::size(kEntries)];
  const SimulationEntry entry = GetSimulationEntries().*row.entry;
  if (!entry) return 0;
  const size_t pairing = std::min({size_t{data[1]}, kPairingBytes, size - 2});
  for (size_t n = 0; n < pairing; ++n) SetPairingByte(n, data[2 + n]);

  // A whole message as the senders hand it over: the count byte agrees with what follows.
  const uint8_t* body = data + 2 + pairing;
  const size_t length = std::min<size_t>(size - 2 - pairing, LINK_MESSAGE_MAX_SIZE);
  if (length < LINK_HEADER_SIZE) return 0;
  std::vector<uint8_t> message(LINK_MESSAGE_MAX_SIZE);
  std::copy_n(body, length, message.begin());
  message[LINK_OFS_COUNT] = static_cast<uint8_t>(length - 1);
  // The operation is the input's; the area is one the senders hand this entry.
  const bool second = row.second && (message[LINK_OFS_TYPE] & AREA_SECOND_OFFSET) != 0;
  message[LINK_OFS_TYPE] = static_cast<uint8_t>((message[LINK_OFS_TYPE] & LINK_OP_MASK) | (row.area + (second ? AREA_SECOND_OFFSET : 0)));
  entry(message.data());
  f.Pump();
  f.CheckGuards();
  return 0;
}
