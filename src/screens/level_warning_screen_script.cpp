/*
 * Builds a small popup whose title text doubles as the message, and shows it with a given text.
 * Create must run once to make the hidden popup; after that, each Show call replaces the text and
 * opens it, and the OK button closes it through OnCloseButton.
 */
#include "screens/level_warning_screen_script.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

LevelWarningScreenScript& LevelWarningScreenScript::Create(engine::Transform& parent) {
  widgets::PopupParts popup = widgets::Popup("MessagePopup", parent, {600, 400}, "");
  widgets::AnimatePopup(popup);
  auto& script = popup.root->AddComponent<LevelWarningScreenScript>();
  script.MessageText = popup.title;
  engine::ui::RectTransform& rt = engine::ui::RectOf(*popup.title);
  // The title is moved down and enlarged to 536 x 170, so that a longer message has room above the
  // OK button.
  rt.SetAnchoredPosition({0, -125});
  rt.SetSizeDelta({536, 170});
  popup.title->SetFontSize(theme::kBodySize + 4);
  auto ok = widgets::Button("MessageOkButton", *popup.card, {0.5f, 0.0f}, {0, 84}, "OK",
                            widgets::ButtonStyle::Primary, {260, theme::kButtonHeight});
  // The handler refers to the script, so the script itself keeps the subscription in close_.
  script.close_ = ok.button->OnClickEvent.Subscribe([&script] { script.OnCloseButton(); });
  script.SetVisible(false);
  return script;
}

// Level 5 gives "Only available for 'level 5' and above."
void LevelWarningScreenScript::ShowLevelWarning(int level) {
  ShowWithCustomText(fmt::format("Only available for 'level {}' and above.", level));
}

void LevelWarningScreenScript::ShowWithCustomText(const std::string& value) {
  // Set before showing, so the popup does not open with the previous message.
  if (MessageText != nullptr) MessageText->SetText(value);
  SetVisible(true);
}

}  // namespace screens
