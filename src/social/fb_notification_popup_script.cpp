/*
 * Shows a banner near the top of the screen saying that a friend is online, with a button to
 * challenge him and one to put it off. Banner builds the frame, picture and text line without
 * buttons, and Create adds those together with the component. Show stores whom the banner is about
 * and the callback, fills the widgets through Open and starts the timer that hides it. The stored
 * values stay in use until the next Show replaces them.
 */
#include "social/fb_notification_popup_script.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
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
namespace widgets = screens::widgets;

namespace {
constexpr float kWidth = 680.0f;
constexpr float kFromTop = 140.0f;  // under the stats header
}  // namespace

FBNotificationPopupScript::Parts FBNotificationPopupScript::Banner(const std::string& name, engine::Transform& parent,
                                                                   float height, PictureService* pictures) {
  Parts parts;
  // The position is that of the banner's centre: at a height of 170 it is -140 - 85 = -225, which
  // puts the top edge 140 below the parent's top.
  ui::RectTransform& root =
      ui::CreateRect(name, parent, {0.5f, 1.0f}, {0, -kFromTop - height * 0.5f}, {kWidth, height});
  parts.root = &root.gameObject();
  ui::Image& shadow = ui::CreateImage(name + "Shadow", root.transform(), {0.5f, 0.5f}, {0, -8},
                                      {kWidth + 30, height + 30}, engine::Color::Black().WithAlpha(0.5f),
                                      ui::shapes::SoftRect(30, 16));
  shadow.SetRaycastTarget(false);
  ui::Image& card = ui::CreateImage(name + "Card", root.transform(), {0.5f, 0.5f}, {0, 0}, {kWidth, height},
                                    theme::kPanelSolid, ui::shapes::RoundedRect(24));
  card.gameObject().AddComponent<ui::CanvasGroup>();
  parts.card = &card.transform();
  ui::Image& edge = ui::CreateImage(name + "Accent", *parts.card, {0.0f, 0.5f}, {6, 0}, {8, height - 36},
                                    theme::kGold, ui::shapes::RoundedRect(4));
  edge.SetRaycastTarget(false);
  parts.picture = &ImageLoaderScript::Create("DPImage", *parts.card, {0.0f, 0.5f}, {80, 0}, 96, pictures);
  // The x of 140 + 260 is the wanted left edge plus half the width of 520. The text thus runs from
  // 140 to 660, clear of the picture, which ends at 80 + 48 = 128.
  parts.text = &widgets::Label("Text", *parts.card, {0.0f, 1.0f}, {140 + 260, -48}, {520, 56}, "",
                               theme::kBodySize - 2, true, ui::TextAnchor::MiddleLeft);
  // The banner is not made by widgets::Popup, so the parts are put together by hand; only root and
  // card are filled in.
  widgets::PopupParts animated;
  animated.root = parts.root;
  animated.card = parts.card;
  widgets::AnimatePopup(animated);
  return parts;
}

FBNotificationPopupScript& FBNotificationPopupScript::Create(engine::Transform& parent, PictureService* pictures) {
  Parts parts = Banner("FBNotificationPopup", parent, 170, pictures);
  auto& popup = parts.root->AddComponent<FBNotificationPopupScript>();
  popup.text = parts.text;
  popup.DPImage = parts.picture;
  ui::ButtonParts challenge = widgets::Button("ChallengeButton", *parts.card, {1.0f, 0.0f}, {-120, 48},
                                              "Challenge", widgets::ButtonStyle::Primary, {200, 64});
  popup.buttons_.push_back(challenge.button->OnClickEvent.Subscribe([&popup] { popup.OnChallengeButton(); }));
  // This button spans -426 to -246 from the right edge and the challenge button -220 to -20, which
  // leaves a gap of 26.
  ui::ButtonParts later = widgets::Button("LaterButton", *parts.card, {1.0f, 0.0f}, {-336, 48}, "Later",
                                          widgets::ButtonStyle::Quiet, {180, 64});
  popup.buttons_.push_back(later.button->OnClickEvent.Subscribe([&popup] { popup.Hide(); }));
  popup.SetVisible(false);
  return popup;
}

// Name and line are joined with nothing between them, so the line must bring its own leading
// space. No timer starts here; that is left to the caller.
void FBNotificationPopupScript::Open(const std::string& id, const std::string& name, std::string_view line) {
  SetVisible(true);
  if (text != nullptr) text->SetText(name + std::string(line));
  if (DPImage != nullptr) DPImage->LoadFBImage(id);
}

void FBNotificationPopupScript::Show(const std::string& socket, const std::string& id, const std::string& name,
                                     ChallengeDelegate callback) {
  socketId = socket;
  fbId = id;
  fbName = name;
  ChallengeCallback = std::move(callback);
  Open(id, name, kIsOnlineText);
  // A timer left from an earlier Show would hide the new banner too soon: shown one second after
  // the first, it would lose one second.
  StopTimer(hideTimer_);
  hideTimer_ = StartTimer(kShowSeconds, [this] { Hide(); });
}

// Everything is copied before Hide and the callback run, because a callback that calls Show again
// replaces these members, including the function being run. The picture is whatever DPImage holds
// at the tap, and null without a DPImage.
void FBNotificationPopupScript::OnChallengeButton() {
  ChallengeDelegate callback = ChallengeCallback;
  const engine::TexturePtr picture = DPImage != nullptr ? DPImage->texture() : nullptr;
  const std::string socket = socketId, id = fbId, name = fbName;
  Hide();
  if (callback) callback(socket, id, name, picture);
}

}  // namespace social
