// The striker pictures, drawn from a catalogue entry's colours: the top face the board
// draws on the striker, and the shop's picture (the striker standing on its rim colour,
// with a soft shadow and a sheen). Deterministic: the same entry gives the same pixels.
// Dependencies: engine (TexturePainter, html_color). Threads: any.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace striker_art {

/// What a picture is drawn from; every colour already parsed.
struct Look {
  engine::Color face;  ///< the top face's colour
  engine::Color band;  ///< the pattern's colour
  engine::Color side;  ///< the rim
  std::string pattern; ///< "star", "rings", "petals" or "sun"; anything else: "star"
};

/// The top face, `pixels` square, transparent outside the disc.
engine::TexturePtr DrawTopFace(const Look& look, int pixels);
/// The shop's picture, `pixels` square.
engine::TexturePtr DrawShopPicture(const Look& look, int pixels);

}  // namespace striker_art
