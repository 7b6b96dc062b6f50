// JSON read from the network, bounded: the text is parsed only when its nesting stays
// within a depth limit (a frame of ten thousand "[" would otherwise make every later walk
// of the value, dumping it or comparing it, recurse that deep), and parsing never throws.
// Threads: any.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace online::wire {

/// Deepest nesting of arrays and objects accepted in a received JSON text.
inline constexpr int kMaxJsonDepth = 32;

/// The value of `text`, or nothing when it is not exactly one JSON value or nests deeper
/// than `maxDepth`.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Compact JSON text of `value`; invalid UTF-8 in its strings becomes U+FFFD instead of
/// an exception, since strings may come from players.
std::string DumpJson(const nlohmann::json& value);

}  // namespace online::wire
