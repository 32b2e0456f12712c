#pragma once

#include <sqlite3.h>

#include <array>
#include <string>

#include "platform/store/settings_store.h"

// Only the settings store includes this: it is where SQLite lives.
namespace vork::store_detail {

/// The store's schema: two tables, `ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)`
/// and `floats(key TEXT PRIMARY KEY NOT NULL, value REAL)`, created in one transaction.
std::string CreateTablesSql();

/// What a database is, as far as reading it tells (nothing is written).
enum class DatabaseVerdict {
  kStore,       // the store's tables, with the store's columns, and nothing else
  kEmpty,       // no tables at all (yet)
  kOther,       // a sound database of another program
  kDamaged,     // not readable as a database, or its integrity check fails
  kUnreadable,  // it could not be read (permissions, I/O, no shared-memory file)
};
struct DatabaseCheck {
  DatabaseVerdict verdict = DatabaseVerdict::kStore;
  std::string reason;  // why, for all but kStore
};

/// Runs the integrity check on `db` and compares its schema with the store's. Reads only.
DatabaseCheck CheckDatabase(sqlite3* db);

/// SQLite's message for the last error on `db`, with the OS error when there is one.
std::string Describe(sqlite3* db, int rc);

/// Runs a statement that gives at most one row of text; the text goes to `result`.
int QueryText(sqlite3* db, const char* sql, std::string* result);

/// `path` as an SQLite URI that opens the main file alone, read-only, without locks and without
/// looking at or making the -wal, -shm or -journal files beside it.
std::string ImmutableUri(const std::string& path);

/// `path` in single quotes for a message, control bytes shown as \xNN.
std::string Quoted(const std::string& path);

/// Reads both tables of `db` into `out`. Returns SQLITE_OK or the first error.
int LoadValues(sqlite3* db, MemoryStore& out);

/// Whether a float must be stored as its bits because a REAL column would change it.
bool NeedsBits(float value);
/// The float's bits as a 4-byte little-endian BLOB.
std::array<unsigned char, 4> FloatBytes(float value);

}  // namespace vork::store_detail
