/*
 * Starts a program by fork and exec with its standard output and error on pipes. RunProgram reads
 * both to their end and then collects the exit code. ServerProcess leaves a thread appending the
 * error stream to log_ under mutex_, and its constructor polls that text for the bound port. The
 * child is waited for once, in Signal, which the destructor also uses.
 */
#include "server/backend/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace server::testing {
namespace {

// Returns once every write end of the pipe is closed, normally when the child exits.
std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  return text;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int* outFd,
            int* errFd) {
  int out[2], err[2];
  if (pipe(out) != 0) return -1;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output copied from the parent. RunProgram then
    // reports 127 for a program that could not be started.
    _exit(127);
  }
  // While the parent held the write ends, its own reads would never reach the end.
  close(out[1]);
  close(err[1]);
  *outFd = out[0];
  *errFd = err[0];
  return pid;
}

}  // namespace

Ran RunProgram(const std::string& program, const std::vector<std::string>& args) {
  Ran ran;
  int out = -1, err = -1;
  pid_t pid = Spawn(program, args, &out, &err);
  if (pid < 0) return ran;
  // The outputs are short: the key, a usage text or one error line.
  ran.out = ReadAll(out);
  ran.err = ReadAll(err);
  close(out);
  close(err);
  int status = 0;
  waitpid(pid, &status, 0);
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> args) {
  args.insert(args.end(), {"--http-port", "0", "--game-port", "0"});
  int out = -1;
  pid_ = Spawn(program, args, &out, &err_);
  if (pid_ < 0) return;
  close(out);
  reader_ = std::thread([this] {
    char chunk[4096];
    ssize_t n;
    while ((n = read(err_, chunk, sizeof chunk)) > 0) {
      std::lock_guard lock(mutex_);
      log_.append(chunk, static_cast<std::size_t>(n));
    }
  });
  const std::string marker = "account backend at http://127.0.0.1:";
  // 200 rounds of 50 ms make the 10 s limit. The sleep comes before the lock, so the reader can
  // append meanwhile.
  for (int i = 0; i < 200 && port_ == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard lock(mutex_);
    if (auto at = log_.find(marker); at != std::string::npos)
      port_ = static_cast<std::uint16_t>(std::stoi(log_.substr(at + marker.size())));
  }
}

ServerProcess::~ServerProcess() {
  // Killing comes first: it closes the child's end of the pipe, which ends the reader's loop and
  // lets join return. The descriptor is closed only when no thread reads it.
  if (pid_ > 0 && !waited_) Signal(SIGKILL);
  if (reader_.joinable()) reader_.join();
  if (err_ >= 0) close(err_);
}

std::string ServerProcess::Log() {
  std::lock_guard lock(mutex_);
  return log_;
}

int ServerProcess::Signal(int signal) {
  // Once waited for, the process id may belong to another process, so a second call sends nothing
  // and returns 0.
  if (pid_ <= 0 || waited_) return 0;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  waited_ = true;
  return status;
}

}  // namespace server::testing
