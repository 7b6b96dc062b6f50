#include "app/embedded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/file_io.h"
#include "engine/json_util.h"
#include "engine/log.h"
#include "engine/profile_paths.h"
#include "engine/settings.h"
#include "server/server.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "embedded";
constexpr const char* kLockFile = "host.lock";
constexpr const char* kRendezvousFile = "rendezvous.json";
constexpr auto kRendezvousPoll = std::chrono::milliseconds(50);

// Where a host's servers are, as its rendezvous file says.
struct Rendezvous {
  int pid = 0;
  std::uint16_t httpPort = 0;
  std::uint16_t gamePort = 0;
  std::string publicKey;
};

// The folder's host lock: an flock on its own file, so that it is tied to this open file
// (two EmbeddedServers of one process exclude each other too) and dropped by the kernel
// when the process ends in any way.
class HostLock {
 public:
  HostLock() = default;
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;
  ~HostLock() { Release(); }

  /// Takes the lock when it is free; false when another holds it or it cannot be made.
  bool TryTake(const fs::path& file, std::string* error) {
    if (fd_ < 0) {
      fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd_ < 0) {
        if (error) *error = fmt::format("cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
      }
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && error)
      *error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(errno));
    return false;
  }

  void Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool ProcessAlive(int pid) {
  return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Whether something accepts TCP connections on the loopback port.
bool PortAnswers(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

std::optional<Rendezvous> ReadRendezvous(const fs::path& file) {
  engine::file_io::ReadResult read = engine::file_io::ReadFile(file);
  if (!read.contents) return std::nullopt;
  std::optional<engine::json::Json> parsed = engine::json::Parse(*read.contents);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  Rendezvous r;
  const std::optional<int> pid = engine::json::AsInt(parsed->value("pid", engine::json::Json()));
  const std::optional<int> http = engine::json::AsInt(parsed->value("httpPort", engine::json::Json()));
  const std::optional<int> game = engine::json::AsInt(parsed->value("gamePort", engine::json::Json()));
  const std::optional<std::string> key =
      engine::json::AsString(parsed->value("publicKey", engine::json::Json()));
  if (!pid || !http || !game || !key || *http < 1 || *http > 65535 || *game < 1 || *game > 65535 ||
      key->empty())
    return std::nullopt;
  r.pid = *pid;
  r.httpPort = static_cast<std::uint16_t>(*http);
  r.gamePort = static_cast<std::uint16_t>(*game);
  r.publicKey = *key;
  return r;
}

bool WriteRendezvous(const fs::path& file, const Rendezvous& r, std::string* error) {
  engine::json::Json json = {{"pid", r.pid},
                             {"httpPort", r.httpPort},
                             {"gamePort", r.gamePort},
                             {"publicKey", r.publicKey}};
  return engine::file_io::WriteFileAtomically(file, json.dump(2) + "\n", error);
}

}  // namespace

struct EmbeddedServer::Impl {
  EmbeddedServerOptions options;
  fs::path lockFile;
  fs::path rendezvousFile;

  mutable std::mutex mutex;  // guards the fields below (the take-over thread writes them)
  HostLock lock;
  std::unique_ptr<server::RunningServer> running;  // set while this copy hosts
  Rendezvous current;

  std::condition_variable wake;
  bool stopping = false;
  std::thread watcher;  // a guest's look-out for a gone host

  ~Impl() {
    {
      std::lock_guard guard(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (watcher.joinable()) watcher.join();
    std::lock_guard guard(mutex);
    if (running) {
      // Stop first (the store is closed), then withdraw the address, then let go of the
      // lock: a copy that takes over never finds this one's store still open.
      running->Stop();
      running.reset();
      std::error_code ec;
      std::optional<Rendezvous> published = ReadRendezvous(rendezvousFile);
      if (published && published->pid == current.pid && published->httpPort == current.httpPort)
        fs::remove(rendezvousFile, ec);
      engine::log::Info(kTag, "stopped hosting the servers");
    }
    lock.Release();
  }

  // Starts the servers, holding the lock; preferred ports first (a take-over keeps the
  // address that the clients know), free ones when they are taken. Mutex held.
  bool Host(std::uint16_t httpPort, std::uint16_t gamePort, std::string& error) {
    // A host that died left its address behind; nobody may use it from now on.
    std::error_code ec;
    fs::remove(rendezvousFile, ec);
    server::Options o;
    o.dataDir = options.folder.string();
    o.listenAddress = "127.0.0.1";
    o.httpPort = httpPort;
    o.gamePort = gamePort;
    o.botWait = options.botWait;
    o.turnTime = options.turnTime;
    running = server::RunningServer::Start(o, error);
    if (!running && (httpPort != 0 || gamePort != 0)) {
      engine::log::Warning(kTag, "the previous ports are taken ({}); hosting on free ones", error);
      o.httpPort = 0;
      o.gamePort = 0;
      error.clear();
      running = server::RunningServer::Start(o, error);
    }
    if (!running) return false;
    current.pid = static_cast<int>(::getpid());
    current.httpPort = running->HttpPort();
    current.gamePort = running->GamePort();
    current.publicKey = running->PublicKeyXml();
    if (!WriteRendezvous(rendezvousFile, current, &error)) {
      engine::log::Warning(kTag, "other copies cannot find this server: {}", error);
      error.clear();
    }
    engine::log::Info(kTag, "hosting the servers: account backend on port {}, game server on {}",
                      current.httpPort, current.gamePort);
    return true;
  }

  // A guest: waits for the lock holder's address. False when none appears in time.
  bool Join(std::string& error) {
    const auto end = std::chrono::steady_clock::now() + options.rendezvousWait;
    while (std::chrono::steady_clock::now() < end) {
      std::optional<Rendezvous> r = ReadRendezvous(rendezvousFile);
      if (r && ProcessAlive(r->pid) && PortAnswers(r->httpPort)) {
        current = *r;
        engine::log::Info(kTag, "using the servers of process {} (account backend on port {})",
                          r->pid, r->httpPort);
        return true;
      }
      std::this_thread::sleep_for(kRendezvousPoll);
    }
    error = fmt::format("another copy holds {} but published no live server", lockFile.string());
    return false;
  }

  // The guest's look-out: takes over hosting on the same ports once the host is gone.
  void Watch() {
    std::unique_lock guard(mutex);
    while (!stopping) {
      wake.wait_for(guard, options.takeOverInterval, [this] { return stopping; });
      if (stopping) return;
      if (!lock.TryTake(lockFile, nullptr)) continue;
      engine::log::Info(kTag, "the host (process {}) is gone; taking over", current.pid);
      const std::uint16_t http = current.httpPort;
      std::string error;
      if (!Host(http, current.gamePort, error)) {
        engine::log::Error(kTag, "cannot take over the servers: {}", error);
        lock.Release();
        continue;  // another copy may manage; look again
      }
      if (current.httpPort != http)
        engine::log::Warning(kTag, "the servers moved to port {}; this copy's sign-in needs a restart",
                             current.httpPort);
      return;
    }
  }
};

EmbeddedServer::EmbeddedServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EmbeddedServer::~EmbeddedServer() = default;

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const EmbeddedServerOptions& options,
                                                      std::string& error) {
  if (options.folder.empty()) {
    error = "no folder for the embedded servers (neither XDG_DATA_HOME nor HOME is set)";
    return nullptr;
  }
  if (!engine::file_io::EnsureDirectory(options.folder, &error)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->lockFile = options.folder / kLockFile;
  impl->rendezvousFile = options.folder / kRendezvousFile;
  Impl& i = *impl;
  {
    std::lock_guard guard(i.mutex);
    std::string lockError;
    if (i.lock.TryTake(i.lockFile, &lockError)) {
      if (!i.Host(0, 0, error)) return nullptr;
    } else if (!lockError.empty()) {
      error = lockError;
      return nullptr;
    } else if (!i.Join(error)) {
      return nullptr;
    }
  }
  if (!i.running) i.watcher = std::thread([&i] { i.Watch(); });
  return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::move(impl)));
}

std::string EmbeddedServer::BackendUrl() const {
  return "http://127.0.0.1:" + std::to_string(HttpPort()) + "/";
}

std::string EmbeddedServer::PublicKeyXml() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->current.publicKey;
}

std::uint16_t EmbeddedServer::HttpPort() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->current.httpPort;
}

std::uint16_t EmbeddedServer::GamePort() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->current.gamePort;
}

bool EmbeddedServer::IsHost() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->running != nullptr;
}

int EmbeddedServer::HostPid() const {
  std::lock_guard guard(impl_->mutex);
  return impl_->current.pid;
}

fs::path DefaultEmbeddedServerFolder() {
  std::optional<fs::path> home = engine::UserDataHome();
  return home ? *home / "carrom" / "server" : fs::path();
}

std::unique_ptr<EmbeddedServer> UseEmbeddedServerIfUnconfigured(engine::Settings& settings,
                                                                std::string* error) {
  if (!settings.GetString("backendBaseUrl").empty()) return nullptr;
  EmbeddedServerOptions options;
  options.folder = DefaultEmbeddedServerFolder();
  std::string problem;
  std::unique_ptr<EmbeddedServer> embedded = EmbeddedServer::Start(options, problem);
  if (!embedded) {
    engine::log::Error(kTag, "online play is off: the game's own servers cannot start: {}", problem);
    if (error) *error = problem;
    return nullptr;
  }
  settings.Set("backendBaseUrl", embedded->BackendUrl());
  settings.Set("backendRsaPublicKey", embedded->PublicKeyXml());
  return embedded;
}

}  // namespace app
