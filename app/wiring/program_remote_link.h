#pragma once
// The remote control link in the program: the port manager and both threads for the store's
// start-up and shut-down, and the remote marks the connection, scene and file operations ask
// for. Without a started link (tests that never start one) the marks do nothing.
#include <memory>

#include "data/store/startup_hooks.h"

class RemoteLink;

class ProgramRemoteLink : public RemoteLinkHooks {
 public:
  ProgramRemoteLink();
  ~ProgramRemoteLink() override;
  void Start(CSystemData& sd) override;
  void Stop(CSystemData& sd, unsigned waitMs) override;

 private:
  std::unique_ptr<RemoteLink> link_;
};

// The remote part of the sync services.
bool ProgramRemoteResyncing();
void ProgramStartRemoteHoldTimer();
void ProgramMarkRemoteAll();
void ProgramMarkRemoteAfterReload();
void ProgramMarkRemoteScene(CSystemData& sd, int scene, bool on, bool title);
void ProgramMarkRemoteGain(CSystemData& sd);
void ProgramMarkRemoteScenesAll(bool on);
