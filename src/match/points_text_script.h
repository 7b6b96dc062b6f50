// PointsTextScript: the points popup over a pocketed disc ("+20", "x2"). Shown, it grows
// from nothing while it fades in, holds for 0.75 seconds of fixed steps (2 seconds when
// the multiplier badge is shown), then shrinks and fades out and destroys its object.
// CreatePointsPopup builds one: bold text over a dark drop shadow, with a multiplier
// badge and a multiplier-reset badge, both hidden.
// Dependencies: engine (Component, Time, UI text, image, canvas group).
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace match {

class PointsTextScript : public engine::Component {
 public:
  static constexpr float kPopupWidth = 220.0f;  ///< canvas units
  static constexpr float kPopupHeight = 90.0f;

  engine::ui::Text* textField = nullptr;
  engine::ui::Text* ShadowTextField = nullptr;
  engine::ui::CanvasGroup* group = nullptr;  ///< the popup's transparency
  std::vector<engine::Color> TextColors;     ///< by background index
  engine::GameObject* MultiplierImage = nullptr;
  engine::GameObject* MultiplierResetImage = nullptr;
  bool bStart = true;  ///< appearing
  bool bWait = false;  ///< holding
  bool bExit = false;  ///< disappearing
  float maxScale = 1.0f;
  float waitCounter = 0.0f;
  float defaultWaitCounterLimit = 0.75f;
  float waitCounterLimit = 0.75f;

  const std::string& text() const { return text_; }
  /// Sets the text and its shadow.
  void SetText(std::string value);
  /// Colours the text with TextColors[index mod count].
  void SetBGSpriteIndex(int index);
  /// Shows or hides the multiplier badge; shown, the popup holds for 2 seconds.
  void SetShowMultiplierImage(bool value);
  /// Kept for the callers; the reset badge is not shown by this popup.
  void SetShowMultiplierResetImage(bool) {}
  /// Starts the appearance from nothing: transparent and at scale 0.
  void Show();

  float Alpha() const;
  float Scale() const { return scale_; }

 protected:
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetAlpha(float alpha);
  void Apply();

  std::string text_;
  float scale_ = 1.0f;
};

/// A popup centred at `position` (canvas units from the parent's centre), at full size
/// and opacity until Show is called.
PointsTextScript& CreatePointsPopup(engine::Transform& parent, engine::Vec2 position);

}  // namespace match
