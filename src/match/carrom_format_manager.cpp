// CarromFormatManager: forwarding to the format in force.
#include "match/carrom_format_manager.h"

#include <utility>

namespace match {

// Takes sole ownership of the format. Nullptr is accepted: the forwarders below then do nothing,
// or answer false or nullptr.
CarromFormatManager::CarromFormatManager(std::unique_ptr<CarromFormat> format)
    : currentFormat(std::move(format)) {}

// The move assignment destroys the former format, so a pointer got earlier from CurrentFormat(),
// or an AIRule() that lives inside that format, dangles afterwards. Ask the manager again after a
// change of mode.
void CarromFormatManager::SetFormat(std::unique_ptr<CarromFormat> format) {
  currentFormat = std::move(format);
}

// isMyTurn goes through by reference, so without a format it keeps the value the caller had.
void CarromFormatManager::CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                                       physics::CollisionScript& collisionController) {
  if (currentFormat) currentFormat->CheckForTurn(PottedDiscs, isMyTurn, collisionController);
}

void CarromFormatManager::OnPotted(Body& disc, bool isMyTurn,
                                   physics::CollisionScript& collisionController) {
  if (currentFormat) currentFormat->OnPotted(disc, isMyTurn, collisionController);
}

void CarromFormatManager::FirstHit(Body& disc) {
  if (currentFormat) currentFormat->FirstHit(disc);
}

// False without a format, which a caller can't tell from a format that plays online.
bool CarromFormatManager::IsOffline() const {
  return currentFormat && currentFormat->IsOffline();
}

bool CarromFormatManager::IsSplitScreen() const {
  return currentFormat && currentFormat->IsSplitScreen();
}

void CarromFormatManager::OnTimeOut() {
  if (currentFormat) currentFormat->OnTimeOut();
}

void CarromFormatManager::ResumeFromRoom() {
  if (currentFormat) currentFormat->ResumeFromRoom();
}

IAIRule* CarromFormatManager::AIRule() const {
  return currentFormat ? currentFormat->AIRule() : nullptr;
}

}  // namespace match
