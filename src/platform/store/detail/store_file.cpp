#include "platform/store/detail/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/store/detail/store_sqlite.h"

namespace vork::store_detail {
namespace {

constexpr char kSqliteMagic[] = "SQLite format 3";  // With its '\0', the file's first 16 bytes.
constexpr std::size_t kHeaderSize = 100;            // (bytes) of an SQLite database's header
constexpr unsigned char kJournalMagic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};

std::string KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither a file nor a folder";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Opens a regular file for reading without following a last symbolic link and without waiting
// (should it have turned into a FIFO meanwhile). -1 when it is not one any more.
int OpenRegular(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EAGAIN;
    return -1;
  }
  return fd;
}

// Reads up to `size` bytes from the start of `fd`. Gives how many, or -1.
ssize_t ReadStart(int fd, void* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r =
        ::pread(fd, static_cast<char*>(buffer) + got, size - got, static_cast<off_t>(got));
    if (r == 0) break;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

// The size (pages) the database had before the write that its rollback journal, beside it,
// would undo; nothing when there is no such journal.
std::optional<std::uint32_t> HotJournalPages(const std::string& file) {
  struct stat info {};
  const int fd = OpenRegular(file + "-journal", info);
  if (fd < 0) return std::nullopt;
  unsigned char header[20] = {};
  const ssize_t got = ReadStart(fd, header, sizeof header);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, kJournalMagic, sizeof kJournalMagic) != 0) {
    return std::nullopt;
  }
  return (std::uint32_t{header[16]} << 24) | (std::uint32_t{header[17]} << 16) |
         (std::uint32_t{header[18]} << 8) | std::uint32_t{header[19]};
}

// What the main file alone says, read through an immutable connection.
DatabaseCheck CheckMainFile(const std::string& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  DatabaseCheck check;
  if (rc != SQLITE_OK) {
    check = {DatabaseVerdict::kUnreadable, Describe(db, rc)};
  } else {
    sqlite3_extended_result_codes(db, 1);
    check = CheckDatabase(db);
  }
  sqlite3_close_v2(db);
  return check;
}

// A database whose main file has no tables yet or is broken: an unfinished write beside it may
// settle what it is. SQLite only reads a log beside a file whose header says it keeps one.
StoreFile Unsettled(const std::string& file, const std::string& prefix, bool keeps_log, bool broken,
                    const std::string& reason) {
  if (const std::optional<std::uint32_t> pages = HotJournalPages(file)) {
    // Undoing the write gives back what was there: when that is nothing, the file is an empty
    // store; otherwise it is some other program's write, in the middle.
    if (*pages == 0) return {StoreFileKind::kOwn, file, ""};
    return {StoreFileKind::kForeign, file,
            prefix + "an SQLite database with another program's unfinished write beside it"};
  }
  if (keeps_log && Exists(file + "-wal")) return {StoreFileKind::kOwn, file, ""};
  if (broken) return {StoreFileKind::kDamaged, file, reason};
  return {StoreFileKind::kOwn, file, ""};
}

StoreFile CheckDatabaseFile(const std::string& file, const std::string& prefix, bool keeps_log) {
  const DatabaseCheck check = CheckMainFile(file);
  switch (check.verdict) {
    case DatabaseVerdict::kStore:
      return Unsettled(file, prefix, keeps_log, /*broken=*/false, "");
    case DatabaseVerdict::kOther:
      return {StoreFileKind::kForeign, file, prefix + check.reason};
    case DatabaseVerdict::kDamaged:
      return Unsettled(file, prefix, keeps_log, /*broken=*/true, check.reason);
    case DatabaseVerdict::kUnreadable:
      break;
  }
  return {StoreFileKind::kUnreachable, file, "cannot read it: " + check.reason};
}

// `file` is what lstat or stat described as `info`: no symbolic link.
StoreFile CheckEntry(const std::string& file, const struct stat& info, const std::string& prefix) {
  if (!S_ISREG(info.st_mode))
    return {StoreFileKind::kForeign, file, prefix + KindName(info.st_mode)};
  struct stat opened {};
  const int fd = OpenRegular(file, opened);
  if (fd < 0) {
    return {StoreFileKind::kUnreachable, file,
            std::string("cannot read it: ") + std::strerror(errno)};
  }
  unsigned char header[kHeaderSize] = {};
  const ssize_t got = ReadStart(fd, header, sizeof header);
  const int read_error = errno;
  ::close(fd);
  if (got < 0) {
    return {StoreFileKind::kUnreachable, file,
            std::string("cannot read it: ") + std::strerror(read_error)};
  }
  if (got == 0) return Unsettled(file, prefix, /*keeps_log=*/false, /*broken=*/false, "");
  if (got < static_cast<ssize_t>(sizeof kSqliteMagic) ||
      std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
    return {StoreFileKind::kForeign, file, prefix + "a file that is not an SQLite database"};
  }
  // Bytes 18 and 19 of the header are 2 in a database that keeps a write-ahead log.
  const bool keeps_log = got >= 20 && header[18] == 2 && header[19] == 2;
  return CheckDatabaseFile(file, prefix, keeps_log);
}

}  // namespace

StoreFile CheckStoreFile(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return {StoreFileKind::kMissing, path, ""};
    return {StoreFileKind::kUnreachable, path,
            std::string("cannot look at it: ") + std::strerror(errno)};
  }
  if (!S_ISLNK(link.st_mode)) return CheckEntry(path, link, "");

  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno == ENOENT)
      return {StoreFileKind::kForeign, path, "a symbolic link that leads nowhere"};
    return {StoreFileKind::kForeign, path,
            std::string("a symbolic link that cannot be followed: ") + std::strerror(errno)};
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return {StoreFileKind::kUnreachable, path,
            std::string("cannot follow it: ") + std::strerror(errno)};
  }
  const std::string file(resolved);
  std::free(resolved);
  return CheckEntry(file, target, "a symbolic link to ");
}

}  // namespace vork::store_detail
