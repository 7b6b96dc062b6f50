// RuleFactory: makes a fresh rule format from its name. The match controller asks for
// "STANDARD_CARROM" at its creation and whenever a game mode is set.
// Dependencies: the formats, rules_context.h. Threads: main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "match/carrom_format.h"
#include "match/rules_context.h"

namespace match {

class RuleFactory {
 public:
  static constexpr std::string_view STANDARD_CARROM = "STANDARD_CARROM";
  static constexpr std::string_view ARCADE_CARROM = "ARCADE_CARROM";
  static constexpr std::string_view QUICK_CARROM = "QUICK_CARROM";
  static constexpr std::string_view OFFLINE_QUICK_CARROM = "OFFLINE_QUICK_CARROM";

  /// A new format for `name`, reaching the match through `context` (which must outlive
  /// it); nullptr for any other name, with a log line.
  static std::unique_ptr<CarromFormat> InitiateFormat(std::string_view name, RulesContext& context);
};

}  // namespace match
