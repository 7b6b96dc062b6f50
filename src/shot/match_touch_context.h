// MatchTouchContext: the TouchContext of a board with a real striker and aim arrow. It
// answers the screen and power-control questions through the ShotContext that striker and
// arrow share, and forwards every striker and arrow call to those components. The match
// controller (and, until it exists, the sandbox) makes one per board.
// Dependencies: shot (TouchContext, ShotContext, StrikerScript, ArrowScript), physics
// (Renderer, for the striker's drawn bounds). Threads: main thread only.
#pragma once

#include "shot/touch_context.h"

namespace shot {

class ArrowScript;
class ShotContext;
class StrikerScript;

class MatchTouchContext : public TouchContext {
 public:
  MatchTouchContext(ShotContext& shot, StrikerScript& striker, ArrowScript& arrow,
                    engine::Camera* camera)
      : shot_(shot), striker_(striker), arrow_(arrow), camera_(camera) {}

  std::string CurrentScreen() const override;
  bool SliderEnabled() const override;
  engine::Camera* camera() const override { return camera_; }
  engine::Vec3 StrikerPosition() const override;
  float StrikerExtentX() const override;
  void ResetStriker() override;
  bool ArrowEnabled() const override;
  void SetArrowEnabled(bool enabled) override;
  void SetArrowRotation(float degrees) override;
  void ArrowRotationIncrement(float value, float dragSpeed) override;
  void AddForceAndSetToDefault(float power) override;

 private:
  ShotContext& shot_;
  StrikerScript& striker_;
  ArrowScript& arrow_;
  engine::Camera* camera_;
};

}  // namespace shot
