// What the UI hands to the render device: device coordinates, order, colours, batching,
// clipping and the geometry of filled and sliced images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_shapes.h"
#include "engine/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::RecordingDevice;
using testing::UiScene;

struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Bounds BoundsOf(const std::vector<Vertex>& vertices) {
  Bounds b;
  for (const Vertex& v : vertices) {
    b.minX = std::min(b.minX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxX = std::max(b.maxX, v.position.x);
    b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

// The part of a square's area that a sweep of `degrees` from the middle of an edge
// covers, worked out by octants: from an edge's middle the covered area grows with the
// tangent of the angle, from a corner with the complement.
float SquareSweepFraction(float degrees) {
  float fraction = 0;
  for (int octant = 0; degrees > 0; ++octant, degrees -= 45) {
    const float r = std::min(degrees, 45.0f) * math::kDeg2Rad;
    const float quarterPi = 45.0f * math::kDeg2Rad;
    fraction += octant % 2 == 0 ? 0.125f * std::tan(r) : 0.125f * (1 - std::tan(quarterPi - r));
  }
  return fraction;
}

float TriangleArea(const RecordingDevice::Draw& d) {
  float area = 0;
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const Vec2 a = d.vertices[static_cast<size_t>(d.indices[i])].position;
    const Vec2 b = d.vertices[static_cast<size_t>(d.indices[i + 1])].position;
    const Vec2 c = d.vertices[static_cast<size_t>(d.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

class UiRender : public UiScene {
 protected:
  RecordingDevice& Draw(Vec2 output = {720, 1280}) {
    device = RecordingDevice(output);
    DrawCanvases(engine, device);
    return device;
  }
  RecordingDevice device;
};

TEST_F(UiRender, ScreenPixelsBecomeTopLeftDevicePixelsScaledToTheOutput) {
  Element<Image>("bottomLeft", 0, 0, 100, 50);
  // A high-density display: the device has twice the pixels of the window.
  Bounds b = BoundsOf(Draw({1440, 2560}).AllVertices());
  EXPECT_FLOAT_EQ(b.minX, 0);
  EXPECT_FLOAT_EQ(b.maxX, 200);
  EXPECT_FLOAT_EQ(b.minY, 2460);  // the bottom of the window is the bottom of the device
  EXPECT_FLOAT_EQ(b.maxY, 2560);
}

TEST_F(UiRender, DrawsInTreeOrderWithGroupAlphaAndSkipsInactiveBranches) {
  Element<Image>("red", 0, 0, 10, 10).SetColor(Color::Red());
  Image& green = Element<Image>("green", 0, 0, 10, 10);
  green.SetColor(Color::Green().WithAlpha(0.8f));
  green.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Element<Image>("hidden", 0, 0, 10, 10).gameObject().SetActive(false);
  Image& blue = Element<Image>("blue", 0, 0, 10, 10);
  blue.SetColor({0, 0, 1, 1});
  blue.SetStateTint({0.5f, 0.5f, 0.5f, 1});  // a button's pressed look darkens
  canvas->SetEnabled(true);

  std::vector<Vertex> v = Draw().AllVertices();
  ASSERT_EQ(v.size(), 12u);  // three quads: the inactive one is not drawn
  EXPECT_EQ(v[0].color, Color::Red());
  EXPECT_FLOAT_EQ(v[4].color.a, 0.4f);
  EXPECT_EQ(v[8].color, (Color{0, 0, 0.5f, 1}));

  canvas->SetEnabled(false);
  EXPECT_TRUE(Draw().draws.empty());
}

TEST_F(UiRender, BatchesRunsOfOneTextureAndBreaksAtClips) {
  SpritePtr disc = shapes::Circle(20);
  Element<Image>("a", 0, 0, 10, 10).SetSprite(disc);
  Element<Image>("b", 20, 0, 10, 10).SetSprite(disc);
  Element<Image>("plain", 40, 0, 10, 10);
  Element<Image>("c", 60, 0, 10, 10).SetSprite(disc);
  EXPECT_EQ(Draw().draws.size(), 3u);  // a+b, plain, c

  Image& viewport = Element<Image>("viewport", 100, 100, 50, 50);
  viewport.gameObject().AddComponent<RectMask>();
  Element<Image>("inside", 0, 0, 200, 200, &viewport.gameObject().transform()).SetSprite(disc);
  Element<Image>("after", 0, 0, 10, 10).SetSprite(disc);
  const auto& draws = Draw().draws;
  ASSERT_EQ(draws.size(), 6u);  // the masked child is not merged with its neighbours
  EXPECT_TRUE(draws[4].clipped);
  EXPECT_EQ(draws[4].clip.x, 100);
  EXPECT_EQ(draws[4].clip.y, 1280 - 150);
  EXPECT_EQ(draws[4].clip.w, 50);
  EXPECT_EQ(draws[4].clip.h, 50);
  EXPECT_FALSE(draws[5].clipped);
}

TEST_F(UiRender, FilledImagesCoverTheFilledFraction) {
  Image& image = Element<Image>("timer", 0, 0, 200, 100);
  image.SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  };
  const Case cases[] = {
      {Image::FillMethod::Radial360, Image::kRadialTop, true, 0.3f},
      {Image::FillMethod::Radial360, Image::kRadialTop, true, 0.125f},  // up to a corner exactly
      {Image::FillMethod::Radial360, Image::kRadialBottom, false, 0.9f},
      {Image::FillMethod::Radial360, Image::kRadialLeft, true, 0.5f},
      {Image::FillMethod::Horizontal, Image::kOriginRight, true, 0.25f},
      {Image::FillMethod::Vertical, Image::kOriginTop, true, 0.6f},
  };
  for (const Case& c : cases) {
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    const auto& draws = Draw().draws;
    ASSERT_EQ(draws.size(), 1u);
    // Radial fills are even in angle (a ring fills at a steady pace), not in area.
    const float expected =
        c.method == Image::FillMethod::Radial360 ? SquareSweepFraction(360 * c.amount) : c.amount;
    EXPECT_NEAR(TriangleArea(draws[0]), 200 * 100 * expected, 1.0f) << c.amount;
  }
  // Which side stays: a horizontal fill from the right keeps the right quarter.
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillOrigin(Image::kOriginRight);
  image.SetFillAmount(0.25f);
  Bounds b = BoundsOf(Draw().AllVertices());
  EXPECT_FLOAT_EQ(b.minX, 150);
  // A clockwise radial fill from the top first covers the top-right.
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillOrigin(Image::kRadialTop);
  image.SetFillAmount(0.25f);
  b = BoundsOf(Draw().AllVertices());
  EXPECT_FLOAT_EQ(b.minX, 100);
  EXPECT_FLOAT_EQ(b.maxY, 1280 - 50);  // device y: the upper half of the rect

  image.SetFillAmount(0);
  EXPECT_TRUE(Draw().draws.empty());
}

TEST_F(UiRender, SlicedImagesKeepTheirCornersAtAnySize) {
  Image& panel = Element<Image>("panel", 0, 0, 300, 100);
  panel.SetSprite(shapes::RoundedRect(12));  // corners 12 canvas units
  panel.SetType(Image::Type::Sliced);
  std::vector<float> xs;
  for (const Vertex& v : Draw().AllVertices()) xs.push_back(v.position.x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{0, 12, 288, 300}));
  // Smaller than its corners: they shrink together instead of overlapping.
  RectOf(panel).SetSizeDelta({12, 100});
  xs.clear();
  for (const Vertex& v : Draw().AllVertices()) xs.push_back(v.position.x);
  EXPECT_FLOAT_EQ(*std::max_element(xs.begin(), xs.end()), 12);
  EXPECT_NEAR(TriangleArea(device.draws[0]), 12 * 100, 0.01f);
}

}  // namespace
}  // namespace engine::ui
