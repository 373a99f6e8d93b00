/*
 * Wraps an eventfd counter that makes a poll on it return.
 */
#include "platform/sys/wake_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace plat {

WakeFd::WakeFd() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeFd::~WakeFd() {
  if (fd_ >= 0) close(fd_);
}

void WakeFd::Wake() {
  const uint64_t one = 1;
  if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

void WakeFd::Drain() {
  // One read resets the counter to zero, so several wakes collapse into one.
  uint64_t wakes = 0;
  if (fd_ >= 0) (void)!read(fd_, &wakes, sizeof wakes);
}

}  // namespace plat
