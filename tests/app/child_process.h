// Programs started by the end-to-end tests: the real game and the real carrom-server,
// with their standard output and error captured in files, extra environment variables,
// and a deadline. A child still running when its ChildProcess goes is stopped.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/file_test_support.h"

namespace app::testing {

class ChildProcess {
 public:
  /// Starts `argv` with `env` ("NAME=VALUE" to set, "NAME" to remove) added to this
  /// process's environment; its output goes to `outputFile` (stdout and stderr together).
  ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& env,
               std::filesystem::path outputFile)
      : output_(std::move(outputFile)) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      for (const std::string& e : env) {
        const std::size_t eq = e.find('=');
        if (eq == std::string::npos) {
          ::unsetenv(e.c_str());
        } else {
          ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
      }
      const int fd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(127);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  /// What the child wrote so far.
  std::string Output() const { return engine::testing::ReadText(output_); }

  /// Waits for the exit; the exit code, or -1 when it did not end within `seconds` (it is
  /// then killed) or ended by a signal.
  int Wait(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    while (pid_ > 0) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (Clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill(SIGKILL);
    return -1;
  }

  /// Waits until the output holds `text`; false after `seconds` or when the child ended.
  bool WaitForOutput(const std::string& text, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      int status = 0;
      if (pid_ <= 0) return false;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return Output().find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  /// Asks the child to stop (SIGTERM) and waits for it, killing it after a few seconds.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    Wait(5.0);
  }

  /// Sends `signal` (SIGKILL: the process ends at once, as in a crash) and reaps it.
  void Kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
};

}  // namespace app::testing
