/*
 * Lets a test drive the simulation without a real link. The builders lay out link messages as byte
 * vectors, the recording host stands behind the simulation and keeps what it sends, and the
 * fixture joins the two. A test builds a message, passes it to one of the simulation's receive
 * functions, then reads the scene image or the host's record. The host's answers are plain
 * members, so a test sets them before the call they should affect. Records pile up until a test
 * clears them.
 */
#pragma once
// A fresh simulation with a recording transport, and builders for the messages the PC sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "sim/area_entries.h"
#include "sim/virtual_cmu.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// Keeps every message the simulation hands to the interface library.
class RecordingHost : public VirtualCmuHost {
 public:
  bool offline = true;
  bool lineOpen = true;
  uint8_t ownId = LINK_ID_PC_CONSOLE;
  bool cmuActive = true;
  bool engineOnly = false;
  // Returned from MessageSend whatever the message; the message is recorded even when a test sets
  // a failure value here.
  int sendResult = 1;
  std::vector<Bytes> sent;
  std::vector<std::pair<int, int>> linkModes;

  bool IsOffline() const override { return offline; }
  bool IsLineOpen() const override { return lineOpen; }
  uint8_t OwnLinkId() const override { return ownId; }
  bool IsVirtualCmuActive() const override { return cmuActive; }
  bool IsEngineOnlyMode() const override { return engineOnly; }
  // The bytes are copied out at once, so the record stays right when the caller reuses its buffer
  // for the next message.
  int MessageSend(uint8_t* message, int length) override {
    sent.emplace_back(message, message + length);
    return sendResult;
  }
  void PostLinkMode(int mode, int reason) override { linkModes.emplace_back(mode, reason); }
  void LogLoad(const char* line) override { loadLog.emplace_back(line); }
  void ShowViewMessage(int message) override { viewMessages.push_back(message); }
  std::vector<int> viewMessages;
  // The returned lock already holds storeLock and releases it when the caller's object goes out of
  // scope. ImageLock differs: it hands out the section itself, not yet locked.
  std::unique_lock<plat::CriticalSection> LockStore() override { return std::unique_lock(storeLock); }
  plat::CriticalSection& ImageLock() override { return imageLock; }

  std::vector<std::string> loadLog;
  plat::CriticalSection storeLock;
  plat::CriticalSection imageLock;
};

inline Bytes Message(uint8_t type, uint16_t address, std::initializer_list<uint8_t> data,
                     uint8_t dest = LINK_ID_SIMULATION, uint8_t source = LINK_ID_PC_CONSOLE) {
  Bytes m(LINK_HEADER_SIZE + data.size());
  SetLinkHeader(m.data(), data.size(), type, dest, source, address);
  std::copy(data.begin(), data.end(), m.begin() + LINK_HEADER_SIZE);
  return m;
}

inline Bytes DataWrite(AreaCode area, uint16_t address, std::initializer_list<uint8_t> data,
                       uint8_t dest = LINK_ID_SIMULATION) {
  return Message(area | LINK_OP_DATA, address, data, dest);
}

// Value, byte offset and bit number are packed into one data byte, so the message always has a
// single byte of data.
inline Bytes BitWrite(AreaCode area, uint16_t address, int bit, int value, int offset = 0,
                      uint8_t dest = LINK_ID_SIMULATION) {
  return Message(area | LINK_OP_BIT, address, {MakeBitWriteCode(value, offset, bit)}, dest);
}

inline Bytes EventMessage(uint16_t event, const Bytes& data) {
  Bytes m(LINK_HEADER_SIZE + data.size());
  SetLinkHeader(m.data(), data.size(), AREA_EVENT | LINK_OP_DATA, LINK_ID_SIMULATION, LINK_ID_PC_CONSOLE, event);
  std::copy(data.begin(), data.end(), m.begin() + LINK_HEADER_SIZE);
  return m;
}

// The message must be at least LINK_HEADER_SIZE bytes long, or the iterator range is invalid; a
// message with a bare header gives an empty result.
inline Bytes Data(const Bytes& m) { return Bytes(m.begin() + LINK_HEADER_SIZE, m.end()); }

// The image is passed by value but refers to the simulation's bytes, so the change lands there. No
// message is involved: no rule runs and nothing is answered.
inline void SetBit(SimImage image, size_t address, int bit, bool on = true) {
  const auto mask = static_cast<uint8_t>(1u << bit);
  image[address] = on ? (image[address] | mask) : (image[address] & ~mask);
}

inline int Bit(SimImage image, size_t address, int bit) { return (image[address] >> bit) & 1; }

class SimTest : public ::testing::Test {
 protected:
  SimTest() { cmu.SetHost(&host); }

  // Looks up gbCmuEngine at each call, so the result moves when a test changes the engine. It
  // stays on set A even while preview is on.
  SimImage Scene() { return cmu.engines[cmu.gbCmuEngine].setA.Scene(); }
  int Scene(uint16_t address) { return Scene()[address]; }
  void WriteScene(const Bytes& m) { VirtualCmuReceiveScene(cmu, m.data()); }
  // Addresses and data of what was sent, in order.
  std::vector<uint16_t> SentAddresses() const {
    std::vector<uint16_t> out;
    for (const Bytes& m : host.sent) out.push_back(LinkAddress(m.data()));
    return out;
  }

  // A simulation of its own for one row of a table of cases; forgets what was sent.
  VirtualCmu& FreshCmu() {
    // The previous row's simulation is destroyed here, so references to it must not be kept across
    // calls. The host is shared with cmu, and only its sent list is cleared.
    fresh_ = std::make_unique<VirtualCmu>();
    fresh_->SetHost(&host);
    host.sent.clear();
    return *fresh_;
  }

  // Declared before cmu and fresh_, so that it is destroyed after both simulations that hold a
  // pointer to it.
  RecordingHost host;
  VirtualCmu cmu;

 private:
  std::unique_ptr<VirtualCmu> fresh_;
};

}  // namespace simtest
