// FBFriendsListItemScript: one row of the friends list: the friend's picture, name, a line
// for a score, a green circle while he is online and an invite button that picks him.
// Dependencies: image_loader_script.h, engine (UI). Threads: main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace social {

class ImageLoaderScript;
class PictureService;

class FBFriendsListItemScript : public engine::Component {
 public:
  /// Row height in canvas units (the row is as wide as the list).
  static constexpr float kRowHeight = 128.0f;

  /// The row template: a row under `parent`.
  static engine::GameObject& Create(engine::Transform& parent, PictureService* pictures);

  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* ScoreText = nullptr;
  ImageLoaderScript* DPImage = nullptr;
  engine::ui::Button* InviteButton = nullptr;
  engine::ui::Image* OnlineStatusCircle = nullptr;

  std::string Name() const;
  void SetName(const std::string& value);
  std::string Score() const;
  void SetScore(const std::string& value);
  const std::string& FBId() const { return fbId; }
  /// Stores the id and loads the friend's picture.
  void SetFBId(const std::string& value);
  bool ShowInviteButton() const { return bInviteButtonVisible; }
  void SetShowInviteButton(bool value);
  bool IsOnline() const { return isOnline; }
  void SetIsOnline(bool value);

 private:
  std::string fbId;
  bool bInviteButtonVisible = true;
  bool isOnline = false;
};

}  // namespace social
