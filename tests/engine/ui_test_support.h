// Shared pieces of the UI tests: a render device that records what it is asked to draw,
// and a scene with a canvas and an event system at the reference resolution (so canvas
// units equal screen pixels) with helpers that press, move and release the pointer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui::testing {

class RecordingDevice : public RenderDevice {
 public:
  struct Draw {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    bool clipped;
    PixelRect clip;
  };

  explicit RecordingDevice(Vec2 size = {720, 1280}) : size_(size) {}
  Vec2 OutputSize() const override { return size_; }
  void Clear(Color) override {}
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override {
    draws.push_back({texture,
                     {vertices.begin(), vertices.end()},
                     {indices.begin(), indices.end()},
                     clipped_,
                     clip_});
  }
  void SetClip(const PixelRect& rect) override {
    clipped_ = true;
    clip_ = rect;
  }
  void ResetClip() override { clipped_ = false; }

  /// Every vertex of every draw, in order.
  std::vector<Vertex> AllVertices() const {
    std::vector<Vertex> all;
    for (const Draw& d : draws) all.insert(all.end(), d.vertices.begin(), d.vertices.end());
    return all;
  }

  std::vector<Draw> draws;

 private:
  Vec2 size_;
  bool clipped_ = false;
  PixelRect clip_;
};

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    canvasObject = &GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = &canvasObject->AddComponent<Canvas>();
    events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
  }

  /// An element pinned to the canvas's bottom-left corner, so its rect reads directly in
  /// screen pixels: x, y is the bottom-left corner.
  template <typename T = RectTransform>
  T& Element(const std::string& name, float x, float y, float w, float h,
             Transform* parent = nullptr) {
    GameObject& object =
        GameObject::Create(name, parent != nullptr ? parent : &canvasObject->transform());
    auto& rt = object.AddComponent<RectTransform>();
    rt.Place({0, 0}, {x, y}, {w, h}, {0, 0});  // relative to the parent's bottom-left corner
    if constexpr (std::is_same_v<T, RectTransform>) {
      return rt;
    } else {
      return object.AddComponent<T>();
    }
  }

  void Down(Vec2 p) {
    engine.input().PointerDown(p);
    engine.Frame(1.0 / 60);
  }
  void MoveTo(Vec2 p) {
    engine.input().PointerMove(p);
    engine.Frame(1.0 / 60);
  }
  void Up(Vec2 p) {
    engine.input().PointerUp(p);
    engine.Frame(1.0 / 60);
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::ui::testing
