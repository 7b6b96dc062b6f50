/*
 * Lays a soft glow at each seat of the board and animates its opacity and size while a trigger is
 * running. AttachTo adds the sprite renderer first and then this script, which holds a reference
 * to it; ForAngle finds the script again by seat angle. Trigger restarts the clock, Update draws
 * from it, and Stop restores the resting size and hides the light.
 */
#include "screens/turn_light_script.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/disc_texture.h"
#include "engine/render/quad_renderer.h"
#include "engine/time.h"
#include "physics/collision_script.h"

namespace screens {

namespace {

constexpr int kGlowSortingOrder = 5;  // above the printed surface, below the pieces

engine::GameObject* LightObject(const physics::CollisionScript& board, int angle) {
  switch (angle) {
    case 0: return board.TurnHighlight0;
    case 90: return board.TurnHighlight90;
    case 180: return board.TurnHighlight180;
    case 270: return board.TurnHighlight270;
    default: return nullptr;
  }
}

}  // namespace

void TurnLightScript::AttachTo(physics::CollisionScript& board, float length, float width,
                               engine::Color color) {
  const engine::TexturePtr glow = engine::MakeSoftDotTexture(64);
  for (int angle : {0, 90, 180, 270}) {
    engine::GameObject* object = LightObject(board, angle);
    if (object == nullptr || object->GetComponent<TurnLightScript>() != nullptr) continue;
    auto& sprite = object->AddComponent<engine::SpriteRenderer>();
    // Seats on the x sides have their baseline along z, the others along x.
    const engine::Vec3 p = object->transform().localPosition();
    // The larger offset from the centre tells the side: a seat at x = 3, z = 0 gets width along x
    // and length along z.
    const bool alongZ = std::fabs(p.x) >= std::fabs(p.z);
    sprite.SetSize(alongZ ? engine::Vec2(width, length) : engine::Vec2(length, width));
    sprite.material().texture = glow;
    sprite.material().color = color;
    sprite.SetSortingOrder(kGlowSortingOrder);
    object->AddComponent<TurnLightScript>(sprite);
  }
}

TurnLightScript* TurnLightScript::ForAngle(const physics::CollisionScript* board, int angle) {
  if (board == nullptr) return nullptr;
  engine::GameObject* object = LightObject(*board, angle);
  return object != nullptr ? object->GetComponent<TurnLightScript>() : nullptr;
}

// The tint is stored opaque, because later code replaces its alpha outright.
TurnLightScript::TurnLightScript(engine::SpriteRenderer& sprite)
    : sprite_(sprite), tint_(sprite.material().color.WithAlpha(1.0f)) {}

void TurnLightScript::Start() {
  restSize_ = sprite_.size();
  // A trigger given before Start has already enabled the animation, and the light must then not be
  // blanked.
  if (!animatorEnabled) sprite_.material().color = tint_.WithAlpha(0.0f);
}

void TurnLightScript::Trigger(const std::string& name) {
  // Trigger can run before Start, and Update multiplies restSize_, so a zero size here would make
  // the glow vanish.
  if (restSize_ == engine::Vec2(0)) restSize_ = sprite_.size();
  animatorEnabled = true;
  trigger = name;
  clock = 0.0f;
}

void TurnLightScript::Stop() {
  animatorEnabled = false;
  trigger.clear();
  if (restSize_ != engine::Vec2(0)) sprite_.SetSize(restSize_);
  sprite_.material().color = tint_.WithAlpha(0.0f);
}

void TurnLightScript::SetTurnSprite(engine::TexturePtr texture) {
  if (texture != nullptr) sprite_.material().texture = std::move(texture);
}

void TurnLightScript::Update() {
  if (!animatorEnabled) return;
  clock += engine::Time::deltaTime();
  float alpha = 1.0f;
  float scale = 1.0f;
  if (trigger == "Play") {
    // A quick flash that settles into a steady glow.
    const float t = std::min(1.0f, clock / kFlashSeconds);
    alpha = t;
    scale = 1.0f + 0.35f * (1.0f - t) * (1.0f - t);
  } else if (trigger == "Loop") {
    // The cosine makes the breath start and end at its low point, so the wrap shows no jump: alpha
    // 0.55 and scale 1 at 0 s, alpha 1 and scale 1.08 at 0.6 s.
    const float phase = std::fmod(clock, kBreathSeconds) / kBreathSeconds;
    const float wave = 0.5f - 0.5f * std::cos(phase * 2.0f * engine::math::kPi);
    alpha = 0.55f + 0.45f * wave;
    scale = 1.0f + 0.08f * wave;
  }
  sprite_.material().color = tint_.WithAlpha(alpha);
  sprite_.SetSize(restSize_ * scale);
}

}  // namespace screens
