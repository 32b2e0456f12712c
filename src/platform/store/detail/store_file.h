#pragma once

#include <string>

#include "platform/core/result.h"

namespace vork::store_detail {

/// What is at a settings store's path, told without writing, creating or locking anything and
/// without opening anything but a regular file.
enum class StoreFileKind {
  kMissing,      // nothing: a fresh store is made there
  kOwn,          // an empty file, or a database with none but the store's tables: opened
  kDamaged,      // the store's own but broken (an SQLite header, no sound database): moved aside
  kForeign,      // anything else: never touched
  kUnreachable,  // it cannot be looked at (a folder on the way that is none, no permission)
};

struct StoreFile {
  StoreFileKind kind = StoreFileKind::kMissing;
  std::string file;    // what to open or move aside: the path, or where its symbolic link leads
  std::string reason;  // what the path is (kForeign), or why it is broken or cannot be looked at
};

/// Looks at `path`. A database that the main file alone cannot settle (no tables yet, or a
/// broken main file, with the log or journal of an unfinished write beside it) counts as the
/// store's own when that write can only be the store's; the store then checks it again, still
/// before writing, with that write taken into account.
StoreFile CheckStoreFile(const std::string& path);

/// Moves `file` and its -wal/-shm/-journal files aside, to `file`.corrupt-<unix time>[-<n>],
/// never over anything that is there. Gives the new name.
Result<std::string> MoveAside(const std::string& file);

/// Whether anything (a dangling symbolic link too) is at `path`.
bool PathExists(const std::string& path);

}  // namespace vork::store_detail
