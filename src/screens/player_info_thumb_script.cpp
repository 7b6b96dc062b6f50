/*
 * Builds a thumbnail as a stack of layers, back to front: dark seat disc, default picture, social
 * picture, ring and name. Each change of player goes through ShowPlayer, which sets the name,
 * falls back to the default picture and, given a social id and a loader, asks for the real one. A
 * shared token marks the latest request, so an answer for an earlier player, or for a destroyed
 * thumbnail, is dropped.
 */
#include "screens/player_info_thumb_script.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "match/player_info_script.h"
#include "screens/screen_seams.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

namespace ui = engine::ui;

PlayerInfoThumbScript& PlayerInfoThumbScript::Create(const std::string& name, engine::Transform& parent,
                                                     engine::Vec2 anchor, engine::Vec2 position, float diameter,
                                                     ui::SpritePtr defaultPicture, SocialScreens* social) {
  // For a diameter of 100 the ring is 116 wide, 8 units beyond the picture on each side, and the
  // root is 236 by 186, leaving room for the name.
  const float ring = diameter + 16;
  ui::RectTransform& root = ui::CreateRect(name, parent, anchor, position, {ring + 120, ring + 70});
  engine::Transform& t = root.transform();
  auto& thumb = root.gameObject().AddComponent<PlayerInfoThumbScript>();
  thumb.social_ = social;
  const engine::Vec2 pictureAt{0, 30};
  // An empty seat (picture see-through) still shows its place: a dark disc in the gold ring.
  ui::Image& seat = ui::CreateImage("Seat", t, {0.5f, 0.5f}, pictureAt, engine::Vec2(ring),
                                    engine::Color::Black().WithAlpha(0.35f), ui::shapes::Circle(ring));
  seat.SetRaycastTarget(false);
  thumb.DefaultPicture = &ui::CreateImage("DefaultDP", t, {0.5f, 0.5f}, pictureAt, engine::Vec2(diameter),
                                          engine::Color::White(), std::move(defaultPicture));
  thumb.DefaultPicture->SetRaycastTarget(false);
  // On an object of its own, kept inactive until a picture arrives: panels that switch on
  // their children's drawing would otherwise show an empty white square.
  thumb.Picture = &ui::CreateRect("DP", t, {0.5f, 0.5f}, pictureAt, engine::Vec2(diameter))
                       .gameObject()
                       .AddComponent<ui::RawImage>();
  thumb.Picture->SetRaycastTarget(false);
  thumb.Picture->gameObject().SetActive(false);
  ui::Image& edge = ui::CreateImage("Ring", t, {0.5f, 0.5f}, pictureAt, engine::Vec2(ring), theme::kGold,
                                    ui::shapes::Ring(ring, 7));
  edge.SetRaycastTarget(false);
  thumb.NameText = &widgets::Label("Name", t, {0.5f, 0.5f}, {0, pictureAt.y - ring * 0.5f - 30}, {ring + 120, 44},
                                   "", theme::kBodySize, true);
  return thumb;
}

void PlayerInfoThumbScript::SetPlayerInfo(const match::PlayerInfoScript* player) {
  if (player == nullptr) return;
  ShowPlayer(player->PlayerName(), player->FBId());
}

void PlayerInfoThumbScript::ShowDefault(const std::string& name) { ShowPlayer(name, ""); }

void PlayerInfoThumbScript::ShowPlayer(const std::string& name, const std::string& fbId) {
  NameText->SetText(name);
  Picture->gameObject().SetActive(false);
  // The old token had this member as its only owner, so replacing it expires the weak copies held
  // by earlier callbacks.
  request_ = std::make_shared<int>(0);  // a picture still on its way is for someone else now
  if (fbId.empty() || social_ == nullptr) return;
  std::weak_ptr<int> request = request_;
  ui::RawImage* picture = Picture;
  social_->LoadProfilePicture(fbId, [request, picture](engine::TexturePtr texture) {
    // This test must come first: the token dies with the component, and after that the raw
    // `picture` pointer may dangle.
    if (request.expired()) return;
    picture->SetTexture(texture);
    picture->gameObject().SetActive(texture != nullptr);
  });
}

// Both layers get the opacity, even while the social picture is inactive, because ShowPlayer sets
// no colour when that picture arrives.
void PlayerInfoThumbScript::SetPictureAlpha(float alpha) {
  DefaultPicture->SetColor(DefaultPicture->color().WithAlpha(alpha));
  Picture->SetColor(Picture->color().WithAlpha(alpha));
}

}  // namespace screens
