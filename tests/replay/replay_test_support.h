// Fixture for the replay tests: the headless match of the match tests (synchronous
// physics, scripted computer) with the replay recorder, player and organizer on it, and
// helpers that play this device's and the computer's turns with real shots: a disc struck
// into a pocket, the striker alone into a pocket, a soft shot that touches nothing.
#pragma once

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "match/match_test_support.h"
#include "replay/replay_manager.h"
#include "replay/replay_player.h"
#include "replay/replay_scene_organizer.h"

namespace replay::testing {

using match::testing::Body;
using physics::DiscType;

class ReplayTest : public match::testing::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::GameObject& object = engine::GameObject::Create("Replays");
    recorder =
        &object.AddComponent<ReplayManager>(ReplayManager::Links{&board(), &carrom(), &server()});
    carrom().refs.recorder = recorder;
    camera = &engine::GameObject::Create("Camera").transform();
    ReplayPlayer::Links links;
    links.manager = recorder;
    links.world = &board();
    links.camera = camera;
    player = &object.AddComponent<ReplayPlayer>(links);
    ReplaySceneOrganizer::Links organizerLinks;
    organizerLinks.manager = recorder;
    organizerLinks.player = player;
    organizerLinks.world = &board();
    organizerLinks.playMusic = [this]() -> engine::audio::AudioSource* {
      ++musicStarts;
      return nullptr;
    };
    organizer = &object.AddComponent<ReplaySceneOrganizer>(organizerLinks);
    Step();
    StartOffline(2);
    // What the screen manager does when the game screen shows.
    recorder->Reset();
    recorder->StartRecording();
  }

  /// Plays the shooter's turn: this device's or the computer's, whichever is due.
  void Turn(const std::function<void(const match::testing::Lane&)>& shot) {
    int seat = 0;
    if (!carrom().isMyTurn) {
      ASSERT_TRUE(opponent.pending);
      opponent.pending = false;
      seat = Player(opponent.turns.back().currentTurnIndex).Angle();
    }
    Step(30);  // the shooter aims for a moment
    shot(SeatLane(seat));
    ASSERT_TRUE(PlayToDecision());
  }
  void PotTurn(DiscType kind) {
    Turn([&](const match::testing::Lane& lane) { PotShot(Free(kind), lane); });
  }
  void FoulTurn() {
    Turn([&](const match::testing::Lane& lane) { FoulShot(lane); });
  }
  /// The striker rolls a little along the lane and stops short of everything.
  void MissTurn() {
    Turn([&](const match::testing::Lane& lane) {
      const engine::Vec3 along = glm::normalize(lane.pocket - lane.start);
      Strike(lane.start, lane.start + along * 10.0f, along * 0.05f);
    });
  }
  const std::vector<std::unique_ptr<ReplayManager::ReplayInstance>>& Replays() const {
    return recorder->Replays();
  }

  ReplayManager* recorder = nullptr;
  ReplayPlayer* player = nullptr;
  ReplaySceneOrganizer* organizer = nullptr;
  engine::Transform* camera = nullptr;
  int musicStarts = 0;
};

}  // namespace replay::testing
