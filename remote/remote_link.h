#pragma once
// The remote control link's two threads and their state: the receive thread opens the remote
// MIDI input, identifies the remote console and hands each message to the parser; the
// transmit thread opens the output, sends the model's re-synchronise sequence and then the
// changes the dirty set holds. Link mode (CSystemData::m_nRemoteMode) is 1 while the console
// is identified on the input and the output is open.
//
// Every word here is atomic: requests are set by the UI thread and cleared by the thread they
// address, the link status bits by the thread owning each port.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sys/thread.h"
#include "remote/remote_change_marking.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_tx_builders.h"
#include "remote/resync_table.h"

class CSystemData;
class MidiPortManager;

constexpr int REMOTE_RECEIVE_BUFFER_SIZE = 1024;
constexpr int REMOTE_RECEIVE_BUFFERS = 40;
constexpr int REMOTE_SEND_BUFFER_SIZE = 2048;
constexpr int REMOTE_REQUEST_RECONNECT = 1;
constexpr int REMOTE_REQUEST_OFFLINE = 2;    // to the receive thread
constexpr int REMOTE_REQUEST_RESTART = 2;    // to the transmit thread: the re-synchronise again
constexpr uint32_t REMOTE_STATUS_INPUT = 1;  // the console is identified on the input
constexpr uint32_t REMOTE_STATUS_OUTPUT = 2; // the output is open

class RemoteLink {
 public:
  RemoteLink(CSystemData& sd, std::unique_ptr<MidiPortManager> ports);
  ~RemoteLink();
  RemoteLink(const RemoteLink&) = delete;
  RemoteLink& operator=(const RemoteLink&) = delete;

  void Start();
  // Ends both threads, waiting `waitMs` for each and then for as long as a thread still uses
  // the ports, and closes the ports.
  void Stop(unsigned waitMs);

  MidiPortManager& Ports() { return *ports_; }
  RemoteDirtySet& Dirty() { return dirty_; }
  RemoteChangeMarker& Marker() { return marker_; }

  // The function menu's REMOTE key: while the link is up, takes it offline or brings it
  // back online with everything marked for sending.
  void PressRemoteKey();
  // RE-SYNCHRONIZE of the setup dialog, with a console identified: an OFFLINE link goes ONLINE
  // with the identified model as REMOTE MACHINE (true), an ONLINE one runs its re-synchronise
  // sequence again; either way everything is sent again.
  bool ReSynchronize();
  // The option dialog chose another device: the thread closes its port and opens the new one.
  void SetInputDevice(const std::string& name, int index);
  void SetOutputDevice(const std::string& name, int index);
  std::string InputDeviceName() const;
  std::string OutputDeviceName() const;

  bool Offline() const { return m_bRemoteOffline.load() != 0; }
  int Model() const { return m_nRemoteModel.load(); }
  // The machine name of the model the identification found.
  std::string ModelName() const;
  uint32_t Status() const { return m_RemoteLinkStatus.load(); }
  // Change messages are paced by the model's hold-off for 30 s after this.
  void StartHoldTimer();
  uint32_t HoldOffMs() const;

  // Marks with the current assignment settings.
  void MarkAll();
  // After a reload or a scene recall: the buses and the global rows a recall changes.
  void MarkMirroredState();

 private:
  using Clock = std::chrono::steady_clock;
  bool Ending() const;
  void Pause(uint32_t ms) const;
  void ReceiveLoop();
  void TransmitLoop();
  int IdentifyRemoteMachine();
  bool WaitRemoteTraffic();
  bool WaitRemoteIdentityReply(int* model);
  bool CheckRemoteModel(int model);
  bool ReadUntil(Clock::time_point end, int* length);
  void MarkRemoteConnected();
  void NotifyRemoteState(bool& flag, int state);
  void CloseRemoteMidiIn();
  void CloseRemoteMidiOut();
  // The steps both threads take with their own side of the link.
  enum class RemoteSide { Input, Output };
  // Finds and opens the side's configured device; false after the retry pause when it is
  // not there or does not open (the name is read again when it was not found). With no name
  // configured it waits for one (or the stop) instead.
  bool OpenRemoteSide(RemoteSide side, std::string& name);
  void WaitForDeviceName(RemoteSide side) const;
  // Leaves the current state on a request: the request is taken, the side's status bit
  // cleared and the configured name read again.
  void LeaveRemoteState(RemoteSide side, std::string& name);
  // Closes the side's port so its thread looks for the device again after a pause; the new
  // state. `linkDown`: the link goes down and offline, and the view is told once.
  int ReconnectRemoteSide(RemoteSide side, bool linkDown, std::string& name, bool& notify);
  void ParseReceived(int length);

  CSystemData& sd_;
  std::unique_ptr<MidiPortManager> ports_;
  RemoteDirtySet dirty_;
  RemoteTransmitBuilders builders_{dirty_};
  RemoteChangeMarker marker_{dirty_};
  // What a builder sends ahead of its own messages goes straight to the output.
  RemoteWriteNow writeNow_;
  plat::Thread receive_;
  plat::Thread transmit_;
  std::atomic<bool> stopping_{false};

  // The configured device names, copied from the store's m_strRemoteMidiIn / Out (the
  // settings DEVICEIN and DEVICEOUT) and changed by the option dialog. Both threads sleep on
  // `wake_` under this lock; the stop and a newly chosen device wake them.
  mutable std::mutex names_;
  mutable std::condition_variable wake_;
  std::string m_strRemoteDeviceIn;
  std::string m_strRemoteDeviceOut;
  std::string m_strRemoteModelName;   // set by the identification, under names_ too

  // Set while received changes are not applied and nothing is sent.
  std::atomic<int32_t> m_bRemoteOffline{0};
  std::atomic<int32_t> m_nRemoteInRequest{0};
  std::atomic<int32_t> m_nRemoteOutRequest{0};
  std::atomic<int32_t> m_nRemoteModel{0};
  std::atomic<uint32_t> m_RemoteLinkStatus{0};
  std::atomic<int32_t> m_RemoteInLost{0};
  std::atomic<int32_t> m_nRemoteInIndex{0};
  std::atomic<int32_t> m_nRemoteOutIndex{0};
  std::atomic<bool> m_bRemoteInOpen{false};
  std::atomic<bool> m_bRemoteOutOpen{false};
  std::atomic<uint32_t> m_RemoteResyncPacing{50};
  std::atomic<int64_t> m_RemoteHoldUntilMs{0};
  RemoteResyncCursor m_RemoteResyncCursor;   // transmit thread only
  uint8_t receiveBuffer_[REMOTE_RECEIVE_BUFFER_SIZE] = {};
  uint8_t transmitBuffer_[REMOTE_SEND_BUFFER_SIZE + 1] = {};
};

// The link of the running program, nullptr when none is started.
RemoteLink* CurrentRemoteLink();
