#pragma once
// Fader start: a watched input fader moved up from the bottom (start) or back to it (end)
// sends the transport command its record names. The view keeps the last level of each of the
// 112 watched faders; only while the simulation stands in for the console does an edge send
// anything (the console detects its own otherwise).
#include <array>
#include <cstddef>
#include <cstdint>

class CUserKeysPane;

constexpr int FADER_WATCH_COUNT = 112;

struct FaderWatchRow {
  uint32_t firstWatch;
  uint32_t firstAddress;
  uint32_t lastAddress;
};
// Scene fader bytes of the watched inputs, ended by a row whose first field is 0xFFFFFFFF.
extern const std::array<FaderWatchRow, 7> FaderWatchTable;

class CFaderStart {
 public:
  explicit CFaderStart(CUserKeysPane& outputs);

  // One fader's new level: an edge against the kept level drives its outputs.
  void CheckFaderStart(int watch, int level);
  // Every watched fader compared with the Scene image (after recalls and downloads).
  void RescanFaderLevels();
  // The Scene image's levels taken as the new reference, without detection.
  void SnapshotFaderLevels();
  // The watch index of a Scene fader byte, -1 for any other address.
  static int WatchIndexOf(int sceneAddress);
  int Level(int watch) const { return m_FaderLevels[static_cast<size_t>(watch)]; }

 private:
  CUserKeysPane& m_Outputs;
  std::array<uint8_t, FADER_WATCH_COUNT> m_FaderLevels{};
};
