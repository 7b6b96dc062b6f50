// ImageLoaderScript: a player's picture on screen. It shows a social-network user's Graph
// API picture (LoadFBImage), a picture from any address (LoadImage) or one given directly
// (texture); an empty id, a failed download or a picture narrower than 32 pixels shows the
// default player picture. A picture that arrives after the element was given another one,
// or after it is gone, is dropped.
// Create() draws it as the menus draw players: the picture in a gold ring.
// Dependencies: picture_service.h, engine (UI). Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RawImage;
}

namespace social {

class PictureService;

class ImageLoaderScript : public engine::Component {
 public:
  /// A picture `diameter` wide centred at `position` from `anchor` of `parent`, in a ring.
  static ImageLoaderScript& Create(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                   engine::Vec2 position, float diameter, PictureService* pictures);

  explicit ImageLoaderScript(PictureService* pictures) : pictures_(pictures) {}

  engine::ui::RawImage* ImageRef() const { return image; }
  const std::string& FBId() const { return fbId; }
  /// A download was started for the picture shown now (it may still be on its way).
  bool IsLoadStarted() const { return isLoadStarted; }
  /// The picture shown now (null when none).
  engine::TexturePtr texture() const;
  /// Activates the element and shows `picture`.
  void SetTexture(engine::TexturePtr picture);
  /// Shows no picture.
  void Reset();

  void LoadFBImage(const std::string& id);
  void LoadImage(const std::string& url);

 protected:
  void Awake() override;

 private:
  void ShowDefault();

  PictureService* pictures_ = nullptr;
  engine::ui::RawImage* image = nullptr;
  std::string fbId;
  bool isLoadStarted = false;
  // Replaced at each request: a picture still on its way is then for an earlier one.
  std::shared_ptr<int> request_ = std::make_shared<int>(0);
};

}  // namespace social
