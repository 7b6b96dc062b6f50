// Every limit that the servers apply to what arrives from the network, in one place, so an
// operator (or a reviewer) sees at once how much a peer can make the server hold or do.
// Each service keeps a section of its own.
#pragma once

#include <chrono>
#include <cstddef>

namespace server::limits {

// --- Account backend (HTTP) ----------------------------------------------------------------

/// The request line and headers together. The client sends a few short headers.
inline constexpr std::size_t kHttpHeaderBytes = 8 * 1024;
/// A request body. The largest legitimate one, "attachFB" with a push token, is about 1 KiB
/// once encrypted and form-encoded.
inline constexpr std::size_t kHttpBodyBytes = 16 * 1024;
/// A request must arrive whole within this time of the connection opening or of the
/// previous answer (keep-alive idle time included), so a peer that sends a byte now and
/// then cannot hold a connection.
inline constexpr std::chrono::seconds kHttpRequestTimeout{15};
/// Writing an answer must finish within this time.
inline constexpr std::chrono::seconds kHttpWriteTimeout{15};
/// Connections open at once; more are closed as they arrive.
inline constexpr std::size_t kHttpConnections = 4096;
/// Requests waiting for or running on the worker pool; more are answered 503 at once, so a
/// flood of sign-ups (each a slow hash) cannot queue without bound.
inline constexpr std::size_t kBackendQueuedRequests = 1024;

/// Texts inside the decrypted "data" (bytes of UTF-8).
inline constexpr std::size_t kHandshakeKeyBytes = 64;
inline constexpr std::size_t kPasswordBytes = 128;
inline constexpr std::size_t kSocialIdBytes = 128;
inline constexpr std::size_t kSocialNameBytes = 256;
inline constexpr std::size_t kPushTokenBytes = 4096;
/// The largest "amount" of one "deductCoins".
inline constexpr long long kDeductAmount = 1'000'000'000;

/// Default rates per peer address, per minute (0 turns a limit off). Generous, because a
/// whole campus or carrier may share one address; their job is to stop a loop that would
/// fill the disk with accounts or the session table with handshakes.
inline constexpr int kHandshakesPerMinute = 600;
inline constexpr int kSignUpsPerMinute = 60;
/// Peer addresses the rate limiter tracks at once; idle ones are forgotten first.
inline constexpr std::size_t kRateLimitedPeers = 100'000;

// --- Social-network stand-in and push service (server/social) ------------------------------

/// Each of a person's first and last names, bytes of UTF-8.
inline constexpr std::size_t kSocialNamePartBytes = 40;
/// An access token or login key a request carries (ours are 48 characters).
inline constexpr std::size_t kSocialAccessTokenBytes = 256;
/// Identities one listing answers (the login dialog's list), oldest first.
inline constexpr std::size_t kSocialIdentitiesListed = 500;
/// Friends one identity may have; a friendship past it is refused.
inline constexpr std::size_t kSocialFriendsPerIdentity = 5000;
/// A device's name for itself at push registration.
inline constexpr std::size_t kPushDeviceIdBytes = 64;

// --- Socket.IO transport (server/socketio) ------------------------------------------------

/// Longest WebSocket message read, bytes; a longer one is read to its end and dropped.
inline constexpr std::size_t kSocketMaxFrameBytes = 64 * 1024;
/// Longest HTTP upgrade request header, bytes; a longer one closes the connection.
inline constexpr std::size_t kSocketMaxHandshakeBytes = 8 * 1024;
/// From accepting the TCP connection to the namespace CONNECT, milliseconds.
inline constexpr int kSocketHandshakeTimeoutMs = 10000;
/// Messages a connection may send per second on average (aim updates come at most one
/// per 0.02 s physics step), and the burst it may save up; more are dropped. The defaults
/// of SocketIoServerOptions, which a benchmark raises.
inline constexpr double kSocketMessagesPerSecond = 60.0;
inline constexpr double kSocketMessageBurst = 120.0;
/// Frames waiting to be written to one connection. A peer that lets more pile up is too
/// slow to follow the game: its connection is closed (it may reconnect and sync).
inline constexpr std::size_t kSocketMaxQueuedFrames = 1024;
/// Open connections at once; more are closed as they are accepted.
inline constexpr std::size_t kSocketMaxConnections = 10000;

// --- Game server (server/game) -------------------------------------------------------------

/// An access token in a request envelope (ours are 43 characters).
inline constexpr std::size_t kGameTokenBytes = 256;
/// Tables (entry-fee categories) a join may name: 0 to this minus one.
inline constexpr int kGameTables = 16;
/// Short texts a player names himself with: striker ids, party codes.
inline constexpr std::size_t kGameShortTextBytes = 32;
/// Friends a social login may list (the social network's own cap on friends).
inline constexpr std::size_t kSocialFriends = 5000;
/// A chat message's text.
inline constexpr std::size_t kGameChatBytes = 256;
/// Scores and extra scores a turn report may give (a match ends far below).
inline constexpr long long kGameScore = 100'000;
/// Aim updates a connection may send per second on average (one per 0.02 s physics step
/// at most), and the burst it may save up; more are dropped.
inline constexpr double kGameAimPerSecond = 60.0;
inline constexpr double kGameAimBurst = 30.0;
/// Refused requests of one connection within kGameAbuseWindow that close it: a client
/// that keeps sending what it may not is broken or hostile.
inline constexpr int kGameRefusalsBeforeClose = 50;
inline constexpr std::chrono::seconds kGameAbuseWindow{10};

}  // namespace server::limits
