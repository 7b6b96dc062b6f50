// Which addresses the browser may be asked to open: the game server sends the update
// address, so only web addresses with a host pass; files, other schemes and addresses
// with spaces or control characters are refused before anything is started.
#include "engine/sdl/sdl_platform.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

TEST(Platform, OnlyWebAddressesWithAHostMayBeOpened) {
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/carrom/update", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/x?y=1", true},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"https://example.org/\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.ok) << c.url;
  EXPECT_FALSE(OpenURL("file:///etc/passwd"));  // refused without asking the system
}

}  // namespace
}  // namespace engine::platform
