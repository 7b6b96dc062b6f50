// Fixtures for the rule format tests: a fake of the match around the rules that records
// what it is asked, and a scene with the authored board (synchronous), an offline room of
// two or four players and a standard format, with helpers to pocket bodies by hand and
// decide the shot.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "match/rules_context.h"
#include "match/standard_carrom_format.h"
#include "online/room_links.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"

namespace match::testing {

using physics::DiscType;
using Body = physics::DiscPhysicsObjectScript;

class FakeRulesContext : public RulesContext {
 public:
  online::ServerManager* Server() const override { return server; }
  physics::CollisionScript* CollisionsController() const override { return board; }
  Body* QueenDisc() const override { return queen; }
  void PutTheDiscBack(Body& disc) override {
    disc.SetIsPotted(false);
    returned.push_back(&disc);
  }
  void AddWave(Body& disc, physics::CollisionScript&, bool isError, float) override {
    waves.push_back({disc.Type, isError});
  }
  std::optional<TurnSeat> TurnPlayerInfo() const override { return turnSeat; }
  void ShowError(std::string_view key) override { errors.emplace_back(key); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void SetQueenBlinking(const std::string& id, bool blinking) override { blinking_[id] = blinking; }
  void AnimateQueen(const std::string& id) override { animated.push_back(id); }
  void ShowResults(bool won) override { results.push_back(won); }

  bool Blinking(const std::string& id) const {
    auto it = blinking_.find(id);
    return it != blinking_.end() && it->second;
  }

  struct Wave {
    DiscType kind;
    bool isError;
  };

  online::ServerManager* server = nullptr;
  physics::CollisionScript* board = nullptr;
  Body* queen = nullptr;
  std::optional<TurnSeat> turnSeat;
  std::vector<Body*> returned;
  std::vector<Wave> waves;
  std::vector<std::string> errors;
  std::vector<std::string> notices;
  std::vector<std::string> animated;
  std::vector<bool> results;
  std::map<std::string, bool> blinking_;
};

class OfflineMode : public online::GameModeState {
 public:
  bool IsOfflineGameMode() const override { return true; }
  bool IsOfflineScreen() const override { return true; }
  std::string CurrentGameMode() const override { return "STANDARD_MODE"; }
};

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    scene = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous);
    online::ServerManager::Services services;
    services.mode = &mode;
    server =
        &engine::GameObject::Create("ServerManager").AddComponent<online::ServerManager>(services);
    context.server = server;
    context.board = scene.world;
    context.queen = scene.queen;
    format = std::make_unique<StandardCarromFormat>(context);
    engine.Frame(0.0);  // Start: world and room model
  }

  void TwoPlayers() { server->OfflineRoom2Players(); }
  void FourPlayers() { server->OfflineRoom4Players(); }

  online::PlayerObject& Self() const { return *server->CurrentPlayer(); }
  online::PlayerObject& Player(int turnPosition) const {
    return *server->Room().playersDictionary.Find(
        server->Room().turnIndices[static_cast<std::size_t>(turnPosition)]);
  }
  int TurnIndex() const { return server->Room().turnIndex; }

  /// The first body of `kind` on the board that is not pocketed.
  Body& Free(DiscType kind) const {
    for (Body* d : scene.world->Discs) {
      if (d->Type == kind && !d->IsPotted()) return *d;
    }
    ADD_FAILURE() << "no free body of kind " << static_cast<int>(kind);
    return *scene.striker;
  }
  /// Pockets `count` bodies of `kind` before the match, as earlier shots would have, and
  /// credits them to `owner`'s score.
  void Pocketed(online::PlayerObject& owner, DiscType kind, int count) {
    for (int i = 0; i < count; ++i) Free(kind).SetIsPotted(true);
    owner.SetScore(owner.Score() + count);
  }
  /// Pockets one body of each kind during the running shot, as the world reports it.
  void Pot(const std::vector<DiscType>& kinds) {
    for (DiscType kind : kinds) {
      Body& body = kind == DiscType::Striker ? *scene.striker : Free(kind);
      body.SetIsPotted(true);
      format->OnPotted(body, isMyTurn, *scene.world);
      potted.push_back(&body);
    }
  }
  /// Decides the shot of the pockets so far.
  void Shot(const std::vector<DiscType>& kinds = {}) {
    Pot(kinds);
    format->CheckForTurn(potted, isMyTurn, *scene.world);
    potted.clear();
    scene.striker->SetIsPotted(false);
  }
  std::vector<DiscType> ReturnedKinds() const {
    std::vector<DiscType> kinds;
    for (const Body* b : context.returned) kinds.push_back(b->Type);
    return kinds;
  }

  engine::Engine engine;
  physics::BoardScene scene;
  OfflineMode mode;
  online::ServerManager* server = nullptr;
  FakeRulesContext context;
  std::unique_ptr<StandardCarromFormat> format;
  std::vector<Body*> potted;
  bool isMyTurn = true;
};

}  // namespace match::testing
