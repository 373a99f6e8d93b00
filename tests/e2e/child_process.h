#pragma once
// A child process started with its own environment and working folder, stopped on destruction.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Starts `argv[0]` (a path) in `folder`; `environment` replaces the variables it names, and
  // a variable with an empty value is removed. A quiet child writes its output nowhere.
  ChildProcess(const std::vector<std::string>& argv, const std::string& folder,
               const std::map<std::string, std::string>& environment, bool quiet = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit status once the process has ended within `timeoutMs`; nothing while it still runs.
  // A process ended by a signal reports 128 + the signal.
  std::optional<int> WaitForExit(int timeoutMs);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace e2e
