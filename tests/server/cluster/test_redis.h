// A real Redis for the cluster's tests: Debian's redis-server on a Unix socket in a
// temporary folder, no TCP port and nothing saved, stopped (and the folder removed) when
// the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace server::cluster::testing {

class TestRedis {
 public:
  TestRedis();
  ~TestRedis();
  TestRedis(const TestRedis&) = delete;
  TestRedis& operator=(const TestRedis&) = delete;

  bool Running() const { return pid_ > 0 && error_.empty(); }
  const std::string& Error() const { return error_; }
  /// "unix://<folder>/redis.sock".
  std::string Url() const { return "unix://" + dir_ + "/redis.sock"; }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace server::cluster::testing
