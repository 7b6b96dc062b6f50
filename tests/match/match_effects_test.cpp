// What the controller lays over the board: returned discs with their ring, the rings over
// pocketed discs (placed over the disc, sized to it, growing and fading away) and the
// points popups (appear, hold, disappear, longer with the multiplier badge).
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "match/points_text_script.h"
#include "match/wave_effect_script.h"
#include "match_test_support.h"

namespace match::testing {
namespace {

class Effects : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine.input().SetScreenSize({720, 1280});
    engine::GameObject& cam = engine::GameObject::Create("MainCamera");
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().SetEulerAngles({90, 0, 0});
    camera = &cam.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10.0f);  // 64 pixels per unit
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas("Canvas");
    engine::ui::RectTransform& rootRect = engine::ui::CreateRect(
        "UIRoot", canvas.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    rootRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    carrom().refs.camera = camera;
    carrom().refs.canvas = &canvas;
    carrom().refs.uiRoot = &rootRect.transform();
    uiRoot = &rootRect.transform();
    engine.Frame(0.0);
  }

  template <typename T>
  std::vector<T*> Spawned() const {
    std::vector<T*> found;
    for (engine::Transform* child : uiRoot->children()) {
      if (child->gameObject().IsDestroyed()) continue;
      if (T* t = child->gameObject().GetComponent<T>()) found.push_back(t);
    }
    return found;
  }

  engine::Camera* camera = nullptr;
  engine::Transform* uiRoot = nullptr;
};

TEST_F(Effects, AReturnedDiscComesBackAtRestOnAFreeSpotWithARing) {
  Body& queen = *scene.board.queen;
  queen.SetIsPotted(true);
  queen.SetVisible(false);
  carrom().PutTheDiscBack(queen);  // the rack stands round the centre, which is free
  EXPECT_FALSE(queen.IsPotted());
  EXPECT_TRUE(queen.Visible());
  EXPECT_EQ(queen.Velocity(), physics::FixVector3());
  EXPECT_EQ(queen.Position(), queen.OriginalPosition());
  EXPECT_EQ(Spawned<WaveEffectScript>().size(), 1u);

  Body& white = Free(DiscType::White);
  white.SetIsPotted(true);
  carrom().PutTheDiscBack(white);  // now the centre is taken
  EXPECT_NE(white.Position(), queen.OriginalPosition());
  for (const Body* d : board().Discs) {
    if (d == &white || d->Type == DiscType::Striker) continue;
    EXPECT_GE(glm::length(d->Position().ToVector3() - white.Position().ToVector3()),
              2.0f * white.Radius().ToFloat() - 1e-5f);
  }
}

// The board's worker must not step between the un-pot and the move: it would find the
// disc in play at its pocket's mouth. Another thread tries the body lock while the disc
// is being placed; it must find it held.
TEST_F(Effects, AReturnedDiscIsPutBackUnderOneHoldOfTheBodyLock) {
  Body& white = Free(DiscType::White);
  white.SetIsPotted(true);
  std::recursive_mutex* bodies = board().LockBodies().mutex();
  int tries = 0;
  int freeTries = 0;
  engine::Subscription placed = white.OnPositionUpdatedEvent.Subscribe([&](engine::Vec3) {
    std::thread worker([&] {
      ++tries;
      if (bodies->try_lock()) {
        ++freeTries;
        bodies->unlock();
      }
    });
    worker.join();
  });
  carrom().PutTheDiscBack(white);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(freeTries, 0);
  EXPECT_FALSE(white.IsPotted());
  // Released afterwards.
  std::thread after([&] {
    if (bodies->try_lock()) {
      ++freeTries;
      bodies->unlock();
    }
  });
  after.join();
  EXPECT_EQ(freeTries, 1);
}

TEST_F(Effects, ARingCoversItsDiscThenGrowsFadesAndGoesAway) {
  Body& disc = Free(DiscType::Black);
  carrom().AddWave(disc, board(), true, 1.5f);
  std::vector<WaveEffectScript*> rings = Spawned<WaveEffectScript>();
  ASSERT_EQ(rings.size(), 1u);
  WaveEffectScript& ring = *rings[0];
  EXPECT_EQ(ring.color(), carrom().refs.WaveWrongColor);
  EXPECT_EQ(ring.ScaleLimit(), CarromManager::kWaveScaleLimit);
  // Centred over the disc, its side the screen diagonal of the disc's drawn box.
  const engine::Vec3 screen = camera->WorldToScreenPoint(disc.Position().ToVector3());
  auto& rect = *ring.gameObject().GetComponent<engine::ui::RectTransform>();
  EXPECT_NEAR(rect.anchoredPosition().x, screen.x - 360.0f, 0.5f);
  EXPECT_NEAR(rect.anchoredPosition().y, screen.y - 640.0f, 0.5f);
  const float diameterPixels = 2.0f * disc.Radius().ToFloat() * 64.0f;
  EXPECT_GT(rect.sizeDelta().x, diameterPixels);

  Seconds(1.0f);
  ASSERT_EQ(Spawned<WaveEffectScript>().size(), 1u);
  EXPECT_GT(ring.Scale(), WaveEffectScript::kStartScale);
  EXPECT_LT(ring.Alpha(), 0.5f);
  Seconds(0.5f);
  EXPECT_TRUE(Spawned<WaveEffectScript>().empty());
}

TEST_F(Effects, APopupHoldsLongerWithTheMultiplierBadge) {
  Body& disc = Free(DiscType::White);
  carrom().AddPointsTextPopup(disc, "+20", board(), 1, false, false, 1.0f);
  carrom().AddPointsTextPopup(disc, "x2", board(), 2, true, false, 1.0f);
  std::vector<PointsTextScript*> popups = Spawned<PointsTextScript>();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]->text(), "+20");
  EXPECT_EQ(popups[0]->Alpha(), 0.0f);  // shown from nothing
  EXPECT_EQ(popups[0]->Scale(), 0.0f);
  EXPECT_TRUE(popups[1]->MultiplierImage->activeSelf());

  Seconds(1.0f);
  EXPECT_EQ(Spawned<PointsTextScript>().size(), 2u);
  EXPECT_GT(popups[0]->Alpha(), 0.8f);  // faded in while it grew
  Seconds(1.0f);
  EXPECT_EQ(Spawned<PointsTextScript>().size(), 1u);  // the plain one has gone
  Seconds(1.5f);
  EXPECT_TRUE(Spawned<PointsTextScript>().empty());
}

TEST_F(Effects, AMultiplierResetPopupSitsOnTheCentreWithoutTheGrowIn) {
  Body& disc = Free(DiscType::White);
  carrom().AddPointsTextPopup(disc, "x1", board(), 0, false, true, 1.0f);
  std::vector<PointsTextScript*> popups = Spawned<PointsTextScript>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->Scale(), 1.0f);
  auto& rect = *popups[0]->gameObject().GetComponent<engine::ui::RectTransform>();
  const engine::Vec3 centre = camera->WorldToScreenPoint(board().OriginalPosition());
  EXPECT_NEAR(rect.anchoredPosition().x, centre.x - 360.0f, 0.5f);
  EXPECT_NEAR(rect.anchoredPosition().y, centre.y - 640.0f, 0.5f);
}

TEST_F(Effects, NothingIsSpawnedWithoutACamera) {
  carrom().refs.camera = nullptr;
  carrom().AddWave(Free(DiscType::White), board(), false, 1.0f);
  carrom().AddPointsTextPopup(Free(DiscType::White), "+1", board(), 0, false, false, 1.0f);
  EXPECT_TRUE(uiRoot->children().empty());
}

}  // namespace
}  // namespace match::testing
