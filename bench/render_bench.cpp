// One full frame of the demo scene (board on its table, 20 pieces with shadows, 3 lines, ring, trail
// and the demo UI) drawn offscreen at 720 x 1280 with SDL's software renderer, the path
// the screenshots take. Building the scene (texture generation) is measured apart.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "app/demo_scene.h"
#include "engine/engine.h"
#include "engine/sdl/offscreen_backend.h"

namespace {

struct SdlVideo {
  SdlVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
  }
  ~SdlVideo() { SDL_Quit(); }
};

void BM_DemoFrame720x1280(benchmark::State& state) {
  SdlVideo video;
  engine::OffscreenBackend backend(720, 1280);
  engine::Engine engine(1);
  backend.PollEvents(engine.input());
  app::BuildDemoScene(engine);
  engine.Run(backend, 30);  // uploads done, trail filled
  for (auto _ : state) {
    backend.PollEvents(engine.input());
    engine.Frame(backend.FrameSeconds());
    backend.Present(engine);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildDemoScene720x1280(benchmark::State& state) {
  SdlVideo video;
  for (auto _ : state) {
    engine::Engine engine(1);
    engine.input().SetScreenSize(engine::Vec2(720, 1280));
    app::BuildDemoScene(engine);
    benchmark::DoNotOptimize(engine.objects().size());
  }
}
BENCHMARK(BM_BuildDemoScene720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
