// Screen capture: every entry of the capture table brings the whole game to its screen, in
// the state it names, with two and with four players; the command line takes only the
// names of the table, and only with a screenshot to write.
#include "app/screen_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/command_line.h"
#include "app/match_app.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "match/carrom_manager.h"
#include "screens/ad_service.h"
#include "screens/base_screen.h"
#include "screens/chat_message_box_script.h"
#include "screens/chat_screen_script.h"
#include "screens/coin_not_enough_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/game_screen_default_elements_script.h"
#include "screens/level_warning_screen_script.h"
#include "screens/in_app_striker_view_script.h"
#include "screens/screen_manager_script.h"
#include "screens/toggle_button_script.h"
#include "screens/screen_names.h"
#include "screens/settings_screen_script.h"
#include "screens/table_selection_button_script.h"
#include "screens/table_selection_screen_script.h"
#include "screens/tutorial_screen_script.h"
#include "screens/wait_screen_script.h"
#include "social/challenge_screen_script.h"

namespace app {
namespace {

using screens::ScreenManagerScript;
namespace names = screens::names;

// A null pointer counts as not shown, so a popup the scene never made fails its expectation in the
// table instead of crashing the test.
bool Shown(const engine::Component* c) {
  return c != nullptr && c->gameObject().activeInHierarchy();
}

// Null counts as inactive here too, which lets callers pass a panel pointer or the result of a
// lookup by name unchecked.
bool Active(const engine::GameObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

// Whether the waiting screen shows the "VS", the search and the rejoin message, each as given.
bool WaitShows(ScreenManagerScript& m, bool vs, bool search, bool rejoin) {
  // The cast yields null both for a missing screen and for one of another type. VSImage is tested
  // as well because its game object is reached through it below; the two panels need no test, as
  // Active takes null.
  const auto* wait = dynamic_cast<const screens::WaitScreenScript*>(m.WaitScreen);
  if (wait == nullptr || wait->VSImage == nullptr) return false;
  return Active(&wait->VSImage->gameObject()) == vs && Active(wait->SearchPanel) == search &&
         Active(wait->RejoinPanel) == rejoin;
}

// Finds the chat by its object's name through the engine rather than through a field of the
// manager. Null when either the object or its component is missing, so each caller checks before
// use.
const screens::GameScreenDefaultElementsScript* Chat(ScreenManagerScript& m) {
  const engine::GameObject* o = m.gameObject().engine().Find("GameScreenDefaultElements");
  return o != nullptr ? o->GetComponent<screens::GameScreenDefaultElementsScript>() : nullptr;
}

// The chat open on its phrases or on its emoticons.
bool ChatShows(ScreenManagerScript& m, bool emoticons) {
  // The two panel tests are opposites, so exactly the wanted one may be up. With emoticons false,
  // ChatPanel must be active and EmojiPanel not; with true it is the other way round. A chat
  // caught with both panels active fails in either case.
  const auto* chat = Chat(m);
  return chat != nullptr && chat->ChatScreen->Visible() && Active(chat->ChatPanel) != emoticons &&
         Active(chat->EmojiPanel) == emoticons;
}

// This player's bubble holds the first phrase, the opponent's an emoticon.
bool BubblesShow(ScreenManagerScript& m) {
  // The chat itself must be closed again: bubbles seen while its panel is still open are not the
  // state wanted.
  const auto* chat = Chat(m);
  if (chat == nullptr || chat->ChatScreen->Visible()) return false;
  int phrases = 0, emoticons = 0;
  // No list of bubbles is kept, so every object of the engine is searched for the component.
  // Bubbles that are inactive or below 0.95 opacity are passed over, so one that is still fading
  // is not counted.
  for (const auto& object : m.gameObject().engine().objects()) {
    const auto* bubble = object->GetComponent<screens::ChatMessageBoxScript>();
    if (bubble == nullptr || !Active(&bubble->gameObject()) || bubble->Opacity() < 0.95f) continue;
    // Only the first entry of the message list counts as the phrase; a bubble with any other text
    // adds to neither count.
    if (bubble->IsText() && bubble->Text() == chat->ChatScreen->MessagesList().front()) ++phrases;
    if (!bubble->IsText() && bubble->Emoticon() != nullptr) ++emoticons;
  }
  // Exactly one of each is required: a lone phrase gives 1 and 0 and fails, and so do two phrases
  // beside one emoticon, 2 and 1.
  return phrases == 1 && emoticons == 1;
}

// The table nearest the middle of the carousel, as the player sees it largest.
const screens::TableSelectionButtonScript* MiddleTable(ScreenManagerScript& m) {
  const auto* tables =
      dynamic_cast<const screens::TableSelectionScreenScript*>(m.TableSelectionScreen);
  const screens::TableSelectionButtonScript* best = nullptr;
  if (tables == nullptr) return best;
  // Starting at zero with a strict comparison, the first of equally large tables wins. Scales of
  // 0.8, 1.0 and 0.8 pick the second table. With no table of a positive scale the result stays
  // null, which the caller has to check.
  float bestScale = 0;
  for (const screens::TableSelectionButtonScript* t : tables->Tables) {
    if (t != nullptr && t->transform().localScale().x > bestScale) {
      bestScale = t->transform().localScale().x;
      best = t;
    }
  }
  return best;
}

// One row of the table below. A row with an empty detail asks for the screen alone, so detail must
// be tested before it is called.
struct Expect {
  std::string_view screen;                           ///< the screen the state lies on
  std::function<bool(ScreenManagerScript&)> detail;  ///< what makes it that state
};

// The states beyond the screens of their own name, and what each must show.
// The step the tutorial screen is on.
std::string TutorialStep(const ScreenManagerScript& m) {
  // Gives an empty string when there is no tutorial screen, so callers can compare the step
  // without a null check of their own.
  const auto* tutorial = dynamic_cast<const screens::TutorialScreenScript*>(m.TutorialScreen);
  return tutorial != nullptr ? tutorial->CurrentMode() : std::string();
}

// The arcade layout with the opponent's board, a jammer standing on one of its pockets.
bool ArcadeShows(ScreenManagerScript&) {
  // The match is reached through its singleton, so the manager goes unused; the parameter is there
  // only to fit the signature of Expect's detail.
  if (!match::CarromManager::HasInstance()) return false;
  const match::CarromManager& carrom = match::CarromManager::Instance();
  const physics::CollisionScript* opponent = carrom.refs.OpponentCollisionController;
  if (opponent == nullptr || !opponent->gameObject().activeInHierarchy()) return false;
  // On an empty list any_of is false, so an opponent's board without jammers does not pass: at
  // least one must be enabled.
  return std::any_of(opponent->Jammers.begin(), opponent->Jammers.end(),
                     [](const physics::DiscPhysicsObjectScript* j) { return j->IsEnabled(); });
}

// A friend-screen popup (made over the menus by the friend screens) is up.
bool PopupShows(const char* name) {
  // These popups are looked up by object name, not through a field of the manager. One that has
  // not been made is simply not found, and counts as not up.
  const engine::GameObject* popup = engine::Engine::HasInstance() ? engine::Engine::Instance().Find(name) : nullptr;
  return popup != nullptr && popup->activeInHierarchy();
}

// The challenge screen on its tables.
bool FriendChallengeTablesShow(ScreenManagerScript& m) {
  // Both the index and the panel must agree, so a screen index that moved on without its panel
  // being switched on is caught.
  const auto* challenge = dynamic_cast<const social::ChallengeScreenScript*>(m.ChallengeScreen);
  return challenge != nullptr && challenge->screenIndex == 1 && challenge->TablesPanel->activeSelf();
}

// Built once, on the first call, and shared by the tests after that. The keys are views of string
// literals, which live as long as the program. A capture entry without a row here is expected to
// lie on the screen of its own name.
const std::map<std::string_view, Expect>& States() {
  static const std::map<std::string_view, Expect> states = {
      {"RESULTS_WON", {names::RESULTS_SCREEN, nullptr}},
      {"RESULTS_LOST", {names::RESULTS_SCREEN, nullptr}},
      {"VERSUS",
       {names::WAIT_SCREEN,
        [](ScreenManagerScript& m) { return WaitShows(m, true, false, false); }}},
      {"REJOIN",
       {names::WAIT_SCREEN,
        [](ScreenManagerScript& m) { return WaitShows(m, false, false, true); }}},
      {"TABLES_LOCKED",
       {names::TABLE_SELECTION_SCREEN,
        [](ScreenManagerScript& m) {
          // Only the table in the middle is asked; whether the ones beside it are locked does not
          // matter.
          const auto* middle = MiddleTable(m);
          return middle != nullptr && middle->IsLocked();
        }}},
      {"SETTINGS_POPUP",
       {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.SettingsPopup); }}},
      {"EXIT_POPUP",
       {names::LOGIN_SCREEN, [](ScreenManagerScript& m) { return Shown(m.ExitPopup); }}},
      {"LEAVE_POPUP",
       {names::GAME_SCREEN, [](ScreenManagerScript& m) { return Shown(m.ExitPopup); }}},
      {"STRIKER_SHOP_OWNED",
       {names::IN_APP_STRIKER_SCRREEN,
        [](ScreenManagerScript& m) {
          auto* shop = dynamic_cast<screens::InAppStrikerViewScript*>(m.InAppStrikerScreen);
          return shop != nullptr && shop->OwnedButton != nullptr && shop->OwnedButton->Selected();
        }}},
      {"COINS_POPUP",
       {names::TABLE_SELECTION_SCREEN,
        [](ScreenManagerScript& m) { return Shown(m.CoinsNotEnough); }}},
      {"CHALLENGE_TABLES", {names::CHALLENGE_SCREEN, FriendChallengeTablesShow}},
      {"FRIENDS_LIST", {names::LOBBY_SCREEN, [](ScreenManagerScript&) { return PopupShows("FBFriendsList"); }}},
      {"FRIEND_ONLINE",
       {names::LOBBY_SCREEN, [](ScreenManagerScript&) { return PopupShows("FBNotificationPopup"); }}},
      {"CHALLENGE_POPUP",
       {names::LOBBY_SCREEN, [](ScreenManagerScript&) { return PopupShows("FBChallengeInvitation"); }}},
      {"INVITATION_PANEL", {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.FBChallengeInvitationPanel); }}},
      {"SOCIAL_LOGIN_POPUP", {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.FBLoginPopup); }}},
      {"SOCIAL_LOGIN_SIGNING_IN",
       {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.FBLoginPopup); }}},
      {"LEVEL_WARNING_POPUP",
       {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.LevelWarningPopup); }}},
      {"MESSAGE_POPUP",
       {names::LOBBY_SCREEN, [](ScreenManagerScript& m) { return Shown(m.LevelWarningPopup); }}},
      {"TUTORIAL_DRAG",
       {names::TUTORIAL_SCREEN,
        [](ScreenManagerScript& m) { return TutorialStep(m) == screens::TutorialScreenScript::DRAG_MODE; }}},
      {"TUTORIAL_POWER",
       {names::TUTORIAL_SCREEN,
        [](ScreenManagerScript& m) { return TutorialStep(m) == screens::TutorialScreenScript::POWER_MODE; }}},
      // When the colour popup shows is the match display's affair; the capture waits for it.
      {"COLOUR_POPUP", {names::GAME_SCREEN, nullptr}},
      {"CHAT_PANEL",
       {names::GAME_SCREEN, [](ScreenManagerScript& m) { return ChatShows(m, false); }}},
      {"CHAT_EMOTICONS",
       {names::GAME_SCREEN, [](ScreenManagerScript& m) { return ChatShows(m, true); }}},
      {"CHAT_BUBBLE", {names::GAME_SCREEN, BubblesShow}},
      {"ARCADE_GAME", {names::GAME_SCREEN, ArcadeShows}},
      {"SOCIAL_NETWORK_DIALOG",
       {names::LOGIN_SCREEN, [](ScreenManagerScript& m) { return Shown(m.SocialLoginPopup); }}},
      {"SOCIAL_NETWORK_FRIENDS",
       {names::LOGIN_SCREEN, [](ScreenManagerScript& m) { return Shown(m.SocialLoginPopup); }}},
      {"ADVERT",
       {names::LOBBY_SCREEN,
        [](ScreenManagerScript&) {
          // The order matters: the instance is asked for only once it is known to exist.
          return screens::AdService::HasInstance() &&
                 screens::AdService::Instance().IsAdvertShowing();
        }}},
  };
  return states;
}

// The parameter is the number of players at the match.
class ScreenCapture : public ::testing::TestWithParam<int> {};

// Each entry gets a fresh engine and a fresh game, so no state leaks from one capture into the
// next. A failed ASSERT leaves the whole test and the remaining entries go untried, while a failed
// EXPECT lets the loop go on.
TEST_P(ScreenCapture, EveryEntryReachesItsScreenInTheStateItNames) {
  const int players = GetParam();
  for (const CapturableScreen& entry : CapturableScreens()) {
    SCOPED_TRACE(std::string(entry.name) + " with " + std::to_string(players) + " players");
    // Locals are destroyed in reverse order, so declaring this before the engine makes the engine
    // go first. That is why it starts empty and is assigned below, once there is an engine to
    // prepare.
    PreparedCapture capture;  // outlives the engine's objects
    engine::Engine engine(3);
    engine.input().SetScreenSize({540, 960});
    capture = PrepareCapture(engine, entry.name, players);
    ASSERT_TRUE(capture.ok);
    engine::GameObject* object = engine.Find("Screens");
    ASSERT_NE(object, nullptr);
    ScreenManagerScript& manager = *object->GetComponent<ScreenManagerScript>();
    const auto state = States().find(entry.name);
    // COINS_POPUP, for example, has a row and must lie on the table selection screen; LOBBY_SCREEN
    // has none and must lie on itself.
    std::string_view screen = state != States().end() ? state->second.screen : entry.name;
    // A first-time player is shown the tutorial in the mode screen's place.
    if (entry.name == names::MODE_SCREEN) screen = names::TUTORIAL_SCREEN;
    EXPECT_EQ(manager.CurrentScreenName(), screen);
    // Calling an empty std::function throws, so rows given nullptr, such as RESULTS_WON, stop at
    // the screen check.
    if (state != States().end() && state->second.detail) {
      EXPECT_TRUE(state->second.detail(manager));
    }
    // This state has no detail in the table because its check needs the engine, not the screen
    // manager.
    if (entry.name == std::string_view("COLOUR_POPUP")) {
      EXPECT_TRUE(ColourPopupShown(engine));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TwoAndFourPlayers, ScreenCapture, ::testing::Values(2, 4));

TEST(ScreenCaptureTable, HoldsEveryScreenNameOnceAndNothingUnknownIsPrepared) {
  std::map<std::string_view, int> seen;
  for (const CapturableScreen& entry : CapturableScreens()) ++seen[entry.name];
  // Indexing the map adds a missing name with a count of 0, so a screen left out of the capture
  // table fails here.
  for (std::string_view name : names::kAll) EXPECT_EQ(seen[name], 1) << name;
  // Goes over the names that are no screen's own as well, such as VERSUS, so a state entered twice
  // is caught too.
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
  // The check in the other direction: a row whose name is not in the capture table would never be
  // reached by the test above, and its expectation would go unused without notice.
  for (const auto& [name, expect] : States())
    EXPECT_NE(FindCapturableScreen(name), nullptr) << name;

  engine::Engine engine(1);
  EXPECT_FALSE(PrepareCapture(engine, "NO_SUCH_SCREEN", 2).ok);
}

TEST(ScreenCaptureCommandLine, TakesATableNameOnlyWithAScreenshot) {
  ParseResult ok =
      ParseCommandLine({"--screenshot", "out.png", "--screen", "VERSUS", "--players", "4"});
  // The message is streamed only when the assertion fails, that is when there is an error, so
  // reading through the optional is sound.
  ASSERT_FALSE(ok.error) << *ok.error;
  EXPECT_EQ(ok.options.screen, "VERSUS");
  EXPECT_EQ(ok.options.players, 4);
  // Each row pairs a command line with a part of the message it must bring. The first shows that
  // names are matched by case: VERSUS is taken above, versus is refused.
  const struct {
    std::vector<std::string> args;
    std::string_view says;
  } refused[] = {{{"--screenshot", "out.png", "--screen", "versus"},
                  "--screen needs a screen listed by --help"},
                 {{"--screenshot", "out.png", "--screen"}, "--screen needs a value"},
                 {{"--screen", "LOBBY_SCREEN"}, "--screen needs --screenshot"},
                 {{"--screenshot", "out.png", "--screen", "LOBBY_SCREEN", "--autoplay"},
                  "--screen does nothing with --autoplay"}};
  for (const auto& r : refused) {
    const ParseResult result = ParseCommandLine(r.args);
    // It must stop here when no error came, since the next line reads the message.
    ASSERT_TRUE(result.error) << r.says;
    EXPECT_NE(result.error->find(r.says), std::string::npos) << *result.error;
  }
  const std::string help = HelpText();
  for (const CapturableScreen& entry : CapturableScreens()) {
    // The spaces on both sides make this a match of the whole name at its place in the list, so a
    // longer name that merely contains it does not count.
    EXPECT_NE(help.find("  " + std::string(entry.name) + " "), std::string::npos) << entry.name;
  }
}

}  // namespace
}  // namespace app
