#pragma once
// The running program as a whole-system load sees it: the data store's link state, the current
// scene's pairs, the card model table, and the store's lock for handing over the images.
#include "files/system_file/system_file_loader.h"

class CSystemData;

class DataStoreLoadHost : public sysfile::SystemFileLoadHost {
 public:
  explicit DataStoreLoadHost(CSystemData& store) : m_Store(store) {}

  bool IsOnline() const override;
  bool IsEngineOnlyMode() const override;
  int GetSelectedEngine() const override;
  bool IsInputChannelPaired(int channel) const override;
  bool IsInputPairLinked(int channel) const override;
  bool IsOutputChannelPaired(int output) const override;
  bool IsGeqLinked(int geq) const override;
  int CheckCardModelFlags(int useKind, int card) const override;
  void SetLoadedLastCue(int on) override;
  void SetLoadedSystem(uint8_t engineFlags, uint8_t engine) override;
  void ResetTransientState(int mode) override;
  void HandOverImages(const std::function<void()>& copy) override;
  void Trace(const std::string& line) override;

 private:
  CSystemData& m_Store;
};
