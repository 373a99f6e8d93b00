#include "tests/support/jack_server.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/sys/midi_port.h"
#include "platform/sys/tick.h"

namespace testsupport {
namespace {

constexpr uint32_t kStartTimeoutMs = 10000;
// JACK keeps at most eight servers on a machine: a start that finds them all taken waits for
// one to end.
constexpr int kStartAttempts = 10;
constexpr uint32_t kRetryPauseMs = 1000;
constexpr uint32_t kStopTimeoutMs = 3000;
constexpr uint32_t kPollMs = 20;
constexpr uint32_t kClientOpenTimeoutMs = 1000;
constexpr const char* kShmFolder = "/dev/shm";

void Silent(const char*) {}

bool ChildExited(pid_t pid, int* status) { return waitpid(pid, status, WNOHANG) == pid; }

// libjack calls a client back on a socket named after the client alone, whatever its server:
// test processes that run side by side, each with its own server, give their clients names
// of their own. A device is named by its port, so the tests' device names stay.
std::string ProcessClientName(const std::string& name) { return name + "-" + std::to_string(getpid()); }

}  // namespace

namespace {

// The servers of this process that run: while one does, the MIDI device lists are read.
std::atomic<int> gRunningServers{0};

}  // namespace

JackServer::JackServer() {
  static std::atomic<int> counter{0};
  plat::SetMidiDevicesListed(++gRunningServers > 0);
  setenv("JACK_NO_START_SERVER", "1", 1);
  jack_set_error_function(&Silent);
  jack_set_info_function(&Silent);
  const std::string base = "vx4e-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  for (int attempt = 0; attempt < kStartAttempts && !ok_; ++attempt) {
    if (attempt > 0) plat::SleepMs(kRetryPauseMs);
    ok_ = Start(base + "-" + std::to_string(attempt));
  }
}

bool JackServer::Start(const std::string& name) {
  name_ = name;
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server goes when the test process goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("jackd", "jackd", "-S", "-n", name_.c_str(), "-d", "dummy", "-r", "48000", "-p", "256",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) {
    error_ = std::string("cannot fork for jackd: ") + std::strerror(errno);
    return false;
  }
  const std::string socketPath = std::string(kShmFolder) + "/jack_" + name_ + "_" + std::to_string(getuid()) + "_0";
  const uint32_t start = plat::TickCount();
  while (plat::TickElapsed(plat::TickCount(), start) < kStartTimeoutMs) {
    int status = 0;
    if (ChildExited(pid_, &status)) {
      pid_ = -1;
      error_ = "jackd exited at start (status " + std::to_string(status) + "); is jackd2 installed?";
      Stop();
      return false;
    }
    // A client open that fails on a server not yet listening can leave libjack's client state
    // half torn down (a later open then hangs): probe only once the server's socket is there.
    if (!std::filesystem::exists(socketPath)) {
      plat::SleepMs(kPollMs);
      continue;
    }
    jack_status_t jackStatus{};
    jack_client_t* probe = jack_client_open(ProcessClientName("vx4e-probe").c_str(), JackNoStartServer, &jackStatus);
    if (probe != nullptr) {
      jack_client_close(probe);
      return true;
    }
    plat::SleepMs(kPollMs);
  }
  error_ = "the private JACK server " + name_ + " did not come up within " + std::to_string(kStartTimeoutMs) + " ms";
  Stop();
  return false;
}

JackServer::~JackServer() {
  Stop();
  plat::SetMidiDevicesListed(--gRunningServers > 0);
}

void JackServer::Pause() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void JackServer::Resume() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

void JackServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const uint32_t start = plat::TickCount();
    while (!ChildExited(pid_, &status)) {
      if (plat::TickElapsed(plat::TickCount(), start) > kStopTimeoutMs) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      plat::SleepMs(kPollMs);
    }
    pid_ = -1;
  }
  // Sockets and semaphores of this server carry its name; shared files of JACK stay.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kShmFolder, error)) {
    if (entry.path().filename().string().find("_" + name_ + "_") != std::string::npos) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

JackMidiPeer::JackMidiPeer(const std::string& clientName, const std::string& inputPort,
                           const std::string& outputPort) {
  jack_status_t status{};
  // Right after a client of the same name closed, the server may refuse for a moment.
  const uint32_t start = plat::TickCount();
  while ((client_ = jack_client_open(ProcessClientName(clientName).c_str(), JackNoStartServer, &status)) == nullptr &&
         plat::TickElapsed(plat::TickCount(), start) < kClientOpenTimeoutMs) {
    plat::SleepMs(kPollMs);
  }
  if (client_ == nullptr) {
    ADD_FAILURE() << "cannot open the JACK client " << clientName << " (status " << status << ")";
    return;
  }
  in_ = jack_port_register(client_, inputPort.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  out_ = jack_port_register(client_, outputPort.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  jack_set_process_callback(client_, &JackMidiPeer::Process, this);
  if (in_ == nullptr || out_ == nullptr || jack_activate(client_) != 0) {
    ADD_FAILURE() << "cannot register and activate the MIDI ports of " << clientName;
    jack_client_close(client_);
    client_ = nullptr;
  }
}

JackMidiPeer::~JackMidiPeer() {
  if (client_ != nullptr) {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
}

void JackMidiPeer::Send(const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(m_);
  outgoing_.push_back(bytes);
}

bool JackMidiPeer::Receive(Event* event, uint32_t timeoutMs) {
  std::unique_lock lock(m_);
  if (!arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !received_.empty(); })) {
    return false;
  }
  *event = std::move(received_.front());
  received_.pop_front();
  return true;
}

void JackMidiPeer::Clear() {
  std::lock_guard lock(m_);
  received_.clear();
}

int JackMidiPeer::Process(jack_nframes_t frames, void* self) {
  auto* peer = static_cast<JackMidiPeer*>(self);
  void* inBuffer = jack_port_get_buffer(peer->in_, frames);
  void* outBuffer = jack_port_get_buffer(peer->out_, frames);
  jack_midi_clear_buffer(outBuffer);
  const auto now = Clock::now();
  std::lock_guard lock(peer->m_);
  const uint32_t count = jack_midi_get_event_count(inBuffer);
  for (uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, inBuffer, i) == 0) {
      peer->received_.push_back({std::vector<uint8_t>(event.buffer, event.buffer + event.size), now});
    }
  }
  if (count > 0) peer->arrived_.notify_all();
  // One event per cycle keeps each message its own event, as a device sends them.
  if (!peer->outgoing_.empty()) {
    const auto& bytes = peer->outgoing_.front();
    if (jack_midi_event_write(outBuffer, 0, bytes.data(), bytes.size()) == 0) peer->outgoing_.pop_front();
  }
  return 0;
}

}  // namespace testsupport
