// The servers as one unit: the account store, the backend's key, the HTTP listener of
// the account backend and the game server, which share the store. `carrom-server` runs it from main; the
// game may run it on threads of its own on free loopback ports. Nothing in it knows which.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/limits.h"
#include "server/store/store.h"

namespace server {

/// The build tree's static folder and the checkout's striker catalogue (empty when the
/// build does not know them).
std::string DefaultStaticDir();
std::string DefaultStrikerCatalogue();

struct Options {
  /// The folder of the RSA key and of the SQLite database; made (0700) if missing.
  std::string dataDir;
  /// A "postgresql://" connection string, the path of a SQLite file, or empty for the
  /// SQLite file "accounts.sqlite3" in the data folder.
  std::string database;
  /// The address that both services listen on ("0.0.0.0": every interface).
  std::string listenAddress = "127.0.0.1";
  /// The account backend's HTTP port; 0 picks a free one.
  std::uint16_t httpPort = 8080;
  /// The part of the URL before the endpoint names.
  std::string basePath = "/";
  /// The game server's port; 0 picks a free one.
  std::uint16_t gamePort = 3000;
  /// How long a player waits for opponents before bot seats fill his room.
  std::chrono::milliseconds botWait = std::chrono::seconds(10);
  /// A standard game's turn: when its player has not shot by then, the turn passes.
  std::chrono::milliseconds turnTime = std::chrono::seconds(20);
  /// How long a dropped player's seat waits for him before he counts as gone.
  std::chrono::milliseconds rejoinWindow = std::chrono::minutes(2);
  /// An arcade game's clock: when it runs out, the match ends and the higher score wins.
  std::chrono::milliseconds arcadeTime = std::chrono::minutes(5);
  /// How long a friend's challenge waits for the friends to accept before it ends.
  std::chrono::milliseconds challengeWait = std::chrono::minutes(2);
  /// The game server's address handed out at sign-in; empty: this server's own game
  /// server, "ws://127.0.0.1:" and the game port.
  std::string gameUrl;
  /// The folder served under <base path>static/ (the striker pictures); empty: none. By
  /// default the build tree's folder that striker-art draws into.
  std::string staticDir = DefaultStaticDir();
  /// The striker catalogue whose prices a purchase pays; empty or unreadable: no striker
  /// can be bought. By default the game's assets/strikers.json.
  std::string strikerCatalogue = DefaultStrikerCatalogue();

  /// The Graph API host of the social network the game uses, when it is not this server's
  /// own stand-in ("https://graph.example", no trailing "/"): the account backend's attach
  /// then asks that host whose a social access token is. Empty: this server's stand-in.
  std::string graphApiHost;

  int ioThreads = 2;
  /// Threads for the store calls (a password hash takes tens of milliseconds).
  int workerThreads = 4;
  /// Per peer address and minute; 0 turns a limit off.
  int handshakesPerMinute = limits::kHandshakesPerMinute;
  int signUpsPerMinute = limits::kSignUpsPerMinute;
  /// How long a request may take to arrive whole.
  std::chrono::milliseconds requestTimeout = limits::kHttpRequestTimeout;
  /// How often expired sessions are deleted.
  std::chrono::milliseconds purgeInterval = std::chrono::minutes(10);

  store::StoreOptions store;
  /// The time of each request and purge (tests move it on).
  std::function<store::TimePoint()> clock = [] { return store::Clock::now(); };
};

/// A running server: started by Start, serving on threads of its own until Stop.
class RunningServer {
 public:
  /// Opens the store, loads or makes the key and starts listening. Null with `error` set
  /// (one line for the operator) when any of it fails.
  static std::unique_ptr<RunningServer> Start(const Options& options, std::string& error);
  ~RunningServer();  // stops

  /// The bound port of the account backend.
  std::uint16_t HttpPort() const;
  /// The bound port of the game server.
  std::uint16_t GamePort() const;
  /// The base URL for the client's "backendBaseUrl" setting ("http://127.0.0.1:8080/").
  std::string BackendUrl() const;
  /// The XML public key for the client's "backendRsaPublicKey" setting.
  std::string PublicKeyXml() const;
  /// Stops listening, finishes the requests in progress and closes the store. Idempotent.
  void Stop();

  struct Impl;

 private:
  explicit RunningServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Serves until the process receives SIGINT or SIGTERM; once listening it prints one line
/// on standard output with the bound ports ("carrom-server: listening http PORT game
/// PORT"), so whoever started it with port 0 learns them. Returns the exit code (0 after a
/// clean stop, 1 when the server could not start, with the reason logged). The signals are
/// blocked in every thread it starts.
int Run(const Options& options);

/// Where the data folder is by default: $XDG_DATA_HOME/carrom-server, else
/// ~/.local/share/carrom-server; empty when neither variable is set.
std::string DefaultDataDir();

}  // namespace server
