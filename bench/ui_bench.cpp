// The UI's cost per frame on the CPU: laying out and drawing the demo's canvas into a
// device that only counts, dispatching the pointer, and rendering a new line of text.
#include <benchmark/benchmark.h>

#include <string>

#include "app/demo_ui.h"
#include "engine/engine.h"
#include "engine/render/render_device.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_tree.h"

namespace {

class CountingDevice : public engine::RenderDevice {
 public:
  engine::Vec2 OutputSize() const override { return {720, 1280}; }
  void Clear(engine::Color) override {}
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex> v,
                     std::span<const int> i) override {
    ++calls;
    vertices += v.size();
    indices += i.size();
  }
  void SetClip(const engine::PixelRect&) override {}
  void ResetClip() override {}
  size_t calls = 0, vertices = 0, indices = 0;
};

void BM_DrawDemoUi(benchmark::State& state) {
  engine::Engine engine(1);
  app::BuildDemoUi(engine);
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);  // past the intro tweens
  CountingDevice device;
  engine::ui::DrawCanvases(engine, device);  // warms the text cache
  const size_t elements = engine::ui::CollectGraphics(engine, engine.input().screenSize()).size();
  device = CountingDevice();
  for (auto _ : state) {
    engine::ui::DrawCanvases(engine, device);
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["draw_calls"] = static_cast<double>(device.calls) / frames;
  state.counters["vertices"] = static_cast<double>(device.vertices) / frames;
}
BENCHMARK(BM_DrawDemoUi);

void BM_DemoUiFrameWithPointerHeld(benchmark::State& state) {
  engine::Engine engine(1);
  app::BuildDemoUi(engine);
  engine.input().PointerDown({360, 100});  // on the demo's button
  engine.Frame(1.0 / 60);
  for (auto _ : state) {
    engine.input().PointerMove({360, 100});
    engine.Frame(1.0 / 60);  // event dispatch, button look, animators, timers
  }
}
BENCHMARK(BM_DemoUiFrameWithPointerHeld);

void BM_RenderNewTextRun(benchmark::State& state) {
  engine::ui::FontLibrary& fonts = engine::ui::FontLibrary::Shared();
  int n = 0;
  for (auto _ : state) {
    const auto& run =
        fonts.RenderRun(engine::ui::FontStyle::Bold, 32, "Clicks: " + std::to_string(n++));
    benchmark::DoNotOptimize(run.texture);
    if (n % 64 == 0) fonts.BeginFrame();
  }
}
BENCHMARK(BM_RenderNewTextRun);

}  // namespace
