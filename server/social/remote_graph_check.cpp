/*
 * Asks a remote host about a token with one blocking GET and turns the reply into a social id.
 * SocialIdFromGraph refuses unusable tokens before it opens a curl handle, Collect gathers the
 * body up to a cap, and the JSON is read only after a complete transfer with status 200. Failures
 * end in nullopt, so the caller can't tell a refusal from an outage.
 */
#include "server/social/remote_graph_check.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "server/limits.h"

namespace server::social {
namespace {

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  // A count below what curl offered makes curl_easy_perform fail, so an oversized answer is never
  // parsed.
  if (body->size() + bytes > kMaxAnswerBytes) return 0;  // ends the transfer
  body->append(data, bytes);
  return bytes;
}

}  // namespace

std::optional<std::string> SocialIdFromGraph(const std::string& graphHost,
                                             std::string_view accessToken) {
  // A line break in the token would end the Authorization line and start another header.
  if (accessToken.empty() || accessToken.size() > limits::kSocialAccessTokenBytes ||
      accessToken.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return std::nullopt;
  const std::string url = graphHost + "/me?fields=id";
  const std::string header = "Authorization: Bearer " + std::string(accessToken);
  curl_slist* headers = curl_slist_append(nullptr, header.c_str());
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Keeps libcurl from using signals for time-outs, which don't mix with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK || status != 200) {
    engine::log::Info(
        "social", "the Graph API host did not vouch for a token ({})",
        code != CURLE_OK ? curl_easy_strerror(code) : "HTTP " + std::to_string(status));
    return std::nullopt;
  }
  // With exceptions off, malformed JSON gives a discarded value, which fails the is_object test
  // below.
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object() || !answer.contains("id") || !answer["id"].is_string())
    return std::nullopt;
  std::string id = answer["id"].get<std::string>();
  if (id.empty() || id.size() > limits::kSocialIdBytes) return std::nullopt;
  return id;
}

}  // namespace server::social
