// A Node.js script run as a child process for the conformance tests: its standard output
// read line by line with a deadline, the process ended when the object goes.
// The scripts and the npm folder come from the environment that CTest sets
// (CARROM_SOCKETIO_PEERS: the scripts' folder; CARROM_NPM_PEERS: where install-peers put
// node_modules).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace server::socketio::testing {

class NodePeer {
 public:
  /// Starts `node SCRIPT ARGS...`; Running() tells whether that worked, Error() why not.
  NodePeer(const std::string& script, const std::vector<std::string>& args);
  ~NodePeer();
  NodePeer(const NodePeer&) = delete;
  NodePeer& operator=(const NodePeer&) = delete;

  bool Running() const { return pid > 0; }
  const std::string& Error() const { return error; }

  /// The next line of output, or nothing once `timeout` passes or the output ends.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  /// Reads lines until one starts with `prefix` and returns it (nothing on timeout); the
  /// lines read on the way are kept in Lines().
  std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout);
  const std::vector<std::string>& Lines() const { return lines; }
  /// Waits for the process to end by itself; its exit code, or nothing on timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid = -1;
  int output = -1;
  std::string pending;
  std::vector<std::string> lines;
  std::string error;
};

}  // namespace server::socketio::testing
