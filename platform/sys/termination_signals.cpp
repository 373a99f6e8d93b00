/*
 * Turns termination signals into bytes in a non-blocking pipe, which ordinary code empties later
 * with TakeTerminationSignal.
 */
#include "platform/sys/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gPipe[2] = {-1, -1};

// Async-signal-safe: one write, errno kept. A full pipe already holds a request.
void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

int InstallTerminationSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The pipe must exist before a handler is installed, since OnSignal writes to it without
    // checking.
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      gPipe[0] = gPipe[1] = -1;
      return;
    }
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
  });
  return gPipe[0];
}

int TakeTerminationSignal() {
  if (gPipe[0] < 0) return 0;
  // Later bytes overwrite earlier ones: SIGHUP (1) then SIGTERM (15) returns 15. The non-blocking
  // read fails on an empty pipe and so ends the loop.
  int last = 0;
  unsigned char byte = 0;
  while (read(gPipe[0], &byte, 1) == 1) last = byte;
  return last;
}

}  // namespace plat
