// The game screen built headless over the authored board: a real perspective camera, the
// board scene, a table object, the seats and a touch context, with the game screen
// controller, both layouts, the top bar and the overlays from BuildGameScreen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "match/player_info_script.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "screens/game_screen_builder.h"
#include "shot/touch_test_support.h"

namespace screens::testing {

class GameScreenRig {
 public:
  static constexpr float kTableSize = 40.0f;

  explicit GameScreenRig(const physics::BoardDefinition& def)
      : board(physics::BuildBoardScene(def, {}, physics::ThreadMode::Synchronous)) {
    boardSize = def.surfaceSize + 2.0f * def.frameWidth;
    engine::GameObject& eye = engine::GameObject::Create("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);
    table = &engine::GameObject::Create("Table").transform();
    table->SetPosition(engine::Vec3(0, -0.5f, 0));
    playMaterial.SetAlpha(0.0f);  // the scene starts in the menus
  }

  /// Builds the game screen; `build` arrives with the rig's parts filled in.
  void Build(GameScreenBuild build = {}) {
    build.camera = camera;
    build.board = &board.root->transform();
    build.boardSize = boardSize;
    build.table = table;
    build.tableSize = kTableSize;
    build.seats = &seats;
    build.touch = &touch;
    build.links.CurrentGameMode = [this] { return mode; };
    build.links.IsReplayPlaying = [this] { return replayPlaying; };
    build.links.ResetStriker = [this] { ++strikerResets; };
    build.links.Gold = [] { return 1250; };
    build.links.Gems = [] { return 7; };
    build.gameScreenMaterials = {&playMaterial};
    build.defaultScreenMaterials = {&menuMaterial};
    parts = BuildGameScreen(std::move(build));
    gameUI = parts.gameUI;
  }

  physics::BoardScene board;
  float boardSize = 1.0f;
  engine::Camera* camera = nullptr;
  engine::Transform* table = nullptr;
  match::PlayerSeats seats;
  shot::testing::RecordingTouchContext touch;
  engine::Material playMaterial;
  engine::Material menuMaterial;
  std::string mode = "STANDARD_MODE";
  bool replayPlaying = false;
  int strikerResets = 0;
  GameScreenParts parts;
  GameUIScreenScript* gameUI = nullptr;
};

}  // namespace screens::testing
