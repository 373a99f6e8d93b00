#pragma once
// The data store as the skin controls read it: the link state, the meter switch and image,
// Console Setup bytes and the pairs, and the meter registries and wake events the meter
// requests and the receive path use. The program's skin host derives from it.
#include "controls/base/skin_host.h"

class CSystemData;

class StoreSkinHost : public SkinHost {
 public:
  // Every reader answers the plain host's neutral state while no data store exists.
  bool IsOffline() const override;
  bool IsVirtualCmuActive() const override;
  int OwnId() const override;
  bool MeterRequestOn() const override;
  int MeterInterval() const override;
  int BusyFlags() const override;
  uint8_t GetConsoleSetupByte(int address) const override;
  uint8_t GetCommonSetupByte(int address) const override;
  bool IsInputChannelPaired(int channel) const override;
  int GetInputPairMode(int channel) const override;
  bool GetInputGainAdjust(int channel) const override;
  bool IsOutputChannelPaired(int channel) const override;
  const uint8_t* SceneImage() const override;
  plat::CriticalSection* ImageLock() const override;
  void CopyMeterImage(uint8_t* out) const override;
  void SetLevelMeterEntry(int slot, const LevelMeterEntry& entry) override;
  void SetGeqMeterEntry(int slot, bool live, uint16_t base) override;
  void PublishMeterWakeEvent(MeterThreadKind kind, plat::Event* event) override;
  void CollectMeterAddresses() override;
};

// Installs a store host for the life of the program (the program's own host, once it derives
// from StoreSkinHost, takes its place).
void InstallStoreSkinHost();
