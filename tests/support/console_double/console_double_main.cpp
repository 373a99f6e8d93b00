// The serial console double as a program, for runs of the real program against a line:
// see serial_console_double.h for its arguments.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/console_double/serial_console_double.h"

namespace {

// The handlers do nothing but set these flags, since little else may be done inside a signal
// handler; the loop in main reads them and makes the calls on the console.
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gSilent = -1;   // -1: as the arguments say

void OnSignal(int) { gStop = 1; }
void OnSilence(int signal) { gSilent = signal == SIGUSR1 ? 1 : 0; }

int Usage() {
  std::fprintf(stderr,
               "usage: console_double [--engine] [--refuse N] [--silent] [--report KEY=TEXT]... "
               "[--link PATH|--usb] [--meters] [--echo-setup] [--trace] [VERSION.DAT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::SerialConsoleDouble::Options options;
  int refuse = 0;
  bool silent = false, trace = false;
  std::vector<std::pair<std::string, std::string>> reports;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option whose value is missing fails its own branch, and because it starts with "--" it is
    // no file name either, so a trailing "--link" ends in Usage().
    const bool hasValue = i + 1 < argc;
    if (arg == "--engine") {
      options.engine = true;
    } else if (arg == "--silent") {
      silent = true;
    } else if (arg == "--meters") {
      options.meters = true;
    } else if (arg == "--echo-setup") {
      options.echoSetup = true;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--refuse" && hasValue) {
      refuse = std::atoi(argv[++i]);
    } else if (arg == "--link" && hasValue) {
      options.link = argv[++i];
    } else if (arg == "--usb") {
      options.link = testsupport::SerialConsoleDouble::FreeUsbSerialPath();
    } else if (arg == "--report" && hasValue) {
      const std::string value = argv[++i];
      // The split is at the first '=', so "K=A=B" gives key "K" and text "A=B".
      const size_t equals = value.find('=');
      if (equals == std::string::npos) return Usage();
      reports.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (arg.rfind("--", 0) != 0 && options.versionFile.empty()) {
      options.versionFile = arg;
    } else {
      return Usage();
    }
  }

  testsupport::SerialConsoleDouble console(options);
  // An empty path means that no pseudo-terminal or no link was made; the constructor has then
  // started no thread.
  if (console.PortPath().empty()) return 1;
  console.SetConnectAnswer(static_cast<uint8_t>(refuse));
  console.SetSilent(silent);
  console.SetTrace(trace);
  // The console is already answering at this point, so the settings go in before the path is
  // printed: whoever waits for that line finds them in force.
  for (const auto& [key, text] : reports) console.ReportVersion(key, text);
  std::printf("%s\n", console.PortPath().c_str());
  // Into a pipe stdout is fully buffered, and a script waiting for the path would get nothing
  // before the program ends.
  std::fflush(stdout);

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  signal(SIGUSR1, OnSilence);
  signal(SIGUSR2, OnSilence);
  // Runs until a signal ends it: a background run has no stdin to watch.
  constexpr useconds_t kPollUs = 50000;
  while (!gStop) {
    // Until the first SIGUSR1 or SIGUSR2 this is skipped and --silent holds; afterwards the last
    // signal counts, within about one poll.
    if (gSilent >= 0) console.SetSilent(gSilent == 1);
    usleep(kPollUs);
  }
  // Leaving main normally runs the destructor of console, which joins its threads and removes the
  // link.
  return 0;
}
