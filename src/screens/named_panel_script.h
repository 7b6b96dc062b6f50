// NamedPanelScript: a full-screen panel that answers to one screen name. It shows the
// screen's title over the menu backdrop and a Back button, and hands the back key to the
// screen manager's back-key table. Every panel but the game screen takes the presses
// that none of its own buttons take, so nothing under it (a live match) reacts. The screens that are not built yet are such panels, so
// every name can be shown and left; the real screens replace them one by one.
// Dependencies: base_screen.h, back_key.h, screen_widgets.h. Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "screens/base_screen.h"

namespace screens {

class ScreenManagerScript;

class NamedPanelScript : public BaseScreen {
 public:
  struct Look {
    std::string title;        ///< "" draws nothing (the game screen lets the board show)
    std::string subtitle;     ///< a muted line under the title
    bool backButton = true;   ///< the on-screen Back button
    /// The screen places the subtitle itself (where its content leaves room), reading it
    /// from subtitle(); the panel then draws none.
    bool placesSubtitle = false;
  };

  /// Builds the panel (hidden) under `parent`; `manager` runs its back key.
  template <typename T = NamedPanelScript>
  static T& Create(engine::Transform& parent, std::string_view screenName, const Look& look,
                   ScreenManagerScript* manager) {
    engine::GameObject& object = MakePanelObject(parent, screenName);
    T& panel = object.AddComponent<T>();
    panel.Build(screenName, look, manager);
    return panel;
  }

  const std::string& screenName() const { return screenName_; }
  /// The line under the title, as the screen table gives it.
  const std::string& subtitle() const { return subtitle_; }
  /// The back key: the manager's action for this screen's name.
  void OnBackButtonPressed() override;
  /// The on-screen Back button: the back key's action, or the lobby where the key does
  /// nothing (so a player is never stuck on a panel).
  void OnBackButton();

 protected:
  ScreenManagerScript* manager() const { return manager_; }

 private:
  static engine::GameObject& MakePanelObject(engine::Transform& parent, std::string_view screenName);
  void Build(std::string_view screenName, const Look& look, ScreenManagerScript* manager);

  std::string screenName_;
  std::string subtitle_;
  ScreenManagerScript* manager_ = nullptr;
  engine::Subscription back_;
};

}  // namespace screens
