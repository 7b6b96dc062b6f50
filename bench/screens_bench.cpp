// The menus' cost on the CPU: one screen change (every panel hidden, one shown with its
// header, popups untouched), and a frame of the lobby with the settings popup open, laid
// out and drawn into a device that only counts.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_renderer.h"
#include "screens/screens_builder.h"

namespace {

class NullDevice : public engine::RenderDevice {
 public:
  engine::Vec2 OutputSize() const override { return {720, 1280}; }
  void Clear(engine::Color) override {}
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex>, std::span<const int>) override {}
  void SetClip(const engine::PixelRect&) override {}
  void ResetClip() override {}
};

void BM_ShowScreen(benchmark::State& state) {
  engine::Engine engine(1);
  screens::ScreenManagerScript& manager = screens::BuildScreensCanvas({});
  engine.Frame(1.0 / 60);
  bool lobby = false;
  for (auto _ : state) {
    lobby = !lobby;
    manager.ShowScreen(lobby ? screens::names::LOBBY_SCREEN : screens::names::TABLE_SELECTION_SCREEN);
  }
}
BENCHMARK(BM_ShowScreen);

void BM_LobbyWithSettingsFrame(benchmark::State& state) {
  engine::Engine engine(1);
  screens::ScreenManagerScript& manager = screens::BuildScreensCanvas({});
  manager.ShowScreen(screens::names::LOBBY_SCREEN);
  manager.ShowSettingsPopup();
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  NullDevice device;
  engine::ui::DrawCanvases(engine, device);  // warms the text cache
  for (auto _ : state) {
    engine.Frame(1.0 / 60);
    engine::ui::DrawCanvases(engine, device);
  }
}
BENCHMARK(BM_LobbyWithSettingsFrame);

}  // namespace
