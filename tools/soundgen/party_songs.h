// The election's party songs: short tunes, two or three per party, each party with its own
// tempo, key and instruments so that a party is known by its sound. Named
// "election_<party>_<n>" (party in lower case, n from 1).
#pragma once

#include <vector>

#include "sound_recipes.h"

namespace soundgen {

/// Every party's songs, rendered.
std::vector<Sound> RenderPartySongs();

}  // namespace soundgen
