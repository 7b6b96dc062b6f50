// "attachFB": links a social-network account to the signed-in account and hands over the
// friend challenges that waited for that social id. The social network itself vouches for
// the id: the client's social access token must stand for it.
#include "server/backend/endpoints.h"
#include "server/limits.h"

namespace server::backend {

HttpResponse AttachFB(const EndpointContext& context, const HttpRequest& request) {
  HttpResponse refusal;
  std::optional<AccountCall> opened =
      OpenAccountCall(context, request, TokenBinding::ToThisAccount, refusal);
  if (!opened) return refusal;
  const SealedCall* call = &opened->sealed;
  const store::Account* account = &opened->account;
  std::optional<std::string> fbId =
      StringField(call->data, "fbId", limits::kSocialIdBytes, refusal);
  if (!fbId) return refusal;
  std::optional<std::string> fbName =
      StringField(call->data, "fbName", limits::kSocialNameBytes, refusal, true);
  if (!fbName) return refusal;
  std::optional<std::string> pushToken =
      StringField(call->data, "firebaseToken", limits::kPushTokenBytes, refusal, true);
  if (!pushToken) return refusal;
  std::optional<std::string> accessToken =
      StringField(call->data, "fbAccessToken", limits::kSocialAccessTokenBytes, refusal);
  if (!accessToken) return refusal;
  // The social id must be the one the social network vouches for, not one merely named.
  if (!context.settings.socialIdOfToken) return Refuse(503, "no social network to check with");
  std::optional<std::string> vouched = context.settings.socialIdOfToken(*accessToken);
  if (!vouched) return Refuse(403, "the social access token is not valid");
  if (*vouched != *fbId) return Refuse(403, "the social access token belongs to another social id");

  store::Result<store::Account> attached =
      context.store.AttachSocial(account->id, *fbId, *fbName, *pushToken);
  if (!attached.ok()) return RefuseStore(attached.status);
  store::Result<std::vector<std::string>> waiting = context.store.TakePendingChallenges(*fbId);
  if (!waiting.ok()) return RefuseStore(waiting.status);

  // Each entry is {"0": challenge}, the challenge in the game server's invitation form.
  nlohmann::json challenges = nlohmann::json::array();
  for (const std::string& text : waiting.value) {
    nlohmann::json challenge = nlohmann::json::parse(text, nullptr, false);
    if (!challenge.is_discarded()) challenges.push_back({{"0", std::move(challenge)}});
  }
  nlohmann::json data = AccountJson(attached.value);
  data["challengeList"] = std::move(challenges);
  return Seal(call->session.handshakeKey, call->token, std::move(data),
              "attached a social account to account " + std::to_string(account->id) + ", " +
                  std::to_string(waiting.value.size()) + " challenges");
}

}  // namespace server::backend
