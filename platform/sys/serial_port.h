#pragma once
// Serial ports: the list of the machine's ports and one open port in raw mode at a given
// baud rate, 8 data bits, no parity, 2 stop bits, no flow control. Every call returns a
// clear result; after a failure SerialLastError() holds the system's error code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>
#include <vector>

#include "platform/sys/wake_fd.h"

namespace plat {

enum class SerialResult : int {
  Ok = 0,
  ErrArg = -1,           // bad argument or port not open
  ErrFail = -2,          // the system refused; see SerialLastError()
  ErrNotSupported = -3,  // the device has no such feature (a pseudo-terminal has no modem lines)
  ErrGone = -4,          // the device hung up: unplugged, or the far end of a pseudo-terminal closed
};

enum class SerialFlush { Input, Output, Both };

constexpr uint32_t kSerialWaitForever = UINT32_MAX;   // a Read that waits until input or WakeReader

// The serial devices that exist: /dev/ttyS* with a UART behind it, /dev/ttyUSB*, /dev/ttyACM*,
// sorted by kind and number.
std::vector<std::string> ListSerialPorts();

// errno of the calling thread's last failed serial call, and its text.
int SerialLastError();
std::string SerialErrorText(int error);

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort() { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens `path` for exclusive use and configures the line. Rates without a termios
  // constant are set through termios2.
  SerialResult Open(const std::string& path, uint32_t baud);
  // Puts back the configuration found at Open and closes.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Waits up to `timeoutMs` (or kSerialWaitForever) for input and reads what has arrived, at
  // most `size` bytes. Returns the bytes read (0 when nothing came or WakeReader ended the
  // wait), or a negative SerialResult: ErrGone once the device has hung up and nothing is
  // left to read.
  int Read(uint8_t* buf, size_t size, uint32_t timeoutMs);
  // Ends the Read under way, or the next one, at once; safe on any thread.
  void WakeReader() { wake_.Wake(); }
  // Writes every byte, waiting up to `timeoutMs` in all for the driver to take them.
  // Returns the bytes written (fewer on time-out), or a negative SerialResult.
  int Write(const uint8_t* data, size_t size, uint32_t timeoutMs);

  SerialResult SetDtr(bool on);
  SerialResult SetRts(bool on);
  SerialResult Flush(SerialFlush which);
  // The rate the line is set to (read back from the driver).
  SerialResult GetBaud(uint32_t* baud) const;

 private:
  SerialResult SetModemLine(int line, bool on);
  int fd_ = -1;
  std::string path_;
  termios saved_{};
  WakeFd wake_;
};

}  // namespace plat
