// The demo's UI as a player meets it: its button counts taps, pops the counter and plays
// the chime; the turn timer runs down and passes the turn.
#include <gtest/gtest.h>

#include "app/demo_ui.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {

TEST(DemoUi, TheButtonCountsTapsWithAPopAndAChime) {
  Engine engine;
  app::BuildDemoUi(engine);
  engine.Frame(1.0 / 60);
  EXPECT_GE(CollectGraphics(engine, engine.input().screenSize()).size(), 25u);

  GameObject* button = engine.Find("TapButton");
  GameObject* counter = engine.Find("ClickCounter");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(counter, nullptr);
  const Vec2 centre = ResolveNode(*button)->ScreenRect().center();
  for (int i = 0; i < 2; ++i) {
    engine.input().PointerDown(centre);
    engine.Frame(1.0 / 60);
    engine.input().PointerUp(centre);
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(counter->GetComponent<Text>()->text(), "Clicks: 2");
  EXPECT_EQ(counter->GetComponent<Animator>()->currentClip(), "Play");
  EXPECT_TRUE(button->GetComponent<audio::AudioSource>()->isPlaying());
}

TEST(DemoUi, TheTurnTimerEmptiesAndPassesTheTurn) {
  Engine engine;
  app::BuildDemoUi(engine);
  Image* you = engine.Find("YouTimer")->GetComponent<Image>();
  Image* computer = engine.Find("ComputerTimer")->GetComponent<Image>();
  for (int i = 0; i < 60 * 10; ++i) engine.Frame(1.0 / 60);
  EXPECT_NEAR(you->fillAmount(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(computer->fillAmount(), 0.0f);
  for (int i = 0; i < 60 * 11; ++i) engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(you->fillAmount(), 0.0f);
  EXPECT_GT(computer->fillAmount(), 0.9f);
}

}  // namespace
}  // namespace engine::ui
