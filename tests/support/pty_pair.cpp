/*
 * Opens a pseudo-terminal pair and moves bytes through its master side, with poll bounding each
 * wait. The constructor has to succeed first: it makes the line raw and the master non-blocking,
 * and the other methods work on the descriptors it leaves.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

namespace testsupport {

PtyPair::PtyPair() {
  char name[PATH_MAX] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed: " << std::strerror(errno);
    return;
  }
  path_ = name;
  // Raw on both sides, so no byte is translated or swallowed as a control character.
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_, TCSANOW, &tio);
  // With a full buffer a non-blocking write returns at once, which lets Write wait in poll with a
  // limit instead of hanging the test.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

bool PtyPair::LineSettings(termios* settings) const { return tcgetattr(slave_, settings) == 0; }

void PtyPair::Write(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else {
      pollfd p{master_, POLLOUT, 0};
      // The 1000 ms limit each wait for room, not the whole write.
      if (poll(&p, 1, 1000) <= 0) {
        ADD_FAILURE() << "pty write stalled";
        return;
      }
    }
  }
}

std::vector<uint8_t> PtyPair::Read(size_t count, uint32_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<uint8_t> bytes;
  uint8_t buf[4096];
  while (bytes.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // A time-out or an interrupted poll both go back to the deadline check, which decides whether
    // to stop.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    // Never takes more than is still wanted, so later bytes stay for the next call: a count of
    // 5000 reads at most 4096, then the other 904.
    const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - bytes.size()));
    if (n > 0) bytes.insert(bytes.end(), buf, buf + n);
  }
  return bytes;
}

size_t PtyPair::ReadSome(uint8_t* into, size_t room, uint32_t timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (room == 0 || poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return 0;
  const ssize_t n = ::read(master_, into, room);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

// Each Read lasts the full quietMs unless 4096 bytes come sooner, so only a whole window without a
// byte ends the loop. With quietMs 50 and bytes at 20 ms, the first window ends at 50 ms and the
// empty one at 100 ms.
std::vector<uint8_t> PtyPair::ReadUntilQuiet(uint32_t quietMs) {
  std::vector<uint8_t> bytes;
  for (;;) {
    const auto more = Read(4096, quietMs);
    if (more.empty()) return bytes;
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
}

}  // namespace testsupport
