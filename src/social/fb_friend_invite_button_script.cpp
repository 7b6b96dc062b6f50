/*
 * Represents one seat that goes from empty to filled, then locked as pending, then accepted. A
 * click on the plus sign only raises an event; the owner finds a friend and hands him back through
 * OnFriendSelected, which fills the seat and raises a second event. SetData does the filling and
 * locking in one go, for a friend who is already invited. Reset leads back to the empty state from
 * any of the others.
 */
#include "social/fb_friend_invite_button_script.h"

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

namespace {
constexpr float kPicture = 150.0f;
}  // namespace

FBFriendInviteButtonScript& FBFriendInviteButtonScript::Create(const std::string& name, engine::Transform& parent,
                                                               engine::Vec2 position, const std::string& caption,
                                                               PictureService* pictures) {
  ui::RectTransform& root = ui::CreateRect(name, parent, {0.5f, 0.5f}, position, {260, 300});
  engine::Transform& t = root.transform();
  auto& seat = root.gameObject().AddComponent<FBFriendInviteButtonScript>();
  seat.PendingColor = theme::kGold;
  seat.AcceptedColor = theme::kSuccess;
  // The add button: a round "+" where the friend's picture will be.
  ui::ButtonParts add = ui::CreateButton("AddButton", t, {0.5f, 0.5f}, {0, 50}, engine::Vec2(kPicture + 14), "+",
                                         theme::kSecondary, theme::kCream);
  add.background->SetSprite(ui::shapes::Circle(kPicture + 14));
  add.label->SetFontSize(84);
  seat.AddButton = add.button;
  // A child of the add button, so it disappears together with it once a friend is seated and his
  // name is shown.
  screens::widgets::Label("Caption", add.button->transform(), {0.5f, 0.0f}, {0, -34}, {260, 40}, caption,
                          theme::kSmallSize)
      .SetColor(theme::kMuted);
  seat.DPImage = &ImageLoaderScript::Create("DPImage", t, {0.5f, 0.5f}, {0, 50}, kPicture, pictures);
  // Offset by (58, 58) from the add button's centre at (0, 50), a distance of about 82, which is
  // the radius of that 164-unit circle: the dot sits on its rim.
  seat.StatusCircle = &ui::CreateImage("StatusCircle", t, {0.5f, 0.5f}, {58, 108}, {34, 34}, theme::kGold,
                                       ui::shapes::Circle(34));
  // The dot overlaps the add button and must not catch clicks meant for it.
  seat.StatusCircle->SetRaycastTarget(false);
  seat.NameText = &screens::widgets::Label("NameText", t, {0.5f, 0.5f}, {0, -62}, {260, 44}, "", theme::kBodySize,
                                           true);
  seat.StatusText =
      &screens::widgets::Label("StatusText", t, {0.5f, 0.5f}, {0, -102}, {260, 36}, "", theme::kSmallSize);
  seat.StatusText->SetColor(theme::kMuted);
  seat.add_ = seat.AddButton->OnClickEvent.Subscribe([&seat] { seat.OnAddButtonClicked(); });
  // Comes after all parts are made, since Reset passes over those that are still null; this is how
  // a new seat gets its empty look.
  seat.Reset();
  return seat;
}

// Unlocking hides the dot but leaves the status text; Reset is what clears it.
void FBFriendInviteButtonScript::SetIsLocked(bool value) {
  isLocked = value;
  if (StatusCircle != nullptr) StatusCircle->gameObject().SetActive(value);
  if (value && StatusText != nullptr) StatusText->SetText(std::string(kPendingText));
}

// Raises no event, so an owner that counts filled seats has to clear its count itself, as the
// challenge screen does in SetVisible.
void FBFriendInviteButtonScript::Reset() {
  if (AddButton != nullptr) AddButton->gameObject().SetActive(true);
  if (StatusText != nullptr) StatusText->SetText("");
  if (NameText != nullptr) NameText->SetText("");
  fbId.clear();
  fbName.clear();
  if (DPImage != nullptr) DPImage->Reset();
  if (StatusCircle != nullptr) StatusCircle->gameObject().SetActive(false);
  isLocked = false;
}

void FBFriendInviteButtonScript::OnAddButtonClicked() {
  if (isLocked) return;
  OnAddButtonClickedEvent.Raise(*this);
}

// The dot gets its colour here but stays hidden until the seat is locked. The id and name are
// stored before the event goes out, so a handler that looks at the seat finds the new friend.
void FBFriendInviteButtonScript::OnFriendSelected(const std::string& id, const std::string& name) {
  if (AddButton != nullptr) AddButton->gameObject().SetActive(false);
  if (NameText != nullptr) NameText->SetText(name);
  if (DPImage != nullptr) DPImage->LoadFBImage(id);
  if (StatusCircle != nullptr) StatusCircle->SetColor(PendingColor);
  fbId = id;
  fbName = name;
  OnFriendSelectedEvent.Raise(fbId);
}

void FBFriendInviteButtonScript::SetData(const std::string& id, const std::string& name) {
  OnFriendSelected(id, name);
  SetIsLocked(true);
}

// Changes only colour and text, and relies on an earlier lock to have made the dot visible. The
// seat stays locked.
void FBFriendInviteButtonScript::OnAccepted() {
  if (StatusCircle != nullptr) StatusCircle->SetColor(AcceptedColor);
  if (StatusText != nullptr) StatusText->SetText(std::string(kAcceptedText));
}

}  // namespace social
