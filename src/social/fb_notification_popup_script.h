// FBNotificationPopupScript: the banner that tells the player a friend came online, with a
// Challenge button. It hides by itself after 7 seconds; Challenge hands the friend (and his
// picture, once loaded) to the callback given with Show and hides the banner. The banner
// lies over the top of the menus without dimming them, so the player can ignore it.
// Dependencies: image_loader_script.h, screens (BaseScreen, widgets). Threads: main thread
// only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/render/texture.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace social {

class ImageLoaderScript;
class PictureService;

class FBNotificationPopupScript : public screens::BaseScreen {
 public:
  using ChallengeDelegate = std::function<void(const std::string& socketId, const std::string& fbId,
                                               const std::string& fbName, engine::TexturePtr picture)>;

  /// Seconds the banner stays up.
  static constexpr float kShowSeconds = 7.0f;
  static constexpr std::string_view kIsOnlineText = " is online";

  /// Builds the banner (hidden) under `parent`.
  static FBNotificationPopupScript& Create(engine::Transform& parent, PictureService* pictures);

  ChallengeDelegate ChallengeCallback;
  engine::ui::Text* text = nullptr;
  ImageLoaderScript* DPImage = nullptr;
  std::string socketId;
  std::string fbId;
  std::string fbName;

  void Show(const std::string& socket, const std::string& id, const std::string& name, ChallengeDelegate callback);
  void OnChallengeButton();
  void Hide() { SetVisible(false); }

 protected:
  /// The banner's parts, shared with the challenge popup.
  struct Parts {
    engine::GameObject* root = nullptr;
    engine::Transform* card = nullptr;
    engine::ui::Text* text = nullptr;
    ImageLoaderScript* picture = nullptr;
  };
  static Parts Banner(const std::string& name, engine::Transform& parent, float height, PictureService* pictures);
  /// Shows the banner for the friend: his name followed by `line`, and his picture.
  void Open(const std::string& id, const std::string& name, std::string_view line);

  std::vector<engine::Subscription> buttons_;

 private:
  engine::TimerId hideTimer_ = 0;
};

}  // namespace social
