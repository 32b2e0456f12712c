// A write that has returned must survive the process being killed at any moment.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace vork {
namespace {

namespace fs = std::filesystem;

// Each child performs these writes in order: write n is SetInt(IntKey(round, n / 2), n / 2) for
// even n and SetFloat(FloatKey(round), FloatValue(n / 2)) for odd n.
constexpr int kWritesPerChild = 120;

std::string IntKey(int round, int i) {
  return "r" + std::to_string(round) + " k" + std::to_string(i);
}
std::string FloatKey(int round) {
  return "r" + std::to_string(round) + " f";
}
float FloatValue(int i) {
  return static_cast<float>(i) + 0.1f;
}

// The values of one round's keys after its first `count` writes.
struct State {
  std::map<int, std::int32_t> ints;
  bool has_float = false;
  float value = 0.0f;
  bool operator==(const State&) const = default;
};

State StateAfter(int count) {
  State state;
  for (int n = 0; n < count && n < kWritesPerChild; ++n) {
    if (n % 2 == 0) {
      state.ints[n / 2] = n / 2;
    } else {
      state.has_float = true;
      state.value = FloatValue(n / 2);
    }
  }
  return state;
}

State StateInStore(SettingsStore& store, int round) {
  State state;
  for (int i = 0; i < kWritesPerChild / 2 + 1; ++i) {
    const std::int32_t value = store.GetInt(IntKey(round, i), -1);
    if (value != -1) state.ints[i] = value;
  }
  const float value = store.GetFloat(FloatKey(round), -1.0f);
  if (value != -1.0f) {
    state.has_float = true;
    state.value = value;
  }
  return state;
}

std::string Describe(const State& state) {
  std::string text = std::to_string(state.ints.size()) + " ints";
  if (!state.ints.empty()) {
    text += " (" + std::to_string(state.ints.begin()->first) + ".." +
            std::to_string(state.ints.rbegin()->first) + ")";
  }
  if (state.has_float) text += ", float " + std::to_string(state.value);
  return text;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "<cannot open>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return result;
}

// The child: opens the store, performs the writes and acknowledges each one on `ack_fd` once the
// call has returned. Uses nothing but the store, write(2) and _exit.
[[noreturn]] void RunChild(const std::string& path, int round, int ack_fd) {
  {
    auto store = OpenSettingsStore(path);
    for (std::int32_t n = 0; n < kWritesPerChild; ++n) {
      if (n % 2 == 0) {
        store->SetInt(IntKey(round, n / 2), n / 2);
      } else {
        store->SetFloat(FloatKey(round), FloatValue(n / 2));
      }
      if (::write(ack_fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(2);
    }
  }
  ::_exit(0);
}

struct Round {
  int acknowledged = 0;   // How many writes the child acknowledged.
  bool finished = false;  // The child did all its writes and exited before the kill.
};

// Starts a child for `round`; kills it once it has acknowledged `kill_after` writes (if that is
// >= 0) or after `delay` (otherwise). Gives how many writes were acknowledged in all.
Round RunRound(const std::string& path, int round, int kill_after,
               std::chrono::microseconds delay) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(path, round, fds[1]);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ::close(fds[0]);
    return {};
  }

  Round result;
  std::int32_t expected = 0;
  const auto read_ack = [&]() {
    std::int32_t n = 0;
    std::size_t got = 0;
    while (got < sizeof n) {
      const ssize_t r = ::read(fds[0], reinterpret_cast<char*>(&n) + got, sizeof n - got);
      if (r > 0) {
        got += static_cast<std::size_t>(r);
      } else if (r == 0 || errno != EINTR) {
        return false;
      }
    }
    EXPECT_EQ(n, expected);
    ++expected;
    return true;
  };
  if (kill_after >= 0) {
    while (result.acknowledged < kill_after && read_ack()) ++result.acknowledged;
  } else {
    const timespec pause{static_cast<time_t>(delay.count() / 1000000),
                         static_cast<long>(delay.count() % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  // Acknowledgements written before the kill count too.
  while (read_ack()) ++result.acknowledged;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.finished = WIFEXITED(status);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  return result;
}

// Removes a folder and everything in it when it goes.
struct RemovedAfterwards {
  std::string folder;
  ~RemovedAfterwards() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

TEST(SettingsStoreKillTest, AcknowledgedWritesSurviveSigkill) {
  std::string pattern = testing::TempDir() + "vork-store-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const RemovedAfterwards cleanup{pattern};
  const std::string path = pattern + "/settings.db";

  // Kill points: after a spread of acknowledgement counts, then at random moments (some while
  // the child is still opening the store).
  std::vector<int> kill_after;
  for (int i = 0; i < 24; ++i) kill_after.push_back(i * (kWritesPerChild - 1) / 23);
  std::mt19937 random(20240611);
  const auto started = std::chrono::steady_clock::now();

  std::vector<Round> rounds;
  const int random_rounds = 12;
  const int total_rounds = static_cast<int>(kill_after.size()) + random_rounds;
  std::chrono::microseconds full_run{20000};
  for (int round = 0; round < total_rounds; ++round) {
    const bool by_count = round < static_cast<int>(kill_after.size());
    const auto delay =
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, full_run.count())(random));
    const auto round_start = std::chrono::steady_clock::now();
    rounds.push_back(RunRound(path, round, by_count ? kill_after[round] : -1, delay));
    if (by_count && kill_after[round] == kill_after.back()) {
      full_run = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - round_start);
    }

    // Every other round, look at the file as the kill left it; in the others the next child
    // opens it as the kill left it.
    if (round % 2 == 1 || round == total_rounds - 1) {
      ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
      testing::internal::CaptureStderr();
      auto store = OpenSettingsStore(path);
      const std::string errors = testing::internal::GetCapturedStderr();
      ASSERT_EQ(errors, "") << "round " << round;
      for (int r = 0; r <= round; ++r) {
        // Every acknowledged write is there; at most one more write may have completed.
        const State actual = StateInStore(*store, r);
        const State acked = StateAfter(rounds[r].acknowledged);
        const State one_more = StateAfter(rounds[r].acknowledged + 1);
        EXPECT_TRUE(actual == acked || actual == one_more)
            << "round " << r << " (checked after round " << round << "): " << rounds[r].acknowledged
            << " writes acknowledged, store has " << Describe(actual);
      }
    }
  }
  std::string spread;
  for (const Round& round : rounds) spread += " " + std::to_string(round.acknowledged);
  int killed_midway = 0;
  for (const Round& round : rounds) killed_midway += round.acknowledged < kWritesPerChild;
  EXPECT_GE(killed_midway, 20);
  std::printf(
      "[          ] %d rounds (%d killed before the last write) in %.1f s; writes "
      "acknowledged per round:%s\n",
      total_rounds, killed_midway,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
      spread.c_str());
}

}  // namespace
}  // namespace vork
