#pragma once
// The remote control link in the program: the port manager and both threads for the store's
// start-up and shut-down, and the remote marks the connection, scene and file operations ask
// for. Without a started link (tests that never start one) the marks do nothing.
#include <cstdint>
#include <memory>

#include "data/store/startup_hooks.h"

class RemoteLink;

class ProgramRemoteLink : public RemoteLinkHooks {
 public:
  ProgramRemoteLink();
  ~ProgramRemoteLink() override;
  void Start(CSystemData& sd) override;
  void Stop(CSystemData& sd, unsigned waitMs) override;
  void ShowSetupDialog(CSystemData& sd) override;
  void HideSetupDialog(CSystemData& sd) override;

 private:
  std::unique_ptr<RemoteLink> link_;
};

// The remote part of the sync services.
bool ProgramRemoteResyncing();
void ProgramStartRemoteHoldTimer();
void ProgramMarkRemoteAll();
void ProgramMarkRemoteMirroredState();
void ProgramMarkRemoteScene(CSystemData& sd, int scene, bool on, bool title);
void ProgramMarkRemoteGain(CSystemData& sd);
void ProgramMarkRemoteScenesAll(bool on);
// Change marking: every write landing in an image, the Engine Setup CUE writes and the
// console's pair events.
void ProgramRemoteNoteAreaWrite(CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length);
void ProgramRemoteNoteCueWrite(CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length);
void ProgramRemotePairEvent(CSystemData& sd, int outputSide, int channel);
