// A running account backend for the endpoint tests, in this process, on a free loopback
// port: every test runs once on SQLite and once on PostgreSQL (the store's fixture), with a
// cheap password hash, a clock the test moves on, and the log captured so a test can check
// that no secret reached it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/backend/backend_client.h"
#include "server/server.h"
#include "server/store/store_fixture.h"

namespace server::testing {

class BackendTest : public store::testing::StoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The options the server starts with; a test may change them and call Restart.
  server::Options ServerOptions() const;
  void Restart(const server::Options& options);

  std::unique_ptr<BackendClient> NewClient() const;
  /// A client that has signed up with `password`; its account id in `id`.
  std::unique_ptr<BackendClient> SignedUp(const std::string& password, std::int64_t& id) const;

  /// A new person on the social-network stand-in, made through the store, and a live
  /// access token of his; his social id in `socialId`.
  std::string SocialToken(const std::string& firstName, const std::string& lastName,
                          std::string& socialId) const;

  /// Moves the server's clock on.
  void Advance(std::chrono::seconds by) { *offsetSeconds_ += by.count(); }

  /// Every log line so far, and whether any holds `secret`.
  std::vector<std::string> LogLines() const;
  bool LogHolds(const std::string& secret) const;

  std::unique_ptr<RunningServer> server_;
  std::string publicKey_;

 private:
  std::string dataDir_;
  // Shared with the server's clock, which may outlive a test's last line by a moment.
  std::shared_ptr<std::atomic<std::int64_t>> offsetSeconds_ =
      std::make_shared<std::atomic<std::int64_t>>(0);
  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
};

}  // namespace server::testing
