// Settings: deployment values of one run, in three layers, each overriding the one before:
//   1. assets/settings.json: the defaults shipped with the build; its keys are the only
//      settings there are, and the type of each default is the type of the setting,
//   2. <profile>/settings.json: the player's or tester's overrides (optional),
//   3. command-line pairs (--set KEY=VALUE), converted to the setting's type.
// A malformed file, an unknown key, a value of the wrong type or out of its range is one
// log line, and the value of the layer before stays. Start-up refuses bad command-line
// pairs before loading (CheckOverrides). Log lines name keys, never values.
//
// The settings (assets/settings.json holds their defaults):
//   "backendBaseUrl"      string  account backend base address, ending in "/"; endpoint names
//                                 are appended to it
//   "backendRsaPublicKey" string  the backend's RSA public key, XML key-value form
//                                 (<RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent>,
//                                 engine/rsa_key_xml.h), or "" when no backend is configured
//   "gameServerHost"      string  host name or address of the game server for a manual connect
//   "gameServerPort"      int     TCP port of the game server's WebSocket (3000), 1..65535
//   "graphApiHost"        string  base address of the social network's Graph API, no
//                                 trailing "/"; "" is the social network of the account
//                                 backend's server ("backendBaseUrl" + "graph")
//   "adGameId"            string  the ad service's game identifier
//   "strikerCatalogue"    string  the striker catalogue, a file of the assets folder
//                                 ("strikers.json"); "" offers the default striker only
//   "strikerUserData"     string  the strikers a new player owns and uses, as JSON text:
//                                 {"ownedIds": [...], "currentId": "s001"}
// One Settings is current at a time (Settings::Instance), loaded by start-up.
// Threads: main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json_util.h"

namespace engine {

class Settings {
 public:
  using Overrides = std::vector<std::pair<std::string, std::string>>;

  /// Empty settings: every getter returns its fallback. Becomes the current Settings.
  Settings();
  /// Loads the three layers. `profileFile` may be missing (no overrides).
  Settings(const std::filesystem::path& defaultsFile, const std::filesystem::path& profileFile,
           const Overrides& overrides);
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  ~Settings();

  /// One line (naming the key, never the value) for each command-line pair that the
  /// defaults in `defaultsFile` make unusable: an unknown key, a value of the wrong type or
  /// out of range. Empty when every pair would apply.
  static std::vector<std::string> CheckOverrides(const std::filesystem::path& defaultsFile,
                                                 const Overrides& overrides);

  /// The current settings. Asserts that they exist.
  static Settings& Instance();
  static bool HasInstance();

  // Values by key; `fallback` only when the key is unknown (a programming error, logged).
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;

  /// Sets `key` to `text` for the rest of the run, checked as a command-line pair is (a
  /// value found at start-up, such as the embedded servers' address). False, with one log
  /// line naming the key, when it cannot apply; the previous value then stays.
  bool Set(const std::string& key, const std::string& text);

  /// Every setting with its final value.
  const json::Json& values() const { return values_; }

 private:
  void LoadDefaults(const std::filesystem::path& file);
  void LoadOverrideFile(const std::filesystem::path& file);
  void ApplyOverride(const std::string& key, const std::string& text);
  const json::Json* Known(std::string_view key) const;

  json::Json values_ = json::Json::object();
};

}  // namespace engine
