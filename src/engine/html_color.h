// HTML colour notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal digits, either
// case) or one of the basic colour names ("red", "white", ...), as catalogues and theme
// files write colours.
// Dependencies: math (Color). Threads: any.
#pragma once

#include <optional>
#include <string_view>

#include "engine/math.h"

namespace engine {

/// The colour `text` names, or nullopt when it is not HTML colour notation.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
