// PlayerViewInfoArcadeScript: the arcade layout's player panel. The score reads as points
// towards the target ("7/20") with a progress bar, and the panel shows the seat's
// multiplier in a circle that settles back to its size whenever something enlarges it.
// Dependencies: screens (PlayerInfoViewScript, ProgressBarScript), engine/ui (Text).
// Threads: main thread only.
#pragma once

#include <string>

#include "screens/player_info_view_script.h"

namespace screens {

class ProgressBarScript;

class PlayerViewInfoArcadeScript : public PlayerInfoViewScript {
 public:
  /// The points that win an arcade match.
  static constexpr int kTargetScore = 20;
  /// Lerp factor per second of the multiplier circle's way back to scale 1.
  static constexpr float kCircleSettleRate = 5.0f;

  using PlayerInfoViewScript::PlayerInfoViewScript;

  ProgressBarScript* ProgressBar = nullptr;
  engine::ui::Text* MultiplierText = nullptr;
  engine::GameObject* MultiplierCircle = nullptr;

  /// "7/20", and the bar at the seat's score over 20.
  void SetScore(const std::string& text) override;
  void SetMultiplier(const std::string& text) override;

 protected:
  void Update() override;
};

}  // namespace screens
