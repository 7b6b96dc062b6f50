// Canvas: the root of a tree of UI elements drawn in screen space on top of the scene.
//
// Layout happens in canvas units of a reference resolution (720 x 1280, portrait). The
// canvas scales its units to the window in one of two ways:
//   Expand (the default): the smaller of width / reference width and height / reference
//     height, so the whole reference rect always fits in the window. A taller phone gets
//     more canvas height, a landscape window more width, and a layout made for 720 x 1280
//     never runs off the screen.
//   MatchWidthOrHeight: a blend, in log space, of the two ratios weighted by
//     matchWidthOrHeight (0 = match width, 1 = match height). The log blend keeps a window
//     twice as wide and half as tall at scale 1, which a linear blend would not.
// Canvases draw in ascending sortOrder; equal orders keep creation order.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{720.0f, 1280.0f};
  enum class ScaleMode { Expand, MatchWidthOrHeight };

  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode m) { scaleMode_ = m; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 v) { referenceResolution_ = v; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  /// Screen pixels per canvas unit for a window of `screenSize` pixels (never 0).
  float ScaleFactor(Vec2 screenSize) const;
  /// The canvas's own rect in canvas units (centred on its pivot, the window's centre).
  Rect CanvasRect(Vec2 screenSize) const;

 private:
  ScaleMode scaleMode_ = ScaleMode::Expand;
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 0.5f;
  int sortOrder_ = 0;
};

}  // namespace engine::ui
