// The SQLite-backed settings store.
//
// Layout: two tables, `ints(key TEXT PRIMARY KEY, value INTEGER)` and
// `floats(key TEXT PRIMARY KEY, value REAL)` (see detail/store_sqlite.cpp), in WAL mode with
// synchronous=FULL, so a write that has returned is in the (fsynced) log and survives the process
// being killed at any moment.
//
// Only what is provably the store's own is opened: nothing, an empty file, or a database with
// none but the store's tables (detail/store_file.cpp looks, without writing anything). A broken
// file of its own is moved aside and a fresh store takes its place; anything else (a folder, a
// device, another program's database, a text) is left exactly as it is.
//
// Floats: every 32-bit float converts exactly to a double and back, so values are stored as REAL.
// Two kinds of float cannot be held by a REAL column, though: SQLite turns NaN into NULL, and
// REAL affinity stores integral values as integers, which turns -0.0 into 0. Those two (any NaN,
// and negative zero) are stored instead as a 4-byte little-endian BLOB of the float's bits
// (REAL affinity leaves BLOBs alone), so every bit pattern reads back exactly.
//
// Reads are served from an in-memory copy of both tables that is loaded on open and updated on
// every write, so it is always in sync with the file (only this process writes it; the store is
// used from the main thread only). When the file cannot be written any more, that copy simply
// becomes the whole store.

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/result.h"
#include "platform/store/detail/store_file.h"
#include "platform/store/detail/store_sqlite.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

using store_detail::Describe;
using store_detail::FloatBytes;
using store_detail::LoadValues;
using store_detail::NeedsBits;
using store_detail::PathExists;
using store_detail::Quoted;

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kUpsertInt =
    "INSERT INTO ints(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kUpsertFloat =
    "INSERT INTO floats(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

void PrintLine(const std::string& line) {
  // One call per line, so the line is not interleaved with other output.
  const std::string text = "vork: " + line + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

class SqliteStore final : public SettingsStore {
 public:
  explicit SqliteStore(std::string path) : shown_(path), path_(std::move(path)) {}
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;
  ~SqliteStore() override { Close(/*checkpoint=*/true); }

  void Open();

  std::int32_t GetInt(std::string_view key, std::int32_t fallback) override {
    return values_.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback) override {
    return values_.GetFloat(key, fallback);
  }

  void SetInt(std::string_view key, std::int32_t value) override {
    if (db_ != nullptr) {
      int rc = BindKey(set_int_, key);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set_int_, 2, value);
      Finish(set_int_, rc);
    }
    values_.SetInt(key, value);
  }

  void SetFloat(std::string_view key, float value) override {
    if (db_ != nullptr) {
      int rc = BindKey(set_float_, key);
      if (rc == SQLITE_OK) {
        if (NeedsBits(value)) {
          const auto bytes = FloatBytes(value);
          rc = sqlite3_bind_blob(set_float_, 2, bytes.data(), static_cast<int>(bytes.size()),
                                 SQLITE_TRANSIENT);
        } else {
          rc = sqlite3_bind_double(set_float_, 2, static_cast<double>(value));
        }
      }
      Finish(set_float_, rc);
    }
    values_.SetFloat(key, value);
  }

 private:
  enum class Failure { kNone, kDamaged, kForeign, kUnwritable };
  struct Attempt {
    Failure failure = Failure::kNone;
    std::string reason;
    bool loaded = false;  // Whether every value of the file was read.
  };

  static int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_STATIC: the key outlives the step; the binding is cleared right after it. An empty
    // view may have no data pointer, which SQLite would take for NULL.
    const char* text = key.data() != nullptr ? key.data() : "";
    return sqlite3_bind_text64(stmt, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  // Runs a bound write statement; on failure the store goes on in memory only.
  void Finish(sqlite3_stmt* stmt, int rc) {
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const std::string reason = rc == SQLITE_DONE ? std::string() : Describe(db_, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) GoMemoryOnly("a write failed: " + reason);
  }

  Attempt TryOpen(MemoryStore& loaded);
  Attempt OpenConnection();
  Attempt Fail(Failure failure, int rc);
  Attempt Prepare(MemoryStore& loaded);
  Result<void> MakeFolder();
  void StartAfresh(const std::string& reason);
  void Settle(Attempt attempt, MemoryStore loaded);
  void Salvage();
  void LeaveAlone(const std::string& what);
  void GoMemoryOnly(const std::string& reason);
  void Close(bool checkpoint);

  std::string shown_;   // The path as given, for messages.
  std::string path_;    // The file itself: where a symbolic link at shown_ leads.
  MemoryStore values_;  // Every value; in sync with the file while db_ is open.
  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_int_ = nullptr;
  sqlite3_stmt* set_float_ = nullptr;
};

void SqliteStore::Close(bool checkpoint) {
  sqlite3_finalize(set_int_);
  sqlite3_finalize(set_float_);
  set_int_ = nullptr;
  set_float_ = nullptr;
  if (db_ == nullptr) return;
  if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteStore::Attempt SqliteStore::Fail(Failure failure, int rc) {
  Attempt attempt{failure, Describe(db_, rc)};
  Close(/*checkpoint=*/false);
  return attempt;
}

// Opens path_ read-write (SQLite falls back to read-only by itself), creating it if need be.
SqliteStore::Attempt SqliteStore::OpenConnection() {
  const int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) return {};
  Attempt attempt = Fail(Failure::kUnwritable, rc);
  if (PathExists(path_)) return attempt;
  // SQLite's OS error is that of its last try (opening read-only); say why creating failed.
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  const std::string folder = parent.empty() ? "." : parent.string();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    attempt.reason = "cannot create a file in " + Quoted(folder) + ": " + std::strerror(errno);
  }
  return attempt;
}

// Opens the file at path_ read-write, checks it and reads every value into `loaded`. Nothing
// is written before the check has found the file to be the store's, with any unfinished write
// of the last run taken into account.
SqliteStore::Attempt SqliteStore::TryOpen(MemoryStore& loaded) {
  Attempt attempt = OpenConnection();
  if (attempt.failure != Failure::kNone) return attempt;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its check, closing must not checkpoint a log into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  const store_detail::DatabaseCheck check = store_detail::CheckDatabase(db_);
  switch (check.verdict) {
    case store_detail::DatabaseVerdict::kStore:
    case store_detail::DatabaseVerdict::kEmpty:
      return Prepare(loaded);
    case store_detail::DatabaseVerdict::kDamaged:
      attempt.failure = Failure::kDamaged;
      break;
    case store_detail::DatabaseVerdict::kOther:
      attempt.failure = Failure::kForeign;
      break;
    case store_detail::DatabaseVerdict::kUnreadable:
      attempt.failure = Failure::kUnwritable;
      break;
  }
  attempt.reason = check.reason;
  Close(/*checkpoint=*/false);
  return attempt;
}

// Makes the checked file ready for writes and reads every value into `loaded`.
SqliteStore::Attempt SqliteStore::Prepare(MemoryStore& loaded) {
  const auto fail = [this](int code) {
    const int primary = code & 0xFF;
    return Fail(primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::kDamaged
                                                                      : Failure::kUnwritable,
                code);
  };
  // Should the file system not support WAL, the mode stays a rollback journal, which is just as
  // durable with synchronous=FULL.
  int rc = store_detail::QueryText(db_, "PRAGMA journal_mode=WAL", nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = store_detail::QueryText(db_, "PRAGMA synchronous=FULL", nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_exec(db_, store_detail::CreateTablesSql().c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  rc = sqlite3_prepare_v3(db_, kUpsertInt, -1, SQLITE_PREPARE_PERSISTENT, &set_int_, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, kUpsertFloat, -1, SQLITE_PREPARE_PERSISTENT, &set_float_, nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc);

  rc = LoadValues(db_, loaded);
  if (rc != SQLITE_OK) return fail(rc);

  if (sqlite3_db_readonly(db_, "main") == 1) {
    // SQLite fell back to opening the file read-only. The values are loaded; keep them.
    Close(/*checkpoint=*/false);
    return {Failure::kUnwritable, "the file is read-only", /*loaded=*/true};
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

// Reads whatever values can still be read from a file that cannot be written.
void SqliteStore::Salvage() {
  const auto load = [this](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    MemoryStore loaded;
    bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      ok = LoadValues(db, loaded) == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    if (ok) values_ = std::move(loaded);
    return ok;
  };
  if (!PathExists(path_)) return;
  if (load(path_, SQLITE_OPEN_READONLY)) return;
  // Without write access to the folder a WAL database cannot get its shared-memory file; the
  // main file alone can still be read.
  load(store_detail::ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void SqliteStore::GoMemoryOnly(const std::string& reason) {
  Close(/*checkpoint=*/false);
  PrintLine("settings store " + Quoted(shown_) + " cannot be written (" + reason +
            "); settings are kept in memory only");
}

void SqliteStore::LeaveAlone(const std::string& what) {
  PrintLine("settings store " + Quoted(shown_) + " is not the game's (" + what +
            "); it is left as it is and settings are kept in memory only");
}

// Makes the folders on the way to a store that does not exist yet.
Result<void> SqliteStore::MakeFolder() {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!ec) return Result<void>::Ok();
  return Result<void>::Fail("cannot create folder " + Quoted(parent.string()) + ": " +
                            ec.message());
}

// Moves the store's own broken file aside and starts a fresh store in its place.
void SqliteStore::StartAfresh(const std::string& reason) {
  const Result<std::string> aside = store_detail::MoveAside(path_);
  if (!aside) {
    GoMemoryOnly("not a usable database: " + reason +
                 "; it could not be moved aside: " + aside.error());
    return;
  }
  PrintLine("settings store " + Quoted(shown_) + " is not a usable database (" + reason +
            "); moved it to " + Quoted(aside.value()) + " and started a fresh store");
  MemoryStore loaded;
  Attempt attempt = TryOpen(loaded);
  if (attempt.failure != Failure::kNone) attempt.failure = Failure::kUnwritable;
  Settle(std::move(attempt), std::move(loaded));
}

// Takes the values an attempt loaded; when it failed, the store goes on in memory.
void SqliteStore::Settle(Attempt attempt, MemoryStore loaded) {
  values_ = std::move(loaded);
  if (attempt.failure == Failure::kNone) return;
  if (!attempt.loaded) Salvage();
  GoMemoryOnly(attempt.reason);
}

void SqliteStore::Open() {
  if (shown_.empty()) {
    PrintLine(
        "settings store has no path (no preference folder); settings are kept in memory only");
    return;
  }
  const store_detail::StoreFile file = store_detail::CheckStoreFile(shown_);
  path_ = file.file;
  switch (file.kind) {
    case store_detail::StoreFileKind::kForeign:
      return LeaveAlone(file.reason);
    case store_detail::StoreFileKind::kUnreachable:
      return GoMemoryOnly(file.reason);
    case store_detail::StoreFileKind::kDamaged:
      return StartAfresh(file.reason);
    case store_detail::StoreFileKind::kMissing:
      if (const Result<void> made = MakeFolder(); !made) return GoMemoryOnly(made.error());
      break;
    case store_detail::StoreFileKind::kOwn:
      break;
  }
  MemoryStore loaded;
  Attempt attempt = TryOpen(loaded);
  if (attempt.failure == Failure::kDamaged) return StartAfresh(attempt.reason);
  if (attempt.failure == Failure::kForeign) return LeaveAlone(attempt.reason);
  Settle(std::move(attempt), std::move(loaded));
}

}  // namespace

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path) {
  try {
    auto store = std::make_unique<SqliteStore>(path);
    store->Open();
    return store;
  } catch (const std::exception& e) {
    PrintLine("settings store " + Quoted(path) + " cannot be opened (" + e.what() +
              "); settings are kept in memory only");
  } catch (...) {
    PrintLine("settings store " + Quoted(path) +
              " cannot be opened; settings are kept in memory only");
  }
  return std::make_unique<MemoryStore>();
}

}  // namespace vork
