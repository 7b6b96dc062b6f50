#include "server/store/test_postgres.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace server::store::testing {
namespace {

namespace fs = std::filesystem;

// Debian's server binaries; the newest installed version is taken, 15 on Debian 12.
std::string FindBinaries() {
  const fs::path root = "/usr/lib/postgresql";
  std::error_code ec;
  std::string best;
  int bestVersion = -1;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    fs::path bin = entry.path() / "bin";
    if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
    int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion) {
      bestVersion = version;
      best = bin.string();
    }
  }
  return best;
}

// Runs a program (no shell) with its output appended to `logPath`; returns its exit code.
int RunProgram(std::vector<std::string> args, const std::string& logPath) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* log = std::fopen(logPath.c_str(), "a");
    if (log) {
      dup2(fileno(log), STDOUT_FILENO);
      dup2(fileno(log), STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Runs a server program as "nobody" when we are root (initdb refuses root), else directly.
std::vector<std::string> AsServerUser(std::vector<std::string> args) {
  if (geteuid() != 0) return args;
  std::vector<std::string> wrapped = {"/usr/sbin/runuser", "-u", "nobody", "--"};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return wrapped;
}

bool Exec(PGconn* conn, const std::string& sql, std::string& error) {
  PGresult* result = PQexec(conn, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) error = PQresultErrorMessage(result);
  PQclear(result);
  return ok;
}

// The server of this run: made on first use, stopped when the program ends.
std::unique_ptr<TestPostgres> sharedServer;

}  // namespace

TestPostgres& TestPostgres::Shared() {
  if (!sharedServer) sharedServer.reset(new TestPostgres());
  return *sharedServer;
}

TestPostgres::~TestPostgres() {
  Stop();
}

TestPostgres::TestPostgres() {
  running_ = Start();
}

bool TestPostgres::Start() {
  bin_ = FindBinaries();
  if (bin_.empty()) {
    error_ =
        "PostgreSQL's server binaries are missing under /usr/lib/postgresql/*/bin "
        "(scripts/bootstrap installs the package postgresql)";
    return false;
  }
  char pattern[] = "/tmp/carrom-pg-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    error_ = "cannot make a temporary folder";
    return false;
  }
  dir_ = pattern;
  if (geteuid() == 0) {
    passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      error_ = "cannot hand " + dir_ + " to the user nobody";
      return false;
    }
  }
  StartWatchdog();
  const std::string log = dir_ + "/setup.log";
  const std::string data = dir_ + "/data";
  if (RunProgram(AsServerUser({bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "carrom", "-N",
                               "-E", "UTF8", "--locale=C"}),
                 log) != 0) {
    error_ = "initdb failed:\n" + Tail(log);
    return false;
  }
  if (RunProgram(AsServerUser({bin_ + "/pg_ctl", "-D", data, "-w", "-l", dir_ + "/server.log", "-o",
                               "-k " + dir_ + " -c listen_addresses=''", "start"}),
                 log) != 0) {
    error_ = "pg_ctl start failed:\n" + Tail(log) + Tail(dir_ + "/server.log");
    return false;
  }
  return true;
}

std::string TestPostgres::NewSchemaConnection() {
  const std::string base = "postgresql:///postgres?host=" + dir_ + "&user=carrom";
  std::string schema = "t";
  schema += std::to_string(++nextSchema_);
  PGconn* conn = PQconnectdb(base.c_str());
  std::string error;
  bool ok = PQstatus(conn) == CONNECTION_OK && Exec(conn, "CREATE SCHEMA " + schema, error);
  if (!ok && error.empty()) error = PQerrorMessage(conn);
  PQfinish(conn);
  if (!ok) {
    error_ = "cannot create a schema: " + error;
    return {};
  }
  // "-c search_path=tN", escaped for the URI.
  return base + "&options=-csearch_path%3D" + schema;
}

// The server and its folder must go even when this program dies without running its exit
// code (a crash, a sanitizer's abort, a test runner's time-out kill). A child in a session
// of its own waits on a pipe that only this program holds open; when the pipe closes,
// however this program ended, the child stops the server and removes the folder.
void TestPostgres::StartWatchdog() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    close(fds[1]);
    setsid();
    char byte;
    while (read(fds[0], &byte, 1) > 0) {
    }
    StopNow();
    _exit(0);
  }
  close(fds[0]);
  watchdogPipe_ = fds[1];
  watchdog_ = pid;
}

void TestPostgres::StopNow() {
  RunProgram(AsServerUser({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-w", "-m", "fast", "stop"}),
             dir_ + "/setup.log");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TestPostgres::Stop() {
  if (watchdog_ > 0) {
    close(watchdogPipe_);
    waitpid(watchdog_, nullptr, 0);
    watchdog_ = -1;
  } else if (!dir_.empty()) {
    StopNow();
  }
  running_ = false;
  dir_.clear();
}

}  // namespace server::store::testing
