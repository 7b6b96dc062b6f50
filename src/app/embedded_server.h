// The embedded default: when the settings name no account backend, the game runs the
// account backend and the game server itself, on free loopback ports, with their store
// and key in one user-wide folder next to the profiles. Every copy of the game on the
// machine (any profile) meets on one server, so two local copies can play each other:
//
//   - The first copy to take the folder's lock ("host.lock", an flock held for as long as
//     the copy runs; the kernel drops it when the process ends, however it ends) hosts:
//     it starts the servers and publishes their ports, its pid and the public key in
//     "rendezvous.json" (written to a temporary file and renamed, so never seen half).
//   - A later copy finds the lock taken and uses the host of the rendezvous file. It keeps
//     trying the lock in the background; when the host is gone it takes over hosting on
//     the same ports, so its own clients' addresses stay valid.
//   - Only the lock holder opens the store, so there is one writer at a time; the store is
//     SQLite in WAL mode with full syncs, and a host that dies mid-write leaves a journal
//     that the next host's open rolls back or forward. The key file is made once and
//     reused, so the public key that clients hold stays right across hosts.
// Dependencies: engine (settings, paths, log), server (RunningServer). Threads: Start and
// the destructor on one thread; the getters on any.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Settings;
}  // namespace engine

namespace app {

struct EmbeddedServerOptions {
  /// The folder of the lock, the rendezvous file, the store and the key.
  std::filesystem::path folder;
  /// How long a player waits for opponents before bot seats fill his room.
  std::chrono::milliseconds botWait = std::chrono::seconds(10);
  /// A standard game's turn time.
  std::chrono::milliseconds turnTime = std::chrono::seconds(20);
  /// How often a copy that uses another's server looks whether that host is gone.
  std::chrono::milliseconds takeOverInterval = std::chrono::milliseconds(500);
  /// How long a copy waits for a live host that holds the lock to publish its address.
  std::chrono::milliseconds rendezvousWait = std::chrono::seconds(15);
};

/// The embedded servers as this copy sees them: hosted here, or another copy's.
class EmbeddedServer {
 public:
  /// Hosts or joins the servers of `options.folder` (made, mode 0700, when missing).
  /// Null with a one-line `error` when neither works.
  static std::unique_ptr<EmbeddedServer> Start(const EmbeddedServerOptions& options,
                                               std::string& error);
  ~EmbeddedServer();  // stops hosting (a joined copy's host keeps running)
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  /// The "backendBaseUrl" setting for this server ("http://127.0.0.1:PORT/").
  std::string BackendUrl() const;
  /// The "backendRsaPublicKey" setting for this server.
  std::string PublicKeyXml() const;
  std::uint16_t HttpPort() const;
  std::uint16_t GamePort() const;
  /// True while this copy runs the servers itself.
  bool IsHost() const;
  /// The process that runs the servers (this one when IsHost).
  int HostPid() const;

  struct Impl;

 private:
  explicit EmbeddedServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The user-wide folder of the embedded servers: <user data>/carrom/server, next to the
/// profiles folder. Empty when the home folder is unknown.
std::filesystem::path DefaultEmbeddedServerFolder();

/// The one entry point of the game's routes (window and headless): when `settings` name no
/// backend ("backendBaseUrl" empty), hosts or joins the embedded servers in the default
/// folder and sets "backendBaseUrl" and "backendRsaPublicKey" to theirs. Returns the
/// server to keep for the whole run; null when a backend is configured (nothing to do) or,
/// with `error` set, when the servers cannot start (online play is then off).
std::unique_ptr<EmbeddedServer> UseEmbeddedServerIfUnconfigured(engine::Settings& settings,
                                                                std::string* error);

}  // namespace app
