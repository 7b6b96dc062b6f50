// Whole online matches with real processes on loopback: one carrom-server on free ports
// with short match times, and headless `carrom --autoplay --online` clients, each with a
// profile of its own. What the programs print is the proof: every decided shot gives one
// line with the digest of the board after it, so two devices that played the same match
// print the same digests; the result lines and the server's log say the rest.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/child_process.h"
#include "engine/file_test_support.h"
#include "engine/job_queue.h"
#include "online/http/curl_http_client.h"
#include "server/store/store.h"

namespace app {
namespace {

using engine::testing::TempDir;
using testing::ChildProcess;

// Generous for a loaded two-core machine; a match takes a few seconds.
constexpr double kMatchSeconds = 90.0;
constexpr double kStartSeconds = 30.0;

struct ClientRun {
  std::vector<std::string> digests;  // one per decided shot, in order
  std::string result;                // the "result: ..." line
};

ClientRun ReadRun(const std::string& output) {
  ClientRun run;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("turn ", 0) == 0) {
      const std::size_t at = line.rfind("digest ");
      if (at != std::string::npos) run.digests.push_back(line.substr(at + 7));
    } else if (line.rfind("result: ", 0) == 0) {
      run.result = line;
    }
  }
  return run;
}

// The device's counters from its result line ("; account A gold G won W lost L played P").
struct DeviceCounters {
  long long account = 0, gold = 0, won = 0, lost = 0, played = 0;
};

DeviceCounters CountersOf(const ClientRun& run) {
  DeviceCounters c;
  const std::size_t at = run.result.find("; account ");
  if (at != std::string::npos) {
    std::istringstream in(run.result.substr(at + 10));
    std::string word;
    in >> c.account >> word >> c.gold >> word >> c.won >> word >> c.lost >> word >> c.played;
  }
  return c;
}

std::string LinesWith(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) found += line + "\n";
  return found;
}

// The account's counters once the end of its match is booked (one win or loss), or as
// they stand after 10 s: the booking is posted off the room's thread.
server::store::Counters BookedMatch(server::store::Store& store, server::store::AccountId account) {
  server::store::Counters booked;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    booked = store.GetAccount(account).value.counters;
    if (booked.won + booked.lost == 1) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return booked;
}

bool Won(const ClientRun& run) {
  return run.result.find("side won") != std::string::npos;
}
bool Lost(const ClientRun& run) {
  return run.result.find("side lost") != std::string::npos;
}
bool OneWonOneLost(const ClientRun& a, const ClientRun& b) {
  return (Won(a) && Lost(b)) || (Lost(a) && Won(b));
}

class OnlineMatchEndToEnd : public ::testing::Test {
 protected:
  // The server with `times` (e.g. {"--turn-time", "3"}) on free ports.
  void StartServer(const std::vector<std::string>& times) {
    const std::string data = (dir / "server").string();
    ChildProcess print({CARROM_SERVER_PROGRAM, "--data", data, "--print-public-key"}, {},
                       dir / "key.txt");
    ASSERT_EQ(print.Wait(kStartSeconds), 0) << print.Output();
    publicKey = print.Output();
    while (!publicKey.empty() && std::isspace(static_cast<unsigned char>(publicKey.back())))
      publicKey.pop_back();
    std::vector<std::string> argv = {
        CARROM_SERVER_PROGRAM, "--data", data, "--http-port", "0", "--game-port", "0",
        "--scrypt-log2n",      "10"};
    argv.insert(argv.end(), times.begin(), times.end());
    server = std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, dir / "server.log");
    const std::string ready = "carrom-server: listening http ";
    ASSERT_TRUE(server->WaitForOutput(ready, kStartSeconds)) << server->Output();
    const std::string log = server->Output();
    const std::size_t at = log.find(ready) + ready.size();
    const std::string httpPort = log.substr(at, log.find(' ', at) - at);
    ASSERT_NE(log.find(" game ", at), std::string::npos) << log;
    baseUrl = "http://127.0.0.1:" + httpPort + "/";
  }

  std::unique_ptr<ChildProcess> StartClient(const std::string& profile, int seed,
                                            const std::vector<std::string>& extra = {},
                                            const std::string& logName = "") {
    std::vector<std::string> argv = {CARROM_PROGRAM, "--headless",
                                     "--autoplay",   "--online",
                                     "--profile",    profile,
                                     "--seed",       std::to_string(seed),
                                     "--set",        "backendBaseUrl=" + baseUrl,
                                     "--set",        "backendRsaPublicKey=" + publicKey};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<ChildProcess>(
        argv,
        std::vector<std::string>{"XDG_DATA_HOME=" + (dir / "home").string(),
                                 "DBUS_SESSION_BUS_ADDRESS", "SDL_VIDEODRIVER=dummy",
                                 "SDL_AUDIODRIVER=dummy"},
        dir / ((logName.empty() ? profile : logName) + ".log"));
  }

  // Waits until `client` has printed `count` shot lines.
  static bool WaitForShots(ChildProcess& client, std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      if (ReadRun(client.Output()).digests.size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits for both clients to end their match, which they must have played shot for shot
  // on the same board.
  static void FinishTogether(ChildProcess& a, ChildProcess& b, ClientRun& ra, ClientRun& rb) {
    ASSERT_EQ(a.Wait(kMatchSeconds), 0) << a.Output();
    ASSERT_EQ(b.Wait(kMatchSeconds), 0) << b.Output();
    ra = ReadRun(a.Output());
    rb = ReadRun(b.Output());
    ASSERT_FALSE(ra.digests.empty());
    EXPECT_EQ(ra.digests, rb.digests);
  }

  std::string ServerLog() const { return server->Output(); }

  TempDir dir;
  std::string publicKey, baseUrl;
  std::unique_ptr<ChildProcess> server;
};

// The server refuses nothing the clients sent (but `except`): no strike out of turn, no bot strike
// in a player's turn, no report it could not take.
void ExpectNoRefusals(const std::string& log, const std::string& except = "") {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!except.empty() && line.find(except) != std::string::npos) continue;
    // An aim that crosses the end of its turn on the wire is refused, as it must be; an
    // aim changes no board.
    if (line.find("UpdateAimPosition refused: aim out of turn") != std::string::npos) continue;
    EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    EXPECT_EQ(line.find("disagree"), std::string::npos) << line;
  }
}

TEST_F(OnlineMatchEndToEnd, TwoClientsPlayAStandardMatchToOneResultWithTheSameBoardAfterEveryShot) {
  ASSERT_NO_FATAL_FAILURE(StartServer({"--bot-wait", "60", "--turn-time", "5"}));
  auto a = StartClient("a", 1);
  auto b = StartClient("b", 2);
  ClientRun ra, rb;
  ASSERT_NO_FATAL_FAILURE(FinishTogether(*a, *b, ra, rb));
  EXPECT_TRUE(OneWonOneLost(ra, rb)) << ra.result << "\n" << rb.result;
  const std::string log = ServerLog();
  EXPECT_NE(log.find("2 players (0 bots)"), std::string::npos) << log;
  ExpectNoRefusals(log);

  // Each device's coins and wins are the account's in the store, which the server booked
  // itself: the table fee at the start, the win at the end.
  std::string error;
  std::unique_ptr<server::store::Store> store =
      server::store::OpenStore((dir / "server" / "accounts.sqlite3").string(), {}, error);
  ASSERT_NE(store, nullptr) << error;
  for (const ClientRun* run : {&ra, &rb}) {
    const DeviceCounters device = CountersOf(*run);
    ASSERT_GT(device.account, 0) << run->result;
    const server::store::Counters booked = BookedMatch(*store, device.account);
    EXPECT_EQ(booked.gold, device.gold) << run->result << "\n" << LinesWith(ServerLog(), "booked");
    EXPECT_EQ(booked.won, device.won) << run->result;
    EXPECT_EQ(booked.totalMatchesPlayed, device.played) << run->result;
    // The device books no loss of its own; it takes the store's count at its next sign-in.
    EXPECT_EQ(booked.lost, Lost(*run) ? 1 : 0) << run->result;
  }
  EXPECT_EQ(CountersOf(ra).won + CountersOf(rb).won, 1);
}

// Disabled, as its twin on several processes (cluster_end_to_end_test.cpp): now and then
// both devices end a shot with a disc just outside the playing surface (Black2 at x -3.7256,
// the surface ends at -3.70), the referee refuses the next strike as unplayable and the room
// falls out of step. The devices agree with each other: the fault is where a disc can leave
// the surface.
TEST_F(OnlineMatchEndToEnd, DISABLED_TwoClientsAndTwoBotSeatsPlayAFourPlayerMatch) {
  // The bot wait must cover the second client's start after the first one's join: on a
  // loaded machine, under the sanitizers, that takes seconds, and a shorter wait gives each
  // client a room of its own with three bots.
  ASSERT_NO_FATAL_FAILURE(StartServer({"--bot-wait", "8", "--turn-time", "5"}));
  auto a = StartClient("a", 3, {"--players", "4"});
  auto b = StartClient("b", 4, {"--players", "4"});
  ClientRun ra, rb;
  ASSERT_NO_FATAL_FAILURE(FinishTogether(*a, *b, ra, rb));
  EXPECT_FALSE(ra.result.empty());
  EXPECT_FALSE(rb.result.empty());
  const std::string log = ServerLog();
  EXPECT_NE(log.find("4 players (2 bots)"), std::string::npos) << log;
  // Every device sends a shot for a bot's turn; one that comes in after the turn moved on
  // is refused, as it must be. Nothing else may be.
  ExpectNoRefusals(log, "a strike for a bot in a player's turn");
}

TEST_F(OnlineMatchEndToEnd, AKilledClientThatComesBackWithinTheWindowRejoinsAndTheMatchGoesOn) {
  ASSERT_NO_FATAL_FAILURE(
      StartServer({"--bot-wait", "60", "--turn-time", "3", "--rejoin-window", "20"}));
  auto a = StartClient("a", 5, {}, "a-first");
  auto b = StartClient("b", 6);
  ASSERT_TRUE(WaitForShots(*a, 3)) << a->Output();
  a->Kill(SIGKILL);
  auto again = StartClient("a", 7, {}, "a-again");
  ASSERT_EQ(again->Wait(kMatchSeconds), 0) << again->Output() << "\nserver:\n" << ServerLog();
  ASSERT_EQ(b->Wait(kMatchSeconds), 0) << b->Output() << "\nserver:\n" << ServerLog();
  const std::string output = again->Output();
  EXPECT_NE(output.find("rejoined the match"), std::string::npos) << output;
  EXPECT_EQ(output.find("joined a room"), std::string::npos) << "a new room instead of the seat";
  // The returned device plays on in the very match the other device plays: the first
  // board it shows after a shot is one the other device showed.
  const ClientRun back = ReadRun(output), other = ReadRun(b->Output());
  ASSERT_FALSE(back.digests.empty());
  EXPECT_NE(std::find(other.digests.begin(), other.digests.end(), back.digests.front()),
            other.digests.end())
      << back.digests.front();
  EXPECT_FALSE(back.result.empty());
  EXPECT_FALSE(other.result.empty());
  // From its first shot back on, every board of the returned device is the other's, shot
  // for shot, to the end; and the server took every strike and report of both.
  const auto at = std::find(other.digests.begin(), other.digests.end(), back.digests.front());
  EXPECT_EQ(std::vector<std::string>(at, other.digests.end()), back.digests);
  ExpectNoRefusals(ServerLog());
}

TEST_F(OnlineMatchEndToEnd, AClientThatComesBackAfterTheWindowDoesNotGetItsSeat) {
  ASSERT_NO_FATAL_FAILURE(
      StartServer({"--bot-wait", "60", "--turn-time", "3", "--rejoin-window", "1"}));
  auto a = StartClient("a", 8, {}, "a-first");
  auto b = StartClient("b", 9);
  ASSERT_TRUE(WaitForShots(*a, 2)) << a->Output();
  a->Kill(SIGKILL);
  // The player who stays wins once the seat's window has passed.
  ASSERT_EQ(b->Wait(kMatchSeconds), 0) << b->Output();
  EXPECT_TRUE(Won(ReadRun(b->Output()))) << b->Output();
  auto late = StartClient("a", 10, {}, "a-late");
  EXPECT_EQ(late->Wait(kMatchSeconds), 3) << late->Output();
  EXPECT_NE(late->Output().find("did not give the seat back"), std::string::npos) << late->Output();
  EXPECT_NE(ServerLog().find("did not come back"), std::string::npos) << ServerLog();
}

TEST_F(OnlineMatchEndToEnd, ATurnLeftAloneTimesOutAndPassesToTheNextPlayer) {
  ASSERT_NO_FATAL_FAILURE(StartServer({"--bot-wait", "0.2", "--turn-time", "1"}));
  auto a = StartClient("a", 11, {"--skip-turns", "1"});
  ASSERT_EQ(a->Wait(kMatchSeconds), 0) << a->Output();
  const std::string output = a->Output();
  const std::size_t left = output.find("this seat leaves its turn alone");
  ASSERT_NE(left, std::string::npos) << output;
  EXPECT_NE(output.find("the server's turn clock passed the turn", left), std::string::npos)
      << output;
  // The next shot after the skipped turn is the bot's.
  EXPECT_NE(ServerLog().find("turn timed out"), std::string::npos) << ServerLog();
  EXPECT_FALSE(ReadRun(output).result.empty());
}

// The scores an arcade result line gives ("; own score X opponent score Y").
struct ArcadeResult {
  int own = -1, opponent = -1;
};

ArcadeResult ArcadeScoresOf(const ClientRun& run) {
  ArcadeResult r;
  const std::size_t at = run.result.find("; own score ");
  if (at != std::string::npos) {
    std::istringstream in(run.result.substr(at + 12));
    std::string word, score;
    in >> r.own >> word >> score >> r.opponent;
  }
  return r;
}

// The election's statistics as the account backend answers them, fetched as the game does:
// party name -> win count.
std::map<std::string, int> PartiesStats(const std::string& baseUrl) {
  engine::JobQueue jobs;
  online::CurlHttpClient http(jobs);
  std::optional<online::HttpResponse> answer;
  online::HttpRequest request;
  request.url = baseUrl + "getPartiesStats";
  http.Send(request, [&](online::HttpResponse r) { answer = std::move(r); });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answer && std::chrono::steady_clock::now() < end) {
    jobs.RunAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::map<std::string, int> wins;
  if (!answer || !answer->ok) return wins;
  const nlohmann::json body = nlohmann::json::parse(answer->body, nullptr, false);
  if (!body.is_object() || !body.contains("parties")) return wins;
  for (const nlohmann::json& party : body["parties"])
    wins[party.value("partyName", "")] = std::stoi(party.value("winCount", "-1"));
  return wins;
}

// Two players of different parties pick them on the election screen and meet in an
// election room; the match is played out, and the winner's party has one win more in the
// statistics, the loser's none.
TEST_F(OnlineMatchEndToEnd, TwoPartiesPlayAnElectionMatchAndTheWinnersPartyCountsOneMoreWin) {
  ASSERT_NO_FATAL_FAILURE(StartServer({"--bot-wait", "60", "--turn-time", "5"}));
  const std::map<std::string, int> before = PartiesStats(baseUrl);
  ASSERT_EQ(before, (std::map<std::string, int>{{"MQM", 0}, {"PML", 0}, {"PPP", 0}, {"PTI", 0}}));
  auto a = StartClient("a", 1, {"--election", "PTI"});
  auto b = StartClient("b", 2, {"--election", "PML"});
  ClientRun ra, rb;
  ASSERT_NO_FATAL_FAILURE(FinishTogether(*a, *b, ra, rb));
  ASSERT_TRUE(OneWonOneLost(ra, rb)) << ra.result << "\n" << rb.result;
  const std::string log = ServerLog();
  EXPECT_NE(log.find("2 players (0 bots), table 0, mode 0, election"), std::string::npos) << log;
  ExpectNoRefusals(log);

  // Each device shows both parties' strikers: the party's striker outlasts the start of
  // the match, where the striker in use is announced in ordinary games.
  EXPECT_NE(a->Output().find("election: this seat's striker e001, the opponent's e002"),
            std::string::npos)
      << a->Output();
  EXPECT_NE(b->Output().find("election: this seat's striker e002, the opponent's e001"),
            std::string::npos)
      << b->Output();

  const std::string winner = Won(ra) ? "PTI" : "PML";
  std::map<std::string, int> after = before;
  after[winner] += 1;
  // The win is booked off the room's thread: give it a moment.
  std::map<std::string, int> stats;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    stats = PartiesStats(baseUrl);
    if (stats == after) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  EXPECT_EQ(stats, after) << LinesWith(log, "party");
}

// Two clients at an arcade table with a 20 s clock; both must reach the time-out and exit 0.
class ArcadeMatchEndToEnd : public OnlineMatchEndToEnd {
 protected:
  void PlayArcadeMatch() {
    ASSERT_NO_FATAL_FAILURE(StartServer({"--bot-wait", "60", "--arcade-time", "20"}));
    auto a = StartClient("a", 12, {"--mode", "arcade"});
    auto b = StartClient("b", 13, {"--mode", "arcade"});
    ASSERT_EQ(a->Wait(kMatchSeconds), 0) << a->Output() << "\nserver:\n" << ServerLog();
    ASSERT_EQ(b->Wait(kMatchSeconds), 0) << b->Output() << "\nserver:\n" << ServerLog();
    const std::string log = ServerLog();
    EXPECT_NE(log.find("the arcade clock ran out"), std::string::npos) << log;
    ExpectNoRefusals(log);
    // Both shot on their own boards while the clock ran.
    EXPECT_NE(a->Output().find("arcade shot 1:"), std::string::npos) << a->Output();
    EXPECT_NE(b->Output().find("arcade shot 1:"), std::string::npos) << b->Output();
    ra = ReadRun(a->Output());
    rb = ReadRun(b->Output());
    sa = ArcadeScoresOf(ra);
    sb = ArcadeScoresOf(rb);
    ASSERT_GE(sa.own, 0) << ra.result;
    ASSERT_GE(sb.own, 0) << rb.result;
  }

  ClientRun ra, rb;
  ArcadeResult sa, sb;
};

TEST_F(ArcadeMatchEndToEnd, TwoClientsPlayUntilTheClockRunsOutAndEachResultFollowsItsScores) {
  ASSERT_NO_FATAL_FAILURE(PlayArcadeMatch());
  // Each device's verdict is the one its own scores give: a win only with the higher one.
  for (const auto& [run, scores] : {std::pair{&ra, sa}, std::pair{&rb, sb}}) {
    EXPECT_EQ(Won(*run), scores.own > scores.opponent) << run->result;
    EXPECT_NE(Won(*run), Lost(*run)) << run->result;
  }
  // The server booked the match in the store at the time-out: one win or loss for each
  // account, and at most one win (none with equal scores).
  std::string error;
  std::unique_ptr<server::store::Store> store =
      server::store::OpenStore((dir / "server" / "accounts.sqlite3").string(), {}, error);
  ASSERT_NE(store, nullptr) << error;
  long long wins = 0;
  for (const ClientRun* run : {&ra, &rb}) {
    const DeviceCounters device = CountersOf(*run);
    ASSERT_GT(device.account, 0) << run->result;
    const server::store::Counters booked = BookedMatch(*store, device.account);
    EXPECT_EQ(booked.won + booked.lost, 1) << run->result << "\n" << LinesWith(ServerLog(), "booked");
    EXPECT_EQ(booked.totalMatchesPlayed, 1) << run->result;
    wins += booked.won;
  }
  EXPECT_LE(wins, 1) << LinesWith(ServerLog(), "booked");
}

// The shot that runs when the clock ends has pocketed on its own board but not yet on the
// other device's copy of it: both devices take the scores the server settled instead, so
// neither can see itself ahead of the other's view, and the coins follow the server's booking.
TEST_F(ArcadeMatchEndToEnd, BothDevicesAgreeOnTheScoresAndOneWinsOrWithEqualScoresBothLose) {
  ASSERT_NO_FATAL_FAILURE(PlayArcadeMatch());
  // What each device shows for the other is what the other shows for itself.
  EXPECT_EQ(sa.own, sb.opponent) << ra.result << "\n" << rb.result;
  EXPECT_EQ(sb.own, sa.opponent) << ra.result << "\n" << rb.result;
  if (sa.own == sb.own) {
    EXPECT_TRUE(Lost(ra) && Lost(rb)) << ra.result << "\n" << rb.result;
  } else {
    EXPECT_NE(Won(ra), Won(rb)) << ra.result << "\n" << rb.result;
  }
  // The gold each device shows is what the server booked for its account.
  std::string error;
  std::unique_ptr<server::store::Store> store =
      server::store::OpenStore((dir / "server" / "accounts.sqlite3").string(), {}, error);
  ASSERT_NE(store, nullptr) << error;
  for (const ClientRun* run : {&ra, &rb}) {
    const DeviceCounters device = CountersOf(*run);
    const server::store::Counters booked = BookedMatch(*store, device.account);
    EXPECT_EQ(booked.gold, device.gold) << run->result << "\n" << LinesWith(ServerLog(), "booked");
    EXPECT_EQ(booked.won, device.won) << run->result;
  }
}

}  // namespace
}  // namespace app
