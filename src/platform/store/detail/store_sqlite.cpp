/*
 * Gives the settings store its SQLite groundwork: the schema, the check that decides whose
 * database a file is, and the reading of stored values. CheckDatabase runs the integrity check
 * first and compares the schema only when that passes, because a broken file's schema says nothing
 * about its owner. One column table drives both the check and CreateTablesSql, so the two cannot
 * drift apart. LoadValues fills a MemoryStore and must undo what FloatBytes does to floats that a
 * REAL column would change. Errors travel as SQLite result codes until Failed turns them into a
 * verdict.
 */
#include "platform/store/detail/store_sqlite.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vork::store_detail {
namespace {

// The store's columns, table by table, in their order: the one definition of the schema that
// the tables are made from and that a file is checked against.
struct StoreColumn {
  const char* table;
  const char* name;
  const char* type;
  bool not_null;
  bool key;  // the table's primary key
};
constexpr StoreColumn kColumns[] = {
    {"ints", "key", "TEXT", true, true},
    {"ints", "value", "INTEGER", true, false},
    {"floats", "key", "TEXT", true, true},
    {"floats", "value", "REAL", false, false},
};
// Every table in kColumns must be listed here too: creation and IsStoreObject go by this list, so
// one left out would not be created and would count as foreign.
constexpr const char* kTables[] = {"ints", "floats"};

using Rows = std::vector<std::vector<std::string>>;

// Every row of `sql` (with `bound` as ?1 when given), each column as text.
int QueryRows(sqlite3* db, const char* sql, const std::string* bound, Rows& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  if (bound != nullptr) {
    // SQLITE_STATIC makes no copy; `bound` belongs to the caller and outlives the statement, which
    // is finalized below.
    rc = sqlite3_bind_text64(stmt, 1, bound->data(), bound->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  // A failed bind skips the loop and its code is returned. After each row rc goes back to
  // SQLITE_OK, or the loop would stop at the first one.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      row.emplace_back(text != nullptr ? text : "");
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
}

// Sorts an error by its primary code, the low byte, so extended codes land with their family:
// SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10, SQLITE_IOERR, which gives kUnreadable.
DatabaseCheck Failed(sqlite3* db, int rc) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    return {DatabaseVerdict::kDamaged, Describe(db, rc)};
  }
  // A schema that this SQLite cannot make sense of is none of the store's.
  if (primary == SQLITE_ERROR) {
    return {DatabaseVerdict::kOther,
            "an SQLite database this game cannot read: " + Describe(db, rc)};
  }
  return {DatabaseVerdict::kUnreadable, Describe(db, rc)};
}

DatabaseCheck Other(const std::string& what) {
  return {DatabaseVerdict::kOther, "another program's SQLite database: " + what};
}

// Expects type, name and tbl_name in that order. Besides the tables, only the index SQLite makes
// by itself for a TEXT primary key passes, such as sqlite_autoindex_ints_1; an index, trigger or
// view added by hand makes the database foreign.
bool IsStoreObject(const std::vector<std::string>& row) {
  const std::string& type = row[0];
  const std::string& name = row[1];
  const std::string& table = row[2];
  for (const char* store_table : kTables) {
    if (table != store_table) continue;
    if (type == "table" && name == store_table) return true;
    if (type == "index" && name == "sqlite_autoindex_" + table + "_1") return true;
  }
  return false;
}

// Walks the expected and the actual columns in step. A missing column fails inside the loop, a
// surplus one at the final comparison.
bool HasStoreColumns(const std::string& table, const Rows& columns) {
  std::size_t next = 0;
  for (const StoreColumn& column : kColumns) {
    if (table != column.table) continue;
    if (next >= columns.size()) return false;
    const std::vector<std::string>& actual = columns[next++];
    if (actual[0] != column.name || actual[1] != column.type ||
        actual[2] != (column.not_null ? "1" : "0") || actual[3] != (column.key ? "1" : "0")) {
      return false;
    }
  }
  return next == columns.size();
}

// The schema part of CheckDatabase, once the file has passed its integrity check.
DatabaseCheck CheckSchema(sqlite3* db) {
  for (const char* pragma : {"PRAGMA application_id", "PRAGMA user_version"}) {
    std::string number;
    const int rc = QueryText(db, pragma, &number);
    if (rc != SQLITE_OK) return Failed(db, rc);
    if (number != "0") return Other(std::string(pragma + 7) + " " + number);
  }
  Rows objects;
  int rc = QueryRows(db, "SELECT type, name, tbl_name FROM sqlite_schema", nullptr, objects);
  if (rc != SQLITE_OK) return Failed(db, rc);
  if (objects.empty()) return {DatabaseVerdict::kEmpty, ""};
  for (const std::vector<std::string>& object : objects) {
    if (!IsStoreObject(object)) return Other(object[0] + " " + Quoted(object[1]));
    if (object[0] != "table") continue;
    Rows columns;
    rc = QueryRows(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid",
                   &object[1], columns);
    if (rc != SQLITE_OK) return Failed(db, rc);
    if (!HasStoreColumns(object[1], columns)) {
      return Other("table " + Quoted(object[1]) + " has other columns");
    }
  }
  // A database with only one of the two tables gets here as well and counts as the store's; CREATE
  // TABLE IF NOT EXISTS can then add the other.
  return {};
}

// A REAL read back as a float. Every value this store writes fits; one put there by another
// hand may not, and converting it as it is would be undefined.
float ToFloat(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

// For ints this gives "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value
// INTEGER NOT NULL);". NOT NULL is spelled out on the key because SQLite otherwise allows NULL in
// a TEXT primary key.
std::string CreateTablesSql() {
  std::string sql = "BEGIN;";
  for (const char* table : kTables) {
    sql += std::string(" CREATE TABLE IF NOT EXISTS ") + table + "(";
    const char* separator = "";
    for (const StoreColumn& column : kColumns) {
      if (std::strcmp(column.table, table) != 0) continue;
      sql += std::string(separator) + column.name + " " + column.type;
      if (column.key) sql += " PRIMARY KEY";
      if (column.not_null) sql += " NOT NULL";
      separator = ", ";
    }
    sql += ");";
  }
  return sql + " COMMIT;";
}

DatabaseCheck CheckDatabase(sqlite3* db) {
  std::string check;
  const int rc = QueryText(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Failed(db, rc);
  if (check != "ok") return {DatabaseVerdict::kDamaged, "integrity check: " + check};
  return CheckSchema(db);
}

// With a handle the text is that of its latest error, not of `rc`, so call this before anything
// else uses the connection.
std::string Describe(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int os_error = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (os_error != 0) {
    text += " (";
    text += std::strerror(os_error);
    text += ")";
  }
  return text;
}

// Steps once, so only the first row counts. Without a row `result` keeps its old value and the
// call still succeeds.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (result != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      *result = text != nullptr ? text : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Percent-encoding keeps a '?', '#' or '%' in the path from being read as URI syntax: "a b?.db"
// becomes "file:a%20b%3F.db?immutable=1".
std::string ImmutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' ||
                       byte == '.' || byte == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri + "?immutable=1";
}

std::string Quoted(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "'";
  for (const char c : path) {
    // A plain char may be negative, which would pass the < 0x20 test for UTF-8 bytes and spoil the
    // table index.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text + "'";
}

// Shifting fixes the byte order whatever the machine's own: -0.0f has the bits 0x80000000 and
// gives 00 00 00 80.
std::array<unsigned char, 4> FloatBytes(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
          static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

bool NeedsBits(float value) {
  // -0.0f compares equal to 0.0f, so only the sign bit tells them apart.
  return std::isnan(value) || (value == 0.0f && std::signbit(value));
}

// On an error `out` may already hold part of the values, so a caller should load into a fresh
// store.
int LoadValues(sqlite3* db, MemoryStore& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM ints", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text == nullptr || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) continue;
    // Taking the length from SQLite keeps keys that contain a NUL byte whole.
    const std::string_view key(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const sqlite3_int64 wide = sqlite3_column_int64(stmt, 1);
    constexpr sqlite3_int64 kMin = std::numeric_limits<std::int32_t>::min();
    constexpr sqlite3_int64 kMax = std::numeric_limits<std::int32_t>::max();
    // Clamps instead of wrapping: 3000000000 is read as 2147483647.
    out.SetInt(key, static_cast<std::int32_t>(wide < kMin ? kMin : wide > kMax ? kMax : wide));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;

  stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM floats", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text == nullptr) continue;
    const std::string_view key(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_FLOAT:
      case SQLITE_INTEGER:
        out.SetFloat(key, ToFloat(sqlite3_column_double(stmt, 1)));
        break;
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 1));
        // Only a blob of exactly four bytes can be a float's bits; another length skips the row,
        // and the key reads as absent.
        if (bytes == nullptr || sqlite3_column_bytes(stmt, 1) != 4) break;
        // Each byte is widened first, since shifting a promoted int by 24 could reach its sign
        // bit.
        const std::uint32_t bits = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                   (std::uint32_t{bytes[2]} << 16) |
                                   (std::uint32_t{bytes[3]} << 24);
        out.SetFloat(key, std::bit_cast<float>(bits));
        break;
      }
      case SQLITE_NULL:  // Not written by this store; SQLite's spelling of NaN.
        out.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
        break;
      default:
        break;
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace vork::store_detail
