/*
 * Tests the settings stores, in memory and on SQLite, through their public calls, and checks the
 * files they leave with a separate raw connection. Most SQLite tests follow one path: prepare a
 * file in a temporary folder, open a store while standard error is captured, write, close, then
 * reopen or inspect. The order matters, since a store has to be closed before its file is examined
 * or replaced. Unusable databases must be moved aside, and storage that cannot be written must
 * give one message and a store that goes on in memory. Permission tests run in a forked child
 * without root's powers, which reports back through pipes.
 */
#include "platform/store/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store_test_support.h"

namespace vork {
namespace {

using store_test::CapturingStderr;
using store_test::ScopedEnv;
using store_test::FileHolds;
using store_test::GarbageBytes;
using store_test::Lines;
using store_test::RawDb;
using store_test::ReadFile;
using store_test::SqliteHeader;
using store_test::TempFolder;
using store_test::WriteFile;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Comparing bits is stricter than ==, which calls 0.0f and -0.0f equal and a NaN unequal to
// itself.
std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// ---------------------------------------------------------------------------------------------
// MemoryStore

TEST(MemoryStoreTest, RoundTripsFallbacksAndOverwrites) {
  MemoryStore store;
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);

  store.SetInt("volume", 80);
  // The same key now holds an int and a float; neither may replace the other.
  store.SetFloat("volume", 0.75f);
  EXPECT_EQ(store.GetInt("volume", -1), 80);
  EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.75f);

  // Overwriting the int has to leave the float at 0.75, and the lowest 32-bit value must survive
  // unchanged.
  store.SetInt("volume", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("volume"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetFloat("volume"), 0.75f);
  EXPECT_EQ(store.GetInt("other", 3), 3);
}

// ---------------------------------------------------------------------------------------------
// The SQLite store: values

TEST(SqliteStoreTest, RoundTripsAndReopens) {
  TempFolder folder;
  // Parent folders that do not exist yet are created.
  const std::string path = folder / "nested/deeper/settings.db";
  const std::string errors = CapturingStderr([&] {
    {
      // The inner scope closes this store before the path is opened again, so the later reads come
      // from the file and not from the first store's state.
      auto store = OpenSettingsStore(path);
      // An ASSERT in a lambda leaves the lambda only, but the failure is recorded and the test
      // fails all the same.
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->GetInt("absent"), 0);
      EXPECT_EQ(store->GetInt("absent", 42), 42);
      EXPECT_EQ(store->GetFloat("absent"), 0.0f);
      EXPECT_EQ(store->GetFloat("absent", -1.5f), -1.5f);

      store->SetInt("width", 1920);
      store->SetInt("height", 1080);
      store->SetInt("min", std::numeric_limits<std::int32_t>::min());
      store->SetInt("max", std::numeric_limits<std::int32_t>::max());
      store->SetFloat("gamma", 2.2f);
      EXPECT_EQ(store->GetInt("width"), 1920);
      EXPECT_EQ(store->GetFloat("gamma"), 2.2f);

      // Overwriting must update the row in place; the raw count of rows further down would
      // otherwise be too high.
      store->SetInt("width", 1280);  // Overwrite.
      store->SetFloat("gamma", 1.8f);
      EXPECT_EQ(store->GetInt("width"), 1280);
      EXPECT_EQ(store->GetFloat("gamma"), 1.8f);
    }
    auto reopened = OpenSettingsStore(path);
    EXPECT_EQ(reopened->GetInt("width"), 1280);
    EXPECT_EQ(reopened->GetInt("height"), 1080);
    EXPECT_EQ(reopened->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reopened->GetFloat("gamma"), 1.8f);
    EXPECT_EQ(reopened->GetInt("absent", 9), 9);
  });
  EXPECT_EQ(errors, "");

  // Both stores are gone by now, so this connection sees what was really left in the file.
  RawDb raw(path);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT value FROM ints WHERE key = 'width'"), "1280");
  // The four are width, height, min and max. Reading "absent" with a fallback must not have stored
  // it, and writing width twice must not have added a row.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM ints"), "4");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM floats"), "1");
}

TEST(SqliteStoreTest, IntsAndFloatsAreSeparateNamespaces) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    auto store = OpenSettingsStore(path);
    store->SetInt("shared", 7);
    // The int written under this key must not be found by a float read, so the fallback comes
    // back.
    EXPECT_EQ(store->GetFloat("shared", -1.0f), -1.0f);
    store->SetFloat("shared", 0.5f);
    EXPECT_EQ(store->GetInt("shared"), 7);
    EXPECT_EQ(store->GetFloat("shared"), 0.5f);
    store->SetInt("only-int", 1);
    store->SetFloat("only-float", 1.0f);
  }
  auto store = OpenSettingsStore(path);
  EXPECT_EQ(store->GetInt("shared"), 7);
  EXPECT_EQ(store->GetFloat("shared"), 0.5f);
  // A key present in one table alone gives the fallback from the other, also after reopening.
  EXPECT_EQ(store->GetFloat("only-int", -2.0f), -2.0f);
  EXPECT_EQ(store->GetInt("only-float", -2), -2);
}

TEST(SqliteStoreTest, KeysAreDataNotSql) {
  // Keys that would do harm if pasted into SQL, look like parameters or format codes, or differ in
  // one small way: "a" with and without a trailing NUL, "key" and "KEY". The checks on the raw
  // file refer to positions in this list, so new keys belong at the end.
  const std::vector<std::string> keys = {
      "x'); DROP TABLE ints;--",
      "x\"); DROP TABLE floats;--",
      "'",
      "''",
      "a;b;c",
      "  leading and trailing spaces  ",
      "",
      "?1",
      ":name",
      "%s%n%d",
      "line\nbreak\ttab",
      "schlüssel 鍵 🎮 ключ",
      std::string("nul\0inside", 10),
      std::string("a\0", 2),
      "a",
      "key",
      "KEY",
  };
  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    auto store = OpenSettingsStore(path);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Each position gets its own value, such as 110 for position 11, so two keys that were mixed
      // up would show.
      store->SetInt(keys[i], static_cast<std::int32_t>(i) * 10);
      store->SetFloat(keys[i], static_cast<float>(i) + 0.5f);
    }
    // A separate loop after all the writes, so that a key overwritten by a later, similar one is
    // noticed.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<std::int32_t>(i) * 10) << i;
    }
  }
  auto store = OpenSettingsStore(path);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<std::int32_t>(i) * 10) << "key " << i;
    EXPECT_EQ(store->GetFloat(keys[i], -1.0f), static_cast<float>(i) + 0.5f) << "key " << i;
  }
  // "x" is just the start of the first two keys; finding a value here would mean that a key had
  // been cut short.
  EXPECT_EQ(store->GetInt("x", -1), -1);
  store.reset();

  RawDb raw(path);
  // Both tables are still there and no other has appeared, so the DROP TABLE texts were never run.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "2");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM ints"), std::to_string(keys.size()));
  EXPECT_EQ(raw.Text("SELECT count(*) FROM floats"), std::to_string(keys.size()));
  // Each key is stored exactly as given.
  EXPECT_EQ(raw.Text("SELECT value FROM ints WHERE key = ?1", keys[0]), "0");
  EXPECT_EQ(raw.Text("SELECT value FROM ints WHERE key = ?1", keys[11]), "110");
  // Value 120 belongs to position 12, the key with a NUL inside: 3 + 1 + 6 = 10 bytes. The cast is
  // needed because length() of a text stops at the first NUL and would give 3.
  EXPECT_EQ(raw.Text("SELECT length(CAST(key AS BLOB)) FROM ints WHERE value = 120"), "10");
}

TEST(SqliteStoreTest, EmptyViewIsTheEmptyKey) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  const std::string errors = CapturingStderr([&] {
    auto store = OpenSettingsStore(path);
    // A default string_view has a null data pointer. Handed to SQLite as it is, that would bind
    // NULL and not an empty text, so the store has to treat the two views alike.
    store->SetInt(std::string_view(), 3);
    store->SetFloat(std::string_view(), 4.0f);
    store->SetInt("after", 1);
  });
  EXPECT_EQ(errors, "");
  auto store = OpenSettingsStore(path);
  EXPECT_EQ(store->GetInt(""), 3);
  EXPECT_EQ(store->GetFloat(std::string_view()), 4.0f);
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(SqliteStoreTest, FloatsReadBackBitExactly) {
  // The keys f0, f1 and so on are positions in this list, and the raw checks at the end rely on
  // f0, f2, f3, f4 and f25. A value inserted early would shift them.
  std::vector<float> values = {
      0.1f,
      -0.1f,
      0.0f,
      -0.0f,
      1.0f,
      -1.0f,
      3.0f,
      1e-38f,
      -1e-38f,
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::epsilon(),
      16777216.0f,
      16777218.0f,
      1e18f,
      -1e18f,
      9.223372e18f,   // 2^63: one past the 64-bit integers.
      -9.223372e18f,  // -2^63
      3.4e38f,
      1.0f / 3.0f,
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      std::bit_cast<float>(std::uint32_t{0x7FC00001}),  // NaN with a payload.
      std::bit_cast<float>(std::uint32_t{0xFFA00000}),  // Negative signalling NaN.
  };
  // The fixed seed gives the same 300 bit patterns on every run, so a failure can be repeated. Any
  // 32 bits are allowed, NaNs and subnormals included.
  std::mt19937 random(1234);
  for (int i = 0; i < 300; ++i) values.push_back(std::bit_cast<float>(std::uint32_t(random())));

  TempFolder folder;
  const std::string path = folder / "settings.db";
  {
    auto store = OpenSettingsStore(path);
    for (std::size_t i = 0; i < values.size(); ++i) {
      store->SetFloat("f" + std::to_string(i), values[i]);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(Bits(store->GetFloat("f" + std::to_string(i))), Bits(values[i])) << i;
    }
  }
  auto store = OpenSettingsStore(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The unusual fallback makes a missing row visible: its bits would differ from the expected
    // ones, whereas the default 0.0f would hide the loss of a stored zero.
    EXPECT_EQ(Bits(store->GetFloat("f" + std::to_string(i), 12345.0f)), Bits(values[i]))
        << "value " << i << " (" << values[i] << ")";
  }
  store.reset();

  // Ordinary values are plain REALs in the file.
  RawDb raw(path);
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM floats WHERE key = 'f0'"), "real");
  // Widened to a double, 0.1f is about 0.10000000149, so the comparison with 0.1 gives 0. A 1
  // would mean that the value had been rounded through decimal text.
  EXPECT_EQ(raw.Text("SELECT value = 0.1 FROM floats WHERE key = 'f0'"), "0");  // 0.1f, not 0.1
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM floats WHERE key = 'f2'"), "real");
  // The text "1.0" shows a REAL; an integer would read "1".
  EXPECT_EQ(raw.Text("SELECT value FROM floats WHERE key = 'f4'"), "1.0");
  // Negative zero and NaN cannot be REALs; they are kept as their bits.
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM floats WHERE key = 'f3'"), "blob");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM floats WHERE key = 'f25'"), "blob");
}

// ---------------------------------------------------------------------------------------------
// The SQLite store: files that are not usable databases

// The moved-aside name in a message: "<path>.corrupt-<unix time>[-<counter>]".
std::string AsideNameIn(const std::string& message, const std::string& path) {
  // The path is going into a regular expression, so its special characters get a backslash:
  // "settings.db" becomes "settings\.db", and the dot then matches a dot alone.
  std::string escaped;
  for (const char c : path) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  std::smatch match;
  const std::regex pattern(escaped + R"(\.corrupt-\d+(-\d+)?)");
  // The counter is optional but taken when present, so "settings.db.corrupt-1700000000-1" is
  // returned whole. No match gives an empty string, which callers check before using the name.
  return std::regex_search(message, match, pattern) ? match.str() : "";
}

TEST(SqliteStoreTest, BrokenDatabaseIsMovedAsideWithItsCompanions) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // An SQLite header, then nothing that makes sense.
  const std::string garbage = SqliteHeader() + GarbageBytes(10000, 1);
  // A log and shared-memory file left behind would end up beside the fresh database, which they do
  // not belong to, so they have to move along.
  const std::string wal = GarbageBytes(3000, 2);
  const std::string shm = GarbageBytes(32768, 3);
  WriteFile(path, garbage);
  WriteFile(path + "-wal", wal);
  WriteFile(path + "-shm", shm);

  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr(path));
  const std::string aside = AsideNameIn(errors, path);
  ASSERT_NE(aside, "") << errors;
  EXPECT_TRUE(FileHolds(aside, garbage));
  // The companions keep their suffix after the new name, so the set still belongs together:
  // "<aside>-wal" goes with "<aside>".
  EXPECT_TRUE(FileHolds(aside + "-wal", wal));
  EXPECT_TRUE(FileHolds(aside + "-shm", shm));

  // A fresh store is in its place.
  EXPECT_EQ(store->GetInt("anything", -1), -1);
  store->SetInt("after", 5);
  store.reset();
  // Silence on the second opening shows that the fresh store was sound and was not moved aside in
  // its turn.
  const std::string errors_again = CapturingStderr([&] { store = OpenSettingsStore(path); });
  EXPECT_EQ(errors_again, "");
  EXPECT_EQ(store->GetInt("after"), 5);
  store.reset();
  EXPECT_TRUE(FileHolds(aside, garbage));
  EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
}

TEST(SqliteStoreTest, TakenAsideNamesGetACounterAndAreKept) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // Whatever second the store opens in, `<path>.corrupt-<time>` is taken already.
  const auto now = static_cast<long long>(std::time(nullptr));
  // Takes the names for five seconds, from now to now + 4, so the test holds as long as the store
  // opens within that time.
  for (long long t = now; t < now + 5; ++t) {
    WriteFile(path + ".corrupt-" + std::to_string(t), "older " + std::to_string(t));
  }
  const std::string garbage = SqliteHeader() +
                              "and then not a database at all, but long enough for a header!!!"
                              "................................................................";
  WriteFile(path, garbage);
  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
  const std::string aside = AsideNameIn(errors, path);
  ASSERT_NE(aside, "") << errors;
  // The plain name is taken for every second in the window, so the first counter has to be used.
  EXPECT_THAT(aside, testing::EndsWith("-1"));
  EXPECT_TRUE(FileHolds(aside, garbage));
  for (long long t = now; t < now + 5; ++t) {
    // Each older file contains its own time, so one that was overwritten or swapped would be
    // noticed.
    EXPECT_EQ(ReadFile(path + ".corrupt-" + std::to_string(t)), "older " + std::to_string(t));
  }

  // A second broken file in the same second takes the next counter.
  store.reset();
  // The extra "2" makes the contents differ, so the two moved files cannot be mistaken for each
  // other.
  WriteFile(path, garbage + "2");
  const std::string errors2 = CapturingStderr([&] { store = OpenSettingsStore(path); });
  const std::string aside2 = AsideNameIn(errors2, path);
  ASSERT_NE(aside2, "") << errors2;
  // Only inequality is checked, because the clock may have reached the next second, where the
  // counter starts again.
  EXPECT_NE(aside2, aside);
  EXPECT_TRUE(FileHolds(aside2, garbage + "2"));
  EXPECT_TRUE(FileHolds(aside, garbage));
}

// Writes a store with enough values to fill several pages and closes it.
void FillStore(const std::string& path) {
  // The store is destroyed on return, so callers may cut or read the file straight away.
  auto store = OpenSettingsStore(path);
  for (int i = 0; i < 400; ++i) {
    store->SetInt("some rather long key to fill the pages " + std::to_string(i), i);
  }
}

TEST(SqliteStoreTest, TruncatedDatabaseIsMovedAside) {
  // Two amounts of loss, half of the file and about a tenth; each gets a folder of its own.
  for (const double fraction : {0.5, 0.9}) {
    SCOPED_TRACE(fraction);
    TempFolder folder;
    const std::string path = folder / "settings.db";
    FillStore(path);
    ASSERT_FALSE(fs::exists(path + "-wal"));  // Everything is in the main file.
    const auto size = fs::file_size(path);
    // Makes sure that the file has more than five pages, so that both cuts really remove some and
    // leave some.
    ASSERT_GT(size, 5 * 4096u);
    // The division and multiplication round down to whole 4096-byte pages. Of 12 pages, 49152
    // bytes, the fraction 0.9 gives 44236, which becomes 40960 or 10 pages. The missing pages are
    // then the only damage, with no page cut in the middle.
    fs::resize_file(
        path, static_cast<std::uintmax_t>(static_cast<double>(size) * fraction) / 4096 * 4096);
    const std::string truncated = ReadFile(path);

    std::unique_ptr<SettingsStore> store;
    const std::string errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
    ASSERT_EQ(Lines(errors).size(), 1u) << errors;
    EXPECT_THAT(errors, HasSubstr(path));
    const std::string aside = AsideNameIn(errors, path);
    ASSERT_NE(aside, "") << errors;
    EXPECT_TRUE(FileHolds(aside, truncated));
    // The fallback shows that the new store starts empty; nothing is salvaged from the truncated
    // file.
    EXPECT_EQ(store->GetInt("some rather long key to fill the pages 0", -1), -1);
    store->SetInt("fresh", 1);
    store.reset();
    EXPECT_EQ(RawDb(path).Text("SELECT value FROM ints WHERE key = 'fresh'"), "1");
  }
}

TEST(SqliteStoreTest, DatabaseCutInsideItsHeaderIsMovedAside) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  FillStore(path);
  // 50 bytes is less than SQLite's 100-byte header but still includes the text that identifies the
  // format. The file therefore counts as a broken database and is moved aside.
  fs::resize_file(path, 50);
  const std::string truncated = ReadFile(path);
  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
  const std::string aside = AsideNameIn(errors, path);
  ASSERT_NE(aside, "") << errors;
  EXPECT_TRUE(FileHolds(aside, truncated));
  store->SetInt("fresh", 1);
  EXPECT_EQ(store->GetInt("fresh"), 1);
}

TEST(SqliteStoreTest, EmptyFileIsAnEmptyDatabase) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // SQLite treats a file of zero bytes as a database without tables, so the store must use it in
  // place, with no message and no moved-aside copy.
  WriteFile(path, "");
  const std::string errors = CapturingStderr([&] {
    auto store = OpenSettingsStore(path);
    store->SetInt("a", 1);
  });
  EXPECT_EQ(errors, "");
  EXPECT_EQ(RawDb(path).Text("SELECT value FROM ints WHERE key = 'a'"), "1");
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_THAT(entry.path().string(), Not(HasSubstr("corrupt")));
  }
}

// ---------------------------------------------------------------------------------------------
// The SQLite store: nothing can be written

// Uses a store that cannot be written: every value must still read back, and standard error
// must get exactly one line, naming `path`.
void ExpectMemoryOnly(const std::string& path) {
  // Declared outside the capture so that the store outlives it; the whole use below runs inside,
  // where a message for every failed write would raise the count above one.
  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] {
    store = OpenSettingsStore(path);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 20; ++i) {
      store->SetInt("int " + std::to_string(i), i);
      store->SetFloat("float " + std::to_string(i), static_cast<float>(i) / 4.0f);
    }
    // Overwrites one int in the middle. The loop below expects -3 for it alone and an unchanged
    // float at the same number.
    store->SetInt("int 3", -3);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(store->GetInt("int " + std::to_string(i)), i == 3 ? -3 : i);
      EXPECT_EQ(store->GetFloat("float " + std::to_string(i)), static_cast<float>(i) / 4.0f);
    }
    EXPECT_EQ(store->GetInt("absent", 11), 11);
  });
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr(path));
  EXPECT_THAT(errors, HasSubstr("memory"));
}

TEST(SqliteStoreTest, ParentThatIsAFileMeansMemoryOnly) {
  TempFolder folder;
  WriteFile(folder / "plain-file", "not a folder");
  ExpectMemoryOnly(folder / "plain-file/settings.db");
  // Here a parent folder would have to be created below a plain file, so this also covers failure
  // to make the folder, not just the file.
  ExpectMemoryOnly(folder / "plain-file/more/settings.db");
  EXPECT_TRUE(FileHolds(folder / "plain-file", "not a folder"));
}

TEST(SqliteStoreTest, UncreatableFileMeansMemoryOnly) {
  // Nobody, root included, can create files in /proc.
  ASSERT_FALSE(fs::exists("/proc/self/vork-settings.db"));
  ExpectMemoryOnly("/proc/self/vork-settings.db");
}

TEST(SqliteStoreTest, EmptyPathMeansMemoryOnly) {
  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] {
    store = OpenSettingsStore("");
    store->SetInt("a", 1);
    store->SetFloat("a", 2.0f);
  });
  EXPECT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetFloat("a"), 2.0f);
}

// The file size limit makes writes fail with an I/O error, for root too.
class FileSizeLimit {
 public:
  // Writing past the limit normally raises SIGXFSZ, which ends the process. The signal is ignored
  // before the limit is lowered, so the write returns an error instead.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Lowers the soft limit only. The hard limit stays as it was, so the destructor may raise the
    // soft one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // A copy would restore the limit and the handler a second time, possibly while another limit is
  // in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  // The limits and the handler belong to the whole process, so both old values are kept and put
  // back when the scope ends.
  rlimit old_{};
  sighandler_t old_handler_ = nullptr;
};

// Opens a healthy store, makes writing fail part-way, and expects one message, all values still
// readable, and a sound file that keeps what was written earlier.
TEST(SqliteStoreTest, WriteFailingLaterKeepsEverythingInMemory) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // Long keys make each write larger, so the log reaches the limit sooner.
  const std::string padding(600, 'p');
  std::unique_ptr<SettingsStore> store;
  std::string errors;
  {
    errors = CapturingStderr([&] {
      store = OpenSettingsStore(path);
      for (int i = 0; i < 5; ++i) store->SetInt("early " + std::to_string(i), i);
      store->SetFloat("early float", 0.25f);
    });
    EXPECT_EQ(errors, "");
    // The log must be well below the 256 KiB limit, here under 200 KiB, so that the first late
    // writes still fit and the failure comes in the middle of the loop.
    ASSERT_LT(fs::file_size(path + "-wal"), 200u * 1024);
    errors = CapturingStderr([&] {
      // Lives until the end of the lambda, so the closing and reopening further down can write
      // freely again.
      const FileSizeLimit limit(256 * 1024);
      for (int i = 0; i < 300; ++i) {
        store->SetInt("late " + std::to_string(i) + padding, i);
        store->SetFloat("late float", static_cast<float>(i));
      }
      // This key has an older value in the file; after the failure the newer one must win when it
      // is read.
      store->SetInt("early 0", 100);  // Overwrite after the failure.
    });
  }
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr(path));
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(store->GetInt("late " + std::to_string(i) + padding, -1), i);
  }
  EXPECT_EQ(store->GetFloat("late float"), 299.0f);
  EXPECT_EQ(store->GetInt("early 0"), 100);
  // Starts at 1 because "early 0" was overwritten with 100 and is checked separately.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(store->GetInt("early " + std::to_string(i), -1), i);
  EXPECT_EQ(store->GetFloat("early float"), 0.25f);
  // No further messages.
  EXPECT_EQ(CapturingStderr([&] { store->SetInt("more", 1); }), "");
  store.reset();

  // What was written before the failure is in the file, and the file is sound.
  EXPECT_EQ(RawDb(path).Text("PRAGMA integrity_check"), "ok");
  const std::string reopen_errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
  EXPECT_EQ(reopen_errors, "");
  // "early 0" is left out: its last value was set after writing had failed, so the file cannot be
  // expected to hold it.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(store->GetInt("early " + std::to_string(i), -1), i);
  EXPECT_EQ(store->GetFloat("early float"), 0.25f);
  // The first late write was made while there was still room, so it has to be in the file.
  EXPECT_EQ(store->GetInt("late 0" + padding, -1), 0);
}

// Runs `body(report_fd)` in a child process without root's powers (as nobody when the test runs
// as root). Gives the child's exit status, what it wrote to report_fd, and its standard error.
struct ChildRun {
  // The raw value from waitpid, to be read with WIFEXITED and WEXITSTATUS. The initial -1 remains
  // if the pipes cannot be made, and it does not count as a normal exit.
  int status = -1;
  std::string report;
  std::string errors;
};

// Reads until the end of the pipe, which comes when its last write end is closed. An interrupted
// read is tried again; any other error ends the loop with what has arrived so far.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  return text;
}

// A write may take part of the text only, so the loop goes on from the first byte not yet taken.
// An error other than an interruption gives up, and the parent then sees a shorter report.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put <= 0 && errno != EINTR) return;
    if (put > 0) done += static_cast<std::size_t>(put);
  }
}

// Differs from the 0 of a finished child, so callers can skip the test when root cannot be dropped
// instead of failing it.
constexpr int kNoNobody = 90;  // Exit status of a child that could not drop root.

// The body runs in a copy of the process, so changes it makes to captured variables never reach
// the test; results have to go through the report pipe. Stores opened in the body are closed when
// it returns, before the child exits.
template <typename Body>
ChildRun RunUnprivileged(Body&& body) {
  int report[2];
  int errors[2];
  if (::pipe(report) != 0 || ::pipe(errors) != 0) return {};
  // Text still in a buffer would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    ::close(errors[0]);
    ::dup2(errors[1], STDERR_FILENO);
    // The group has to change first: once the user is no longer root, the process may not change
    // its group. A test not started by root keeps its own user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(kNoNobody);
    body(report[1]);
    ::_exit(0);
  }
  ::close(report[1]);
  ::close(errors[1]);
  ChildRun run;
  // The parent's write ends are closed by now; otherwise these reads would never see the end. The
  // report is read to its end first, while the child's short standard error waits in its own pipe.
  run.report = ReadAll(report[0]);
  run.errors = ReadAll(errors[0]);
  ::close(report[0]);
  ::close(errors[0]);
  ::waitpid(pid, &run.status, 0);
  return run;
}

TEST(SqliteStoreTest, ReadOnlyFolderMeansMemoryOnly) {
  TempFolder folder;
  // The child may run as another user, who needs to read and enter this outer folder to reach the
  // one inside.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const std::string ro = folder / "read-only";
  fs::create_directories(ro);
  // An existing store, closed cleanly.
  {
    auto store = OpenSettingsStore(ro + "/existing.db");
    store->SetInt("kept", 42);
    store->SetFloat("kept", 1.5f);
  }
  fs::permissions(ro + "/existing.db",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read |
                          fs::perms::others_exec);  // 0555
  // Read after the store was closed and before any child runs, as the content the file must still
  // have at the end.
  const std::string before = ReadFile(ro + "/existing.db");
  const std::string garbage = GarbageBytes(5000, 4);
  WriteFile(ro + "/garbage.db", garbage);

  // Four situations in a folder without write permission: no file, a missing subfolder, a good
  // store, and a file that is no database.
  for (const std::string name : {"settings.db", "sub/settings.db", "existing.db", "garbage.db"}) {
    SCOPED_TRACE(name);
    const std::string path = ro + "/" + name;
    const ChildRun run = RunUnprivileged([&](int report) {
      auto store = OpenSettingsStore(path);
      // Read before anything is set, so these come from the file or are the fallbacks.
      const std::string old_values = std::to_string(store->GetInt("kept", -1)) + " " +
                                     std::to_string(store->GetFloat("kept", -1.0f));
      store->SetInt("new", 7);
      store->SetFloat("new", 0.5f);
      // Overwrites a value that may exist in the file. The child must read back 43, while the file
      // keeps its 42.
      store->SetInt("kept", 43);
      WriteAll(report, old_values + "|" + std::to_string(store->GetInt("new")) + " " +
                           std::to_string(store->GetFloat("new")) + " " +
                           std::to_string(store->GetInt("kept")));
    });
    // Comes before the check for exit status 0, which a child that could not drop root would fail.
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kNoNobody) {
      GTEST_SKIP() << "cannot run as nobody";
    }
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    const bool existing = name == "existing.db";
    // to_string prints six decimals, so the existing store reports "42 1.500000|7 0.500000 43";
    // the other three start with the fallbacks, "-1 -1.000000".
    EXPECT_EQ(run.report,
              std::string(existing ? "42 1.500000" : "-1 -1.000000") + "|7 0.500000 43");
    ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr(path));
    EXPECT_THAT(run.errors, HasSubstr("memory"));
  }
  EXPECT_TRUE(FileHolds(ro + "/existing.db", before));
  // A broken file that cannot be moved aside stays as it is.
  EXPECT_TRUE(FileHolds(ro + "/garbage.db", garbage));
  // Just existing.db and garbage.db: no subfolder, log, shared-memory file or moved-aside copy may
  // have appeared.
  EXPECT_EQ(std::distance(fs::directory_iterator(ro), fs::directory_iterator()), 2);
}

TEST(SqliteStoreTest, FileThatCannotBeReadIsLeftAlone) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);  // 0777: a fresh file could be made here.
  const std::string path = folder / "settings.db";
  {
    auto store = OpenSettingsStore(path);
    store->SetInt("kept", 42);
  }
  const std::string before = ReadFile(path);
  // With no permissions at all the file is closed even to its owner, but root could still read it,
  // hence the child without root's powers.
  fs::permissions(path, fs::perms::none);
  const ChildRun run = RunUnprivileged([&](int report) {
    auto store = OpenSettingsStore(path);
    store->SetInt("new", 7);
    WriteAll(report, std::to_string(store->GetInt("kept", -1)) + " " +
                         std::to_string(store->GetInt("new")));
  });
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kNoNobody) {
    GTEST_SKIP() << "cannot run as nobody";
  }
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  // The stored 42 cannot be read, so the fallback -1 comes back, while the new value is kept in
  // memory.
  EXPECT_EQ(run.report, "-1 7");
  ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
  EXPECT_THAT(run.errors, HasSubstr("settings store '" + path +
                                    "' cannot be written (cannot read "
                                    "it: Permission denied); settings are kept in memory only"));
  // Not moved aside: still there, as it was, and alone in its folder.
  EXPECT_TRUE(FileHolds(path, before));
  // The folder is writable, so a moved-aside copy or a fresh database would have been possible; a
  // count of 1 shows that neither was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(SqliteStoreTest, ReadOnlyFileInWritableFolderKeepsItsValues) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);  // 0777: the -shm file can be made.
  const std::string path = folder / "existing.db";
  {
    auto store = OpenSettingsStore(path);
    store->SetInt("kept", 42);
    // Negative zero is stored as its bits and not as a REAL, so this also checks that form on a
    // file that can only be read.
    store->SetFloat("kept", -0.0f);
  }
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ChildRun run = RunUnprivileged([&](int report) {
    auto store = OpenSettingsStore(path);
    // The fallback 1.0f has no sign bit, so a lost value would report 0 here; "42 1" shows that
    // both values came from the file.
    const std::string old_values = std::to_string(store->GetInt("kept", -1)) + " " +
                                   std::to_string(std::signbit(store->GetFloat("kept", 1.0f)));
    store->SetInt("kept", 43);
    WriteAll(report, old_values + "|" + std::to_string(store->GetInt("kept")));
  });
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kNoNobody) {
    GTEST_SKIP() << "cannot run as nobody";
  }
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_EQ(run.report, "42 1|43");
  ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
  EXPECT_THAT(run.errors, HasSubstr(path));
  // The child set 43 in its memory; the file must still say 42.
  EXPECT_EQ(RawDb(path).Text("SELECT value FROM ints WHERE key = 'kept'"), "42");
}

// ---------------------------------------------------------------------------------------------
// DefaultStorePath

TEST(DefaultStorePathTest, IsInTheUsersDataFolder) {
  // Both variables are changed below, so each gets its ScopedEnv before the first change.
  const ScopedEnv xdg("XDG_DATA_HOME");
  const ScopedEnv home("HOME");
  TempFolder folder;

  ::setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
  EXPECT_EQ(DefaultStorePath(), folder / "xdg/Vork/settings.db");
  // Nothing in this test created "xdg", so asking for the path must have made the folders itself.
  EXPECT_TRUE(fs::is_directory(folder / "xdg/Vork"));

  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (folder / "home").c_str(), 1);
  fs::create_directories(folder / "home");
  // Without XDG_DATA_HOME the path falls back to .local/share below HOME.
  EXPECT_EQ(DefaultStorePath(), folder / "home/.local/share/Vork/settings.db");

  // The store opens there.
  const std::string path = DefaultStorePath();
  const std::string errors = CapturingStderr([&] {
    auto store = OpenSettingsStore(path);
    store->SetInt("a", 1);
  });
  EXPECT_EQ(errors, "");
  // The path alone is not enough: after one write there has to be a real file there, with no
  // message printed.
  EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace vork
