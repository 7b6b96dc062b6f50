// The backend as plain code, no sockets: requests are routed by the base path and the
// method, and a query string does not change the endpoint.
#include <gtest/gtest.h>

#include "server/backend/backend.h"
#include "server/backend/server_key.h"
#include "server/store/store_fixture.h"

namespace server::backend {
namespace {

using RoutingTest = store::testing::StoreTest;

TEST_P(RoutingTest, EndpointsLiveUnderTheBasePathWithTheirMethod) {
  auto key = ServerKey::Generate(1024);
  ASSERT_NE(key, nullptr);
  BackendSettings settings;
  settings.basePath = "/api/v1/";
  Backend backend(*store_, *key, settings);

  struct Case {
    const char* method;
    const char* target;
    int status;
  };
  const Case cases[] = {
      {"GET", "/api/v1/getPartiesStats", 200},
      {"GET", "/api/v1/getPartiesStats?cache=1", 200},
      {"GET", "/getPartiesStats", 404},
      {"GET", "/api/v1/", 404},
      {"GET", "/api/v1/getPartiesStats/", 404},
      {"POST", "/api/v1/getPartiesStats", 405},
      {"GET", "/api/v1/signIn", 405},
      {"POST", "/api/v1/signIn", 400},  // routed: the empty form is refused by the endpoint
      {"POST", "/api/v1/SIGNIN", 404},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.method = c.method;
    request.target = c.target;
    request.peer = "10.0.0.1";
    EXPECT_EQ(backend.Handle(request).status, c.status) << c.method << " " << c.target;
  }
}

// Routing does not depend on the engine.
INSTANTIATE_TEST_SUITE_P(Engines, RoutingTest, ::testing::Values(store::testing::Engine::Sqlite),
                         store::testing::EngineName);

}  // namespace
}  // namespace server::backend
