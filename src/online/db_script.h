// DBScript: the game's client of the account backend, an HTTP service next to the game
// server. Every handshake agrees a fresh 10-character key with the backend (sent under the
// backend's RSA public key); every other request and its answer are encrypted with that
// key (AESTest). The first start signs a new account up with a random password, later
// starts sign in with it; both bring the player's counters into the profile, connect the
// game-server client to the address the backend names and raise
// OnConnectionEstablishedEvent with the access token. Each encrypted answer carries the
// next access token.
//
// Endpoints (appended to SERVER_URL, the "backendBaseUrl" setting), form fields "data"
// (Base64 ciphertext of compact JSON) and "token":
//   handShake  {"key"} under RSA, "data" only   -> {"token"}
//   signUp     {"password"}                     -> {"token", "data": {"userId", "socketServerURL",
//   counters}} signIn     {"userId", "password"}           -> the same attachFB   {"userId",
//   "password", "fbId", "fbName", "firebaseToken", "fbAccessToken"}
//                                               -> {"token", "data": {counters, "userId",
//                                               "challengeList"}}
//   deductCoins {"userId", "password", "amount": 100} -> {"token"}
//   logout     {"userId", "password"}           -> {"token"}
//   purchaseStriker {"userId", "password", "strikerId"} -> {"token", "data": {"gold",
//                                               "strikerId", "ownedStrikers"}}
//   setStrikerInUse {"userId", "password", "strikerId"} -> {"token", "data": {"strikerInUse"}}
// Sign-up and sign-in answers also carry "ownedStrikers", the strikers the account bought,
// and "strikerInUse", the one it plays with.
//   getPartiesStats (GET, plain JSON)           -> {"parties": [...]}
//
// Failures end the request with one log line and change nothing: "WWW Error " and the
// error for a failed request, a line naming the endpoint for an answer that does not
// decrypt or parse. No retry is made. Nothing here logs the password, the key, a token or
// a decrypted payload.
// What the backend client reaches of the game-server client arrives as GameServerLinks; a
// missing one is a log line.
// One DBScript exists in the scene.
// Dependencies: engine (Component, Event, Settings, Log, json), online (ciphers, random
// strings, HttpClient), profile (PlayerStats). Threads: main thread only; the HTTP client
// works in the background and hands each answer back on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/json_util.h"
#include "online/http/http_client.h"

namespace profile {
class PlayerStats;
}

namespace online {

/// What the game server's "OnFBLogin" request carries after a social attach.
struct FBLoginRequest {
  std::string fbId;
  std::string fireBaseToken;
  std::string fbName;
  std::int64_t userId = 0;
  engine::json::Json friends;  ///< the friend list of the social login
};

/// What the backend client hands to the game-server client; each may be left empty.
struct GameServerLinks {
  /// Connects the socket to the game server at `socketServerURL` ("ws://HOST:PORT").
  std::function<void(const std::string& socketServerURL)> Connect;
  /// Shows a friend's challenge (the game server's "OnFBChallengeInvitation" data).
  std::function<void(const engine::json::Json& challenge)> OnFBChallengeInvitation;
  /// Tells the game server of the social login.
  std::function<void(const FBLoginRequest& login)> OnFBLogin;
};

class DBScript : public engine::Component {
 public:
  using WWWCallbackFunction = std::function<void(const engine::json::Json& result)>;

  /// What the owner supplies at creation; each may be left empty.
  struct Services {
    /// nullptr: the libcurl client on the engine's job queue, made at the first request.
    std::unique_ptr<HttpClient> http;
    profile::PlayerStats* stats = nullptr;  ///< nullptr: the current profile
    GameServerLinks server;
    /// The social network's current access token, sent with "attachFB" as "fbAccessToken"
    /// so the backend can check the social id with the network; unset sends "".
    std::function<std::string()> fbAccessToken;
  };

  /// The length of the handshake key and of the account password.
  static constexpr std::size_t kKeyLength = 10;
  /// The coins a "deductCoins" request takes.
  static constexpr int kDeductAmount = 100;

  DBScript();
  explicit DBScript(Services services);
  ~DBScript() override;

  /// Raised with the access token after a successful sign-up or sign-in.
  engine::Event<const std::string&> OnConnectionEstablishedEvent;
  /// Raised with the account's striker ids after a sign-up, sign-in or purchase.
  engine::Event<const std::vector<std::string>&> OnOwnedStrikersReceived;
  /// Raised with the account's striker in use after a sign-up or sign-in (after
  /// OnOwnedStrikersReceived, so the list it is owned in has been merged).
  engine::Event<const std::string&> OnStrikerInUseReceived;
  /// Raised with the election statistics ("parties") that LoadElectionData asked for.
  engine::Event<const engine::json::Json&> OnElectionDataLoaded;

  /// The backend's base address, ending in "/": the "backendBaseUrl" setting at creation.
  std::string SERVER_URL;

  /// A sign-up or sign-in succeeded; never cleared.
  bool IsLoggedIn() const { return isLoggedIn; }
  /// The social attach has been answered (the game server then hears "OnFBLogin").
  bool IsFBAttached() const { return isFBAttached_; }
  /// The handshake key (empty before the first handshake). The game-server client
  /// encrypts its data with it.
  const std::string& Key() const { return key; }
  /// The access token of the last encrypted answer.
  const std::string& Token() const { return token; }
  /// The friend list of the last social attach.
  const engine::json::Json& FBFriendsList() const { return fbFriendsList; }
  /// Both the base address and the RSA public key are set: the handshake can run.
  bool IsConfigured() const;
  /// Requests sent whose answer has not been handled yet.
  std::size_t RequestsInFlight() const { return requestsInFlight_; }

  /// What the game-server client takes from the backend client, once both exist.
  void SetGameServerLinks(GameServerLinks links) { services_.server = std::move(links); }
  /// Where "attachFB" takes the social access token from (the social login, once it exists).
  void SetFBAccessTokenProvider(std::function<std::string()> provider) {
    services_.fbAccessToken = std::move(provider);
  }

  /// A new key to the backend, then a sign-up (no account yet) or a sign-in.
  void HandShake();
  /// Keeps the friend list and attaches the social account ("attachFB"). A non-empty
  /// `fbAccessToken` (the social network's access token) goes along as "fbAccessToken":
  /// the backend links only the social id that token stands for. Never logged.
  void FB(engine::json::Json fbFriendsList, const std::string& fbAccessToken = "");
  /// Asks for the election statistics; the answer goes to OnElectionDataLoaded.
  void LoadElectionData();
  void Deduct();
  /// Records a striker bought in the shop; the answer's gold becomes the profile's.
  void PurchaseStriker(const std::string& strikerId);
  /// Records the striker equipped as the account's. One whose purchase is still on its way
  /// waits for the purchase's answer: the backend refuses a striker it does not know as
  /// bought, and the two requests may arrive in either order.
  void SetStrikerInUse(const std::string& strikerId);
  void Logout();
  /// The social login's registration of the player: nothing to do with this backend.
  void RegisterUser(const engine::json::Json& player);

  // The answers, each with its parsed response.
  void OnHandShake(const engine::json::Json& response);
  void OnSignUp(const engine::json::Json& response);
  void OnSignIn(const engine::json::Json& response);
  void OnFBAttached(const engine::json::Json& response);
  void OnDeductCoins(const engine::json::Json& response);
  void OnLogout(const engine::json::Json& response);
  void OnStrikerPurchased(const engine::json::Json& response);
  /// Raises OnOwnedStrikersReceived with "data"."ownedStrikers", when there is such a list.
  void ReadOwnedStrikers(const engine::json::Json& response);
  /// Raises OnStrikerInUseReceived with "data"."strikerInUse", when there is one.
  void ReadStrikerInUse(const engine::json::Json& response);
  /// The counters of "data" into the profile, each truncated to an integer.
  void UpdatePlayersData(const engine::json::Json& response);
  /// Shows the last pending challenge of "data"."challengeList", if there is one.
  void CheckForChallenges(const engine::json::Json& response);

  /// Sends `request`; when the answer arrives (on the main thread) and `callbackFunction`
  /// is given: a failure is logged and dropped; the body is decrypted with the key when
  /// `isEncrypted`, parsed as JSON, the token taken from it when encrypted, and the
  /// callback called with it.
  void WaitForRequest(HttpRequest request, WWWCallbackFunction callbackFunction, bool isEncrypted);

 protected:
  /// The scene starts: the first handshake, or one log line when online play is off.
  void Start() override;

 private:
  profile::PlayerStats* Stats() const;
  // Encrypts `payload` with the key and posts it to `endpoint` with the token.
  void PostEncrypted(std::string_view endpoint, const engine::json::Json& payload,
                     WWWCallbackFunction handler);
  // Posts {"userId", "password", "strikerId"} to `endpoint` when signed in; false (one log
  // line) when not.
  bool PostStrikerCall(std::string_view endpoint, const std::string& strikerId,
                       WWWCallbackFunction handler);
  // The steps that sign-up and sign-in share; `how` is "up" or "in".
  void OnAccountReady(const engine::json::Json& response, std::string_view how);
  // The answer to one request, as WaitForRequest describes.
  void HandleResponse(const std::string& endpoint, HttpResponse response,
                      const WWWCallbackFunction& callbackFunction, bool isEncrypted);

  Services services_;
  bool isLoggedIn = false;
  bool isFBAttached_ = false;
  std::string key;
  std::string token;
  engine::json::Json fbFriendsList = engine::json::Json::array();
  std::size_t requestsInFlight_ = 0;
  std::vector<std::string> purchasesInFlight_;  // striker ids sent, answer not yet handled
  std::string inUseAfterPurchase_;              // sent once its purchase is answered
};

}  // namespace online
