/*
 * Wraps POSIX file calls so that failures come back as return values with a readable text.
 * WriteFileAtomically drives one AtomicWriter through Write and then Commit; the writer's
 * descriptor, temporary path and two flags record how far it got, and its destructor cleans up
 * from them. RemoveStaleTemporaries finds leftovers by the same ".tmp-" naming that Write uses, so
 * the two must change together. MoveAside builds on a rename that refuses existing names. No
 * function here takes FileLock itself: a caller that reads, changes and writes back has to hold
 * one across the whole cycle.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine::file_io {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) {
  return std::system_category().message(err);
}

// A bare name such as "save.json" has an empty parent path, which can be neither opened nor
// listed, so it becomes ".".
fs::path FolderOf(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Makes a completed rename durable: the folder entry is what the rename changed.
bool SyncFolder(const fs::path& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = fmt::format("cannot open folder {}: {}", folder.string(), ErrnoText(errno));
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // The message is built before close(), which could overwrite errno.
  if (!ok && error)
    *error = fmt::format("cannot flush folder {}: {}", folder.string(), ErrnoText(errno));
  ::close(fd);
  return ok;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  // Only these two values mean the flag or the call is unsupported. Others go straight back,
  // EEXIST among them, which MoveAside needs to see to try its next name.
  if (err != EINVAL && err != ENOSYS) return err;
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// The process's file creation mask. Read from /proc so that no other thread ever sees a
// changed mask; umask() itself can only be read by setting it.
mode_t CurrentUmask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  // Fallback when /proc gives no answer. During the short gap before the old mask is restored, a
  // file created by another thread gets tighter rights, not looser ones.
  mode_t mask = ::umask(077);
  ::umask(mask);
  return mask;
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  return "not a regular file";
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

}  // namespace

ReadResult ReadFile(const fs::path& path) {
  ReadResult result;
  // O_NONBLOCK: a pipe or device placed at the path must not hang the game; it is refused
  // below as not a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) {
      result.missing = true;
    } else {
      result.denied = errno == EACCES || errno == EPERM;
      result.error = ErrnoText(errno);
    }
    return result;
  }
  struct stat st {};
  // The type is checked on the open descriptor, so the file examined is the one that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    ::close(fd);
    return result;
  }
  std::string contents;
  char buffer[16384];
  // One read() may return less than the buffer holds, so only 0 means the end of the file. A
  // signal (EINTR) just repeats the call. The bytes reach the result only after the loop, so a
  // failure midway never hands out a partial file.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      contents.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      result.error = ErrnoText(errno);
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  result.contents = std::move(contents);
  return result;
}

AtomicWriter::AtomicWriter(fs::path target, WriteOptions options)
    : target_(std::move(target)), options_(options) {}

AtomicWriter::~AtomicWriter() {
  if (fd_ >= 0) ::close(fd_);
  // After a successful Commit the temporary name no longer exists, so only an uncommitted file is
  // unlinked.
  if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
}

bool AtomicWriter::Fail(std::string what) {
  error_ = fmt::format("cannot write {}: {}", target_.string(), what);
  return false;
}

// Uses lstat, not stat, so a symbolic link is judged as a link and not by what it points to. A
// missing target is fine: there is nothing to replace.
bool AtomicWriter::TargetMayBeReplaced() {
  if (!options_.onlyOverRegularFile) return true;
  struct stat st {};
  if (::lstat(target_.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    return Fail(ErrnoText(errno));
  }
  if (S_ISREG(st.st_mode)) return true;
  return Fail(fmt::format("it is {}, which is left as it is", KindOf(st.st_mode)));
}

bool AtomicWriter::Write(std::string_view contents) {
  // The temporary path stays set after a failed attempt too, so once the file has been created
  // this writer accepts no second Write.
  if (!temporary_.empty()) return Fail("the writer was already used");
  if (!TargetMayBeReplaced()) return false;
  // mkostemp creates the file 0600 with a unique name, so two processes never share one.
  std::string pattern = TemporaryPrefix(target_) + "XXXXXX";
  // mkostemp overwrites the six X characters in place, so it needs a writable, null-terminated
  // buffer; the name it chose is read back from there.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail(ErrnoText(errno));
  temporary_ = name.data();
  // fchmod sets the bits exactly, without applying the umask, so the mask is taken off here: with
  // a umask of 022, 0666 becomes 0644.
  if (!options_.ownerOnly && ::fchmod(fd_, 0666 & ~CurrentUmask()) != 0)
    return Fail(ErrnoText(errno));
  size_t done = 0;
  // write() may take only part of the data, for example 4096 of 10000 bytes; the next pass then
  // continues at offset 4096.
  while (done < contents.size()) {
    ssize_t n = ::write(fd_, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(ErrnoText(errno));
    }
    if (n == 0) return Fail("the disk took no more bytes");
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd_) != 0) return Fail(ErrnoText(errno));
  if (::close(fd_) != 0) {
    // The descriptor must not be closed again after a failed close, since its number may already
    // belong to another file; -1 keeps the destructor away from it.
    fd_ = -1;
    return Fail(ErrnoText(errno));
  }
  fd_ = -1;
  written_ = true;
  return true;
}

bool AtomicWriter::Commit() {
  if (!written_) return Fail("nothing was written");
  // A repeated Commit succeeds without renaming again, as the temporary file is already gone.
  if (committed_) return true;
  if (!TargetMayBeReplaced()) return false;  // looked at again: it may have changed since
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(ErrnoText(errno));
  committed_ = true;
  std::string folderError;
  // The new contents are in place; a folder that cannot be flushed only weakens durability
  // against power loss, so it is reported but does not undo the write.
  if (!SyncFolder(FolderOf(target_), &folderError)) error_ = folderError;
  return true;
}

bool WriteFileAtomically(const fs::path& target, std::string_view contents, std::string* error,
                         WriteOptions options) {
  AtomicWriter writer(target, options);
  if (writer.Write(contents) && writer.Commit()) return true;
  if (error) *error = writer.error();
  return false;
}

std::string TemporaryPrefix(const fs::path& target) {
  return target.string() + ".tmp-";
}

// Cleans up as far as it can and reports nothing: a file whose age cannot be read is skipped, a
// failed removal is ignored, and a listing error ends the loop. With a maxAge of 600 s, a file 600
// s old stays and one 601 s old goes.
void RemoveStaleTemporaries(const fs::path& target, std::chrono::seconds maxAge) {
  std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code timeError;
    if (maxAge.count() > 0) {
      auto written = fs::last_write_time(it->path(), timeError);
      if (timeError || now - written <= maxAge) continue;
    }
    fs::remove(it->path(), timeError);
  }
}

// The stamp has a resolution of one second, so a second move within it meets EEXIST and goes on to
// "-2", "-3" and so on up to "-1000". Any other error ends the search at once, as another name
// would not help.
std::optional<fs::path> MoveAside(const fs::path& file, std::string_view tag, std::string* error) {
  std::string base = fmt::format("{}.{}-{}", file.string(), tag, UtcStamp());
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    fs::path candidate =
        attempt == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, attempt));
    int err = RenameNoReplace(file, candidate);
    if (err == 0) {
      // The file has already moved, so a failed flush is not reported as a failed move.
      SyncFolder(FolderOf(file), nullptr);
      return candidate;
    }
    if (err != EEXIST) {
      if (error) *error = fmt::format("cannot rename {}: {}", file.string(), ErrnoText(err));
      return std::nullopt;
    }
  }
  if (error) *error = fmt::format("cannot find a free name beside {}", file.string());
  return std::nullopt;
}

// Works from the top down by recursion: for "a/b/c" with only "a" present, it makes "a/b" and then
// "a/b/c". The comparison with the parent stops at the root, which is its own parent.
bool EnsureDirectory(const fs::path& dir, std::string* error) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    if (error) *error = fmt::format("{} exists and is not a folder", dir.string());
    return false;
  }
  if (dir.has_parent_path() && dir.parent_path() != dir &&
      !EnsureDirectory(dir.parent_path(), error))
    return false;
  // EEXIST is accepted because another process may create the same folder between the stat and
  // this call.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = fmt::format("cannot create folder {}: {}", dir.string(), ErrnoText(errno));
    return false;
  }
  return true;
}

FileLock::FileLock(const fs::path& target) {
  // The lock sits on a file of its own because an atomic write puts a new file under the target's
  // name, and a lock on the old one would no longer keep others out.
  std::string lockPath = target.string() + ".lock";
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  int rc;
  // Blocks until the current holder lets go; a signal only restarts the wait.
  do {
    rc = ::flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  locked_ = rc == 0;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine::file_io
