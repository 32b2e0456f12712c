#include "platform/store/detail/store_sqlite.h"

#include <cstring>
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
constexpr const char* kTables[] = {"ints", "floats"};

using Rows = std::vector<std::vector<std::string>>;

// Every row of `sql` (with `bound` as ?1 when given), each column as text.
int QueryRows(sqlite3* db, const char* sql, const std::string* bound, Rows& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  if (bound != nullptr) {
    rc = sqlite3_bind_text64(stmt, 1, bound->data(), bound->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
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
  return {};
}

}  // namespace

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

}  // namespace vork::store_detail
