// ResultsCoinScreenScript: the coin panel of the results screen. It counts the coins won
// up from a start value to the total in even steps (a thirtieth of the way, at least 1 per
// fixed step) after a second's pause, settles on the exact total, and 0.75 s later tells
// the results screen that the score has been shown. The rays behind the coin spin.
// Its show and hide are those of its animation group.
// Dependencies: engine (Component, UI, timers), animation_group.h. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/event.h"
#include "screens/animation_group.h"

namespace engine::ui {
class Text;
}

namespace screens {

class ResultsCoinScreenScript : public UIAnimation::BaseScreen {
 public:
  static constexpr float kCountDelay = 1.0f;      ///< seconds before the count starts
  static constexpr float kShownDelay = 0.75f;     ///< seconds on the total before OnScoreShown
  static constexpr int kCountSteps = 30;          ///< the count takes about this many steps
  static constexpr float kRaysDegreesPerSecond = 20.0f;

  /// Builds the panel (hidden) under `parent`.
  static ResultsCoinScreenScript& Create(engine::Transform& parent);

  engine::Event<> OnScoreShown;
  std::vector<engine::Transform*> Rays;
  engine::ui::Text* CoinsText = nullptr;
  std::vector<engine::ui::Text*> CoinsTextOutline;

  using UIAnimation::BaseScreen::Show;
  void Show(int currentCoins, int totalCoins);

  int CurrentCoins() const { return currentCoins; }
  bool CoinAnimation() const { return bCoinAnimation; }

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  void ShowCoins(int value);

  bool bCoinAnimation = false;
  int currentCoins = 0;
  int totalCoins = 0;
  int step = 1;
};

}  // namespace screens
