/*
 * Screens addresses before the system sees them: OpenURL passes on only what IsWebAddress accepts,
 * and logs refusal, failure and success alike.
 */
#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace engine::platform {

namespace {

// Lowers only `text`, so `prefix` must already be lower case.
bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWith(url, "https://")) {
    rest = 8;
  } else if (StartsWith(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below as if
    // they were control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    log::Warning("platform", "refused to open \"{}\": not a web address",
                 std::string(url.substr(0, 200)));
    return false;
  }
  // A string_view need not end in a null, which SDL's C string requires.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log::Warning("platform", "cannot open {}: {}", address, SDL_GetError());
    return false;
  }
  log::Info("platform", "opened {} in the browser", address);
  return true;
}

}  // namespace engine::platform
