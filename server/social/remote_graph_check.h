// When the game's social network is not this server's stand-in but another Graph API host
// (carrom-server --graph-api-host), the account backend's attach asks that host whose an
// access token is: GET <host>/me?fields=id with the token in an "Authorization: Bearer"
// header. A blocking call with short time-outs, made on the backend's worker threads.
// Dependencies: libcurl. Threads: any (one curl handle per call).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server::social {

/// The social id that `accessToken` stands for at the Graph API host `graphHost` ("https://
/// graph.example/v1", no trailing "/"); nullopt when the host refuses the token, cannot be
/// reached in time or answers something else.
std::optional<std::string> SocialIdFromGraph(const std::string& graphHost,
                                             std::string_view accessToken);

}  // namespace server::social
