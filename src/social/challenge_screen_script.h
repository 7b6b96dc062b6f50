// ChallengeScreenScript: "CHALLENGE_SCREEN", where a challenge to one friend (from his
// online notification or the friends list) takes its mode and table. The modes panel
// offers standard or arcade; the tables panel the five tables, the first two open. An open
// table sends the private-room request with the friend and goes on to the friend-challenge
// screen with him seated. Unlike the table screen this neither plays a sound nor compares
// the fee with the player's gold: the fee is taken when the match starts.
// The back key (and the Back button) returns from the tables to the modes, and from the
// modes to the lobby.
// Dependencies: friend_links.h, image_loader_script.h, fb_challenge_main_screen_script.h,
// screens (NamedPanelScript, entry widgets, TableSelectionButtonScript), match (GameManager,
// CarromManager), online (ServerManager). Threads: main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/render/texture.h"
#include "screens/named_panel_script.h"
#include "social/friend_links.h"

namespace engine::ui {
class Text;
}
namespace screens {
class TableSelectionButtonScript;
}

namespace social {

class ImageLoaderScript;
class PictureService;

class ChallengeScreenScript : public screens::NamedPanelScript {
 public:
  static constexpr int kTableCount = 5;

  struct Links {
    ChallengeServer* server = nullptr;
    PictureService* pictures = nullptr;
    std::function<void()> setupClassicScreen;  ///< the game screen's one-board layout
    std::function<void()> setupArcadeScreen;   ///< the game screen's arcade layout
  };

  /// Builds the two panels inside the screen; call once, after Create.
  void BuildContent(Links links);

  engine::GameObject* ModesPanel = nullptr;
  engine::GameObject* TablesPanel = nullptr;
  ImageLoaderScript* DPImage = nullptr;
  engine::ui::Text* FriendText = nullptr;
  std::array<screens::TableSelectionButtonScript*, kTableCount> Tables{};

  std::string socketId;
  std::string fbId;
  std::string fbName;
  int screenIndex = 0;  ///< 0 the modes, 1 the tables
  int gameMode = 0;     ///< 0 standard, 1 arcade

  void SetVisible(bool value) override;
  void OnBackButtonPressed() override;
  void SetFBData(const std::string& socket, const std::string& id, const std::string& name,
                 engine::TexturePtr dpTexture);
  void ShowTablesPanel(int mode);
  void OnTableSelected(int index);

 private:
  void ShowModesPanel();

  Links links_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace social
