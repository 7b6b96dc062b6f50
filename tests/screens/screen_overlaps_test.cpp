// What must not lie over what on the menus, measured on the laid-out elements at a
// phone-shaped window: the versus medallion between the two sides, the rejoin message
// alone, the padlock clear of a locked table's words, the result clear of the players'
// card and the continue button, the greyed lobby's words greyed with their cards, and the
// login's loading bar at rest once there is nothing to wait for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/server_manager.h"
#include "screens/entry_screens.h"
#include "screens/lobby_screen_script.h"
#include "screens/login_screen_script.h"
#include "screens/player_info_thumb_script.h"
#include "screens/results_players_panel_script.h"
#include "screens/results_screen_script.h"
#include "screens/table_selection_button_script.h"
#include "screens/table_selection_screen_script.h"
#include "screens/wait_screen_script.h"
#include "screens_test_support.h"

namespace screens {
namespace {

using engine::ui::Rect;

// Lays out the menus in a 540 by 960 window, finds elements by field or by name and compares their
// screen rectangles, colours and visibility. The ScreenRect overloads all end in this one, which
// returns a default Rect for an object without a RectTransform. Tests therefore assert that the
// parts exist or are active before many of the comparisons. The fixture sets the window size
// before Build, and RunSeconds lets animations and delays finish before anything is measured.
// Tests of the versus medallion and of the result run once for two players and once for four.
Rect ScreenRect(const engine::GameObject& o) {
  const auto* rect = o.GetComponent<engine::ui::RectTransform>();
  return rect != nullptr ? rect->ComputeScreenRect() : Rect{};
}
Rect ScreenRect(const engine::Component& c) {
  return ScreenRect(c.gameObject());
}
Rect ScreenRect(const engine::Transform& t) {
  return ScreenRect(t.gameObject());
}
// More than half a pixel must be shared in both directions. Rectangles that touch along an edge,
// or share a strip 0.4 wide and 100 high because of rounding, count as apart.
bool Overlap(const Rect& a, const Rect& b) {
  const Rect i = Rect::Intersect(a, b);
  return i.width > 0.5f && i.height > 0.5f;
}
// The first object named `name` under `t`, shown or not.
engine::GameObject* Named(const engine::Transform& t, const std::string& name) {
  // Depth first: a child is compared, then everything below it, before its next sibling. The
  // starting object itself is not compared. The result is null when nothing matches.
  for (const engine::Transform* child : t.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}
// A weighted brightness whose weights add up to 1, so white gives 1 and pure red 0.3.
float Luma(engine::Color c) {
  return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b;
}
// The distance between the strongest and weakest channel: 0 for a grey of whatever brightness, and
// 0.8 for a gold such as (1, 0.8, 0.2).
float Chroma(engine::Color c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

class ScreenOverlapsTest : public testing::ScreensScene {
 protected:
  ScreenOverlapsTest() { engine.input().SetScreenSize({540, 960}); }
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 50 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
  }
  WaitScreenScript& Wait() { return *static_cast<WaitScreenScript*>(manager->WaitScreen); }
};

// The same with two players and with four.
class ScreenOverlapsByType : public ScreenOverlapsTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenOverlapsByType, TheVersusMedallionStandsBetweenTheSidesNotBetweenPartners) {
  {
    const std::string type = GetParam();
    // The type is set before Build and before the wait screen is shown, and the room filled below
    // has to match it, since the type also decides which seats are measured.
    root->CurrentGameType = type;
    Build();
    auto* server =
        &engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>();
    // The screen is shown before the room is filled, so the players arrive while it is already
    // searching.
    manager->ShowScreen(names::WAIT_SCREEN);
    if (type == "PLAYERS_2") {
      server->OfflineRoom2Players();
    } else {
      server->OfflineRoom4Players();
    }
    RunSeconds(2.0);  // the seats are found and "VS" has grown in
    WaitScreenScript& wait = Wait();
    // The medallion has to be showing at this point, or the comparisons below would say nothing
    // about what the player sees.
    ASSERT_TRUE(wait.VSImage->gameObject().activeInHierarchy());
    const Rect vs = ScreenRect(*wait.VSImage);
    std::vector<PlayerInfoThumbScript*> seats = {wait.Player_2Players_1DP,
                                                 wait.Player_2Players_2DP};
    if (type == "PLAYERS_4") {
      seats = {wait.Player_4Players_1DP, wait.Player_4Players_2DP, wait.Player_4Players_3DP,
               wait.Player_4Players_4DP};
    }
    for (PlayerInfoThumbScript* seat : seats) {
      EXPECT_FALSE(Overlap(vs, ScreenRect(*seat->DefaultPicture))) << seat->gameObject().name();
      EXPECT_FALSE(Overlap(vs, ScreenRect(*seat->NameText))) << seat->gameObject().name();
    }
    if (type == "PLAYERS_4") {
      // This side (this player and the partner) above, the opponents below: "VS" lies
      // below the lower edge of the partners' names and above the opponents' pictures.
      const float partnersBottom = std::min(ScreenRect(*wait.Player_4Players_1DP->NameText).y,
                                            ScreenRect(*wait.Player_4Players_2DP->NameText).y);
      const Rect opponentSeat = ScreenRect(*wait.Player_4Players_3DP->DefaultPicture);
      // Screen y grows upwards, so y is the lower edge and y + height the upper one. A medallion
      // at y 400 that is 100 high needs the partners' names to end at 500 or higher and the
      // opponents' pictures to reach no higher than 400.
      EXPECT_LE(vs.y + vs.height, partnersBottom);
      EXPECT_GE(vs.y, opponentSeat.y + opponentSeat.height);
    }
  }
}

TEST_F(ScreenOverlapsTest, TheRejoinMessageStandsAloneAndTheSearchComesBackAfterwards) {
  root->CurrentGameType = "PLAYERS_2";
  Build();
  manager->ShowScreen(names::WAIT_SCREEN);
  RunSeconds(1.0);
  WaitScreenScript& wait = Wait();
  // Called in the middle of a search, after one second, so the title, avatars, counter and search
  // panel are there to be hidden.
  wait.ShoweRejoinedScreen();
  EXPECT_TRUE(wait.RejoinPanel->activeInHierarchy());
  const engine::GameObject* searchView[] = {&wait.TitleText->gameObject(), wait.AvatarScroller,
                                            &wait.CounterText->gameObject(), wait.SearchPanel};
  for (const engine::GameObject* o : searchView) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
  // A later search shows its title again.
  manager->ShowScreen(names::LOBBY_SCREEN);
  // The same screen object is shown again, so whatever the rejoin message hid has to be restored
  // on showing; it is not rebuilt.
  manager->ShowScreen(names::WAIT_SCREEN);
  EXPECT_TRUE(wait.TitleText->gameObject().activeInHierarchy());
  EXPECT_TRUE(wait.SearchPanel->activeInHierarchy());
  EXPECT_FALSE(wait.RejoinPanel->activeInHierarchy());
}

TEST_F(ScreenOverlapsTest, APadlockLeavesTheTablesNameAndFeeReadable) {
  Build();
  manager->ShowScreen(names::TABLE_SELECTION_SCREEN);
  RunSeconds(0.5);
  auto& tables = *static_cast<TableSelectionScreenScript*>(manager->TableSelectionScreen);
  // Counts the tables that were really measured. Without the check after the loop, the test would
  // pass with no locked table at all.
  int locked = 0;
  for (const TableSelectionButtonScript* table : tables.Tables) {
    if (table == nullptr || !table->IsLocked()) continue;
    ++locked;
    const engine::Transform& card = table->transform();
    for (const char* lockPart : {"Shackle", "LockBody"}) {
      const engine::GameObject* part = Named(card, lockPart);
      // A part that has been renamed must stop the test here, since a null part has no rectangle
      // to compare.
      ASSERT_NE(part, nullptr) << lockPart;
      ASSERT_TRUE(part->activeInHierarchy());
      for (const char* words : {"Heading", "Detail", "Badge"}) {
        const engine::GameObject* text = Named(card, words);
        ASSERT_NE(text, nullptr) << words;
        EXPECT_FALSE(Overlap(ScreenRect(part->transform()), ScreenRect(text->transform())))
            << "table " << table->index << ": " << lockPart << " over " << words;
      }
    }
  }
  EXPECT_GE(locked, 1);
}

TEST_P(ScreenOverlapsByType, TheResultTheCardAndContinueLieApartOverAShadedMatch) {
  {
    const std::string type = GetParam();
    root->CurrentGameType = type;
    Build();
    root->SetIsOfflineGameMode(true);  // the players' panel comes at once, won or lost
    // Both outcomes run on the same screen object, so the second also checks that nothing of the
    // won result stays in the way.
    for (const bool won : {true, false}) {
      manager->ShowScreen(names::RESULTS_SCREEN);
      auto& results = *static_cast<ResultsScreenScript*>(manager->ResultsScreen);
      results.SetIsWinner(won);
      RunSeconds(1.0);
      ResultsPlayersPanelScript& panel =
          type == "PLAYERS_4" ? *results.Players_4_Panel : *results.Players_2_Panel;
      ASSERT_TRUE(panel.gameObject().activeInHierarchy());
      const engine::GameObject* card = Named(panel.transform(), "Card");
      const engine::GameObject* next = Named(panel.transform(), "ContinueButton");
      ASSERT_TRUE(card != nullptr && next != nullptr && panel.ResultMedalImage != nullptr);
      const Rect cardRect = ScreenRect(card->transform());
      const Rect result = ScreenRect(*panel.ResultText);
      const Rect medal = ScreenRect(*panel.ResultMedalImage);
      EXPECT_FALSE(Overlap(result, cardRect));
      EXPECT_FALSE(Overlap(medal, result));
      EXPECT_FALSE(Overlap(ScreenRect(next->transform()), cardRect));
      EXPECT_NE(panel.ResultMedalImage->sprite(), nullptr);
      // The test for the centre is enough to place the player's picture on the card; its edges may
      // reach over.
      EXPECT_TRUE(cardRect.Contains(ScreenRect(*panel.PlayerDP->DefaultPicture).center()));
    }
    // The match's own panels under the screen are shaded away, not seen through it.
    const engine::GameObject* shade = Named(manager->ResultsScreen->transform(), "Backdrop");
    const engine::ui::Image* shadeImage =
        shade != nullptr ? shade->GetComponent<engine::ui::Image>() : nullptr;
    ASSERT_NE(shadeImage, nullptr);
    // Nearly opaque is enough: at 0.95 at most a twentieth of what lies beneath comes through.
    EXPECT_GE(shadeImage->color().a, 0.95f);
    const Rect full = ScreenRect(shade->transform());
    // The two points lie one pixel inside opposite corners of the 540 by 960 window. An upright
    // rectangle that holds both covers the whole screen but for that rim.
    EXPECT_TRUE(full.Contains({1, 1}) && full.Contains({539, 959}));
  }
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, ScreenOverlapsByType,
                         ::testing::Values("PLAYERS_2", "PLAYERS_4"));

TEST_F(ScreenOverlapsTest, OfflineTheGreyedCardsGreyTheirWordsAndOnlineTheyComeBack) {
  Build();
  EntryLinks links;
  links.root = root;
  // Linked before the lobby is shown, so that the entry screens have the root whose offline flag
  // is changed below.
  SetEntryLinks(*manager, links);
  auto& lobby = *static_cast<LobbyScreenScript*>(manager->LobbyScreen);
  // The bright colours are noted before the lobby has been shown offline. They serve twice: as the
  // measure for the greying and as the exact colours that must come back.
  std::vector<std::pair<engine::ui::Text*, engine::Color>> words;
  for (engine::ui::Image* card : lobby.StandardButtonsList) {
    // The argument true takes in texts on inactive objects too, so the words are gathered although
    // the lobby is not showing yet.
    for (engine::ui::Text* text :
         card->gameObject().GetComponentsInChildren<engine::ui::Text>(true))
      words.emplace_back(text, text->color());
  }
  ASSERT_GE(words.size(), 4u);
  root->SetCurrentGameMode(match::GameManager::STANDARD_MODE);
  root->SetIsOfflineScreen(true);  // as the login's offline button leaves it
  manager->ShowScreen(names::LOBBY_SCREEN);
  for (const auto& [text, bright] : words) {
    SCOPED_TRACE(text->text());
    // The words must lose at least 15 percent of their brightness: a text of 0.8 has to end below
    // 0.68.
    EXPECT_LT(Luma(text->color()), Luma(bright) * 0.85f);
    // White or grey words have hardly any colour to lose, so the second check is for strongly
    // coloured ones. A chroma of 0.6 has to fall below 0.3, which darkening alone to 0.85 would
    // not reach.
    if (Chroma(bright) > 0.3f) {
      EXPECT_LT(Chroma(text->color()), Chroma(bright) * 0.5f);  // the gold badge too
    }
  }
  root->SetIsOfflineScreen(false);
  // The lobby is left and shown again so that it takes up the cleared flag; the flag was changed
  // while it was already on screen.
  manager->ShowScreen(names::MODE_SCREEN);
  manager->ShowScreen(names::LOBBY_SCREEN);
  // Exact equality, so the original colours have to be put back. Undoing the greying by
  // calculation could leave small differences.
  for (const auto& [text, bright] : words) EXPECT_EQ(text->color(), bright) << text->text();
}

TEST_F(ScreenOverlapsTest, WithNothingToConnectToTheLoadingBarComesToRest) {
  Build();
  manager->ShowScreen(names::LOGIN_SCREEN);
  // Both calls are made, one for the screen size and one for the textures, before the bar is
  // expected to rest.
  root->OnScreenSizeCalculated();  // the primary loading completes, with no server to wait for
  root->OnInAppTexturesLoaded();
  RunSeconds(0.2);
  const engine::GameObject* runner = Named(manager->LoginScreen->transform(), "LoadingRunner");
  ASSERT_NE(runner, nullptr);
  const auto* runnerRect = runner->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(runnerRect, nullptr);
  // Taken after a short run so that the bar has had time to stop. The second that follows must not
  // move it.
  const engine::Vec2 before = runnerRect->anchoredPosition();
  RunSeconds(1.0);
  EXPECT_FALSE(runner->activeInHierarchy());
  // Being hidden is not enough: a script could go on moving an inactive object, so the position is
  // compared as well.
  EXPECT_EQ(runnerRect->anchoredPosition(), before);
  const engine::GameObject* status = Named(manager->LoginScreen->transform(), "LoadingText");
  const engine::ui::Text* statusText =
      status != nullptr ? status->GetComponent<engine::ui::Text>() : nullptr;
  ASSERT_NE(statusText, nullptr);
  // The text stays when the bar goes, and tells the player that online play is off.
  EXPECT_TRUE(status->activeInHierarchy());
  EXPECT_EQ(statusText->text(), LoginScreenScript::kOnlineOffText);
}

}  // namespace
}  // namespace screens
