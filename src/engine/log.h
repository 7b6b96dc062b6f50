// Levelled log lines to stderr, each with a module tag: "WARN  prefs: file is corrupt".
// Nothing may log a password, key or access token.
// Threads: any thread; each line is written whole.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace log {

/// Lines below this level are dropped. Default: Info (Debug with CARROM_LOG=debug).
void SetLevel(LogLevel level);
LogLevel Level();

/// Replaces the stderr sink (tests capture lines); an empty function restores stderr.
using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
void SetSink(Sink sink);

/// Writes one line if `level` passes the threshold.
void Write(LogLevel level, std::string_view tag, std::string_view message);

template <typename... Args>
void Debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
  if (Level() <= LogLevel::Debug) Write(LogLevel::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
  if (Level() <= LogLevel::Info) Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
  if (Level() <= LogLevel::Warning)
    Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
  if (Level() <= LogLevel::Error) Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace log
}  // namespace engine
