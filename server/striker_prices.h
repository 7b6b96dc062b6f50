// The prices of the strikers for sale, read from the game's striker catalogue (the same
// file the game shows): the backend charges these, never a price a client names.
// Threads: any.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace server {

/// Striker id -> price in gold of every striker in the catalogue at `path`; empty (after a
/// log line) when the file is missing or malformed.
std::map<std::string, std::int64_t> LoadStrikerPrices(const std::string& path);

}  // namespace server
