#pragma once
#include <string>

namespace plat {

// A machine-wide named lock (a lock file in the user's runtime folder taken with flock).
// The kernel releases it when the process dies.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // True when this object holds the lock; false when another process holds it.
  bool Acquired() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat
