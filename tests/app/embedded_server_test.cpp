// The game's own servers: hosted on free loopback ports with their data in the folder
// given, found through the rendezvous file by a second copy, taken over on the same
// address when the host goes, and used only when the settings name no backend.
#include "app/embedded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/file_io.h"
#include "engine/file_test_support.h"
#include "engine/json_util.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"

namespace app {
namespace {

using engine::testing::ScopedEnv;
using engine::testing::TempDir;
using namespace std::chrono_literals;

EmbeddedServerOptions Quick(const std::filesystem::path& folder) {
  EmbeddedServerOptions options;
  options.folder = folder;
  options.takeOverInterval = 20ms;
  options.rendezvousWait = 300ms;
  return options;
}

// The process id of a process that has ended.
int DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<int>(child);
}

// Whether an HTTP server on the loopback `port` answers a request (any status).
bool HttpAnswers(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[64];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got > 0) reply.assign(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return reply.rfind("HTTP/1.1 ", 0) == 0;
}

TEST(EmbeddedServer, HostsOnFreePortsWithItsDataInTheFolder) {
  TempDir dir;
  std::string error;
  std::unique_ptr<EmbeddedServer> host = EmbeddedServer::Start(Quick(dir / "server"), error);
  ASSERT_NE(host, nullptr) << error;
  EXPECT_TRUE(host->IsHost());
  EXPECT_EQ(host->HostPid(), static_cast<int>(::getpid()));
  EXPECT_NE(host->HttpPort(), 0);
  EXPECT_NE(host->GamePort(), 0);
  EXPECT_NE(host->HttpPort(), 8080);
  EXPECT_NE(host->GamePort(), 3000);
  EXPECT_EQ(host->BackendUrl(), "http://127.0.0.1:" + std::to_string(host->HttpPort()) + "/");
  EXPECT_EQ(host->PublicKeyXml().rfind("<RSAKeyValue>", 0), 0u);
  EXPECT_TRUE(HttpAnswers(host->HttpPort()));
  EXPECT_TRUE(std::filesystem::exists(dir / "server" / "accounts.sqlite3"));

  const engine::file_io::ReadResult read = engine::file_io::ReadFile(dir / "server" / "rendezvous.json");
  ASSERT_TRUE(read.contents);
  const auto published = engine::json::Parse(*read.contents);
  ASSERT_TRUE(published);
  EXPECT_EQ((*published)["httpPort"], host->HttpPort());
  EXPECT_EQ((*published)["gamePort"], host->GamePort());
  EXPECT_EQ((*published)["pid"], ::getpid());

  // A clean stop withdraws the address, so nobody is sent to a closed port.
  host.reset();
  EXPECT_FALSE(std::filesystem::exists(dir / "server" / "rendezvous.json"));
}

TEST(EmbeddedServer, ASecondCopyUsesTheFirstAndTakesOverOnTheSameAddressWhenItGoes) {
  TempDir dir;
  std::string error;
  std::unique_ptr<EmbeddedServer> first = EmbeddedServer::Start(Quick(dir.path()), error);
  ASSERT_NE(first, nullptr) << error;
  std::unique_ptr<EmbeddedServer> second = EmbeddedServer::Start(Quick(dir.path()), error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_FALSE(second->IsHost());
  EXPECT_EQ(second->BackendUrl(), first->BackendUrl());
  EXPECT_EQ(second->GamePort(), first->GamePort());
  EXPECT_EQ(second->PublicKeyXml(), first->PublicKeyXml());
  const std::string url = first->BackendUrl();
  const std::uint16_t gamePort = first->GamePort();
  const std::string key = first->PublicKeyXml();

  first.reset();
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!second->IsHost() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(second->IsHost());
  // The clients of the second copy keep their address and the key they encrypt with.
  EXPECT_EQ(second->BackendUrl(), url);
  EXPECT_EQ(second->GamePort(), gamePort);
  EXPECT_EQ(second->PublicKeyXml(), key);
  EXPECT_TRUE(HttpAnswers(second->HttpPort()));

  // A third copy now finds the new host.
  std::unique_ptr<EmbeddedServer> third = EmbeddedServer::Start(Quick(dir.path()), error);
  ASSERT_NE(third, nullptr) << error;
  EXPECT_FALSE(third->IsHost());
  EXPECT_EQ(third->BackendUrl(), url);
}

TEST(EmbeddedServer, TheAddressOfAHostThatDiedIsNeverUsed) {
  TempDir dir;
  // A host killed outright leaves its rendezvous file but not its lock.
  std::string error;
  ASSERT_TRUE(engine::file_io::WriteFileAtomically(
      dir / "rendezvous.json",
      R"({"pid": )" + std::to_string(DeadPid()) + R"(, "httpPort": 9, "gamePort": 9, "publicKey": "<RSAKeyValue/>"})",
      &error));
  std::unique_ptr<EmbeddedServer> next = EmbeddedServer::Start(Quick(dir.path()), error);
  ASSERT_NE(next, nullptr) << error;
  EXPECT_TRUE(next->IsHost());
  EXPECT_NE(next->HttpPort(), 9);
  EXPECT_TRUE(HttpAnswers(next->HttpPort()));
}

TEST(EmbeddedServer, ALockHolderThatPublishesNothingIsAnErrorNotAHang) {
  TempDir dir;
  const int fd = ::open((dir / "host.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::string error;
  EXPECT_EQ(EmbeddedServer::Start(Quick(dir.path()), error), nullptr);
  EXPECT_NE(error.find("published no live server"), std::string::npos) << error;
  ::close(fd);
}

TEST(EmbeddedServer, ServesOnlyWhenTheSettingsNameNoBackend) {
  TempDir dir;
  ScopedEnv home("XDG_DATA_HOME", dir.path().string());
  {
    engine::Settings configured(engine::AssetsDir() / "settings.json", {},
                                {{"backendBaseUrl", "http://10.0.0.5:8080/"}});
    EXPECT_EQ(UseEmbeddedServerIfUnconfigured(configured, nullptr), nullptr);
    EXPECT_EQ(configured.GetString("backendBaseUrl"), "http://10.0.0.5:8080/");
    EXPECT_FALSE(std::filesystem::exists(dir / "carrom" / "server"));
  }
  engine::Settings shipped(engine::AssetsDir() / "settings.json", {}, {});
  std::unique_ptr<EmbeddedServer> embedded = UseEmbeddedServerIfUnconfigured(shipped, nullptr);
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(shipped.GetString("backendBaseUrl"), embedded->BackendUrl());
  EXPECT_EQ(shipped.GetString("backendRsaPublicKey"), embedded->PublicKeyXml());
  // User-wide, next to the profiles: every profile of the machine meets here.
  EXPECT_EQ(DefaultEmbeddedServerFolder(), dir / "carrom" / "server");
  EXPECT_TRUE(std::filesystem::exists(dir / "carrom" / "server" / "rendezvous.json"));
}

}  // namespace
}  // namespace app
