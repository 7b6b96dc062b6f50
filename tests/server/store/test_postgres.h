// A real PostgreSQL server for the store's tests and benchmarks, from Debian's packages:
// initdb into a temporary folder, a Unix socket in that folder and no TCP port, stopped
// when the program ends. Started on first use, once per run of the program.
// As root, initdb refuses to run, so the cluster belongs to the user "nobody".
#pragma once

#include <string>

namespace server::store::testing {

class TestPostgres {
 public:
  /// The server of this test run, started on the first call. When it cannot start
  /// (binaries missing, initdb failing), `Error()` says why; callers fail, they do not skip.
  static TestPostgres& Shared();

  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }

  /// A connection string to a schema of its own, so every test starts empty; empty with
  /// `Error()` set when the schema cannot be made.
  std::string NewSchemaConnection();

  /// Stops the server and removes its folder; the end of the program does it too.
  void Stop();

  ~TestPostgres();

 private:
  TestPostgres();
  bool Start();
  void StartWatchdog();
  void StopNow();

  std::string bin_;
  std::string dir_;
  bool running_ = false;
  std::string error_;
  int nextSchema_ = 0;
  int watchdogPipe_ = -1;
  int watchdog_ = -1;  // the process id of the child that stops the server at our end
};

}  // namespace server::store::testing
