#pragma once
// The writes of a drag copy of one channel's processing onto another (the EQ and DYNAMICS
// lists). Online to an engine that the console does not simulate, the console is told that
// the data come from a copy: every address carries bit 15, and the copy ends with the channel
// library event. Offline, or to a simulated engine, they are plain Scene writes.
#include <cstdint>

class DragCopyWrites {
 public:
  DragCopyWrites();

  bool Mirrored() const { return m_bMirror; }
  void Str(int address, const uint8_t* data, int length) const;
  void Byte(int address, int value) const;
  void Bit(int address, int bit, int value) const;
  // The channel library event that closes a mirrored copy; nothing otherwise.
  void Finish(int kind, int flags, int channel, int stereo, int mode) const;

 private:
  int Address(int address) const;

  bool m_bMirror = false;
};
