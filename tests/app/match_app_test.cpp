// The offline match as the window shows it, built headless: the match opens, after the
// waiting screen's versus view, on the game screen with this player's turn and the power control on; with autoplay the computer
// plays both seats and shots get decided.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/match_app.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "match/carrom_manager.h"
#include "match/ui_sound_script.h"
#include "screens/player_info_view_script.h"
#include "shot/slider_script.h"

namespace app {
namespace {

void RunFor(engine::Engine& engine, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60.0));
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
}

std::unique_ptr<MatchApp> Build(engine::Engine& engine, bool autoplay) {
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions options;
  options.autoplay = autoplay;
  options.startMatch = true;
  options.threadMode = physics::ThreadMode::Synchronous;
  return BuildMatchApp(engine, options);
}

TEST(MatchApp, OpensOnTheGameScreenWithThisPlayersTurnAndThePowerControlOn) {
  std::unique_ptr<MatchApp> app;
  engine::Engine engine(3);
  app = Build(engine, false);
  ASSERT_NE(app, nullptr);
  RunFor(engine, 2.0);
  // The waiting screen's versus view first, then the game.
  EXPECT_EQ(match::CarromManager::Instance().CurrentScreenName(), "WAIT_SCREEN");
  RunFor(engine, 5.0);
  match::CarromManager& carrom = match::CarromManager::Instance();
  EXPECT_EQ(carrom.CurrentScreenName(), "GAME_SCREEN");
  EXPECT_TRUE(carrom.isMyTurn);
  engine::GameObject* object = engine.Find("PowerSlider");
  ASSERT_NE(object, nullptr);
  const shot::SliderScript* slider = object->GetComponent<shot::SliderScript>();
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsEnabled());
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
