#include "social/stand_in_push_messaging.h"

#include <random>

#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "social/lazy_http_client.h"

namespace social {
namespace {

constexpr const char* kTag = "push";

// A new random device name: 32 characters from the service's alphabet. The operating
// system's source, not the game's seeded one: two profiles run with the same --seed must
// still be two devices.
std::string NewDeviceId() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device source;
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(kAlphabet[source() & 63]);
  return id;
}

}  // namespace

StandInPushMessaging::StandInPushMessaging(Options options)
    : serviceUrl_(std::move(options.serviceUrl)),
      http_(std::move(options.http)),
      deviceName_(std::move(options.deviceName)) {
  if (!http_) http_ = std::make_unique<LazyHttpClient>();
}

StandInPushMessaging::~StandInPushMessaging() {
  *alive_ = false;
}

std::string StandInPushMessaging::DeviceId() {
  std::string id = deviceName_.load ? deviceName_.load().value_or("") : std::string();
  if (id.size() >= 8) return id;
  id = NewDeviceId();
  if (!id.empty() && deviceName_.store && !deviceName_.store(id))
    engine::log::Warning(kTag,
                         "the device's name could not be kept; the next start gets a new "
                         "push token");
  return id;
}

void StandInPushMessaging::Subscribe(std::function<void(const std::string& token)> onToken,
                                     std::function<void(const std::string& from)> onMessage) {
  onMessage_ = std::move(onMessage);
  if (serviceUrl_.empty() && engine::Settings::HasInstance())
    serviceUrl_ = engine::Settings::Instance().GetString("backendBaseUrl");
  if (serviceUrl_.empty()) {
    engine::log::Warning(kTag, "no push service: no backend is configured");
    return;
  }
  const std::string device = DeviceId();
  if (device.empty()) {
    engine::log::Warning(kTag, "no push token: no random device name");
    return;
  }
  online::HttpRequest request;
  request.method = online::HttpMethod::Post;
  request.url = serviceUrl_ + "push/register";
  request.form = {{"device", device}};
  std::shared_ptr<bool> alive = alive_;
  http_->Send(std::move(request),
              [this, alive, onToken = std::move(onToken)](online::HttpResponse response) {
                if (!*alive) return;
                std::optional<engine::json::Json> body =
                    response.ok ? engine::json::Parse(response.body) : std::nullopt;
                std::optional<std::string> token =
                    body ? engine::json::GetString(*body, "token") : std::nullopt;
                if (!token || token->empty()) {
                  engine::log::Warning(kTag, "no push token: {}",
                                       response.ok ? "malformed answer" : ServiceError(response));
                  return;
                }
                token_ = *token;
                engine::log::Info(kTag, "the push service issued this device's token");
                if (onToken) onToken(token_);
              });
}

}  // namespace social
