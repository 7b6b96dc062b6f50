// PowerButtonScript: a self-contained power knob, for layouts that want one instead of the
// match display's slider. The knob is pressed and pulled down its track; the lit part of
// the track follows it, and on release the pull (0 at the top, 1 at the bottom) fires the
// shot and switches the aim arrow off. A released knob eases back to the top.
// Whether a layout has one is the layout's choice: nothing else switches it on or off.
// Layout: the knob and the track are elements anchored at one point of the same parent;
// the fill (a raw image) hangs from the track's top edge.
// Dependencies: engine (Component, Time), engine/ui (PointerTarget, RawImage,
// RectTransform), shot/touch_context.h. Threads: main thread only.
#pragma once

#include "engine/render/texture.h"
#include "engine/ui/pointer_target.h"
#include "shot/touch_context.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

namespace shot {

class PowerButtonScript : public engine::ui::PointerTarget {
 public:
  /// Lerp factor per second of the knob's way back to the top.
  static constexpr float kEaseBackRate = 15.0f;

  explicit PowerButtonScript(TouchContext& context) : context_(context) {}

  engine::ui::Image* SliderBGImage = nullptr;       ///< the track
  engine::ui::RawImage* SliderFrontImage = nullptr;  ///< the lit track
  engine::TexturePtr EnabledTexture;
  engine::TexturePtr DisabledTexture;

  bool IsEnabled() const { return isEnabled; }
  /// Stores the value; the aim arrow is switched with it.
  void SetIsEnabled(bool value);
  bool IsDragging() const { return isDrag; }
  /// The pull the knob shows now, 0..1.
  float Pull() const;

  void OnPointerDown(const engine::ui::PointerEventData& e) override;
  void OnPointerUp(const engine::ui::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  float TrackY() const;
  float TrackHeight() const;
  float KnobY() const;
  void SetKnobY(float y);
  float FingerY() const;

  TouchContext& context_;
  engine::ui::RawImage* defaultImage = nullptr;  // the knob's own image
  bool isEnabled = true;
  bool isDrag = false;
};

}  // namespace shot
