// The platform services the game asks of the system beyond the window: for now, opening a
// web address in the system's browser (the version screen's Update button).
// Dependencies: SDL2 (SDL_OpenURL), log.h. Threads: main thread only.
#pragma once

#include <string_view>

namespace engine::platform {

/// True for an address the browser may be asked to open: "http://" or "https://" followed
/// by a host, with no spaces or control characters. Addresses come from the game server,
/// so anything else (a local file, another program's scheme) is refused.
bool IsWebAddress(std::string_view url);

/// Opens `url` in the system's browser. Returns false, after a warning line, when the
/// address is refused or the system has no way to open it.
bool OpenURL(std::string_view url);

}  // namespace engine::platform
