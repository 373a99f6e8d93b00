/*
 * Answers the skin host's questions from public fields, so a test describes a situation by
 * assigning to them before the controls ask. The meter image is private and guarded by a lock, and
 * the wake events are atomic pointers, because meter threads use them while the test runs. The
 * other fields have no guard: set them while no thread is reading them.
 */
#pragma once
// A skin host with a data store the test sets: link state, meter image, Console Setup bytes
// and pairs. It starts as the plain host does: offline, meters off, every channel single.
#include <array>
#include <cstring>
#include <mutex>
#include <set>

#include "controls/base/skin_host.h"

class StoreHost : public SkinHost {
 public:
  bool IsOffline() const override { return offline; }
  // Being offline is enough; the flag matters only when offline is false.
  bool IsVirtualCmuActive() const override { return offline || virtualCmu; }
  int OwnId() const override { return ownId; }
  bool MeterRequestOn() const override { return meterRequest; }
  int MeterInterval() const override { return meterInterval; }
  int BusyFlags() const override { return busy; }
  // The address is not checked: it must be 0 to 415 here and 0 to 63 in the common setup.
  uint8_t GetConsoleSetupByte(int address) const override { return consoleSetup[static_cast<size_t>(address)]; }
  uint8_t GetCommonSetupByte(int address) const override { return commonSetup[static_cast<size_t>(address)]; }
  // Channels from 96 up count as paired whatever the set holds; for outputs the limit is 72.
  bool IsInputChannelPaired(int ch) const override { return ch >= 96 || pairedInputs.count(ch); }
  // The mask keeps the index inside the 128 entries: channel 130 reads entry 2.
  int GetInputPairMode(int ch) const override { return inputModes[static_cast<size_t>(ch & 127)]; }
  bool GetInputGainAdjust(int ch) const override { return gainAdjust.count(ch) != 0; }
  bool IsOutputChannelPaired(int ch) const override { return ch >= 72 || pairedOutputs.count(ch); }
  // The caller's buffer must hold METER_IMAGE_BYTES. The lock keeps a byte from changing halfway
  // through the copy.
  void CopyMeterImage(uint8_t* out) const override {
    std::lock_guard lock(meterLock);
    std::memcpy(out, meterImage.data(), meterImage.size());
  }
  void SetMeterByte(int index, uint8_t value) {
    std::lock_guard lock(meterLock);
    meterImage[static_cast<size_t>(index)] = value;
  }
  void SetLevelMeterEntry(int slot, const LevelMeterEntry& e) override { levelEntries[static_cast<size_t>(slot)] = e; }
  void SetGeqMeterEntry(int slot, bool live, uint16_t base) override { geqEntries[static_cast<size_t>(slot)] = {live, base}; }
  void PublishMeterWakeEvent(MeterThreadKind kind, plat::Event* event) override {
    wakeEvents[static_cast<size_t>(kind)].store(event);
  }
  void Wake(MeterThreadKind kind) {
    // Loaded once, so the pointer tested is the one used; before an event is published this does
    // nothing.
    if (plat::Event* e = wakeEvents[static_cast<size_t>(kind)].load()) e->Set();
  }

  bool offline = true;
  bool virtualCmu = false;
  int ownId = 2;
  bool meterRequest = false;
  int meterInterval = 60;
  int busy = 0;
  std::array<uint8_t, 416> consoleSetup{};
  std::array<uint8_t, 64> commonSetup{};
  std::set<int> pairedInputs;
  std::array<int, 128> inputModes{};
  std::set<int> gainAdjust;
  std::set<int> pairedOutputs;
  std::array<LevelMeterEntry, 280> levelEntries{};
  std::array<std::pair<bool, uint16_t>, 2> geqEntries{};
  std::array<std::atomic<plat::Event*>, 2> wakeEvents{};

 private:
  // Mutable because CopyMeterImage is const and still has to lock.
  mutable std::mutex meterLock;
  std::array<uint8_t, METER_IMAGE_BYTES> meterImage{};
};
