// RuleFactory: format names to new formats.
#include "match/rule_factory.h"

#include "engine/log.h"
#include "match/arcade_carrom_format.h"
#include "match/offline_quick_carrom_format.h"
#include "match/standard_carrom_format.h"

namespace match {

namespace {
constexpr std::string_view kTag = "RULES";
}

std::unique_ptr<CarromFormat> RuleFactory::InitiateFormat(std::string_view name,
                                                          RulesContext& context) {
  if (name == STANDARD_CARROM) return std::make_unique<StandardCarromFormat>(context);
  if (name == OFFLINE_QUICK_CARROM) return std::make_unique<OfflineQuickCarromFormat>();
  if (name == ARCADE_CARROM || name == QUICK_CARROM) {
    // The arcade rules need both boards and the arcade display, which the match
    // controller offers next to the common rules context.
    if (auto* arcade = dynamic_cast<ArcadeRulesContext*>(&context))
      return std::make_unique<ArcadeCarromFormat>(*arcade);
    engine::log::Warning(kTag, "rule format \"{}\" needs an arcade match", name);
    return nullptr;
  }
  engine::log::Warning(kTag, "unknown rule format \"{}\"", name);
  return nullptr;
}

}  // namespace match
