// The friend screens inside the menus: the friends list's order and exclusions, the seats
// and Done of the friend-challenge screen, a challenge from a friend's online notification
// to the private-room request, the challenge popup and invitation panel, and the pictures.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "friend_screens_test_support.h"
#include "match/carrom_manager.h"
#include "screens/table_selection_screen_script.h"
#include "social/challenge_screen_script.h"
#include "social/fb_challenge_invitation_screen_script.h"
#include "social/fb_challenge_invitation_script.h"
#include "social/fb_challenge_main_screen_script.h"
#include "social/fb_friend_invite_button_script.h"
#include "social/fb_friends_list_item_script.h"
#include "social/fb_friends_list_script.h"
#include "social/fb_notification_popup_script.h"
#include "social/image_loader_script.h"
#include "social/picture_service.h"

namespace social {
namespace {

using engine::json::Json;

class FriendScreensTest : public testing::FriendScreensScene {
 protected:
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const FBFriendsListItemScript* row : friends->friendsList->itemsList) names.push_back(row->Name());
    return names;
  }
  FBChallengeMainScreenScript& Main() { return *friends->challengeMainScreen; }
  // The friend-challenge screen as the table screen opens it for `type`.
  void OpenChallengeMain(const std::string& type) {
    root->FBMode = std::string(match::GameManager::PRIVATE_TABLE_MODE);
    root->CurrentGameType = type == "4Players" ? "PLAYERS_4" : "PLAYERS_2";
    stats->SetGold(100000);
    manager->ShowScreen(screens::names::TABLE_SELECTION_SCREEN);
    engine.Frame(1.0 / 60);  // the table screen starts: its first tables open
    auto* tables = dynamic_cast<screens::TableSelectionScreenScript*>(manager->TableSelectionScreen);
    ASSERT_NE(tables, nullptr);
    tables->OnTableClicked(0);
    ASSERT_EQ(manager->CurrentScreenName(), screens::names::FB_CHALLENGE_MAIN_SCREEN);
  }
  // Picks friend `index` of the list for `seat`, as a tap on its add button and the row would.
  void Choose(FBFriendInviteButtonScript& seat, std::size_t index) {
    seat.OnAddButtonClicked();
    ASSERT_TRUE(friends->friendsList->Visible());
    friends->friendsList->OnRowClicked(*friends->friendsList->itemsList.at(index));
  }
};

TEST_F(FriendScreensTest, OnlineFriendsComeFirstAndOtherwiseKeepTheirOrder) {
  BuildWithFriends({"Asha", "Bela", "Chen", "Dara", "Emil"});
  manager->ShowFBFriendsList([](const std::string&, const std::string&) {}, {});
  EXPECT_TRUE(Logged("online?5"));
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Asha", "Bela", "Chen", "Dara", "Emil"}));
  server.online.Raise({"3", "5"});
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Chen", "Emil", "Asha", "Bela", "Dara"}));
  const auto& rows = friends->friendsList->itemsList;
  EXPECT_TRUE(rows[0]->IsOnline());
  EXPECT_TRUE(rows[1]->IsOnline());
  EXPECT_FALSE(rows[2]->IsOnline());
  EXPECT_EQ(rows[0]->OnlineStatusCircle->color().a, 1.0f);
  EXPECT_EQ(rows[2]->OnlineStatusCircle->color().a, 0.0f);
  // A later answer reorders the list as it stands: Chen, gone, leads the offline friends.
  server.online.Raise({"5"});
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Emil", "Chen", "Asha", "Bela", "Dara"}));
}

TEST_F(FriendScreensTest, DoneEnablesOnceEverySeatHasAFriend) {
  struct Case {
    std::string type;
    std::size_t seatsToFill;
  };
  for (const Case& c : {Case{"2Players", 1}, Case{"4Players", 3}}) {
    SCOPED_TRACE(c.type);
    if (friends == nullptr) BuildWithFriends({"Asha", "Bela", "Chen", "Dara"});
    OpenChallengeMain(c.type);
    FBChallengeMainScreenScript& main = Main();
    EXPECT_EQ(main.ScreenType(), c.type);
    const std::vector<FBFriendInviteButtonScript*> seats =
        c.type == "2Players" ? std::vector<FBFriendInviteButtonScript*>{main._2_OpponentButton}
                             : std::vector<FBFriendInviteButtonScript*>{
                                   main._4_PartnerButton, main._4_Opponent_1_Button, main._4_Opponent_2_Button};
    ASSERT_EQ(seats.size(), c.seatsToFill);
    for (std::size_t i = 0; i < seats.size(); ++i) {
      EXPECT_FALSE(main.isDoneButtonEnabled) << "after " << i << " friends";
      main.OnDoneButtonClicked();  // ignored while disabled
      // Rows are made in the network's order the first time: row i is friend i.
      Choose(*seats[i], i);
      EXPECT_EQ(seats[i]->FBId(), std::to_string(i + 1));
    }
    EXPECT_TRUE(main.isDoneButtonEnabled);
    EXPECT_EQ(main.DoneButton->color(), main.DoneBtnEnableTexture);
    EXPECT_FALSE(Logged("create:1,Asha"));
    main.OnDoneButtonClicked();
    EXPECT_TRUE(Logged(c.type == "2Players" ? "create:1,Asha" : "create4:1,2,3"));
    EXPECT_FALSE(main.isDoneButtonEnabled);
    for (FBFriendInviteButtonScript* seat : seats) {
      EXPECT_TRUE(seat->IsLocked());
      EXPECT_EQ(seat->StatusText->text(), "Pending");
    }
    journal.clear();
  }
}

TEST_F(FriendScreensTest, AFriendChosenForOneSeatCannotBeInvitedFromAnother) {
  BuildWithFriends({"Asha", "Bela", "Chen"});
  OpenChallengeMain("4Players");
  Choose(*Main()._4_PartnerButton, 1);  // Bela
  Main()._4_Opponent_1_Button->OnAddButtonClicked();
  const auto& rows = friends->friendsList->itemsList;
  EXPECT_TRUE(rows[0]->ShowInviteButton());
  EXPECT_FALSE(rows[1]->ShowInviteButton());
  EXPECT_FALSE(rows[1]->InviteButton->gameObject().activeSelf());
  // The online answer makes the rows again: Bela stays without her button.
  server.online.Raise({"2"});
  ASSERT_EQ(RowNames().front(), "Bela");
  EXPECT_FALSE(rows[0]->ShowInviteButton());
  EXPECT_TRUE(rows[1]->ShowInviteButton());
  // A locked seat's add button opens nothing.
  friends->friendsList->OnCloseButton();
  Main()._4_PartnerButton->SetIsLocked(true);
  Main()._4_PartnerButton->OnAddButtonClicked();
  EXPECT_FALSE(friends->friendsList->Visible());
}

TEST_F(FriendScreensTest, TheFriendsListAsksForTheLoginFirst) {
  BuildWithFriends({"Asha"});
  identity.loggedIn = false;
  manager->ShowFBFriendsList([](const std::string&, const std::string&) {}, {});
  EXPECT_TRUE(Logged("login.popup"));
  EXPECT_FALSE(friends->friendsList->Visible());
}

TEST_F(FriendScreensTest, TheOnlineNoticeHidesBySelfAfterSevenSeconds) {
  BuildWithFriends({"Asha"});
  manager->ShowScreen(screens::names::LOBBY_SCREEN);
  room.friendLoggedIn.Raise("sock-1", "1", "Asha");
  FBNotificationPopupScript& notice = *friends->notification;
  ASSERT_TRUE(notice.Visible());
  EXPECT_EQ(notice.text->text(), "Asha is online");
  RunFor(6.9);
  EXPECT_TRUE(notice.Visible());
  // A second friend coming online starts the seven seconds again.
  room.friendLoggedIn.Raise("sock-2", "2", "Bela");
  RunFor(6.9);
  EXPECT_TRUE(notice.Visible());
  EXPECT_EQ(notice.text->text(), "Bela is online");
  RunFor(0.2);
  EXPECT_FALSE(notice.Visible());
}

TEST_F(FriendScreensTest, AChallengeFromTheNoticeSendsThePrivateRoomForTheChosenTable) {
  BuildWithFriends({"Asha"});
  manager->ShowScreen(screens::names::LOBBY_SCREEN);
  room.friendLoggedIn.Raise("sock-1", "1", "Asha");
  friends->notification->OnChallengeButton();
  EXPECT_FALSE(friends->notification->Visible());
  EXPECT_TRUE(Logged("room.leave"));
  ASSERT_EQ(manager->CurrentScreenName(), screens::names::CHALLENGE_SCREEN);
  ChallengeScreenScript& challenge = *friends->challengeScreen;
  EXPECT_EQ(challenge.fbId, "1");
  EXPECT_EQ(challenge.socketId, "sock-1");
  EXPECT_EQ(challenge.FriendText->text(), "Challenge Asha");
  EXPECT_TRUE(challenge.ModesPanel->activeSelf());

  Tap(ButtonNamed(challenge, "ArcadeButton"));
  EXPECT_EQ(challenge.screenIndex, 1);
  EXPECT_EQ(root->CurrentGameMode(), "ARCADE_MODE");
  EXPECT_TRUE(Logged("layout.arcade"));
  // Back goes to the modes first, then to the lobby.
  challenge.OnBackButtonPressed();
  EXPECT_EQ(challenge.screenIndex, 0);
  challenge.ShowTablesPanel(1);

  challenge.OnTableSelected(3);  // locked: nothing
  EXPECT_EQ(manager->CurrentScreenName(), screens::names::CHALLENGE_SCREEN);
  stats->SetGold(0);  // the fee is not compared here
  challenge.OnTableSelected(1);
  EXPECT_EQ(match::CarromManager::ROOM_CATEGORY, 1);
  EXPECT_TRUE(Logged("create:1,Asha"));
  ASSERT_EQ(manager->CurrentScreenName(), screens::names::FB_CHALLENGE_MAIN_SCREEN);
  FBChallengeMainScreenScript& main = Main();
  EXPECT_EQ(main.ScreenType(), "2Players");
  EXPECT_FALSE(main.DoneButton->gameObject().activeSelf());
  EXPECT_EQ(main._2_OpponentButton->FBId(), "1");
  EXPECT_EQ(main._2_OpponentButton->NameText->text(), "Asha");
  EXPECT_TRUE(main._2_OpponentButton->IsLocked());
  EXPECT_EQ(main._2_OpponentButton->StatusText->text(), "Pending");
  match::CarromManager::ROOM_CATEGORY = 0;
}

Json Challenge(int mode, Json players) {
  return {{"gameMode", mode}, {"roomCategory", 1}, {"roomId", "room-9"}, {"players", std::move(players)}};
}

TEST_F(FriendScreensTest, AChallengeShowsItsPlayersAndIsAcceptedOrDeclined) {
  BuildWithFriends({"Chen"});
  manager->ShowScreen(screens::names::LOBBY_SCREEN);
  friends->ShowChallengeInvitation(
      Challenge(1, Json::array({{{"fbId", "7"}, {"fbName", "Chen"}}, {{"fbId", "100"}, {"fbName", "Ana Lee"}}})));
  FBChallengeInvitationScript& popup = *friends->invitation;
  ASSERT_TRUE(popup.Visible());
  EXPECT_EQ(popup.text->text(), "Chen has challenged you");
  popup.OnViewButton();
  EXPECT_FALSE(popup.Visible());
  FBChallengeInvitationScreenScript& panel = *friends->invitationScreen;
  ASSERT_TRUE(panel.Visible());
  EXPECT_EQ(panel.TitleText->text(), "Arcade");
  EXPECT_TRUE(panel.Players_2_Panel->activeSelf());
  EXPECT_FALSE(panel.Players_4_Panel->activeSelf());
  EXPECT_EQ(panel.NameTexts[0]->text(), "Ana Lee");
  EXPECT_EQ(panel.NameTexts[1]->text(), "Chen");
  ASSERT_NE(panel.TableBtn, nullptr);
  panel.OnAcceptButton();
  EXPECT_TRUE(Logged("join:room-9"));

  // A standard challenge replaces the table card; Decline reports it and goes to the lobby.
  friends->ShowChallengeInvitation(
      Challenge(0, Json::array({{{"fbId", "7"}, {"fbName", "Chen"}}, {{"fbId", "100"}, {"fbName", "Ana Lee"}}})));
  popup.OnViewButton();
  EXPECT_EQ(panel.TitleText->text(), "Standard");
  engine.Frame(1.0 / 60);  // the old card goes at the end of the frame
  EXPECT_EQ(panel.TableButtonContainer->childCount(), 1);
  panel.OnCancelButton();
  EXPECT_TRUE(Logged("decline:room-9"));
  EXPECT_FALSE(panel.Visible());
  EXPECT_EQ(manager->CurrentScreenName(), screens::names::LOBBY_SCREEN);

  // Declined from the popup itself.
  journal.clear();
  friends->ShowChallengeInvitation(
      Challenge(0, Json::array({{{"fbId", "7"}, {"fbName", "Chen"}}, {{"fbId", "100"}, {"fbName", "Ana Lee"}}})));
  popup.OnCancelButton();
  EXPECT_TRUE(Logged("decline:room-9"));
  EXPECT_FALSE(popup.Visible());
}

TEST_F(FriendScreensTest, AFourPlayerChallengeShowsBothSides) {
  BuildWithFriends({});
  const Json challengerSide = {{"fbId", "7"}, {"fbName", "Chen"}, {"partnerId", "8"}, {"partnerName", "Dara"}};
  const Json otherSide = {{"fbId", "9"}, {"fbName", "Emil"}, {"partnerId", "100"}, {"partnerName", "Ana Lee"}};
  friends->ShowChallengeInvitation(Challenge(0, Json::array({challengerSide, otherSide})));
  ASSERT_TRUE(friends->invitation->Visible());
  friends->invitation->OnViewButton();
  FBChallengeInvitationScreenScript& panel = *friends->invitationScreen;
  EXPECT_TRUE(panel.Players_4_Panel->activeSelf());
  EXPECT_EQ(panel.NameTexts[2]->text(), "Ana Lee");
  EXPECT_EQ(panel.NameTexts[3]->text(), "Emil");
  EXPECT_EQ(panel.NameTexts[4]->text(), "Chen");
  EXPECT_EQ(panel.NameTexts[5]->text(), "Dara");
}

TEST_F(FriendScreensTest, PicturesComeFromTheGraphHostAndNarrowOnesShowTheDefault) {
  BuildWithFriends({});
  http->open.clear();  // the player's own picture, asked for by the screens as they were built
  auto& image = ImageLoaderScript::Create("Picture", manager->transform(), {0.5f, 0.5f}, {0, 0}, 100,
                                          &friends->pictures());
  struct Case {
    std::string id;
    int width;       // of the answer; 0: a failed download
    bool expectOwn;  // the downloaded picture shows, not the default
  };
  for (const Case& c : {Case{"11", 64, true}, Case{"12", 31, false}, Case{"13", 32, true}, Case{"14", 0, false}}) {
    SCOPED_TRACE(c.id);
    image.LoadFBImage(c.id);
    ASSERT_FALSE(http->open.empty());
    EXPECT_EQ(http->open.back().request.url, std::string(kGraphHost) + "/" + c.id + "/picture?type=normal");
    EXPECT_EQ(image.texture(), defaultPicture);  // until the answer is in
    if (c.width > 0) {
      http->AnswerOk(testing::PngOfWidth(dir, c.width));
    } else {
      http->Answer({false, 0, "", "Connection refused"});
    }
    ASSERT_NE(image.texture(), nullptr);
    EXPECT_EQ(image.texture() != defaultPicture, c.expectOwn);
    if (c.expectOwn) {
      EXPECT_EQ(image.texture()->width(), c.width);
    }
    EXPECT_TRUE(image.gameObject().activeSelf());
  }
  // No id, or one that would change the address, shows the default without a request.
  for (const std::string id : {"", "../admin", "1?x=2"}) {
    const std::size_t sent = http->sent.size();
    image.LoadFBImage(id);
    EXPECT_EQ(http->sent.size(), sent) << id;
    EXPECT_EQ(image.texture(), defaultPicture) << id;
  }
  // A picture that arrives after the element was given another is dropped.
  image.LoadFBImage("21");
  auto other = std::make_shared<engine::Texture>(40, 40);
  image.SetTexture(other);
  http->AnswerOk(testing::PngOfWidth(dir, 64));
  EXPECT_EQ(image.texture(), other);
}

}  // namespace
}  // namespace social
