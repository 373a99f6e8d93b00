#pragma once
// The USB-MIDI interface library: each link message travels as one system-exclusive frame
// over the console's MIDI port pair. MessageSend builds the frame straight away; a send
// thread paces frames onto the MIDI output and sends the keep-alive when idle; the MIDI
// input callback hands received bytes to the MIDI-in thread, which assembles bodies and
// fills the receive queue.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "iface/common/comm_log.h"
#include "iface/common/sequence_number.h"
#include "iface/common/slot_queue.h"
#include "iface/usb/sysex_assembler.h"
#include "platform/sys/midi_port.h"
#include "platform/sys/thread.h"

namespace iface {

// The pause a long message needs behind the previous one of `previousBytes` bytes, so the
// device's input never overruns: 2 ms for every whole 64 bytes, at least 2 ms.
uint32_t LongMessagePauseMs(size_t previousBytes);

class QuillonLibrary {
 public:
  static constexpr uint32_t kFrameSlotSize = 512;
  static constexpr uint32_t kFrameSlotCount = 200;
  static constexpr uint32_t kMidiInSlotCount = 256;
  static constexpr uint32_t kThreadCloseWaitMs = 2000;

  QuillonLibrary();
  ~QuillonLibrary();

  int InitInterface(const char* port, int waitMs, int logMode, int sequenceNumbers);
  void CloseInterface();
  int MessageSend(uint8_t* msg, int len);
  int MessageReceive(uint8_t* buf);
  int ActiveSenseOnOff(int flag);
  int LoopBackModeChange(int flag);
  int UsbConnectOnOff(int flag);
  uint32_t CallBackCount() const { return callbacks_.load(); }

 private:
  bool OpenMidiPorts();
  void CloseMidiPorts();
  void SendThread();
  void MidiInThread();
  void MidiInProc(const uint8_t* data, size_t size);
  void SendFrame(const uint8_t* frame, size_t n);
  bool SendSysexLong(const uint8_t* frame, size_t n);
  void SendKeepAlive();
  void BodyEnded(const uint8_t* body, size_t n);
  void ClassifyBody(const uint8_t* body, size_t n);
  void ConvertActiveSense(uint8_t destination);
  void PutReceive(const uint8_t* bytes, size_t n);
  int ReceiveFrame(const uint8_t* body, size_t n, uint8_t* buf);
  void JoinThread(plat::Thread& thread, const char* name);

  CommLog log_;
  bool rawFrameLog_ = false;
  std::string outName_;
  std::string inName_;
  plat::MidiOut out_;
  plat::MidiIn in_;
  std::mutex sendLock_;   // all MIDI output goes through it
  SlotQueue sendQueue_;
  SlotQueue receiveQueue_;
  SlotQueue midiInQueue_;
  plat::Thread sendThread_;
  plat::Thread midiInThread_;
  SysexAssembler assembler_;
  // The MIDI-in block being fed to the assembler, on the MIDI-in thread.
  struct Block {
    const uint8_t* bytes = nullptr;
    size_t n = 0;
  } block_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> loopBack_{false};
  std::atomic<bool> deliverAll_{false};
  std::atomic<bool> activeSense_{false};
  std::atomic<bool> connectPending_{false};
  std::atomic<bool> connected_{false};
  bool sequenceNumbers_ = false;
  uint32_t waitMs_ = 0;
  int connectToggle_ = 0;          // picks the next connect message's source; kept across inits
  uint32_t lastSendTick_ = 0;      // pacing: when the last frame went out, and its length
  size_t lastSendBytes_ = 0;
  std::atomic<uint32_t> callbacks_{0};
  uint16_t txCounter_ = 0;         // only under the send queue's writer lock
  std::mutex sequenceLock_;        // loop-back changes reset the receive check from any thread
  ReceiveSequenceCheck rxSequence_;
  bool initialised_ = false;
};

}  // namespace iface
