/*
 * Checks how player statistics are loaded at construction, saved by their setters and announced to
 * listeners, and how a win share is turned into text. Each fixture test fills a preferences file
 * and a credential store, builds a PlayerStats over both, then compares its getters with what is
 * stored. Construction itself reads and writes the stores, so test data has to be in place before
 * the object is built. Assertions about saving read the preferences file again instead of asking
 * the object that wrote it. The win text cases need no stores and run from a table.
 */
#include "profile/player_stats.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/credential_store.h"
#include "engine/file_test_support.h"
#include "engine/json_util.h"
#include "engine/prefs.h"
#include "profile/win_text.h"

namespace profile {
namespace {

using engine::testing::LogCapture;
using engine::testing::ReadText;
using engine::testing::TempDir;
using engine::testing::WriteText;

// A profile folder with its preferences and a file-only credential store.
class PlayerStatsTest : public ::testing::Test {
 protected:
  PlayerStatsTest() { OpenStores(dir / "credentials.json"); }

  void OpenStores(const std::filesystem::path& credentialsFile) {
    // Both old stores are released before new ones are opened. Assigning a new object straight to
    // the pointer would build it while the old one was still alive, leaving two Prefs on the same
    // prefs.json.
    credentials.reset();
    prefs.reset();
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
    credentials = std::make_unique<engine::CredentialStore>("test", credentialsFile, nullptr);
  }

  // The preferences as they stand on disk.
  engine::json::Json PrefsOnDisk() const {
    // Parses the file anew on each call, so a value held only in memory does not show up here.
    return engine::json::Parse(ReadText(dir / "prefs.json")).value_or(engine::json::Json());
  }

  // The values differ from each other and from the defaults, so a getter reading the wrong key
  // fails its check. IsSoundOff is inverted: 1 here means that IsSoundOn() returns false.
  void StoreCounters() {
    prefs->SetString("uid", "u-77");
    prefs->SetInt("gold", 1200);
    prefs->SetInt("won", 3);
    prefs->SetInt("lost", 5);
    prefs->SetInt("queens", 2);
    prefs->SetInt("totalMatchesPlayed", 8);
    prefs->SetInt("IsSoundOff", 1);
    prefs->SetString("FIRE_BASE_TOKEN", "push-token");
  }

  // Declared first and so destroyed last: the folder outlives the two stores whose files lie in
  // it.
  TempDir dir;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
};

TEST_F(PlayerStatsTest, FirstStartHasDefaultsAndWritesTheSoundSetting) {
  PlayerStats stats(*prefs, *credentials);
  EXPECT_EQ(&PlayerStats::Instance(), &stats);
  EXPECT_EQ(stats.UId(), "");
  EXPECT_EQ(stats.Password(), "");
  EXPECT_EQ(stats.FBId(), "");
  EXPECT_EQ(stats.Gold(), 0);
  EXPECT_EQ(stats.Won(), 0);
  EXPECT_EQ(stats.TotalMatchesPlayed(), 0);
  EXPECT_TRUE(stats.IsSoundOn());
  // The fallback of -1 tells a missing key from a stored 0, which proves that construction wrote
  // the setting.
  EXPECT_EQ(PrefsOnDisk().value("IsSoundOff", -1), 0);
}

TEST_F(PlayerStatsTest, WithoutSocialIdTheStoredCountersAndSettingsAreRead) {
  StoreCounters();
  PlayerStats stats(*prefs, *credentials);
  EXPECT_EQ(stats.UId(), "u-77");
  EXPECT_EQ(stats.Gold(), 1200);
  EXPECT_EQ(stats.Won(), 3);
  EXPECT_EQ(stats.Lost(), 5);
  EXPECT_EQ(stats.Queens(), 2);
  EXPECT_EQ(stats.TotalMatchesPlayed(), 8);
  EXPECT_FALSE(stats.IsSoundOn());
  EXPECT_EQ(stats.FireBaseToken(), "push-token");
  // Gems and team counters always come from the backend.
  EXPECT_EQ(stats.Gems(), 0);
  EXPECT_EQ(stats.TeamWon(), 0);
}

TEST_F(PlayerStatsTest, AStoredSocialIdEndsConstructionAfterTheIdentity) {
  StoreCounters();
  // The stored social id is what makes the difference: with the same counters and no fbId, gold
  // reads 1200 instead of 0.
  prefs->SetString("fbId", "fb-1");
  ASSERT_TRUE(credentials->Set("password", "secret-pw"));
  PlayerStats stats(*prefs, *credentials);
  EXPECT_EQ(stats.UId(), "u-77");
  EXPECT_EQ(stats.Password(), "secret-pw");
  EXPECT_EQ(stats.FBId(), "fb-1");
  EXPECT_EQ(stats.Gold(), 0);
  EXPECT_EQ(stats.TotalMatchesPlayed(), 0);
  EXPECT_EQ(stats.FireBaseToken(), "");
  // Sound is on for this run, but the stored choice is left as it was.
  EXPECT_TRUE(stats.IsSoundOn());
  EXPECT_EQ(PrefsOnDisk().value("IsSoundOff", -1), 1);
}

TEST_F(PlayerStatsTest, AnOldPasswordMovesIntoTheCredentialStore) {
  prefs->SetString("pwd", "old-pw-123");
  {
    // The inner scope ends this object before another is built over the same stores.
    PlayerStats stats(*prefs, *credentials);
    EXPECT_EQ(stats.Password(), "old-pw-123");
  }
  EXPECT_EQ(credentials->Get("password"), std::optional<std::string>("old-pw-123"));
  EXPECT_FALSE(prefs->HasKey("pwd"));
  // Searching the raw text finds the password under whatever key it might be left.
  EXPECT_EQ(ReadText(dir / "prefs.json").find("old-pw-123"), std::string::npos);

  // Next start: found in the store.
  PlayerStats again(*prefs, *credentials);
  EXPECT_EQ(again.Password(), "old-pw-123");
}

TEST_F(PlayerStatsTest, AFailedMoveKeepsTheOldPasswordWhereItWas) {
  // A credentials file under a regular file cannot be written.
  WriteText(dir / "not-a-folder", "x");
  OpenStores(dir / "not-a-folder" / "credentials.json");
  prefs->SetString("pwd", "old-pw-123");
  // Capturing starts before construction, because the failed move happens there and its messages
  // must not contain the password.
  LogCapture log;
  PlayerStats stats(*prefs, *credentials);
  EXPECT_EQ(stats.Password(), "old-pw-123");
  EXPECT_EQ(prefs->GetString("pwd"), "old-pw-123");
  EXPECT_EQ(PrefsOnDisk().value("pwd", ""), "old-pw-123");
  EXPECT_EQ(log.All().find("old-pw-123"), std::string::npos);
}

TEST_F(PlayerStatsTest, APasswordInTheStoreWinsOverAnOldOne) {
  ASSERT_TRUE(credentials->Set("password", "current"));
  prefs->SetString("pwd", "stale");
  {
    PlayerStats stats(*prefs, *credentials);
    EXPECT_EQ(stats.Password(), "current");
    EXPECT_EQ(credentials->Get("password"), std::optional<std::string>("current"));
    // An old password that differs from the stored one is neither used nor deleted; only an equal
    // copy is removed, as the second half shows.
    EXPECT_EQ(prefs->GetString("pwd"), "stale");
  }
  // A plain copy of the stored password, left by an interrupted move, is removed.
  prefs->SetString("pwd", "current");
  PlayerStats stats(*prefs, *credentials);
  EXPECT_EQ(stats.Password(), "current");
  EXPECT_FALSE(PrefsOnDisk().contains("pwd"));
}

TEST_F(PlayerStatsTest, IdentitySettersWriteAtOnceAndThePasswordNeverReachesThePreferences) {
  PlayerStats stats(*prefs, *credentials);
  stats.SetUId("u-1");
  stats.SetFBId("fb-9");
  stats.SetIsSoundOn(false);
  EXPECT_TRUE(stats.SetPassword("Zq8pW2xLm0"));
  stats.SetFBName("Asha");
  stats.SetFireBaseToken("tok");

  // Read once after all the setters, with no explicit save in between.
  engine::json::Json disk = PrefsOnDisk();
  EXPECT_EQ(disk.value("uid", ""), "u-1");
  EXPECT_EQ(disk.value("fbId", ""), "fb-9");
  EXPECT_EQ(disk.value("IsSoundOff", -1), 1);
  EXPECT_FALSE(disk.contains("FIRE_BASE_TOKEN"));  // held in memory only
  EXPECT_EQ(ReadText(dir / "prefs.json").find("Zq8pW2xLm0"), std::string::npos);
  EXPECT_EQ(credentials->Get("password"), std::optional<std::string>("Zq8pW2xLm0"));

  stats.SetIsSoundOn(true);
  EXPECT_EQ(PrefsOnDisk().value("IsSoundOff", -1), 0);
}

TEST_F(PlayerStatsTest, EveryCounterSetterNotifiesWithItsName) {
  PlayerStats stats(*prefs, *credentials);
  std::vector<std::string> seen;
  // The handler refers to seen, so the subscription is declared after it and destroyed before it.
  engine::Subscription sub =
      stats.OnUpdateEvent.Subscribe([&](const std::string& name) { seen.push_back(name); });

  struct Case {
    void (PlayerStats::*set)(int);
    int (PlayerStats::*get)() const;
    const char* notification;
  };
  // The names follow no single pattern: queens use the singular, and total matches has no _UPDATED
  // ending. Listeners compare exact strings.
  const Case cases[] = {
      {&PlayerStats::SetGold, &PlayerStats::Gold, "GOLD_UPDATED"},
      {&PlayerStats::SetGems, &PlayerStats::Gems, "GEMS_UPDATED"},
      {&PlayerStats::SetWon, &PlayerStats::Won, "WON_UPDATED"},
      {&PlayerStats::SetLost, &PlayerStats::Lost, "LOST_UPDATED"},
      {&PlayerStats::SetTeamWon, &PlayerStats::TeamWon, "TEAM_WON_UPDATED"},
      {&PlayerStats::SetTeamLost, &PlayerStats::TeamLost, "TEAM_LOST_UPDATED"},
      {&PlayerStats::SetQueens, &PlayerStats::Queens, "QUEEN_UPDATED"},
      {&PlayerStats::SetTotalMatchesPlayed, &PlayerStats::TotalMatchesPlayed,
       "TOTAL_MATCHES_PLAYED"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison below expects exactly two entries and also catches
    // an extra notification from another counter.
    seen.clear();
    (stats.*c.set)(42);
    EXPECT_EQ((stats.*c.get)(), 42) << c.notification;
    // The same value again still notifies.
    (stats.*c.set)(42);
    EXPECT_EQ(seen, (std::vector<std::string>{c.notification, c.notification}));
  }
  // Counters are not persisted by their setters.
  EXPECT_FALSE(PrefsOnDisk().contains("gold"));
}

TEST(WinTextTest, FormatsTheShareWithTwoDecimalsHeldWithinZeroAndOneHundred) {
  struct Case {
    int wins, matches;
    const char* text;
  };
  // Only the percentage is limited; the counts are printed as given. 10 of 4 would be 250% and
  // becomes 100.00%, -1 of 5 would be -20% and becomes 0.00%. With zero matches the share is 0.00%
  // instead of a division by zero.
  const Case cases[] = {
      {3, 8, "3 of 8 (37.50%)"},  {0, 0, "0 of 0 (0.00%)"},     {2, 3, "2 of 3 (66.67%)"},
      {8, 8, "8 of 8 (100.00%)"}, {10, 4, "10 of 4 (100.00%)"}, {-1, 5, "-1 of 5 (0.00%)"},
      {1, 0, "1 of 0 (0.00%)"},   {1, -2, "1 of -2 (0.00%)"},
  };
  for (const Case& c : cases) EXPECT_EQ(WinText(c.wins, c.matches), c.text);
}

}  // namespace
}  // namespace profile
