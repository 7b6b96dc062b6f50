// BuildJammers: the jammer manager over the game canvas and the jammer button of the
// arcade layout: a round red button with the jammer's sign and the stock left in a badge.
// Pressing the button starts the drag towards the opponent's pockets.
// Dependencies: engine (ui), match (JammerManagerScript, JammerButtonScript).
// Threads: main thread only.
#pragma once

#include "engine/math.h"
#include "match/jammer_manager_script.h"

namespace engine {
class Transform;
}
namespace match {
class JammerButtonScript;
}

namespace screens {

struct JammerParts {
  match::JammerManagerScript* manager = nullptr;
  match::JammerButtonScript* button = nullptr;
};

/// The manager under `links.uiRoot`, the button under `buttonParent` at `buttonAt`
/// (canvas units from the bottom-left corner).
JammerParts BuildJammers(match::JammerManagerScript::Links links, engine::Transform& buttonParent,
                         engine::Vec2 buttonAt);

}  // namespace screens
