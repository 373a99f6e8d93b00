#pragma once
// The scene list's and the event list's view of the program: the data store's images and
// setters, the data files' library memory and directory file, the global paste and the
// remote link through the seams that own them.
#include "controls/lists/list_data_host.h"

class ProgramListDataHost : public ListDataHost {
 public:
  uint8_t* SceneDirectoryRecord(int scene) override;
  bool GetLibraryIndexEntry(uint8_t* out, int kind, int number) override;
  int SaveSceneDirectoryEntry(int scene) override;
  void MarkRemoteSceneDirty(int scene) override;
  int GetCommonSetupByte(int address) const override;
  int GetCommonSetupWord(int address) const override;
  void SetCommonSetupWord(int address, int value) override;
  void ResendCommonSetup(int address, int length) override;
  int GetConsoleSetupWord(int address) const override;
  void MarkCurrentSceneModified() override;
  void SendEventWord(int event, int value) override;
  const uint8_t* TcEventImage() const override;
};
