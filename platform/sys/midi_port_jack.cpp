#include "platform/sys/midi_port_jack.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/sys/tick.h"

namespace plat {
namespace {

constexpr const char* kClientName = "VX4E Manager";
constexpr const char* kPortName = "midi";
constexpr size_t kOutputQueueBytes = 64 * 1024;
// How long an open waits for the server to carry a new connection, and how often it looks.
constexpr uint32_t kConnectionLiveWaitMs = 1000;
constexpr uint32_t kConnectionLivePollMs = 1;

std::vector<std::string> PortsOf(jack_client_t* client, bool destinations) {
  std::vector<std::string> names;
  const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                      destinations ? JackPortIsInput : JackPortIsOutput);
  for (size_t i = 0; ports != nullptr && ports[i] != nullptr; ++i) names.emplace_back(ports[i]);
  jack_free(ports);
  return names;
}

// A server still tidying up a client that just closed can refuse the next one for a moment.
constexpr int kOpenTries = 3;
constexpr uint32_t kOpenRetryMs = 20;

// libjack prints every failed connection attempt on stderr; without a server that is normal
// (the device list asks at every start), and the status says all the caller needs.
void SilenceJackMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
  });
}

// libjack names the socket on which a server calls a client back after the client's name
// alone, whatever the server: two processes with a client of one name, each on a server of
// its own, would take each other's socket. The process id keeps the names apart.
const std::string& ClientName() {
  static const std::string name = std::string(kClientName) + " " + std::to_string(getpid());
  return name;
}

jack_client_t* OpenClient(std::string* error) {
  SilenceJackMessages();
  jack_status_t status{};
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    if (attempt > 0) SleepMs(kOpenRetryMs);
    jack_client_t* client = jack_client_open(ClientName().c_str(), JackNoStartServer, &status);
    if (client != nullptr) return client;
    if ((status & JackServerFailed) != 0) break;   // no server at all: nothing to wait for
  }
  if (error != nullptr) *error = "no JACK server (status " + std::to_string(status) + ")";
  return nullptr;
}

class JackConnection : public JackMidiConnection {
 public:
  JackConnection(jack_client_t* client, bool output, Callback callback, Fault fault)
      : client_(client), output_(output), callback_(std::move(callback)), fault_(std::move(fault)) {
    if (output_) queue_ = jack_ringbuffer_create(kOutputQueueBytes);
  }
  ~JackConnection() override {
    // Stop the process callback before freeing what it reads.
    jack_deactivate(client_);
    jack_client_close(client_);
    if (queue_ != nullptr) jack_ringbuffer_free(queue_);
  }

  // Finds the device's port with this client, registers our port and connects the two.
  bool Start(const std::string& name, std::string* error, bool* notFound) {
    std::string peer;
    for (const auto& port : PortsOf(client_, output_)) {
      if (JackDeviceName(port) == name) {
        peer = port;
        break;
      }
    }
    if (peer.empty()) {
      *notFound = true;
      *error = "no MIDI device named " + name;
      return false;
    }
    port_ = jack_port_register(client_, kPortName, JACK_DEFAULT_MIDI_TYPE,
                               output_ ? JackPortIsOutput : JackPortIsInput, 0);
    if (port_ == nullptr || (output_ && queue_ == nullptr)) {
      *error = "cannot register a JACK MIDI port";
      return false;
    }
    jack_set_process_callback(client_, &JackConnection::Process, this);
    if (fault_) jack_on_shutdown(client_, &JackConnection::ShutDown, this);
    if (jack_activate(client_) != 0) {
      *error = "cannot activate the JACK client";
      return false;
    }
    const std::string own = jack_port_name(port_);
    const int result = output_ ? jack_connect(client_, own.c_str(), peer.c_str())
                               : jack_connect(client_, peer.c_str(), own.c_str());
    if (result != 0 && result != EEXIST) {
      *error = "cannot connect to " + peer;
      return false;
    }
    // The server takes a new connection into its graph at a later cycle, later still when
    // its clients run late: the device is reached once a cycle has carried it. A server
    // that takes longer leaves the output's messages waiting (Process).
    const uint32_t start = TickCount();
    while (!live_.load() && TickElapsed(TickCount(), start) < kConnectionLiveWaitMs) SleepMs(kConnectionLivePollMs);
    return true;
  }

  bool Send(const uint8_t* data, size_t size) override {
    if (!output_ || size == 0) return false;
    const uint32_t length = static_cast<uint32_t>(size);
    if (jack_ringbuffer_write_space(queue_) < sizeof length + size) return false;
    // The reader takes a message only once its length and all its bytes are in.
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(data), size);
    return true;
  }

  bool Drained() const override { return !output_ || jack_ringbuffer_read_space(queue_) == 0; }

 private:
  static void ShutDown(void* self) { static_cast<JackConnection*>(self)->fault_(); }
  static int Process(jack_nframes_t frames, void* self) {
    auto* c = static_cast<JackConnection*>(self);
    void* buffer = jack_port_get_buffer(c->port_, frames);
    if (!c->live_.load(std::memory_order_relaxed) && jack_port_connected(c->port_) > 0) c->live_.store(true);
    if (c->output_) {
      jack_midi_clear_buffer(buffer);
      // Before the graph carries the connection what is queued waits rather than go nowhere.
      if (!c->live_.load(std::memory_order_relaxed)) return 0;
      uint32_t length = 0;
      while (jack_ringbuffer_peek(c->queue_, reinterpret_cast<char*>(&length), sizeof length) == sizeof length &&
             jack_ringbuffer_read_space(c->queue_) >= sizeof length + length) {
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, length);
        if (event == nullptr) break;   // the cycle is full: the rest goes next cycle
        jack_ringbuffer_read_advance(c->queue_, sizeof length);
        jack_ringbuffer_read(c->queue_, reinterpret_cast<char*>(event), length);
      }
      return 0;
    }
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, i) == 0 && event.size > 0) c->callback_(event.buffer, event.size);
    }
    return 0;
  }

  jack_client_t* client_;
  bool output_;
  Callback callback_;
  Fault fault_;
  jack_port_t* port_ = nullptr;
  jack_ringbuffer_t* queue_ = nullptr;
  std::atomic<bool> live_{false};   // a cycle of the JACK thread has carried the connection
};

std::unique_ptr<JackMidiConnection> Open(const std::string& name, bool output,
                                         JackMidiConnection::Callback callback, JackMidiConnection::Fault fault,
                                         std::string* error, bool* notFound) {
  // Without a server there are no JACK devices at all.
  jack_client_t* client = OpenClient(error);
  *notFound = client == nullptr;
  if (client == nullptr) return nullptr;
  auto connection = std::make_unique<JackConnection>(client, output, std::move(callback), std::move(fault));
  if (!connection->Start(name, error, notFound)) return nullptr;
  return connection;
}

}  // namespace

JackMidiPortLists JackMidiPorts() {
  jack_client_t* client = OpenClient(nullptr);
  if (client == nullptr) return {};
  JackMidiPortLists lists{PortsOf(client, true), PortsOf(client, false)};
  jack_client_close(client);
  return lists;
}

std::string JackDeviceName(const std::string& portName) {
  const size_t colon = portName.find(':');
  return colon == std::string::npos ? portName : portName.substr(colon + 1);
}

std::unique_ptr<JackMidiConnection> OpenJackMidiOutput(const std::string& name, JackMidiConnection::Fault fault,
                                                       std::string* error, bool* notFound) {
  return Open(name, true, nullptr, std::move(fault), error, notFound);
}

std::unique_ptr<JackMidiConnection> OpenJackMidiInput(const std::string& name,
                                                      JackMidiConnection::Callback callback,
                                                      JackMidiConnection::Fault fault, std::string* error,
                                                      bool* notFound) {
  return Open(name, false, std::move(callback), std::move(fault), error, notFound);
}

}  // namespace plat
