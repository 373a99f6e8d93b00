/*
 * Carries messages between two MIDI ports and the link's threads. On input, a callback on the MIDI
 * system's thread checks a message, copies it into a free receive buffer and queues the buffer's
 * number; ReadMessage later pops the number, copies the bytes out and frees the buffer, so a
 * buffer number is free, queued or held by one side at any time. Output goes straight to the port
 * under outputLock_, after a bounded wait for the previous message. Faults from either port
 * collect as bits in faults_ until ReportPortFaults turns them into texts. Opening goes by an
 * index into lists that the constructor fills and the Find methods refresh.
 */
#include "remote/midi_port_manager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/sys/midi_port.h"

namespace {

// Texts one of which a device name holds, anywhere and with this case, to be listed.
constexpr const char* kAcceptedRemoteDeviceTexts[] = {"TORVAN USB", "Torvan TQ880", "Torvan TQ440", "Torvan ZF720"};
constexpr uint32_t kRemoteReadWaitMs = 800;
// How long a write waits for the previous message to leave before it gives up.
constexpr int kRemoteSendDrainWaitMs = 1000;
constexpr uint8_t kMidiSysexStart = 0xF0;
constexpr uint8_t kMidiSysexEnd = 0xF7;
constexpr uint8_t kMidiStatusBit = 0x80;
// The texts of the faults, by REMOTE_MIDI_FAULT_* bit.
constexpr struct {
  uint32_t fault;
  const char* text;
} kRemoteMidiFaultTexts[] = {
    {REMOTE_MIDI_FAULT_SHORT, "MIDI IN Short Message Error!!"},
    {REMOTE_MIDI_FAULT_LONG, "MIDI IN Long Message Error!!"},
    {REMOTE_MIDI_FAULT_INPUT, "MIDI IN Error!!"},
    {REMOTE_MIDI_FAULT_OUTPUT, "MIDI OUT Error!!"},
};

// The length of the short message a status byte starts; 0 for the undefined ones.
size_t MidiShortMessageLength(uint8_t status) {
  // The caller has ruled out data bytes; a value below 0x80 would count as a three-byte message
  // here. 0x90 and 0xE0 give 3, while 0xC5 falls through to the next test and gives 2.
  if (status < 0xC0 || (status >= 0xE0 && status < 0xF0)) return 3;   // notes, controls, pitch bend
  if (status < 0xE0) return 2;                                           // program change, channel pressure
  switch (status) {
    case 0xF1: case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF6: return 1;
    case 0xF4: case 0xF5: return 0;
    default: return 1;   // real-time bytes F8-FF
  }
}

}  // namespace

bool IsAcceptedRemoteDevice(const std::string& name) {
  for (const char* text : kAcceptedRemoteDeviceTexts) {
    if (name.find(text) != std::string::npos) return true;
  }
  return false;
}

uint32_t RemoteMidiMessageFault(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A lone F0 fails too: its last byte is itself and not F7.
  if (data[0] == kMidiSysexStart) return data[size - 1] == kMidiSysexEnd ? 0 : REMOTE_MIDI_FAULT_LONG;
  // Tested before the short messages, where F7 would pass as a message of one byte.
  if (data[0] == kMidiSysexEnd) return REMOTE_MIDI_FAULT_LONG;
  if ((data[0] & kMidiStatusBit) == 0) return REMOTE_MIDI_FAULT_SHORT;   // data without a status byte
  // The length 0 of the undefined F4 and F5 never equals the size, which is at least 1 here, so
  // they count as broken. So does 90 3C: two bytes where three are due.
  return MidiShortMessageLength(data[0]) == size ? 0 : REMOTE_MIDI_FAULT_SHORT;
}

MidiHeaderQueue::MidiHeaderQueue(size_t capacity) : slots_(capacity) {}

bool MidiHeaderQueue::Push(uint32_t buffer) {
  {
    std::lock_guard<std::mutex> lock(m_);
    // Also catches a capacity of 0 before the modulo below could divide by it.
    if (count_ == slots_.size()) return false;
    // The write position is derived, not stored: with 4 slots, read_ 3 and count_ 2 the number
    // goes into slot 1.
    slots_[(read_ + count_) % slots_.size()] = buffer;
    ++count_;
  }
  // Signalled after the lock is released, so the woken reader does not run straight into it.
  filled_.notify_one();
  return true;
}

bool MidiHeaderQueue::Pop(uint32_t* buffer, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_);
  // The predicate absorbs spurious wake-ups and lets a number that is already queued through at
  // once; on a timeout *buffer stays untouched.
  if (!filled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return count_ > 0; })) return false;
  *buffer = slots_[read_];
  read_ = (read_ + 1) % slots_.size();
  --count_;
  return true;
}

// Calls giveBack with m_ held, so it must not call back into this queue. MidiPortManager's takes
// freeLock_ inside m_, and no path there asks for m_ while holding freeLock_.
void MidiHeaderQueue::Drain(const std::function<void(uint32_t)>& giveBack) {
  std::lock_guard<std::mutex> lock(m_);
  while (count_ > 0) {
    giveBack(slots_[read_]);
    read_ = (read_ + 1) % slots_.size();
    --count_;
  }
}

MidiPortManager::MidiPortManager(const std::string& inputName, const std::string& outputName,
                                 uint32_t receiveBufferSize, uint32_t receiveBuffers, uint32_t sendBufferSize,
                                 const plat::MidiDeviceLists* devices)
    : receiveBufferSize_(receiveBufferSize),
      receiveBuffers_(receiveBuffers, std::vector<uint8_t>(receiveBufferSize)),
      receiveLengths_(receiveBuffers),
      queue_(receiveBuffers),
      inputName_(inputName),
      sendBufferSize_(sendBufferSize),
      outputName_(outputName) {
  TakeInputs(devices ? devices->inputs : plat::MidiInputNames());
  freeBuffers_.reserve(receiveBuffers);
  // Every number starts out free. The queue has as many slots as there are buffers, so it cannot
  // overflow while each number is in one place only.
  for (uint32_t i = 0; i < receiveBuffers; ++i) freeBuffers_.push_back(i);
  TakeOutputs(devices ? devices->outputs : plat::MidiOutputNames());
}

MidiPortManager::~MidiPortManager() {
  // The ports' callbacks capture `this`, and faults_ is declared after both ports and so would be
  // destroyed before them; closing here ends the callbacks while all members still exist.
  CloseInput();
  CloseOutput();
}

int MidiPortManager::Enumerate(const std::vector<std::string>& names, std::array<MidiPortEntry, kListSize>& list) {
  for (int i = 0; i < kListSize - 1; ++i) list[static_cast<size_t>(i)] = MidiPortEntry{};
  int count = 0;
  for (size_t d = 0; d < names.size() && count < kListSize - 1; ++d) {
    if (!IsAcceptedRemoteDevice(names[d])) continue;
    // The id is the position in the system's full list: if only names 2 and 5 are accepted,
    // entries 1 and 2 get the ids 2 and 5.
    list[static_cast<size_t>(count + 1)] = MidiPortEntry{names[d], static_cast<uint32_t>(d)};
    ++count;
  }
  // Entry 0 is counted, so the result is 1 when no device is accepted.
  return count + 1;
}

int MidiPortManager::EnumerateInputs() { return TakeInputs(plat::MidiInputNames()); }

int MidiPortManager::EnumerateOutputs() { return TakeOutputs(plat::MidiOutputNames()); }

int MidiPortManager::TakeInputs(const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(lists_);
  // Counts every system device, accepted or not, because FindInput compares it with the size of
  // the system's whole list.
  inputTotal_ = names.size();
  inputCount_ = Enumerate(names, inputList_);
  return inputCount_;
}

int MidiPortManager::TakeOutputs(const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(lists_);
  outputTotal_ = names.size();
  outputCount_ = Enumerate(names, outputList_);
  return outputCount_;
}

namespace {

int FindMidiPortEntry(const std::array<MidiPortEntry, MidiPortManager::kListSize>& list, int count,
                      const std::string& name) {
  // Of two devices with the same name the lower index wins.
  for (int i = 0; i < count; ++i) {
    if (list[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

}  // namespace

int MidiPortManager::FindInput(const std::string& name) {
  const size_t total = plat::MidiInputNames().size();
  bool changed = false;
  {
    // This lock ends before EnumerateInputs, which takes it again: one thread must not lock a
    // std::mutex twice.
    std::lock_guard<std::mutex> lock(lists_);
    changed = total != inputTotal_;
  }
  if (changed) EnumerateInputs();
  std::lock_guard<std::mutex> lock(lists_);
  return FindMidiPortEntry(inputList_, inputCount_, name);
}

int MidiPortManager::FindOutput(const std::string& name) {
  const size_t total = plat::MidiOutputNames().size();
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(lists_);
    changed = total != outputTotal_;
  }
  if (changed) EnumerateOutputs();
  std::lock_guard<std::mutex> lock(lists_);
  return FindMidiPortEntry(outputList_, outputCount_, name);
}

int MidiPortManager::GetInputCount() const {
  std::lock_guard<std::mutex> lock(lists_);
  return inputCount_;
}

int MidiPortManager::GetOutputCount() const {
  std::lock_guard<std::mutex> lock(lists_);
  return outputCount_;
}

int MidiPortManager::GetInputName(int index, std::string* name) const {
  std::lock_guard<std::mutex> lock(lists_);
  if (index < 0 || index >= inputCount_) return 1;
  *name = inputList_[static_cast<size_t>(index)].name;
  return 0;
}

int MidiPortManager::GetOutputName(int index, std::string* name) const {
  std::lock_guard<std::mutex> lock(lists_);
  if (index < 0 || index >= outputCount_) return 1;
  *name = outputList_[static_cast<size_t>(index)].name;
  return 0;
}

int MidiPortManager::OpenInput(int index) {
  // Refuses entry 0 and a second open. inputName_ is overwritten here, so it holds the new name
  // even if the open below fails.
  if (index <= 0 || input_ || GetInputName(index, &inputName_) != 0) return 1;
  auto port = std::make_unique<plat::MidiIn>();
  if (port->Open(
          inputName_, [this](const uint8_t* data, size_t size) { OnInput(data, size); },
          [this] { NoteFault(REMOTE_MIDI_FAULT_INPUT); }) != plat::MidiResult::Ok) {
    return 1;
  }
  // Stored only after a successful open, so a set input_ means an open port.
  input_ = std::move(port);
  return 0;
}

int MidiPortManager::OpenOutput(int index) {
  std::lock_guard<std::mutex> lock(outputLock_);
  // GetOutputName takes lists_ inside outputLock_; keep that order wherever both are held.
  if (index <= 0 || output_ || GetOutputName(index, &outputName_) != 0) return 1;
  auto port = std::make_unique<plat::MidiOut>();
  if (port->Open(outputName_, [this] { NoteFault(REMOTE_MIDI_FAULT_OUTPUT); }) != plat::MidiResult::Ok) return 1;
  output_ = std::move(port);
  return 0;
}

int MidiPortManager::CloseInput() {
  if (!input_) return 1;
  // From here on OnInput drops what arrives. The flag is false only during a close, so true does
  // not mean that a port is open.
  inputReady_ = false;
  input_->Close();   // no callback runs after this
  input_.reset();
  inputReady_ = true;
  return 0;
}

int MidiPortManager::CloseOutput() {
  std::lock_guard<std::mutex> lock(outputLock_);
  if (!output_) return 1;
  // The last message leaves before the port goes.
  WaitOutputTaken();
  outputReady_ = false;
  output_->Close();
  output_.reset();
  outputReady_ = true;
  return 0;
}

bool MidiPortManager::TakeFreeBuffer(uint32_t* buffer) {
  std::lock_guard<std::mutex> lock(freeLock_);
  if (freeBuffers_.empty()) return false;
  *buffer = freeBuffers_.back();
  freeBuffers_.pop_back();
  return true;
}

void MidiPortManager::GiveBack(uint32_t buffer) {
  std::lock_guard<std::mutex> lock(freeLock_);
  freeBuffers_.push_back(buffer);
}

// Runs on the MIDI system's thread: only queues, and notes a broken message for the receive
// thread to report. A system-exclusive message longer than a receive buffer, or one that
// finds every buffer waiting to be read, is lost; whole short messages are not wanted.
void MidiPortManager::OnInput(const uint8_t* data, size_t size) {
  if (!inputReady_.load() || size == 0) return;
  if (const uint32_t fault = RemoteMidiMessageFault(data, size)) {
    NoteFault(fault);
    return;
  }
  if (data[0] != kMidiSysexStart || size > receiveBufferSize_) return;
  uint32_t buffer = 0;
  if (!TakeFreeBuffer(&buffer)) return;
  std::memcpy(receiveBuffers_[buffer].data(), data, size);
  // Data and length are written before Push, and the queue's mutex makes them visible to the
  // thread that pops the number.
  receiveLengths_[buffer] = static_cast<uint32_t>(size);
  if (!queue_.Push(buffer)) GiveBack(buffer);
}

int MidiPortManager::ReadMessage(uint8_t* buffer, uint32_t capacity) {
  uint32_t taken = 0;
  if (!queue_.Pop(&taken, kRemoteReadWaitMs)) return 0;
  const uint32_t length = receiveLengths_[taken];
  // A message that does not fit is lost, not kept for a second try: 300 bytes with a capacity of
  // 256 return 0 and the buffer is freed.
  const int result = capacity >= length ? static_cast<int>(length) : 0;
  if (result > 0) std::memcpy(buffer, receiveBuffers_[taken].data(), length);
  // Comes after the copy, since OnInput may refill the buffer as soon as it is free.
  GiveBack(taken);
  return result;
}

int MidiPortManager::WriteMessage(const uint8_t* bytes, uint32_t length) {
  std::lock_guard<std::mutex> lock(outputLock_);
  if (!output_ || !outputReady_.load() || length == 0 || length > sendBufferSize_) return 1;
  // The platform copies each message, but a new one waits for the last to have left so the
  // console's input never gets two of our long messages at once.
  WaitOutputTaken();
  if (output_->Send(bytes, length) != plat::MidiResult::Ok) {
    // The sink runs with outputLock_ held, so it must not open, close or write the output.
    ReportError(output_->LastErrorText());
    return 1;
  }
  return 0;
}

void MidiPortManager::WaitOutputTaken() {
  // Up to 1000 sleeps of at least 1 ms each; after that the caller goes on with its send or close
  // even if the message has not left.
  for (int waited = 0; !output_->Taken() && waited < kRemoteSendDrainWaitMs; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void MidiPortManager::ClearInputQueue() {
  queue_.Drain([this](uint32_t buffer) { GiveBack(buffer); });
}

void MidiPortManager::ReportPortFaults() {
  // Read and cleared in one step, so a fault noted meanwhile stays for the next call. Several of
  // one kind share a bit and give one text.
  const uint32_t faults = faults_.exchange(0);
  for (const auto& f : kRemoteMidiFaultTexts) {
    if (faults & f.fault) ReportError(f.text);
  }
}

void MidiPortManager::ReportError(const std::string& text) const {
  if (errorSink_) errorSink_(text.substr(0, 256));
}
