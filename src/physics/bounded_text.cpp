/*
 * Reads a file or stream into a string in 16 KiB chunks, giving up with a worded error once the
 * total passes the limit.
 */
#include "physics/bounded_text.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

namespace physics {

namespace {

// Picks the largest unit that divides evenly: 1048576 gives "1 MiB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

BoundedText ReadBoundedText(std::istream& in, std::size_t limit) {
  std::string text;
  char buffer[16384];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    // The text never outgrows the limit, so this subtraction cannot wrap below zero.
    if (n > limit - text.size()) {
      return {std::nullopt, "is larger than " + SizeText(limit)};
    }
    text.append(buffer, n);
  }
  // The final short read sets the fail bit too, so only bad() marks a real error.
  if (in.bad()) return {std::nullopt, "cannot be read"};
  return {std::move(text), {}};
}

BoundedText ReadBoundedTextFile(const std::string& path, std::size_t limit) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::directory) {
    return {std::nullopt, "is a folder, not a file"};
  }
  // Cleared so that an older error is not reported for this open.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const int error = errno;
    if (error == 0) return {std::nullopt, "cannot be read"};
    return {std::nullopt, "cannot be read (" + std::generic_category().message(error) + ")"};
  }
  return ReadBoundedText(file, limit);
}

}  // namespace physics
