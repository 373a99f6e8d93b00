#pragma once
// A descriptor another thread can make readable to end a poll() under way, or the next one:
// the way a thread that waits on file descriptors is told to stop without waking on a timer.
namespace plat {

class WakeFd {
 public:
  WakeFd();
  ~WakeFd();
  WakeFd(const WakeFd&) = delete;
  WakeFd& operator=(const WakeFd&) = delete;

  // -1 when the system gave none; poll() leaves a negative descriptor out.
  int Fd() const { return fd_; }
  // Makes Fd() readable until the next Drain; safe on any thread.
  void Wake();
  // Takes back every Wake so far.
  void Drain();

 private:
  int fd_ = -1;   // eventfd
};

}  // namespace plat
