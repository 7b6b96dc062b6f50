// Fixtures for the room model tests: stand-ins for the root's mode flags and the match's
// seats, and a scene with a ServerManager, a small board, preferences in a temporary
// folder and a fixed clock.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/file_test_support.h"
#include "engine/game_object.h"
#include "engine/json_util.h"
#include "engine/prefs.h"
#include "online/server_manager.h"
#include "physics/physics_test_world.h"

namespace online::testing {

class FakeMode : public GameModeState {
 public:
  bool IsOfflineGameMode() const override { return offlineGame; }
  bool IsOfflineScreen() const override { return offlineScreen; }
  std::string CurrentGameMode() const override { return gameMode; }

  bool offlineGame = false;
  bool offlineScreen = false;
  std::string gameMode = "STANDARD_MODE";
};

class FakeSeats : public MatchSeats {
 public:
  std::shared_ptr<PlayerObject> SeatRecord(std::string_view playerId) const override {
    auto it = seats.find(std::string(playerId));
    return it != seats.end() ? it->second : nullptr;
  }
  const physics::CollisionScript* MainBoard() const override { return board; }

  std::map<std::string, std::shared_ptr<PlayerObject>> seats;
  const physics::CollisionScript* board = nullptr;
};

inline engine::json::Json ParseJson(const std::string& text) {
  return engine::json::Parse(text).value_or(engine::json::Json());
}

class RoomSceneTest : public ::testing::Test {
 protected:
  static constexpr WallClock::time_point kNow =
      WallClock::time_point(std::chrono::seconds(1'800'000'000));

  RoomSceneTest() : prefs(dir / "prefs.json") {
    ServerManager::Services services;
    services.mode = &mode;
    services.seats = &seats;
    services.prefs = &prefs;
    services.now = [] { return kNow; };
    server = &engine::GameObject::Create("ServerManager").AddComponent<ServerManager>(services);
  }

  physics::testing::TestWorld world;  // owns the engine; first, so it outlives the rest
  engine::testing::TempDir dir;
  engine::Prefs prefs;
  FakeMode mode;
  FakeSeats seats;
  ServerManager* server = nullptr;
};

}  // namespace online::testing
