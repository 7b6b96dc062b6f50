// Range checks of the values that strikes, aim updates and turn reports carry. Vectors
// hold the single-precision images of fixed-point raw values (the number times 2^32), so
// the bounds below are in board units times 2^32.
// Threads: any.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace server::game {

/// One board unit as a raw value.
inline constexpr double kRawUnit = 4294967296.0;
/// Striker positions, collision points and aim positions lie on the board: within the
/// outer edge of its frame (half the 7.4-unit surface plus the 0.7-unit frame).
inline constexpr double kBoardReach = 4.4 * kRawUnit;
/// Bodies of a disc list may lie off the board once pocketed; a generous bound that still
/// keeps every value far from the fixed-point range's ends.
inline constexpr double kBodyReach = 1000.0 * kRawUnit;
/// The strongest shot: 6 units a step at full power, with a hair for float rounding.
inline constexpr double kStrongestShot = (6.0 + 1.0 / 65536.0) * kRawUnit;
/// Aim directions are unit vectors, scaled like every other vector.
inline constexpr double kDirectionReach = 1.01 * kRawUnit;
/// Bodies on a board (discs, queen, striker) that a disc list may name.
inline constexpr std::size_t kMaxBodies = 32;

/// The whole number `data[name]` within [lo, hi] (a number with a fraction is not one).
bool ReadInt(const nlohmann::json& data, const char* name, std::int64_t lo, std::int64_t hi,
             std::int64_t& out);
/// The text `data[name]` of at most `maxBytes` bytes.
bool ReadText(const nlohmann::json& data, const char* name, std::size_t maxBytes, std::string& out);

/// The vector `data[name]` with finite "x", "y", "z", each within ±reach and, with
/// `maxLength`, a length of at most that. Null with `reason`.
std::optional<nlohmann::json> CheckVector(const nlohmann::json& data, const char* name,
                                          double reach, std::string& reason,
                                          double maxLength = 0.0);

/// The disc list `data[name]`: at most kMaxBodies entries of {"position", "isPotted"}.
std::optional<nlohmann::json> CheckDiscList(const nlohmann::json& data, const char* name,
                                            std::string& reason);

}  // namespace server::game
