/*
 * Lists and opens MIDI ports by device name over two back ends, ALSA through RtMidi and JACK
 * through its own helper. Both listing and opening pass port names through MidiDeviceName, so a
 * listed name can be handed back to Open. Open tries ALSA first and turns to JACK only when ALSA
 * is unavailable or has no such name; thus at most one of alsa_ and jack_ is set, and Send, Taken
 * and Close act on whichever it is.
 */
#include "platform/sys/midi_port.h"

#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>

#include "platform/sys/midi_port_jack.h"

namespace plat {
namespace {

constexpr const char* kClientName = "VX4E Manager";
constexpr const char* kAlsaSequencer = "/dev/snd/seq";

// ALSA is asked only when its sequencer device exists (it would only complain otherwise).
bool AlsaAvailable() {
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  // The device node must be readable and writable, and RtMidi must have been built with ALSA
  // support.
  return access(kAlsaSequencer, R_OK | W_OK) == 0 &&
         std::find(compiled.begin(), compiled.end(), RtMidi::LINUX_ALSA) != compiled.end();
}

void IgnoreErrors(RtMidiError::Type, const std::string&, void*) {}

template <class Port>
std::unique_ptr<Port> MakeAlsa(std::string* error) {
  // Null without an error text: a system without ALSA is a normal case, and callers go on with
  // JACK.
  if (!AlsaAvailable()) return nullptr;
  try {
    auto port = std::make_unique<Port>(RtMidi::LINUX_ALSA, kClientName);
    port->setErrorCallback(&IgnoreErrors, nullptr);
    return port;
  } catch (const RtMidiError& e) {
    if (error) *error = e.getMessage();
    return nullptr;
  }
}

// Index of the ALSA port named `name`, or -1.
template <class Port>
int FindAlsa(Port& port, const std::string& name) {
  const unsigned int count = port.getPortCount();
  for (unsigned int i = 0; i < count; ++i) {
    // Compares the cleaned name, not the raw one; when two ports share it, the lowest index wins.
    if (MidiDeviceName(port.getPortName(i), true) == name) return static_cast<int>(i);
  }
  return -1;
}

// Gates the name lists only: Open still finds a port by name while this is false.
std::atomic<bool> gDevicesListed{true};

// The ALSA devices of one direction, then the JACK ports given.
template <class Port>
std::vector<std::string> Names(const std::vector<std::string>& jackPorts) {
  std::vector<std::string> names;
  // Without ALSA the list holds just the JACK names. Duplicates stay in, and opening a name found
  // in both gets the ALSA port.
  if (auto alsa = MakeAlsa<Port>(nullptr)) {
    const unsigned int count = alsa->getPortCount();
    for (unsigned int i = 0; i < count; ++i) names.push_back(MidiDeviceName(alsa->getPortName(i), true));
  }
  for (const auto& port : jackPorts) names.push_back(MidiDeviceName(port, false));
  return names;
}

// Opens the ALSA port named `name` on a new `Port`; none when ALSA has no such port.
template <class Port>
std::optional<MidiResult> OpenOnAlsa(const std::string& name, std::unique_ptr<Port>& into, std::string& error,
                                     const std::function<void(Port&)>& prepare) {
  auto alsa = MakeAlsa<Port>(&error);
  // An empty optional sends the caller on to JACK, while any result, even a failure, is final.
  if (!alsa) return std::nullopt;
  const int index = FindAlsa(*alsa, name);
  if (index < 0) return std::nullopt;
  try {
    // Must come before openPort, so that filters and callback are in place when the first message
    // arrives.
    if (prepare) prepare(*alsa);
    alsa->openPort(static_cast<unsigned int>(index), kClientName);
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return MidiResult::ErrFail;
  }
  into = std::move(alsa);
  return MidiResult::Ok;
}

// `notFound` counts only when nothing was opened.
MidiResult JackResult(bool opened, bool notFound) {
  return opened ? MidiResult::Ok : notFound ? MidiResult::ErrNotFound : MidiResult::ErrFail;
}

bool DigitsOnly(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::string MidiDeviceName(const std::string& portName, bool alsa) {
  std::string name = portName;
  if (alsa) {
    // Drop the trailing " client:port" numbers.
    const size_t blank = name.rfind(' ');
    if (blank != std::string::npos) {
      const std::string numbers = name.substr(blank + 1);
      const size_t colon = numbers.find(':');
      // Both sides of the colon must be digits: "Synth 20:0" becomes "Synth", but "Synth 2" and
      // "Synth A:1" keep their endings.
      if (colon != std::string::npos && DigitsOnly(numbers.substr(0, colon)) && DigitsOnly(numbers.substr(colon + 1))) {
        name.erase(blank);
      }
    }
  }
  return JackDeviceName(name);
}

MidiDeviceLists MidiDeviceNames() {
  if (!gDevicesListed.load()) return {};
  // One JACK query serves both directions; its sources are our inputs, its destinations our
  // outputs.
  const JackMidiPortLists jack = JackMidiPorts();
  return {Names<RtMidiIn>(jack.sources), Names<RtMidiOut>(jack.destinations)};
}
std::vector<std::string> MidiOutputNames() {
  return gDevicesListed.load() ? Names<RtMidiOut>(JackMidiPorts().destinations) : std::vector<std::string>{};
}
std::vector<std::string> MidiInputNames() {
  return gDevicesListed.load() ? Names<RtMidiIn>(JackMidiPorts().sources) : std::vector<std::string>{};
}

void SetMidiDevicesListed(bool listed) { gDevicesListed.store(listed); }

MidiOut::MidiOut() = default;
MidiOut::~MidiOut() { Close(); }

MidiResult MidiOut::Open(const std::string& name, MidiFaultCallback fault) {
  // An open port is refused, not replaced: call Close first.
  if (IsOpen() || name.empty()) return MidiResult::ErrArg;
  if (auto result = OpenOnAlsa<RtMidiOut>(name, alsa_, error_, nullptr)) return *result;
  bool notFound = false;
  jack_ = OpenJackMidiOutput(name, std::move(fault), &error_, &notFound);
  return JackResult(jack_ != nullptr, notFound);
}

void MidiOut::Close() {
  if (alsa_) alsa_->closePort();
  alsa_.reset();
  jack_.reset();
}

MidiResult MidiOut::Send(const uint8_t* data, size_t size) {
  if (!IsOpen() || data == nullptr || size == 0) return MidiResult::ErrArg;
  if (jack_) {
    if (jack_->Send(data, size)) return MidiResult::Ok;
    error_ = "the JACK output queue is full";
    return MidiResult::ErrFail;
  }
  try {
    alsa_->sendMessage(data, size);
  } catch (const RtMidiError& e) {
    error_ = e.getMessage();
    return MidiResult::ErrFail;
  }
  return MidiResult::Ok;
}

// Only JACK output has a queue to wait for here; with ALSA, or with nothing open, the answer is
// true at once.
bool MidiOut::Taken() const { return !jack_ || jack_->Drained(); }

MidiIn::MidiIn() = default;
MidiIn::~MidiIn() { Close(); }

MidiResult MidiIn::Open(const std::string& name, Callback callback, MidiFaultCallback fault) {
  if (IsOpen() || name.empty() || !callback) return MidiResult::ErrArg;
  // Stored before any port opens, because Deliver calls it from RtMidi's thread as soon as input
  // flows.
  callback_ = std::move(callback);
  auto prepare = [this](RtMidiIn& port) {
    port.ignoreTypes(false, true, true);   // system-exclusive messages are what we want
    port.setCallback(&MidiIn::Deliver, this);
  };
  if (auto result = OpenOnAlsa<RtMidiIn>(name, alsa_, error_, prepare)) return *result;
  bool notFound = false;
  jack_ = OpenJackMidiInput(name, callback_, std::move(fault), &error_, &notFound);
  return JackResult(jack_ != nullptr, notFound);
}

void MidiIn::Close() {
  if (alsa_) {
    // Closing comes first: without a callback, RtMidi would put further input in its own queue,
    // which nobody here reads.
    alsa_->closePort();
    alsa_->cancelCallback();
  }
  alsa_.reset();
  jack_.reset();
}

// RtMidi takes a plain function pointer, so the object travels as `self`, the pointer given to
// setCallback. The time stamp is dropped.
void MidiIn::Deliver(double, std::vector<unsigned char>* message, void* self) {
  auto* in = static_cast<MidiIn*>(self);
  if (message != nullptr && !message->empty()) in->callback_(message->data(), message->size());
}

}  // namespace plat
