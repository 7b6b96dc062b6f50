// Camera projections and ray casts against values worked out by hand for a camera that
// looks straight down at the board and for one that looks at it from an angle.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/box_collider.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { engine_.input().SetScreenSize(Vec2(200, 100)); }

  // 10 units above the origin looking down; screen up is world +z, right is +x.
  Camera& TopDown(float fov = 90.0f) {
    GameObject& o = GameObject::Create("Top");
    o.transform().SetPosition(Vec3(0, 10, 0));
    o.transform().SetEulerAngles(Vec3(90, 0, 0));
    Camera& c = o.AddComponent<Camera>();
    c.SetFieldOfView(fov);
    c.SetNearClipPlane(1.0f);
    return c;
  }

  // At (0, 5, -5), pitched down 45 degrees: it looks at the origin from the near side.
  Camera& Angled() {
    GameObject& o = GameObject::Create("Angled");
    o.transform().SetPosition(Vec3(0, 5, -5));
    o.transform().SetEulerAngles(Vec3(45, 0, 0));
    Camera& c = o.AddComponent<Camera>();
    c.SetFieldOfView(90.0f);
    c.SetNearClipPlane(0.5f);
    return c;
  }

  BoxCollider& Box(Vec3 position, Vec3 size) {
    GameObject& o = GameObject::Create("Box");
    o.transform().SetPosition(position);
    BoxCollider& b = o.AddComponent<BoxCollider>();
    b.SetSize(size);
    return b;
  }

  Engine engine_;
};

TEST_F(CameraTest, TopDownPerspectiveMapsBoardPointsToHandComputedPixels) {
  Camera& c = TopDown();
  // Half the view is 10·tan 45° = 10 units high and 20 wide (aspect 2) at depth 10.
  struct Case {
    Vec3 world, screen;
  };
  const Case cases[] = {
      {{0, 0, 0}, {100, 50, 10}},
      {{5, 0, 0}, {125, 50, 10}},    // 5 of 20 half-width units to the right
      {{0, 0, 5}, {100, 75, 10}},    // +z is up on the screen
      {{-20, 0, -10}, {0, 0, 10}},   // the bottom-left corner
      {{4, 5, 2}, {140, 70, 5}},     // raised halfway up: 4 of 10 half-width units at depth 5
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.world.x << "," << k.world.y << "," << k.world.z);
    ExpectNear(c.WorldToScreenPoint(k.world), k.screen);
    ExpectNear(c.ScreenToWorldPoint(k.screen), k.world);
    ExpectNear(c.WorldToViewportPoint(k.world), Vec3(k.screen.x / 200, k.screen.y / 100, k.screen.z));
    ExpectNear(c.ViewportToWorldPoint(Vec3(k.screen.x / 200, k.screen.y / 100, k.screen.z)), k.world);
  }
  EXPECT_NEAR(c.PixelsPerUnitAt(10), 5.0f, kEps);  // 100 pixels over 20 units
}

TEST_F(CameraTest, AngledCameraRoundTripsAtTheSameDepth) {
  Camera& c = Angled();
  // The origin is straight ahead at distance 5·√2.
  ExpectNear(c.WorldToScreenPoint(Vec3(0)), Vec3(100, 50, 5 * std::sqrt(2.0f)));
  // (0, 0, 5) is 10 ahead along z and 5 down from the eye; with forward (0, −√½, √½) and
  // up (0, √½, √½) that is depth 15·√½ and height 5·√½ in view space.
  const float s = std::sqrt(0.5f);
  const float depth = 10 * s + 5 * s, up = 10 * s - 5 * s;
  ExpectNear(c.WorldToScreenPoint(Vec3(0, 0, 5)), Vec3(100, 50 + 50 * up / depth, depth));
  for (Vec3 p : {Vec3(1, 0, 1), Vec3(-3, 0.5f, 2), Vec3(2.5f, 0, -2)}) {
    ExpectNear(c.ScreenToWorldPoint(c.WorldToScreenPoint(p)), p);
  }
}

TEST_F(CameraTest, OrthographicScalesEvenlyAtEveryDepth) {
  Camera& c = TopDown();
  c.SetOrthographic(true);
  c.SetOrthographicSize(5);  // 10 units high, 20 wide
  ExpectNear(c.WorldToScreenPoint(Vec3(5, 0, 2.5f)), Vec3(150, 75, 10));
  ExpectNear(c.WorldToScreenPoint(Vec3(5, 8, 2.5f)), Vec3(150, 75, 2));
  ExpectNear(c.ScreenToWorldPoint(Vec3(150, 75, 2)), Vec3(5, 8, 2.5f));
  EXPECT_NEAR(c.PixelsPerUnitAt(1), 10.0f, kEps);
  Ray r = c.ScreenPointToRay(Vec3(150, 75, 0));
  ExpectNear(r.direction, Vec3(0, -1, 0));
  ExpectNear(r.origin, Vec3(5, 9, 2.5f));
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  Camera& c = TopDown();
  Ray centre = c.ScreenPointToRay(Vec3(100, 50, 0));
  ExpectNear(centre.origin, Vec3(0, 9, 0));
  ExpectNear(centre.direction, Vec3(0, -1, 0));
  // Through the top-right corner: towards (20, 0, 10) from the eye.
  Ray corner = c.ScreenPointToRay(Vec3(200, 100, 0));
  ExpectNear(corner.direction, glm::normalize(Vec3(20, -10, 10)));
  ExpectNear(corner.origin, Vec3(2, 9, 1));
}

TEST_F(CameraTest, RaycastReturnsTheNearestHitWithinTheLength) {
  Camera& c = Angled();
  Box(Vec3(0), Vec3(10, 0.2f, 10));  // the board, its top at y = 0.1
  Ray ray = c.ScreenPointToRay(Vec3(100, 50, 0));
  RaycastHit hit;
  ASSERT_TRUE(Raycast(engine_, ray, 100, hit));
  // Along (0, −√½, √½) from the eye, y = 0.1 is reached 4.9·√2 from (0, 5, −5).
  ExpectNear(hit.point, Vec3(0, 0.1f, -0.1f));
  ExpectNear(hit.normal, Vec3(0, 1, 0));
  EXPECT_NEAR(hit.distance, 4.9f * std::sqrt(2.0f) - 0.5f, kEps);

  // A nearer box on the same ray wins; shortening the ray below both finds nothing.
  BoxCollider& knob = Box(Vec3(0, 2, -3), Vec3(1, 1, 1));
  ASSERT_TRUE(Raycast(engine_, ray, 100, hit));
  EXPECT_EQ(hit.collider, &knob);
  ExpectNear(hit.point, Vec3(0, 2.5f, -2.5f));
  RaycastHit untouched;
  untouched.distance = -1;
  EXPECT_FALSE(Raycast(engine_, ray, 2.0f, untouched));
  EXPECT_EQ(untouched.distance, -1);

  // A switched-off collider is not hit.
  knob.SetEnabled(false);
  ASSERT_TRUE(Raycast(engine_, ray, 100, hit));
  EXPECT_NE(hit.collider, &knob);
}

TEST_F(CameraTest, BoxColliderFollowsRotationAndScaleOfItsObject) {
  // A 1 x 1 x 1 box scaled to 4 wide along its local x, then turned 90° about y, so it
  // spans world z from −2 to 2 and x from −0.5 to 0.5.
  BoxCollider& b = Box(Vec3(0), Vec3(1));
  b.transform().SetLocalScale(Vec3(4, 1, 1));
  b.transform().SetEulerAngles(Vec3(0, 90, 0));
  RaycastHit hit;
  ASSERT_TRUE(b.Raycast(Ray{Vec3(0, 0, -10), Vec3(0, 0, 1)}, 100, hit));
  EXPECT_NEAR(hit.distance, 8.0f, kEps);
  ExpectNear(hit.normal, Vec3(0, 0, -1));
  ASSERT_TRUE(b.Raycast(Ray{Vec3(-10, 0, 1.9f), Vec3(1, 0, 0)}, 100, hit));
  EXPECT_NEAR(hit.distance, 9.5f, kEps);
  // From inside, the hit is where the ray leaves; behind the ray there is no hit.
  ASSERT_TRUE(b.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, 100, hit));
  EXPECT_NEAR(hit.distance, 2.0f, kEps);
  EXPECT_FALSE(b.Raycast(Ray{Vec3(0, 0, 5), Vec3(0, 0, 1)}, 100, hit));
}

TEST_F(CameraTest, MainIsTheActiveCameraThatDrawsFirst) {
  EXPECT_EQ(Camera::main(engine_), nullptr);
  Camera& top = TopDown();
  Camera& angled = Angled();
  angled.SetDepth(-1);
  EXPECT_EQ(Camera::main(engine_), &angled);
  angled.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(engine_), &top);
}

}  // namespace
}  // namespace engine
