/*
 * Shows an arcade seat's score and multiplier, and eases an enlarged multiplier circle back to
 * scale 1 frame by frame.
 */
#include "screens/player_view_info_arcade_script.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/progress_bar_script.h"

namespace screens {

void PlayerViewInfoArcadeScript::SetScore(const std::string& text) {
  if (ScoreText != nullptr) ScoreText->SetText(text + "/" + std::to_string(kTargetScore));
  // The text comes from the caller but the bar reads the seat's own score, so that must be updated
  // first. A score of 7 gives 0.35, and 25 is held at 1.
  if (ProgressBar != nullptr && PlayerInfo() != nullptr) {
    const float share = static_cast<float>(PlayerInfo()->Score()) / static_cast<float>(kTargetScore);
    ProgressBar->SetValue(std::clamp(share, 0.0f, 1.0f));
  }
}

void PlayerViewInfoArcadeScript::SetMultiplier(const std::string& text) {
  if (MultiplierText != nullptr) MultiplierText->SetText(text);
}

void PlayerViewInfoArcadeScript::Update() {
  PlayerInfoViewScript::Update();
  if (MultiplierCircle == nullptr) return;
  engine::Transform& t = MultiplierCircle->transform();
  // Just an enlarged circle is eased; at 1 or below it is left alone.
  if (t.localScale().x > 1.0f) {
    t.SetLocalScale(engine::math::Lerp(t.localScale(), engine::Vec3(1.0f),
                                       kCircleSettleRate * engine::Time::deltaTime()));
  }
}

}  // namespace screens
