// The cost of aiming in the shot sandbox: one frame (one fixed step) in which the finger
// circles 3 degrees further round the striker, so the aiming region turns the arrow and
// the arrow redraws its preview against the full rack. Drawing is not included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/sandbox_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "shot/striker_script.h"

namespace {

void BM_SandboxAimingFrame(benchmark::State& state) {
  std::unique_ptr<app::SandboxScene> scene;
  engine::Engine engine(1);
  engine.input().SetScreenSize({540, 960});
  scene = app::BuildSandboxScene(engine, {});
  for (int i = 0; i < 10; ++i) engine.Frame(0.02);
  auto* camera = engine.Find("MainCamera")->GetComponent<engine::Camera>();
  auto* striker = engine.Find("Striker")->GetComponent<shot::StrikerScript>();
  const engine::Vec3 pivot = striker->TransformPosition();
  auto at = [&](float degrees) {
    const float a = degrees * engine::math::kDeg2Rad;
    const engine::Vec3 s = camera->WorldToScreenPoint(pivot + engine::Vec3(std::cos(a), 0, std::sin(a)) * 2.5f);
    return engine::Vec2(s.x, s.y);
  };
  float degrees = -60.0f;
  engine.input().PointerDown(at(degrees));
  engine.Frame(0.02);
  for (auto _ : state) {
    degrees = degrees > 60.0f ? -60.0f : degrees + 3.0f;
    engine.input().PointerMove(at(degrees));
    engine.Frame(0.02);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxAimingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
