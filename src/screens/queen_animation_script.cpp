/*
 * Runs the queen celebration as a small state machine of zoom, hold and flight, and draws the rays
 * behind it. Animate resets the flags and starts the zoom; Update performs the zoom and the
 * flight, while FixedUpdate times the hold between them, fixes the target and releases the flight.
 * On arrival Update shows the panel's icon and switches this object off. The panel is kept as a
 * plain pointer, so it must outlive the animation.
 */
#include "screens/queen_animation_script.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"
#include "screens/player_info_view_script.h"

namespace screens {

namespace {

// The icon counts as reached once this share of the way is flown.
constexpr float kArrived = 0.95f;
// The queen shrinks to a quarter of its size by the time it reaches the icon.
constexpr float kShrinkOnTheWay = 0.75f;

}  // namespace

// Each ray is one triangle from the centre, solid there and transparent at the rim, so it fades
// outwards.
void QueenRaysGraphic::Populate(engine::ui::UiMesh& mesh, const engine::ui::UiNode& node) {
  const engine::ui::Rect r = node.ScreenRect();
  const engine::Vec2 c = r.center();
  const float radius = std::min(r.width, r.height) * 0.5f;
  const engine::Color inner = FinalColor(node);
  const engine::Color outer = inner.WithAlpha(0.0f);
  // With 12 rays this is 6.75 degrees, so a ray covers 13.5 of its 30 degrees and the rest stays a
  // gap.
  const float half = engine::math::kPi / static_cast<float>(kRays) * 0.45f;  // ray half-width
  std::vector<engine::Vertex> vertices;
  std::vector<int> indices;
  for (int i = 0; i < kRays; ++i) {
    const float a = angle_ * engine::math::kDeg2Rad +
                    static_cast<float>(i) * 2.0f * engine::math::kPi / static_cast<float>(kRays);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({c, inner, {0, 0}});
    vertices.push_back({c + radius * engine::Vec2(std::cos(a - half), std::sin(a - half)), outer, {0, 0}});
    vertices.push_back({c + radius * engine::Vec2(std::cos(a + half), std::sin(a + half)), outer, {0, 0}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  mesh.AddTriangles(nullptr, vertices, indices);
}

void QueenAnimationScript::Awake() {
  gameObject().SetActive(false);
}

void QueenAnimationScript::Animate(PlayerInfoViewScript& panel) {
  if (QueenSound != nullptr) QueenSound->Play();
  gameObject().SetActive(true);
  isAnimationEnabled = true;
  isZoomEnabled = true;
  isMoveToTarget = false;
  waitCount = 0.0f;
  playerInfo = &panel;
  // The start is where the layout put the image, taken before the image first moves.
  if (!defaultTaken && QueenImage != nullptr) {
    QueenDefaultPosition = engine::ui::RectOf(*QueenImage).anchoredPosition();
    defaultTaken = true;
  }
  // The panel's icon stays hidden until the flying queen reaches it.
  if (panel.QueenImage != nullptr) panel.QueenImage->gameObject().SetActive(false);
  if (QueenImage != nullptr) engine::ui::RectOf(*QueenImage).SetAnchoredPosition(QueenDefaultPosition);
  SetImageScale(0.0f);
}

void QueenAnimationScript::SetImageScale(float s) {
  if (QueenImage != nullptr) QueenImage->transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
}

float QueenAnimationScript::ImageScale() const {
  return QueenImage != nullptr ? QueenImage->transform().localScale().x : 0.0f;
}

// The panel's icon in the queen image's anchored units: screen pixels from the centre of
// the image's parent, divided by the canvas's scale.
engine::Vec2 QueenAnimationScript::TargetPosition() const {
  // Falling back to the start position makes the flight's length zero, which Update treats as
  // already arrived.
  if (playerInfo == nullptr || QueenImage == nullptr) return QueenDefaultPosition;
  engine::Transform* parent = QueenImage->transform().parent();
  if (parent == nullptr) return QueenDefaultPosition;
  const auto node = engine::ui::ResolveNode(parent->gameObject());
  if (!node || node->canvasScale <= 0.0f) return QueenDefaultPosition;
  // An icon 300 pixels right of the centre on a canvas scaled by 1.5 lies at 200 units.
  return (playerInfo->QueenImagePosition() - node->ScreenRect().center()) / node->canvasScale;
}

void QueenAnimationScript::Update() {
  if (!isAnimationEnabled) return;
  const float dt = engine::Time::deltaTime();
  if (Rays != nullptr) Rays->SetAngle(std::fmod(Rays->angle() + kRaysDegreesPerSecond * dt, 360.0f));
  if (isZoomEnabled) {
    SetImageScale(engine::math::Lerp(ImageScale(), 1.0f, kZoomRate * dt));
    // The lerp covers a share of what is left each frame and only creeps towards 1, so the zoom
    // ends at a threshold.
    if (ImageScale() > 0.95f) isZoomEnabled = false;
    return;
  }
  if (!isMoveToTarget || QueenImage == nullptr) return;
  engine::ui::RectTransform& rt = engine::ui::RectOf(*QueenImage);
  rt.SetAnchoredPosition(engine::math::Lerp(rt.anchoredPosition(), target, kZoomRate * dt));
  const float whole = engine::math::Distance(QueenDefaultPosition, target);
  // A zero distance counts as arrived, which also avoids dividing by zero.
  const float ratio =
      whole > 0.0f ? engine::math::Distance(QueenDefaultPosition, rt.anchoredPosition()) / whole : 1.0f;
  // Scale follows distance flown, not time: halfway it is 0.625, and at the arrival threshold
  // about 0.29.
  SetImageScale(1.0f - kShrinkOnTheWay * ratio);
  if (ratio > kArrived) {
    if (playerInfo != nullptr && playerInfo->QueenImage != nullptr) {
      playerInfo->QueenImage->gameObject().SetActive(true);
    }
    isAnimationEnabled = false;
    isMoveToTarget = false;
    gameObject().SetActive(false);
  }
}

void QueenAnimationScript::FixedUpdate() {
  if (!isAnimationEnabled || isZoomEnabled || isMoveToTarget) return;
  waitCount += engine::Time::deltaTime();
  if (waitCount < kHoldSeconds) return;
  // The target is taken once, as the hold ends, so it reflects where the icon is then and stays
  // fixed during the flight.
  target = TargetPosition();
  isMoveToTarget = true;
}

}  // namespace screens
