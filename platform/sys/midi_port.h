#pragma once
// MIDI devices: the lists of output and input devices and one open device per object, with
// short and system-exclusive messages and an input callback. ALSA devices go through RtMidi,
// JACK devices through libjack directly (RtMidi's JACK output frees its queue while the JACK
// thread may still read it). A device is named by its port name without the client prefix
// or ALSA's numbers, so the same device reads the same under either system ("HR6N USB OUT 1").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace plat {

class JackMidiConnection;

enum class MidiResult : int {
  Ok = 0,
  ErrArg = -1,       // bad argument or device not open
  ErrNotFound = -2,  // no device of that name
  ErrFail = -3,      // the MIDI system refused; see LastErrorText()
};

// Called on a MIDI system thread when the system gives up an open device (the JACK server
// shut down). Runs like a signal handler: it may only note the fault.
using MidiFaultCallback = std::function<void()>;

// The device names of both directions, read together: one JACK client for both lists.
struct MidiDeviceLists {
  std::vector<std::string> inputs, outputs;
};
MidiDeviceLists MidiDeviceNames();
std::vector<std::string> MidiOutputNames();
std::vector<std::string> MidiInputNames();

// Off, every list is empty and no MIDI system is asked: tests that do not test MIDI devices
// keep off libjack, which can fail under JACK servers starting and stopping beside them.
// Opening a device by name is not affected.
void SetMidiDevicesListed(bool listed);

// A port name as RtMidi reports it, as a device name: JACK "client:port" gives "port",
// ALSA "client:port 20:0" gives "port".
std::string MidiDeviceName(const std::string& portName, bool alsa);

class MidiOut {
 public:
  MidiOut();
  ~MidiOut();
  MidiOut(const MidiOut&) = delete;
  MidiOut& operator=(const MidiOut&) = delete;

  // Opens the first output device whose name equals `name` exactly.
  MidiResult Open(const std::string& name, MidiFaultCallback fault = {});
  void Close();
  bool IsOpen() const { return alsa_ != nullptr || jack_ != nullptr; }
  // One complete message: a short message or a whole system-exclusive message F0 ... F7.
  MidiResult Send(const uint8_t* data, size_t size);
  // True once the MIDI system has taken everything sent (ALSA takes it within Send; JACK
  // in its first cycle after the connection to the device is live, which a stalled server
  // never runs).
  bool Taken() const;
  const std::string& LastErrorText() const { return error_; }

 private:
  std::unique_ptr<RtMidiOut> alsa_;
  std::unique_ptr<JackMidiConnection> jack_;
  std::string error_;
};

class MidiIn {
 public:
  // Called on the MIDI system's thread with each message received; keep it short.
  using Callback = std::function<void(const uint8_t* data, size_t size)>;

  MidiIn();
  ~MidiIn();
  MidiIn(const MidiIn&) = delete;
  MidiIn& operator=(const MidiIn&) = delete;

  // Opens the first input device whose name equals `name` exactly; system-exclusive
  // messages are delivered.
  MidiResult Open(const std::string& name, Callback callback, MidiFaultCallback fault = {});
  void Close();
  bool IsOpen() const { return alsa_ != nullptr || jack_ != nullptr; }
  const std::string& LastErrorText() const { return error_; }

 private:
  static void Deliver(double stamp, std::vector<unsigned char>* message, void* self);
  std::unique_ptr<RtMidiIn> alsa_;
  std::unique_ptr<JackMidiConnection> jack_;
  Callback callback_;
  std::string error_;
};

}  // namespace plat
