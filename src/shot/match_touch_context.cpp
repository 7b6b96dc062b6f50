/*
 * Passes touch-control calls straight on to the shot context, striker and arrow it holds by
 * reference, so all three must outlive it. It caches nothing: each answer is read at the moment of
 * the call. Only the striker's width takes some work, since it can come from two places.
 */
#include "shot/match_touch_context.h"

#include "engine/game_object.h"
#include "physics/renderer.h"
#include "shot/arrow_script.h"
#include "shot/shot_context.h"
#include "shot/striker_script.h"

namespace shot {

std::string MatchTouchContext::CurrentScreen() const { return shot_.CurrentScreen(); }
bool MatchTouchContext::SliderEnabled() const { return shot_.SliderEnabled(); }
engine::Vec3 MatchTouchContext::StrikerPosition() const { return striker_.TransformPosition(); }

float MatchTouchContext::StrikerExtentX() const {
  // The first renderer among the components decides the width. Extents are half sizes, so this is
  // comparable with a radius.
  for (const auto& component : striker_.gameObject().components()) {
    if (const auto* drawn = dynamic_cast<const physics::Renderer*>(component.get())) {
      return drawn->WorldBounds().extents.x;
    }
  }
  // No drawn form: the body's own radius is the same size.
  const physics::DiscPhysicsObjectScript* body = striker_.PhysicsObject();
  // Zero makes DragScript's grab reach zero, and its >= test then refuses every press.
  return body != nullptr ? body->Radius().ToFloat() : 0.0f;
}

void MatchTouchContext::ResetStriker() { striker_.Reset(); }
bool MatchTouchContext::ArrowEnabled() const { return arrow_.Enabled(); }
void MatchTouchContext::SetArrowEnabled(bool enabled) { arrow_.SetEnabled(enabled); }
void MatchTouchContext::SetArrowRotation(float degrees) { arrow_.SetRotation(degrees); }
void MatchTouchContext::ArrowRotationIncrement(float value, float dragSpeed) {
  arrow_.RotationIncrement(value, dragSpeed);
}
void MatchTouchContext::AddForceAndSetToDefault(float power) { arrow_.AddForceAndSetToDefault(power); }

}  // namespace shot
