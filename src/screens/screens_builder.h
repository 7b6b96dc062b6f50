// Builds the menu layer of the scene: the backdrop, one panel for every screen name, the
// stats header and the shared popups, all under one canvas, with the screen manager that
// switches between them. The screens that are not built yet are named panels with their
// title and a Back button, so every name can be shown and left.
// Wiring with the application root: build the screens first (services.root may stay
// nullptr: the manager then finds the scene's GameManager whenever it needs it), then hand
// the manager to the root as its ScreenNavigation (GameManager::Services::screens), so the
// root's offline starts and its back key reach the screens.
// Dependencies: the screens of this folder, engine (UI). Threads: main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "screens/named_panel_script.h"
#include "screens/screen_manager_script.h"

namespace engine {
class Transform;
}
namespace profile {
class PlayerStats;
class InAppStrikerManager;
}

namespace screens {

/// Sort order of the menus' canvas: above the match display, below nothing else.
inline constexpr int kScreensCanvasOrder = 20;

struct ScreensSetup {
  ScreenManagerScript::Services services;
  profile::PlayerStats* stats = nullptr;  ///< nullptr: the current profile, if any
  /// The scene camera's point for each screen name (its CameraScreenIndex); unset: -1,
  /// the camera stays where it is on every screen.
  std::function<int(std::string_view screen)> cameraScreenIndex;
  /// The striker shop's catalogue; nullptr: the scene's InAppStrikerManager, if any.
  profile::InAppStrikerManager* strikers = nullptr;
  /// Builds the panel of a screen made outside this folder (the friend screens), or returns
  /// nullptr for the builder's own; also asked for the invitation panel. Unset: named panels.
  std::function<BaseScreen*(engine::Transform& parent, std::string_view name, NamedPanelScript::Look look,
                            ScreenManagerScript* manager)>
      makePanel;
};

/// Builds everything under `parent` (a canvas or an element stretched over one), shows
/// "LOGIN_SCREEN" and returns the manager.
ScreenManagerScript& BuildScreens(engine::Transform& parent, ScreensSetup setup);
/// The same on a canvas of its own.
ScreenManagerScript& BuildScreensCanvas(ScreensSetup setup);

}  // namespace screens
