// PlayerStatsHeaderScript: the bar across the top of the menus: the player's picture and
// name, the win line ("3 of 8 (37.50%)"), coins and gems, and the tutorial, striker-shop
// and settings buttons. It follows the profile's change notifications, so a coin change
// anywhere shows at once. Offline, the name stays empty and the shop button is greyed
// (the shop needs the server); a guest is "User" and the start of the connection id; a
// social-network player shows that name and picture.
// The screen manager shows and hides it with each screen.
// Dependencies: base_screen.h, screen_seams.h, profile (PlayerStats, WinText), match
// (GameManager's offline flags). Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
namespace match {
class GameManager;
}
namespace profile {
class PlayerStats;
}

namespace screens {

class RoomService;
class SocialScreens;

class PlayerStatsHeaderScript : public BaseScreen {
 public:
  /// What the header reaches; each may be left out.
  struct Links {
    std::function<void(std::string_view)> showScreen;  ///< opens a screen by name
    std::function<void()> showSettings;                ///< opens the settings popup
    match::GameManager* root = nullptr;                ///< nullptr: the scene's root, if any
    profile::PlayerStats* stats = nullptr;             ///< nullptr: the current profile, if any
    RoomService* room = nullptr;                       ///< the connection id of a guest
    SocialScreens* social = nullptr;                   ///< the social-network name and picture
  };

  /// Builds the header across the top of `parent`.
  static PlayerStatsHeaderScript& Create(engine::Transform& parent, Links links);

  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* CoinsText = nullptr;
  engine::ui::Text* GemsText = nullptr;
  engine::ui::Text* WinCountText = nullptr;
  engine::ui::Image* InAppButton = nullptr;  ///< the striker-shop button's image (grey offline)
  engine::ui::RawImage* DPImage = nullptr;   ///< the profile picture

  int coins() const { return coins_; }
  int gems() const { return gems_; }
  int wins() const { return wins_; }
  int totalMatchesPlayed() const { return totalMatchesPlayed_; }

  void SetVisible(bool value) override;
  /// A profile notification ("GOLD_UPDATED", ...); names it does not show are ignored.
  void OnStatsUpdated(const std::string& notification);

  void OnTutorialButton();
  void OnStrikerShopButton();
  void OnSettingsButton();

 private:
  profile::PlayerStats* Stats() const;
  void ShowAll();
  void ShowWinText();

  Links links_;
  int coins_ = 0;
  int gems_ = 0;
  int wins_ = 0;
  int totalMatchesPlayed_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::Subscription statsSubscription_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
