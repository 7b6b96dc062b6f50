/*
 * Builds a two-button popup and routes a yes to whichever callback was stored last. Each Show
 * overload ends in Open, which sets the title and makes the popup visible; the one-argument forms
 * pass the default title and empty strings. Create wires the clicks to OnYesButton and OnNoButton.
 */
#include "screens/exit_alert_script.h"

#include "engine/game_object.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

ExitAlertScript& ExitAlertScript::Create(engine::Transform& parent) {
  widgets::PopupParts popup = widgets::Popup("ExitPopup", parent, {600, 420}, std::string(defaultText));
  widgets::AnimatePopup(popup);
  auto& alert = popup.root->AddComponent<ExitAlertScript>();
  alert.TitleText = popup.title;
  engine::ui::RectTransform& title = engine::ui::RectOf(*popup.title);
  title.SetAnchoredPosition({0, -130});
  title.SetSizeDelta({536, 180});
  // The button centres are 260 apart and the buttons 240 wide, which leaves a gap of 20.
  const float half = 130.0f;
  alert.NoButton = widgets::Button("ExitNoButton", *popup.card, {0.5f, 0.0f}, {-half, 90}, "No",
                                   widgets::ButtonStyle::Quiet, {240, theme::kButtonHeight})
                       .button;
  alert.YesButton = widgets::Button("ExitYesButton", *popup.card, {0.5f, 0.0f}, {half, 90}, "Yes",
                                    widgets::ButtonStyle::Primary, {240, theme::kButtonHeight})
                        .button;
  // The lambdas refer to `alert` itself; keeping the subscriptions as its members ties the
  // handlers to its lifetime.
  alert.yes_ = alert.YesButton->OnClickEvent.Subscribe([&alert] { alert.OnYesButton(); });
  alert.no_ = alert.NoButton->OnClickEvent.Subscribe([&alert] { alert.OnNoButton(); });
  alert.SetVisible(false);
  return alert;
}

void ExitAlertScript::Open(std::string titleText) {
  if (TitleText != nullptr) TitleText->SetText(std::move(titleText));
  SetVisible(true);
}

void ExitAlertScript::Show(OnExit yesButtonCallback) {
  Show(std::move(yesButtonCallback), std::string(defaultText), "");
}

void ExitAlertScript::Show(OnExitFB yesButtonCallbackFB) {
  Show(std::move(yesButtonCallbackFB), std::string(defaultText), "", "", "");
}

void ExitAlertScript::Show(OnExit yesButtonCallback, std::string titleText, std::string idValue) {
  YesButtonCallback = std::move(yesButtonCallback);
  YesButtonCallbackFB = nullptr;
  id = std::move(idValue);
  Open(std::move(titleText));
}

void ExitAlertScript::Show(OnExitFB yesButtonCallbackFB, std::string titleText, std::string socketIdValue,
                           std::string fbIdValue, std::string fbNameValue) {
  YesButtonCallbackFB = std::move(yesButtonCallbackFB);
  // Clearing the id kind matters here: OnYesButton tests it first, so a leftover would run instead
  // of the callback just stored.
  YesButtonCallback = nullptr;
  socketId = std::move(socketIdValue);
  fbId = std::move(fbIdValue);
  fbName = std::move(fbNameValue);
  Open(std::move(titleText));
}

void ExitAlertScript::OnYesButton() {
  // The popup closes before the answer runs, so an answer that asks again keeps its popup.
  OnExit callback = YesButtonCallback;
  OnExitFB callbackFB = YesButtonCallbackFB;
  const std::string storedId = id, storedSocket = socketId, storedFbId = fbId, storedName = fbName;
  SetVisible(false);
  // An empty std::function tests false, so a yes with neither kind stored just closes the popup.
  if (callback) {
    callback(storedId);
  } else if (callbackFB) {
    callbackFB(storedSocket, storedFbId, storedName);
  }
}

void ExitAlertScript::OnNoButton() { SetVisible(false); }

}  // namespace screens
