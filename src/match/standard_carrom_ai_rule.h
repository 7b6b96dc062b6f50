// StandardCarromAIRule: which disc kinds a computer opponent may aim at in a standard
// match, from the room's player count and the turn player's seat (with four players, his
// side's count). Early in a rack it aims at its own colour and the queen; one disc short
// of clearing it must not pocket its last disc before the queen, so it keeps to its own
// colour at seven and to the queen from eight on. With the queen off the board (held, or
// waiting for its cover) it goes for its own colour.
// Dependencies: carrom_format.h, rules_context.h, online (room model).
// Threads: main thread only.
#pragma once

#include <vector>

#include "match/carrom_format.h"
#include "match/rules_context.h"

namespace match {

class StandardCarromAIRule : public IAIRule {
 public:
  /// `context` must outlive the rule.
  explicit StandardCarromAIRule(const RulesContext& context) : context_(context) {}

  std::vector<physics::DiscType> GetEligibleDiscsType() const override;

 private:
  const RulesContext& context_;
};

}  // namespace match
