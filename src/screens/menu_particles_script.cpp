#include "screens/menu_particles_script.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace {

// The look: lights 18 to 64 canvas units across, a quarter of them the theme's gold and
// the rest a pale teal, at most a fifth opaque, so they stay a glow behind the text.
constexpr float kMinDiameter = 18.0f;
constexpr float kMaxDiameter = 64.0f;
constexpr float kMinAlpha = 0.06f;
constexpr float kMaxAlpha = 0.20f;
// The motion: each rises the screen's height in 40 to 90 s, swinging up to 40 canvas units
// sideways once every 8 to 20 s, and lives 12 to 30 s with a 3 s fade at each end.
constexpr float kMinRise = 1.0f / 90.0f;  // screen heights per second
constexpr float kMaxRise = 1.0f / 40.0f;
constexpr float kMaxSway = 40.0f;
constexpr float kMinSwayPeriod = 8.0f;
constexpr float kMaxSwayPeriod = 20.0f;
constexpr float kMinLife = 12.0f;
constexpr float kMaxLife = 30.0f;
constexpr float kFade = 3.0f;
constexpr float kTwoPi = 6.28318531f;

const engine::Color kTeal = engine::Color::Rgba8(0xB8, 0xF0, 0xE4);

}  // namespace

MenuParticlesScript& MenuParticlesScript::Create(engine::Transform& parent) {
  engine::ui::RectTransform& layer = widgets::FullScreen("MenuParticles", parent);
  auto& effect = layer.gameObject().AddComponent<MenuParticlesScript>();
  // One soft dot serves every light; each image tints and sizes it.
  const engine::ui::SpritePtr dot =
      engine::ui::shapes::SoftRect(kMaxDiameter * 0.5f, kMaxDiameter * 0.45f);
  effect.lights_.resize(kCount);
  for (int i = 0; i < kCount; ++i) {
    Light& light = effect.lights_[static_cast<size_t>(i)];
    light.image =
        &engine::ui::CreateImage("Light", layer.transform(), {0, 0}, {0, 0},
                                 {kMaxDiameter, kMaxDiameter}, engine::Color{1, 1, 1, 0}, dot);
    light.image->SetRaycastTarget(false);
  }
  layer.gameObject().SetActive(false);
  return effect;
}

float MenuParticlesScript::Next01() {
  // xorshift32: small, and the same sequence with every compiler and library.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void MenuParticlesScript::Respawn(Light& light, bool anywhere) {
  auto range = [this](float lo, float hi) { return lo + (hi - lo) * Next01(); };
  const float diameter = range(kMinDiameter, kMaxDiameter);
  engine::ui::RectOf(*light.image).SetSizeDelta({diameter, diameter});
  light.origin = {Next01(), anywhere ? range(-0.05f, 1.0f) : -0.05f};
  light.rise = range(kMinRise, kMaxRise);
  light.sway = range(0.3f, 1.0f) * kMaxSway;
  light.swayRate = kTwoPi / range(kMinSwayPeriod, kMaxSwayPeriod);
  light.phase = range(0.0f, kTwoPi);
  light.life = range(kMinLife, kMaxLife);
  // The first field starts part-way through its lives, so it does not fade in all at once.
  light.age = anywhere ? range(0.0f, light.life) : 0.0f;
  light.peakAlpha = range(kMinAlpha, kMaxAlpha);
  light.tint = Next01() < 0.25f ? theme::kGold : kTeal;
  Place(light);
}

void MenuParticlesScript::Place(Light& light) {
  const float y = light.origin.y + light.rise * light.age;
  engine::ui::RectTransform& rect = engine::ui::RectOf(*light.image);
  rect.SetAnchors({light.origin.x, y}, {light.origin.x, y});
  rect.SetAnchoredPosition({light.sway * std::sin(light.phase + light.swayRate * light.age), 0});
  const float fade = std::min({1.0f, light.age / kFade, (light.life - light.age) / kFade});
  light.image->SetColor(light.tint.WithAlpha(light.peakAlpha * std::max(0.0f, fade)));
}

void MenuParticlesScript::Play() {
  if (playing_) return;
  playing_ = true;
  gameObject().SetActive(true);
  for (Light& light : lights_) Respawn(light, true);
}

void MenuParticlesScript::StopAndClear() {
  playing_ = false;
  gameObject().SetActive(false);
}

int MenuParticlesScript::ShownCount() const {
  if (!playing_ || !gameObject().activeInHierarchy()) return 0;
  return static_cast<int>(std::count_if(lights_.begin(), lights_.end(), [](const Light& l) {
    return l.image->gameObject().activeSelf() && l.image->color().a > 0.0f;
  }));
}

void MenuParticlesScript::Update() {
  if (!playing_) return;
  // Real time: a paused or slowed match does not freeze the menus behind it.
  const float dt = engine::Time::unscaledDeltaTime();
  for (Light& light : lights_) {
    light.age += dt;
    const bool gone = light.age >= light.life || light.origin.y + light.rise * light.age > 1.05f;
    if (gone) {
      Respawn(light, false);
    } else {
      Place(light);
    }
  }
}

}  // namespace screens
