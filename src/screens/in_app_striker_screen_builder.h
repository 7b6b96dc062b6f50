// Builds the striker shop screen: its tabs, the clipped list and the row and heading
// templates (picture, name, price with a coin, three rating gauges and the button), in
// the look of ui_theme.h.
// Dependencies: engine (UI), shot (StrengthBarsScript), screens (the shop's scripts,
// widgets). Threads: main thread only.
#pragma once

#include "screens/in_app_striker_view_script.h"

namespace screens {

/// The shop panel under `parent`, hidden; `manager` runs its back key.
InAppStrikerViewScript& BuildStrikerShopScreen(engine::Transform& parent,
                                               const NamedPanelScript::Look& look,
                                               ScreenManagerScript* manager);

}  // namespace screens
