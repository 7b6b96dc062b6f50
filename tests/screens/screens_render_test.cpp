// The menu layer drawn offscreen as a player sees it: the settings popup over a panel dims
// the panel, draws its card in the panel colour in the middle, and its switch in the "on"
// colour; without the popup the same spot shows the panel's backdrop.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/engine.h"
#include "engine/sdl/offscreen_backend.h"
#include "screens/screens_builder.h"
#include "screens/ui_theme.h"

namespace screens {
namespace {

struct Rgb {
  int r, g, b;
};

class ScreensRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // The lobby panel, with or without the settings popup, after a second.
  engine::TexturePtr Render(bool settings) {
    engine::OffscreenBackend backend(540, 960);
    EXPECT_TRUE(backend.ok());
    engine::Engine engine(1);
    backend.PollEvents(engine.input());
    ScreenManagerScript& manager = BuildScreensCanvas({});
    manager.ShowScreen(names::LOBBY_SCREEN);
    if (settings) manager.ShowSettingsPopup();
    engine.Run(backend, 60);
    return backend.Capture();
  }

  static Rgb At(const engine::Texture& image, int x, int y) {
    const auto& p = image.pixels();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  static void ExpectNear(Rgb got, engine::Color want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, static_cast<int>(want.r * 255 + 0.5f), tolerance) << what;
    EXPECT_NEAR(got.g, static_cast<int>(want.g * 255 + 0.5f), tolerance) << what;
    EXPECT_NEAR(got.b, static_cast<int>(want.b * 255 + 0.5f), tolerance) << what;
  }
  static int Luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
};

TEST_F(ScreensRenderTest, TheSettingsPopupLiesOverThePanelDimmingIt) {
  engine::TexturePtr plain = Render(false);
  engine::TexturePtr withPopup = Render(true);
  ASSERT_TRUE(plain && withPopup);
  // Inside the card, between the sound row and the buttons (the canvas is scaled 0.75).
  ExpectNear(At(*withPopup, 100, 470), theme::kPanelSolid, 6, "card");
  ExpectNear(At(*plain, 100, 470), theme::kBackdrop, 10, "backdrop");
  // Below the card the panel is still there, darker.
  EXPECT_LT(Luma(At(*withPopup, 20, 900)) + 3, Luma(At(*plain, 20, 900)));
  // The switch sits right of the "Sound" label and is on.
  ExpectNear(At(*withPopup, 352, 397), theme::kSuccess, 12, "switch");
}

}  // namespace
}  // namespace screens
