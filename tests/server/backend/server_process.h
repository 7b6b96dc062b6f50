// The carrom-server program run by a test or the benchmark: to its end (RunProgram), or
// serving on a free port until signalled (ServerProcess), its log collected as it comes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server::testing {

struct Ran {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

/// Runs `program` with `args` to its end.
Ran RunProgram(const std::string& program, const std::vector<std::string>& args);

class ServerProcess {
 public:
  /// Starts `program` with `args` and "--http-port 0" and waits (up to 10 s) for the log
  /// line that names the bound port; Port() is 0 when it did not come.
  ServerProcess(const std::string& program, std::vector<std::string> args);
  ~ServerProcess();  // SIGKILL if still running
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  pid_t Pid() const { return pid_; }
  std::string Log();
  /// Sends `signal` and waits for the end; the raw wait status.
  int Signal(int signal);

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  bool waited_ = false;
  std::uint16_t port_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::string log_;
};

}  // namespace server::testing
