// Shared pieces of the touch-control tests: a TouchContext that records what the controls
// ask of the striker and the arrow, and a board scene with a top-down orthographic camera
// (64 screen pixels per scene unit on a 720 x 1280 screen) whose helpers press, move and
// release the pointer at scene points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "shot/touch_context.h"

namespace shot::testing {

class RecordingTouchContext : public TouchContext {
 public:
  std::string CurrentScreen() const override { return screen; }
  bool SliderEnabled() const override { return sliderEnabled; }
  engine::Camera* camera() const override { return cam; }
  engine::Vec3 StrikerPosition() const override { return striker; }
  float StrikerExtentX() const override { return strikerExtentX; }
  void ResetStriker() override { ++resets; }
  bool ArrowEnabled() const override { return arrowEnabled; }
  void SetArrowEnabled(bool enabled) override { arrowEnabled = enabled; }
  void SetArrowRotation(float degrees) override { rotations.push_back(degrees); }
  void ArrowRotationIncrement(float value, float dragSpeed) override {
    increments.emplace_back(value, dragSpeed);
  }
  void AddForceAndSetToDefault(float power) override { shots.push_back(power); }

  std::string screen = kGameScreen;
  bool sliderEnabled = true;
  engine::Camera* cam = nullptr;
  engine::Vec3 striker{0};
  float strikerExtentX = 0.28f;
  bool arrowEnabled = true;
  int resets = 0;
  std::vector<float> rotations;
  std::vector<std::pair<float, float>> increments;  // (value, dragSpeed)
  std::vector<float> shots;
};

class TouchScene : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;  // one fixed step per frame

  TouchScene() {
    engine.input().SetScreenSize({720, 1280});
    engine::GameObject& camObject = engine::GameObject::Create("MainCamera");
    camObject.transform().SetPosition({0, 10, 0});
    camObject.transform().SetEulerAngles({90, 0, 0});
    camera = &camObject.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10.0f);  // 1280 px / 20 units
    context.cam = camera;
  }

  /// A flat touch region: a box collider of `size` centred at `centre`.
  engine::GameObject& Region(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(centre);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
  }

  engine::Vec2 ToScreen(engine::Vec3 p) const {
    const engine::Vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  void Frame() { engine.Frame(kFrame); }
  void DownAt(engine::Vec3 p) {
    engine.input().PointerDown(ToScreen(p));
    Frame();
  }
  void MoveTo(engine::Vec3 p) {
    engine.input().PointerMove(ToScreen(p));
    Frame();
  }
  void MovePixels(engine::Vec2 screen) {
    engine.input().PointerMove(screen);
    Frame();
  }
  void UpAt(engine::Vec3 p) {
    engine.input().PointerUp(ToScreen(p));
    Frame();
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  RecordingTouchContext context;
};

}  // namespace shot::testing
