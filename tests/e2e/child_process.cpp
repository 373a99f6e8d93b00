/*
 * Starts a program with fork and execve, then polls for its end. The exit status is stored once
 * collected, and later waits and the destructor rely on it, because a process can be reaped only
 * once.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace e2e {

namespace {
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kStopGraceMs = 2000;
constexpr int kSignalStatusBase = 128;
constexpr int kCannotRun = 127;   // the shell's status for a program that could not start
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& folder,
                           const std::map<std::string, std::string>& environment, bool quiet) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    // Variables named by the caller are dropped here and added below only with a value, so an
    // empty value removes one.
    if (!environment.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : environment)
    if (!value.empty()) env.push_back(name + "=" + value);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  // These pointers refer into `env`, which must not change from here on.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child changes into its folder before it runs the program.
  const pid_t pid = fork();
  // The child leaves through _exit, so the parent's exit handlers and buffered output are not run
  // a second time.
  if (pid == 0) {
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    if (chdir(folder.c_str()) != 0) _exit(kCannotRun);
    execve(args[0], args.data(), envp.data());
    _exit(kCannotRun);
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  // A collected process is not signalled, since its number may belong to another by now.
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  if (!WaitForExit(kStopGraceMs)) {
    kill(pid_, SIGKILL);
    WaitForExit(kStopGraceMs);
  }
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMs) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      // A process ended by SIGKILL (9) gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : kSignalStatusBase + WTERMSIG(raw);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace e2e
