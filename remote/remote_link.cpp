/*
 * Runs the remote console link as two state machines, one per thread, that meet in shared atomics.
 * The receive side opens its port, identifies the console, waits for link mode and then reads
 * messages; the transmit side opens its port, waits for link mode, plays the re-synchronise
 * sequence and then sends marked changes one message at a time. Link mode goes up when both status
 * bits are set. Other threads steer the two through request words, which a loop looks at after
 * finishing its current step, and through the device names kept under a lock.
 */
#include "remote/remote_link.h"

#include <cstring>

#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/sys/sync.h"
#include "remote/midi_port_manager.h"
#include "remote/remote_messages.h"
#include "remote/remote_models.h"
#include "remote/remote_receive_map.h"
#include "sim/answers.h"
#include "sim/program_simulation.h"

namespace {

constexpr int kRemoteLinkUp = 1;
constexpr uint32_t kRemoteInputRetryMs = 1000;
constexpr uint32_t kRemoteOutputRetryMs = 200;
constexpr uint32_t kRemoteReconnectMs = 1000;
constexpr uint32_t kRemoteIdlePollMs = 50;
constexpr uint32_t kRemoteReplyWindowMs = 1000;
constexpr int64_t kRemoteHoldTimerMs = 30000;
constexpr int kRemoteReplyLength = 14;
constexpr uint8_t kRemoteIdentityRequest[] = {0xF0, 0x43, 0x30, 0x3E, 0x7F, 0x01, 0x04, 0x00, 0x00, 0xF7};
constexpr uint8_t kRemoteModelCheckRequest[] = {0xF0, 0x43, 0x30, 0x3E, 0x7F, 0x01, 0x02, 0x00, 0x00, 0xF7};
constexpr uint8_t kRemoteIdentityReplyHead[] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x04};
constexpr uint8_t kRemoteModelCheckReplyHead[] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x02};
// Both replies carry their code in the next-to-last of their 14 bytes.
constexpr int kRemoteReplyCodeAt = 12;

std::atomic<RemoteLink*> gCurrentRemoteLink{nullptr};

// The steady clock does not follow changes of the system time, so the hold window keeps its
// length.
int64_t RemoteNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The field is a plain integer in the store, and the transmit thread reads it while others write
// it; both sides therefore go through atomic_ref.
void StoreRemoteMachine(CSystemData& sd, int machine) {
  std::atomic_ref<int32_t>(sd.m_nRemoteMachine).store(machine);
}

}  // namespace

RemoteLink* CurrentRemoteLink() { return gCurrentRemoteLink.load(); }

// The write function captures this, so the link must stay at the address where it was built. The
// names are copied without the lock because no thread runs yet.
RemoteLink::RemoteLink(CSystemData& sd, std::unique_ptr<MidiPortManager> ports)
    : sd_(sd),
      ports_(std::move(ports)),
      writeNow_([this](const uint8_t* bytes, uint32_t length) { ports_->WriteMessage(bytes, length); }),
      m_strRemoteDeviceIn(sd.m_strRemoteMidiIn),
      m_strRemoteDeviceOut(sd.m_strRemoteMidiOut) {}

RemoteLink::~RemoteLink() { Stop(0); }

// The link is published and the receive map installed before the threads exist, so neither thread
// can run ahead of them.
void RemoteLink::Start() {
  gCurrentRemoteLink = this;
  InstallRemoteReceiveMap();
  receive_.Start([this] { ReceiveLoop(); });
  transmit_.Start([this] { TransmitLoop(); });
}

void RemoteLink::Stop(unsigned waitMs) {
  {
    // Under the lock, so that a thread between its check and its wait cannot miss the wake.
    std::lock_guard<std::mutex> lock(names_);
    // Nothing sets this back, so a stopped link cannot be started again.
    stopping_ = true;
  }
  wake_.notify_all();
  receive_.Join(waitMs);
  transmit_.Join(waitMs);
  // A thread notices the end only between steps; the ports close once neither uses them.
  receive_.Join(plat::kInfinite);
  transmit_.Join(plat::kInfinite);
  CloseRemoteMidiIn();
  CloseRemoteMidiOut();
  RemoteLink* self = this;
  // Clears the pointer only if it still names this link; another link started in the meantime
  // stays current.
  gCurrentRemoteLink.compare_exchange_strong(self, nullptr);
}

// The program's shut-down flag ends both threads after their current step; Stop ends them too.
bool RemoteLink::Ending() const { return stopping_.load() || gbProgramStop.load() != 0; }

// Sleeps the whole pause in one wait that Stop cuts short.
void RemoteLink::Pause(uint32_t ms) const {
  // A newly chosen device also signals wake_, but the condition tests only for the end, so the
  // thread sleeps on and takes up the new device after the pause.
  std::unique_lock<std::mutex> lock(names_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Ending(); });
}

void RemoteLink::WaitForDeviceName(RemoteSide side) const {
  // Only a reference is taken here; the string itself is read in the wait condition, which runs
  // with the lock held.
  const std::string& name = side == RemoteSide::Input ? m_strRemoteDeviceIn : m_strRemoteDeviceOut;
  std::unique_lock<std::mutex> lock(names_);
  wake_.wait(lock, [&] { return Ending() || !name.empty(); });
}

std::string RemoteLink::InputDeviceName() const {
  std::lock_guard<std::mutex> lock(names_);
  return m_strRemoteDeviceIn;
}

std::string RemoteLink::OutputDeviceName() const {
  std::lock_guard<std::mutex> lock(names_);
  return m_strRemoteDeviceOut;
}

// The name is stored before the request is raised, so the thread acting on the request finds the
// new name. The wake is for a thread that sleeps because no name was configured.
void RemoteLink::SetInputDevice(const std::string& name, int index) {
  {
    std::lock_guard<std::mutex> lock(names_);
    m_strRemoteDeviceIn = name;
  }
  // For information only: the port is looked up by name, and OpenRemoteSide overwrites this with
  // the index it found.
  m_nRemoteInIndex = index;
  m_nRemoteInRequest = REMOTE_REQUEST_RECONNECT;
  wake_.notify_all();
}

void RemoteLink::SetOutputDevice(const std::string& name, int index) {
  {
    std::lock_guard<std::mutex> lock(names_);
    m_strRemoteDeviceOut = name;
  }
  m_nRemoteOutIndex = index;
  m_nRemoteOutRequest = REMOTE_REQUEST_RECONNECT;
  wake_.notify_all();
}

void RemoteLink::StartHoldTimer() { m_RemoteHoldUntilMs = RemoteNowMs() + kRemoteHoldTimerMs; }

// With the timer started at 5000 ms, the model's hold-off applies up to 34999 ms, and from 35000
// ms on the result is 0.
uint32_t RemoteLink::HoldOffMs() const {
  return RemoteNowMs() < m_RemoteHoldUntilMs.load() ? RemoteModel(m_nRemoteModel.load()).holdOffMs : 0;
}

void RemoteLink::MarkAll() { dirty_.MarkAll(ReadRemoteAssign(sd_), true); }

void RemoteLink::MarkMirroredState() { dirty_.MarkMirroredState(ReadRemoteAssign(sd_), REMOTE_GLOBAL_RECALL_BITS); }

// Does nothing unless link mode is up.
void RemoteLink::PressRemoteKey() {
  if (sd_.m_nRemoteMode.load() != kRemoteLinkUp) return;
  if (!Offline()) {
    ports_->ClearInputQueue();
    m_bRemoteOffline = 1;
    m_nRemoteInRequest = REMOTE_REQUEST_OFFLINE;
    // The restart puts the transmit thread back at the first step of the re-synchronise sequence.
    // Nothing is sent while offline, so the sequence runs once the key brings the link back.
    m_nRemoteOutRequest = REMOTE_REQUEST_RESTART;
    return;
  }
  sd_.StartRemoteResync();
  // Drops what is still queued from the offline time, so it is not applied as a fresh change.
  ports_->ClearInputQueue();
  StoreRemoteMachine(sd_, m_nRemoteModel.load());
  MarkAll();
  // Cleared last: the transmit thread starts sending as soon as it sees this, and by then the
  // machine and the marks must be in place.
  m_bRemoteOffline = 0;
}

bool RemoteLink::ReSynchronize() {
  if (sd_.m_nRemoteMode.load() != kRemoteLinkUp) return false;
  const bool wasOffline = Offline();
  if (wasOffline) {
    StoreRemoteMachine(sd_, m_nRemoteModel.load());
    m_bRemoteOffline = 0;
    sd_.PostToView(WMU_REMOTE_STATE, 1, 0);
  } else {
    m_nRemoteOutRequest = REMOTE_REQUEST_RESTART;
  }
  StartHoldTimer();
  MarkAll();
  return wasOffline;
}

// Both threads call this while they wait for link mode, so whichever sees both bits first raises
// it, no matter which port was ready first.
void RemoteLink::MarkRemoteConnected() {
  if (m_RemoteLinkStatus.load() == (REMOTE_STATUS_INPUT | REMOTE_STATUS_OUTPUT)) sd_.SetRemoteMode(kRemoteLinkUp);
}

// The flag is armed by the caller and cleared by the post, so a loop can call this on every pass
// and the view hears of the state once.
void RemoteLink::NotifyRemoteState(bool& flag, int state) {
  if (!flag) return;
  sd_.PostToView(WMU_REMOTE_STATE, static_cast<plat::WPARAM>(state), 0);
  flag = false;
}

// The exchange lets one caller do the closing, so Stop may call this after the thread has already
// closed the port.
void RemoteLink::CloseRemoteMidiIn() {
  if (m_bRemoteInOpen.exchange(false)) ports_->CloseInput();
}

void RemoteLink::CloseRemoteMidiOut() {
  if (m_bRemoteOutOpen.exchange(false)) ports_->CloseOutput();
}

// ---- what both threads do with their side ------------------------------------------------

bool RemoteLink::OpenRemoteSide(RemoteSide side, std::string& name) {
  const bool input = side == RemoteSide::Input;
  const uint32_t retryMs = input ? kRemoteInputRetryMs : kRemoteOutputRetryMs;
  // An empty name can only find entry 0, which never opens: there is nothing to retry until
  // a device is chosen.
  if (name.empty()) {
    WaitForDeviceName(side);
    name = input ? InputDeviceName() : OutputDeviceName();
    return false;
  }
  const int index = input ? ports_->FindInput(name) : ports_->FindOutput(name);
  // The name is read again because the user may have chosen another device during the pause.
  if (index <= 0) {
    Pause(retryMs);
    name = input ? InputDeviceName() : OutputDeviceName();
    return false;
  }
  // Zero means opened. After a failure the same name is tried again on the next pass.
  if ((input ? ports_->OpenInput(index) : ports_->OpenOutput(index)) != 0) {
    Pause(retryMs);
    return false;
  }
  (input ? m_nRemoteInIndex : m_nRemoteOutIndex) = index;
  (input ? m_bRemoteInOpen : m_bRemoteOutOpen) = true;
  // A newly opened output has received nothing yet, so the sequence starts from its first step.
  if (!input) m_RemoteResyncCursor = RemoteResyncCursor{};
  return true;
}

// The port and the link mode stay as they are; ReconnectRemoteSide closes the port before it comes
// here.
void RemoteLink::LeaveRemoteState(RemoteSide side, std::string& name) {
  const bool input = side == RemoteSide::Input;
  name = input ? InputDeviceName() : OutputDeviceName();
  (input ? m_nRemoteInRequest : m_nRemoteOutRequest) = 0;
  m_RemoteLinkStatus.fetch_and(~(input ? REMOTE_STATUS_INPUT : REMOTE_STATUS_OUTPUT));
  if (!input) m_RemoteResyncCursor = RemoteResyncCursor{};
}

int RemoteLink::ReconnectRemoteSide(RemoteSide side, bool linkDown, std::string& name, bool& notify) {
  if (side == RemoteSide::Input) {
    CloseRemoteMidiIn();
  } else {
    CloseRemoteMidiOut();
  }
  if (linkDown) {
    sd_.SetRemoteMode(0);
    // Offline outlasts the reconnection: the link may come up again, but nothing is sent until
    // PressRemoteKey or ReSynchronize clears this.
    m_bRemoteOffline = 1;
    // Arms the flag first, so the view is told even when the flag was already used up.
    notify = true;
    NotifyRemoteState(notify, 0);
  }
  // The request is cleared before the pause, so one raised during the pause is still there for the
  // next pass.
  LeaveRemoteState(side, name);
  Pause(kRemoteReconnectMs);
  return 1;
}

// ---- identification ----------------------------------------------------------------------

bool RemoteLink::WaitRemoteTraffic() {
  // Any message will do; its content is not looked at. Identification sends no request until
  // something has been heard.
  return ports_->ReadMessage(receiveBuffer_, REMOTE_RECEIVE_BUFFER_SIZE) > 0;
}

bool RemoteLink::ReadUntil(Clock::time_point end, int* length) {
  // The end is a fixed point in time, so unrelated messages do not stretch the window. It is
  // tested between reads, so the last read can run past it.
  while (Clock::now() < end) {
    if (Ending()) return false;
    *length = ports_->ReadMessage(receiveBuffer_, REMOTE_RECEIVE_BUFFER_SIZE);
    if (*length > 0) return true;
  }
  return false;
}

bool RemoteLink::WaitRemoteIdentityReply(int* model) {
  *model = 0;
  ports_->WriteMessage(kRemoteIdentityRequest, sizeof kRemoteIdentityRequest);
  const auto end = Clock::now() + std::chrono::milliseconds(kRemoteReplyWindowMs);
  int length = 0;
  while (ReadUntil(end, &length)) {
    if (length != kRemoteReplyLength ||
        std::memcmp(receiveBuffer_, kRemoteIdentityReplyHead, sizeof kRemoteIdentityReplyHead) != 0) {
      continue;
    }
    *model = RemoteModelByIdentity(receiveBuffer_[kRemoteReplyCodeAt]);
    // A reply whose code belongs to no known model leaves 0 here, and the wait goes on within the
    // same window.
    if (*model != 0) return true;
  }
  return false;
}

bool RemoteLink::CheckRemoteModel(int model) {
  ports_->WriteMessage(kRemoteModelCheckRequest, sizeof kRemoteModelCheckRequest);
  const auto end = Clock::now() + std::chrono::milliseconds(kRemoteReplyWindowMs);
  int length = 0;
  while (ReadUntil(end, &length)) {
    if (length == kRemoteReplyLength &&
        std::memcmp(receiveBuffer_, kRemoteModelCheckReplyHead, sizeof kRemoteModelCheckReplyHead) == 0) {
      // The first matching reply decides: a wrong code fails at once instead of waiting out the
      // window.
      return receiveBuffer_[kRemoteReplyCodeAt] == RemoteModel(model).checkCode;
    }
  }
  return false;
}

int RemoteLink::IdentifyRemoteMachine() {
  int model = 0;
  // The order matters, as the check needs the model that the identity reply gave. Any failure
  // returns state 2, so the next pass begins again with waiting for traffic.
  if (!WaitRemoteTraffic() || !WaitRemoteIdentityReply(&model) || !CheckRemoteModel(model)) return 2;
  m_nRemoteModel = model;
  {
    std::lock_guard lock(names_);
    m_strRemoteModelName = sd_.GetRemoteMachineName(model);
  }
  return 3;
}

std::string RemoteLink::ModelName() const {
  std::lock_guard lock(names_);
  return m_strRemoteModelName;
}

// ---- receive thread ----------------------------------------------------------------------

void RemoteLink::ParseReceived(int length) {
  RemoteParamRecord record;
  ParseRemoteMessage(receiveBuffer_, static_cast<size_t>(length), RemoteModel(m_nRemoteModel.load()).deviceByte, &record,
                     [](uint8_t origin) { SetRemoteOrigin(ProgramVirtualCmu(), origin); });
}

// States: 1 open the port, 2 identify the console, 3 wait for link mode, 4 read messages; 0 ends
// the thread.
void RemoteLink::ReceiveLoop() {
  std::string name = InputDeviceName();
  m_nRemoteInIndex = 0;
  std::memset(receiveBuffer_, 0, sizeof receiveBuffer_);
  int state = 1;
  bool notify = false;
  while (state != 0) {
    switch (state) {
      case 1:
        if (OpenRemoteSide(RemoteSide::Input, name)) state = 2;
        break;
      case 2:
        state = IdentifyRemoteMachine();
        // Set after the model is stored, so the link mode this bit helps to raise finds the model
        // known.
        if (state == 3) m_RemoteLinkStatus.fetch_or(REMOTE_STATUS_INPUT);
        break;
      case 3:
        if (sd_.m_nRemoteMode.load() != kRemoteLinkUp) {
          MarkRemoteConnected();
          Pause(1);
        } else {
          notify = true;
          state = 4;
        }
        break;
      case 4: {
        if (m_RemoteLinkStatus.load() == (REMOTE_STATUS_INPUT | REMOTE_STATUS_OUTPUT)) NotifyRemoteState(notify, 1);
        const int length = ports_->ReadMessage(receiveBuffer_, REMOTE_RECEIVE_BUFFER_SIZE);
        if (length > 0) {
          // Messages are read and dropped while offline, so a silent input is still noticed.
          if (!Offline()) ParseReceived(length);
          std::memset(receiveBuffer_, 0, static_cast<size_t>(length));
        } else {
          // A read without a message counts as a lost input. The request is taken further down in
          // this same pass, and the second flag tells the transmit thread to close its port too.
          m_nRemoteInRequest = REMOTE_REQUEST_RECONNECT;
          m_RemoteInLost = 1;
        }
        break;
      }
      default: break;
    }
    // What the MIDI threads noted reaches the user from here, never from their own threads.
    ports_->ReportPortFaults();
    // Tested before the requests, so the end does not wait for a reconnection and its pause.
    if (Ending()) {
      state = 0;
      continue;
    }
    const int request = m_nRemoteInRequest.load();
    if (request == REMOTE_REQUEST_RECONNECT) {
      state = ReconnectRemoteSide(RemoteSide::Input, true, name, notify);
    } else if (request == REMOTE_REQUEST_OFFLINE) {
      m_bRemoteOffline = 1;
      LeaveRemoteState(RemoteSide::Input, name);
      // The port stays open; with link mode still up, the next pass moves on to state 4 and keeps
      // reading.
      state = 3;
    }
  }
}

// ---- transmit thread ---------------------------------------------------------------------

void RemoteLink::TransmitLoop() {
  std::string name = OutputDeviceName();
  m_nRemoteOutIndex = 0;
  std::memset(transmitBuffer_, 0, sizeof transmitBuffer_);
  int state = 1;
  bool notify = false;
  while (state != 0) {
    // Sampled once per pass, so a message already being built still goes out after the link is
    // taken offline.
    const bool sending = sd_.m_nRemoteMode.load() == kRemoteLinkUp && !Offline();
    switch (state) {
      case 1:
        if (OpenRemoteSide(RemoteSide::Output, name)) {
          m_RemoteLinkStatus.fetch_or(REMOTE_STATUS_OUTPUT);
          state = 2;
        }
        break;
      case 2:
        if (sd_.m_nRemoteMode.load() != kRemoteLinkUp) {
          MarkRemoteConnected();
          Pause(1);
        } else {
          // Read here because the identification has stored the model by the time link mode is up.
          m_RemoteResyncPacing = RemoteModel(m_nRemoteModel.load()).resyncPacingMs;
          notify = true;
          state = 3;
        }
        break;
      case 3: {
        NotifyRemoteState(notify, 1);
        if (!sending) {
          Pause(kRemoteIdlePollMs);
          break;
        }
        const int machine = std::atomic_ref<int32_t>(sd_.m_nRemoteMachine).load();
        const int length = ResyncRemoteStep(m_RemoteResyncCursor, m_nRemoteModel.load(), machine, transmitBuffer_);
        // Length 0 ends the sequence. A step whose first byte is 0 writes nothing, and the next
        // pass continues without a pause.
        if (length == 0) {
          state = 4;
        } else if (transmitBuffer_[0] != 0) {
          ports_->WriteMessage(transmitBuffer_, static_cast<uint32_t>(length));
          Pause(m_RemoteResyncPacing.load());
        }
        break;
      }
      case 4: {
        if (!sending) {
          Pause(kRemoteIdlePollMs);
          break;
        }
        // Read anew for each message, so a changed assignment counts from the next message on.
        const RemoteAssign assign = ReadRemoteAssign(sd_);
        const RemoteTxContext context{sd_, assign, RemoteModel(m_nRemoteModel.load()).deviceByte, &marker_, &writeNow_};
        const int length = builders_.BuildNext(context, transmitBuffer_);
        if (length > 0) {
          ports_->WriteMessage(transmitBuffer_, static_cast<uint32_t>(length));
          // Outside the hold window this is 0 and messages follow each other without a pause.
          if (const uint32_t hold = HoldOffMs()) Pause(hold);
        } else {
          // Nothing is waiting. Marks do not wake this thread, so a new one can wait up to 50 ms.
          Pause(kRemoteIdlePollMs);
        }
        break;
      }
      default: break;
    }
    if (Ending()) {
      state = 0;
      continue;
    }
    const int request = m_nRemoteOutRequest.load();
    if (request == REMOTE_REQUEST_RECONNECT) {
      state = ReconnectRemoteSide(RemoteSide::Output, true, name, notify);
    } else if (request == REMOTE_REQUEST_RESTART) {
      // With the flag cleared, the sequence runs again without another link-up message to the
      // view.
      notify = false;
      LeaveRemoteState(RemoteSide::Output, name);
      state = 3;
    } else if (request == 0 && m_RemoteInLost.exchange(0) != 0) {
      // The input went silent: the output closes too and both look for the console again.
      state = ReconnectRemoteSide(RemoteSide::Output, false, name, notify);
    }
  }
}
