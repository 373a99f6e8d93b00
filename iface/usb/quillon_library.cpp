#include "iface/usb/quillon_library.h"

#include <cstdio>
#include <cstring>

#include "iface/common/debug_output.h"
#include "iface/common/frame_compression.h"
#include "iface/common/interface_contract.h"
#include "iface/common/library_info.h"
#include "iface/common/loop_back.h"
#include "iface/usb/usb_sysex_frame.h"
#include "platform/sys/local_time.h"
#include "platform/sys/tick.h"

namespace iface {
namespace {

constexpr CommLogNames kLogNames = {"COMMUUSB.LOG", "COMMUUSB_%02d%02d%02d%02d%02d%02d.LOG", "QUILLON.DLL"};
constexpr int kLogModeRawFrames = 3;
constexpr int kDefaultWaitMs = 200;
constexpr int kMaxSendLength = 254;
constexpr uint32_t kSlotWaitMs = 1000;
constexpr uint32_t kMidiInSlotWaitMs = 1;
constexpr uint32_t kTakenPollMs = 1;
constexpr size_t kWorkingBytes = 516;

constexpr uint32_t kPaceMsPerBlock = 2;
constexpr size_t kPaceBlockBytes = 64;
constexpr uint32_t kPaceSleepMs = 2;

// The connect message 06 30 1F t 01 99 00: event 409 to the partner id from t.
constexpr uint8_t kConnectTemplate[] = {0x06, 0x30, 0x1F, 0x12, 0x01, 0x99, 0x00};
constexpr uint8_t kConnectType = 0x30;
constexpr uint8_t kConnectAddressHigh = 0x01;
constexpr uint8_t kConnectAddressLow = 0x99;
constexpr uint8_t kLinkStatus[] = {0x01, 0x00};
constexpr uint8_t kDestinationMask = 0x1F;

// What received bodies are recognised by.
constexpr size_t kActiveSenseReplyBody = 17;
constexpr size_t kConnectAnswerMinBody = kSysexHeaderBytes + 12;
constexpr uint8_t kFrameHeadMark = 0x43;
constexpr uint8_t kFrameHeadKind = 0x7E;
constexpr uint8_t kConnectCompressedBytes = 8;
constexpr uint8_t kDestinationLinkBit = 0x02;
constexpr uint8_t kConnectAddressLowPacked = 0x19;   // 0x99 without its top bit

// A worker thread's end on the debugger output, as the threads are taken down.
void ReportThreadEnd(const char* name, bool ended) {
  DebugOutput((std::string("QUILLON.DLL - ") + name + (ended ? " Destroy Success.\n" : " Terminated.\n")).c_str());
}

}  // namespace

uint32_t LongMessagePauseMs(size_t previousBytes) {
  return std::max<uint32_t>(kPaceMsPerBlock, kPaceMsPerBlock * static_cast<uint32_t>(previousBytes / kPaceBlockBytes));
}

QuillonLibrary::QuillonLibrary()
    : log_(kLogNames),
      assembler_([this](const uint8_t* body, size_t n) { BodyEnded(body, n); },
                 [this](size_t n) {
                   char text[64];
                   std::snprintf(text, sizeof text, "Sysex body of %zu bytes dropped.", n);
                   log_.Error(0, text);
                 }) {}

QuillonLibrary::~QuillonLibrary() { CloseInterface(); }

int QuillonLibrary::InitInterface(const char* port, int waitMs, int logMode, int sequenceNumbers) {
  CloseInterface();   // a second init without a close must not leave threads behind
  initialised_ = true;
  SlotQueueCreate(&sendQueue_, kFrameSlotSize, kFrameSlotCount);
  SlotQueueCreate(&receiveQueue_, kFrameSlotSize, kFrameSlotCount);
  SlotQueueCreate(&midiInQueue_, kFrameSlotSize, kMidiInSlotCount);
  stop_ = false;
  waitMs_ = static_cast<uint32_t>(waitMs > 0 ? waitMs : kDefaultWaitMs);
  sequenceNumbers_ = sequenceNumbers != 0;
  deliverAll_ = false;
  activeSense_ = false;
  loopBack_ = false;
  connected_ = false;
  txCounter_ = 0;
  {
    std::lock_guard lock(sequenceLock_);
    rxSequence_ = ReceiveSequenceCheck{};
  }
  outName_ = port != nullptr ? port : "";
  inName_ = outName_;
  const size_t out = inName_.find("OUT");
  if (out != std::string::npos) inName_.replace(out, 3, "IN");
  callbacks_ = 0;
  assembler_.Reset();
  sendThread_.Start([this] { SendThread(); });
  if (logMode != kLogModeOff && !log_.IsOpen()) {
    rawFrameLog_ = log_.Open(logMode, LibraryFolder(), plat::Now()) && logMode == kLogModeRawFrames;
  }
  const bool opened = OpenMidiPorts();
  log_.Text(opened ? "QUILLON: InitInterface() Finished." : "QUILLON: InitInterface() Failed.");
  if (!opened) {
    CloseMidiPorts();
    connectPending_ = false;
  }
  return opened ? VX4E_INIT_OK : VX4E_INIT_FAILED;
}

bool QuillonLibrary::OpenMidiPorts() {
  auto fail = [this](const std::string& why) {
    log_.Text(("QUILLON: " + why).c_str());
    DebugOutput(("QUILLON: " + why + "\n").c_str());
    return false;
  };
  if (out_.Open(outName_) != plat::MidiResult::Ok) return fail(out_.LastErrorText());
  if (in_.Open(inName_, [this](const uint8_t* data, size_t size) { MidiInProc(data, size); }) !=
      plat::MidiResult::Ok) {
    return fail(in_.LastErrorText());
  }
  midiInThread_.Start([this] { MidiInThread(); });
  return true;
}

void QuillonLibrary::CloseMidiPorts() {
  in_.Close();
  std::lock_guard lock(sendLock_);
  out_.Close();
}

void QuillonLibrary::JoinThread(plat::Thread& thread, const char* name) {
  const bool ended = thread.Join(kThreadCloseWaitMs);
  ReportThreadEnd(name, ended);
  // Threads stop cooperatively; a late one still ends within its current wait.
  if (!ended) thread.Join(plat::kInfinite);
}

void QuillonLibrary::CloseInterface() {
  if (!initialised_) return;
  initialised_ = false;
  connectPending_ = false;
  stop_ = true;
  // The log closes first; its thread ends once the closing record is written.
  const bool logged = log_.IsOpen();
  if (logged) {
    log_.Text("QUILLON: CloseInterface() Called.");
    log_.Error(0, "QUILLON.DLL - DLL UNLOAD.");
    log_.Flush();
    log_.Close("**********Log Close**********");
  }
  // Both threads would otherwise sit out their idle wait before they see the stop.
  SlotQueueClose(&sendQueue_);
  SlotQueueClose(&midiInQueue_);
  JoinThread(sendThread_, "Usb Send Thread");
  JoinThread(midiInThread_, "MIDI IN Message");
  if (logged) ReportThreadEnd("Log Write Thread", true);
  // The input callback stops with the device, before the queues it fills go away.
  CloseMidiPorts();
  SlotQueueDestroy(&sendQueue_);
  SlotQueueDestroy(&receiveQueue_);
  SlotQueueDestroy(&midiInQueue_);
}

// ---- sending ----

int QuillonLibrary::MessageSend(uint8_t* msg, int len) {
  if (msg == nullptr) {
    ApplyLoopBackSwitch(len, loopBack_);
    return 1;
  }
  if (len < 0 || len > kMaxSendLength) return 0;
  // The count byte must agree with the length, or stale bytes would be sent.
  const int length = msg[kCountByte] + 1;
  if (len < length) return 0;
  if (TakeLoopBack(msg, loopBack_)) {
    return SlotQueuePut(&receiveQueue_, msg, static_cast<uint32_t>(length), kSlotWaitMs) ? 1 : 0;
  }

  // The frame is built while the slot is held, so sequence numbers leave in queue order.
  uint32_t result = 0;
  uint8_t* slot = SlotQueueBeginWrite(&sendQueue_, kSlotWaitMs, &result);
  if (slot == nullptr) {
    // A dropped message is a link failure to the caller, not a success.
    log_.Error(0, "Send Que Full.");
    return 0;
  }
  uint8_t working[kWorkingBytes];
  std::memcpy(working, msg, static_cast<size_t>(length));
  const uint16_t counterBefore = txCounter_;
  if (sequenceNumbers_ && TakesSequenceNumber(working)) AppendSequenceNumber(working, txCounter_);
  uint8_t frame[kMaxSysexFrameBytes];
  const size_t frameBytes = PackSysexMessage(frame, working);
  // A message full of reserved bytes can double in compression; its frame must still fit
  // the send slot and the MIDI output block.
  if (frameBytes > kFrameSlotSize) {
    txCounter_ = counterBefore;
    SlotQueueCancelWrite(&sendQueue_);
    log_.Error(0, "Send Frame Too Long.");
    return 0;
  }
  std::memcpy(slot, frame, frameBytes);
  SlotQueueSetLength(&sendQueue_, static_cast<uint32_t>(frameBytes));
  SlotQueueEndWrite(&sendQueue_);
  log_.Data(LogKind::Sent, working, working[kCountByte] + 1);
  return 1;
}

bool QuillonLibrary::SendSysexLong(const uint8_t* frame, size_t n) {
  if (!out_.IsOpen()) return true;   // nothing to send to: not a failure of the frame
  const uint32_t pace = LongMessagePauseMs(lastSendBytes_);
  while (plat::TickElapsed(plat::TickCount(), lastSendTick_) < pace) plat::SleepMs(kPaceSleepMs);
  const plat::MidiResult result = out_.Send(frame, n);
  lastSendTick_ = plat::TickCount();
  lastSendBytes_ = n;
  if (result != plat::MidiResult::Ok) {
    char text[64];
    std::snprintf(text, sizeof text, "midiOutLongMsg Error %d", static_cast<int>(result));
    log_.Text(text);
    return false;
  }
  // The frame keeps its send slot until the output has taken it: a stalled output fills the
  // send queue, and MessageSend then reports the line as failed instead of dropping edits.
  while (!out_.Taken() && !stop_) plat::SleepMs(kTakenPollMs);
  return true;
}

void QuillonLibrary::SendFrame(const uint8_t* frame, size_t n) {
  std::lock_guard lock(sendLock_);
  if (stop_) return;
  if (!SendSysexLong(frame, n)) log_.Error(0, "QuillonSend Failed.");
}

void QuillonLibrary::SendKeepAlive() {
  uint8_t frame[kMaxSysexFrameBytes];
  if (connectPending_) {
    uint8_t connect[sizeof kConnectTemplate];
    std::memcpy(connect, kConnectTemplate, sizeof connect);
    connect[kSourceByte] = connectToggle_ == 0 ? kEngineLinkId : kConsoleLinkId;
    connectToggle_ = 1 - connectToggle_;
    log_.Data(LogKind::Sent, connect, sizeof connect);
    SendFrame(frame, PackSysexMessage(frame, connect));
  } else if (activeSense_) {
    log_.Data(LogKind::Sent, kLinkStatus, sizeof kLinkStatus);
    uint32_t sum = 0;
    const size_t packed = Pack7Bit(frame + kSysexPayloadOffset, kLinkStatus, sizeof kLinkStatus, &sum);
    SendFrame(frame, BuildSysexFrame(frame, packed, sum));
  }
}

void QuillonLibrary::SendThread() {
  while (!stop_) {
    uint32_t result = 0;
    uint8_t* slot = SlotQueueBeginRead(&sendQueue_, waitMs_, &result);
    if (stop_) {
      if (slot != nullptr) SlotQueueEndRead(&sendQueue_);
      break;
    }
    if (slot != nullptr) {
      const uint32_t n = SlotQueueReadLength(&sendQueue_);
      SendFrame(slot, n);
      if (rawFrameLog_) log_.Data(LogKind::Sent, slot, static_cast<int>(n));
      SlotQueueEndRead(&sendQueue_);
    } else {
      SendKeepAlive();
    }
  }
}

// ---- receiving ----

void QuillonLibrary::MidiInProc(const uint8_t* data, size_t size) {
  // Only system-exclusive data matters: a message that starts with any other status byte
  // (a clock tick between two parts of a frame, say) must not end up inside a body.
  constexpr uint8_t kStatusBit = 0x80;
  if (size == 0 || ((data[0] & kStatusBit) != 0 && data[0] != kSysexStart && data[0] != kSysexEnd)) return;
  // On the MIDI system's thread: only hand the bytes over, in blocks of a slot's size.
  for (size_t done = 0; done < size;) {
    callbacks_.fetch_add(1);
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kFrameSlotSize, size - done));
    if (!SlotQueuePut(&midiInQueue_, data + done, n, kMidiInSlotWaitMs)) log_.Error(0, "m_MInBuff Que Full.");
    done += n;
  }
}

void QuillonLibrary::MidiInThread() {
  while (!stop_) {
    uint32_t result = 0;
    uint8_t* slot = SlotQueueBeginRead(&midiInQueue_, waitMs_, &result);
    if (slot == nullptr) continue;
    const uint32_t n = SlotQueueReadLength(&midiInQueue_);
    block_ = {slot, n};
    assembler_.Feed(slot, n);
    block_ = {};
    SlotQueueEndRead(&midiInQueue_);
  }
}

void QuillonLibrary::BodyEnded(const uint8_t* body, size_t n) {
  ClassifyBody(body, n);
  // The raw log shows the input block in which a body longer than an active-sense reply ended.
  if (rawFrameLog_ && n > kActiveSenseReplyBody && block_.bytes != nullptr) {
    log_.Data(LogKind::Received, block_.bytes, static_cast<int>(block_.n));
  }
}

void QuillonLibrary::ClassifyBody(const uint8_t* body, size_t n) {
  if (deliverAll_) {
    PutReceive(body, n);
    return;
  }
  const uint8_t* p = body + kSysexHeaderBytes;
  if (n == kActiveSenseReplyBody && p[0] == 0 && (p[1] == 0 || p[1] == 1)) {
    if (connected_) PutReceive(body, n);
    return;
  }
  if (n >= kConnectAnswerMinBody && p[1] == kConnectType && p[5] == kConnectCompressedBytes &&
      (p[7] & kDestinationLinkBit) != 0 && p[8] == kPartnerId && p[9] == kConnectAddressHigh &&
      p[11] == kConnectAddressLowPacked) {
    connected_ = true;
    connectPending_ = false;
    activeSense_ = true;
    PutReceive(body, n);
    return;
  }
  if (connected_ && n > kSysexHeaderBytes + 7) ConvertActiveSense(p[7] & kDestinationMask);
}

void QuillonLibrary::ConvertActiveSense(uint8_t destination) {
  const auto status = LinkStatusFor(destination);
  if (!status) {
    log_.Error(0, "Convert Active Sense Failed.");
    return;
  }
  const uint8_t message[2] = {1, *status};
  PutReceive(message, sizeof message);
}

void QuillonLibrary::PutReceive(const uint8_t* bytes, size_t n) {
  if (n > kFrameSlotSize) return;
  if (!SlotQueuePut(&receiveQueue_, bytes, static_cast<uint32_t>(n), kSlotWaitMs)) log_.Error(0, "Receive Que Full.");
}

int QuillonLibrary::ReceiveFrame(const uint8_t* body, size_t n, uint8_t* buf) {
  const int length = UnpackSysexBody(buf, body, n);
  if (length == kBodyHeaderRefused) {
    DebugOutput("QUILLON: UnPrepareRcvPacket() Failed.\n");
    log_.Text("QUILLON: UnPrepareRcvPacket() Failed.");
    return 0;
  }
  if (length == 0) {
    DebugOutput("QUILLON: UnPackData() Failed.\n");
    log_.Text("QUILLON: UnPackData() Failed.");
    return 0;
  }
  std::lock_guard lock(sequenceLock_);
  const bool connectAnswer = buf[kCountByte] >= 5 && buf[kTypeByte] == kConnectType &&
                             buf[4] == kConnectAddressHigh && buf[5] == kConnectAddressLow;
  if (connectAnswer) {
    rxSequence_.Reset();
    RemoveSequenceNumber(buf);
  } else {
    rxSequence_.Check(buf, &log_);
  }
  return length;
}

int QuillonLibrary::MessageReceive(uint8_t* buf) {
  if (buf == nullptr) return 0;
  uint32_t result = 0;
  const uint8_t* slot = SlotQueueBeginRead(&receiveQueue_, waitMs_, &result);
  if (slot == nullptr) return 0;
  const uint32_t n = SlotQueueReadLength(&receiveQueue_);
  int length = 0;
  LogKind kind = LogKind::Local;
  if (n >= 3 && slot[0] == kFrameHeadMark && slot[2] == kFrameHeadKind) {
    length = ReceiveFrame(slot, n, buf);
    kind = LogKind::Received;
  } else if (n <= kMaxMessageBytes) {
    std::memcpy(buf, slot, n);
    length = static_cast<int>(n);
  }
  SlotQueueEndRead(&receiveQueue_);
  if (length > 0) log_.Data(kind, buf, length);
  return length;
}

int QuillonLibrary::ActiveSenseOnOff(int flag) {
  activeSense_ = flag != 0;
  return flag;
}

int QuillonLibrary::UsbConnectOnOff(int flag) {
  connectPending_ = flag != 0;
  return flag;
}

int QuillonLibrary::LoopBackModeChange(int flag) {
  MessageSend(nullptr, flag != 0 ? VX4E_SEND_LOOPBACK_ON : VX4E_SEND_LOOPBACK_OFF);
  deliverAll_ = flag == 0;
  if (flag != 0) {
    std::lock_guard lock(sequenceLock_);
    rxSequence_.Reset();
  }
  return 1;
}

}  // namespace iface
