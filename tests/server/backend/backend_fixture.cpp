/*
 * Gives each test its own running backend over the database of the store fixture. SetUp points the
 * log at a buffer in the test object and then starts the server through Restart; clients made
 * afterwards take their URL and public key from that server, so it must be up first. SocialToken
 * goes straight to the store instead of through HTTP, and shares the clock offset with the server
 * so that both agree on the time. The data folder alone outlives a test.
 */
#include "server/backend/backend_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/log.h"
#include "server/store/session_token.h"

namespace server::testing {
namespace {

// One data folder, and so one 2048-bit key, for every test of the run: making a key takes
// a good part of a second. The databases are the store fixture's, one per test.
class SharedDataDir {
 public:
  SharedDataDir() {
    char pattern[] = "/tmp/carrom-backend-XXXXXX";
    if (mkdtemp(pattern) != nullptr) root_ = pattern;
  }
  ~SharedDataDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  std::string Path() const { return root_.empty() ? std::string() : root_ + "/data"; }

 private:
  std::string root_;
};

const std::string& DataDir() {
  static SharedDataDir shared;
  static const std::string path = shared.Path();
  return path;
}

}  // namespace

void BackendTest::SetUp() {
  StoreTest::SetUp();
  // A fatal assertion in the base SetUp only returns from that function, so its failure has to be
  // checked here.
  if (HasFatalFailure()) return;
  dataDir_ = DataDir();
  ASSERT_FALSE(dataDir_.empty());
  engine::log::SetSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
    std::lock_guard lock(logMutex_);
    log_.push_back(std::string(tag) + ": " + std::string(message));
  });
  Restart(ServerOptions());
}

void BackendTest::TearDown() {
  // The server goes first: the sink captures this object, and the database under the server is the
  // base fixture's to tear down.
  server_.reset();
  engine::log::SetSink({});
  StoreTest::TearDown();
}

server::Options BackendTest::ServerOptions() const {
  server::Options options;
  options.dataDir = dataDir_;
  options.database = location_;
  options.httpPort = 0;
  options.gamePort = 0;
  options.workerThreads = 2;
  options.store = StoreTest::Options();
  options.requestTimeout = std::chrono::milliseconds(1000);
  auto offset = offsetSeconds_;
  options.clock = [offset] { return store::Clock::now() + std::chrono::seconds(offset->load()); };
  return options;
}

void BackendTest::Restart(const server::Options& options) {
  // The old server is gone before the new one opens the same data folder and database.
  server_.reset();
  std::string error;
  server_ = RunningServer::Start(options, error);
  ASSERT_NE(server_, nullptr) << error;
  publicKey_ = server_->PublicKeyXml();
}

std::unique_ptr<BackendClient> BackendTest::NewClient() const {
  return std::make_unique<BackendClient>(server_->BackendUrl(), publicKey_);
}

std::unique_ptr<BackendClient> BackendTest::SignedUp(const std::string& password,
                                                     std::int64_t& id) const {
  auto client = NewClient();
  nlohmann::json answer;
  EXPECT_EQ(client->HandShake(), 200) << client->last.body << client->last.error;
  EXPECT_EQ(client->Call("signUp", {{"password", password}}, &answer), 200) << client->last.body;
  id = answer.value("userId", std::int64_t{0});
  return client;
}

std::string BackendTest::SocialToken(const std::string& firstName, const std::string& lastName,
                                     std::string& socialId) const {
  const std::string digest = store::TokenDigest("login-key-of-" + firstName + lastName);
  store::Result<store::SocialIdentity> made =
      store_->CreateSocialIdentity(firstName, lastName, digest);
  EXPECT_TRUE(made.ok());
  socialId = made.value.id;
  // The session begins at the server's shifted time: after Advance(3600 s) it is dated an hour
  // ahead of the real clock.
  store::Result<std::string> token =
      store_->BeginSocialSession(socialId, digest, store::Clock::now() +
                                                       std::chrono::seconds(offsetSeconds_->load()));
  EXPECT_TRUE(token.ok());
  return token.value;
}

std::vector<std::string> BackendTest::LogLines() const {
  // The copy is made under the lock, so LogHolds can search it while server threads go on logging.
  std::lock_guard lock(logMutex_);
  return log_;
}

bool BackendTest::LogHolds(const std::string& secret) const {
  for (const std::string& line : LogLines())
    if (line.find(secret) != std::string::npos) return true;
  return false;
}

}  // namespace server::testing
