// The player's files for one run: the profile folder, the settings layers, the
// preferences, the credential store and the player's profile read from them. Opened before the scene is built and kept for
// the whole run, so every later module finds them through their Instance().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/credential_store.h"
#include "engine/prefs.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "profile/player_stats.h"

namespace app {

struct PlayerFiles {
  engine::ProfilePaths profile;
  std::unique_ptr<engine::Settings> settings;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::CredentialStore> credentials;
  std::unique_ptr<profile::PlayerStats> stats;  // read from the two stores above
};

/// One line for each --set pair of the options that the shipped settings refuse (unknown
/// key, wrong type, out of range); empty when all of them apply.
std::vector<std::string> CheckSettingOverrides(const Options& options);

/// Opens the profile named by the options (creating its folder) and loads its files.
/// Returns nullopt with a one-line `error` when the profile folder cannot be opened.
std::optional<PlayerFiles> OpenPlayerFiles(const Options& options, std::string* error);

}  // namespace app
