// File primitives for the player's data: whole-file reads, atomic replacement, keeping a
// damaged file aside under a unique name, owner-only folders and a cross-process lock.
//
// Atomic replacement writes a temporary file in the target's folder, flushes it to disk,
// renames it over the target and flushes the folder, so a reader (or the next start after
// a crash or power loss) sees either the old file or the new one, never a torn mix.
// Every file written here is created owner read/write only (0600) from the first byte.
// POSIX only. Threads: any; the functions share no state.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::file_io {

struct ReadResult {
  std::optional<std::string> contents;  // the whole file; empty when it could not be read
  bool missing = false;                 // true when nothing exists at the path
  bool denied = false;                  // true when access rights forbid reading it
  std::string error;                    // why it could not be read (when not missing)
};

/// Reads a whole regular file. A missing file is `missing`, not an error.
ReadResult ReadFile(const std::filesystem::path& path);

/// How an atomic replacement treats the new file and what it may replace.
struct WriteOptions {
  /// The new file is owner read/write only (0600); false gives it the rights any new file
  /// of this process gets (0666 less the umask), for files meant to be shared (pictures).
  bool ownerOnly = true;
  /// Refuses to replace anything at the target but a regular file: a symbolic link, a
  /// device, a pipe or a folder stays as it is and the write fails.
  bool onlyOverRegularFile = false;
};

/// One atomic replacement of `target`, in two steps so callers (and tests) can see the
/// state between them: Write() leaves the new bytes durable in a temporary file beside the
/// target; Commit() renames it over the target. A writer destroyed before Commit() removes
/// its temporary file; a process that dies in between leaves the target untouched.
class AtomicWriter {
 public:
  explicit AtomicWriter(std::filesystem::path target, WriteOptions options = {});
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;
  ~AtomicWriter();

  /// Creates the temporary file (0600 from the first byte), writes all of `contents`,
  /// fsyncs and closes it; any failure on the way (a full disk, a file size limit) fails.
  bool Write(std::string_view contents);
  /// Renames the temporary file over the target and fsyncs the folder.
  bool Commit();

  const std::string& error() const { return error_; }
  const std::filesystem::path& temporaryPath() const { return temporary_; }

 private:
  bool Fail(std::string what);
  // False (with the error set) when the options forbid replacing what is at the target.
  bool TargetMayBeReplaced();

  std::filesystem::path target_;
  WriteOptions options_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool written_ = false;
  bool committed_ = false;
  std::string error_;
};

/// Write() then Commit(). On failure returns false with `error` set; the target is unchanged.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string* error, WriteOptions options = {});

/// The prefix of the temporary files that replacements of `target` create.
std::string TemporaryPrefix(const std::filesystem::path& target);

/// Removes temporary files of `target` older than `maxAge` (left by a process that died
/// while writing). Younger ones may belong to another copy of the game that is writing now;
/// a caller that knows no write is in progress (it holds the FileLock that every writer
/// takes) passes 0 and every one goes.
void RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds maxAge);

/// Renames `file` to "<name>.<tag>-<UTC time>[-N]" in the same folder, never replacing an
/// existing file, so every earlier copy is kept. Returns the new path, or nullopt with `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view tag, std::string* error);

/// Creates `dir` and any missing parents with mode 0700. An existing folder is left as it is.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error);

/// An exclusive advisory lock (flock) on "<target>.lock", held for the object's lifetime.
/// It serialises read-modify-write cycles of two processes on one file. Where the file
/// system cannot lock, `locked()` is false and the caller goes on unlocked.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& target);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace engine::file_io
