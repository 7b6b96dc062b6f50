/*
 * Counts a coin figure up on a panel that Create builds hidden. Show sets the range and starts a
 * timer, which raises the flag that lets FixedUpdate advance the figure; once the total is
 * reached, a second timer raises OnScoreShown. ShowCoins writes each figure to the text and its
 * outlines, while Update turns the rays independently of the count.
 */
#include "screens/results_coin_screen_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/result_graphics.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

ResultsCoinScreenScript& ResultsCoinScreenScript::Create(engine::Transform& parent) {
  ui::RectTransform& root = widgets::FullScreen("ResultsCoinScreen", parent);
  engine::Transform& t = root.transform();
  auto& panel = root.gameObject().AddComponent<ResultsCoinScreenScript>();

  // The heading is fixed, so this panel suits a win only; ResultsScreenScript shows it just for an
  // online winner.
  widgets::Label("Heading", t, {0.5f, 0.5f}, {0, 330}, {640, 80}, "You won!", theme::kTitleSize, true)
      .SetColor(theme::kGold);
  // A burst of light behind the coin, turning slowly.
  ui::Image& rays = ui::CreateImage("Rays", t, {0.5f, 0.5f}, {0, 40}, {600, 600}, theme::kGold.WithAlpha(0.5f),
                                    Sunburst(600));
  rays.SetRaycastTarget(false);
  // Update turns the transforms in this list; the halo and the coin stay still.
  panel.Rays.push_back(&rays.transform());
  ui::Image& halo = ui::CreateImage("Halo", t, {0.5f, 0.5f}, {0, 40}, {300, 300}, theme::kGold.WithAlpha(0.18f),
                                    ui::shapes::Circle(300));
  halo.SetRaycastTarget(false);
  ui::Image& coin = ui::CreateImage("Coin", t, {0.5f, 0.5f}, {0, 40}, {200, 200}, theme::kGold,
                                    ui::shapes::Circle(200));
  coin.SetRaycastTarget(false);
  ui::Image& inner = ui::CreateImage("CoinInner", t, {0.5f, 0.5f}, {0, 40}, {150, 150},
                                     Color::Rgba8(0xE0, 0xA8, 0x20), ui::shapes::Ring(150, 10));
  inner.SetRaycastTarget(false);

  // The number: a dark outline (four offset copies) under the gold text.
  const Vec2 at{0, -150};
  const Vec2 offsets[] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}};
  // The copies are made before the gold text so that they lie beneath it, and are kept in the
  // panel because their digits must change with it.
  for (const Vec2& o : offsets) {
    ui::Text& outline = ui::CreateText("CoinsTextOutline", t, {0.5f, 0.5f}, at + o, {600, 100}, "0", 80,
                                       Color::Rgba8(0x3A, 0x22, 0x08));
    outline.SetFontStyle(ui::FontStyle::Bold);
    outline.SetRaycastTarget(false);
    panel.CoinsTextOutline.push_back(&outline);
  }
  panel.CoinsText = &ui::CreateText("CoinsText", t, {0.5f, 0.5f}, at, {600, 100}, "0", 80, theme::kGold);
  panel.CoinsText->SetFontStyle(ui::FontStyle::Bold);
  panel.CoinsText->SetRaycastTarget(false);
  widgets::Label("CoinsCaption", t, {0.5f, 0.5f}, {0, -230}, {600, 50}, "coins added to your purse",
                 theme::kBodySize)
      .SetColor(theme::kMuted);
  root.gameObject().SetActive(false);
  return panel;
}

void ResultsCoinScreenScript::Show(int current, int total) {
  Show();
  currentCoins = current;
  totalCoins = total;
  ShowCoins(currentCoins);
  // Integer division rounds down, so the count can take more than kCountSteps steps. From 0 to 200
  // the step is 6 and the figure reaches 204 after 34 steps; from 0 to 20 the division gives 0 and
  // the minimum of 1 keeps the count moving.
  step = std::max(1, (totalCoins - currentCoins) / kCountSteps);
  StartTimer(kCountDelay, [this] { bCoinAnimation = true; });
}

// Does nothing until the delay set in Show has passed. A total at or below the start value skips
// the counting and settles on the first active step.
void ResultsCoinScreenScript::FixedUpdate() {
  if (!bCoinAnimation) return;
  if (currentCoins < totalCoins) {
    currentCoins += step;
    ShowCoins(currentCoins);
    return;
  }
  // The last step may pass the total; the panel settles on the exact figure.
  bCoinAnimation = false;
  // Reached one fixed step after the last increase, so a figure such as 204 for a total of 200 is
  // replaced here. The flag is already down, so the timer below starts once per count.
  currentCoins = totalCoins;
  ShowCoins(currentCoins);
  StartTimer(kShownDelay, [this] {
    if (OnScoreShown.HasSubscribers()) OnScoreShown.Raise();
  });
}

void ResultsCoinScreenScript::Update() {
  // Scaled by frame time, so the speed doesn't depend on the frame rate: at 20 degrees per second
  // a full turn takes 18 seconds.
  const float degrees = kRaysDegreesPerSecond * engine::Time::deltaTime();
  for (engine::Transform* ray : Rays) ray->SetLocalEulerAngles(ray->localEulerAngles() + engine::Vec3(0, 0, degrees));
}

void ResultsCoinScreenScript::ShowCoins(int value) {
  const std::string text = std::to_string(value);
  CoinsText->SetText(text);
  for (ui::Text* outline : CoinsTextOutline) outline->SetText(text);
}

}  // namespace screens
