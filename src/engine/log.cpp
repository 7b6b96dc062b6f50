/*
 * Filters log lines by a process-wide level and passes the rest to a replaceable sink or to
 * stderr. The level is atomic, so it is checked without locking; one mutex guards the sink and
 * keeps lines from interleaving.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::log {
namespace {

// Matching is exact and case-sensitive; an unknown value gives Info.
LogLevel InitialLevel() {
  const char* env = std::getenv("CARROM_LOG");
  if (env == nullptr) return LogLevel::Info;
  if (std::strcmp(env, "debug") == 0) return LogLevel::Debug;
  if (std::strcmp(env, "warning") == 0) return LogLevel::Warning;
  if (std::strcmp(env, "error") == 0) return LogLevel::Error;
  if (std::strcmp(env, "off") == 0) return LogLevel::Off;
  return LogLevel::Info;
}

// The log is process-wide by nature: it outlives every scene and serves every thread.
std::atomic<LogLevel> g_level{InitialLevel()};
std::mutex g_mutex;
Sink g_sink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO ";
    case LogLevel::Warning: return "WARN ";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Off: break;
  }
  return "     ";
}

}  // namespace

void SetLevel(LogLevel level) { g_level.store(level); }
LogLevel Level() { return g_level.load(std::memory_order_relaxed); }

void SetSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

void Write(LogLevel level, std::string_view tag, std::string_view message) {
  // The second test is needed because Off is not below a threshold of Off.
  if (level < Level() || level == LogLevel::Off) return;
  std::lock_guard lock(g_mutex);
  if (g_sink) {
    // The sink runs with the mutex held, so it must not call Write or SetSink itself.
    g_sink(level, tag, message);
    return;
  }
  // The views need not end in a null byte, hence the explicit lengths.
  std::fprintf(stderr, "%s %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()), tag.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace engine::log
