// WaveEffectScript: a ring that grows, fades and goes away.
#include "match/wave_effect_script.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"

namespace match {

namespace {
constexpr float kRingThickness = 0.09f;  // of the side
constexpr float kHaloAlpha = 0.35f;
constexpr float kGrowFactor = 2.0f;
// Lerp moves by a share of the distance left, so the scale creeps up on its limit and an exact
// comparison might not come true. With the default limit of 7 the wave ends at 6.65.
constexpr float kDoneAt = 0.95f;  // of the scale limit
}  // namespace

engine::Color WaveEffectScript::color() const {
  return image != nullptr ? image->color() : engine::Color::White();
}

void WaveEffectScript::SetColor(engine::Color value) {
  if (image != nullptr) image->SetColor(value);
  // The halo keeps the hue at 0.35 of the given alpha: 0.8 becomes 0.28.
  if (halo != nullptr) halo->SetColor(value.WithAlpha(value.a * kHaloAlpha));
}

void WaveEffectScript::Start() {
  scale_ = kStartScale;
  alpha_ = 1.0f;
  bExplode = true;
  Apply();
}

void WaveEffectScript::Update() {
  if (!bExplode) return;
  // Scale and alpha share t, so alpha follows the distance left to the limit. At 1/60 s and speed
  // 1, t is about 0.033: the scale goes from 0.75 to about 0.96 and alpha from 1 to about 0.97. At
  // 6.65 of 7 alpha is about 0.06, so the ring has almost vanished when it is removed.
  const float t = kGrowFactor * engine::Time::deltaTime() * speedFactor;
  scale_ = engine::math::Lerp(scale_, scaleLimit, t);
  alpha_ = engine::math::Lerp(alpha_, 0.0f, t);
  Apply();
  if (scale_ >= kDoneAt * scaleLimit) {
    // Stops the growth at once, so an Update that still comes before the object is gone does
    // nothing.
    bExplode = false;
    engine::Destroy(gameObject());
  }
}

void WaveEffectScript::Apply() {
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
    rect->SetPresentationScale(scale_);
  }
  if (group != nullptr) group->SetAlpha(alpha_);
}

WaveEffectScript& CreateWave(engine::Transform& parent, engine::Vec2 position, float side,
                             engine::Color color, float scaleLimit) {
  namespace ui = engine::ui;
  ui::RectTransform& root = ui::CreateRect("Wave", parent, {0.5f, 0.5f}, position, {side, side});
  engine::GameObject& object = root.gameObject();
  auto& group = object.AddComponent<ui::CanvasGroup>();
  group.SetBlocksRaycasts(false);  // never in the way of the player's touches
  ui::Image& halo = ui::CreateImage("Halo", object.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {side, side}, color, ui::shapes::Ring(side, side * 0.35f));
  ui::Image& ring =
      ui::CreateImage("Ring", object.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {side, side}, color,
                      ui::shapes::Ring(side, side * kRingThickness));
  auto& wave = object.AddComponent<WaveEffectScript>();
  wave.image = &ring;
  wave.halo = &halo;
  wave.group = &group;
  // Must follow the image and halo assignments, because SetColor skips null pointers; it also
  // brings the halo down from the full alpha it was created with.
  wave.SetColor(color);
  wave.SetScaleLimit(scaleLimit);
  // The reference is good only until the wave destroys its own object.
  return wave;
}

}  // namespace match
