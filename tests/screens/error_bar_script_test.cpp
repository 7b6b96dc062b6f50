// The error bar: each key's text, the fade in, the three-second hold once opaque, the fade
// out that ends with the bar switched off, and a new key restarting everything.
#include "screens/error_bar_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

class ErrorBarTest : public testing::DisplayScene {
 protected:
  ErrorBarTest() {
    engine::GameObject& object = engine::GameObject::Create("ErrorBar", &Root());
    object.AddComponent<engine::ui::RectTransform>();
    bar = &object.AddComponent<ErrorBarScript>();
    bar->BG = &Element<engine::ui::Image>("BG", 0, 0, 600, 80, &object.transform());
    bar->ErrorText = &Element<engine::ui::Text>("Text", 0, 0, 600, 80, &object.transform());
  }
  float BgAlpha() const { return bar->BG->color().a; }
  bool Active() const { return bar->gameObject().activeSelf(); }

  ErrorBarScript* bar = nullptr;
};

TEST_F(ErrorBarTest, IsHiddenUntilAKeyArrives) {
  EXPECT_FALSE(Active());
}

TEST_F(ErrorBarTest, EachKeyShowsItsText) {
  const struct {
    std::string_view key;
    std::string text;
  } cases[] = {
      {"QueenNotAllowed", "Pot atleast 1 disc before potting the 'Queen'"},
      {"QueenOnScreen", "Pot the 'Queen' before your last disc"},
      {"SomethingElse", ""},
  };
  for (const auto& c : cases) {
    bar->SetError(c.key);
    EXPECT_TRUE(Active()) << c.key;
    EXPECT_EQ(bar->ErrorText->text(), c.text) << c.key;
  }
}

TEST_F(ErrorBarTest, FadesInHoldsThreeSecondsFadesOutAndSwitchesOff) {
  bar->SetError(ErrorBarScript::QueenOnScreen);
  EXPECT_EQ(BgAlpha(), 0.0f);
  EXPECT_EQ(bar->ErrorText->color().a, 0.0f);
  Run(0.2);
  EXPECT_GT(BgAlpha(), 0.3f);
  EXPECT_LT(BgAlpha(), 0.95f);
  // About 0.6 s to become opaque, then the hold of 3 s.
  Run(3.2);
  EXPECT_TRUE(bar->IsShowing());
  EXPECT_GT(BgAlpha(), 0.95f);
  EXPECT_GT(bar->ErrorText->color().a, 0.95f);
  Run(0.3);
  EXPECT_FALSE(bar->IsShowing());
  EXPECT_TRUE(Active());  // still fading out
  Run(1.0);
  EXPECT_FALSE(Active());
  EXPECT_LE(BgAlpha(), 0.05f);
}

TEST_F(ErrorBarTest, ASecondKeyRestartsTheFadeAndTheHold) {
  bar->SetError(ErrorBarScript::QueenNotAllowed);
  Run(2.0);
  ASSERT_GT(BgAlpha(), 0.95f);
  bar->SetError(ErrorBarScript::QueenOnScreen);
  EXPECT_EQ(BgAlpha(), 0.0f);
  EXPECT_EQ(bar->ErrorText->text(), ErrorBarScript::QueenOnScreenString);
  // The first key's hold would have ended 3.6 s after it; the second holds on.
  Run(3.2);
  EXPECT_TRUE(bar->IsShowing());
  Run(2.0);
  EXPECT_FALSE(Active());
}

}  // namespace
}  // namespace screens
