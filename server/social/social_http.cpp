/*
 * Turns requests into fields and results into responses for the social endpoints. GraphError and
 * JsonAnswer fill a response whose outcome text travels beside the body and isn't part of it. The
 * query parsed by QueryOf goes into AccessTokenOf, which also looks at an optional form and the
 * Authorization header. Both return nullopt for input to refuse and an empty value when nothing
 * was given.
 */
#include "server/social/social_http.h"

#include "server/limits.h"
#include "server/store/sql_store.h"

namespace server::social {

backend::HttpResponse GraphError(int status, std::string message, std::string_view type, int code,
                                 std::string outcome) {
  backend::HttpResponse response;
  response.status = status;
  response.contentType = "application/json";
  response.body =
      nlohmann::json{{"error", {{"message", std::move(message)}, {"type", type}, {"code", code}}}}
          .dump();
  response.outcome = std::move(outcome);
  return response;
}

backend::HttpResponse JsonAnswer(const nlohmann::json& body, std::string outcome) {
  backend::HttpResponse response;
  response.contentType = "application/json";
  response.body = body.dump();
  response.outcome = std::move(outcome);
  return response;
}

std::optional<backend::Form> QueryOf(const backend::HttpRequest& request) {
  const std::size_t mark = request.target.find('?');
  if (mark == std::string::npos) return backend::Form{};
  return backend::ParseForm(std::string_view(request.target).substr(mark + 1));
}

std::optional<std::string> AccessTokenOf(const backend::HttpRequest& request,
                                         const backend::Form& query, const backend::Form* form) {
  std::string token;
  // Returns false only on a conflict; an empty candidate counts as absent. A query token abc with
  // "Bearer abc" gives abc, with "Bearer xyz" nullopt.
  auto take = [&token](std::string_view candidate) {
    if (candidate.empty()) return true;
    if (!token.empty() && token != candidate) return false;
    token = std::string(candidate);
    return true;
  };
  if (auto it = query.find("access_token"); it != query.end() && !take(it->second))
    return std::nullopt;
  if (form) {
    if (auto it = form->find("access_token"); it != form->end() && !take(it->second))
      return std::nullopt;
  }
  constexpr std::string_view kBearer = "Bearer ";
  std::string_view header = request.authorization;
  if (header.size() > kBearer.size() && header.substr(0, kBearer.size()) == kBearer &&
      !take(header.substr(kBearer.size())))
    return std::nullopt;
  return token;
}

std::optional<std::string> CleanNamePart(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The limit applies after trimming and counts bytes, not characters.
  if (text.empty() || text.size() > limits::kSocialNamePartBytes) return std::nullopt;
  // Unsigned, because UTF-8 bytes from 0x80 up could be negative as char and would then count as
  // below 0x20.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  }
  if (!store::IsStorableText(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace server::social
