#pragma once
// A pseudo-terminal pair for serial tests: the code under test opens PortPath() as its
// serial port; the test plays the device on the other end through the master side.
#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PtyPair {
 public:
  PtyPair();    // fails the current test when no pair can be made
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& PortPath() const { return path_; }
  // The line settings as the code under test left them (they belong to the terminal, not
  // to one open file).
  bool LineSettings(termios* settings) const;

  void Write(const std::vector<uint8_t>& bytes);
  // Reads until `count` bytes have come or `timeoutMs` has passed; returns what came.
  std::vector<uint8_t> Read(size_t count, uint32_t timeoutMs);
  // Reads until the line has been quiet for `quietMs`.
  std::vector<uint8_t> ReadUntilQuiet(uint32_t quietMs);
  // Reads what has come, waiting up to `timeoutMs` for the first byte; returns the count.
  size_t ReadSome(uint8_t* into, size_t room, uint32_t timeoutMs);

 private:
  int master_ = -1;
  int slave_ = -1;   // kept open so the master side never sees a hang-up between opens
  std::string path_;
};

}  // namespace testsupport
