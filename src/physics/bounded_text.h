// Bounded reads of the text files the physics tools take (shot files, boards): a file or
// stream larger than the limit is refused after reading just past the limit, so a huge or
// endless input (a 1 GB file, /dev/zero) costs no more memory than the limit; a folder is
// named as such rather than read as empty text.
// Dependencies: standard library. Threads: any.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace physics {

struct BoundedText {
  std::optional<std::string> text;
  std::string error;  ///< why there is no text: "cannot be read (...)", "is a folder, ..."
};

/// At most `limit` bytes of `in`; more is an error.
BoundedText ReadBoundedText(std::istream& in, std::size_t limit);

/// The file at `path`, at most `limit` bytes. Pipes and devices are read like files,
/// within the same limit.
BoundedText ReadBoundedTextFile(const std::string& path, std::size_t limit);

}  // namespace physics
