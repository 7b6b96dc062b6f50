// The game's sounds, each a short recipe over the synth's building blocks.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Sound {
  std::string name;  // file name without ".wav"
  Buffer samples;
};

/// Every sound of the game, rendered.
std::vector<Sound> RenderAll();

}  // namespace soundgen
