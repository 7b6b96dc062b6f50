// PlayerStats: the player's profile on this device: the account id and password, the
// social-network identity, coins, gems, match counters, the push-messaging token and the
// sound setting. Counters mostly arrive from the account backend after sign-in and are
// adjusted locally between sign-ins; each counter change raises OnUpdateEvent with a fixed
// notification name so the displays refresh themselves.
//
// Persisted values: "uid" and "fbId" (written by their setters), "IsSoundOff" (written by
// the IsSoundOn setter), the counters and the push token (read at construction only). The
// password lives in the protected CredentialStore, never in the preferences; a password
// left under the old preferences key "pwd" is moved there once, and the key is removed
// only after the store has accepted it.
// One PlayerStats is current at a time (PlayerStats::Instance), made by start-up once the
// preferences and the credential store are open.
// Dependencies: engine (Prefs, CredentialStore, Event, Log). Threads: main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"

namespace engine {
class Prefs;
class CredentialStore;
}  // namespace engine

namespace profile {

class PlayerStats {
 public:
  // Notification names passed to OnUpdateEvent.
  static constexpr std::string_view GOLD_UPDATED = "GOLD_UPDATED";
  static constexpr std::string_view GEMS_UPDATED = "GEMS_UPDATED";
  static constexpr std::string_view WON_UPDATED = "WON_UPDATED";
  static constexpr std::string_view LOST_UPDATED = "LOST_UPDATED";
  static constexpr std::string_view TEAM_WON_UPDATED = "TEAM_WON_UPDATED";
  static constexpr std::string_view TEAM_LOST_UPDATED = "TEAM_LOST_UPDATED";
  static constexpr std::string_view QUEEN_UPDATED = "QUEEN_UPDATED";
  static constexpr std::string_view TOTAL_MATCHES_PLAYED = "TOTAL_MATCHES_PLAYED";
  /// Preferences key of the push-messaging token.
  static constexpr std::string_view FIRE_BASE_TOKEN = "FIRE_BASE_TOKEN";

  // Every preferences key of the game, in one place.
  static constexpr std::string_view kUIdKey = "uid";
  static constexpr std::string_view kLegacyPasswordKey = "pwd";  ///< earlier installations
  static constexpr std::string_view kFBIdKey = "fbId";
  static constexpr std::string_view kGoldKey = "gold";
  static constexpr std::string_view kWonKey = "won";
  static constexpr std::string_view kLostKey = "lost";
  static constexpr std::string_view kQueensKey = "queens";
  static constexpr std::string_view kTotalMatchesPlayedKey = "totalMatchesPlayed";
  static constexpr std::string_view kSoundOffKey = "IsSoundOff";        ///< int: 1 = off, 0 = on
  static constexpr std::string_view kTutorialKey = "Tutorial";          ///< int: 1 once finished
  static constexpr std::string_view kRoomIdKey = "RoomId";              ///< last server room joined
  static constexpr std::string_view kRoomLastTimeKey = "RoomLastTime";  ///< see room_time.h
  static constexpr std::string_view kLastIdKey = "LastId";  ///< the player's id in that room
  /// Name of the account password in the credential store.
  static constexpr std::string_view kPasswordSecret = "password";

  /// Reads the stored profile (see the order in the .cpp) and becomes the current one.
  /// Both stores must outlive the profile.
  PlayerStats(engine::Prefs& prefs, engine::CredentialStore& credentials);
  PlayerStats(const PlayerStats&) = delete;
  PlayerStats& operator=(const PlayerStats&) = delete;
  ~PlayerStats();

  /// The current profile. Asserts that one exists.
  static PlayerStats& Instance();
  static bool HasInstance();

  /// Raised with the notification name after a counter setter stored its value.
  engine::Event<const std::string&> OnUpdateEvent;

  const std::string& UId() const { return uId; }
  void SetUId(std::string value);  ///< also writes "uid"
  const std::string& Password() const { return password; }
  /// Stores the password in the credential store; false (logged, kept in memory for this
  /// run) when no store could keep it.
  bool SetPassword(std::string value);
  const std::string& FBId() const { return fbId; }
  void SetFBId(std::string value);  ///< also writes "fbId"
  const std::string& FBName() const { return fbName; }
  void SetFBName(std::string value) { fbName = std::move(value); }

  int Gold() const { return gold; }  ///< coins
  void SetGold(int value);
  int Gems() const { return gems; }
  void SetGems(int value);
  int Won() const { return won; }
  void SetWon(int value);
  int Lost() const { return lost; }
  void SetLost(int value);
  int TeamWon() const { return teamWon; }
  void SetTeamWon(int value);
  int TeamLost() const { return teamLost; }
  void SetTeamLost(int value);
  int Queens() const { return queens; }
  void SetQueens(int value);
  int TotalMatchesPlayed() const { return totalMatchesPlayed; }
  void SetTotalMatchesPlayed(int value);

  const std::string& FireBaseToken() const { return fireBaseToken; }
  void SetFireBaseToken(std::string value) { fireBaseToken = std::move(value); }
  bool IsSoundOn() const { return isSoundOn; }
  void SetIsSoundOn(bool value);  ///< also writes "IsSoundOff"

 private:
  void SetCounter(int& field, int value, std::string_view notification);
  // The password from the credential store, or moved there from the old "pwd" key.
  std::string LoadPassword();

  engine::Prefs& prefs_;
  engine::CredentialStore& credentials_;

  std::string uId;
  std::string password;
  std::string fbId;
  std::string fbName;
  int gold = 0;
  int gems = 0;
  int won = 0;
  int lost = 0;
  int teamWon = 0;
  int teamLost = 0;
  int queens = 0;
  int totalMatchesPlayed = 0;
  std::string fireBaseToken;
  bool isSoundOn = true;
};

}  // namespace profile
