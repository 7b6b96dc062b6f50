// What the app hands the screens, seen in the built game: the scene camera takes each
// screen's view of the board, the background camera covers the board while the game
// screen sizes itself and then goes behind it, the waiting sound stops on request and when
// a match starts, and the replay's continue leaves for the lobby.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/device_platform.h"
#include "app/match_app.h"
#include "app/scene_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "match/game_manager.h"
#include "screens/camera_scene_position_script.h"
#include "screens/login_screen_script.h"
#include "screens/screen_manager_script.h"
#include "screens/wait_screen_script.h"

namespace app {
namespace {

namespace names = screens::names;

class ScreenHooksTest : public ::testing::Test {
 protected:
  ScreenHooksTest() {
    engine.input().SetScreenSize({540, 960});
    MatchAppOptions options;
    options.threadMode = physics::ThreadMode::Synchronous;
    app = BuildMatchApp(engine, options);  // opens on the login screen
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.Frame(1.0 / 60);
  }
  // The component of the scene object `name`; a missing one fails the test (an exception,
  // which the test reports) instead of crashing it.
  template <typename T>
  T& Get(const char* name) {
    engine::GameObject* object = engine.Find(name);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component == nullptr) throw std::runtime_error(std::string("the scene has no ") + name);
    return *component;
  }
  screens::ScreenManagerScript& Manager() { return Get<screens::ScreenManagerScript>("Screens"); }
  engine::Camera& Camera(const char* name) { return Get<engine::Camera>(name); }
  engine::Transform& Point(const char* name) {
    engine::GameObject* object = engine.Find(name);
    if (object == nullptr) throw std::runtime_error(std::string("the scene has no ") + name);
    return object->transform();
  }
  // How far the board camera stands from a camera point, and how far it is turned from it.
  float DistanceTo(const char* point) {
    return engine::math::Distance(Camera("MainCamera").transform().position(),
                                  Point(point).position());
  }
  float DegreesFrom(const char* point) {
    return engine::quaternion::Angle(Camera("MainCamera").transform().rotation(),
                                     Point(point).rotation());
  }

  engine::Engine engine{3};
  std::unique_ptr<MatchApp> app;
};

TEST_F(ScreenHooksTest, TheCameraGoesToEachScreensViewAndLeavesTheMatchToTheGameScreen) {
  ASSERT_NE(app, nullptr);
  Run(1.0);
  struct Case {
    const char* screen;
    const char* point;
  };
  for (const Case& c : {Case{"IN_APP_STRIKER_SCRREEN", "CameraPointShop"},
                        Case{"LOBBY_SCREEN", "CameraPointMenu"}}) {
    const float from = DistanceTo(c.point);
    EXPECT_GT(from, 0.0f) << c.screen << ": a view of its own";
    Manager().ShowScreen(c.screen);
    Run(2.5);
    EXPECT_LT(DistanceTo(c.point), 0.01f * from) << c.screen;
    EXPECT_LT(DegreesFrom(c.point), 1.0f) << c.screen;
  }
  // The menus' view is the one the game screen's start-up leaves and its flight starts
  // from, so leaving a match glides back to where the menus began.
  auto* scene =
      engine.Find("CameraScenePosition")->GetComponent<screens::CameraScenePositionScript>();
  Manager().ShowScreen(names::GAME_SCREEN);
  EXPECT_FALSE(scene->IsEnabled()) << "the game screen's flight moves the camera";
  for (const char* screen : {"RESULTS_SCREEN", "REPLAY_SCREEN", "TUTORIAL_SCREEN"})
    EXPECT_EQ(CameraScreenIndexOf(screen), -1) << screen;
}

TEST_F(ScreenHooksTest, TheBackgroundCameraCoversTheBoardUntilTheScreenIsSizedThenGoesBehind) {
  ASSERT_NE(app, nullptr);
  engine::Camera& background = Camera("BGCamera");
  engine::Camera& board = Camera("MainCamera");
  EXPECT_GT(background.depth(), board.depth()) << "drawn over the board while sizing";
  Run(1.0);
  ASSERT_TRUE(match::GameManager::Instance().IsPrimaryLoadingCompleted());
  EXPECT_LT(background.depth(), board.depth()) << "behind once sized";
  EXPECT_EQ(board.clearFlags(), engine::Camera::ClearFlags::Nothing) << "the board draws over it";
  EXPECT_EQ(background.backgroundColor(), board.backgroundColor());

  // The login screen's offline button puts it behind as well (where it already is).
  background.SetDepth(3);
  auto* login = dynamic_cast<screens::LoginScreenScript*>(Manager().LoginScreen);
  ASSERT_NE(login, nullptr);
  login->OnOfflineButton();
  EXPECT_EQ(background.depth(), 1.0f);
}

TEST_F(ScreenHooksTest, TheWaitingSoundStopsOnRequestAndWhenTheMatchStarts) {
  ASSERT_NE(app, nullptr);
  Run(1.0);
  match::GameManager::Instance().SetIsOfflineScreen(true);
  match::GameManager::Instance().CurrentGameType = match::GameManager::PLAYERS_2;
  auto* wait = dynamic_cast<screens::WaitScreenScript*>(Manager().WaitScreen);
  ASSERT_NE(wait, nullptr);
  for (bool byRequest : {true, false}) {
    SCOPED_TRACE(byRequest ? "the screens' request" : "a match starting");
    Manager().ShowScreen(names::WAIT_SCREEN);
    Run(0.2);
    engine::audio::AudioSource* sound = wait->audioSource;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    if (byRequest) {
      Manager().services().stopWaitingSound();
      EXPECT_EQ(Manager().CurrentScreenName(), names::WAIT_SCREEN);
    } else {
      wait->PlayOffline();  // the match starts: the versus view, then the game
      for (int i = 0; i < 60 * 15 && Manager().CurrentScreenName() != names::GAME_SCREEN; ++i)
        Run(1.0 / 60);
      ASSERT_EQ(Manager().CurrentScreenName(), names::GAME_SCREEN);
    }
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(wait->audioSource, nullptr);
  }
}

TEST_F(ScreenHooksTest, TheReplaysContinueLeavesForTheLobby) {
  ASSERT_NE(app, nullptr);
  Run(1.0);
  Manager().ShowScreen(names::REPLAY_SCREEN);
  Run(0.2);
  Manager().services().replayContinue();
  EXPECT_EQ(Manager().CurrentScreenName(), names::LOBBY_SCREEN);
}

}  // namespace
}  // namespace app
