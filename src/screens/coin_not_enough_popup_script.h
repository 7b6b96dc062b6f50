// CoinNotEnoughPopupScript: tells the player that a table's entry fee or a striker's price
// is more gold than they have. Its close, coins and video buttons each only close it (the
// coin shop and rewarded videos are not part of the game).
// Dependencies: base_screen.h, screen_widgets.h. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
}

namespace screens {

class CoinNotEnoughPopupScript : public BaseScreen {
 public:
  /// Builds the popup (hidden) under `parent`.
  static CoinNotEnoughPopupScript& Create(engine::Transform& parent);

  void OnCloseButton() { SetVisible(false); }
  void OnBackButtonPressed() override { OnCloseButton(); }

 private:
  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
