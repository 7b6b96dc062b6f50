// The parties' flags of the election screen, drawn from code: each party its own field
// colour and emblem (a star on a band, a sun, a ring beside a bar, a chevron with a dot),
// with a soft fold shading and a thin edge. Deterministic: the same party gives the same
// pixels.
// Dependencies: engine (TexturePainter, UI sprite), match (election parties).
// Threads: main thread only (textures).
#pragma once

#include "engine/ui/sprite.h"

namespace match::election {
struct Party;
}

namespace screens {

/// The flag of `party` as a sprite of 120 x 80 canvas units (drawn at twice that).
engine::ui::SpritePtr PartyFlagSprite(const match::election::Party& party);

}  // namespace screens
