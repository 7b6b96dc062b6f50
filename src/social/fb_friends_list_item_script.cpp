/*
 * Builds one friends-list row and keeps its data and its widgets in step. Create lays out the
 * widgets first, then attaches the component and hands it their pointers, so the setters have
 * something to write to. Name and score live only in their labels, while the id, the invite flag
 * and the online flag have fields of their own. A setter whose widget is missing skips it. The
 * invite button gets no click handler here: FBFriendsListScript::MakeRows subscribes to it.
 */
#include "social/fb_friends_list_item_script.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_shapes.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"
#include "social/image_loader_script.h"

namespace social {

namespace ui = engine::ui;
namespace theme = screens::theme;

engine::GameObject& FBFriendsListItemScript::Create(engine::Transform& parent, PictureService* pictures) {
  ui::RectTransform& root = ui::CreateRect("FriendRow", parent, {0.5f, 1.0f}, {0, 0}, {560, kRowHeight});
  engine::Transform& t = root.transform();
  ui::Image& card = ui::CreateImage("Card", t, {0.5f, 0.5f}, {0, 0}, {548, kRowHeight - 12},
                                    theme::kPanelEdge.WithAlpha(0.35f), ui::shapes::RoundedRect(18));
  // Stretched anchors with a size delta of -12 make the card follow the row's size: a row 580 wide
  // gets a card 568 wide.
  ui::RectOf(card).SetAnchors({0, 0}, {1, 1});
  ui::RectOf(card).SetSizeDelta({-12, -12});
  card.SetRaycastTarget(false);
  ImageLoaderScript& picture = ImageLoaderScript::Create("DPImage", t, {0.0f, 0.5f}, {70, 0}, 84, pictures);
  ui::Image& online = ui::CreateImage("OnlineStatusCircle", t, {0.0f, 0.5f}, {104, -32}, {26, 26},
                                      theme::kSuccess, ui::shapes::Circle(26));
  online.SetRaycastTarget(false);
  ui::Text& name = screens::widgets::Label("NameText", t, {0.0f, 0.5f}, {262, 14}, {260, 44}, "", theme::kBodySize,
                                           true, ui::TextAnchor::MiddleLeft);
  ui::Text& score = screens::widgets::Label("ScoreText", t, {0.0f, 0.5f}, {262, -24}, {260, 34}, "",
                                            theme::kSmallSize, false, ui::TextAnchor::MiddleLeft);
  score.SetColor(theme::kMuted);
  ui::ButtonParts invite = screens::widgets::Button("InviteButton", t, {1.0f, 0.5f}, {-96, 0}, "Invite",
                                                    screens::widgets::ButtonStyle::Primary, {150, 70});
  auto& row = root.gameObject().AddComponent<FBFriendsListItemScript>();
  row.NameText = &name;
  row.ScoreText = &score;
  row.DPImage = &picture;
  row.InviteButton = invite.button;
  row.OnlineStatusCircle = &online;
  // Must follow the OnlineStatusCircle assignment: with that pointer still null, this call would
  // leave the circle in the visible colour it was created with.
  row.SetIsOnline(false);
  return root.gameObject();
}

// Reads the label back, so without a NameText a name given to SetName is lost and this returns an
// empty string.
std::string FBFriendsListItemScript::Name() const { return NameText != nullptr ? NameText->text() : ""; }
void FBFriendsListItemScript::SetName(const std::string& value) {
  if (NameText != nullptr) NameText->SetText(value);
}
std::string FBFriendsListItemScript::Score() const { return ScoreText != nullptr ? ScoreText->text() : ""; }
void FBFriendsListItemScript::SetScore(const std::string& value) {
  if (ScoreText != nullptr) ScoreText->SetText(value);
}

void FBFriendsListItemScript::SetFBId(const std::string& value) {
  fbId = value;
  if (DPImage != nullptr) DPImage->LoadFBImage(value);
}

void FBFriendsListItemScript::SetShowInviteButton(bool value) {
  bInviteButtonVisible = value;
  if (InviteButton != nullptr) InviteButton->gameObject().SetActive(value);
}

// Hides the circle through its alpha alone; its colour stays and its object remains active, so
// showing it again only needs alpha 1.
void FBFriendsListItemScript::SetIsOnline(bool value) {
  isOnline = value;
  if (OnlineStatusCircle != nullptr)
    OnlineStatusCircle->SetColor(OnlineStatusCircle->color().WithAlpha(value ? 1.0f : 0.0f));
}

}  // namespace social
