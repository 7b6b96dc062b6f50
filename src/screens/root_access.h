// The application root as the screens reach it: the one handed over at creation, else the
// scene's GameManager, else none (tests and tools that build screens alone).
// Dependencies: match (GameManager). Threads: main thread only.
#pragma once

#include "match/game_manager.h"

namespace screens {

inline match::GameManager* RootOr(match::GameManager* given) {
  if (given != nullptr) return given;
  return match::GameManager::HasInstance() ? &match::GameManager::Instance() : nullptr;
}

}  // namespace screens
