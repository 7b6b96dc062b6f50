/*
 * Carries requests to the account backend over HTTP and spreads the answers to the profile, the
 * event subscribers and the game-server links. Encrypted calls pass through PostEncrypted, then
 * WaitForRequest, and their answers come back through HandleResponse, which decrypts, parses and
 * stores the next token before the endpoint's own handler runs. HandShake makes the key that these
 * calls share, and its answer starts the sign-up or sign-in, so nothing encrypted can usefully go
 * out earlier. Handlers therefore see parsed answers only, while a failed request ends in a log
 * line.
 */
#include "online/db_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "online/crypto/aes_cipher.h"
#include "online/crypto/random_key.h"
#include "online/crypto/rsa_cipher.h"
#include "online/http/curl_http_client.h"
#include "profile/player_stats.h"

namespace online {

namespace {

using engine::json::Json;

constexpr const char* kTag = "backend";
constexpr const char* kBaseUrlSetting = "backendBaseUrl";
// Answers nest a few levels at most; deeper text is refused before anything is built.
constexpr int kMaxResponseDepth = 16;

// The integer part of the number `object`[`name`], or nullopt when it is not a number
// that fits 64 bits.
std::optional<std::int64_t> IntegerField(const Json& object, std::string_view name) {
  const Json* value = engine::json::Find(object, name);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  // The unsigned case comes first because is_number_integer also holds for unsigned numbers, and a
  // value above the signed maximum would then turn negative instead of being refused.
  if (value->is_number_unsigned()) {
    const auto u = value->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // Fractions are cut toward zero before the range check: 12.9 gives 12 and -12.9 gives -12. The
  // check has to precede the cast, since casting a double that does not fit is undefined.
  const double d = std::trunc(value->get<double>());
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// A counter of "data": the number truncated and held to the range of an int.
std::optional<int> CounterField(const Json& data, std::string_view name) {
  std::optional<std::int64_t> value = IntegerField(data, name);
  if (!value) return std::nullopt;
  // The limits are held as 64-bit values so that the comparison happens before narrowing:
  // 3000000000 becomes 2147483647 for a 32-bit int rather than wrapping to a negative count.
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(*value < lo ? lo : *value > hi ? hi : *value);
}

// The object "data" of an answer, or nullptr.
const Json* DataOf(const Json& response) {
  // The result points into `response`, so it is valid only as long as that answer lives; handlers
  // use it within their own call and copy what they keep.
  const Json* data = engine::json::Find(response, "data");
  return data != nullptr && data->is_object() ? data : nullptr;
}

}  // namespace

DBScript::DBScript() : DBScript(Services{}) {}

// The address is read once, here, so a later change of the setting does not reach this object.
// Without settings it stays empty, and each sending method then logs a line and returns.
DBScript::DBScript(Services services) : services_(std::move(services)) {
  if (engine::Settings::HasInstance())
    SERVER_URL = engine::Settings::Instance().GetString(kBaseUrlSetting);
}

// Request callbacks capture `this`. Destroying the owned HTTP client is what keeps them from
// running afterwards: the curl client drops undelivered answers in its destructor, and a client
// supplied through Services has to do the same.
DBScript::~DBScript() = default;

// Unlike the address, the public key setting is looked up at each call. Only Start asks this;
// HandShake itself checks just the address.
bool DBScript::IsConfigured() const {
  return !SERVER_URL.empty() && engine::Settings::HasInstance() &&
         !engine::Settings::Instance().GetString(RSA::kPublicKeySetting).empty();
}

void DBScript::Start() {
  if (!IsConfigured()) {
    engine::log::Info(kTag,
                      "online play is off: no account backend is set (settings \"{}\" and \"{}\")",
                      kBaseUrlSetting, RSA::kPublicKeySetting);
    return;
  }
  HandShake();
}

// Looked up anew at each use, because the current profile may differ between a request and its
// answer. Callers must handle nullptr.
profile::PlayerStats* DBScript::Stats() const {
  if (services_.stats != nullptr) return services_.stats;
  return profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance() : nullptr;
}

void DBScript::HandShake() {
  if (SERVER_URL.empty()) {
    engine::log::Info(kTag, "handshake not started: no account backend address");
    return;
  }
  // The new key goes into a local first, so a failing random source leaves the previous key in
  // place.
  std::optional<std::string> newKey = DBUtils::GetUniqueKeyLinq(kKeyLength);
  if (!newKey) {
    engine::log::Error(kTag, "handshake not started: the system's random source failed");
    return;
  }
  // Must be set before the request goes out: the handshake's own answer is already encrypted with
  // this key, and HandleResponse opens it with the member.
  key = std::move(*newKey);
  CryptoResult<std::string> sealed = RSA::Encrypt(engine::json::Dump(Json{{"key", key}}));
  if (!sealed.ok()) {
    engine::log::Warning(kTag, "handshake not started: {}", sealed.Message());
    return;
  }
  HttpRequest request;
  request.method = HttpMethod::Post;
  // The endpoint is simply appended, so the base address has to end in a slash; WaitForRequest
  // also finds the endpoint's name for its log lines by the last slash.
  request.url = SERVER_URL + "handShake";
  // No token field here: the answer to this request supplies the token that the following sign-up
  // or sign-in sends.
  request.form = {{"data", std::move(sealed.value)}};
  WaitForRequest(
      std::move(request), [this](const Json& r) { OnHandShake(r); }, true);
}

// The answer itself is not needed, since HandleResponse has already stored its token, which the
// request sent from here uses.
void DBScript::OnHandShake(const Json&) {
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr) {
    engine::log::Warning(kTag, "no player profile: no sign-in");
    return;
  }
  // An empty user id means no account yet. OnAccountReady stores the id, so later handshakes take
  // the sign-in branch.
  if (stats->UId().empty()) {
    std::optional<std::string> password = DBUtils::GetUniqueKeyLinq(kKeyLength);
    if (!password) {
      engine::log::Error(kTag, "sign-up not started: the system's random source failed");
      return;
    }
    // Stored before it is sent: an account whose password is lost can never sign in again.
    if (!stats->SetPassword(*password)) {
      engine::log::Error(kTag, "sign-up not started: the password cannot be stored");
      return;
    }
    PostEncrypted("signUp", Json{{"password", *password}}, [this](const Json& r) { OnSignUp(r); });
  } else {
    PostEncrypted("signIn", Json{{"userId", stats->UId()}, {"password", stats->Password()}},
                  [this](const Json& r) { OnSignIn(r); });
  }
}

void DBScript::OnSignUp(const Json& response) {
  OnAccountReady(response, "up");
}

void DBScript::OnSignIn(const Json& response) {
  OnAccountReady(response, "in");
}

// The user id decides whether the answer counts: without one, neither the profile nor the login
// flag changes and no event is raised.
void DBScript::OnAccountReady(const Json& response, std::string_view how) {
  const Json* data = DataOf(response);
  std::optional<std::int64_t> userId =
      data != nullptr ? IntegerField(*data, "userId") : std::nullopt;
  if (!userId) {
    engine::log::Warning(kTag, "sign-{} answer dropped: it names no user id", how);
    return;
  }
  profile::PlayerStats* stats = Stats();
  if (stats != nullptr) stats->SetUId(std::to_string(*userId));
  // Set before any event is raised, because a subscriber that reacts by calling PurchaseStriker or
  // SetStrikerInUse would otherwise be turned away by PostStrikerCall as not signed in.
  isLoggedIn = true;
  UpdatePlayersData(response);
  ReadOwnedStrikers(response);
  ReadStrikerInUse(response);
  engine::log::Info(kTag, "Signed {} as user {}", how, *userId);

  // `data` cannot be null here, because the user id checked above was read from it.
  std::optional<std::string> address = engine::json::GetString(*data, "socketServerURL");
  if (!address) {
    engine::log::Warning(kTag, "the sign-{} answer names no game server", how);
  } else if (services_.server.Connect) {
    services_.server.Connect(*address);
  } else {
    engine::log::Info(kTag, "no game-server client yet: not connecting to {}", *address);
  }
  // Raised last, so subscribers find the counters and striker lists already delivered. It is
  // raised even when no game server was named or no link is set, so it does not prove a socket
  // connection.
  if (OnConnectionEstablishedEvent.HasSubscribers()) OnConnectionEstablishedEvent.Raise(token);
}

void DBScript::UpdatePlayersData(const Json& response) {
  const Json* data = DataOf(response);
  profile::PlayerStats* stats = Stats();
  if (data == nullptr || stats == nullptr) return;
  using Setter = void (profile::PlayerStats::*)(int);
  // Pairs each field name with its profile setter, so a new counter needs just one more row.
  const std::pair<const char*, Setter> counters[] = {
      {"gold", &profile::PlayerStats::SetGold},
      {"gems", &profile::PlayerStats::SetGems},
      {"won", &profile::PlayerStats::SetWon},
      {"lost", &profile::PlayerStats::SetLost},
      {"teamWon", &profile::PlayerStats::SetTeamWon},
      {"teamLost", &profile::PlayerStats::SetTeamLost},
      {"totalMatchesPlayed", &profile::PlayerStats::SetTotalMatchesPlayed},
  };
  for (const auto& [name, set] : counters) {
    // A missing or non-numeric field leaves the profile's value alone: an answer with only "gold":
    // 250.7 sets gold to 250 and touches no other counter.
    if (std::optional<int> value = CounterField(*data, name)) (stats->*set)(*value);
  }
}

void DBScript::FB(Json friends, const std::string& fbAccessToken) {
  // Kept before the profile check, because OnFBAttached later copies this list into the game
  // server's login request.
  fbFriendsList = std::move(friends);
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr) return;
  Json payload{{"userId", stats->UId()},
               {"password", stats->Password()},
               {"fbId", stats->FBId()},
               {"fbName", stats->FBName()},
               {"firebaseToken", stats->FireBaseToken()}};
  // The backend links a social id only on the social network's word for it.
  std::string socialToken = fbAccessToken;
  // The caller's token wins and the provider is asked only when it is empty. If both give nothing,
  // the field is left out of the payload.
  if (socialToken.empty() && services_.fbAccessToken) socialToken = services_.fbAccessToken();
  if (!socialToken.empty()) payload["fbAccessToken"] = socialToken;
  PostEncrypted("attachFB", payload, [this](const Json& r) { OnFBAttached(r); });
}

void DBScript::OnFBAttached(const Json& response) {
  // Set for each answer that gets this far, even one without a user id; the id only decides
  // whether the game server is told.
  isFBAttached_ = true;
  UpdatePlayersData(response);
  CheckForChallenges(response);
  const Json* data = DataOf(response);
  std::optional<std::int64_t> userId =
      data != nullptr ? IntegerField(*data, "userId") : std::nullopt;
  profile::PlayerStats* stats = Stats();
  if (!userId || stats == nullptr) {
    engine::log::Warning(kTag,
                         "social attach answer names no user id: the game server is not told");
    return;
  }
  // The values follow the declaration order of FBLoginRequest. The first three are all strings, so
  // swapping them would still compile.
  FBLoginRequest login{stats->FBId(), stats->FireBaseToken(), stats->FBName(), *userId,
                       fbFriendsList};
  if (services_.server.OnFBLogin) {
    services_.server.OnFBLogin(login);
  } else {
    engine::log::Info(kTag, "no game-server client yet: the social login of user {} is not sent",
                      *userId);
  }
}

void DBScript::CheckForChallenges(const Json& response) {
  const Json* data = DataOf(response);
  const Json* list = data != nullptr ? engine::json::Find(*data, "challengeList") : nullptr;
  // Having no challenges is normal and passes silently. The empty check also protects back()
  // below, which is undefined on an empty array.
  if (list == nullptr || !list->is_array() || list->empty()) return;
  // Only the latest challenge is shown; the older ones have been overtaken by it.
  const Json* challenge = engine::json::Find(list->back(), "0");
  if (challenge == nullptr) {
    engine::log::Warning(kTag, "pending challenge dropped: it has no field \"0\"");
    return;
  }
  if (services_.server.OnFBChallengeInvitation) {
    services_.server.OnFBChallengeInvitation(*challenge);
  } else {
    engine::log::Info(kTag, "no game-server client yet: a pending challenge is not shown");
  }
}

// Sent without encryption, so it needs neither key nor token and works before a handshake.
void DBScript::LoadElectionData() {
  if (SERVER_URL.empty()) {
    engine::log::Info(kTag, "election statistics not loaded: no account backend address");
    return;
  }
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = SERVER_URL + "getPartiesStats";
  WaitForRequest(
      std::move(request),
      [this](const Json& r) {
        if (OnElectionDataLoaded.HasSubscribers()) OnElectionDataLoaded.Raise(r);
      },
      false);
}

void DBScript::Deduct() {
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr) return;
  // OnDeductCoins reads nothing from the answer, so the profile's gold does not change through
  // this call.
  PostEncrypted(
      "deductCoins",
      Json{{"userId", stats->UId()}, {"password", stats->Password()}, {"amount", kDeductAmount}},
      [this](const Json& r) { OnDeductCoins(r); });
}

void DBScript::Logout() {
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr) return;
  PostEncrypted("logout", Json{{"userId", stats->UId()}, {"password", stats->Password()}},
                [this](const Json& r) { OnLogout(r); });
}

// True means the call was handed to PostEncrypted, not that the backend accepted it; the outcome
// reaches `handler` alone.
bool DBScript::PostStrikerCall(std::string_view endpoint, const std::string& strikerId,
                               WWWCallbackFunction handler) {
  profile::PlayerStats* stats = Stats();
  if (stats == nullptr || !isLoggedIn) {
    engine::log::Info(kTag, "{} {} kept on this device only: not signed in", endpoint, strikerId);
    return false;
  }
  PostEncrypted(
      endpoint,
      Json{{"userId", stats->UId()}, {"password", stats->Password()}, {"strikerId", strikerId}},
      std::move(handler));
  return true;
}

// The id is noted only when the call was passed on, since SetStrikerInUse holds back any striker
// found in this list until OnStrikerPurchased removes it.
void DBScript::PurchaseStriker(const std::string& strikerId) {
  if (PostStrikerCall("purchaseStriker", strikerId,
                      [this](const Json& r) { OnStrikerPurchased(r); }))
    purchasesInFlight_.push_back(strikerId);
}

void DBScript::SetStrikerInUse(const std::string& strikerId) {
  // The latest choice wins. If striker "7" waits for its purchase and the player then equips "3",
  // this drops "7", so the later purchase answer cannot switch back to it.
  inUseAfterPurchase_.clear();
  if (std::find(purchasesInFlight_.begin(), purchasesInFlight_.end(), strikerId) !=
      purchasesInFlight_.end()) {
    inUseAfterPurchase_ = strikerId;
    return;
  }
  // The empty handler is still needed: HandleResponse returns at once when there is no callback,
  // and the next token in the answer would be lost.
  PostStrikerCall("setStrikerInUse", strikerId, [](const Json&) {});
}

void DBScript::OnStrikerPurchased(const Json& response) {
  const Json* data = DataOf(response);
  profile::PlayerStats* stats = Stats();
  if (data == nullptr) return;
  // The backend's balance is the account's truth: it took the catalogue's price.
  if (std::optional<int> gold = CounterField(*data, "gold"); gold && stats != nullptr)
    stats->SetGold(*gold);
  ReadOwnedStrikers(response);
  std::optional<std::string> bought = engine::json::GetString(*data, "strikerId");
  if (!bought) return;
  // Removal has to come before the call below, or SetStrikerInUse would still find the purchase in
  // flight and put the striker back to waiting. The call gets the local `bought`, not
  // inUseAfterPurchase_, because SetStrikerInUse clears that string before using its argument.
  std::erase(purchasesInFlight_, *bought);
  if (inUseAfterPurchase_ == *bought) SetStrikerInUse(*bought);
}

void DBScript::ReadStrikerInUse(const Json& response) {
  const Json* data = DataOf(response);
  std::optional<std::string> inUse =
      data != nullptr ? engine::json::GetString(*data, "strikerInUse") : std::nullopt;
  // The value is not stored here, so a subscriber that joins after the answer does not receive it.
  if (inUse && OnStrikerInUseReceived.HasSubscribers()) OnStrikerInUseReceived.Raise(*inUse);
}

void DBScript::ReadOwnedStrikers(const Json& response) {
  const Json* data = DataOf(response);
  const Json* list = data != nullptr ? engine::json::Find(*data, "ownedStrikers") : nullptr;
  if (list == nullptr || !list->is_array()) return;
  std::vector<std::string> ids;
  for (const Json& id : *list) {
    // Entries that are not strings are skipped: ["3", 4, "5"] gives "3" and "5". An empty list
    // still raises the event with no ids, whereas a missing list raises nothing.
    if (id.is_string()) ids.push_back(id.get<std::string>());
  }
  if (OnOwnedStrikersReceived.HasSubscribers()) OnOwnedStrikersReceived.Raise(ids);
}

// The token of these answers is taken over by the request runner; nothing else is in them.
void DBScript::OnDeductCoins(const Json&) {}
void DBScript::OnLogout(const Json&) {}

void DBScript::RegisterUser(const Json&) {}

void DBScript::PostEncrypted(std::string_view endpoint, const Json& payload,
                             WWWCallbackFunction handler) {
  if (SERVER_URL.empty()) {
    engine::log::Info(kTag, "{} not sent: no account backend address", endpoint);
    return;
  }
  CryptoResult<std::string> sealed = AESTest::Encrypt(engine::json::Dump(payload), key);
  if (!sealed.ok()) {
    engine::log::Warning(kTag, "{} not sent: {}", endpoint, sealed.Message());
    return;
  }
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = SERVER_URL + std::string(endpoint);
  // The token is copied in at sending time, so an answer that replaces the member later does not
  // alter this request.
  request.form = {{"data", std::move(sealed.value)}, {"token", token}};
  WaitForRequest(std::move(request), std::move(handler), true);
}

void DBScript::WaitForRequest(HttpRequest request, WWWCallbackFunction callbackFunction,
                              bool isEncrypted) {
  // Created at the first request, so the engine instance is needed only then, and not at all when
  // the owner supplied a client.
  if (!services_.http)
    services_.http = std::make_unique<CurlHttpClient>(engine::Engine::Instance().jobs());
  // The endpoint (the last part of the address) names the request in log lines.
  std::string endpoint = request.url.substr(request.url.rfind('/') + 1);
  // Counted before Send, so that a client answering from inside Send cannot take the unsigned
  // counter below zero.
  ++requestsInFlight_;
  services_.http->Send(std::move(request), [this, endpoint = std::move(endpoint),
                                            callback = std::move(callbackFunction),
                                            isEncrypted](HttpResponse response) {
    // Lowered before the answer is handled, for failures too, so a callback that reads
    // RequestsInFlight no longer counts its own request.
    --requestsInFlight_;
    HandleResponse(endpoint, std::move(response), callback, isEncrypted);
  });
}

void DBScript::HandleResponse(const std::string& endpoint, HttpResponse response,
                              const WWWCallbackFunction& callbackFunction, bool isEncrypted) {
  // Without a callback the whole answer is ignored, including its token and any error.
  if (!callbackFunction) return;
  if (!response.ok) {
    engine::log::Warning(kTag, "WWW Error {}", response.error);
    return;
  }
  std::string text = std::move(response.body);
  if (isEncrypted) {
    CryptoResult<std::string> opened = AESTest::Decrypt(text, key);
    if (!opened.ok()) {
      engine::log::Warning(kTag, "{} answer dropped: it does not decrypt ({})", endpoint,
                           opened.Message());
      return;
    }
    text = std::move(opened.value);
  }
  std::optional<Json> parsed = engine::json::ParseWithDepthLimit(text, kMaxResponseDepth);
  // An encrypted answer must be an object because its token is looked up by name; a plain one may
  // be any JSON value.
  if (!parsed || (isEncrypted && !parsed->is_object())) {
    engine::log::Warning(kTag, "{} answer dropped: it is not a JSON object", endpoint);
    return;
  }
  if (isEncrypted) {
    // Stored before the callback runs, because a handler may send the next request straight away,
    // as OnHandShake does, and that request must carry the new token.
    if (std::optional<std::string> next = engine::json::GetString(*parsed, "token")) {
      token = std::move(*next);
    } else {
      engine::log::Warning(kTag, "{} answer carries no token: the previous one is kept", endpoint);
    }
  }
  callbackFunction(*parsed);
}

}  // namespace online
