// What the social-network stand-in's endpoints share: the Graph API's error shape, JSON
// answers, the query and form of a request and its access token.
// Threads: any.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/backend/backend.h"
#include "server/backend/form.h"

namespace server::social {

/// {"error": {"message", "type", "code"}} with `status`; `outcome` for the log line.
backend::HttpResponse GraphError(int status, std::string message, std::string_view type, int code,
                                 std::string outcome);
/// A 200 answer with `body` as JSON.
backend::HttpResponse JsonAnswer(const nlohmann::json& body, std::string outcome);

/// The query's fields (empty when there is no query); nullopt when it is malformed.
std::optional<backend::Form> QueryOf(const backend::HttpRequest& request);

/// The access token of a request: the "access_token" of the query (or of `form`) or the
/// "Authorization: Bearer" header. Empty when none is given; nullopt when two differ.
std::optional<std::string> AccessTokenOf(const backend::HttpRequest& request,
                                         const backend::Form& query, const backend::Form* form);

/// A trimmed name part that the store can keep and a dialog can show: 1 to
/// limits::kSocialNamePartBytes bytes of UTF-8 without control characters.
std::optional<std::string> CleanNamePart(std::string_view text);

}  // namespace server::social
