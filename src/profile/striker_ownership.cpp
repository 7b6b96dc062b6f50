/*
 * Nothing is cached here: each getter reads the preferences and each setter writes them, so a
 * later read reflects the last write. The owned ids are stored as one JSON text that SetOwnedIds
 * replaces whole and OwnedIds parses again on each call.
 */
#include "profile/striker_ownership.h"

#include "engine/json_util.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "profile/player_stats.h"

namespace profile {

std::vector<std::string> StrikerOwnership::OwnedIds() const {
  std::vector<std::string> ids;
  const std::string text = prefs_.GetString(kOwnedStrikersKey);
  if (text.empty()) return ids;
  std::optional<engine::json::Json> list = engine::json::ParseWithDepthLimit(text, 2);
  if (!list || !list->is_array()) {
    engine::log::Warning("profile", "the stored \"{}\" is not a list; read as empty",
                         kOwnedStrikersKey);
    return ids;
  }
  for (const engine::json::Json& id : *list) {
    // Entries of another type are skipped: ["a", 5, "b"] yields a and b.
    if (id.is_string()) ids.push_back(id.get<std::string>());
  }
  return ids;
}

void StrikerOwnership::SetOwnedIds(const std::vector<std::string>& ids) {
  prefs_.SetString(kOwnedStrikersKey, engine::json::Dump(engine::json::Json(ids)));
}

std::string StrikerOwnership::InUse() const {
  return prefs_.GetString(kStrikerInUseKey);
}

void StrikerOwnership::SetInUse(std::string_view id) {
  prefs_.SetString(kStrikerInUseKey, id);
}

// PlayerStats reads this key at construction; its counter in memory is not touched here.
void StrikerOwnership::KeepGold(int gold) {
  prefs_.SetInt(PlayerStats::kGoldKey, gold);
}

}  // namespace profile
