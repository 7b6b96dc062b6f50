// The health check of a process: what it holds while it serves, and 503 once the
// cluster's Redis is out of reach.
#include "server/health.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/cluster/cluster.h"
#include "server/cluster/test_redis.h"
#include "server/game/game_server.h"
#include "server/store/store.h"

namespace server {
namespace {

backend::HttpRequest Get(const std::string& target) {
  backend::HttpRequest request;
  request.method = "GET";
  request.target = target;
  return request;
}

TEST(HealthCheck, AnswersOnItsPathWithTheProcessesStateAndFailsWithoutRedis) {
  auto redis = std::make_unique<cluster::testing::TestRedis>();
  ASSERT_TRUE(redis->Running()) << redis->Error();
  cluster::ClusterSettings settings;
  settings.url = redis->Url();
  std::string error;
  std::unique_ptr<cluster::Cluster> cluster = cluster::Cluster::Connect(settings, error);
  ASSERT_NE(cluster, nullptr) << error;
  char folder[] = "/tmp/carrom-health-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } remove{folder};
  std::unique_ptr<store::Store> store =
      store::OpenStore(std::string(folder) + "/accounts.sqlite3", {}, error);
  ASSERT_NE(store, nullptr) << error;
  game::GameSettings gameSettings;
  gameSettings.port = 0;
  gameSettings.cluster = cluster.get();
  std::unique_ptr<game::GameServer> game = game::GameServer::Start(*store, gameSettings, error);
  ASSERT_NE(game, nullptr) << error;

  EXPECT_FALSE(HealthCheck(Get("/signIn"), "/", *game, cluster.get()));
  EXPECT_FALSE(HealthCheck(Get("/healthz"), "/api/", *game, cluster.get()));
  std::optional<backend::HttpResponse> alone = HealthCheck(Get("/healthz"), "/", *game, nullptr);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->status, 200);
  EXPECT_EQ(nlohmann::json::parse(alone->body),
            (nlohmann::json{{"status", "ok"}, {"rooms", 0}, {"waiting", 0}}));

  std::optional<backend::HttpResponse> healthy =
      HealthCheck(Get("/api/healthz?probe=1"), "/api/", *game, cluster.get());
  ASSERT_TRUE(healthy);
  EXPECT_EQ(healthy->status, 200);
  nlohmann::json body = nlohmann::json::parse(healthy->body);
  EXPECT_EQ(body["redis"], "ok");
  EXPECT_EQ(body["process"], cluster->ProcessId());

  redis.reset();  // Redis stops
  std::optional<backend::HttpResponse> degraded =
      HealthCheck(Get("/healthz"), "/", *game, cluster.get());
  ASSERT_TRUE(degraded);
  EXPECT_EQ(degraded->status, 503);
  body = nlohmann::json::parse(degraded->body);
  EXPECT_EQ(body["status"], "degraded");
  EXPECT_EQ(body["redis"], "unreachable");
  game.reset();
}

}  // namespace
}  // namespace server
