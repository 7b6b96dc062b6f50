/*
 * Spawns a Node.js child with its standard output on a pipe and cuts the bytes into lines. The
 * constructor leaves either a live pid and the pipe's read end, or an error text and pid -1.
 * ReadLine fills a shared buffer from the pipe, and WaitForLine calls it under one overall
 * deadline. Wait and the destructor both reap the child; pid turns to -1 once Wait has done so,
 * which keeps the destructor from signalling it again.
 */
#include "server/socketio/node_peer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace server::socketio::testing {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

NodePeer::NodePeer(const std::string& script, const std::vector<std::string>& args) {
  const std::string scripts = FromEnvironment("CARROM_SOCKETIO_PEERS");
  const std::string npm = FromEnvironment("CARROM_NPM_PEERS");
  if (scripts.empty() || npm.empty()) {
    error = "CARROM_SOCKETIO_PEERS and CARROM_NPM_PEERS are not set: run the tests through ctest";
    return;
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    error = "pipe failed";
    return;
  }
  std::vector<std::string> argv = {"node", scripts + "/" + script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argvPointers;
  // Pointers are taken only once argv is complete, because growing the vector could move the
  // strings they point into.
  for (auto& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);
  std::vector<std::string> env = {"NODE_PATH=" + npm + "/node_modules"};
  for (char** e = environ; *e; ++e) {
    // An inherited NODE_PATH is dropped, so the child sees only the entry built above.
    if (std::string_view(*e).substr(0, 10) != "NODE_PATH=") env.emplace_back(*e);
  }
  std::vector<char*> envPointers;
  for (auto& entry : env) envPointers.push_back(entry.data());
  envPointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  const int failed = posix_spawnp(&pid, "node", &actions, nullptr, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the pipe would never report end of output after the
  // child exits.
  close(pipeEnds[1]);
  output = pipeEnds[0];
  if (failed != 0) {
    pid = -1;
    error = "node could not be started";
  }
}

NodePeer::~NodePeer() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (output >= 0) close(output);
}

std::optional<std::string> NodePeer::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Buffered text is searched before the clock is checked: after a chunk "a\nb\nc", two calls
    // return "a" and "b" without reading, and "c" stays until its newline arrives.
    const auto newline = pending.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      lines.push_back(line);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || output < 0) return std::nullopt;
    pollfd fd{output, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t n = read(output, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    pending.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> NodePeer::WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = ReadLine(left);
    if (!line) return std::nullopt;
    if (line->rfind(prefix, 0) == 0) return line;
  }
}

std::optional<int> NodePeer::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid > 0) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      pid = -1;
      // A child ended by a signal gives 128 plus its number, so SIGTERM (15) becomes 143 and
      // cannot pass for a clean exit.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace server::socketio::testing
