// LobbyScreenScript: the lobby, where the player picks what kind of game to play. The
// standard panel offers two- and four-player online games in a carousel, team-up,
// play-with-friends and the offline games against the computer; the arcade panel offers the
// two-player arcade game and play-with-friends. The panel of the current mode shows. When
// the player chose offline play at the login screen, the online choices are grey and do
// nothing; the offline button still works.
// Dependencies: named_panel_script.h, entry_requests.h, entry_widgets.h, scroll_script.h,
// match (GameManager). Threads: main thread only.
#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "screens/entry_requests.h"
#include "screens/named_panel_script.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace screens {

class ScrollScript;

class LobbyScreenScript : public NamedPanelScript {
 public:
  static constexpr int GAME_TYPE_2_PLAYERS = 0;
  static constexpr int GAME_TYPE_4_PLAYERS = 1;
  /// The game chosen last (GAME_TYPE_*), read by the table screen.
  static inline int SelectedGameType = GAME_TYPE_2_PLAYERS;

  /// Builds both panels; the builder calls it once, after Create.
  void BuildContent();
  EntryLinks links;

  /// The images of the online choices of each panel, grey while offline.
  std::vector<engine::ui::Image*> StandardButtonsList;
  std::vector<engine::ui::Image*> ArcadeButtonsList;
  engine::GameObject* StandardModesPanel = nullptr;
  engine::GameObject* ArcadeModesPanel = nullptr;
  std::vector<ScrollScript*> horizontalScroller;

  void SetVisible(bool value) override;

  /// A game card: 0 two players, 1 four players.
  void OnGameSelected(int index);
  void OnTeamUpButton();
  void OnStandardPlayWithFriendsButton();
  void OnArcadePlayWithFriendsButton();
  void OnStandardOfflineButton();

 private:
  bool IsOfflineScreen() const;
  bool IsSocialLoggedIn() const;
  /// True when logged in; otherwise shows the social-login popup.
  bool CheckSocialLogin();
  void OpenPrivateTable(std::string_view mode);
  void ShowTables();
  void Remember(engine::ui::Image* image, std::vector<engine::ui::Image*>& list);

  std::unordered_map<const engine::ui::Image*, engine::Color> baseColors_;
  // The words on each remembered button or card, with their own colours: they grey with it.
  std::unordered_map<const engine::ui::Image*, std::vector<std::pair<engine::ui::Text*, engine::Color>>> labels_;
  engine::ui::Text* offlineHint_ = nullptr;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace screens
