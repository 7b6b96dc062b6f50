// The election's parties: the codes a player may play for in an election room, and the
// parties the statistics always list (with no wins yet, too), in the order of their codes.
// Dependencies: none. Threads: any (constants only).
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace server::store {

inline constexpr std::array<std::string_view, 4> kElectionParties = {"MQM", "PML", "PPP", "PTI"};

/// The party `code` names, in its upper-case form ("pti" names "PTI"); none for a code
/// that is not one of the parties.
inline std::optional<std::string> ElectionParty(std::string_view code) {
  std::string upper(code);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (std::string_view party : kElectionParties)
    if (upper == party) return upper;
  return std::nullopt;
}

}  // namespace server::store
