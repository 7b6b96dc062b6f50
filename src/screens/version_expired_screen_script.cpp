/*
 * Lays out an emblem, a message label and an update button, and passes the stored address to the
 * openURL link when the button is pressed. The address is read at the press, so it may be set or
 * replaced after BuildContent.
 */
#include "screens/version_expired_screen_script.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "screens/entry_widgets.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

void VersionExpiredScreenScript::BuildContent() {
  engine::Transform& t = transform();
  entry::BoardEmblem(t, {0, 200}, 240);
  MessageText =
      &widgets::Label("MessageText", t, {0.5f, 0.5f}, {0, -110}, {600, 200},
                      subtitle(),
                      theme::kBodySize);
  auto update = widgets::Button("UpdateButton", t, {0.5f, 0.0f}, {0, 220}, "Update",
                                widgets::ButtonStyle::Primary, {480, theme::kButtonHeight});
  update_ = update.button->OnClickEvent.Subscribe([this] { OnUpdateButton(); });
}

void VersionExpiredScreenScript::SetMessage(std::string value) {
  message = std::move(value);
  // The label is null until BuildContent has run; before that the text is just stored.
  if (MessageText != nullptr) MessageText->SetText(message);
}

void VersionExpiredScreenScript::OnUpdateButton() {
  // An empty address is turned away before the link is tested, so openURL is not called with an
  // empty string.
  if (url.empty()) {
    engine::log::Warning("screens", "no update address to open");
    return;
  }
  if (links.openURL) {
    links.openURL(url);
  } else {
    engine::log::Warning("screens", "no browser to open {}", url);
  }
}

}  // namespace screens
