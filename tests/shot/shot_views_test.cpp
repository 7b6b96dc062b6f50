/*
 * Checks that the objects which draw the aim copy the state held by the arrow script, and that
 * trail colours set on the striker reach a real particle trail. The fixture adds an ArrowLinesView
 * to the shared rig, with one LineRenderer for each of four lines and an object for the ghost.
 * Nothing is copied until Refresh is called, so a test changes the arrow, refreshes, then compares
 * both sides.
 */
#include "shot/shot_views.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "shot_test_scene.h"

namespace shot {
namespace {

using testing::ShotTest;

class Views : public ShotTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first: it creates the rig whose arrow the view is given below.
    ShotTest::SetUp();
    engine::GameObject& holder = engine::GameObject::Create("ArrowLines");
    view = &holder.AddComponent<ArrowLinesView>();
    view->arrow = rig->arrow;
    view->ownLine = &engine::GameObject::Create("Own").AddComponent<engine::LineRenderer>();
    view->pathLine = &engine::GameObject::Create("Path").AddComponent<engine::LineRenderer>();
    view->strikerAngleLine =
        &engine::GameObject::Create("StrikerAngle").AddComponent<engine::LineRenderer>();
    view->discAngleLine =
        &engine::GameObject::Create("DiscAngle").AddComponent<engine::LineRenderer>();
    view->ghost = &engine::GameObject::Create("Ghost");
  }
  ArrowLinesView* view = nullptr;
};

TEST_F(Views, TheRenderersFollowTheArrowAndHideWithIt) {
  // Seat 0 aims through the rack: path, ghost and both after-contact lines are drawn.
  view->Refresh();
  const ArrowScript& arrow = *rig->arrow;
  ASSERT_TRUE(arrow.DiscAngleLineRenderer.shown);
  for (auto [renderer, line] : {std::pair{view->ownLine, &arrow.lineRenderer},
                                {view->pathLine, &arrow.StrikerLineRenderer},
                                {view->strikerAngleLine, &arrow.StrikerAngleLineRenderer},
                                {view->discAngleLine, &arrow.DiscAngleLineRenderer}}) {
    EXPECT_TRUE(renderer->enabled());
    // Stops the test before index 1 is read from a renderer that was given fewer than two points.
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_EQ(renderer->GetPosition(1), line->points[1]);
  }
  EXPECT_TRUE(view->ghost->activeSelf());
  EXPECT_EQ(view->ghost->transform().position(), arrow.SphereProjectionRenderer.position);

  rig->arrow->SetEnabled(false);
  // The renderers were on after the first Refresh, so this one has to turn them off; hidden lines
  // here cannot be ones that never came on.
  view->Refresh();
  EXPECT_FALSE(view->ownLine->enabled());
  EXPECT_FALSE(view->pathLine->enabled());
  EXPECT_FALSE(view->discAngleLine->enabled());
  EXPECT_FALSE(view->ghost->activeSelf());
}

TEST_F(Views, TrailColoursReachTheParticleTrailWithoutChangingItsKeyCount) {
  engine::ParticleTrail& particles =
      rig->scene.striker->gameObject().AddComponent<engine::ParticleTrail>();
  ParticleTrailEffect trail(particles);
  rig->striker->particleSystem = &trail;
  const std::size_t keys = particles.colors().size();
  // With at least two keys, the single colour set below is shorter than the trail's list, so a
  // trail resized to fit it would fail the count check.
  ASSERT_GE(keys, 2u);
  const engine::Color gold{1.0f, 0.8f, 0.1f, 1.0f};
  rig->striker->SetTrailColors({gold});
  EXPECT_EQ(particles.colors().size(), keys);
  EXPECT_EQ(particles.colors()[0], gold);
  rig->striker->IsTrail = true;
  rig->striker->ShowTrail();
  EXPECT_TRUE(particles.isPlaying());
}

}  // namespace
}  // namespace shot
