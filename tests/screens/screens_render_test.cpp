// The menu layer drawn offscreen as a player sees it: the settings popup over a panel dims
// the panel, draws its card in the panel colour in the middle, and its switch in the "on"
// colour; without the popup the same spot shows the panel's backdrop.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/engine.h"
#include "engine/sdl/offscreen_backend.h"
#include "screens/ad_service.h"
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

  enum class Over { Nothing, Settings, Advert };
  // The lobby with the house banner along its bottom edge, under a popup or the advert.
  engine::TexturePtr RenderBanner(Over over) {
    engine::OffscreenBackend backend(540, 960);
    EXPECT_TRUE(backend.ok());
    engine::Engine engine(1);
    backend.PollEvents(engine.input());
    ScreensSetup setup;
    AdService& ads = AdService::Create();
    setup.services.banner = &ads;
    ScreenManagerScript& manager = BuildScreensCanvas(setup);
    manager.ShowScreen(names::LOBBY_SCREEN);
    if (over == Over::Settings) manager.ShowSettingsPopup();
    if (over == Over::Advert) ads.ShowDefaultAdvert();
    engine.Run(backend, 60);
    EXPECT_TRUE(ads.IsBannerShowing());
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

TEST_F(ScreensRenderTest, TheBannerLiesUnderThePopupsAndTheAdvert) {
  engine::TexturePtr plain = RenderBanner(Over::Nothing);
  engine::TexturePtr settings = RenderBanner(Over::Settings);
  engine::TexturePtr advert = RenderBanner(Over::Advert);
  ASSERT_TRUE(plain && settings && advert);
  // The banner's gold edge runs along y = 912 (its strip is 64 canvas units, 48 pixels, high).
  int brightest = 0, y = 0;
  for (int row = 900; row < 925; ++row) {
    if (Luma(At(*plain, 270, row)) > brightest) {
      brightest = Luma(At(*plain, 270, row));
      y = row;
    }
  }
  ASSERT_GT(brightest, 150) << "no gold edge on the banner";
  // Under the settings popup's shade the edge is dimmed like the rest of the lobby; under
  // the advert it is all but gone.
  EXPECT_LT(Luma(At(*settings, 270, y)), brightest / 2);
  EXPECT_LT(Luma(At(*advert, 270, y)), brightest / 4);
}

}  // namespace
}  // namespace screens
