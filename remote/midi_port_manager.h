#pragma once
// The remote link's MIDI ports: lists the input and output devices whose names mark them as
// consoles of the family or their USB MIDI interfaces, opens one of each by list index,
// collects received system-exclusive messages in a bounded queue of fixed buffers and sends
// one long message at a time. Entry 0 of each list is "none".
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
class MidiIn;
class MidiOut;
struct MidiDeviceLists;
}

struct MidiPortEntry {
  std::string name;
  uint32_t id = 0;   // index in the platform's device list
};

// A bounded first-in-first-out ring of receive buffer numbers: the MIDI callback pushes,
// the remote receive thread pops.
class MidiHeaderQueue {
 public:
  explicit MidiHeaderQueue(size_t capacity);
  // False when the ring is full (the buffer stays with the caller).
  bool Push(uint32_t buffer);
  // False when nothing arrived within `timeoutMs`.
  bool Pop(uint32_t* buffer, uint32_t timeoutMs);
  // Takes every waiting buffer out; `giveBack` receives each.
  void Drain(const std::function<void(uint32_t)>& giveBack);

 private:
  std::mutex m_;
  std::condition_variable filled_;
  std::vector<uint32_t> slots_;
  size_t read_ = 0;
  size_t count_ = 0;
};

class MidiPortManager {
 public:
  static constexpr int kListSize = 17;   // entry 0 none, then at most 16 devices
  using ErrorSink = std::function<void(const std::string& text)>;

  // The device lists start as `devices` gives them; without, they are read from the system.
  MidiPortManager(const std::string& inputName, const std::string& outputName, uint32_t receiveBufferSize,
                  uint32_t receiveBuffers, uint32_t sendBufferSize, const plat::MidiDeviceLists* devices = nullptr);
  virtual ~MidiPortManager();
  MidiPortManager(const MidiPortManager&) = delete;
  MidiPortManager& operator=(const MidiPortManager&) = delete;

  // Driver error texts go here (the owner shows them through the view); default: dropped.
  void SetErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

  int EnumerateInputs();
  int EnumerateOutputs();
  // Index of the entry named exactly `name` (re-enumerating when the system's count
  // changed), or -1; an empty name finds entry 0.
  int FindInput(const std::string& name);
  int FindOutput(const std::string& name);
  // 0 with the entry's name, 1 when the index is beyond the list.
  int GetInputName(int index, std::string* name) const;
  int GetOutputName(int index, std::string* name) const;
  int GetInputCount() const;
  int GetOutputCount() const;

  // 0 ok, 1 failed; indices 1 .. count - 1.
  int OpenInput(int index);
  int OpenOutput(int index);
  // 0 ok, 1 not open.
  int CloseInput();
  int CloseOutput();

  // Waits up to 800 ms for a message; its length, or 0 when nothing came or it did not fit.
  int ReadMessage(uint8_t* buffer, uint32_t capacity);
  // One long message; 0 ok, 1 failed. Waits until the previous message has left.
  int WriteMessage(const uint8_t* bytes, uint32_t length);
  bool IsInputReady() const { return inputReady_.load(); }
  bool IsOutputReady() const { return outputReady_.load(); }
  // Drops whatever arrived and has not been read; every buffer goes back to the free ones.
  void ClearInputQueue();
  // The faults the MIDI system's threads noted since the last call (a broken short or
  // system-exclusive message, a device the system gave up) go to the error sink, one text
  // per kind; the link's receive thread calls it between reads.
  void ReportPortFaults();

 private:
  static int Enumerate(const std::vector<std::string>& names, std::array<MidiPortEntry, kListSize>& list);
  int TakeInputs(const std::vector<std::string>& names);
  int TakeOutputs(const std::vector<std::string>& names);
  void OnInput(const uint8_t* data, size_t size);
  bool TakeFreeBuffer(uint32_t* buffer);
  void GiveBack(uint32_t buffer);
  void ReportError(const std::string& text) const;
  // Under outputLock_ with the output open: waits, bounded, until the last message has left.
  void WaitOutputTaken();
  void NoteFault(uint32_t fault) { faults_.fetch_or(fault); }

  uint32_t receiveBufferSize_;
  std::vector<std::vector<uint8_t>> receiveBuffers_;
  std::vector<uint32_t> receiveLengths_;
  std::mutex freeLock_;
  std::vector<uint32_t> freeBuffers_;
  MidiHeaderQueue queue_;
  int inputCount_ = 1;
  size_t inputTotal_ = 0;
  std::string inputName_;
  std::unique_ptr<plat::MidiIn> input_;
  std::atomic<bool> inputReady_{true};
  std::array<MidiPortEntry, kListSize> inputList_{};
  uint32_t sendBufferSize_;
  int outputCount_ = 1;
  size_t outputTotal_ = 0;
  std::string outputName_;
  // The receive thread's identification requests and the transmit thread's messages, opens
  // and closes meet here: the port below takes one caller at a time.
  std::mutex outputLock_;
  std::unique_ptr<plat::MidiOut> output_;
  std::atomic<bool> outputReady_{true};
  std::array<MidiPortEntry, kListSize> outputList_{};
  ErrorSink errorSink_;
  std::atomic<uint32_t> faults_{0};   // REMOTE_MIDI_FAULT_* bits
  // The lists: the link's threads find and open while the option dialog reads them.
  mutable std::mutex lists_;
};

// The faults ReportPortFaults tells of.
constexpr uint32_t REMOTE_MIDI_FAULT_SHORT = 1;    // a short message that is not one
constexpr uint32_t REMOTE_MIDI_FAULT_LONG = 2;     // a system-exclusive message without its end or start
constexpr uint32_t REMOTE_MIDI_FAULT_INPUT = 4;    // the system gave up the input device
constexpr uint32_t REMOTE_MIDI_FAULT_OUTPUT = 8;   // ... or the output device
// What a received message is, for the input callback: 0 when it is whole, else its
// REMOTE_MIDI_FAULT_SHORT or _LONG.
uint32_t RemoteMidiMessageFault(const uint8_t* data, size_t size);

// Whether a device name marks one of the consoles or interfaces the link accepts.
bool IsAcceptedRemoteDevice(const std::string& name);
