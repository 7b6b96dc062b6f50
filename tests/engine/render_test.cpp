// The world pass: draw order, batching, bounds, perspective subdivision, rim culling,
// line widths, the particle trail and camera selection, checked through a recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/disc_renderer.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_trail.h"
#include "engine/render/quad_renderer.h"
#include "engine/render/world_renderer.h"
#include "render_recording_device.h"

namespace engine {
namespace {

using testing::RecordingDevice;

constexpr float kEps = 1e-3f;

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { engine_.input().SetScreenSize(Vec2(200, 100)); }

  // 10 above the origin looking down, 90° field of view: 5 pixels per unit on the board.
  Camera& TopDown() {
    GameObject& o = GameObject::Create("Camera");
    o.transform().SetPosition(Vec3(0, 10, 0));
    o.transform().SetEulerAngles(Vec3(90, 0, 0));
    Camera& c = o.AddComponent<Camera>();
    c.SetFieldOfView(90);
    c.SetNearClipPlane(1);
    return c;
  }

  template <typename R>
  R& Add(const char* name, Vec3 position) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    return o.AddComponent<R>();
  }

  RecordingDevice Draw() {
    RecordingDevice device;
    world_.Draw(engine_, device);
    return device;
  }

  Engine engine_;
  WorldRenderer world_;
};

TEST(DrawList, SortsByOrderThenFarthestFirstAndMergesRunsOfOneTexture) {
  Texture a(1, 1), b(1, 1);
  DrawList list;
  struct Item {
    int order;
    float depth;
    const Texture* texture;
  };
  // Added out of order on purpose; each item is one triangle tagged by its x position.
  const Item items[] = {{0, 5, &a}, {-1, 1, &b}, {0, 9, &a}, {0, 5, &b}, {0, 1, &a}};
  for (size_t i = 0; i < std::size(items); ++i) {
    list.BeginItem(items[i].order, items[i].depth, items[i].texture);
    const float x = static_cast<float>(i);
    int v0 = list.AddVertex({{x, 0}, Color::White(), {0, 0}});
    int v1 = list.AddVertex({{x, 1}, Color::White(), {0, 0}});
    int v2 = list.AddVertex({{x, 2}, Color::White(), {0, 0}});
    list.AddTriangle(v0, v1, v2);
  }
  list.BeginItem(5, 0, &a);  // an item left empty draws nothing
  RecordingDevice device;
  list.Submit(device);
  // Expected: order −1 first (item 1); then depth 9 (2), depth 5 in insertion order
  // (0 then 3), depth 1 (4). Items 2 and 0 share texture a and become one call.
  ASSERT_EQ(device.calls.size(), 4u);
  auto firstX = [&](size_t call, size_t triangle) {
    const auto& c = device.calls[call];
    return c.vertices[static_cast<size_t>(c.indices[triangle * 3])].position.x;
  };
  EXPECT_EQ(device.calls[0].texture, &b);
  EXPECT_EQ(firstX(0, 0), 1);
  EXPECT_EQ(device.calls[1].texture, &a);
  ASSERT_EQ(device.calls[1].triangles(), 2u);
  EXPECT_EQ(firstX(1, 0), 2);
  EXPECT_EQ(firstX(1, 1), 0);
  EXPECT_EQ(firstX(2, 0), 3);
  EXPECT_EQ(firstX(3, 0), 4);
  for (const auto& c : device.calls) {
    for (int i : c.indices) ASSERT_LT(static_cast<size_t>(i), c.vertices.size());
  }
}

TEST_F(RenderTest, BoundsFollowScaleAndRotation) {
  // The game reads a disc's radius as the half-size of its bounds along x.
  DiscRenderer& disc = Add<DiscRenderer>("Disc", Vec3(1, 0.5f, 2));
  disc.SetRadius(0.5f);
  disc.SetHeight(0.2f);
  disc.transform().SetLocalScale(Vec3(0.8f, 1, 0.8f));
  Bounds b = disc.bounds();
  EXPECT_NEAR(b.extents.x, 0.4f, kEps);
  EXPECT_NEAR(b.extents.y, 0.1f, kEps);
  EXPECT_NEAR(b.center.z, 2.0f, kEps);

  // A wall 4 long along x turned 90° about y spans z instead.
  QuadRenderer& wall = Add<QuadRenderer>("Wall", Vec3(0));
  wall.SetSize(Vec2(4, 1));
  wall.transform().SetEulerAngles(Vec3(0, 90, 0));
  EXPECT_NEAR(wall.bounds().extents.x, 0.5f, kEps);
  EXPECT_NEAR(wall.bounds().extents.z, 2.0f, kEps);

  LineRenderer& line = Add<LineRenderer>("Line", Vec3(0));
  line.SetWidth(0.2f);
  line.SetPositions(std::vector<Vec3>{Vec3(-1, 0, 0), Vec3(3, 0, 1)});
  EXPECT_NEAR(line.bounds().min().x, -1.1f, kEps);
  EXPECT_NEAR(line.bounds().max().z, 1.1f, kEps);
}

TEST_F(RenderTest, QuadsAreCutOnlyAsFinelyAsTheirPerspectiveNeeds) {
  Camera& camera = TopDown();
  QuadRenderer& board = Add<QuadRenderer>("Board", Vec3(0));
  board.SetSize(Vec2(8, 8));
  board.SetSubdivisions(16);
  // Square to the camera: one cell, exactly covering 8 units at 5 pixels per unit.
  RecordingDevice flat = Draw();
  ASSERT_EQ(flat.triangles(), 2u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& v : flat.calls[0].vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  EXPECT_NEAR(minX, 80.0f, kEps);
  EXPECT_NEAR(maxX, 120.0f, kEps);

  // Seen at a slant, the depth changes across the board and the grid is used.
  camera.transform().SetPosition(Vec3(0, 6, -8));
  camera.transform().SetEulerAngles(Vec3(35, 0, 0));
  const size_t slanted = Draw().triangles();
  EXPECT_GT(slanted, 2u);
  EXPECT_LE(slanted, 2u * 16 * 16);

  // Standing on the board with the camera inside it: the cells behind are left out.
  camera.transform().SetPosition(Vec3(0, 0.5f, 0));
  camera.transform().SetEulerAngles(Vec3(10, 0, 0));
  const size_t inside = Draw().triangles();
  EXPECT_GT(inside, 0u);
  EXPECT_LT(inside, 2u * 16 * 16);
}

TEST_F(RenderTest, DiscRimShowsOnlyWhereTheCameraCanSeeIt) {
  Camera& camera = TopDown();
  DiscRenderer& disc = Add<DiscRenderer>("Disc", Vec3(0, 0.1f, 0));
  disc.SetHeight(0.2f);
  disc.SetSegments(16);
  disc.sideMaterial().color = Color::Red();
  // Straight above the centre no side faces the eye: only the 16-triangle top fan.
  RecordingDevice above = Draw();
  EXPECT_EQ(above.triangles(), 16u);

  // From the side and above, the near half of the rim shows and is drawn before the top.
  camera.transform().SetPosition(Vec3(0, 3, -6));
  camera.transform().LookAt(Vec3(0));
  RecordingDevice side = Draw();
  ASSERT_EQ(side.calls.size(), 1u);  // rim and top share "no texture": one call
  const auto& call = side.calls[0];
  const size_t rimTriangles = call.triangles() - 16;
  EXPECT_GT(rimTriangles, 0u);
  EXPECT_LE(rimTriangles, 2u * 9);  // at most about half of the 16 facets, two triangles each
  // The rim's colour is shaded red; the top is white and comes last.
  EXPECT_GT(call.vertices.front().color.r, 0.3f);
  EXPECT_EQ(call.vertices.front().color.g, 0.0f);
  EXPECT_EQ(call.vertices.back().color, Color::White());
}

TEST_F(RenderTest, LineWidthIsInWorldUnitsWithAOnePixelFloor) {
  TopDown();
  LineRenderer& line = Add<LineRenderer>("Line", Vec3(0));
  line.SetPositions(std::vector<Vec3>{Vec3(-4, 0, 0), Vec3(0, 0, 0), Vec3(4, 0, 0)});
  struct Case {
    float width, expectedPixels;
  };
  for (Case k : {Case{0.6f, 3.0f}, Case{0.02f, 1.0f}}) {
    line.SetWidth(k.width);
    RecordingDevice d = Draw();
    ASSERT_EQ(d.calls.size(), 1u);
    ASSERT_EQ(d.triangles(), 4u);  // two segments, no caps
    float top = 1e9f, bottom = -1e9f;
    for (const Vertex& v : d.calls[0].vertices) {
      top = std::min(top, v.position.y);
      bottom = std::max(bottom, v.position.y);
    }
    EXPECT_NEAR(bottom - top, k.expectedPixels, kEps) << k.width;
  }
  // Round caps add a fan at each end; a single point, or none, draws nothing.
  line.SetCapVertices(4);
  EXPECT_EQ(Draw().triangles(), 4u + 2 * 5);
  line.SetPositionCount(1);
  EXPECT_EQ(Draw().triangles(), 0u);
  line.SetPositionCount(0);
  EXPECT_EQ(Draw().triangles(), 0u);
}

TEST_F(RenderTest, LinePointsRepeatedOrBehindTheCameraAreSkipped) {
  TopDown();
  LineRenderer& line = Add<LineRenderer>("Line", Vec3(0));
  line.SetWidth(0.2f);
  // A repeated point would give a segment without a direction; one above the camera
  // cannot be projected. Both drop out and the rest still draws without NaNs.
  line.SetPositions(std::vector<Vec3>{Vec3(-2, 0, 0), Vec3(-2, 0, 0), Vec3(0, 20, 0), Vec3(2, 0, 1)});
  RecordingDevice d = Draw();
  ASSERT_EQ(d.triangles(), 2u);
  for (const Vertex& v : d.calls[0].vertices) {
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }
}

TEST_F(RenderTest, TrailEmitsAlongTheMoveAndFades) {
  TopDown();
  ParticleTrail& trail = Add<ParticleTrail>("Trail", Vec3(0));
  trail.SetSpacing(0.1f);
  trail.SetLifetime(0.5f);
  trail.SetColors({Color::White(), Color::Red().WithAlpha(0)});
  engine_.Frame(0.0);  // Start
  trail.Play();
  trail.transform().SetPosition(Vec3(1, 0, 0));
  engine_.Frame(0.1);
  EXPECT_EQ(trail.particleCount(), 10);
  EXPECT_EQ(Draw().triangles(), 20u);

  // Stopped, the dots age away: gone once their lifetime has passed.
  trail.Stop();
  trail.transform().SetPosition(Vec3(2, 0, 0));
  engine_.Frame(0.3);
  EXPECT_EQ(trail.particleCount(), 10);
  engine_.Frame(0.3);
  EXPECT_EQ(trail.particleCount(), 0);

  // Halfway through its life a dot is halfway between the colour keys.
  Color mid = trail.ColorAt(0.5f);
  EXPECT_NEAR(mid.g, 0.5f, kEps);
  EXPECT_NEAR(mid.a, 0.5f, kEps);
  trail.Play();
  trail.transform().SetPosition(Vec3(3, 0, 0));
  engine_.Frame(0.1);
  trail.Clear();
  EXPECT_EQ(trail.particleCount(), 0);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndSelectLayers) {
  Camera& back = TopDown();
  back.SetBackgroundColor(Color::Green());
  back.SetCullingMask(1u << 0);
  Camera& front = TopDown();
  front.SetDepth(1);
  front.SetClearFlags(Camera::ClearFlags::Nothing);
  front.SetCullingMask(1u << 3);

  SpriteRenderer& board = Add<SpriteRenderer>("Board", Vec3(0));
  SpriteRenderer& overlay = Add<SpriteRenderer>("Overlay", Vec3(0));
  overlay.SetLayer(3);
  overlay.material().color = Color::Red();
  RecordingDevice d = Draw();
  ASSERT_EQ(d.clears.size(), 1u);
  EXPECT_EQ(d.clears[0], Color::Green());
  ASSERT_EQ(d.calls.size(), 2u);
  EXPECT_EQ(d.calls[0].vertices[0].color, Color::White());  // the board, by the back camera
  EXPECT_EQ(d.calls[1].vertices[0].color, Color::Red());    // the overlay, on top

  // Hidden renderers and inactive objects draw nothing; no camera still clears.
  board.SetEnabled(false);
  overlay.gameObject().SetActive(false);
  EXPECT_TRUE(Draw().calls.empty());
  back.gameObject().SetActive(false);
  front.gameObject().SetActive(false);
  RecordingDevice none = Draw();
  EXPECT_EQ(none.clears.size(), 1u);
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace engine
