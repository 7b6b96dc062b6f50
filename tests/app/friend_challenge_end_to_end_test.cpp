// Friend challenges with real processes on loopback: one carrom-server (its game server,
// account backend and social-network stand-in) on free ports and headless clients that
// log in as friends on the stand-in and play their part through the friend screens
// (`--social-identity NAME --social-friend NAMES --friend-challenge ROLE`). What the clients print
// is what their screens showed: the online notice, the challenge popup, the message.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/child_process.h"
#include "engine/file_test_support.h"

namespace app {
namespace {

using engine::testing::TempDir;
using testing::ChildProcess;

constexpr double kStartSeconds = 30.0;
constexpr double kRunSeconds = 60.0;

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

class FriendChallengeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = (dir / "server").string();
    ChildProcess print({CARROM_SERVER_PROGRAM, "--data", data, "--print-public-key"}, {}, dir / "key.txt");
    ASSERT_EQ(print.Wait(kStartSeconds), 0) << print.Output();
    publicKey = print.Output();
    while (!publicKey.empty() && std::isspace(static_cast<unsigned char>(publicKey.back()))) publicKey.pop_back();
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{CARROM_SERVER_PROGRAM, "--data", data, "--http-port", "0", "--game-port", "0",
                                 "--scrypt-log2n", "10", "--bot-wait", "60", "--turn-time", "5"},
        std::vector<std::string>{}, dir / "server.log");
    const std::string ready = "carrom-server: listening http ";
    ASSERT_TRUE(server->WaitForOutput(ready, kStartSeconds)) << server->Output();
    const std::string log = server->Output();
    const std::size_t at = log.find(ready) + ready.size();
    baseUrl = "http://127.0.0.1:" + log.substr(at, log.find(' ', at) - at) + "/";
  }

  // A client of profile `profile` logged in on the stand-in as `name`, in `role`.
  std::unique_ptr<ChildProcess> StartClient(const std::string& profile, const std::string& name,
                                            const std::string& role, const std::string& befriend = "",
                                            int run = 1) {
    std::vector<std::string> argv = {CARROM_PROGRAM,  "--headless",       "--autoplay", "--online",
                                     "--profile",     profile,            "--seed",     std::to_string(run),
                                     "--set",         "backendBaseUrl=" + baseUrl,
                                     "--set",         "backendRsaPublicKey=" + publicKey,
                                     "--social-identity", name,           "--friend-challenge", role};
    if (!befriend.empty()) {
      argv.push_back("--social-friend");
      argv.push_back(befriend);
    }
    return std::make_unique<ChildProcess>(
        argv,
        std::vector<std::string>{"XDG_DATA_HOME=" + (dir / "home").string(), "DBUS_SESSION_BUS_ADDRESS",
                                 "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
        dir / (profile + "-" + std::to_string(run) + ".log"));
  }

  // How often the server's log holds `text` now.
  std::size_t ServerLines(const std::string& text) const {
    const std::string log = server->Output();
    std::size_t found = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
    return found;
  }
  // Waits until the server's log holds `text` `count` times.
  bool WaitForServerLines(const std::string& text, std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kStartSeconds));
    while (std::chrono::steady_clock::now() < end) {
      if (ServerLines(text) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Ben online with Ana as his friend: the server has taken his social login, so Ana's
  // coming online is announced to him.
  void StartBenAndWaitOnline(const std::string& role) {
    const std::size_t before = ServerLines("friends told");
    ben = StartClient("ben", "Ben Ode", role, "Ana Lee");
    ASSERT_TRUE(ben->WaitForOutput("social login: Ben Ode with 1 friends", kRunSeconds)) << ben->Output();
    ASSERT_TRUE(WaitForServerLines("friends told", before + 1)) << server->Output();
  }

  // Ana exists on the stand-in before Ben befriends her, so each lists the other.
  void MakeAna() {
    auto ana = StartClient("ana", "Ana Lee", "login");
    ASSERT_EQ(ana->Wait(kRunSeconds), 0) << ana->Output();
    ASSERT_NE(ana->Output().find("social login: Ana Lee with 0 friends"), std::string::npos) << ana->Output();
  }

  TempDir dir;
  std::string publicKey, baseUrl;
  std::unique_ptr<ChildProcess> server;
  std::unique_ptr<ChildProcess> ben;
};

TEST_F(FriendChallengeEndToEnd, AFriendSeenOnlineIsChallengedAndBothPlayThePrivateMatch) {
  ASSERT_NO_FATAL_FAILURE(MakeAna());
  ASSERT_NO_FATAL_FAILURE(StartBenAndWaitOnline("notice"));
  auto ana = StartClient("ana", "Ana Lee", "accept", "", 2);
  ASSERT_EQ(ana->Wait(kRunSeconds), 0) << ana->Output();
  ASSERT_EQ(ben->Wait(kRunSeconds), 0) << ben->Output();
  const std::string a = ana->Output(), b = ben->Output();
  EXPECT_NE(b.find("notice: Ana Lee is online"), std::string::npos) << b;
  EXPECT_NE(b.find("challenge sent to Ana Lee"), std::string::npos) << b;
  EXPECT_NE(a.find("popup: Ben Ode has challenged you"), std::string::npos) << a;
  EXPECT_NE(a.find("invitation: Standard"), std::string::npos) << a;
  // The same match on both devices: the same board after every shot, one winner.
  const std::vector<std::string> turnsA = Lines(a, "turn "), turnsB = Lines(b, "turn ");
  ASSERT_FALSE(turnsA.empty()) << a;
  EXPECT_EQ(turnsA, turnsB);
  const std::vector<std::string> resultA = Lines(a, "result: "), resultB = Lines(b, "result: ");
  ASSERT_EQ(resultA.size(), 1u) << a;
  ASSERT_EQ(resultB.size(), 1u) << b;
  const bool aWon = resultA[0].find("side won") != std::string::npos;
  const bool bWon = resultB[0].find("side won") != std::string::npos;
  EXPECT_NE(aWon, bWon) << resultA[0] << "\n" << resultB[0];
}

TEST_F(FriendChallengeEndToEnd, ADeclineTellsTheChallengerTheFriendIsNotAvailable) {
  ASSERT_NO_FATAL_FAILURE(MakeAna());
  ASSERT_NO_FATAL_FAILURE(StartBenAndWaitOnline("notice"));
  auto ana = StartClient("ana", "Ana Lee", "decline", "", 2);
  ASSERT_EQ(ana->Wait(kRunSeconds), 0) << ana->Output();
  ASSERT_EQ(ben->Wait(kRunSeconds), 0) << ben->Output();
  EXPECT_NE(ana->Output().find("declined the challenge"), std::string::npos) << ana->Output();
  EXPECT_NE(ben->Output().find("message: Ana Lee isn't available at the moment"), std::string::npos)
      << ben->Output();
  EXPECT_TRUE(Lines(ben->Output(), "turn ").empty());
}

TEST_F(FriendChallengeEndToEnd, AChallengeSentWhileTheFriendWasAwayAppearsAtHisNextLogin) {
  ASSERT_NO_FATAL_FAILURE(MakeAna());
  // Ana is away: Ben challenges her from his friends list and waits at the table.
  ben = StartClient("ben", "Ben Ode", "friend:Ana Lee", "Ana Lee");
  ASSERT_TRUE(ben->WaitForOutput("challenge sent to Ana Lee", kRunSeconds)) << ben->Output();
  EXPECT_NE(ben->Output().find("friends list: Ana Lee\n"), std::string::npos) << ben->Output();
  // The client sends as it prints: Ana comes once the server has kept the challenge for her.
  ASSERT_TRUE(server->WaitForOutput("invitations sent", kStartSeconds)) << server->Output();
  auto ana = StartClient("ana", "Ana Lee", "accept", "", 2);
  ASSERT_EQ(ana->Wait(kRunSeconds), 0) << ana->Output() << server->Output();
  ASSERT_EQ(ben->Wait(kRunSeconds), 0) << ben->Output();
  EXPECT_NE(ana->Output().find("popup: Ben Ode has challenged you"), std::string::npos) << ana->Output();
  EXPECT_FALSE(Lines(ana->Output(), "turn ").empty()) << ana->Output();
  EXPECT_EQ(Lines(ana->Output(), "turn "), Lines(ben->Output(), "turn "));
}

}  // namespace
}  // namespace app
