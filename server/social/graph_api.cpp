// The Graph API reads of the social-network stand-in: the permissions, the person of the
// token, his friends and anybody's picture.
#include <algorithm>
#include <vector>

#include "server/limits.h"
#include "server/social/avatar_picture.h"
#include "server/social/social_http.h"
#include "server/social/social_network.h"

namespace server::social {
namespace {

// The read permissions every stand-in login grants: the ones the game asks for.
constexpr const char* kGrantedPermissions[] = {"public_profile", "email", "user_friends"};

// The fields a read asks for ("first_name,last_name,id"), or nullopt with `bad` naming one
// the stand-in does not have.
std::optional<std::vector<std::string>> FieldsOf(const backend::Form& query, std::string& bad) {
  // Without a "fields" parameter, or with an empty one, the answer carries id and name.
  auto it = query.find("fields");
  if (it == query.end() || it->second.empty()) return std::vector<std::string>{"id", "name"};
  std::vector<std::string> fields;
  std::string_view rest = it->second;
  // Takes one name per round up to the next comma, and drops repeats: "id,name,id" gives id and
  // name. An empty name is refused too, so the trailing comma in "id," makes the whole query fail.
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string field(rest.substr(0, comma));
    if (field != "id" && field != "first_name" && field != "last_name" && field != "name") {
      // Cut to 40 bytes because the caller puts it in the error message.
      bad = field.substr(0, 40);
      return std::nullopt;
    }
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
    if (comma == std::string_view::npos || fields.size() > 8) break;
    rest.remove_prefix(comma + 1);
  }
  return fields;
}

// The order of the fields in the query does not show in the answer, as nlohmann::json keeps object
// keys sorted.
nlohmann::json PersonJson(const store::SocialIdentity& person,
                          const std::vector<std::string>& fields) {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& field : fields) {
    if (field == "id") out["id"] = person.id;
    if (field == "first_name") out["first_name"] = person.firstName;
    if (field == "last_name") out["last_name"] = person.lastName;
    if (field == "name") out["name"] = person.firstName + " " + person.lastName;
  }
  return out;
}

// An unknown type is not an error: it gets the normal 100 pixels, as does a request without one.
int PicturePixels(std::string_view type) {
  if (type == "large") return 200;
  if (type == "small" || type == "square") return 50;
  return kNormalPicturePixels;
}

}  // namespace

// The path arrives without a leading slash. The order of the checks decides which error wins: an
// unknown path answers 404 even without a token, and a bad token answers 401 even when the fields
// are wrong too.
backend::HttpResponse SocialNetwork::Graph(const backend::HttpRequest& request,
                                           std::string_view path) {
  if (request.method != "GET")
    return GraphError(405, "use GET for Graph API reads", "OAuthException", 100, "not a GET");
  std::optional<backend::Form> query = QueryOf(request);
  if (!query) return GraphError(400, "malformed query", "OAuthException", 100, "malformed query");

  // Pictures are public: /{id}/picture.
  if (path.size() > 8 && path.substr(path.size() - 8) == "/picture") {
    // The id is what precedes the 8 characters of "/picture": "42/picture" looks up "42". No token
    // is read here, so "me/picture" looks for an identity whose id is literally "me". A bare
    // "/picture" has no id, fails the length test and ends as an unknown path.
    store::Result<store::SocialIdentity> person =
        store_.GetSocialIdentity(path.substr(0, path.size() - 8));
    if (!person.ok())
      return GraphError(person.status == store::Status::NotFound ? 404 : 503,
                        "Unsupported get request: no such object", "GraphMethodException", 100,
                        "picture of an unknown id");
    auto type = query->find("type");
    backend::HttpResponse picture;
    picture.contentType = "image/png";
    picture.body =
        AvatarPng(person.value.id, InitialsOf(person.value.firstName, person.value.lastName),
                  PicturePixels(type == query->end() ? "normal" : type->second));
    picture.outcome = "picture";
    return picture;
  }

  // Decided before the token is read; past this point the path is one of these three. The echoed
  // path is cut to 60 bytes to keep the answer short.
  if (path != "me" && path != "me/permissions" && path != "me/friends")
    return GraphError(404, "Unknown path components: /" + std::string(path.substr(0, 60)),
                      "OAuthException", 2500, "no such Graph path");
  // Two outcomes must be told apart: nullopt means the request carries conflicting tokens, an
  // empty string that it carries none. The null argument stands for the form, which a GET does not
  // have.
  std::optional<std::string> token = AccessTokenOf(request, *query, nullptr);
  if (!token)
    return GraphError(400, "two different access tokens", "OAuthException", 190, "two tokens");
  if (token->empty())
    return GraphError(400,
                      "An active access token must be used to query information about the "
                      "current user.",
                      "OAuthException", 2500, "no access token");
  // An oversized token is turned away before it costs a store lookup.
  if (token->size() > limits::kSocialAccessTokenBytes)
    return GraphError(401, "Invalid OAuth access token.", "OAuthException", 190, "bad token");
  // The store judges expiry by the time passed in. An expired token comes back as NotFound, just
  // like an unknown one, so the client cannot tell the two apart.
  store::Result<store::SocialIdentity> me = store_.SocialIdentityOfToken(*token, settings_.clock());
  if (me.status == store::Status::NotFound)
    return GraphError(401, "Invalid OAuth access token.", "OAuthException", 190,
                      "unknown or expired token");
  if (!me.ok())
    return GraphError(503, "the store is unavailable", "OAuthException", 2, "store down");

  // Answered before the fields are parsed, so a "fields" parameter has no effect here. The list is
  // the same for every identity; the token only has to be valid.
  if (path == "me/permissions") {
    nlohmann::json data = nlohmann::json::array();
    for (const char* permission : kGrantedPermissions)
      data.push_back({{"permission", permission}, {"status", "granted"}});
    return JsonAnswer({{"data", std::move(data)}}, "permissions");
  }
  std::string bad;
  // Parsed once for both remaining paths: "me" applies the fields to the token's person,
  // "me/friends" to each friend.
  std::optional<std::vector<std::string>> fields = FieldsOf(*query, bad);
  if (!fields)
    return GraphError(400, "(#100) Tried accessing nonexisting field (" + bad + ")",
                      "OAuthException", 100, "unknown field");
  if (path == "me") return JsonAnswer(PersonJson(me.value, *fields), "me");

  store::Result<std::vector<store::SocialIdentity>> friends = store_.SocialFriends(me.value.id);
  if (!friends.ok())
    return GraphError(503, "the store is unavailable", "OAuthException", 2, "store down");
  nlohmann::json data = nlohmann::json::array();
  for (const store::SocialIdentity& person : friends.value)
    data.push_back(PersonJson(person, *fields));
  // The total is the length of the list just sent, as the answer is not split into pages.
  const std::size_t count = friends.value.size();
  return JsonAnswer({{"data", std::move(data)}, {"summary", {{"total_count", count}}}},
                    "friends (" + std::to_string(count) + ")");
}

}  // namespace server::social
