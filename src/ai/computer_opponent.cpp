/*
 * Connects an AI manager to a running match: it fills the setup from the match's manager, creates
 * the component on its own game object and stores its address in the match's references.
 */
#include "ai/computer_opponent.h"

#include "ai/ai_manager_script.h"
#include "engine/game_object.h"
#include "match/carrom_manager.h"

namespace ai {

AIManagerScript& AddComputerOpponent(match::CarromManager& carrom, shot::StrikerScript& striker,
                                     shot::ArrowScript& arrow) {
  AIManagerSetup setup;
  setup.world = carrom.refs.CollisionsController;
  setup.striker = &striker;
  setup.arrow = &arrow;
  setup.anchors = carrom.StrikerDefaultPositions();
  setup.format = &carrom.carromFormatManager();
  match::CarromManager* controller = &carrom;
  // Captures a raw pointer, so carrom must outlive every call.
  setup.turnAngle = [controller] { return controller->TurnPlayerAngle(); };
  auto& computer = engine::GameObject::Create("AIManager").AddComponent<AIManagerScript>(setup);
  carrom.refs.AIManager = &computer;
  return computer;
}

}  // namespace ai
