#include <gtest/gtest.h>

#include "online/wire/socket_io_client.h"

namespace online::wire {
namespace {

TEST(WsAddress, HostPortAndTarget) {
  struct Case {
    const char* url;
    const char* host;
    const char* port;
    const char* target;
  };
  // With no path, or just "/", the default Socket.IO target is filled in. Any other path is kept
  // with its query.
  const Case cases[] = {
      {"ws://127.0.0.1:3000", "127.0.0.1", "3000", "/socket.io/?EIO=4&transport=websocket"},
      {"ws://game.example:8080/", "game.example", "8080", "/socket.io/?EIO=4&transport=websocket"},
      {"ws://localhost:3000/socket.io/?EIO=4&transport=websocket", "localhost", "3000",
       "/socket.io/?EIO=4&transport=websocket"},
      {"ws://h:1/custom/path?x=1", "h", "1", "/custom/path?x=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    WsAddress address;
    ASSERT_TRUE(ParseWsAddress(c.url, address));
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.target, c.target);
  }
  // Ports must be whole numbers from 1 to 65535. Spaces and line breaks are refused because host
  // and target end up in the text of the HTTP upgrade request.
  const char* const bad[] = {"",
                             "http://h:3000",
                             "wss://h:3000",  // TLS: not spoken by this client
                             "ws://h",        // no port
                             "ws://:3000",
                             "ws://h:0",
                             "ws://h:65536",
                             "ws://h:30x0",
                             "ws://h:3000?EIO=4",
                             "ws://h\r\nX: y:3000",
                             "ws://h:3000/a b",
                             "ws://h:3000/a\r\nHost: evil"};
  for (const char* url : bad) {
    WsAddress address;
    EXPECT_FALSE(ParseWsAddress(url, address)) << url;
  }
}

TEST(ReconnectDelay, DoublesUpToItsCapAndJittersWithinBounds) {
  SocketIoClientOptions options;
  options.reconnectDelayMs = 100;
  options.reconnectDelayMaxMs = 1000;
  options.reconnectJitter = 0.5;
  // The middle of the jitter range is the plain doubling wait.
  EXPECT_EQ(ReconnectDelayMs(options, 0, 0.5), 100);
  EXPECT_EQ(ReconnectDelayMs(options, 1, 0.5), 200);
  EXPECT_EQ(ReconnectDelayMs(options, 3, 0.5), 800);
  // 100 * 2^4 = 1600 is cut to 1000. Attempt 1000 on the next line must reach the same cap without
  // overflowing.
  EXPECT_EQ(ReconnectDelayMs(options, 4, 0.5), 1000);
  EXPECT_EQ(ReconnectDelayMs(options, 1000, 0.5), 1000);
  // Either end of the range: -50 % and +50 %, never past the cap.
  EXPECT_EQ(ReconnectDelayMs(options, 1, 0.0), 100);
  // 200 * 1.499999 is just under 300, and the fraction is dropped.
  EXPECT_EQ(ReconnectDelayMs(options, 1, 0.999999), 299);
  EXPECT_EQ(ReconnectDelayMs(options, 4, 0.999999), 1000);
  // The cap comes before the jitter: 1600 becomes 1000 and then 500. Jitter first would give 800.
  EXPECT_EQ(ReconnectDelayMs(options, 4, 0.0), 500);
  options.reconnectJitter = 0.0;
  EXPECT_EQ(ReconnectDelayMs(options, 2, 0.0), 400);
  EXPECT_EQ(ReconnectDelayMs(options, 2, 0.999), 400);
}

}  // namespace
}  // namespace online::wire
