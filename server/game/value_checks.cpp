/*
 * Checks values from client messages before the game uses them. The readers fill `out` only on
 * success, while the vector and list checks build a fresh copy holding just the known fields, so
 * extra keys a client sends go no further. A list check runs the vector check on each entry and
 * passes its reason on.
 */
#include "server/game/value_checks.h"

#include <cmath>

namespace server::game {

bool ReadInt(const nlohmann::json& data, const char* name, std::int64_t lo, std::int64_t hi,
             std::int64_t& out) {
  // A number written as 3.0 is a float to the JSON library and is refused here; both bounds are
  // inclusive.
  if (!data.is_object() || !data.contains(name) || !data[name].is_number_integer()) return false;
  const std::int64_t value = data[name].get<std::int64_t>();
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

bool ReadText(const nlohmann::json& data, const char* name, std::size_t maxBytes,
              std::string& out) {
  if (!data.is_object() || !data.contains(name) || !data[name].is_string()) return false;
  const auto& text = data[name].get_ref<const std::string&>();
  if (text.size() > maxBytes) return false;
  out = text;
  return true;
}

std::optional<nlohmann::json> CheckVector(const nlohmann::json& data, const char* name,
                                          double reach, std::string& reason, double maxLength) {
  if (!data.is_object() || !data.contains(name) || !data[name].is_object()) {
    reason = std::string(name) + " is not a vector";
    return std::nullopt;
  }
  const nlohmann::json& vector = data[name];
  double squared = 0.0;
  nlohmann::json out = nlohmann::json::object();
  for (const char* axis : {"x", "y", "z"}) {
    if (!vector.contains(axis) || !vector[axis].is_number()) {
      reason = std::string(name) + "." + axis + " is not a number";
      return std::nullopt;
    }
    const double value = vector[axis].get<double>();
    // The isfinite test is needed because a NaN compares false with `reach` and would pass.
    if (!std::isfinite(value) || std::fabs(value) > reach) {
      reason = std::string(name) + "." + axis + " is out of range";
      return std::nullopt;
    }
    squared += value * value;
    // Copies the JSON number itself, so an integer stays an integer.
    out[axis] = vector[axis];
  }
  // Each axis can be within `reach` while the whole is too long: (3, 4, 0) has length 5 and fails
  // a `maxLength` of 4. Zero or less turns this test off.
  if (maxLength > 0.0 && std::sqrt(squared) > maxLength) {
    reason = std::string(name) + " is longer than the strongest shot";
    return std::nullopt;
  }
  return out;
}

std::optional<nlohmann::json> CheckDiscList(const nlohmann::json& data, const char* name,
                                            std::string& reason) {
  // The size is tested before the loop, so an oversized list costs no work per entry. An empty
  // list passes.
  if (!data.is_object() || !data.contains(name) || !data[name].is_array() ||
      data[name].size() > kMaxBodies) {
    reason =
        std::string(name) + " is not a list of at most " + std::to_string(kMaxBodies) + " bodies";
    return std::nullopt;
  }
  nlohmann::json out = nlohmann::json::array();
  for (const nlohmann::json& entry : data[name]) {
    if (!entry.is_object() || !entry.contains("isPotted") || !entry["isPotted"].is_boolean()) {
      reason = std::string(name) + " has an entry without isPotted";
      return std::nullopt;
    }
    std::optional<nlohmann::json> position = CheckVector(entry, "position", kBodyReach, reason);
    if (!position) {
      // Puts the list's name before the vector's reason, which names only "position"; one bad
      // entry refuses the whole list.
      reason = std::string(name) + ": " + reason;
      return std::nullopt;
    }
    out.push_back({{"position", std::move(*position)}, {"isPotted", entry["isPotted"]}});
  }
  return out;
}

}  // namespace server::game
