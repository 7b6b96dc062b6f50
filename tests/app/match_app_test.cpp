// The offline match as the window shows it, built headless: the match opens, after the
// waiting screen's versus view, on the game screen with this player's turn and the power control on; with autoplay the computer
// plays both seats and shots get decided.
#include "app/match_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "match/carrom_manager.h"
#include "match/ui_sound_script.h"
#include "physics/collision_script.h"
#include "screens/disc_popup_script.h"
#include "screens/exit_alert_script.h"
#include "screens/game_screen_default_elements_script.h"
#include "screens/game_ui_screen_script.h"
#include "screens/player_info_view_script.h"
#include "screens/turn_light_script.h"
#include "shot/slider_script.h"

namespace app {
namespace {

void RunFor(engine::Engine& engine, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60.0));
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
}

// The screen point at the centre of the named element (the first object of that name).
engine::Vec2 CentreOf(engine::Engine& engine, const std::string& name) {
  engine::GameObject* object = engine.Find(name);
  if (object == nullptr) ADD_FAILURE() << "no " << name;
  const auto* rect =
      object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
  return rect != nullptr ? rect->ComputeScreenRect().center() : engine::Vec2(0);
}

// True when `object` lies under the game screen's canvas.
bool OnGameCanvas(const engine::GameObject* object) {
  for (const engine::Transform* t = object != nullptr ? &object->transform() : nullptr;
       t != nullptr; t = t->parent()) {
    if (t->gameObject().name() == "GameCanvas") return true;
  }
  return false;
}

shot::SliderScript& Slider(engine::Engine& engine) {
  engine::GameObject* object = engine.Find("PowerSlider");
  if (object == nullptr || object->GetComponent<shot::SliderScript>() == nullptr)
    throw std::runtime_error("no power slider");
  return *object->GetComponent<shot::SliderScript>();
}

// Presses at `from`, drags to `to` over a few frames and lets go.
void Drag(engine::Engine& engine, engine::Vec2 from, engine::Vec2 to) {
  engine.input().PointerDown(from);
  engine.Frame(1.0 / 60);
  for (int i = 1; i <= 10; ++i) {
    engine.input().PointerMove(engine::math::Lerp(from, to, static_cast<float>(i) / 10.0f));
    engine.Frame(1.0 / 60);
  }
  engine.input().PointerUp(to);
  engine.Frame(1.0 / 60);
}

std::unique_ptr<MatchApp> Build(engine::Engine& engine, bool autoplay) {
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions options;
  options.autoplay = autoplay;
  options.startMatch = true;
  options.threadMode = physics::ThreadMode::Synchronous;
  return BuildMatchApp(engine, options);
}

// A match app for one test; the app outlives the engine's objects.
class MatchAppTest : public ::testing::Test {
 protected:
  void Open(bool autoplay) {
    app = Build(engine, autoplay);
    ASSERT_NE(app, nullptr);
  }
  std::unique_ptr<MatchApp> app;
  engine::Engine engine{3};
};

TEST(MatchApp, OpensOnTheGameScreenWithThisPlayersTurnAndThePowerControlOn) {
  std::unique_ptr<MatchApp> app;
  engine::Engine engine(3);
  app = Build(engine, false);
  ASSERT_NE(app, nullptr);
  RunFor(engine, 2.0);
  // The waiting screen's versus view first, then the game.
  EXPECT_EQ(match::CarromManager::Instance().CurrentScreenName(), "WAIT_SCREEN");
  RunFor(engine, 7.0);  // the game screen, once the camera has landed on the seat
  match::CarromManager& carrom = match::CarromManager::Instance();
  EXPECT_EQ(carrom.CurrentScreenName(), "GAME_SCREEN");
  EXPECT_TRUE(carrom.isMyTurn);
  engine::GameObject* object = engine.Find("PowerSlider");
  ASSERT_NE(object, nullptr);
  const shot::SliderScript* slider = object->GetComponent<shot::SliderScript>();
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsEnabled());
  // Offline there is nobody to chat with: the chat buttons stay hidden.
  for (const char* name : {"ChatButton", "EmoticonButton"})
    EXPECT_FALSE(engine.Find(name)->activeInHierarchy()) << name;
}

TEST(MatchApp, WithAutoplayTheComputerPlaysBothSeats) {
  std::unique_ptr<MatchApp> app;
  engine::Engine engine(3);
  app = Build(engine, true);
  ASSERT_NE(app, nullptr);
  int decided = 0;
  engine::Subscription s;
  RunFor(engine, 0.1);
  s = match::CarromManager::Instance().OnDiscsCameToRestEvent.Subscribe([&] { ++decided; });
  RunFor(engine, 40.0);
  EXPECT_GE(decided, 3);
}

// A screen over the match takes every press: neither the game's buttons (back, chat,
// emoticons), nor its power knob, nor the board under them react.
TEST_F(MatchAppTest, TapsOnTheWaitingAndResultsScreensNeverReachTheGame) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  match::CarromManager& carrom = match::CarromManager::Instance();
  const char* const points[] = {"BackButton", "ChatButton", "EmoticonButton", "PowerButton"};
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Instance();
  ASSERT_NE(events, nullptr);
  // The chat buttons as an online match shows them.
  auto* defaults = engine.Find("GameScreenDefaultElements")
                       ->GetComponent<screens::GameScreenDefaultElementsScript>();
  ASSERT_NE(defaults, nullptr);
  defaults->IsChatAvailable = [] { return true; };

  RunFor(engine, 2.0);
  ASSERT_EQ(carrom.CurrentScreenName(), "WAIT_SCREEN");
  for (const char* name : points) {
    const engine::GameObject* hit = events->ObjectAt(CentreOf(engine, name));
    EXPECT_NE(hit, nullptr) << name << ": the board under the waiting screen would take it";
    EXPECT_FALSE(OnGameCanvas(hit)) << name << " on the waiting screen";
  }

  RunFor(engine, 7.5);  // the camera has landed on the seat
  ASSERT_EQ(carrom.CurrentScreenName(), "GAME_SCREEN");
  ASSERT_TRUE(Slider(engine).IsEnabled());
  // On the game screen itself these are the game's.
  for (const char* name : points)
    EXPECT_TRUE(OnGameCanvas(events->ObjectAt(CentreOf(engine, name)))) << name;

  carrom.ShowResults(false);
  RunFor(engine, 0.5);
  ASSERT_EQ(carrom.CurrentScreenName(), "RESULTS_SCREEN");
  for (const char* name : points) {
    SCOPED_TRACE(name);
    const engine::Vec2 p = CentreOf(engine, name);
    EXPECT_FALSE(OnGameCanvas(events->ObjectAt(p)));
    engine.input().PointerDown(p);
    engine.Frame(1.0 / 60);
    engine.input().PointerUp(p);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(engine.Find("ExitPopup")->activeSelf()) << "the game's back button asked to leave";
    EXPECT_EQ(carrom.CurrentScreenName(), "RESULTS_SCREEN");
  }
  // A pull where the knob sits under the results fires nothing.
  const engine::Vec2 knob = CentreOf(engine, "PowerButton");
  Drag(engine, knob, knob - engine::Vec2(0, 300));
  EXPECT_FALSE(carrom.bForceApplied) << "a shot was fired under the results";
  EXPECT_FALSE(Slider(engine).IsDragging());
}

// The glow along a baseline marks the seat that plays now, and only that one.
TEST_F(MatchAppTest, OnlyTheSeatWhoseTurnItIsGlows) {
  ASSERT_NO_FATAL_FAILURE(Open(true));
  RunFor(engine, 0.1);
  const physics::CollisionScript* board =
      match::CarromManager::Instance().refs.CollisionsController;
  ASSERT_NE(board, nullptr);
  std::set<int> litSeats;
  for (int i = 0; i < 120; ++i) {
    RunFor(engine, 0.5);
    int lit = 0;
    for (int angle : {0, 90, 180, 270}) {
      const screens::TurnLightScript* light = screens::TurnLightScript::ForAngle(board, angle);
      ASSERT_NE(light, nullptr) << "no turn light at " << angle;
      if (light->IsAnimating()) {
        ++lit;
        litSeats.insert(angle);
      }
    }
    EXPECT_LE(lit, 1) << "at " << i * 0.5 << " s";
  }
  EXPECT_GE(litSeats.size(), 2u) << "both seats had their turn lit";
}

// Leaving the match in the middle of a turn leaves no seat glowing on the menus' board.
TEST_F(MatchAppTest, LeavingTheMatchPutsTheTurnLightOut) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  RunFor(engine, 9.0);
  match::CarromManager& carrom = match::CarromManager::Instance();
  ASSERT_TRUE(carrom.isMyTurn);
  const physics::CollisionScript* board = carrom.refs.CollisionsController;
  auto lit = [board] {
    int n = 0;
    for (int angle : {0, 90, 180, 270}) {
      const screens::TurnLightScript* light = screens::TurnLightScript::ForAngle(board, angle);
      if (light != nullptr && light->IsAnimating()) ++n;
    }
    return n;
  };
  ASSERT_EQ(lit(), 1);
  carrom.Display().ShowScreen("LOBBY_SCREEN");
  RunFor(engine, 0.5);
  EXPECT_EQ(lit(), 0);
}

// The error bar is silent: its message is the whole answer.
TEST_F(MatchAppTest, TheErrorBarPlaysNoSound) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  RunFor(engine, 9.0);
  ASSERT_TRUE(match::UISoundScript::HasInstance());
  const engine::audio::AudioClipPtr& error = match::UISoundScript::Instance().ErrorSound;
  ASSERT_NE(error, nullptr);
  match::CarromManager& carrom = match::CarromManager::Instance();
  carrom.ShowError("QueenOnScreen");
  engine.Frame(1.0 / 60);
  for (const auto* source : carrom.gameObject().GetComponentsInChildren<engine::audio::AudioSource>(true))
    EXPECT_FALSE(source->isPlaying() && source->clip() == error);
}

// The knob stays off while the camera flies to the seat and comes on when it lands; the
// colour popup waits for the game screen and then shows for its four seconds.
TEST_F(MatchAppTest, TheGameScreenOpensWithTheColourThenThePowerControlAfterTheFlight) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  match::CarromManager& carrom = match::CarromManager::Instance();
  engine::GameObject* popup = engine.Find("DiscPopup");
  ASSERT_NE(popup, nullptr);
  const auto* discPopup = popup->GetComponent<screens::DiscPopupScript>();
  ASSERT_NE(discPopup, nullptr);
  engine::GameObject* gameUIObject = engine.Find("GameUIScreen");
  ASSERT_NE(gameUIObject, nullptr);
  const auto* gameUIScript = gameUIObject->GetComponent<screens::GameUIScreenScript>();
  ASSERT_NE(gameUIScript, nullptr);
  const auto& gameUI = *gameUIScript;
  double gameShownAt = -1, popupFrom = -1, popupUntil = -1, landedAt = -1, knobOnAt = -1;
  int flightFramesWithTheKnobOn = 0, flightFrames = 0;
  double t = 0;
  while (t < 16.0) {
    engine.Frame(1.0 / 60);
    t += 1.0 / 60;
    const bool onGame = carrom.CurrentScreenName() == "GAME_SCREEN";
    if (onGame && gameShownAt < 0) gameShownAt = t;
    const auto* group = discPopup->canvasGroup;
    const bool popupSeen = popup->activeInHierarchy() && group != nullptr && group->alpha() > 0.5f;
    if (popupSeen && popupFrom < 0) popupFrom = t;
    if (popupFrom >= 0 && !popupSeen && popupUntil < 0) popupUntil = t;
    const bool knobOn = Slider(engine).IsEnabled();
    if (onGame && gameUI.IsAnimating() && landedAt < 0) {
      ++flightFrames;
      if (knobOn) ++flightFramesWithTheKnobOn;
    }
    if (onGame && !gameUI.IsAnimating() && landedAt < 0) landedAt = t;
    if (landedAt >= 0 && knobOn && knobOnAt < 0) knobOnAt = t;
  }
  ASSERT_GT(gameShownAt, 0);
  EXPECT_GE(popupFrom, gameShownAt) << "the colour popup showed behind the waiting screen";
  ASSERT_GT(popupUntil, 0);
  EXPECT_NEAR(popupUntil - popupFrom, 4.0, 0.6);
  EXPECT_GT(flightFrames, 30);
  EXPECT_EQ(flightFramesWithTheKnobOn, 0) << "the knob was live during the flight";
  ASSERT_GT(landedAt, 0);
  EXPECT_NEAR(knobOnAt, landedAt, 0.05) << "the knob comes on as the flight lands";
}

// Start-up names each hook the app leaves empty, once, so a wiring gap shows in the log;
// every hook is wired.
TEST_F(MatchAppTest, StartUpNamesEachUnwiredHookOnce) {
  std::vector<std::string> warnings;
  engine::log::SetSink([&warnings](engine::LogLevel level, std::string_view tag, std::string_view message) {
    if (level == engine::LogLevel::Warning && tag == "screens" && message.find("hook") != std::string_view::npos)
      warnings.emplace_back(message);
  });
  Open(false);
  RunFor(engine, 1.0);
  engine::log::SetSink({});
  ASSERT_NE(app, nullptr);
  auto named = [&warnings](const std::string& hook) {
    return std::count_if(warnings.begin(), warnings.end(), [&hook](const std::string& w) {
      return w.find(hook + " ") != std::string::npos;
    });
  };
  // The game-server client fills the login, waiting and lobby screens' hooks.
  EXPECT_EQ(named("entry.server"), 0);
  EXPECT_EQ(named("entry.joinRoom"), 0);
  EXPECT_EQ(named("screens.room"), 0);
  EXPECT_EQ(named("entry.openURL"), 0);
  EXPECT_EQ(named("screens.matchDisplay"), 0);
  EXPECT_EQ(named("screens.resetBoards"), 0);
  // The social login fills the last two.
  EXPECT_EQ(named("screens.social"), 0);
  EXPECT_EQ(named("entry.social"), 0);
  EXPECT_TRUE(warnings.empty());
}

// Sources of the controller's sound pool that play the win sound now.
int WinSoundsPlaying() {
  const engine::audio::AudioClipPtr& clip = match::UISoundScript::Instance().WinSound;
  int playing = 0;
  for (const auto& component : match::CarromManager::Instance().gameObject().components()) {
    const auto* source = dynamic_cast<const engine::audio::AudioSource*>(component.get());
    if (source != nullptr && source->clip() == clip && source->isPlaying()) ++playing;
  }
  return playing;
}

// A won match plays its jingle once, whether the rules end it or the opponent leaves: the
// results screen plays it as it shows, and nothing else does.
TEST(MatchApp, AWonMatchPlaysTheWinSoundOnce) {
  for (const bool opponentLeft : {false, true}) {
    SCOPED_TRACE(opponentLeft ? "the opponent left" : "the rules ended the match");
    std::unique_ptr<MatchApp> app;
    engine::Engine engine(3);
    app = Build(engine, false);
    ASSERT_NE(app, nullptr);
    RunFor(engine, 7.0);
    match::CarromManager& carrom = match::CarromManager::Instance();
    ASSERT_EQ(carrom.CurrentScreenName(), "GAME_SCREEN");
    ASSERT_NE(match::UISoundScript::Instance().WinSound, nullptr);
    ASSERT_EQ(WinSoundsPlaying(), 0);
    if (opponentLeft) {
      auto* panel = dynamic_cast<screens::PlayerInfoViewScript*>(
          carrom.Seats().OpponentInfo1.PlayerInfoView());
      ASSERT_NE(panel, nullptr);
      panel->LeftAndWin();
      RunFor(engine, 1.6);
    } else {
      carrom.ShowResults(true);  // as the rules do when this side clears its colour
      RunFor(engine, 0.1);
    }
    EXPECT_EQ(carrom.CurrentScreenName(), "RESULTS_SCREEN");
    EXPECT_EQ(WinSoundsPlaying(), 1);
  }
}

}  // namespace
}  // namespace app
