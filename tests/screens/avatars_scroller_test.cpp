// The waiting screen's strip of pictures: both pictures run along the axis at 1500 units a
// second and wrap around the window, so one is always in view and they stay a size apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "screens/avatars_scroller_script.h"

namespace screens {
namespace {

struct Strip {
  engine::Engine engine;
  AvatarsScrollerScript* scroller = nullptr;
  std::vector<engine::ui::SpritePtr> sprites{std::make_shared<engine::ui::Sprite>(),
                                             std::make_shared<engine::ui::Sprite>()};

  Strip(bool vertical, float dir) {
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas("Canvas");
    engine::ui::RectTransform& rt =
        engine::ui::CreateRect("Scroller", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {200, 300});
    scroller = &rt.gameObject().AddComponent<AvatarsScrollerScript>();
    scroller->sprites = sprites;
    scroller->IsVertical = vertical;
    scroller->Dir = dir;
    engine.Frame(0.0);  // Start: the two pictures
  }
  engine::Vec2 At(std::size_t i) const {
    return engine::ui::RectOf(*scroller->images()[i]).anchoredPosition();
  }
  /// One frame of exactly `steps` fixed steps.
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(0.02);
  }
};

TEST(AvatarsScrollerTest, PicturesRunUpAndWrapBelowWithANewPicture) {
  Strip run(true, 1.0f);
  ASSERT_NE(run.scroller->images()[0], nullptr);
  EXPECT_EQ(run.At(0), engine::Vec2(0, 0));
  EXPECT_EQ(run.At(1), engine::Vec2(0, -300));
  run.Steps(5);  // 30 units a step
  EXPECT_NEAR(run.At(0).y, 150, 1e-3);
  EXPECT_NEAR(run.At(1).y, -150, 1e-3);
  run.Steps(6);  // the first passes one height above and jumps below
  EXPECT_NEAR(run.At(0).y, -300, 1e-3);
  EXPECT_NEAR(run.At(1).y, 30, 1e-3);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& s = run.scroller->images()[i]->sprite();
    EXPECT_NE(std::find(run.sprites.begin(), run.sprites.end(), s), run.sprites.end());
  }
  // However long it runs, one picture covers the middle of the window.
  for (int k = 0; k < 200; ++k) {
    run.Steps(1);
    EXPECT_TRUE(std::fabs(run.At(0).y) <= 150 + 30 || std::fabs(run.At(1).y) <= 150 + 30) << k;
  }
}

TEST(AvatarsScrollerTest, DownwardAndSidewaysRunsWrapToo) {
  Strip down(true, -1.0f);
  down.Steps(1);
  EXPECT_NEAR(down.At(1).y, 300, 1e-3);  // more than a height below: one height above
  EXPECT_NEAR(down.At(0).y, -30, 1e-3);

  Strip side(false, 1.0f);
  EXPECT_EQ(side.At(1), engine::Vec2(-200, 0));
  side.Steps(7);  // 210 > one width: back one width to the left
  EXPECT_NEAR(side.At(0).x, -200, 1e-3);
  EXPECT_NEAR(side.At(1).x, 10, 1e-3);
}

}  // namespace
}  // namespace screens
