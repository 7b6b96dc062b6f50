/*
 * Hangs the recorder, the player and the organizer on one object, in that order because each later
 * one is linked to those before it. The match controller is handed the manager itself, while the
 * screen manager's side gets a small adapter that forwards to it. A separate component polls the
 * current screen every frame and presses continue on the results.
 */
#include "app/replay_setup.h"

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "match/carrom_manager.h"
#include "match/match_scene.h"
#include "replay/replay_manager.h"
#include "replay/replay_player.h"
#include "replay/replay_scene_organizer.h"
#include "screens/results_players_panel_script.h"
#include "screens/results_screen_script.h"
#include "screens/screen_manager_script.h"

namespace app {

namespace {

// Forwards to a manager it does not own, so it must not be called once that component is gone.
class RecorderSeam : public screens::ReplayRecorder {
 public:
  explicit RecorderSeam(replay::ReplayManager& manager) : manager_(manager) {}
  void Reset() override { manager_.Reset(); }
  void StartRecording() override { manager_.StartRecording(); }
  void EndRecording() override { manager_.EndRecording(); }

 private:
  replay::ReplayManager& manager_;
};

// Waits on the results screen, then presses the players panel's continue.
class ResultsAutoContinue : public engine::Component {
 public:
  ResultsAutoContinue(screens::ScreenManagerScript& screens, float seconds)
      : screens_(screens), seconds_(seconds) {}

 protected:
  void Update() override {
    if (screens_.CurrentScreenName() != screens::names::RESULTS_SCREEN) {
      // Any other screen clears the count, so each visit to the results waits the full time.
      shownFor_ = 0.0f;
      return;
    }
    shownFor_ += engine::Time::deltaTime();
    // With a wait of 2 seconds and frames of 0.5, the fourth frame on the screen brings the count
    // to 2.0 and goes on to the press.
    if (shownFor_ < seconds_) return;
    auto* results = dynamic_cast<screens::ResultsScreenScript*>(screens_.ResultsScreen);
    if (results == nullptr) return;
    for (screens::ResultsPlayersPanelScript* panel :
         {results->Players_2_Panel, results->Players_4_Panel}) {
      // If neither panel is active the count stays past the limit, so the next frame tries again.
      if (panel != nullptr && panel->gameObject().activeInHierarchy()) {
        // Cleared before the press, so a screen that stays up is pressed again only after another
        // full wait.
        shownFor_ = 0.0f;
        panel->OnContinueButtonPressed();
        return;
      }
    }
  }

 private:
  screens::ScreenManagerScript& screens_;
  float seconds_;
  float shownFor_ = 0.0f;
};

}  // namespace

ReplayParts AddReplays(match::MatchScene& scene, engine::Camera* camera) {
  ReplayParts parts;
  engine::GameObject& object = engine::GameObject::Create("Replays");
  replay::ReplayManager::Links recorder;
  recorder.world = scene.board.world;
  recorder.match = scene.carrom;
  recorder.server = scene.server;
  parts.manager = &object.AddComponent<replay::ReplayManager>(recorder);

  replay::ReplayPlayer::Links player;
  player.manager = parts.manager;
  player.world = scene.board.world;
  player.camera = camera != nullptr ? &camera->transform() : nullptr;
  player.striker = scene.striker;
  player.arrow = scene.arrow;
  parts.player = &object.AddComponent<replay::ReplayPlayer>(player);

  replay::ReplaySceneOrganizer::Links organizer;
  organizer.manager = parts.manager;
  organizer.player = parts.player;
  organizer.world = scene.board.world;
  parts.organizer = &object.AddComponent<replay::ReplaySceneOrganizer>(organizer);

  parts.recorder = std::make_unique<RecorderSeam>(*parts.manager);
  if (scene.carrom != nullptr) scene.carrom->refs.recorder = parts.manager;
  return parts;
}

bool IsReplayPlaying() {
  // Tested in this order so that asking before a player exists answers false.
  return replay::ReplayPlayer::HasInstance() && replay::ReplayPlayer::Instance().IsPlayMode();
}

void AddResultsAutoContinue(screens::ScreenManagerScript& screens, float seconds) {
  engine::GameObject::Create("ResultsAutoContinue")
      .AddComponent<ResultsAutoContinue>(screens, seconds);
}

}  // namespace app
