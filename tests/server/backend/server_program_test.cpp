// The real carrom-server program: its flags and errors, its key file, and its accounts
// surviving a SIGKILL under load, on SQLite (the default file) and on PostgreSQL.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/rsa_key_xml.h"
#include "online/crypto/base64.h"
#include "server/backend/backend_fixture.h"
#include "server/backend/server_process.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Gives each test an empty folder of its own, removed afterwards with all that the program wrote
// there.
class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/carrom-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

// Runs the program once per case and checks both its exit code and its message. In the table, 2
// stands for arguments refused as written and 1 for well-formed settings that fail when they are
// used.
TEST_F(ServerProgramTest, BadFlagsAndUnusableSettingsAreClearErrors) {
  // A port that is taken.
  int taken = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
  // back. The socket stays open until the loop is over, which keeps that port occupied for the two
  // cases that try to listen on it.
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t length = sizeof address;
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string takenPort = std::to_string(ntohs(address.sin_port));
  const std::string data = dir_ + "/data";

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // in stderr, or stdout for --help
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: carrom-server"},
      {{"--bogus"}, 2, "unknown flag --bogus"},
      {{"stray"}, 2, "unknown argument stray"},
      {{"--data"}, 2, "--data needs a value"},
      {{"--http-port", "70000"}, 2, "--http-port takes a port from 0 to 65535"},
      {{"--http-port=80a"}, 2, "--http-port takes a port"},
      {{"--game-url", "http://127.0.0.1:3000/"}, 2, "--game-url takes ws://HOST:PORT"},
      {{"--game-url", "ws://127.0.0.1:3000/socket"}, 2, "--game-url takes ws://HOST:PORT"},
      {{"--scrypt-log2n", "30"}, 2, "--scrypt-log2n takes a number from 10 to 20"},
      {{"--data", "/etc/passwd/carrom"}, 1, "cannot create the data folder /etc/passwd/carrom"},
      {{"--data", data, "--database", "postgresql://carrom@/x?host=/nonexistent-carrom-pg"},
       1,
       "cannot connect to PostgreSQL"},
      {{"--data", data, "--database", dir_ + "/no-such-folder/accounts.db"}, 1, "cannot"},
      {{"--game-port", "65536"}, 2, "--game-port takes a port from 0 to 65535"},
      {{"--bot-wait", "-1"}, 2, "--bot-wait takes a number of seconds"},
      {{"--data", data, "--game-port", "0", "--http-port", takenPort},
       1,
       "cannot listen on 127.0.0.1:" + takenPort},
      {{"--data", data, "--http-port", "0", "--game-port", takenPort},
       1,
       "the game server cannot listen on 127.0.0.1:" + takenPort},
      {{"--data", data, "--listen", "localhost"}, 1, "not an IP address: localhost"},
      {{"--redis", "localhost:6379"}, 2, "--redis: a Redis address is redis://HOST:PORT"},
      {{"--redis", "redis://host:0"}, 2, "--redis: not a port"},
      {{"--data", data, "--http-port", "0", "--game-port", "0", "--redis",
        "unix://" + dir_ + "/no-redis.sock"},
       1,
       "cannot join the cluster: cannot reach Redis at unix://"},
  };
  for (const Case& c : cases) {
    Ran ran = RunProgram(CARROM_SERVER_PROGRAM, c.args);
    // Both streams are joined because --help is expected on stdout and the errors on stderr.
    std::string all = ran.out + ran.err;
    EXPECT_EQ(ran.exitCode, c.exitCode) << c.args[0] << ": " << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << c.args[0] << ": " << all;
  }
  close(taken);
}

TEST_F(ServerProgramTest, ThePrivateKeyIsMadeOnceForItsUserOnlyAndALooseOneIsRefused) {
  // Neither folder of this path exists yet, so the program has to create the parent as well.
  const std::string data = dir_ + "/deeper/data";
  Ran first = RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto key = engine::ParseRsaKeyXml(first.out);
  ASSERT_TRUE(key.has_value()) << first.out;
  // The modulus is base64 text; decoded, 2048 / 8 gives 256 bytes.
  EXPECT_EQ(online::base64::Decode(key->modulus)->size(), 256u);  // 2048 bits
  EXPECT_EQ(key->exponent, "AQAB");
  // Identical output from a second run shows that the key was read back from the folder, not
  // generated again.
  EXPECT_EQ(RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"}).out,
            first.out);

  struct stat info {};
  ASSERT_EQ(stat(data.c_str(), &info), 0);
  // st_mode also holds the file type; the mask leaves just the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const std::string file = data + "/backend_rsa_key.pem";
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  // 0640 adds read access for the group, which is enough for a refusal, both when printing the key
  // and when serving.
  chmod(file.c_str(), 0640);
  Ran loose = RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
  EXPECT_EQ(loose.exitCode, 1);
  EXPECT_NE(loose.err.find("may be read by other users (mode 640)"), std::string::npos)
      << loose.err;
  EXPECT_TRUE(loose.out.empty());
  Ran serve = RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--http-port", "0"});
  EXPECT_EQ(serve.exitCode, 1);
  EXPECT_NE(serve.err.find("may be read by other users"), std::string::npos) << serve.err;
}

// The signed-up accounts of a load that a SIGKILL interrupts.
struct Acknowledged {
  std::int64_t id;
  std::string password;
  std::string handshakeToken;  // replaced at sign-up
  // Taken from the client after its handshake; it lets a later client pose as this session, and is
  // also searched for in the log.
  std::string key;
  std::string token;  // the signed-in token
};

class ServerCrashTest : public BackendTest {};

// Four clients sign up in a loop until the server is killed, then a second server on the same data
// must accept each account whose sign-up was answered with 200. Old tokens must fail there, and no
// password, key or token may appear in either log.
TEST_P(ServerCrashTest, AcknowledgedAccountsSurviveASigkillUnderLoad) {
  // Stops the in-process server, while the fixture's database stays for the program to use on
  // PostgreSQL.
  server_.reset();  // this test runs the program instead
  char pattern[] = "/tmp/carrom-crash-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string data = std::string(pattern) + "/data";
  // 10 is the lowest cost that --scrypt-log2n accepts, which keeps the many password hashes cheap.
  // The limits are set to 0 because all the clients come from one address.
  std::vector<std::string> args = {"--data",         data, "--scrypt-log2n",    "10",
                                   "--signup-limit", "0",  "--handshake-limit", "0",
                                   "--workers",      "4"};
  if (GetParam() == store::testing::Engine::Postgres)
    args.insert(args.end(), {"--database", location_});
  // This run also creates the data folder and the key file, so both servers below start with the
  // key that the clients hold.
  Ran keyRun = RunProgram(CARROM_SERVER_PROGRAM, {"--data", data, "--print-public-key"});
  ASSERT_EQ(keyRun.exitCode, 0) << keyRun.err;
  // Keeps the first line without its newline; with no newline, find gives npos and substr keeps
  // the whole text.
  const std::string publicKey = keyRun.out.substr(0, keyRun.out.find('\n'));

  std::vector<Acknowledged> acknowledged;
  std::string firstLog;
  {
    ServerProcess server(CARROM_SERVER_PROGRAM, args);
    ASSERT_NE(server.Port(), 0) << server.Log();
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
      clients.emplace_back([&] {
        BackendClient client(server.Url(), publicKey);
        while (!stop) {
          // A failed call is how a thread normally ends: once the server is killed, requests stop
          // returning 200.
          if (client.HandShake() != 200) break;
          // The handshake's token has to be copied now, since client.token holds a different one
          // after signUp.
          Acknowledged account{0, RandomKey(), client.token, client.key, ""};
          json answer;
          // Only an answered sign-up is recorded. One cut off by the kill may or may not be in the
          // database, so nothing is claimed about it.
          if (client.Call("signUp", {{"password", account.password}}, &answer) != 200) break;
          account.id = answer["userId"].get<std::int64_t>();
          account.token = client.token;
          std::lock_guard lock(mutex);
          acknowledged.push_back(account);
        }
      });
    }
    // Waits for 60 accounts, at most 600 x 10 ms = 6 s. The inner block releases the lock before
    // the sleep so that the clients can go on adding.
    for (int i = 0; i < 600; ++i) {
      {
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= 60) break;
      }
      std::this_thread::sleep_for(10ms);
    }
    // The kill comes before stop is set, so the clients are still sending requests when the server
    // dies.
    int status = server.Signal(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status));
    stop = true;
    // After the joins nobody else touches the list, so the code below reads it without the mutex.
    for (auto& client : clients) client.join();
    firstLog = server.Log();
  }
  // Besides proving that there was a load, this guarantees that front() below has an element.
  ASSERT_GE(acknowledged.size(), 60u) << firstLog;

  // The same arguments mean the same folder and database. The clients still use the public key
  // fetched before the crash, so the handshakes depend on the key having survived too.
  ServerProcess server(CARROM_SERVER_PROGRAM, args);
  ASSERT_NE(server.Port(), 0) << server.Log();
  for (const Acknowledged& account : acknowledged) {
    BackendClient client(server.Url(), publicKey);
    ASSERT_EQ(client.HandShake(), 200);
    json answer;
    EXPECT_EQ(client.Call("signIn",
                          {{"userId", std::to_string(account.id)}, {"password", account.password}},
                          &answer),
              200)
        << account.id << ": " << client.last.body;
    EXPECT_EQ(answer.value("userId", std::int64_t{0}), account.id);
  }
  const Acknowledged& some = acknowledged.front();
  BackendClient wrong(server.Url(), publicKey);
  ASSERT_EQ(wrong.HandShake(), 200);
  EXPECT_EQ(wrong.Call("signIn",
                       {{"userId", std::to_string(some.id)}, {"password", some.password + "x"}}),
            401);
  // The handshake's token was replaced at sign-up, and the sign-up's token by the sign-in
  // above: both are stale.
  BackendClient stale(server.Url(), publicKey);
  // No handshake here: the session is put together from the recorded key and an old token. The
  // password sent is the right one, so the 401 comes from the token.
  stale.key = some.key;
  stale.token = some.handshakeToken;
  EXPECT_EQ(
      stale.Call("signIn", {{"userId", std::to_string(some.id)}, {"password", some.password}}),
      401);
  stale.token = some.token;
  EXPECT_EQ(stale.Call("deductCoins", {{"userId", std::to_string(some.id)},
                                       {"password", some.password},
                                       {"amount", 100}}),
            401);

  // Unlike SIGKILL, SIGTERM must lead to an orderly end: a normal exit with code 0.
  const int status = server.Signal(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Log();
  const std::string log = firstLog + server.Log();
  // Proves that sign-ups were really logged; otherwise an empty log would pass the searches for
  // secrets below.
  EXPECT_NE(log.find("POST /signUp -> 200 created account"), std::string::npos)
      << log.substr(0, 2000);
  for (const Acknowledged& account : acknowledged) {
    EXPECT_EQ(log.find(account.password), std::string::npos);
    EXPECT_EQ(log.find(account.key), std::string::npos);
    EXPECT_EQ(log.find(account.token), std::string::npos);
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}

CARROM_STORE_ON_BOTH_ENGINES(ServerCrashTest);

}  // namespace
}  // namespace server::testing
