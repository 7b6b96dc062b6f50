// SettingsScreenScript: the settings popup. Its sound switch shows and writes the player's
// sound setting (PlayerStats::IsSoundOn, which is stored at once); its tutorial button
// closes it and opens the tutorial; its back button closes it.
// Dependencies: base_screen.h, screen_widgets.h, profile (PlayerStats).
// Threads: main thread only.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "screens/base_screen.h"

namespace engine {
class Transform;
}
namespace profile {
class PlayerStats;
}

namespace screens {

namespace widgets {
class OnOffSwitch;
}

class SettingsScreenScript : public BaseScreen {
 public:
  /// Builds the popup (hidden) under `parent`. `showScreen` opens a screen by name;
  /// `stats` nullptr uses the current profile, if any.
  static SettingsScreenScript& Create(engine::Transform& parent,
                                      std::function<void(std::string_view)> showScreen,
                                      profile::PlayerStats* stats = nullptr);

  widgets::OnOffSwitch* OnOffButton = nullptr;

  /// Showing it brings the switch in line with the stored setting.
  void SetVisible(bool value) override;
  void OnSoundChanged(bool on);
  void OnTutorialButton();
  void OnBackButton() { SetVisible(false); }
  void OnBackButtonPressed() override { OnBackButton(); }

 private:
  profile::PlayerStats* Stats() const;

  profile::PlayerStats* stats_ = nullptr;
  std::function<void(std::string_view)> showScreen_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace screens
