#pragma once
// What the simulated console needs of the PC side: the link flags it reads and the way out
// for its answers. The data store implements it over its own members and the bound
// interface library; tests implement it with a recording transport.
#include <cstdint>

#include <mutex>

#include "data/link/link_message.h"
#include "platform/sys/sync.h"

class VirtualCmuHost {
 public:
  virtual ~VirtualCmuHost() = default;

  virtual bool IsOffline() const = 0;
  // An interface line is open: answers can be handed to MessageSend.
  virtual bool IsLineOpen() const = 0;
  // The PC's own link id (2 on a console link, 18 on an engine link).
  virtual uint8_t OwnLinkId() const = 0;
  // The simulation answers in the console's place (offline, or an engine without console).
  virtual bool IsVirtualCmuActive() const = 0;
  // Online on an engine link with no console attached: answers go onto the line.
  virtual bool IsEngineOnlyMode() const = 0;
  // Hands one whole message (count byte first) to the interface library; 1 accepted,
  // 0 refused. The library may readdress the buffer in place.
  virtual int MessageSend(uint8_t* message, int length) = 0;
  // Asks the view to change the link mode (0, 2: go offline after a refused send).
  virtual void PostLinkMode(int mode, int reason) = 0;
  // One line of the handshake's trace, into the PC's data-load log.
  virtual void LogLoad(const char* line) = 0;
  // A message of the PC's own message pane (not the console's).
  virtual void ShowViewMessage(int message) = 0;
  // The lock under which the PC's images and cue records are changed from the outside.
  virtual std::unique_lock<plat::CriticalSection> LockStore() = 0;
  // The lock the receive thread writes the PC's images under. The simulation holds it through
  // every entry, since its handlers write those images in place.
  virtual plat::CriticalSection& ImageLock() = 0;
};

// The host of a simulation that nothing has been attached to: offline with no line, so
// every answer is dropped after the images have been changed.
class DetachedVirtualCmuHost : public VirtualCmuHost {
 public:
  bool IsOffline() const override { return true; }
  bool IsLineOpen() const override { return false; }
  uint8_t OwnLinkId() const override { return LINK_ID_PC_CONSOLE; }
  bool IsVirtualCmuActive() const override { return true; }
  bool IsEngineOnlyMode() const override { return false; }
  int MessageSend(uint8_t*, int) override { return 0; }
  void PostLinkMode(int, int) override {}
  void LogLoad(const char*) override {}
  void ShowViewMessage(int) override {}
  std::unique_lock<plat::CriticalSection> LockStore() override { return std::unique_lock(lock_); }
  plat::CriticalSection& ImageLock() override { return images_; }

 private:
  plat::CriticalSection lock_;
  plat::CriticalSection images_;
};
