// The waiting screen: the counter of seconds waited, the versus view when the game starts
// and the switch to the game screen 5 s later, the join requests by game type and the way
// out to an offline game.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "match/match_server_events.h"
#include "online/server_manager.h"
#include "screens/player_info_thumb_script.h"
#include "screens/room_requests.h"
#include "screens/wait_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

// Each request becomes one string, the event alone or the event and party joined by a colon, so
// Send("JoinElectionRoom", "green") is kept as "JoinElectionRoom:green". A test can then compare
// the whole list at once, which also catches extra or repeated requests.
struct FakeRequests : RoomRequests {
  void Send(std::string_view event, const std::string& party) override {
    sent.push_back(std::string(event) + (party.empty() ? "" : ":" + party));
  }
  std::vector<std::string> sent;
};

class WaitScreenTest : public testing::ScreensScene {
 protected:
  // Build is left to each test, so that a test can first choose another game type, as the
  // four-player ones do.
  WaitScreenTest() {
    server = &engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>();
    root->CurrentGameType = "PLAYERS_2";
  }
  WaitScreenScript& Wait() { return *static_cast<WaitScreenScript*>(manager->WaitScreen); }
  // Time moves in frames of 0.02 s. Adding 0.5 rounds to the nearest frame, since a product such
  // as 8.9 * 50 need not be exactly 445 in floating point and the cast alone would drop a whole
  // frame if it fell just short.
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 50 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
  }
  online::ServerManager* server = nullptr;
};

// Two digits are a minimum and not a fixed width, so 125 keeps all three. A negative count shows
// as zero.
TEST(WaitCounterText, HasAtLeastTwoDigits) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {125, "125"}, {-1, "00"}};
  for (const auto& c : cases) EXPECT_EQ(WaitScreenScript::CounterTextFor(c.seconds), c.text) << c.seconds;
}

// The checks fall at 8.9, 9.1 and 10.1 s, a tenth away from the whole second, so small errors in
// the summed frame times cannot change the expected digits. The text at 8.9 s shows that seconds
// are cut off and not rounded.
TEST_F(WaitScreenTest, TheCounterShowsTheWholeSecondsWaited) {
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  RunSeconds(8.9);
  EXPECT_EQ(Wait().CounterText->text(), "08");
  RunSeconds(0.2);
  EXPECT_EQ(Wait().CounterText->text(), "09");
  RunSeconds(1.0);
  EXPECT_EQ(Wait().CounterText->text(), "10");
  // Shown again, it counts from zero.
  manager->ShowScreen(names::LOBBY_SCREEN);
  manager->ShowScreen(names::WAIT_SCREEN);
  RunSeconds(0.5);
  EXPECT_EQ(Wait().CounterText->text(), "00");
}

// Counted from the game's start, the checks come at about 0, 2, 4.8 and 5.1 s. The last two
// enclose the switch at 5 s, so a delay that is clearly too short or too long fails.
TEST_F(WaitScreenTest, AGameStartShowsTheVersusViewAndTheGameFiveSecondsLater) {
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  WaitScreenScript& wait = Wait();
  EXPECT_TRUE(wait.SearchPanel->activeSelf());
  EXPECT_FALSE(wait.VSImage->gameObject().activeSelf());
  EXPECT_EQ(wait.Player2Text->text(), "");

  server->OfflineRoom2Players();  // the offline room starts its game 0.75 s later
  // The extra 0.02 s is one more frame, so that the delayed start has happened but the versus
  // image has barely begun to grow.
  RunSeconds(static_cast<double>(online::ServerManager::kOfflineStartDelay) + 0.02);
  EXPECT_TRUE(wait.VSImage->gameObject().activeSelf());
  EXPECT_LT(wait.VSImage->localScale().x, 0.2f);
  EXPECT_FALSE(wait.SearchPanel->activeSelf());
  EXPECT_FALSE(wait.BackButton->activeSelf());
  // This asks about the hierarchy because the counter may be hidden through a parent while its own
  // flag stays on.
  EXPECT_FALSE(wait.CounterText->gameObject().activeInHierarchy());
  EXPECT_EQ(wait.Player2Text->text(), server->OpponentPlayer()->Name());
  EXPECT_FLOAT_EQ(wait.Player_2Players_2DP->DefaultPicture->color().a, 1.0f);

  RunSeconds(2.0);
  EXPECT_GT(wait.VSImage->localScale().x, 0.95f);  // grown in
  EXPECT_EQ(manager->CurrentScreenName(), names::WAIT_SCREEN);
  RunSeconds(2.8);
  EXPECT_EQ(manager->CurrentScreenName(), names::WAIT_SCREEN);
  RunSeconds(0.3);
  EXPECT_EQ(manager->CurrentScreenName(), names::GAME_SCREEN);
}

// No room is started on the server here. The rejoin event alone has to bring up the versus view
// and start the delay to the game screen.
TEST_F(WaitScreenTest, ARejoinedGameAlsoShowsTheVersusViewThenTheGame) {
  Build();
  match::MatchServerEvents events;
  Wait().serverEvents = &events;
  manager->ShowScreen(names::WAIT_SCREEN);
  online::RoomObject rejoinedRoom;
  events.OnGameRejoinedEvent.Raise(rejoinedRoom, match::Positions{});
  EXPECT_TRUE(Wait().VSImage->gameObject().activeSelf());
  EXPECT_FALSE(Wait().SearchPanel->activeSelf());
  RunSeconds(static_cast<double>(WaitScreenScript::kGameScreenDelay) + 0.1);
  EXPECT_EQ(manager->CurrentScreenName(), names::GAME_SCREEN);
}

TEST_F(WaitScreenTest, AGameStartAfterTheScreenWasLeftDoesNotOpenTheGame) {
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  manager->ShowScreen(names::LOBBY_SCREEN);
  server->OfflineRoom2Players();
  // Seven seconds outlast the 0.75 s start delay and the 5 s versus view together, so a switch
  // wrongly left pending would have shown by now.
  RunSeconds(7);
  EXPECT_EQ(manager->CurrentScreenName(), names::LOBBY_SCREEN);
}

TEST_F(WaitScreenTest, TheFourPlayerPanelFillsItsThreeSeatsAtTheStart) {
  root->CurrentGameType = "PLAYERS_4";
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  WaitScreenScript& wait = Wait();
  EXPECT_TRUE(wait.Players4Panel->activeSelf());
  EXPECT_FALSE(wait.Players2Panel->activeSelf());
  // The seat's picture is fully transparent while the seat is empty. The same check after the
  // start expects full opacity.
  EXPECT_FLOAT_EQ(wait.Player_4Players_3DP->DefaultPicture->color().a, 0.0f);
  server->OfflineRoom4Players();
  RunSeconds(1);
  // The partner takes the panel's second place and the second opponent, index 1, its fourth.
  EXPECT_EQ(wait.Player_4Players_2DP->NameText->text(), server->PartnerPlayer()->Name());
  EXPECT_EQ(wait.Player_4Players_4DP->NameText->text(), server->OpponentPlayersList()[1]->Name());
  EXPECT_FLOAT_EQ(wait.Player_4Players_3DP->DefaultPicture->color().a, 1.0f);
}

TEST_F(WaitScreenTest, JoinRoomAsksForTheRoomOfTheGameType) {
  Build();
  FakeRequests requests;
  Wait().requests = &requests;
  const struct {
    const char* type;
    std::vector<std::string> sent;
  } cases[] = {{"PLAYERS_2", {"Join2PlayersRoom"}}, {"PLAYERS_4", {"Join4PlayersRoom"}}, {"", {}}};
  for (const auto& c : cases) {
    requests.sent.clear();
    root->CurrentGameType = c.type;
    Wait().JoinRoom();
    EXPECT_EQ(requests.sent, c.sent) << c.type;
  }
  requests.sent.clear();
  Wait().JoinElectionRoom("green");
  EXPECT_EQ(requests.sent, std::vector<std::string>{"JoinElectionRoom:green"});
  // Without a connection the request is dropped.
  Wait().requests = nullptr;
  // Nothing is asserted after this call: it only has to return with a null requests pointer.
  Wait().JoinRoom();
}

TEST_F(WaitScreenTest, PlayOfflineLeavesTheRoomForTheOfflineGameOfThePanel) {
  root->CurrentGameType = "PLAYERS_4";
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  Tap(ButtonNamed(Wait(), "PlayOfflineButton"));
  EXPECT_TRUE(Logged("room.leave"));
  EXPECT_TRUE(root->IsOfflineGameMode());
  EXPECT_EQ(root->CurrentGameType, "PLAYERS_4");
  // Four turn indices show that the offline room was set up for four seats, and not just that the
  // game type kept its text.
  EXPECT_EQ(server->Room().turnIndices.size(), 4u);
}

}  // namespace
}  // namespace screens
