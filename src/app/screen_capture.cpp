#include "app/screen_capture.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/friend_screen_captures.h"
#include "app/local_seat_autoplay.h"
#include "app/match_app.h"
#include "app/social_capture.h"
#include "app/tutorial_route.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/jammer_manager_script.h"
#include "match/match_display.h"
#include "match/player_info_script.h"
#include "online/player_object.h"
#include "screens/ad_service.h"
#include "screens/chat_screen_script.h"
#include "screens/disc_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/classic_screen_script.h"
#include "screens/game_ui_screen_script.h"
#include "screens/game_screen_default_elements_script.h"
#include "screens/menu_item_script.h"
#include "profile/in_app_striker_manager.h"
#include "screens/in_app_striker_view_script.h"
#include "screens/screen_manager_script.h"
#include "screens/toggle_button_script.h"
#include "screens/screen_names.h"
#include "screens/scroll_script.h"
#include "screens/table_selection_screen_script.h"
#include "screens/tutorial_screen_script.h"
#include "screens/wait_screen_script.h"
#include "social/fb_login_popup_script.h"
#include "social/fb_script.h"

namespace app {

namespace {

namespace names = screens::names;
using match::GameManager;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::string_view kTag = "capture";
// A match played by the computer on every seat that has not ended after this much game
// time is given up.
constexpr double kMatchLimitSeconds = 4.0 * 3600.0;

// Runs undrawn game frames for `seconds` of game time.
void RunFor(CaptureStage& s, double seconds) {
  const double until = s.engine.time().time + seconds;
  while (s.engine.time().time < until) s.engine.Frame(kFrame);
}

// Runs undrawn frames until `done` holds or `limit` seconds of game time have passed.
template <typename Done>
bool RunUntil(CaptureStage& s, double limit, Done done) {
  const double until = s.engine.time().time + limit;
  while (!done()) {
    if (s.engine.time().time >= until) return false;
    s.engine.Frame(kFrame);
  }
  return true;
}

std::string Current(const CaptureStage& s) {
  return s.screens.CurrentScreenName();
}

// The lobby as a player of this build reaches it: through the login's offline button.
bool Offline(CaptureStage& s) {
  s.root.SetIsOfflineScreen(true);
  s.root.SetCurrentGameMode(GameManager::STANDARD_MODE);
  return true;
}

// Shows the screen of the entry's own name; the menus animate in for a moment.
template <const std::string_view& kName>
bool Show(CaptureStage& s) {
  Offline(s);
  s.root.CurrentGameType = s.players == 4 ? GameManager::PLAYERS_4 : GameManager::PLAYERS_2;
  s.screens.ShowScreen(kName);
  return true;
}

// The striker shop once the catalogue's pictures have come from the account backend (over
// HTTP, so in real time: the frames wait for them, 15 s at most), on its strikers tab or
// with the owned tab pressed.
template <bool kOwned>
bool StrikerShop(CaptureStage& s) {
  const profile::InAppStrikerManager* strikers = profile::InAppStrikerManager::Instance();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (strikers != nullptr && !strikers->TexturesLoaded() && std::chrono::steady_clock::now() < giveUp) {
    s.engine.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Offline(s);
  s.root.SetIsOfflineScreen(false);  // the shop is an online screen
  s.screens.ShowScreen(names::IN_APP_STRIKER_SCRREEN);
  auto* shop = dynamic_cast<screens::InAppStrikerViewScript*>(s.screens.InAppStrikerScreen);
  if (shop == nullptr) return false;
  if (kOwned && shop->OwnedButton != nullptr) shop->OwnedButton->OnClicked();
  return true;
}

bool Login(CaptureStage&) {
  return true;
}  // the game opens on it

// An offline match started as the player count's button starts it.
void StartMatch(CaptureStage& s) {
  Offline(s);
  if (s.players == 4) {
    s.root.Offline4PlayersGame();
  } else {
    s.root.Offline2PlayersGame(false);
  }
}

// The waiting screen's versus view: the seats found, "VS" growing in.
bool Versus(CaptureStage& s) {
  StartMatch(s);
  auto* wait = dynamic_cast<screens::WaitScreenScript*>(s.screens.WaitScreen);
  if (wait == nullptr || wait->VSImage == nullptr) return false;
  const engine::GameObject& vs = wait->VSImage->gameObject();
  return RunUntil(s, 5.0, [&vs] { return vs.activeInHierarchy(); }) &&
         Current(s) == names::WAIT_SCREEN;
}

// The game screen once the camera has flown to the seat.
bool Game(CaptureStage& s) {
  StartMatch(s);
  if (!RunUntil(s, 30.0, [&s] { return Current(s) == names::GAME_SCREEN; })) return false;
  RunFor(s, 8.0);
  return true;
}

bool Searching(CaptureStage& s) {
  Show<names::WAIT_SCREEN>(s);
  RunFor(s, 3.0);  // the counter has counted a little
  return true;
}

bool Rejoin(CaptureStage& s) {
  Searching(s);
  auto* wait = dynamic_cast<screens::WaitScreenScript*>(s.screens.WaitScreen);
  if (wait == nullptr) return false;
  wait->ShoweRejoinedScreen();
  return true;
}

// A whole match with the computer on every seat, to its results screen.
bool RealMatchResults(CaptureStage& s) {
  match::OfflineOpponent* computer = s.screens.services().offlineOpponent;
  if (computer == nullptr || !match::CarromManager::HasInstance()) return false;
  engine::GameObject::Create("LocalSeatAutoplay")
      .AddComponent<LocalSeatAutoplay>(match::CarromManager::Instance(), *computer);
  StartMatch(s);
  if (!RunUntil(s, kMatchLimitSeconds, [&s] { return Current(s) == names::RESULTS_SCREEN; }))
    return false;
  return true;
}

// A match just begun and ended at once with the given outcome, as the controller ends it.
template <bool kWon>
bool EndedMatch(CaptureStage& s) {
  if (!Game(s) || !match::CarromManager::HasInstance()) return false;
  match::MatchDisplay* display = match::CarromManager::Instance().refs.display;
  if (display == nullptr) return false;
  display->ShowResults(kWon);
  return true;
}

// Pockets `count` bodies of `board` that are still in play, as a shot would, and tells the
// rules of each one.
void PocketForCapture(match::CarromManager& carrom, physics::CollisionScript& board, int count) {
  for (physics::DiscPhysicsObjectScript* body : board.Discs) {
    if (count == 0) return;
    if (body->IsPotted() || body->Type == physics::DiscType::Striker ||
        body->Type == physics::DiscType::Jammer)
      continue;
    body->SetIsPotted(true);
    body->SetVisible(false);
    carrom.carromFormatManager().OnPotted(*body, true, board);
    --count;
  }
}

// An arcade match under way: both boards, the clock running down, a run of pockets that
// has just raised the multiplier, the opponent's score, and jammers on a pocket of each
// board.
bool ArcadeGame(CaptureStage& s) {
  if (!Game(s) || !match::CarromManager::HasInstance()) return false;
  match::CarromManager& carrom = match::CarromManager::Instance();
  engine::GameObject* ui = s.engine.Find("GameUIScreen");
  engine::GameObject* jammerObject = s.engine.Find("JammerManager");
  auto* gameUI = ui != nullptr ? ui->GetComponent<screens::GameUIScreenScript>() : nullptr;
  auto* jammers =
      jammerObject != nullptr ? jammerObject->GetComponent<match::JammerManagerScript>() : nullptr;
  physics::CollisionScript* own = carrom.refs.CollisionsController;
  physics::CollisionScript* opponent = carrom.refs.OpponentCollisionController;
  if (gameUI == nullptr || jammers == nullptr || own == nullptr || opponent == nullptr)
    return false;
  s.root.SetCurrentGameMode(std::string(match::GameManager::ARCADE_MODE));
  if (gameUI->ClassicScreen != nullptr) gameUI->ClassicScreen->SetShow(false);
  gameUI->SetupArcadeScreen();
  gameUI->ShowGameScreen();
  RunFor(s, 6.0);  // the clock has started and the instructions are up
  PocketForCapture(carrom, *opponent, 2);
  jammers->DrawJammer(*opponent, 1);
  jammers->DrawJammer(*own, 3);
  RunFor(s, 2.5);
  PocketForCapture(carrom, *own, 3);
  RunFor(s, 0.5);
  return true;
}

// The table carousel moved on to the tables that are still locked.
bool LockedTables(CaptureStage& s) {
  Show<names::TABLE_SELECTION_SCREEN>(s);
  RunFor(s, 0.2);
  auto* tables = dynamic_cast<screens::TableSelectionScreenScript*>(s.screens.TableSelectionScreen);
  if (tables == nullptr || tables->horizontalScroller == nullptr) return false;
  tables->horizontalScroller->MoveBy(-600.0f);
  return true;
}

bool Settings(CaptureStage& s) {
  Show<names::LOBBY_SCREEN>(s);
  s.screens.ShowSettingsPopup();
  return true;
}

bool ExitGame(CaptureStage& s) {
  s.screens.RunBackKey(screens::BackKeyAction::AskExitGame);
  return true;
}

bool LeaveMatch(CaptureStage& s) {
  if (!Game(s)) return false;
  s.screens.OnLeaveButtonPressed();
  return true;
}

// The social-login popup over the lobby, as a friends feature asks for it; `signingIn`:
// after its login button, waiting for the network.
template <bool signingIn>
bool SocialLogin(CaptureStage& s) {
  Show<names::LOBBY_SCREEN>(s);
  s.screens.ShowFBLoginPopup();
  auto* popup = dynamic_cast<social::FBLoginPopupScript*>(s.screens.FBLoginPopup);
  if (popup == nullptr || !popup->Visible()) {
    engine::log::Error("capture", "no social-login popup in this scene");
    return false;
  }
  if (signingIn) {
    // Only the popup's own state: without a network client the login itself would end at once.
    popup->ButtonsPanel->SetActive(false);
    popup->LoadingBar->SetActive(true);
  }
  return true;
}

bool Coins(CaptureStage& s) {
  Show<names::TABLE_SELECTION_SCREEN>(s);
  s.screens.ShowCoinsNotEnoughPopup();
  return true;
}

bool LevelWarning(CaptureStage& s) {
  Show<names::LOBBY_SCREEN>(s);
  s.screens.ShowLevelWarningPopup(2);
  return true;
}

bool Message(CaptureStage& s) {
  Show<names::LOBBY_SCREEN>(s);
  s.screens.ShowOkButtonPopup("Your friend has left the table.");
  return true;
}

// The game screen as it comes into view, with the colour popup once the match shows it.
bool Colour(CaptureStage& s) {
  StartMatch(s);
  if (!RunUntil(s, 30.0, [&s] { return Current(s) == names::GAME_SCREEN; })) return false;
  // The popup fades in once the game screen is in view.
  return RunUntil(s, 2.0, [&s] { return ColourPopupShown(s.engine); });
}

bool Advert(CaptureStage& s) {
  Show<names::LOBBY_SCREEN>(s);
  if (!screens::AdService::HasInstance()) return false;
  RunFor(s, 0.5);  // the lobby and its banner are in
  screens::AdService::Instance().ShowDefaultAdvert();
  return true;
}

// The tutorial played by pointer events up to one of its steps, which then settles.
template <const std::string_view& kStep>
bool TutorialStep(CaptureStage& s) {
  std::string last;
  PlayTutorial(s.engine, [&last](const std::string& line) { last = line; }, kStep);
  if (s.screens.CurrentScreenName() != names::TUTORIAL_SCREEN) return false;
  RunFor(s, 0.6);
  return true;
}

// The game screen with its chat as an online match offers it (an offline match hides it).
screens::GameScreenDefaultElementsScript* OnlineChat(CaptureStage& s) {
  if (!Game(s)) return nullptr;
  engine::GameObject* object = s.engine.Find("GameScreenDefaultElements");
  auto* defaults = object != nullptr
                       ? object->GetComponent<screens::GameScreenDefaultElementsScript>()
                       : nullptr;
  if (defaults == nullptr || defaults->ChatScreen == nullptr) return nullptr;
  defaults->ShowChatButtons(true);
  return defaults;
}

// The chat opened by its button (the phrases) or by the emoticon button.
template <bool kEmoticons>
bool ChatPanel(CaptureStage& s) {
  screens::GameScreenDefaultElementsScript* chat = OnlineChat(s);
  if (chat == nullptr) return false;
  if (kEmoticons) {
    chat->ShowEmoticons();
  } else {
    chat->ShowChatScreen();
  }
  RunFor(s, 0.3);
  return true;
}

// This player's phrase and the opponent's emoticon in the seats' bubbles, risen into place.
bool ChatBubbles(CaptureStage& s) {
  screens::GameScreenDefaultElementsScript* chat = OnlineChat(s);
  if (chat == nullptr || !match::CarromManager::HasInstance()) return false;
  screens::ChatScreenScript& screen = *chat->ChatScreen;
  chat->ShowChatScreen();
  RunFor(s, 0.1);
  engine::GameObject* row =
      screen.ChatsListView != nullptr ? screen.ChatsListView->Row(0, 0) : nullptr;
  auto* phrase = row != nullptr ? row->GetComponent<screens::MenuItemScript>() : nullptr;
  if (phrase == nullptr) return false;
  screen.OnChatClicked(*phrase);  // as a tap on the first phrase
  // The opponent's emoticon arrives as the server relays it, under the opponent's id.
  const auto opponent = match::CarromManager::Instance().Seats().OpponentInfo1.PlayerDataObject();
  if (opponent == nullptr) return false;
  screen.OnChatMessage(opponent->id, "1", screens::kChatEmoticonType);
  RunFor(s, 0.6);
  return true;
}

}  // namespace

bool ColourPopupShown(engine::Engine& engine) {
  const engine::GameObject* popup = engine.Find("DiscPopup");
  if (popup == nullptr || !popup->activeInHierarchy()) return false;
  const auto* script = popup->GetComponent<screens::DiscPopupScript>();
  return script != nullptr && script->canvasGroup != nullptr && script->canvasGroup->alpha() > 0.5f;
}

namespace {

std::vector<CapturableScreen> WithFriendScreens(std::vector<CapturableScreen> screens) {
  for (const CapturableScreen& c : FriendScreenCaptures()) screens.push_back(c);
  return screens;
}

}  // namespace

const std::vector<CapturableScreen>& CapturableScreens() {
  // One line per screen or state; the screens of screen_names.h keep its order.
  static const std::vector<CapturableScreen> screens = WithFriendScreens({
      {names::LOGIN_SCREEN, "the login screen the game opens on", Login},
      {names::MODE_SCREEN, "standard or arcade (the tutorial in its place until it was played)",
       Show<names::MODE_SCREEN>},
      {names::LOBBY_SCREEN, "the lobby after \"Play offline\" (online cards greyed)",
       Show<names::LOBBY_SCREEN>},
      {names::GAME_SCREEN, "an offline match, the camera at the seat", Game},
      {names::WAIT_SCREEN, "searching for opponents", Searching},
      {"ARCADE_GAME", "an arcade match: both boards, the clock, the multiplier and jammers",
       ArcadeGame},
      {names::TABLE_SELECTION_SCREEN, "the tables", Show<names::TABLE_SELECTION_SCREEN>},
      {names::CHALLENGE_SCREEN, "a friend's challenge: the mode", CaptureChallengeScreen},
      {names::PLAY_WITH_FRIEND_STANDARD, "play with friends",
       Show<names::PLAY_WITH_FRIEND_STANDARD>},
      {names::TEAM_UP_SCREEN, "team up with a friend", Show<names::TEAM_UP_SCREEN>},
      {names::RESULTS_SCREEN, "the results after a whole match played by the computer",
       RealMatchResults},
      {names::IN_APP_STRIKER_SCRREEN, "the striker shop's strikers for sale", StrikerShop<false>},
      {names::FB_CHALLENGE_MAIN_SCREEN, "the seats of a friend challenge, one friend chosen",
       CaptureFriendChallenge},
      {names::STANDARD_OFFLINE_SCREEN, "two or four players offline",
       Show<names::STANDARD_OFFLINE_SCREEN>},
      {names::REPLAY_SCREEN, "the replay screen", Show<names::REPLAY_SCREEN>},
      {names::TUTORIAL_SCREEN, "how to play", Show<names::TUTORIAL_SCREEN>},
      {names::VERSION_EXPIRED_SCREEN, "a newer version is out",
       Show<names::VERSION_EXPIRED_SCREEN>},
      {names::ELECTION_SCREEN, "the election", Show<names::ELECTION_SCREEN>},
      {"TUTORIAL_DRAG", "the tutorial's drag step, the hand pointer on the baseline",
       TutorialStep<screens::TutorialScreenScript::DRAG_MODE>},
      {"TUTORIAL_POWER", "the tutorial's power step, aimed at the white disc",
       TutorialStep<screens::TutorialScreenScript::POWER_MODE>},
      {"RESULTS_WON", "the results of a match this side won", EndedMatch<true>},
      {"RESULTS_LOST", "the results of a match this side lost", EndedMatch<false>},
      {"VERSUS", "the waiting screen's versus view as a match starts", Versus},
      {"REJOIN", "the waiting screen rejoining a game", Rejoin},
      {"TABLES_LOCKED", "the tables scrolled to the locked ones", LockedTables},
      {"SETTINGS_POPUP", "the settings over the lobby", Settings},
      {"EXIT_POPUP", "\"Exit the game?\" over the login", ExitGame},
      {"LEAVE_POPUP", "leaving a match", LeaveMatch},
      {"STRIKER_SHOP_OWNED", "the striker shop's owned tab", StrikerShop<true>},
      {"COINS_POPUP", "not enough coins for a table", Coins},
      {"SOCIAL_LOGIN_POPUP", "the social-login popup over the lobby", SocialLogin<false>},
      {"SOCIAL_LOGIN_SIGNING_IN", "the social-login popup waiting for the network", SocialLogin<true>},
      {"LEVEL_WARNING_POPUP", "a mode that needs a higher level", LevelWarning},
      {"MESSAGE_POPUP", "a message with its OK button", Message},
      {"COLOUR_POPUP", "the colour popup as the match begins", Colour},
      {"ADVERT", "the full-screen house advert over the lobby", Advert},
      {"CHAT_PANEL", "the chat's phrases over a match (as online)", ChatPanel<false>},
      {"CHAT_EMOTICONS", "the chat's emoticons over a match (as online)", ChatPanel<true>},
      {"SOCIAL_NETWORK_DIALOG", "the social network's own login dialog (the stand-in's)",
       SocialLoginDialog},
      {"SOCIAL_NETWORK_FRIENDS", "the social network's befriend page, as a new Ana Lee",
       SocialLoginFriends},
      {"CHAT_BUBBLE", "a phrase and an emoticon in the seats' speech bubbles", ChatBubbles},
  });
  return screens;
}

const CapturableScreen* FindCapturableScreen(std::string_view name) {
  const auto& all = CapturableScreens();
  const auto it = std::find_if(all.begin(), all.end(),
                               [name](const CapturableScreen& c) { return c.name == name; });
  return it != all.end() ? &*it : nullptr;
}

std::string CapturableScreensHelp() {
  std::string text = "screens for --screen (with --players 4 where it matters):\n";
  for (const CapturableScreen& c : CapturableScreens())
    text += fmt::format("  {:<34} {}\n", c.name, c.what);
  return text;
}

PreparedCapture PrepareCapture(engine::Engine& engine, std::string_view name, int players) {
  PreparedCapture result;
  const CapturableScreen* screen = FindCapturableScreen(name);
  if (screen == nullptr) {
    engine::log::Error(kTag, "no screen named {} (see --help)", name);
    return result;
  }
  MatchAppOptions options;
  options.players = players;
  options.threadMode = physics::ThreadMode::Synchronous;
  result.app = BuildMatchApp(engine, options);
  if (result.app == nullptr) return result;
  engine.Frame(0.0);  // every object has started; the login screen is up
  engine::GameObject* object = engine.Find("Screens");
  auto* manager =
      object != nullptr ? object->GetComponent<screens::ScreenManagerScript>() : nullptr;
  if (manager == nullptr || !GameManager::HasInstance()) {
    engine::log::Error(kTag, "the game has no menus to show {}", name);
    return result;
  }
  CaptureStage stage{engine, *manager, GameManager::Instance(), players};
  if (!screen->prepare(stage)) {
    engine::log::Error(kTag, "could not bring the game to {} (it shows {})", name,
                       manager->CurrentScreenName());
    return result;
  }
  engine::log::Debug(kTag, "{} prepared at {:.2f} s of game time, on {}", name, engine.time().time,
                     manager->CurrentScreenName());
  result.ok = true;
  return result;
}

}  // namespace app
