/*
 * Formats the win line; only the share is clamped, so 9 wins in 8 matches gives "9 of 8
 * (100.00%)".
 */
#include "profile/win_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace profile {

std::string WinText(int wins, int matches) {
  float share = 0.0f;
  if (matches > 0) {
    share = std::clamp(static_cast<float>(wins) / static_cast<float>(matches), 0.0f, 1.0f);
  }
  return fmt::format("{} of {} ({:.2f}%)", wins, matches, share * 100.0f);
}

}  // namespace profile
