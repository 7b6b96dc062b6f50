// Small fixtures for tests that touch files, the environment or the log: a temporary
// folder removed afterwards, an environment variable set for one scope, a capture of
// every log line written while it lives, and a child process for what must not happen
// in the test process itself (being killed, a file size limit, other access rights).
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "carrom-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Sets (or, with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    Apply(value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

/// Collects every log line (all levels) while it lives.
class LogCapture {
 public:
  LogCapture() : level_(log::Level()) {
    log::SetLevel(LogLevel::Debug);
    log::SetSink([this](LogLevel level, std::string_view tag, std::string_view message) {
      lines_.push_back({level, std::string(tag) + ": " + std::string(message)});
    });
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() {
    log::SetSink(nullptr);
    log::SetLevel(level_);
  }

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  /// Every line joined, for searching.
  std::string All() const {
    std::string all;
    for (const Line& line : lines_) all += line.text + "\n";
    return all;
  }
  int Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : lines_) n += line.level == level;
    return n;
  }

 private:
  LogLevel level_;
  std::vector<Line> lines_;
};

/// Another process running `body` (its return value is the exit code). One that is still
/// running when the test ends, failed or not, is killed, so no writer outlives its test.
class ChildProcess {
 public:
  template <typename Body>
  explicit ChildProcess(Body body) : pid_(::fork()) {
    if (pid_ == 0) ::_exit(body());
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) Kill();
  }

  bool started() const { return pid_ > 0; }
  /// Waits for the exit; returns the exit code, or -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    reaped_ = ::waitpid(pid_, &status, 0) == pid_;
    return reaped_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

/// Checks made inside a ChildProcess, whose own test failures the test cannot see: the
/// number of the first check that failed is the exit code (0 when every one held).
class ChildChecks {
 public:
  void Expect(bool ok) {
    ++count_;
    if (!ok && first_ == 0) first_ = count_;
  }
  int ExitCode() const { return first_; }

 private:
  int count_ = 0;
  int first_ = 0;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

/// Names in `dir` that start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace engine::testing
