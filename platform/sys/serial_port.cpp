/*
 * Lists the machine's serial ports and drives one through non-blocking descriptor calls, with poll
 * doing the waiting. Open must succeed before the transfer and line calls, which otherwise return
 * ErrArg; it keeps the settings it found so that Close can restore them. Read polls the port
 * together with the wake descriptor, so another thread can end its wait. System failures leave
 * their errno in a per-thread variable that SerialLastError returns.
 */
#include "platform/sys/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sys/serial_port_termios2.h"

namespace plat {
namespace {

// Successful calls leave the old value in place, so it means something only right after a failure.
thread_local int tLastError = 0;

SerialResult Fail() {
  tLastError = errno;
  return SerialResult::ErrFail;
}

int FailCode() { return static_cast<int>(Fail()); }

// Kinds of serial device, in the order the list shows them.
constexpr const char* kPortPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
constexpr const char* kDeviceFolder = "/dev/";
constexpr const char* kTtyClassFolder = "/sys/class/tty/";
constexpr const char* kUartKindUnknown = "0";   // serial core's PORT_UNKNOWN

// A /dev/ttyS* node exists for every possible UART; only those with hardware report a type.
bool HasUart(const std::string& name) {
  std::ifstream type(std::string(kTtyClassFolder) + name + "/type");
  std::string kind;
  return type && (type >> kind) && kind != kUartKindUnknown;
}

int64_t RemainingMs(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  // Whole milliseconds only: with 0.9 ms left this gives 0, which ends the wait in Write. A passed
  // deadline also gives 0, not a negative number that poll would take as endless.
  return std::max<int64_t>(0, duration_cast<milliseconds>(deadline - steady_clock::now()).count());
}

}  // namespace

int SerialLastError() { return tLastError; }

std::string SerialErrorText(int error) { return std::strerror(error); }

std::vector<std::string> ListSerialPorts() {
  struct Entry {
    size_t kind;
    unsigned long number;
    std::string path;
  };
  std::vector<Entry> entries;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(kDeviceFolder, error)) {
    const std::string name = item.path().filename().string();
    for (size_t kind = 0; kind < std::size(kPortPrefixes); ++kind) {
      const std::string prefix = kPortPrefixes[kind];
      if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string digits = name.substr(prefix.size());
      if (!std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
      // Kind 0 is ttyS, so this test depends on the order of kPortPrefixes.
      if (kind == 0 && !HasUart(name)) continue;
      entries.push_back({kind, std::stoul(digits), item.path().string()});
    }
  }
  // Numbers are compared as integers: ttyS2 comes before ttyS10, which a text sort would reverse.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
  });
  std::vector<std::string> paths;
  for (auto& entry : entries) paths.push_back(std::move(entry.path));
  return paths;
}

SerialResult SerialPort::Open(const std::string& path, uint32_t baud) {
  if (IsOpen() || path.empty() || baud == 0) return SerialResult::ErrArg;
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail();
  termios tio{};
  auto fail = [&] {
    // errno is taken before close, which could overwrite it.
    const SerialResult result = Fail();
    ::close(fd);
    return result;
  };
  // Nobody else may open the port while we hold it.
  if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &tio) != 0) return fail();
  saved_ = tio;
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With VMIN and VTIME both zero, read returns at once with whatever has arrived, possibly
  // nothing; the poll in Read does the waiting.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  // The rate is set last because tcsetattr writes the rate bits held in tio and would undo a
  // custom rate.
  if (tcsetattr(fd, TCSANOW, &tio) != 0 || !SetArbitraryBaud(fd, baud)) return fail();
  fd_ = fd;
  path_ = path;
  wake_.Drain();   // a wake meant for the reader of an earlier open
  return SerialResult::Ok;
}

void SerialPort::Close() {
  if (!IsOpen()) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

int SerialPort::Read(uint8_t* buf, size_t size, uint32_t timeoutMs) {
  if (!IsOpen() || buf == nullptr) return static_cast<int>(SerialResult::ErrArg);
  if (size == 0) return 0;
  pollfd p[] = {{fd_, POLLIN, 0}, {wake_.Fd(), POLLIN, 0}};
  const int ready = ::poll(p, std::size(p), timeoutMs == kSerialWaitForever ? -1 : static_cast<int>(timeoutMs));
  if (ready < 0) return errno == EINTR ? 0 : FailCode();
  // A wake wins over input that arrived with it; those bytes stay queued for the next Read.
  if (p[1].revents & POLLIN) {
    wake_.Drain();
    return 0;
  }
  if (ready == 0) return 0;
  // A hung-up line still hands over what arrived before the hang-up; then its reads end.
  const bool hungUp = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  const ssize_t n = ::read(fd_, buf, size);
  if (n > 0) return static_cast<int>(n);
  if (hungUp) {
    // A read that returns 0 sets no errno, so EIO stands in for it.
    tLastError = n < 0 ? errno : EIO;
    return static_cast<int>(SerialResult::ErrGone);
  }
  if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : FailCode();
  return 0;
}

int SerialPort::Write(const uint8_t* data, size_t size, uint32_t timeoutMs) {
  if (!IsOpen() || (data == nullptr && size != 0)) return static_cast<int>(SerialResult::ErrArg);
  // One deadline covers the whole call: with a 100 ms limit, if the first wait takes 60 ms the
  // next gets at most 40. A limit of 0 still writes what the driver takes at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return FailCode();
    const int64_t left = RemainingMs(deadline);
    if (left == 0) break;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return FailCode();
  }
  return static_cast<int>(done);
}

SerialResult SerialPort::SetModemLine(int line, bool on) {
  if (!IsOpen()) return SerialResult::ErrArg;
  // The ioctl sets or clears only the bits in the mask, leaving the other modem lines as they are.
  if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return SerialResult::Ok;
  if (errno == ENOTTY || errno == EINVAL) {
    tLastError = errno;
    return SerialResult::ErrNotSupported;
  }
  return Fail();
}

SerialResult SerialPort::SetDtr(bool on) { return SetModemLine(TIOCM_DTR, on); }
SerialResult SerialPort::SetRts(bool on) { return SetModemLine(TIOCM_RTS, on); }

SerialResult SerialPort::Flush(SerialFlush which) {
  if (!IsOpen()) return SerialResult::ErrArg;
  // tcflush discards data: Input drops bytes received but unread, Output drops bytes written but
  // not yet sent.
  const int queue = which == SerialFlush::Input ? TCIFLUSH : which == SerialFlush::Output ? TCOFLUSH : TCIOFLUSH;
  return tcflush(fd_, queue) == 0 ? SerialResult::Ok : Fail();
}

SerialResult SerialPort::GetBaud(uint32_t* baud) const {
  if (!IsOpen() || baud == nullptr) return SerialResult::ErrArg;
  return GetArbitraryBaud(fd_, baud) ? SerialResult::Ok : Fail();
}

}  // namespace plat
