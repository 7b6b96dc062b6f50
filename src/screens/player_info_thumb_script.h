// PlayerInfoThumbScript: a player's round picture in a gold ring with the name under it,
// as the waiting and results screens show players. A player without a social id shows the
// default picture; one with an id shows it until the social network's picture arrives.
// Dependencies: engine (UI), match (PlayerInfoScript), screen_seams.h (SocialScreens).
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/image.h"

namespace engine::ui {
class Text;
}
namespace match {
class PlayerInfoScript;
}

namespace screens {

class SocialScreens;

class PlayerInfoThumbScript : public engine::Component {
 public:
  /// A thumbnail centred at `position` from `anchor` of `parent`; `diameter` is the picture's.
  /// `defaultPicture` is drawn for players without a picture; `social` loads the pictures
  /// of players with a social id (nullptr: default pictures only).
  static PlayerInfoThumbScript& Create(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                       engine::Vec2 position, float diameter, engine::ui::SpritePtr defaultPicture,
                                       SocialScreens* social);

  engine::ui::Text* NameText = nullptr;
  engine::ui::Image* DefaultPicture = nullptr;  ///< always drawn, under the loaded picture
  engine::ui::RawImage* Picture = nullptr;       ///< the social picture once loaded

  /// Shows the seat's player name and picture; nullptr does nothing.
  void SetPlayerInfo(const match::PlayerInfoScript* player);
  /// Shows `name` and the picture of `fbId` ("" the default picture).
  void ShowPlayer(const std::string& name, const std::string& fbId);
  /// The default picture and `name`.
  void ShowDefault(const std::string& name);
  /// The picture's opacity (the name stays): 0 hides a seat not yet taken.
  void SetPictureAlpha(float alpha);

 private:
  SocialScreens* social_ = nullptr;
  // The picture may arrive after the thumbnail is gone, or after it shows someone else.
  std::shared_ptr<int> request_ = std::make_shared<int>(0);
};

}  // namespace screens
