#include "server/cluster/test_redis.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace server::cluster::testing {

TestRedis::TestRedis() {
  char pattern[] = "/tmp/carrom-redis-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "no temporary folder";
    return;
  }
  dir_ = pattern;
  const std::string socket = dir_ + "/redis.sock";
  const std::string log = dir_ + "/redis.log";
  pid_ = fork();
  if (pid_ == 0) {
    execl("/usr/bin/redis-server", "redis-server", "--port", "0", "--unixsocket", socket.c_str(),
          "--save", "", "--appendonly", "no", "--logfile", log.c_str(), nullptr);
    _exit(127);
  }
  // Ready once the socket is there.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(socket)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "redis-server ended at once (is it installed? scripts/bootstrap)";
      return;
    }
    if (std::chrono::steady_clock::now() > end) {
      error_ = "redis-server did not open its socket";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TestRedis::~TestRedis() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

}  // namespace server::cluster::testing
