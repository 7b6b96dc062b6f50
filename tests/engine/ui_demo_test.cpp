// The demo's UI as a player meets it: its button counts taps, pops the counter and plays
// the chime; the turn timer runs down and passes the turn.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/demo_ui.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {

// The component T of the demo's object `name`; a missing one fails the test.
template <typename T>
T& Part(Engine& engine, const std::string& name) {
  GameObject* object = engine.Find(name);
  T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (component == nullptr) throw std::runtime_error("the demo has no " + name);
  return *component;
}

TEST(DemoUi, TheButtonCountsTapsWithAPopAndAChime) {
  Engine engine;
  app::BuildDemoUi(engine);
  engine.Frame(1.0 / 60);
  EXPECT_GE(CollectGraphics(engine, engine.input().screenSize()).size(), 25u);

  audio::AudioSource& chime = Part<audio::AudioSource>(engine, "TapButton");
  Text& counter = Part<Text>(engine, "ClickCounter");
  const Vec2 centre = RectOf(chime).ComputeScreenRect().center();
  for (int i = 0; i < 2; ++i) {
    engine.input().PointerDown(centre);
    engine.Frame(1.0 / 60);
    engine.input().PointerUp(centre);
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(counter.text(), "Clicks: 2");
  EXPECT_EQ(Part<Animator>(engine, "ClickCounter").currentClip(), "Play");
  EXPECT_TRUE(chime.isPlaying());
}

TEST(DemoUi, TheTurnTimerEmptiesAndPassesTheTurn) {
  Engine engine;
  app::BuildDemoUi(engine);
  Image* you = &Part<Image>(engine, "YouTimer");
  Image* computer = &Part<Image>(engine, "ComputerTimer");
  for (int i = 0; i < 60 * 10; ++i) engine.Frame(1.0 / 60);
  EXPECT_NEAR(you->fillAmount(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(computer->fillAmount(), 0.0f);
  for (int i = 0; i < 60 * 11; ++i) engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(you->fillAmount(), 0.0f);
  EXPECT_GT(computer->fillAmount(), 0.9f);
}

}  // namespace
}  // namespace engine::ui
