#pragma once
// A private JACK server with the dummy driver, for tests that need real MIDI ports on a
// machine without sound hardware, and a MIDI peer that plays a device on it.
//
// The server runs synchronously (-S): otherwise the dummy driver sometimes drops or doubles
// a cycle's MIDI data when it wakes late. Every JACK client of the process (RtMidi's too)
// reaches it through JACK_DEFAULT_SERVER; JACK_NO_START_SERVER keeps them from starting
// another. The server is stopped on every exit path, also when the test process dies.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;
typedef uint32_t jack_nframes_t;

namespace testsupport {

class JackServer {
 public:
  // Starts the server, again under a new name when jackd gives up at start (at most eight JACK
  // servers run on a machine); Ok() is false and Error() says why when none came up.
  JackServer();
  ~JackServer();   // stops the server and removes its leftovers in /dev/shm
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  const std::string& Name() const { return name_; }
  // Freezes the server (no cycle runs: a stalled MIDI line) and lets it go on again.
  void Pause();
  void Resume();

 private:
  // One attempt under `name`: true when a client could open on it.
  bool Start(const std::string& name);
  void Stop();
  std::string name_;
  std::string error_;
  pid_t pid_ = -1;
  bool ok_ = false;
};

// One JACK client with one MIDI input and one MIDI output port, as a USB device's ports
// share one client. Each received event is kept whole with the time it arrived.
class JackMidiPeer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Event {
    std::vector<uint8_t> bytes;
    Clock::time_point arrived;
  };

  JackMidiPeer(const std::string& clientName, const std::string& inputPort, const std::string& outputPort);
  ~JackMidiPeer();
  JackMidiPeer(const JackMidiPeer&) = delete;
  JackMidiPeer& operator=(const JackMidiPeer&) = delete;

  bool Ok() const { return client_ != nullptr; }
  // Queues one event for the output port's next cycle.
  void Send(const std::vector<uint8_t>& bytes);
  // Waits until an event has arrived and takes it; false on time-out.
  bool Receive(Event* event, uint32_t timeoutMs);
  // Drops what has arrived so far.
  void Clear();

 private:
  static int Process(jack_nframes_t frames, void* self);
  jack_client_t* client_ = nullptr;
  jack_port_t* in_ = nullptr;
  jack_port_t* out_ = nullptr;
  std::mutex m_;
  std::condition_variable arrived_;
  std::deque<Event> received_;
  std::deque<std::vector<uint8_t>> outgoing_;
};

}  // namespace testsupport
