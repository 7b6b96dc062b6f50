// The chat's emoticons: round faces drawn in code, each with one clear expression. An
// emoticon travels between devices as its index in this list, so the order is fixed here
// and the same on every device; new faces go at the end.
// Dependencies: engine (TexturePainter), engine/ui (Sprite). Threads: main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/sprite.h"

namespace screens {

/// The faces in wire order: what each shows.
inline constexpr std::string_view kEmoticonNames[] = {
    "happy", "laughing", "wink", "cool", "love", "surprised", "sad", "angry", "tongue", "meh",
};
inline constexpr int kEmoticonCount = static_cast<int>(std::size(kEmoticonNames));

/// Every emoticon, in the order above, drawn for `canvasSize` canvas units.
std::vector<engine::ui::SpritePtr> MakeEmoticonSprites(float canvasSize = 128.0f);

}  // namespace screens
