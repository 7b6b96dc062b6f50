/*
 * Builds the settings popup and ties its controls to the player's profile. The switch is a view of
 * the stored setting: it is read from the profile at creation and on each show, and a tap writes
 * back through OnSoundChanged. The profile is looked up through Stats at every use, and without
 * one the popup still opens and closes.
 */
#include "screens/settings_screen_script.h"

#include "engine/game_object.h"
#include "profile/player_stats.h"
#include "screens/screen_names.h"
#include "screens/screen_widgets.h"
#include "screens/ui_theme.h"

namespace screens {

SettingsScreenScript& SettingsScreenScript::Create(engine::Transform& parent,
                                                   std::function<void(std::string_view)> showScreen,
                                                   profile::PlayerStats* stats) {
  widgets::PopupParts popup = widgets::Popup("SettingsPopup", parent, {600, 600}, "Settings");
  widgets::AnimatePopup(popup);
  auto& script = popup.root->AddComponent<SettingsScreenScript>();
  script.stats_ = stats;
  script.showScreen_ = std::move(showScreen);

  widgets::Label("SoundLabel", *popup.card, {0.0f, 1.0f}, {170, -190}, {260, 64}, "Sound", theme::kBodySize + 4,
                 true, engine::ui::TextAnchor::MiddleLeft);
  script.OnOffButton = &widgets::OnOffSwitch::Create("SoundSwitch", *popup.card, {1.0f, 1.0f}, {-130, -190});
  auto tutorial = widgets::Button("TutorialButton", *popup.card, {0.5f, 0.0f}, {0, 210}, "How to play",
                                  widgets::ButtonStyle::Secondary);
  auto back = widgets::Button("SettingsBackButton", *popup.card, {0.5f, 0.0f}, {0, 84}, "Back",
                              widgets::ButtonStyle::Quiet);
  // The script keeps the subscriptions beside the handlers they call. `script` refers to the
  // component, so the captures stay valid after Create returns.
  script.subscriptions_.push_back(
      script.OnOffButton->OnValueChangedEvent.Subscribe([&script](bool on) { script.OnSoundChanged(on); }));
  script.subscriptions_.push_back(tutorial.button->OnClickEvent.Subscribe([&script] { script.OnTutorialButton(); }));
  script.subscriptions_.push_back(back.button->OnClickEvent.Subscribe([&script] { script.OnBackButton(); }));
  // Set without notifying, or reading the setting would write it straight back. It is needed here
  // because the SetVisible(false) below does not sync the switch.
  if (profile::PlayerStats* s = script.Stats()) script.OnOffButton->SetIsOnWithoutNotify(s->IsSoundOn());
  script.SetVisible(false);
  return script;
}

// A profile passed to Create wins; otherwise the current instance is looked up on each call, so
// one that appears after the popup was built is still found.
profile::PlayerStats* SettingsScreenScript::Stats() const {
  if (stats_ != nullptr) return stats_;
  return profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance() : nullptr;
}

void SettingsScreenScript::SetVisible(bool value) {
  BaseScreen::SetVisible(value);
  if (value && OnOffButton != nullptr)
    if (profile::PlayerStats* s = Stats()) OnOffButton->SetIsOnWithoutNotify(s->IsSoundOn());
}

void SettingsScreenScript::OnSoundChanged(bool on) {
  if (profile::PlayerStats* s = Stats()) s->SetIsSoundOn(on);
}

void SettingsScreenScript::OnTutorialButton() {
  // The popup closes before the tutorial opens, so it does not stay over it. The check below
  // matters because calling an empty std::function throws.
  SetVisible(false);
  if (showScreen_) showScreen_(names::TUTORIAL_SCREEN);
}

}  // namespace screens
