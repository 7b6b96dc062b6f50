/*
 * Builds the path of a player's profile folder from a checked name and environment variables, and
 * picks the folder the assets load from. OpenProfileFolder relies on ResolveProfile, which tests
 * the name before it asks UserDataHome for a base; a failure at either step comes back as nullopt,
 * and the disk is written only after both succeed. Nothing is cached, so each call reads the
 * environment again.
 */
#include "engine/profile_paths.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "engine/file_io.h"
#include "engine/log.h"

#ifndef CARROM_ASSETS_DIR
#define CARROM_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset. The pointer belongs to the environment and a later setenv may
// invalidate it, so use or copy it at once.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

}  // namespace

bool IsValidProfileName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Explicit ranges don't depend on the locale, and they refuse the bytes of UTF-8 letters even
    // where char is signed.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<fs::path> UserDataHome() {
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
    return fs::path(xdg);
  if (const char* home = NonEmptyEnv("HOME"); home != nullptr)
    return fs::path(home) / ".local" / "share";
  return std::nullopt;
}

std::optional<ProfilePaths> ResolveProfile(std::string_view name, std::string* error) {
  if (!IsValidProfileName(name)) {
    if (error)
      *error = fmt::format("'{}' is not a profile name (1-64 letters, digits, '-' or '_')", name);
    return std::nullopt;
  }
  std::optional<fs::path> home = UserDataHome();
  if (!home) {
    if (error) *error = "neither XDG_DATA_HOME nor HOME is set, so there is no place for profiles";
    return std::nullopt;
  }
  ProfilePaths paths;
  paths.name = std::string(name);
  paths.folder = *home / "carrom" / "profiles" / paths.name;
  return paths;
}

std::optional<ProfilePaths> OpenProfileFolder(std::string_view name, std::string* error) {
  std::optional<ProfilePaths> paths = ResolveProfile(name, error);
  if (!paths) return std::nullopt;
  if (!file_io::EnsureDirectory(paths->folder, error)) return std::nullopt;
  return paths;
}

fs::path AssetsDir() {
  if (const char* installed = NonEmptyEnv("CARROM_ASSETS")) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // so control reaches the warning and the built-in folder.
    if (fs::is_directory(installed, ec)) return fs::path(installed);
    log::Warning("assets", "CARROM_ASSETS={} is not a folder; using {}", installed,
                 CARROM_ASSETS_DIR);
  }
  return fs::path(CARROM_ASSETS_DIR);
}

}  // namespace engine
