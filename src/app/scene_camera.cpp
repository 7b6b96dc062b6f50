#include "app/scene_camera.h"

#include <string_view>
#include <utility>

#include "engine/game_object.h"
#include "screens/camera_scene_position_script.h"
#include "screens/screen_names.h"

namespace app {

namespace {

namespace names = screens::names;
using engine::Vec3;

// The shop's view: from this player's side, low and near, turned a little the other way
// from the menu view, so the baseline and its striker fill the lower half of the screen.
constexpr float kShopPitch = 34.0f;
constexpr float kShopTurn = 14.0f;
constexpr float kShopDistance = 1.35f;         // board widths from the board's centre
constexpr float kShopLookBelowCentre = 0.22f;  // board widths towards this player's side

engine::Transform& Marker(const char* name, Vec3 position, Vec3 euler) {
  engine::Transform& t = engine::GameObject::Create(name).transform();
  t.SetPosition(position);
  t.SetEulerAngles(euler);
  return t;
}

// A view looking at `target` from `distance` away along the direction the angles give.
engine::Transform& ViewOf(const char* name, Vec3 target, float pitch, float yaw, float distance) {
  const Vec3 euler(pitch, yaw, 0.0f);
  const Vec3 forward = engine::quaternion::Rotate(engine::quaternion::Euler(euler), Vec3(0, 0, 1));
  return Marker(name, target - forward * distance, euler);
}

struct ScreenPoint {
  std::string_view screen;
  CameraPoint point;
};

constexpr ScreenPoint kScreenPoints[] = {
    {names::LOGIN_SCREEN, CameraPoint::Menu},
    {names::MODE_SCREEN, CameraPoint::Menu},
    {names::LOBBY_SCREEN, CameraPoint::Menu},
    {names::WAIT_SCREEN, CameraPoint::Menu},
    {names::TABLE_SELECTION_SCREEN, CameraPoint::Menu},
    {names::CHALLENGE_SCREEN, CameraPoint::Menu},
    {names::PLAY_WITH_FRIEND_STANDARD, CameraPoint::Menu},
    {names::TEAM_UP_SCREEN, CameraPoint::Menu},
    {names::IN_APP_STRIKER_SCRREEN, CameraPoint::Shop},
    {names::FB_CHALLENGE_MAIN_SCREEN, CameraPoint::Menu},
    {names::STANDARD_OFFLINE_SCREEN, CameraPoint::Menu},
    {names::VERSION_EXPIRED_SCREEN, CameraPoint::Menu},
    {names::ELECTION_SCREEN, CameraPoint::Menu},
    // GAME_SCREEN, RESULTS_SCREEN, REPLAY_SCREEN, TUTORIAL_SCREEN: -1, the camera is the
    // match's or the replay's.
};

}  // namespace

screens::CameraScenePositionScript& AddSceneCamera(const SceneCameraSetup& setup) {
  auto& scene = engine::GameObject::Create("CameraScenePosition")
                    .AddComponent<screens::CameraScenePositionScript>();
  scene.camera = setup.camera;
  scene.table = setup.table;
  scene.isReplayPlaying = setup.isCameraBusy;
  const Vec3 centre = setup.table != nullptr ? setup.table->position() : Vec3(0);
  const float yaw = setup.menuEuler.y;  // seat 0's side, turned as the menu view is
  scene.CameraPoints = {
      &Marker("CameraPointMenu", setup.menuPosition, setup.menuEuler),
      &ViewOf(
          "CameraPointShop",
          centre + engine::quaternion::Rotate(engine::quaternion::Euler(Vec3(0, yaw, 0)),
                                              Vec3(0, 0, -kShopLookBelowCentre * setup.boardSize)),
          kShopPitch, yaw + kShopTurn, kShopDistance * setup.boardSize),
  };
  return scene;
}

int CameraScreenIndexOf(std::string_view screen) {
  for (const ScreenPoint& s : kScreenPoints)
    if (s.screen == screen) return static_cast<int>(s.point);
  return -1;
}

}  // namespace app
