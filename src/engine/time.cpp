/*
 * Reads the engine's double-precision clocks and narrows them to float, switching to the
 * fixed-step values while inFixedStep is set. Nothing is cached here, so a scale stored by
 * SetTimeScale is what timeScale() returns next.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace engine {

namespace {
const TimeState& State() { return Engine::Instance().time(); }
}  // namespace

float Time::deltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? fixedDeltaTime() : static_cast<float>(t.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::time() {
  const TimeState& t = State();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::timeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) {
  // The comparison is also false for NaN, so a NaN scale is stored as 0 just like a negative one.
  Engine::Instance().time().timeScale = scale > 0.0f ? static_cast<double>(scale) : 0.0;
}
std::int64_t Time::frameCount() { return State().frameCount; }

}  // namespace engine
