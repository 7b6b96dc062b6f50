// The menus' particles as the screens build them: they play while a screen with the
// header shows and are gone on one without, they drift up over time, they lie over the
// backdrop and under the panels, and they never draw from the game's seeded random numbers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/menu_particles_script.h"
#include "screens/screens_test_support.h"

namespace screens {
namespace {

class MenuParticlesTest : public testing::ScreensScene {
 protected:
  MenuParticlesTest() {
    services.particles = nullptr;  // the builder's own effect
    Build();
    effect = dynamic_cast<MenuParticlesScript*>(manager->services().particles);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0 / 60);
  }
  // The heights (anchor fractions) of the lights drawn now.
  std::vector<float> Heights() const {
    std::vector<float> out;
    for (engine::Transform* child : effect->transform().children()) {
      const auto* image = child->gameObject().GetComponent<engine::ui::Image>();
      const auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>();
      if (image != nullptr && rect != nullptr && image->color().a > 0.0f)
        out.push_back(rect->anchorMin().y);
    }
    return out;
  }

  MenuParticlesScript* effect = nullptr;
};

TEST_F(MenuParticlesTest, PlayWithTheHeaderAndAreClearedWithoutIt) {
  ASSERT_NE(effect, nullptr) << "the screens build their particles when none is given";
  // The login screen has no header.
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(effect->ShownCount(), 0);

  manager->ShowScreen(names::LOBBY_SCREEN);
  Run(0.5);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_GT(effect->ShownCount(), MenuParticlesScript::kCount / 2) << "a full field at once";

  manager->ShowScreen(names::WAIT_SCREEN);
  Run(0.1);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(effect->ShownCount(), 0);
  EXPECT_FALSE(effect->gameObject().activeInHierarchy()) << "nothing left drawn";

  manager->ShowScreen(names::MODE_SCREEN);
  Run(0.1);
  EXPECT_TRUE(effect->IsPlaying()) << "plays again with the next header";
}

TEST_F(MenuParticlesTest, LightsDriftUpAndMoveOnToANewScreenWithoutRestarting) {
  manager->ShowScreen(names::LOBBY_SCREEN);
  Run(0.1);
  const std::vector<float> before = Heights();
  // Another screen with the header keeps the field where it is.
  manager->ShowScreen(names::TABLE_SELECTION_SCREEN);
  EXPECT_EQ(Heights(), before);
  Run(3.0);
  const std::vector<float> after = Heights();
  ASSERT_EQ(after.size(), before.size());
  int risen = 0;
  for (std::size_t i = 0; i < after.size(); ++i) risen += after[i] > before[i] ? 1 : 0;
  EXPECT_GT(risen, static_cast<int>(after.size()) * 3 / 4) << "most rose (the rest started over)";
}

TEST_F(MenuParticlesTest, LieOverTheBackdropAndUnderEveryPanel) {
  const int layer = effect->transform().GetSiblingIndex();
  EXPECT_GT(layer, manager->BG->transform().GetSiblingIndex());
  for (BaseScreen* panel : manager->ScreensArray)
    EXPECT_LT(layer, panel->transform().GetSiblingIndex()) << panel->gameObject().name();
}

TEST_F(MenuParticlesTest, NeverTakeTheGamesRandomDraws) {
  engine::Random reference;  // the engine's sequence, untouched
  reference.InitState(7);
  engine.random().InitState(7);
  manager->ShowScreen(names::LOBBY_SCREEN);
  Run(40.0);  // long enough for every light to have started over
  EXPECT_EQ(engine.random().NextU32(), reference.NextU32());
}

}  // namespace
}  // namespace screens
