#pragma once
// A console on the far end of a pseudo-terminal, speaking the serial line's framing
// (0xD0 ... 0xD1 frames, sequence numbers removed from what the PC sends). It answers the
// PC's line-status frames, answers a whole connection as ConnectingConsole scripts it (area
// requests from prepared images, the connection information, the connection answer, the
// scene directory, the libraries, the event-399 dialogue of an upload), keeps the PC's data
// writes in its images, and reports in its status areas the board versions that a
// "VERSION.DAT" expects. It can refuse the connection, report other versions or fall silent,
// and it can answer the PC's meter requests as a console does, with a meter frame of changing
// levels every kMeterFramePeriodMs, and echo the PC's Console Setup writes as a console does
// once it applied them (the program changes function and page online only on that echo).
//
// In a test:
//   testsupport::SerialConsoleDouble console({.versionFile = folder / "VERSION.DAT"});
//   // VX4E.ini: [HOST] DEVICE=<console.PortPath()>; the PC opens that path as its port.
//   ... connect ...; console.Received() lists the PC's messages in order.
//
// As a program (target console_double, for runs of the real program):
//   console_double [--engine] [--refuse N] [--silent] [--report KEY=TEXT]... [--link PATH|--usb]
//                  [--meters] [--echo-setup] [--trace] [VERSION.DAT]
// prints the port path on its first line (PATH, or with --usb a free /dev/ttyUSB<n>, made a
// link to the pseudo-terminal: that is the name for VX4E.ini's DEVICE), then answers until
// SIGINT or SIGTERM ends it. SIGUSR1 makes it fall silent, SIGUSR2 answer again. --trace
// writes every message of the PC to stderr. --meters streams levels for the PC's meter
// requests (Options::meters) and writes each request to stderr ("meter request: area 4
// address 1100 length 112"); --echo-setup echoes the PC's Console Setup writes.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "iface/serial/serial_frame_scanner.h"
#include "platform/sys/thread.h"
#include "tests/support/connecting_console.h"
#include "tests/support/console_double/meter_stream.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_console.h"

namespace testsupport {

class SerialConsoleDouble : private iface::SerialFrameScanner::Sink {
 public:
  struct Options {
    bool engine = false;                  // an engine without console, not a console
    std::filesystem::path versionFile;    // the versions to report; none: every board silent
    // When set, made a link to the pseudo-terminal for as long as the double lives, and
    // given as PortPath(): a fixed name for a VX4E.ini, or one such as FreeUsbSerialPath()
    // that the program's port list shows as a USB serial adapter.
    std::filesystem::path link;
    // Answers meter requests with a frame of the requested levels every kMeterFramePeriodMs,
    // each level changed from the frame before, until the PC asks for other meters.
    bool meters = false;
    // Sends every Console Setup write of the PC back as the console's own.
    bool echoSetup = false;
  };
  // The pace of the meter frames: the PC's default meter interval.
  static constexpr uint32_t kMeterFramePeriodMs = 60;

  explicit SerialConsoleDouble(Options options);
  ~SerialConsoleDouble() override;
  SerialConsoleDouble(const SerialConsoleDouble&) = delete;
  SerialConsoleDouble& operator=(const SerialConsoleDouble&) = delete;

  // The path the PC opens as its serial port; empty when no pseudo-terminal or no link
  // could be made.
  const std::string& PortPath() const { return portPath_; }
  // An unused /dev/ttyUSB<n> for Options::link.
  static std::filesystem::path FreeUsbSerialPath();

  // 0 accepts the connection request (UPLOAD and DOWNLOAD alike); another value refuses it
  // with that reason.
  void SetConnectAnswer(uint8_t answer);
  // Reports the 8-character version text `text` (" 1.23   ", as "VERSION.DAT" writes it)
  // for every board of the "VERSION.DAT" key `key`, in place of what the file expects.
  void ReportVersion(const std::string& key, const std::string& text);
  // A silent console reads the line and answers nothing, not even the line status.
  void SetSilent(bool silent) { silent_ = silent; }
  // A noisy line on the console's side: random bytes (frame starts and ends among them) go
  // before every frame, and into every frame longer than a line-status reply, which breaks
  // it; the short replies get through, so the line stays alive.
  void SetNoise(bool noisy) { noisy_ = noisy; }
  // The scene directory the console sends, one record per request (SceneRecord).
  void SetSceneRecords(std::vector<Bytes> records);
  // Called for every message of the PC, on the double's thread, after the script's answers
  // are queued: it may queue more through the console it is given.
  void AddRule(std::function<void(ScriptedConsole&, const Bytes& message)> rule);

  // Sends the PC a message of the console's own, as a change made on the console: a write
  // (LINK_OP_DATA) or a bit write (LINK_OP_BIT) of `area` at `address`.
  void SendToPc(AreaCode area, int address, const Bytes& data, uint8_t operation = LINK_OP_DATA);

  Bytes Image(AreaCode area);
  void SetImage(AreaCode area, Bytes image);
  // The PC's messages so far, sequence numbers removed.
  std::vector<Bytes> Received() const;
  // The line bytes so far, both ways, as they went over the pseudo-terminal.
  Bytes LineFromPc() const;
  Bytes LineToPc() const;

  // Writes every message of the PC to stderr as hex.
  void SetTrace(bool on) { trace_ = on; }

 private:
  void Run();
  void StreamMeters();
  void OnFrame(const uint8_t* afterStart, size_t n) override;
  void OnOverflow(size_t) override {}
  void Answer(const Bytes& message);
  void Send(const Bytes& message);
  void WriteVersionWords();

  PtyPair pty_;
  Options options_;
  std::string portPath_;
  mutable std::mutex lock_;   // the script, the images and the records
  std::mutex sendLock_;       // one frame on the line at a time
  ScriptedConsole console_;
  ConnectingConsole script_{console_};
  std::map<std::string, std::string> versions_;   // key -> version text
  std::vector<std::function<void(ScriptedConsole&, const Bytes&)>> rules_;
  iface::SerialFrameScanner scanner_;
  Bytes fromPc_;
  Bytes toPc_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> noisy_{false};
  std::mt19937 noise_{86};   // the same noise every run; used on the double's thread only
  std::atomic<bool> trace_{false};
  MeterStream meters_;
  std::atomic<bool> stop_{false};
  plat::Thread thread_;
  plat::Thread meterThread_;
};

// The version word of an 8-character version text (" 1.23S1X"): major in bits 8-11 (less
// one), X flag bit 7, minor bits 0-6, suffix bits 12-15. 0xFFFF for a text that is none.
uint16_t VersionWordOfText(const std::string& text);

}  // namespace testsupport
