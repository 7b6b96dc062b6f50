#include "profile/player_stats.h"

#include <cassert>

#include "engine/credential_store.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace profile {
namespace {
PlayerStats* instance = nullptr;
constexpr std::string_view kTag = "profile";
}  // namespace

PlayerStats::PlayerStats(engine::Prefs& prefs, engine::CredentialStore& credentials)
    : prefs_(prefs), credentials_(credentials) {
  instance = this;
  uId = prefs_.GetString(kUIdKey);
  password = LoadPassword();
  fbId = prefs_.GetString(kFBIdKey);

  // A player who logged in to the social network gets the counters from the backend, and
  // starts every run with sound on: the stored counters and setting are not read.
  if (!fbId.empty()) return;

  // Through the setters, as any later change would go (no one is subscribed yet).
  SetGold(prefs_.GetInt(kGoldKey));
  SetWon(prefs_.GetInt(kWonKey));
  SetLost(prefs_.GetInt(kLostKey));
  SetQueens(prefs_.GetInt(kQueensKey));
  SetTotalMatchesPlayed(prefs_.GetInt(kTotalMatchesPlayedKey));
  SetIsSoundOn(prefs_.GetInt(kSoundOffKey) == 0);
  SetFireBaseToken(prefs_.GetString(FIRE_BASE_TOKEN));
}

PlayerStats::~PlayerStats() {
  if (instance == this) instance = nullptr;
}

PlayerStats& PlayerStats::Instance() {
  assert(instance != nullptr && "no PlayerStats has been created");
  return *instance;
}

bool PlayerStats::HasInstance() {
  return instance != nullptr;
}

std::string PlayerStats::LoadPassword() {
  if (std::optional<std::string> stored = credentials_.Get(kPasswordSecret)) {
    // A move whose key removal did not reach the disk leaves a plain copy behind; it goes
    // now. A different old value is left alone: it is not known to be worthless.
    if (prefs_.HasKey(kLegacyPasswordKey) && prefs_.GetString(kLegacyPasswordKey) == *stored) {
      prefs_.DeleteKey(kLegacyPasswordKey);
    }
    return *stored;
  }
  if (!prefs_.HasKey(kLegacyPasswordKey)) return {};

  std::string legacy = prefs_.GetString(kLegacyPasswordKey);
  if (legacy.empty()) {
    // Nothing worth keeping; drop the key so no secret-looking entry lingers.
    prefs_.DeleteKey(kLegacyPasswordKey);
    return {};
  }
  // The key is removed only once the protected store holds the password: a failed move
  // keeps it where it was, to be tried again at the next start.
  if (credentials_.Set(kPasswordSecret, legacy)) {
    prefs_.DeleteKey(kLegacyPasswordKey);
    engine::log::Info(kTag, "moved the account password into the credential store");
  } else {
    engine::log::Warning(kTag,
                         "could not move the account password into the credential store; "
                         "it stays in the preferences until the next start");
  }
  return legacy;
}

void PlayerStats::SetUId(std::string value) {
  uId = std::move(value);
  prefs_.SetString(kUIdKey, uId);
}

bool PlayerStats::SetPassword(std::string value) {
  password = std::move(value);
  if (credentials_.Set(kPasswordSecret, password)) return true;
  engine::log::Warning(kTag, "the account password could not be stored; it is kept for this run");
  return false;
}

void PlayerStats::SetFBId(std::string value) {
  fbId = std::move(value);
  prefs_.SetString(kFBIdKey, fbId);
}

void PlayerStats::SetCounter(int& field, int value, std::string_view notification) {
  field = value;
  if (OnUpdateEvent.HasSubscribers()) OnUpdateEvent.Raise(std::string(notification));
}

void PlayerStats::SetGold(int value) {
  SetCounter(gold, value, GOLD_UPDATED);
}
void PlayerStats::SetGems(int value) {
  SetCounter(gems, value, GEMS_UPDATED);
}
void PlayerStats::SetWon(int value) {
  SetCounter(won, value, WON_UPDATED);
}
void PlayerStats::SetLost(int value) {
  SetCounter(lost, value, LOST_UPDATED);
}
void PlayerStats::SetTeamWon(int value) {
  SetCounter(teamWon, value, TEAM_WON_UPDATED);
}
void PlayerStats::SetTeamLost(int value) {
  SetCounter(teamLost, value, TEAM_LOST_UPDATED);
}
void PlayerStats::SetQueens(int value) {
  SetCounter(queens, value, QUEEN_UPDATED);
}
void PlayerStats::SetTotalMatchesPlayed(int value) {
  SetCounter(totalMatchesPlayed, value, TOTAL_MATCHES_PLAYED);
}

void PlayerStats::SetIsSoundOn(bool value) {
  isSoundOn = value;
  prefs_.SetInt(kSoundOffKey, value ? 0 : 1);
}

}  // namespace profile
