/*
 * Tests the record kept for one player in a room: its defaults, which setters raise OnUpdateEvent,
 * and how the disc kind, the names and the partner follow from the stored fields. Most tests use a
 * record without room links. Where the game mode or the seats matter, a fake is handed in by
 * pointer through RoomLinks.
 */
#include "online/player_object.h"

#include <gtest/gtest.h>

#include <functional>

#include "online/room_test_support.h"

namespace online {
namespace {

using testing::FakeMode;
using testing::FakeSeats;
using DiscKind = PlayerObject::DiscKind;

// Subscribes only around the change, so earlier updates are not counted. The handler writes to
// count by reference; sub is declared after count and is therefore destroyed before it.
int CountUpdates(PlayerObject& player, const std::function<void()>& change) {
  int count = 0;
  engine::Subscription sub = player.OnUpdateEvent.Subscribe([&] { ++count; });
  change();
  return count;
}

TEST(PlayerObjectTest, StartsWithTheRecordDefaults) {
  PlayerObject player;
  EXPECT_EQ(player.id, "");
  EXPECT_TRUE(player.IsConnected());
  EXPECT_EQ(player.DiscColorIndex(), -1);
  EXPECT_EQ(player.DiscType, DiscKind::Black);
  EXPECT_EQ(player.Multiplier(), 0);
  EXPECT_EQ(player.roomCategory, 0);
  EXPECT_EQ(player.PartnerPlayer(), nullptr);
}

TEST(PlayerObjectTest, EveryPropertyButBotAndOnlineAngleNotifies) {
  FakeMode mode;
  PlayerObject player(RoomLinks{&mode, nullptr});
  struct Case {
    const char* what;
    std::function<void()> change;
    int updates;
  };
  // The rows run in order on one shared record. The offline row has to stay last: it switches the
  // mode and does not switch it back, while the online row needs the mode as it started.
  const Case cases[] = {
      {"Name", [&] { player.SetName("a"); }, 1},
      {"FBName", [&] { player.SetFBName("b"); }, 1},
      {"FBId", [&] { player.SetFBId("c"); }, 1},
      {"DiscColorIndex", [&] { player.SetDiscColorIndex(1); }, 1},
      {"IsQueenPotted", [&] { player.SetIsQueenPotted(true); }, 1},
      {"IsConnected", [&] { player.SetIsConnected(false); }, 1},
      {"Score", [&] { player.SetScore(4); }, 1},
      {"Party", [&] { player.SetParty("p"); }, 1},
      {"Multiplier", [&] { player.SetMultiplier(2); }, 1},
      {"StrikerId", [&] { player.SetStrikerId("s003"); }, 1},
      {"ExtraScore", [&] { player.SetExtraScore(10); }, 1},
      {"bd", [&] { player.SetBd(true); }, 0},
      {"Angle online", [&] { player.SetAngle(90); }, 0},
      {"Angle offline",
       [&] {
         mode.offlineGame = true;
         player.SetAngle(180);
       },
       1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountUpdates(player, c.change), c.updates) << c.what;
  EXPECT_EQ(player.Angle(), 180);
  EXPECT_TRUE(player.bd());
}

TEST(PlayerObjectTest, ColourIndexSetsTheDiscKindOnlyForBlackAndWhite) {
  PlayerObject player;
  player.SetDiscColorIndex(1);
  EXPECT_EQ(player.DiscType, DiscKind::White);
  // Coming after 1, index 7 is stored but leaves the kind White; a reset to the default would show
  // Black.
  player.SetDiscColorIndex(7);
  EXPECT_EQ(player.DiscColorIndex(), 7);
  EXPECT_EQ(player.DiscType, DiscKind::White);
  player.SetDiscColorIndex(0);
  EXPECT_EQ(player.DiscType, DiscKind::Black);
  player.SetDiscColorIndex(-1);
  EXPECT_EQ(player.DiscType, DiscKind::Black);
}

// Name falls back to "Player" plus at most the first five characters of the id: Xy12345678 gives
// PlayerXy123, and the shorter ab is used whole. DisplayName has no such fallback and stays empty
// for the guest.
TEST(PlayerObjectTest, NameFallsBackToTheIdAndDisplayNameFollowsTheSocialId) {
  PlayerObject guest;
  guest.id = "Xy12345678";
  EXPECT_EQ(guest.Name(), "PlayerXy123");
  EXPECT_EQ(guest.DisplayName(), "");
  guest.id = "ab";
  EXPECT_EQ(guest.Name(), "Playerab");

  PlayerObject social("id-1", "Asha", "fb-1", 0);
  EXPECT_EQ(social.Name(), "Asha");
  social.SetName("Local");
  social.SetFBName("Asha K");
  EXPECT_EQ(social.DisplayName(), "Asha K");
  social.SetFBId("");
  EXPECT_EQ(social.DisplayName(), "Local");
}

TEST(PlayerObjectTest, ShownNameIsTheSocialNameTheBotsNameOrTheFallback) {
  struct Case {
    const char* what;
    const char* fbId;
    const char* fbName;
    bool bot;
    const char* shown;
    const char* name = "";
  };
  // With a social id the social name is shown. A bot seat takes its own name first, then the
  // social name, then the id fallback, so Local wins over Meera in the row that sets both.
  const Case cases[] = {
      {"a guest", "", "", false, "PlayerXy123"},
      {"a social player", "fb-1", "Asha K", false, "Asha K"},
      {"a bot seat named by the server", "", "Meera", true, "Meera"},
      {"a bot seat without a name", "", "", true, "PlayerXy123"},
      {"a bot seat the device named", "", "Meera", true, "Local", "Local"},
      // A name that no social login vouches for is not shown as one.
      {"a guest with a stray social name", "", "Impostor", false, "PlayerXy123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerObject player;
    player.id = "Xy12345678";
    player.SetFBId(c.fbId);
    player.SetFBName(c.fbName);
    player.SetBd(c.bot);
    player.SetName(c.name);
    EXPECT_EQ(player.ShownName(), c.shown);
  }
}

TEST(PlayerObjectTest, FullConstructorSetsNamesSocialIdAndColour) {
  PlayerObject player("_player2", "_Player2", "", 1);
  EXPECT_EQ(player.id, "_player2");
  EXPECT_EQ(player.Name(), "_Player2");
  EXPECT_EQ(player.FBName(), "_Player2");
  EXPECT_EQ(player.FBId(), "");
  EXPECT_EQ(player.DiscColorIndex(), 1);
  EXPECT_EQ(player.DiscType, DiscKind::White);
}

// The partner is looked up by id on each call, so changing PartnerPlayerId alone changes the
// answer. An id without a seat gives null just as a missing id does, and the lookup works with no
// mode linked.
TEST(PlayerObjectTest, PartnerIsTheRecordTheMatchSeatsForThePartnerId) {
  FakeSeats seats;
  auto partnerRecord = std::make_shared<PlayerObject>();
  seats.seats["p2"] = partnerRecord;
  PlayerObject player(RoomLinks{nullptr, &seats});
  EXPECT_EQ(player.PartnerPlayer(), nullptr);  // no partner id
  player.PartnerPlayerId = "p9";
  EXPECT_EQ(player.PartnerPlayer(), nullptr);  // no seat for it
  player.PartnerPlayerId = "p2";
  EXPECT_EQ(player.PartnerPlayer(), partnerRecord);
}

}  // namespace
}  // namespace online
