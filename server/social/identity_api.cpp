// The stand-in's own calls, which a real social network would hide behind its login
// screens: listing and creating identities, logging in as one, and befriending.
#include "server/backend/rate_limiter.h"
#include "server/limits.h"
#include "server/social/social_http.h"
#include "server/social/social_network.h"
#include "server/store/session_token.h"

namespace server::social {
namespace {

// Holds no login key: creating an identity adds it to its own answer, so the listing does not
// reveal it.
nlohmann::json IdentityJson(const store::SocialIdentity& person) {
  return {{"id", person.id}, {"first_name", person.firstName}, {"last_name", person.lastName}};
}

// Only NotFound becomes 404; every other status becomes 503. Callers must therefore handle a
// status with a meaning of its own, such as WrongPassword or Refused, before they come here.
backend::HttpResponse StoreError(store::Status status, const std::string& what) {
  if (status == store::Status::NotFound)
    return GraphError(404, "no such identity", "GraphMethodException", 100, what + ": unknown id");
  return GraphError(503, "the store is unavailable", "OAuthException", 2,
                    what + ": " + std::string(store::StatusName(status)));
}

}  // namespace

// Sorts out the one GET call first, then unknown paths, then the method: GET on an unknown path
// answers 404, GET on "login" 405. What remains is a POST with a form, and "friends" is the case
// left over at the end.
backend::HttpResponse SocialNetwork::StandIn(const backend::HttpRequest& request,
                                             std::string_view path) {
  // Read once, so the rate limit, a new session and the token check of one request all use the
  // same time.
  const store::TimePoint now = settings_.clock();
  if (path == "identities" && request.method == "GET") {
    // The limit bounds the answer however many identities the store holds.
    store::Result<std::vector<store::SocialIdentity>> all =
        store_.SocialIdentities(limits::kSocialIdentitiesListed);
    if (!all.ok()) return StoreError(all.status, "identities");
    nlohmann::json data = nlohmann::json::array();
    for (const store::SocialIdentity& person : all.value) data.push_back(IdentityJson(person));
    return JsonAnswer({{"data", std::move(data)}}, "listed identities");
  }
  if (path != "identities" && path != "login" && path != "friends")
    return GraphError(404, "Unknown path components: /" + std::string(path.substr(0, 60)),
                      "OAuthException", 2500, "no such stand-in call");
  if (request.method != "POST")
    return GraphError(405, "use POST for this call", "OAuthException", 100, "not a POST");
  std::optional<backend::Form> form = backend::ParseForm(request.body);
  if (!form) return GraphError(400, "malformed form", "OAuthException", 100, "malformed form");
  // A missing field reads as empty, so both are refused alike below. The views point into the form
  // and are valid only while it lives and stays unchanged.
  auto field = [&form](const char* name) {
    auto it = form->find(name);
    return it == form->end() ? std::string_view() : std::string_view(it->second);
  };

  if (path == "identities") {
    std::optional<std::string> first = CleanNamePart(field("first_name"));
    std::optional<std::string> last = CleanNamePart(field("last_name"));
    if (!first || !last)
      return GraphError(400,
                        "first_name and last_name must each be 1 to " +
                            std::to_string(limits::kSocialNamePartBytes) +
                            " bytes of text without control characters",
                        "OAuthException", 100, "refused a malformed name");
    // Asked after the names are checked, so a malformed name does not use up the address's
    // allowance.
    if (!identityLimit_->Allow(request.peer, now))
      return GraphError(429, "too many new identities from this address; try again in a minute",
                        "OAuthException", 4, "new identities over the rate limit");
    // The key leaves the server once, in this answer, while the store receives only its digest. A
    // client that loses it cannot ask for it again. An empty token means that no random key could
    // be made.
    const std::string loginKey = store::NewSessionToken();
    if (loginKey.empty()) return GraphError(503, "no random key", "OAuthException", 2, "no key");
    store::Result<store::SocialIdentity> made =
        store_.CreateSocialIdentity(*first, *last, store::TokenDigest(loginKey));
    if (!made.ok()) return StoreError(made.status, "new identity");
    nlohmann::json answer = IdentityJson(made.value);
    answer["login_key"] = loginKey;
    return JsonAnswer(answer, "created identity " + made.value.id);
  }

  if (path == "login") {
    const std::string_view id = field("id");
    const std::string_view key = field("login_key");
    // The lengths are bounded before anything is hashed or looked up.
    if (id.empty() || id.size() > limits::kSocialIdBytes || key.empty() ||
        key.size() > limits::kSocialAccessTokenBytes)
      return GraphError(400, "login needs id and login_key", "OAuthException", 100,
                        "refused a malformed login");
    // The key is digested the same way as at creation, so the store compares digests and does not
    // see the key. On success the value is the access token for the later calls.
    store::Result<std::string> token = store_.BeginSocialSession(id, store::TokenDigest(key), now);
    // Caught here because StoreError would report a wrong key as an unavailable store. An unknown
    // id does go through StoreError and answers 404.
    if (token.status == store::Status::WrongPassword)
      return GraphError(401, "the login key does not belong to this identity", "OAuthException",
                        190, "refused a wrong login key");
    if (!token.ok()) return StoreError(token.status, "login");
    // Starting a session yields only the token, so the names for the answer need a second read.
    store::Result<store::SocialIdentity> me = store_.GetSocialIdentity(id);
    if (!me.ok()) return StoreError(me.status, "login");
    nlohmann::json answer = IdentityJson(me.value);
    answer["access_token"] = token.value;
    answer["token_type"] = "bearer";
    return JsonAnswer(answer, "logged in identity " + me.value.id);
  }

  // friends: the token's identity befriends friend_id.
  std::optional<backend::Form> query = QueryOf(request);
  // Here the form is searched as well. Unlike the Graph reads, a malformed query, conflicting
  // tokens and a missing token all end in the same 401.
  std::optional<std::string> token =
      query ? AccessTokenOf(request, *query, &*form) : std::optional<std::string>();
  if (!token || token->empty() || token->size() > limits::kSocialAccessTokenBytes)
    return GraphError(401, "An active access token must be used.", "OAuthException", 190,
                      "befriend without a token");
  // The first friend comes from the token, not from a form field, so a caller can only befriend in
  // his own name.
  store::Result<store::SocialIdentity> me = store_.SocialIdentityOfToken(*token, now);
  if (me.status == store::Status::NotFound)
    return GraphError(401, "Invalid OAuth access token.", "OAuthException", 190,
                      "unknown or expired token");
  if (!me.ok()) return StoreError(me.status, "befriend");
  const std::string_view friendId = field("friend_id");
  if (friendId.empty() || friendId.size() > limits::kSocialIdBytes)
    return GraphError(400, "friend_id is missing", "OAuthException", 100, "refused: no friend_id");
  // The store applies the friend limit itself and reports a full list as Refused. An unknown
  // friend_id falls through to StoreError as a 404.
  store::Status made =
      store_.AddSocialFriendship(me.value.id, friendId, limits::kSocialFriendsPerIdentity);
  if (made == store::Status::Invalid)
    return GraphError(400, "an identity cannot befriend itself", "OAuthException", 100,
                      "refused a friendship with oneself");
  if (made == store::Status::Refused)
    return GraphError(409, "the friend list is full", "OAuthException", 100, "friend list full");
  if (made != store::Status::Ok) return StoreError(made, "befriend");
  return JsonAnswer({{"success", true}},
                    "friendship " + me.value.id + " and " + std::string(friendId.substr(0, 20)));
}

}  // namespace server::social
