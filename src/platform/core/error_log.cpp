/*
 * Keeps one process-wide log behind a mutex that writing, reading and clearing all take; readers
 * get a copy.
 */
#include "platform/core/error_log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace vork {
namespace {

constexpr std::size_t kKeptLines = 256;

struct Log {
  std::mutex mutex;  // the advertising service may report from another thread
  std::deque<std::string> lines;
};

Log& TheLog() {
  static Log log;
  return log;
}

}  // namespace

void LogError(std::string_view message) {
  Log& log = TheLog();
  std::lock_guard lock(log.mutex);
  // A string_view need not end in a null character, so the length is passed too.
  std::fprintf(stderr, "vork: error: %.*s\n", static_cast<int>(message.size()), message.data());
  log.lines.emplace_back(message);
  if (log.lines.size() > kKeptLines) log.lines.pop_front();
}

std::vector<std::string> ErrorLogLines() {
  Log& log = TheLog();
  std::lock_guard lock(log.mutex);
  return {log.lines.begin(), log.lines.end()};
}

void ClearErrorLog() {
  Log& log = TheLog();
  std::lock_guard lock(log.mutex);
  log.lines.clear();
}

}  // namespace vork
