// Shared pieces of the match display tests: a headless UI scene that runs frames in
// virtual time, records for seats, and a panel host that counts what a panel asks for.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ui_factory.h"
#include "engine/ui_test_support.h"
#include "online/player_object.h"
#include "screens/player_info_view_script.h"

namespace screens::testing {

class DisplayScene : public engine::ui::testing::UiScene {
 protected:
  static constexpr double kFrame = 0.01;  // two frames per fixed step

  /// Runs frames for `seconds` of game time.
  void Run(double seconds) {
    const auto frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  engine::Transform& Root() { return canvasObject->transform(); }
};

class CountingHost : public PlayerPanelHost {
 public:
  void ShowResultsScreen(bool isWinner) override {
    ++results;
    winner = isWinner;
  }
  int results = 0;
  bool winner = false;
};

/// A room record: white for colour 1, black for 0.
inline std::shared_ptr<online::PlayerObject> Record(const std::string& name, int colour, int score,
                                                    int extraScore = 0) {
  auto r = std::make_shared<online::PlayerObject>(name + "-id", name, "", colour);
  r->SetScore(score);
  r->SetExtraScore(extraScore);
  return r;
}

}  // namespace screens::testing
