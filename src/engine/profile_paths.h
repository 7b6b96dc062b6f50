// Where the game's files live: the authored assets folder, and the player's profile
// folders ($XDG_DATA_HOME/carrom/profiles/NAME, XDG_DATA_HOME defaulting to
// ~/.local/share). Each profile folder holds the preferences, the credential file used
// when no Secret Service is reachable, and the player's settings overrides. Separate
// profiles let two copies of the game play each other on one machine.
// Threads: any (reads the environment only).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The profile used when none is chosen.
inline constexpr std::string_view kDefaultProfileName = "default";

/// 1 to 64 ASCII letters, digits, '-' or '_'. Anything else (a '/', "..", a space) could
/// make the name a path outside the profiles folder, so it is refused.
bool IsValidProfileName(std::string_view name);

struct ProfilePaths {
  std::string name;
  std::filesystem::path folder;  // $XDG_DATA_HOME/carrom/profiles/<name>

  std::filesystem::path PrefsFile() const { return folder / "prefs.json"; }
  std::filesystem::path CredentialsFile() const { return folder / "credentials.json"; }
  std::filesystem::path SettingsFile() const { return folder / "settings.json"; }
};

/// The base folder for user data: $XDG_DATA_HOME when it is an absolute path (a relative
/// one is ignored, as the XDG rules ask), else $HOME/.local/share. nullopt when neither
/// can be found.
std::optional<std::filesystem::path> UserDataHome();

/// The folders of profile `name`, without touching the disk. nullopt with `error` for an
/// invalid name or an unknown home folder.
std::optional<ProfilePaths> ResolveProfile(std::string_view name, std::string* error);

/// ResolveProfile, then creates the profile folder and its missing parents with mode 0700.
std::optional<ProfilePaths> OpenProfileFolder(std::string_view name, std::string* error);

/// The folder of the game's authored assets: $CARROM_ASSETS when set and a folder (an
/// installed copy), else the source tree's assets folder that the build recorded.
std::filesystem::path AssetsDir();

}  // namespace engine
