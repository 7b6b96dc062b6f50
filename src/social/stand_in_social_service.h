// StandInSocialService: the game's client of the social-network stand-in's own calls, the
// ones a real network would hide behind its login screens: list the people on it, create
// one, log in as one, befriend another. The login dialog and the scripted (headless) login
// both use it. A person's login key, the secret the service hands out when it creates him,
// is kept in the profile's credential store, so only the profile that created a person
// logs in as him.
// Dependencies: online (HttpClient), engine (json, credentials, log). Threads: main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/http/http_client.h"

namespace social {

struct SocialPerson {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string Name() const { return firstName + " " + lastName; }
};

/// Where the login keys live: by default the profile's credential store (one secret holding
/// {id: key}); tests keep them in memory.
struct SocialKeyRing {
  std::function<std::optional<std::string>()> load;
  std::function<bool(const std::string& secret)> store;
  /// The credential store's secret `name`, when a store exists; else memory only.
  static SocialKeyRing Default(const char* name = kLoginKeysName);
  static constexpr const char* kLoginKeysName = "socialLoginKeys";
  static SocialKeyRing InMemory();
};

class StandInSocialService {
 public:
  /// The outcome of a call: `error` is "" on success and safe to log or show.
  template <typename T>
  struct Outcome {
    std::string error;
    T value{};
    bool ok() const { return error.empty(); }
  };
  struct LoggedIn {
    SocialPerson person;
    std::string accessToken;
  };

  /// `graphHost` is the Graph API host ("http://127.0.0.1:PORT/graph"); the stand-in's own
  /// calls live next to it ("http://127.0.0.1:PORT/social/...").
  StandInSocialService(online::HttpClient& http, std::string graphHost, SocialKeyRing keys);

  void ListPeople(std::function<void(Outcome<std::vector<SocialPerson>>)> done);
  /// Creates a person and keeps his login key.
  void CreatePerson(const std::string& firstName, const std::string& lastName,
                    std::function<void(Outcome<SocialPerson>)> done);
  /// Logs in as a person this profile holds the key of.
  void LogIn(const std::string& id, std::function<void(Outcome<LoggedIn>)> done);
  /// `accessToken`'s person and `friendId` become friends of each other.
  void Befriend(const std::string& accessToken, const std::string& friendId,
                std::function<void(Outcome<bool>)> done);

  /// The social ids of `accessToken`'s friends (the Graph API's "/me/friends").
  void FriendIds(const std::string& accessToken,
                 std::function<void(Outcome<std::vector<std::string>>)> done);

  /// True when this profile holds the login key of `id` (it may log in as him).
  bool HoldsKeyOf(const std::string& id) const;

  /// A name part as the service accepts it: trimmed, 1 to 40 bytes, no control
  /// characters. nullopt with `problem` (a sentence for the player) otherwise.
  static std::optional<std::string> CleanNamePart(const std::string& text, const char* which,
                                                  std::string& problem);

 private:
  std::string ServiceUrl(const std::string& call) const;
  std::string graphHost_;
  online::HttpClient& http_;
  SocialKeyRing keys_;
};

/// The error text of a failed answer of the service: its {"error": {"message"}} when it
/// has one, else the transfer's error.
std::string ServiceError(const online::HttpResponse& response);

}  // namespace social
