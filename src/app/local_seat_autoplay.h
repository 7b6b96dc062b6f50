// LocalSeatAutoplay: hands this device's turns to the computer too, the way the match
// controller hands it the other seats' turns: once per turn, on the game screen, while no
// shot runs. Unattended matches and `--autoplay` in the window use it.
// Dependencies: engine (Component, Event), match (controller, opponent), shot (screen
// names). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "match/carrom_manager.h"
#include "match/offline_opponent.h"
#include "shot/shot_context.h"

namespace app {

class LocalSeatAutoplay : public engine::Component {
 public:
  LocalSeatAutoplay(match::CarromManager& carrom, match::OfflineOpponent& computer)
      : carrom_(carrom), computer_(computer) {
    rested_ = carrom.OnDiscsCameToRestEvent.Subscribe([this] { requested_ = false; });
  }
  /// Set once the match is over: no more turns are handed out.
  bool over = false;

 protected:
  void FixedUpdate() override {
    if (over || requested_ || !carrom_.isMyTurn || carrom_.bForceApplied) return;
    if (carrom_.CurrentScreenName() != shot::kGameScreen) return;
    requested_ = true;
    computer_.TakeTurn(carrom_.PrevTurnIndex(), carrom_.CurrentTurnIndex());
  }

 private:
  match::CarromManager& carrom_;
  match::OfflineOpponent& computer_;
  engine::Subscription rested_;
  bool requested_ = false;
};

}  // namespace app
