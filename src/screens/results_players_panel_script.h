// ResultsPlayersPanelScript: the players panel of the results screen, in a two-player and
// a four-player layout under a medal and the result: the players' thumbnails (this player and partner on the left, the
// opponents on the right), a winner badge on the winning side, and the continue button.
// Continue leaves the server room, goes to the replays after a standard game and to the
// lobby with the default advert otherwise, then resets both boards.
// Its show is that of its animation group; Hide deactivates it.
// Dependencies: engine (UI), match (CarromManager, GameManager), online (ServerManager),
// player_info_thumb_script.h, ad_service.h, screen_manager_script.h.
// Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "engine/ui/sprite.h"
#include "screens/animation_group.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace screens {

class PlayerInfoThumbScript;
class ScreenManagerScript;

class ResultsPlayersPanelScript : public UIAnimation::BaseScreen {
 public:
  /// Builds the panel (hidden) under `parent`; `fourPlayers` picks the layout.
  static ResultsPlayersPanelScript& Create(engine::Transform& parent, bool fourPlayers, ScreenManagerScript* manager);

  PlayerInfoThumbScript* PlayerDP = nullptr;
  PlayerInfoThumbScript* ParnterDP = nullptr;          ///< four-player layout only
  PlayerInfoThumbScript* OpponentDP = nullptr;
  PlayerInfoThumbScript* OpponentPartnerDP = nullptr;  ///< four-player layout only
  engine::GameObject* PlayerWinnerImage = nullptr;
  engine::GameObject* OpponentWinnerImage = nullptr;
  engine::ui::Text* ResultText = nullptr;
  engine::ui::Image* ResultMedalImage = nullptr;  ///< over the result: a gold or a pewter medal

  using UIAnimation::BaseScreen::Show;
  void Show(bool isWinner);
  void Hide();
  void OnContinueButtonPressed();

 protected:
  void OnEnable() override;

 private:
  ScreenManagerScript* manager_ = nullptr;
  engine::Subscription continue_;
  engine::ui::SpritePtr wonMedal_, lostMedal_;
};

}  // namespace screens
