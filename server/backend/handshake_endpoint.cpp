// "handShake": the client's new symmetric key arrives under the server's RSA key; the
// answer, sealed with that key, is a fresh token bound to it and to no account yet.
#include "server/backend/endpoints.h"
#include "server/backend/form.h"
#include "server/backend/rate_limiter.h"
#include "server/backend/server_key.h"
#include "server/limits.h"

namespace server::backend {

HttpResponse HandShake(const EndpointContext& context, const HttpRequest& request) {
  std::optional<Form> form = ParseForm(request.body);
  if (!form) return Refuse(400, "malformed form");
  auto data = form->find("data");
  if (data == form->end() || data->second.empty())
    return Refuse(400, "the form needs the field data");
  if (!context.handshakeLimit.Allow(request.peer, context.now))
    return Refuse(429, "too many handshakes from this address; try again in a minute");

  std::optional<std::string> plain = context.key.Decrypt(data->second);
  if (!plain) return Refuse(400, "data does not decrypt with the server's key");
  nlohmann::json message = nlohmann::json::parse(*plain, nullptr, false);
  if (!message.is_object()) return Refuse(400, "data is not a JSON object");
  HttpResponse refusal;
  std::optional<std::string> key = StringField(message, "key", limits::kHandshakeKeyBytes, refusal);
  if (!key) return refusal;

  store::Result<std::string> token = context.store.BeginSession(*key, context.now);
  if (!token.ok()) return RefuseStore(token.status);
  return Seal(*key, token.value, nlohmann::json::object(), "new session");
}

}  // namespace server::backend
