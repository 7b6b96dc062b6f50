/*
 * Runs the arcade layout while it is shown: a change from hidden to shown binds the seats to the
 * panels, resets the clock and calls the links that are set. The clock then waits for a delay
 * timer, which turns on counting, sets up the jammers and starts the instructions. FixedUpdate
 * advances the displayed time until none is left.
 */
#include "screens/arcade_screen_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/arcade_instruction_script.h"
#include "screens/player_info_view_script.h"

namespace screens {

void ArcadeScreenScript::SetShow(bool value) {
  const bool wasShown = bShow;
  bShow = value;
  gameObject().SetActive(value);
  // Showing a layout that is already shown must not restart a running clock.
  if (!value || wasShown) return;
  if (links_.seats != nullptr) {
    links_.seats->PlayerInfo1.SetPlayerInfoView(PlayerInfo);
    links_.seats->OpponentInfo1.SetPlayerInfoView(OpponentInfo);
  }
  RestartClock();
  if (links_.ResetJammers) links_.ResetJammers();
  if (links_.RestartMatchClock) links_.RestartMatchClock();
  if (links_.ApplyOpponentStriker) links_.ApplyOpponentStriker();
}

std::string ArcadeScreenScript::ClockText(float elapsed) {
  const float left = (1.0f - elapsed / TotalTime) * TotalTime;
  if (left <= 0.0f) return "0";
  // Fractions are cut off: 61.5 seconds elapsed leave 238.5, shown as "03:58". During the last
  // second the text is "00:00", and "0" comes only when the time is used up.
  const int seconds = static_cast<int>(left);
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void ArcadeScreenScript::RestartClock() {
  bTimerInitialized = false;
  timeElapsed = 0.0f;
  if (TimerText != nullptr) TimerText->SetText(ClockText(0.0f));
  // Cancels a start still pending from an earlier showing, so hiding and showing again within the
  // delay gives one start, counted from the later showing.
  StopTimer(clockStart_);
  clockStart_ = StartTimer(kClockDelay, [this] {
    bTimerInitialized = true;
    if (links_.SetupJammers) links_.SetupJammers();
    if (Instructions != nullptr) Instructions->StartInstructions();
  });
}

void ArcadeScreenScript::FixedUpdate() {
  if (!bTimerInitialized) return;
  timeElapsed += engine::Time::fixedDeltaTime();
  const std::string text = ClockText(timeElapsed);
  if (TimerText != nullptr) TimerText->SetText(text);
  // "0" doubles as the stop signal; counting ends and the text stays.
  if (text == "0") bTimerInitialized = false;
}

void ArcadeScreenScript::Show3DObjects(bool value) {
  if (OpponentBoard != nullptr) OpponentBoard->SetActive(value);
  if (OpponentTable != nullptr) OpponentTable->SetActive(value);
}

}  // namespace screens
