// The standard layout with real seats: two- and four-player binding of seats to panels,
// the side totals (both partners' scores and the first player's extra points) kept up to
// date as records change, a side with an empty seat record left alone, and the layout
// switched off while hidden.
#include "screens/classic_screen_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/classic_screen_builder.h"
#include "screens/player_info_view_test_support.h"
#include "shot/touch_test_support.h"

namespace screens {
namespace {

// Seats, records, touch context and counters live in the fixture, and the screen under Root()
// reaches them through links. A case fills the seats it needs, sets `players`, then calls SetShow
// and reads back the panels, the seats' views and the total texts. The count is read through a
// lambda when the screen asks for it, so it has to be set before SetShow(true). The records stay
// shared with the seats, so a case can change a score after the screen is up and expect the text
// to follow.
class ClassicScreenTest : public testing::DisplayScene {
 protected:
  // The last two numbers given to Record are the score and the extra points, as the totals further
  // down show: Aarav has 4 and 2, Meera 6 and 1. The partners are made without extra points, so
  // they add just 3 and 2.
  ClassicScreenTest() {
    ClassicScreenBuild build;
    build.links.seats = &seats;
    build.links.TurnOrderCount = [this] { return players; };
    build.links.EnableStrikerLines = [this] { ++strikerLines; };
    build.touch = &touch;
    screen = &BuildClassicScreen(Root(), build);
    me = testing::Record("Aarav", 0, 4, 2);
    opponent = testing::Record("Meera", 1, 6, 1);
    partner = testing::Record("Kabir", 0, 3);
    opponentPartner = testing::Record("Zoya", 1, 2);
  }
  // A case that needs an empty seat must fill the others itself instead of calling this.
  void SeatAll() {
    seats.PlayerInfo1.SetPlayerDataObject(me);
    seats.OpponentInfo1.SetPlayerDataObject(opponent);
    seats.PlayerInfo2.SetPlayerDataObject(partner);
    seats.OpponentInfo2.SetPlayerDataObject(opponentPartner);
  }

  match::PlayerSeats seats;
  shot::testing::RecordingTouchContext touch;
  int players = 2;
  int strikerLines = 0;
  ClassicScreenScript* screen = nullptr;
  std::shared_ptr<online::PlayerObject> me, opponent, partner, opponentPartner;
};

TEST_F(ClassicScreenTest, TwoPlayersBindToTheTwoPlayerPanels) {
  SeatAll();
  screen->SetShow(true);
  EXPECT_TRUE(screen->Players_2_Panel->activeSelf());
  EXPECT_FALSE(screen->Players_4_Panel->activeSelf());
  EXPECT_EQ(seats.PlayerInfo1.PlayerInfoView(), screen->Player2Info);
  EXPECT_EQ(seats.OpponentInfo1.PlayerInfoView(), screen->Opponent2Info);
  // The second seat holds a record here, yet gets no view: the player count decides what is bound,
  // not which seats are filled.
  EXPECT_EQ(seats.PlayerInfo2.PlayerInfoView(), nullptr);
  EXPECT_EQ(screen->Opponent2Info->NameText->text(), "Meera");
  EXPECT_EQ(strikerLines, 1);
  EXPECT_NE(screen->GetSliderRef(), nullptr);
}

TEST_F(ClassicScreenTest, FourPlayersBindEachSeatAndTotalEachSide) {
  players = 4;
  SeatAll();
  screen->SetShow(true);
  EXPECT_FALSE(screen->Players_2_Panel->activeSelf());
  EXPECT_TRUE(screen->Players_4_Panel->activeSelf());
  EXPECT_EQ(seats.PlayerInfo1.PlayerInfoView(), screen->Player4Info1);
  EXPECT_EQ(seats.OpponentInfo1.PlayerInfoView(), screen->Opponent4Info1);
  EXPECT_EQ(seats.PlayerInfo2.PlayerInfoView(), screen->Player4Info2);
  EXPECT_EQ(seats.OpponentInfo2.PlayerInfoView(), screen->Opponent4Info2);
  EXPECT_EQ(screen->PlayerScoreTotal_4Players->text(), " X 9");    // 4 + 3 + 2 extra
  EXPECT_EQ(screen->OpponentScoreTotal_4Players->text(), " X 9");  // 6 + 2 + 1 extra
  EXPECT_EQ(screen->Player_4PlayerDiscImage->sprite(), screen->Player4Info1->discImage->sprite());
  EXPECT_EQ(screen->Opponent_4PlayerDiscImage->sprite(), screen->Opponent4Info1->discImage->sprite());
  // Without this check the two above would also pass if both sides showed the same picture.
  EXPECT_NE(screen->Player_4PlayerDiscImage->sprite(), screen->Opponent_4PlayerDiscImage->sprite());

  // Any seat's update refreshes the totals.
  partner->SetScore(5);
  // The partner goes from 3 to 5, so the side has 4 + 5 + 2 = 11.
  EXPECT_EQ(screen->PlayerScoreTotal_4Players->text(), " X 11");
  opponent->SetExtraScore(4);
  // The new extra score replaces the old 1: 6 + 2 + 4 = 12, where adding to it would give 13.
  EXPECT_EQ(screen->OpponentScoreTotal_4Players->text(), " X 12");
}

TEST_F(ClassicScreenTest, ASideWithAnEmptySeatKeepsItsTotal) {
  players = 4;
  seats.PlayerInfo1.SetPlayerDataObject(me);
  seats.OpponentInfo1.SetPlayerDataObject(opponent);
  seats.PlayerInfo2.SetPlayerDataObject(partner);
  screen->SetShow(true);
  EXPECT_EQ(screen->PlayerScoreTotal_4Players->text(), " X 9");
  // OpponentInfo2 has no record, so the side is not summed in part: Meera's 6 + 1 would read 7.
  EXPECT_EQ(screen->OpponentScoreTotal_4Players->text(), " X 0");
}

TEST_F(ClassicScreenTest, HidingSwitchesTheLayoutOffAndTwoPlayersDropTheTotals) {
  players = 4;
  SeatAll();
  screen->SetShow(true);
  screen->SetShow(false);
  EXPECT_FALSE(screen->Show());
  EXPECT_FALSE(screen->gameObject().activeSelf());

  // The count changes while the screen is hidden, and the next SetShow(true) has to bind the seats
  // anew.
  players = 2;
  screen->SetShow(true);
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(seats.PlayerInfo1.PlayerInfoView(), screen->Player2Info);
  // The four-player seats' updates no longer reach the totals.
  partner->SetScore(8);
  // Had the partner's 8 been counted, this would read 4 + 8 + 2 = 14.
  EXPECT_EQ(screen->PlayerScoreTotal_4Players->text(), " X 9");
}

}  // namespace
}  // namespace screens
