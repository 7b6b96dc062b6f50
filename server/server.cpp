/*
 * Builds the account store, key, game server, social network, backend and HTTP listener in
 * dependency order, holds them in one Impl and takes them down with the store last. The game
 * server, social network and backend all work on that one store. An HTTP request is offered to the
 * static files, then to the social network, and reaches the backend only if neither answers. A
 * step that fails during start-up returns null, and the partly filled Impl destroys what was
 * already made. Run wraps this for a standalone process and turns SIGINT or SIGTERM into an
 * orderly stop.
 */
#include "server/server.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "server/backend/backend.h"
#include "server/backend/server_key.h"
#include "server/game/game_server.h"
#include "server/http/http_listener.h"
#include "server/http/static_files.h"
#include "server/social/remote_graph_check.h"
#include "server/social/social_network.h"
#include "server/striker_prices.h"

namespace server {
namespace {

constexpr const char* kLogTag = "server";

// Decides only what the start-up line shows: a connection string can carry a password, so the log
// gets the word PostgreSQL instead. With start position 0, rfind matches a prefix only.
bool IsPostgres(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

}  // namespace

// When Start gives up half way, the members are destroyed from the bottom up, so the game server,
// listener, backend and social network go before the store they use. Keep the store above them.
struct RunningServer::Impl {
  Options options;
  std::unique_ptr<store::Store> store;
  std::unique_ptr<backend::ServerKey> key;
  std::unique_ptr<social::SocialNetwork> social;
  std::unique_ptr<backend::Backend> backend;
  std::unique_ptr<http::HttpListener> listener;
  std::unique_ptr<game::GameServer> game;
  std::jthread purger;
  // Guards no data: only Purge locks it, because the timed wait needs a lock.
  std::mutex mutex;
  // The _any variant has waits that take a stop token, so request_stop ends the sleep without a
  // notify.
  std::condition_variable_any wake;

  // Deletes expired sessions now and then, off the network threads.
  void Purge(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
      // A failed purge passes silently and is simply tried again after the next interval.
      store::Result<std::int64_t> purged = store->PurgeExpiredSessions(options.clock());
      if (purged.ok() && purged.value > 0)
        engine::log::Info(kLogTag, "deleted {} expired sessions", purged.value);
      // The predicate is false throughout, so a spurious wake-up goes back to sleep and only the
      // timeout or a stop request ends the wait. With the default interval that means one purge at
      // start and one every ten minutes.
      wake.wait_for(lock, stop, options.purgeInterval, [] { return false; });
    }
  }
};

RunningServer::RunningServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Goes through Stop so that the purge thread is joined while the mutex and condition variable,
// declared after it, still exist.
RunningServer::~RunningServer() {
  Stop();
}

std::unique_ptr<RunningServer> RunningServer::Start(const Options& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  // A copy, because the purge thread and BackendUrl read the options after the caller's object may
  // be gone.
  impl->options = options;
  // Required even when the accounts live in PostgreSQL, since the key is loaded from this folder.
  if (options.dataDir.empty()) {
    error = "no data folder: pass --data DIR or set XDG_DATA_HOME or HOME";
    return nullptr;
  }
  impl->key = backend::ServerKey::LoadOrCreate(options.dataDir, error);
  if (!impl->key) return nullptr;

  const std::string location =
      options.database.empty() ? options.dataDir + "/accounts.sqlite3" : options.database;
  impl->store = store::OpenStore(location, options.store, error);
  if (!impl->store) return nullptr;

  // The game server first, so that the address handed out at sign-in is its bound port.
  game::GameSettings gameSettings;
  gameSettings.address = options.listenAddress;
  gameSettings.port = options.gamePort;
  gameSettings.networkThreads = options.ioThreads;
  gameSettings.botWait = options.botWait;
  gameSettings.turnTime = options.turnTime;
  gameSettings.rejoinWindow = options.rejoinWindow;
  gameSettings.arcadeTime = options.arcadeTime;
  gameSettings.privateRoomWait = options.challengeWait;
  gameSettings.wallClock = options.clock;
  impl->game = game::GameServer::Start(*impl->store, gameSettings, error);
  if (!impl->game) return nullptr;

  backend::BackendSettings settings;
  settings.basePath = options.basePath;
  const std::string gameHost =
      options.listenAddress == "0.0.0.0" ? "127.0.0.1" : options.listenAddress;
  settings.gameUrl = options.gameUrl.empty()
                         ? "ws://" + gameHost + ":" + std::to_string(impl->game->Port())
                         : options.gameUrl;
  settings.handshakesPerMinute = options.handshakesPerMinute;
  settings.signUpsPerMinute = options.signUpsPerMinute;
  settings.clock = options.clock;
  settings.strikerPrices = LoadStrikerPrices(options.strikerCatalogue);
  // The social-network stand-in lives in this server, so the attach asks it directly.
  social::SocialSettings socialSettings;
  socialSettings.basePath = options.basePath;
  socialSettings.identitiesPerMinute = options.signUpsPerMinute;
  socialSettings.pushRegistrationsPerMinute = options.handshakesPerMinute;
  socialSettings.clock = options.clock;
  impl->social = std::make_unique<social::SocialNetwork>(*impl->store, socialSettings);
  // The lambdas below keep this plain pointer, so the social network must outlive the backend and
  // the listener.
  social::SocialNetwork* socialNetwork = impl->social.get();
  if (options.graphApiHost.empty()) {
    settings.socialIdOfToken = [socialNetwork](std::string_view token) {
      return socialNetwork->SocialIdOfToken(token);
    };
  } else {
    // The host is captured by value because the function outlives the caller's options.
    settings.socialIdOfToken = [host = options.graphApiHost](std::string_view token) {
      return social::SocialIdFromGraph(host, token);
    };
  }
  impl->backend = std::make_unique<backend::Backend>(*impl->store, *impl->key, settings);

  http::ListenerOptions listen;
  listen.address = options.listenAddress;
  listen.port = options.httpPort;
  listen.ioThreads = options.ioThreads;
  listen.workerThreads = options.workerThreads;
  listen.requestTimeout = options.requestTimeout;
  backend::Backend* handler = impl->backend.get();
  http::StaticFiles files;
  files.root = options.staticDir;
  files.prefix = options.basePath + "static/";
  // Started after all its handlers, since requests can arrive as soon as it listens.
  impl->listener = http::HttpListener::Start(
      listen,
      [handler, files, socialNetwork](const backend::HttpRequest& request) {
        if (std::optional<backend::HttpResponse> file = files.Serve(request)) return *file;
        if (std::optional<backend::HttpResponse> social = socialNetwork->Serve(request))
          return *social;
        return handler->Handle(request);
      },
      error);
  if (!impl->listener) return nullptr;

  // Moving the unique_ptr below does not move the Impl, so the thread's pointer stays valid.
  Impl* raw = impl.get();
  impl->purger = std::jthread([raw](std::stop_token stop) { raw->Purge(stop); });
  engine::log::Info(kLogTag, "account backend at {} (accounts in {}), game server address {}",
                    "http://" + options.listenAddress + ":" +
                        std::to_string(impl->listener->Port()) + options.basePath,
                    IsPostgres(location) ? std::string("PostgreSQL") : location, settings.gameUrl);
  return std::unique_ptr<RunningServer>(new RunningServer(std::move(impl)));
}

std::uint16_t RunningServer::HttpPort() const {
  return impl_->listener ? impl_->listener->Port() : 0;
}

std::uint16_t RunningServer::GamePort() const {
  return impl_->game ? impl_->game->Port() : 0;
}

std::string RunningServer::BackendUrl() const {
  std::string host =
      impl_->options.listenAddress == "0.0.0.0" ? "127.0.0.1" : impl_->options.listenAddress;
  return "http://" + host + ":" + std::to_string(HttpPort()) + impl_->options.basePath;
}

// Still works after Stop, which leaves the key in place.
std::string RunningServer::PublicKeyXml() const {
  return impl_->key->PublicKeyXml();
}

void RunningServer::Stop() {
  // The listener doubles as the running flag: Stop resets it, so a second call returns here.
  if (!impl_ || !impl_->listener) return;
  if (impl_->purger.joinable()) {
    impl_->purger.request_stop();
    impl_->purger.join();
  }
  // Must end before the backend and social network are destroyed, as its handler holds plain
  // pointers to both.
  impl_->listener->Stop();
  impl_->listener.reset();
  if (impl_->game) impl_->game->Stop();
  impl_->game.reset();
  impl_->backend.reset();
  impl_->social.reset();
  impl_->store.reset();
}

int Run(const Options& options) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before Start because new threads inherit the mask; otherwise a signal could end the
  // process through its default action. One that arrives during start-up stays pending for
  // sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::string error;
  std::unique_ptr<RunningServer> running = RunningServer::Start(options, error);
  if (!running) {
    engine::log::Error(kLogTag, "cannot start: {}", error);
    return 1;
  }
  // Whoever started the server may have closed its end of standard output: writing the
  // line must not end the server (SIGPIPE), nor must any later write to a closed pipe.
  ::signal(SIGPIPE, SIG_IGN);
  std::printf("carrom-server: listening http %u game %u\n", running->HttpPort(), running->GamePort());
  // Output to a pipe is fully buffered, so without the flush the reader would not see the ports.
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  engine::log::Info(kLogTag, "stopping ({})", received == SIGINT ? "SIGINT" : "SIGTERM");
  running->Stop();
  engine::log::Info(kLogTag, "stopped");
  return 0;
}

std::string DefaultStaticDir() {
#ifdef CARROM_STATIC_DIR
  return CARROM_STATIC_DIR;
#else
  return {};
#endif
}

std::string DefaultStrikerCatalogue() {
#ifdef CARROM_ASSETS_DIR
  return std::string(CARROM_ASSETS_DIR) + "/strikers.json";
#else
  return {};
#endif
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset. If both are, the result is empty and Start
  // refuses it with an error.
  if (xdg && *xdg) return std::string(xdg) + "/carrom-server";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/carrom-server";
  return {};
}

}  // namespace server
