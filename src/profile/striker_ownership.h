// StrikerOwnership: what the player bought in the striker shop, kept in the preferences so
// it survives a restart: the owned striker ids ("OwnedStrikers", a JSON array of strings)
// and the striker in use ("StrikerInUse"). A purchase also writes the gold left ("gold"),
// so a striker bought offline stays paid for after a restart. A malformed stored list
// reads as empty after a log line.
// Dependencies: engine (Prefs, json, Log). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Prefs;
}

namespace profile {

class StrikerOwnership {
 public:
  static constexpr std::string_view kOwnedStrikersKey = "OwnedStrikers";
  static constexpr std::string_view kStrikerInUseKey = "StrikerInUse";

  explicit StrikerOwnership(engine::Prefs& prefs) : prefs_(prefs) {}

  std::vector<std::string> OwnedIds() const;
  void SetOwnedIds(const std::vector<std::string>& ids);
  /// "" when no striker was ever equipped.
  std::string InUse() const;
  void SetInUse(std::string_view id);
  /// Keeps the gold left after a purchase.
  void KeepGold(int gold);

 private:
  engine::Prefs& prefs_;
};

}  // namespace profile
