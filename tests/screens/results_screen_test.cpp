// The results screen: the coin count-up and its settling on the total, who is credited
// (only the winner of an online match: twice the table's fee and one win), the players
// panel with the winning side's badge, and where the continue button leads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "match/carrom_manager.h"
#include "screens/ad_service.h"
#include "screens/results_coin_screen_script.h"
#include "screens/results_players_panel_script.h"
#include "screens/results_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

// Plays the end of a match on a simulated clock and checks the profile, the panels and the advert
// at chosen moments. The fixture starts with 400 coins and 3 wins at the 500 table, so one online
// win must leave 1400 and 4. EndMatch shows the results and then gives the outcome; RunSeconds
// moves the clock past the credit delay, the coin count and the players' panel. ROOM_CATEGORY is
// static and outlives a test, so the destructor puts it back to 0. The coin panel is also tested
// by itself, on a bare engine and canvas.
class ResultsTest : public testing::ScreensScene {
 protected:
  ResultsTest() {
    match::CarromManager::ROOM_CATEGORY = 1;  // the 500 table
    stats->SetGold(400);
    stats->SetWon(3);
  }
  ~ResultsTest() override { match::CarromManager::ROOM_CATEGORY = 0; }
  ResultsScreenScript& Results() { return *static_cast<ResultsScreenScript*>(manager->ResultsScreen); }
  void RunSeconds(double seconds) {
    // Fifty frames of 0.02 s make a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product that lands just under a whole number does not lose one: 1.1 s is 55
    // frames.
    const int frames = static_cast<int>(seconds * 50 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
  }
  void EndMatch(bool won) {
    // The screen is shown first and told the outcome second; the tests depend on this order, and
    // the credit delay is measured from here.
    manager->ShowScreen(names::RESULTS_SCREEN);
    Results().SetIsWinner(won);
  }
  bool PlayersPanelShows(bool fourPlayers) {
    return (fourPlayers ? Results().Players_4_Panel : Results().Players_2_Panel)->gameObject().activeSelf();
  }
};

// Every number the coin panel shows, in order, until it raises OnScoreShown.
std::vector<int> CountUp(engine::Engine& engine, int current, int total, double& shownAfter) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  ResultsCoinScreenScript& panel = ResultsCoinScreenScript::Create(canvas.transform());
  bool shown = false;
  auto token = panel.OnScoreShown.Subscribe([&] { shown = true; });
  panel.Show(current, total);
  // Read before a frame has run, so the list opens with the starting number even though the count
  // begins after a pause.
  std::vector<int> seen{std::stoi(panel.CoinsText->text())};
  double t = 0;
  // The ten second limit ends the loop if OnScoreShown is not raised. The time returned is then
  // about 10.
  while (!shown && t < 10) {
    engine.Frame(0.02);
    t += 0.02;
    const int value = std::stoi(panel.CoinsText->text());
    // A value is noted when it differs from the last one, so pauses add no entries, and a count
    // from 10 to 10 gives the single entry 10.
    if (value != seen.back()) seen.push_back(value);
    for (engine::ui::Text* outline : panel.CoinsTextOutline) EXPECT_EQ(outline->text(), panel.CoinsText->text());
  }
  shownAfter = t;
  return seen;
}

TEST(ResultsCoinCount, CountsInEvenStepsAndSettlesOnTheTotal) {
  engine::Engine engine;
  double shownAfter = 0;
  const std::vector<int> seen = CountUp(engine, 0, 1000, shownAfter);
  ASSERT_EQ(seen.size(), 33u);  // 0, 31 steps of 33 (the last passes 1000), then 1000
  // The bound leaves out the last entry, because settling from 1023 to 1000 is a correction of -23
  // and not a step.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i] - seen[i - 1], 33) << i;
  EXPECT_EQ(seen[30], 990);
  EXPECT_EQ(seen[31], 1023);
  EXPECT_EQ(seen.back(), 1000);
  // A second's pause, 32 steps, then 0.75 s on the total.
  EXPECT_NEAR(shownAfter, 1.0 + 32 * 0.02 + 0.75, 0.05);
}

TEST(ResultsCoinCount, StepsAreAtLeastOneCoin) {
  const struct {
    int current, total;
    std::vector<int> seen;
  } cases[] = {{0, 3, {0, 1, 2, 3}}, {10, 10, {10}}, {20, 10, {20, 10}}};
  for (const auto& c : cases) {
    // A new engine for each case, so the panel and canvas of the case before take no part in this
    // one.
    engine::Engine engine;
    double shownAfter = 0;
    EXPECT_EQ(CountUp(engine, c.current, c.total, shownAfter), c.seen) << c.current << " to " << c.total;
  }
}

TEST_F(ResultsTest, AnOnlineWinnerIsCreditedThenCountsTheCoins) {
  Build();
  EndMatch(true);
  EXPECT_TRUE(Results().WinText->activeSelf());
  RunSeconds(1.1);
  // After 1.1 s nothing is credited yet, and after 1.3 s it is, so these two checks hold the delay
  // between those times. The 1000 coins are twice the fee of 500.
  EXPECT_EQ(stats->Gold(), 400);
  RunSeconds(0.2);
  EXPECT_EQ(stats->Gold(), 1400);
  EXPECT_EQ(stats->Won(), 4);
  EXPECT_FALSE(Results().WinText->activeSelf());
  EXPECT_TRUE(Results().ResultsCoinScreen->gameObject().activeSelf());
  EXPECT_FALSE(PlayersPanelShows(false));

  RunSeconds(3);
  EXPECT_FALSE(Results().ResultsCoinScreen->gameObject().activeSelf());
  ASSERT_TRUE(PlayersPanelShows(false));
  EXPECT_TRUE(Results().Players_2_Panel->PlayerWinnerImage->activeSelf());
  EXPECT_FALSE(Results().Players_2_Panel->OpponentWinnerImage->activeSelf());
  EXPECT_EQ(stats->Gold(), 1400);  // credited once
}

TEST_F(ResultsTest, LosersAndOfflineWinnersGoStraightToThePlayersAndGetNothing) {
  // The middle case is the telling one: the player wins, but offline, so the winner's badge is
  // shown and the profile stays as it was.
  const struct {
    bool won, offline;
    const char* type;
  } cases[] = {{false, false, "PLAYERS_2"}, {true, true, "PLAYERS_2"}, {false, true, "PLAYERS_4"}};
  Build();
  for (const auto& c : cases) {
    root->SetIsOfflineGameMode(c.offline);
    root->CurrentGameType = c.type;
    const bool four = std::string(c.type) == "PLAYERS_4";
    EndMatch(c.won);
    // Checked before a frame has run, so the panel must appear within SetIsWinner and not after a
    // delay.
    ASSERT_TRUE(PlayersPanelShows(four)) << c.won << c.offline;
    EXPECT_FALSE(PlayersPanelShows(!four));
    ResultsPlayersPanelScript& panel = four ? *Results().Players_4_Panel : *Results().Players_2_Panel;
    EXPECT_EQ(panel.PlayerWinnerImage->activeSelf(), c.won);
    EXPECT_EQ(panel.OpponentWinnerImage->activeSelf(), !c.won);
    // Long enough to cover the credit delay of at most 1.3 s and a coin count of about 2.4 s, so a
    // late credit would be seen.
    RunSeconds(5);
    EXPECT_EQ(stats->Gold(), 400);
    EXPECT_EQ(stats->Won(), 3);
    EXPECT_FALSE(Results().ResultsCoinScreen->gameObject().activeSelf());
  }
}

TEST_F(ResultsTest, AWinnerWhoLeavesBeforeTheCountIsStillCreditedOnce) {
  Build();
  EndMatch(true);
  // Half a second is before the credit falls due, so the coins seen on the lobby can come only
  // from leaving the results screen.
  RunSeconds(0.5);
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_EQ(stats->Gold(), 1400);
  EXPECT_EQ(stats->Won(), 4);
  RunSeconds(3);
  // Shown again without a new outcome and without a new match, so the win already credited must
  // not count a second time.
  manager->ShowScreen(names::RESULTS_SCREEN);
  RunSeconds(3);
  EXPECT_EQ(stats->Gold(), 1400);
}

// However the results of one match show and hide, its win reaches the profile once; the
// next match (which opens on the game screen) is credited again.
TEST_F(ResultsTest, AWinIsCreditedOncePerMatchWhateverShowsAndHides) {
  // The cases differ in where the second result falls: before the credit, after it, after an early
  // exit, or on a screen that is still showing. The functions use the manager when they are
  // called, so it is fine that they are set up before Build.
  const struct {
    const char* what;
    std::function<void()> afterTheFirstResult;
  } cases[] = {
      {"shown again within the credit delay",
       [this] {
         RunSeconds(0.5);
         EndMatch(true);
       }},
      {"shown again after the credit",
       [this] {
         RunSeconds(2);
         EndMatch(true);
       }},
      {"left early, then shown again",
       [this] {
         RunSeconds(0.3);
         manager->ShowScreen(names::LOBBY_SCREEN);
         EndMatch(true);
       }},
      {"the outcome given twice",
       [this] {
         RunSeconds(0.6);
         Results().SetIsWinner(true);
       }},
  };
  Build();
  // The scene is shared by the cases, so the totals add up: after four matches the profile holds
  // 400 + 4 * 1000 = 4400 coins and 7 wins.
  int expectedGold = 400;
  int expectedWins = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager->ShowScreen(names::GAME_SCREEN);  // a new match
    EndMatch(true);
    c.afterTheFirstResult();
    RunSeconds(5);
    // Leaving also pays a win that is still pending, so the profile is checked after this step,
    // where a second payment on the way out would show.
    manager->ShowScreen(names::LOBBY_SCREEN);
    expectedGold += 1000;
    ++expectedWins;
    EXPECT_EQ(stats->Gold(), expectedGold);
    EXPECT_EQ(stats->Won(), expectedWins);
  }
}

class ResultsContinueTest : public ResultsTest {
 protected:
  ResultsContinueTest() {
    // The service is created and set as the banner here because the tests call Build in their own
    // bodies, after this constructor has finished.
    ads = &AdService::Create();
    services.banner = ads;
  }
  AdService* ads = nullptr;
};

TEST_F(ResultsContinueTest, TheStandardGameGoesToTheReplaysWithoutAnAdvert) {
  Build();
  root->SetCurrentGameMode("STANDARD_MODE");
  EndMatch(false);
  Tap(ButtonNamed(*Results().Players_2_Panel, "ContinueButton"));
  EXPECT_EQ(manager->CurrentScreenName(), names::REPLAY_SCREEN);
  EXPECT_FALSE(ads->IsAdvertShowing());
  const auto leave = std::find(journal.begin(), journal.end(), "room.leave");
  const auto reset = std::find(journal.begin(), journal.end(), "boards.reset");
  // This also proves that both entries exist. If "room.leave" were missing, its iterator would be
  // the end, which is not less than the position of "boards.reset".
  EXPECT_TRUE(leave < reset && reset != journal.end());
}

TEST_F(ResultsContinueTest, TheArcadeGameGoesToTheLobbyAndHoldsTheGameForTheAdvert) {
  Build();
  root->SetCurrentGameMode("ARCADE_MODE");
  EndMatch(false);
  Tap(ButtonNamed(*Results().Players_2_Panel, "ContinueButton"));
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
  EXPECT_TRUE(Logged("boards.reset"));
  ASSERT_TRUE(ads->IsAdvertShowing());
  EXPECT_TRUE(ads->AdvertCard()->activeInHierarchy());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Time::SetTimeScale(1.0f);  // something else asks for time while it shows
  // One frame has to pass before the advert sets the time scale back to 0.
  engine.Frame(0.02);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  // The card closes by itself after a few seconds of real time and gives the time back.
  RunSeconds(static_cast<double>(AdService::kAdvertSeconds) - 0.2);
  EXPECT_TRUE(ads->IsAdvertShowing());
  // One frame and kAdvertSeconds - 0.2 have already passed, so this takes the card about 0.2 s
  // beyond its limit. The frames still count for the card although the time scale is 0.
  RunSeconds(0.4);
  EXPECT_FALSE(ads->IsAdvertShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ResultsContinueTest, TheAdvertsCloseButtonRestoresTheTimeScaleItFound) {
  Build();
  // Half speed differs from both a stopped game and the normal 1, so the last check can tell a
  // restored scale from a fixed one.
  engine::Time::SetTimeScale(0.5f);
  ads->ShowDefaultAdvert();
  engine.Frame(0.02);
  // If this request stored the time scale again it would store 0, and closing the card would leave
  // the game standing still.
  ads->ShowDefaultAdvert();  // a second request while it shows changes nothing
  Tap(ButtonNamed(*ads, "CloseButton"));
  EXPECT_FALSE(ads->IsAdvertShowing());
  EXPECT_FALSE(ads->AdvertCard()->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(ResultsContinueTest, TheBannerShowsWithTheStatsHeader) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  EXPECT_TRUE(ads->IsBannerShowing());
  manager->ShowScreen(names::WAIT_SCREEN);
  EXPECT_FALSE(ads->IsBannerShowing());
}

TEST(AdServiceSettings, TakesTheGameIdentifierFromTheSettings) {
  engine::Engine engine;
  // The settings object is not handed to AdService, which still takes its identifier from it. It
  // therefore has to exist before Create and stay alive while the service is used.
  engine::Settings settings(std::filesystem::path(CARROM_ASSETS_DIR) / "settings.json", "",
                            {{"adGameId", "carrom-test-7"}});
  AdService& ads = AdService::Create();
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(ads.GameId(), "carrom-test-7");
}

}  // namespace
}  // namespace screens
