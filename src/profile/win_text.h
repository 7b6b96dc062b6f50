// The win line of the stats header: "3 of 8 (37.50%)".
// Dependencies: none. Threads: any.
#pragma once

#include <string>

namespace profile {

/// wins, " of ", matches, " (", the win share in percent with two decimals, "%)". The share
/// is wins / matches held within [0, 1]; with no matches it is 0.
std::string WinText(int wins, int matches);

}  // namespace profile
