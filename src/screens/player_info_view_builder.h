// Builds the match display's player panels and the pictures they show: a card with the
// picture inside the turn-timer ring, the name, the colour's disc with the score, the
// queen icon, the seat's striker (wide cards only) and the walk-over overlay. Wide cards
// serve two-player matches, compact ones the four-player group.
// Dependencies: engine/ui (factory, shapes), engine/render (textures), screens
// (PlayerInfoViewScript, ui_theme.h). Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render/disc_texture.h"
#include "screens/player_info_view_script.h"

namespace engine {
class Transform;
}

namespace screens {

/// Disc, queen, striker and default pictures, drawn once and shared by every panel.
std::shared_ptr<PanelSprites> MakePanelSprites();
/// A piece's picture drawn for `canvasSize` canvas units (sharp on a 2x screen).
engine::ui::SpritePtr MakePieceSprite(engine::PieceLook look, float canvasSize);
/// The queen icon's picture (the panels' icon and the queen animation).
engine::ui::SpritePtr MakeQueenSprite(float canvasSize = 48);

enum class PanelSize { Wide, Compact };

/// A panel named `name` centred at `position` of `parent` (anchor at its bottom-left).
PlayerInfoViewScript& BuildPlayerPanel(const std::string& name, engine::Transform& parent,
                                       engine::Vec2 position, PanelSize size,
                                       std::shared_ptr<const PanelSprites> sprites,
                                       PlayerPanelHost* host);

}  // namespace screens
