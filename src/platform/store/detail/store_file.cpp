#include "platform/store/detail/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>  // rename; renameat2, RENAME_NOREPLACE (glibc, _GNU_SOURCE)
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/detail/store_sqlite.h"

namespace vork::store_detail {
namespace {

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr char kSqliteMagic[] = "SQLite format 3";  // With its '\0', the file's first 16 bytes.
constexpr std::size_t kHeaderSize = 100;            // (bytes) of an SQLite database's header
// (bytes) The largest log that a database whose main file has no tables yet is read with. The
// store's own log is copied into the file at 1000 pages (4 MB); one this large is none of its.
constexpr std::uintmax_t kMaxLogToCopy = std::uintmax_t{64} << 20;
constexpr unsigned char kJournalMagic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};

std::string KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither a file nor a folder";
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

// What the database `name` is, opened with `flags`.
DatabaseCheck OpenAndCheck(const std::string& name, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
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

// What the main file alone says, read without looking at anything beside it.
DatabaseCheck CheckMainFile(const std::string& file) {
  return OpenAndCheck(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// What a database with a write-ahead log beside it is once the log is read. It is judged on a
// private copy of the two files: reading the file itself would write its shared-memory index.
DatabaseCheck CheckWithLog(const std::string& file) {
  std::error_code ec;
  const std::uintmax_t log_size = std::filesystem::file_size(file + "-wal", ec);
  if (ec) return {DatabaseVerdict::kUnreadable, "cannot read its log: " + ec.message()};
  if (log_size > kMaxLogToCopy) {
    return {DatabaseVerdict::kOther,
            "another program's SQLite database: its log is larger than a settings store's is"};
  }
  std::string folder = (std::filesystem::temp_directory_path(ec) / "vork-store-XXXXXX").string();
  if (ec || ::mkdtemp(folder.data()) == nullptr) {
    return {DatabaseVerdict::kUnreadable, "no temporary folder to read its log in"};
  }
  const std::string copy = folder + "/copy.db";
  std::filesystem::copy_file(file, copy, ec);
  if (!ec) std::filesystem::copy_file(file + "-wal", copy + "-wal", ec);
  const DatabaseCheck check =
      ec ? DatabaseCheck{DatabaseVerdict::kUnreadable, "cannot copy it: " + ec.message()}
         : OpenAndCheck(copy, SQLITE_OPEN_READWRITE);
  std::filesystem::remove_all(folder, ec);
  return check;
}

StoreFile Judged(const std::string& file, const std::string& prefix, const DatabaseCheck& check) {
  switch (check.verdict) {
    case DatabaseVerdict::kStore:
    case DatabaseVerdict::kEmpty:
      return {StoreFileKind::kOwn, file, ""};
    case DatabaseVerdict::kOther:
      return {StoreFileKind::kForeign, file, prefix + check.reason};
    case DatabaseVerdict::kDamaged:
      return {StoreFileKind::kDamaged, file, check.reason};
    case DatabaseVerdict::kUnreadable:
      break;
  }
  return {StoreFileKind::kUnreachable, file, "cannot read it: " + check.reason};
}

// A database whose main file has no tables yet or is broken (`main` says which): an unfinished
// write beside it may settle what it is. SQLite only reads a log beside a file whose header
// says it keeps one (`keeps_log`).
StoreFile Unsettled(const std::string& file, const std::string& prefix, bool keeps_log,
                    const DatabaseCheck& main) {
  if (const std::optional<std::uint32_t> pages = HotJournalPages(file)) {
    // Undoing the write gives back what was there: when that is nothing, the file is an empty
    // store; otherwise it is some other program's write, in the middle.
    if (*pages == 0) return {StoreFileKind::kOwn, file, ""};
    return {StoreFileKind::kForeign, file,
            prefix + "an SQLite database with another program's unfinished write beside it"};
  }
  if (keeps_log && PathExists(file + "-wal")) return Judged(file, prefix, CheckWithLog(file));
  return Judged(file, prefix, main);
}

StoreFile CheckDatabaseFile(const std::string& file, const std::string& prefix, bool keeps_log) {
  const DatabaseCheck main = CheckMainFile(file);
  if (main.verdict == DatabaseVerdict::kEmpty || main.verdict == DatabaseVerdict::kDamaged) {
    return Unsettled(file, prefix, keeps_log, main);
  }
  return Judged(file, prefix, main);
}

// `file` is what lstat or stat described as `info`: no symbolic link.
StoreFile CheckEntry(const std::string& file, const struct stat& info, const std::string& prefix) {
  if (!S_ISREG(info.st_mode)) {
    return {StoreFileKind::kForeign, file, prefix + KindName(info.st_mode)};
  }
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
  if (got == 0) {
    return Unsettled(file, prefix, /*keeps_log=*/false, {DatabaseVerdict::kEmpty, ""});
  }
  if (got < static_cast<ssize_t>(sizeof kSqliteMagic) ||
      std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
    return {StoreFileKind::kForeign, file, prefix + "a file that is not an SQLite database"};
  }
  // Bytes 18 and 19 of the header are 2 in a database that keeps a write-ahead log.
  const bool keeps_log = got >= 20 && header[18] == 2 && header[19] == 2;
  return CheckDatabaseFile(file, prefix, keeps_log);
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system does not know RENAME_NOREPLACE: check, then rename.
#endif
  if (PathExists(to)) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
  return errno;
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
    if (errno == ENOENT) {
      return {StoreFileKind::kForeign, path, "a symbolic link that leads nowhere"};
    }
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

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

Result<std::string> MoveAside(const std::string& file) {
  const std::string base = file + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int counter = 0; counter < 10000; ++counter) {
    const std::string candidate = counter == 0 ? base : base + "-" + std::to_string(counter);
    bool taken = PathExists(candidate);
    for (const char* suffix : kCompanionSuffixes) taken = taken || PathExists(candidate + suffix);
    if (taken) continue;
    int err = RenameNoReplace(file, candidate);
    if (err == EEXIST) continue;
    if (err != 0) return Result<std::string>::Fail(std::strerror(err));
    for (const char* suffix : kCompanionSuffixes) {
      if (!PathExists(file + suffix)) continue;
      err = RenameNoReplace(file + suffix, candidate + suffix);
      if (err != 0) {
        return Result<std::string>::Fail("moved it to " + Quoted(candidate) + " but not " +
                                         Quoted(file + suffix) + ": " + std::strerror(err));
      }
    }
    return Result<std::string>::Ok(candidate);
  }
  return Result<std::string>::Fail("no free name for it");
}

}  // namespace vork::store_detail
