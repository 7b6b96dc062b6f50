/*
 * Builds a round picture seat and fills it with a default or a downloaded picture. LoadFBImage
 * turns an id into an address for LoadImage, which shows the default first and replaces it when
 * the download ends. The request_ token guards that replacement: setting or resetting the picture
 * renews it, and a download whose own token has gone leaves the element alone.
 */
#include "social/image_loader_script.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/ui_theme.h"
#include "social/picture_service.h"

namespace social {

namespace ui = engine::ui;

ImageLoaderScript& ImageLoaderScript::Create(const std::string& name, engine::Transform& parent,
                                             engine::Vec2 anchor, engine::Vec2 position, float diameter,
                                             PictureService* pictures) {
  // Leaves 7 units around the picture on each side: a diameter of 100 gives a seat and ring of
  // 114.
  const float ring = diameter + 14;
  ui::RectTransform& root = ui::CreateRect(name, parent, anchor, position, engine::Vec2(ring));
  engine::Transform& t = root.transform();
  ui::Image& seat = ui::CreateImage("Seat", t, {0.5f, 0.5f}, {0, 0}, engine::Vec2(ring),
                                    engine::Color::Black().WithAlpha(0.35f), ui::shapes::Circle(ring));
  seat.SetRaycastTarget(false);
  ui::RectTransform& picture = ui::CreateRect("Picture", t, {0.5f, 0.5f}, {0, 0}, engine::Vec2(diameter));
  ui::RawImage& raw = picture.gameObject().AddComponent<ui::RawImage>();
  raw.SetRaycastTarget(false);
  ui::Image& edge = ui::CreateImage("Ring", t, {0.5f, 0.5f}, {0, 0}, engine::Vec2(ring), screens::theme::kGold,
                                    ui::shapes::Ring(ring, 6));
  edge.SetRaycastTarget(false);
  // The loader sits on the Picture object, not the root, so switching itself off hides the picture
  // and leaves seat and ring as they are.
  auto& loader = picture.gameObject().AddComponent<ImageLoaderScript>(pictures);
  // Under a hidden screen the component wakes only when the screen first shows.
  loader.image = &raw;
  loader.Reset();
  return loader;
}

void ImageLoaderScript::Awake() {
  if (image == nullptr) image = gameObject().GetComponent<ui::RawImage>();
}

engine::TexturePtr ImageLoaderScript::texture() const { return image != nullptr ? image->texture() : nullptr; }

void ImageLoaderScript::SetTexture(engine::TexturePtr picture) {
  request_ = std::make_shared<int>(0);
  if (image == nullptr) return;
  gameObject().SetActive(true);
  image->SetTexture(std::move(picture));
  image->SetColor(engine::Color::White());
}

void ImageLoaderScript::Reset() {
  request_ = std::make_shared<int>(0);
  isLoadStarted = false;
  // Without a texture a raw image draws a plain square: the element stays off instead.
  if (image != nullptr) image->SetTexture(nullptr);
  gameObject().SetActive(false);
}

void ImageLoaderScript::ShowDefault() {
  SetTexture(pictures_ != nullptr ? pictures_->DefaultPicture() : nullptr);
  // With no default picture either, the element goes off again after SetTexture switched it on.
  if (texture() == nullptr) gameObject().SetActive(false);
}

void ImageLoaderScript::LoadFBImage(const std::string& id) {
  fbId = id;
  const std::string url = pictures_ != nullptr ? pictures_->GraphPictureURL(id) : std::string();
  if (url.empty()) {
    ShowDefault();
    return;
  }
  LoadImage(url);
}

void ImageLoaderScript::LoadImage(const std::string& url) {
  if (pictures_ == nullptr || url.empty()) {
    ShowDefault();
    return;
  }
  // The default shows until the download ends, so a seat is never an empty ring.
  ShowDefault();
  isLoadStarted = true;
  // Taken after ShowDefault, which replaces request_ itself: a token made earlier would have
  // expired already and the picture would be dropped.
  request_ = std::make_shared<int>(0);
  std::weak_ptr<int> request = request_;
  pictures_->Load(url, [this, request](engine::TexturePtr picture) {
    // Checked before the loader is touched: request_ is also released with it, so an answer after
    // its destruction ends here.
    if (request.expired()) return;
    SetTexture(std::move(picture));
  });
}

}  // namespace social
