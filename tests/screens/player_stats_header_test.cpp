// The stats header: the values it shows from the profile and how it follows the profile's
// notifications, the name it shows offline, as a guest and as a social-network player, and
// its buttons.
#include "screens/player_stats_header_script.h"

#include <gtest/gtest.h>

#include "engine/ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "screens/settings_screen_script.h"
#include "screens/screens_test_support.h"
#include "screens/ui_theme.h"

namespace screens {
namespace {

using testing::ScreensScene;

// Reaches the header through the screen manager that Build() sets up. Tests change the fake
// profile, social network and room, then read the header's texts and images.
class HeaderTest : public ScreensScene {
 protected:
  // Follows the manager's pointer on each call, so it may be used only after Build() and not once
  // the header has been destroyed.
  PlayerStatsHeaderScript& Header() { return *manager->StatsHeader; }
  engine::ui::Button* HeaderButton(const std::string& name) { return ButtonNamed(Header(), name); }
};

TEST_F(HeaderTest, ShowsTheProfileAtCreationAndFollowsItsNotifications) {
  stats->SetGold(1200);
  stats->SetGems(7);
  stats->SetWon(3);
  stats->SetTotalMatchesPlayed(8);
  // The profile is filled before the header exists, so these first values must be read at
  // creation. The later setters reach it as notifications.
  Build();
  EXPECT_EQ(Header().CoinsText->text(), "1200");
  EXPECT_EQ(Header().GemsText->text(), "7");
  EXPECT_EQ(Header().WinCountText->text(), "3 of 8 (37.50%)");

  stats->SetGold(950);
  stats->SetGems(9);
  stats->SetTotalMatchesPlayed(9);
  EXPECT_EQ(Header().CoinsText->text(), "950");
  EXPECT_EQ(Header().GemsText->text(), "9");
  // Only the match total changed, yet the percentage must follow: 3 / 9 is 33.33. A further win
  // then gives 4 / 9, or 44.44.
  EXPECT_EQ(Header().WinCountText->text(), "3 of 9 (33.33%)");
  stats->SetWon(4);
  EXPECT_EQ(Header().WinCountText->text(), "4 of 9 (44.44%)");

  stats->SetLost(5);  // not shown
  stats->SetQueens(2);
  EXPECT_EQ(Header().WinCountText->text(), "4 of 9 (44.44%)");
}

TEST_F(HeaderTest, TheCoinChipHoldsFiveDigits) {
  // A new account starts with 1000 gold; a chip too narrow showed it as "100".
  Build();
  engine::ui::FontLibrary& fonts = engine::ui::FontLibrary::Shared();
  if (!fonts.Available(Header().CoinsText->fontStyle())) GTEST_SKIP() << "no font to measure with";
  const float chip = engine::ui::RectOf(*Header().CoinsText).sizeDelta().x;
  // The font size is cut to a whole number for measuring, so a fractional size is measured
  // slightly small.
  const auto size = static_cast<int>(Header().CoinsText->fontSize());
  EXPECT_LE(static_cast<float>(fonts.MeasureWidth(Header().CoinsText->fontStyle(), size, "99999")), chip);
}

TEST_F(HeaderTest, ANewPlayerSeesNoMatchesAsZeroPercent) {
  Build();
  // With no matches the share would be 0 / 0, so this case needs its own answer and must still
  // print two decimals.
  EXPECT_EQ(Header().WinCountText->text(), "0 of 0 (0.00%)");
  EXPECT_EQ(Header().CoinsText->text(), "0");
}

TEST_F(HeaderTest, TheNameIsEmptyOfflineUserAndConnectionIdAsAGuestOrTheSocialName) {
  Build();
  struct Case {
    const char* what;
    bool offlineScreen, offlineGame;
    std::string socialId, connection;
    std::string name;
    bool shopGrey;
  };
  // Being offline wins over a social id, as the second row shows. A guest's name is "User" plus at
  // most five characters of the connection id: "Xy12AbCdEf" gives "UserXy12A", while "Q7" is used
  // whole.
  const std::vector<Case> cases = {
      {"offline screen", true, false, "", "Xy12AbCdEf", "", true},
      {"offline game", false, true, "fb-1", "Xy12AbCdEf", "", true},
      {"guest", false, false, "", "Xy12AbCdEf", "UserXy12A", false},
      {"guest, short id", false, false, "", "Q7", "UserQ7", false},
      {"guest, not connected", false, false, "", "", "User", false},
      {"social", false, false, "fb-1", "Xy12AbCdEf", "Asha Rao", false},
  };
  social.userName = "Asha Rao";
  for (const Case& c : cases) {
    root->SetIsOfflineScreen(c.offlineScreen);
    root->SetIsOfflineGameMode(c.offlineGame);
    social.id = c.socialId;
    room.connectionId = c.connection;
    // Emptied for each case, so a picture request logged by an earlier one cannot count for this
    // one.
    journal.clear();
    // Hiding and showing again makes the header read the changed state, since nothing here
    // notifies it of the new ids and flags.
    Header().SetVisible(false);
    Header().SetVisible(true);
    EXPECT_EQ(Header().NameText->text(), c.name) << c.what;
    EXPECT_EQ(Header().InAppButton->color() == theme::kDisabled, c.shopGrey) << c.what;
    EXPECT_EQ(Logged("social.picture:fb-1"), c.name == "Asha Rao") << c.what;
  }
}

TEST_F(HeaderTest, TheSocialPictureShowsWhenItArrivesAndNotAfterTheHeaderIsGone) {
  Build();
  social.id = "fb-1";
  Header().SetVisible(true);
  // The fake network keeps the header's callback instead of answering, so the test decides when
  // the picture arrives.
  ASSERT_TRUE(social.pictureLoaded);
  EXPECT_FALSE(Header().DPImage->enabled());
  auto picture = std::make_shared<engine::Texture>(4, 4);
  social.pictureLoaded(picture);
  EXPECT_TRUE(Header().DPImage->enabled());
  EXPECT_EQ(Header().DPImage->texture(), picture);

  Header().SetVisible(true);
  // Moved out so that the callback outlives the header. It is called only after a frame has let
  // the destruction take effect.
  auto late = std::move(social.pictureLoaded);
  engine::Destroy(Header().gameObject());
  engine.Frame(1.0 / 60);
  late(picture);  // must not touch the destroyed header
}

TEST_F(HeaderTest, ItsButtonsOpenTheTutorialTheShopAndTheSettings) {
  Build();
  manager->ShowScreen(names::LOBBY_SCREEN);
  Settle();
  Tap(HeaderButton("SettingsButton"));
  EXPECT_TRUE(manager->SettingsPopup->Visible());
  // Closes the popup so that the next tap is made without it over the header.
  manager->SettingsPopup->OnBackButton();

  Tap(HeaderButton("InAppButton"));
  EXPECT_EQ(manager->CurrentScreenName(), "IN_APP_STRIKER_SCRREEN");

  // Returns to the lobby first, so that an unchanged screen name shows the shop was refused.
  manager->ShowScreen(names::LOBBY_SCREEN);
  root->SetIsOfflineScreen(true);  // the shop needs the server
  Tap(HeaderButton("InAppButton"));
  EXPECT_EQ(manager->CurrentScreenName(), "LOBBY_SCREEN");

  // The offline flag is still set here, so this also shows that the tutorial opens without the
  // server.
  Tap(HeaderButton("TutorialButton"));
  EXPECT_EQ(manager->CurrentScreenName(), "TUTORIAL_SCREEN");
}

}  // namespace
}  // namespace screens
