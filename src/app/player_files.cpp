/*
 * Turns the parsed options into the player's open stores. The profile folder is resolved first
 * because its paths feed the stores, while the override check needs no profile and can run before
 * anything is opened.
 */
#include "app/player_files.h"

#include "engine/log.h"

namespace app {

std::vector<std::string> CheckSettingOverrides(const Options& options) {
  return engine::Settings::CheckOverrides(engine::AssetsDir() / "settings.json", options.settings);
}

std::optional<PlayerFiles> OpenPlayerFiles(const Options& options, std::string* error) {
  std::optional<engine::ProfilePaths> profile = engine::OpenProfileFolder(options.profile, error);
  if (!profile) return std::nullopt;
  PlayerFiles files;
  files.profile = *profile;
  // Names the same shipped file as CheckSettingOverrides, so overrides are checked against the
  // settings they will apply to.
  files.settings = std::make_unique<engine::Settings>(engine::AssetsDir() / "settings.json",
                                                      profile->SettingsFile(), options.settings);
  files.prefs = std::make_unique<engine::Prefs>(profile->PrefsFile());
  files.credentials =
      std::make_unique<engine::CredentialStore>(profile->name, profile->CredentialsFile());
  // Built last, since both stores it is given must already exist.
  files.stats = std::make_unique<profile::PlayerStats>(*files.prefs, *files.credentials);
  engine::log::Debug("app", "profile '{}' in {}", profile->name, profile->folder.string());
  return files;
}

}  // namespace app
