#pragma once
// The JACK side of the MIDI devices, on libjack directly: each open device is one client
// with one port connected to the device's port. The client is deactivated and closed before
// anything its process callback uses is freed, so closing never races the JACK thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Full JACK names ("client:port") of the MIDI ports we can send to (`destinations`) and of
// those we can receive from, both through one client; empty when no JACK server runs.
struct JackMidiPortLists {
  std::vector<std::string> destinations, sources;
};
JackMidiPortLists JackMidiPorts();

class JackMidiConnection {
 public:
  using Callback = std::function<void(const uint8_t* data, size_t size)>;
  // The server shut down under the connection (see MidiFaultCallback).
  using Fault = std::function<void()>;
  virtual ~JackMidiConnection() = default;
  // Output: queues one message for the next cycle; false when the queue is full.
  virtual bool Send(const uint8_t* data, size_t size) = 0;
  // Output: true once the JACK thread has taken every queued message into a cycle that
  // carries the connection to the device.
  virtual bool Drained() const = 0;
};

// Port names as device names: the part after the client name.
std::string JackDeviceName(const std::string& portName);

// Connects a new client's output port to the port whose device name is `name`; nullptr
// with `error` (and `notFound` set when no port has that name) on failure. Both openers
// return once a cycle of the server has carried the new connection, or after a second.
std::unique_ptr<JackMidiConnection> OpenJackMidiOutput(const std::string& name, JackMidiConnection::Fault fault,
                                                       std::string* error, bool* notFound);
// Connects the port named `name` to a new client's input port; `callback` runs on the JACK
// thread.
std::unique_ptr<JackMidiConnection> OpenJackMidiInput(const std::string& name,
                                                      JackMidiConnection::Callback callback,
                                                      JackMidiConnection::Fault fault, std::string* error,
                                                      bool* notFound);

}  // namespace plat
