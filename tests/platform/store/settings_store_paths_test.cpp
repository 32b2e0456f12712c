// Whatever a store path names that is not the game's own is left exactly as it was: the game
// says so in one line and keeps its settings in memory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/settings_store.h"
#include "platform/store/store_test_support.h"

namespace vork {
namespace {

using store_test::CapturingStderr;
using store_test::GarbageBytes;
using store_test::Lines;
using store_test::MakeDatabase;
using store_test::MakeSocket;
using store_test::SnapshotOf;
using store_test::TempFolder;
using store_test::WriteFile;
using ::testing::HasSubstr;

// Something at `path` that is not the game's; `what` is what the message must call it.
struct PathCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits alone, as GoogleTest demands.
  const char* name;
  // Matched as a substring of the message, starting at the opening parenthesis. Three entries
  // leave out the closing one, so whatever detail follows there is not pinned down.
  const char* what;
  bool needs_root;  // a device node can only be made by root
  // A plain function pointer, which works because none of the lambdas in the table captures
  // anything. System calls made in them go unchecked; the test looks afterwards for an entry at
  // the path instead.
  void (*make)(const std::string& path);
};

// Two cases add one foreign trait each to these tables, an extra table or a user_version, so that
// trait alone must be enough to have the file refused.
constexpr const char* kStoreTables =
    "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE floats(key TEXT PRIMARY KEY NOT NULL, value REAL);";

// The thing at the end of a symbolic link, beside it.
std::string Beside(const std::string& path, const char* name) {
  // With "/tmp/t/settings.db" and "real" this gives "/tmp/t/real". Without a slash, rfind gives
  // npos, adding 1 wraps to 0, and the result is the bare name.
  return path.substr(0, path.rfind('/') + 1) + name;
}

// Each entry becomes one test. The make functions run in a fresh folder where nothing is at the
// path yet.
const PathCase kCases[] = {
    {"EmptyFolder", "(a folder)", false, [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
    {"FolderWithFiles", "(a folder)", false,
     [](const std::string& p) {
       ::mkdir(p.c_str(), 0755);
       ::mkdir((p + "/inner").c_str(), 0700);
       WriteFile(p + "/inner/notes.txt", "keep me");
       // A file with the store's usual name inside the folder changes nothing: the path itself
       // still names a folder, and the message is the same as for an empty one.
       WriteFile(p + "/settings.db", "");
     }},
    {"Fifo", "(a FIFO)", false, [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
    {"Socket", "(a socket)", false, [](const std::string& p) { MakeSocket(p); }},
    {"CharacterDevice", "(a character device)", true,
     [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); }},
    {"BlockDevice", "(a block device)", true,
     [](const std::string& p) { ::mknod(p.c_str(), S_IFBLK | 0600, makedev(7, 250)); }},
    {"TextFile", "(a file that is not an SQLite database)", false,
     [](const std::string& p) { WriteFile(p, "volume = 80\nfullscreen = yes\n"); }},
    {"BinaryFile", "(a file that is not an SQLite database)", false,
     [](const std::string& p) { WriteFile(p, GarbageBytes(5000, 7)); }},
    {"HalfAnSqliteHeader", "(a file that is not an SQLite database)", false,
     [](const std::string& p) { WriteFile(p, "SQLite for"); }},
    {"OtherDatabase", "(another program's SQLite database: table 'notes')", false,
     [](const std::string& p) {
       MakeDatabase(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hello');");
     }},
    {"OtherDatabaseWithAnIntsTable", "(another program's SQLite database: table 'ints' has other",
     false,
     [](const std::string& p) {
       // The table has a name the store uses but different columns, so a check of table names
       // alone would wrongly accept this file.
       MakeDatabase(p, "CREATE TABLE ints(a, b, c); INSERT INTO ints VALUES(1, 2, 3);");
     }},
    {"StoreTablesAndOneMore", "(another program's SQLite database: table 'extra')", false,
     [](const std::string& p) {
       // Finding both store tables is not enough; one table too many makes the file someone
       // else's.
       MakeDatabase(p, std::string(kStoreTables) + "CREATE TABLE extra(x);");
     }},
    {"StoreTablesWithAVersion", "(another program's SQLite database: user_version 3)", false,
     [](const std::string& p) {
       MakeDatabase(p, std::string(kStoreTables) + "PRAGMA user_version=3;");
     }},
    {"EmptyDatabaseOfAnApplication", "(another program's SQLite database: application_id 1234)",
     false, [](const std::string& p) { MakeDatabase(p, "PRAGMA application_id=1234;"); }},
    {"OtherDatabaseOnlyInItsLog", "(another program's SQLite database: table 'notes')", false,
     [](const std::string& p) {
       // The message must still name 'notes', so the log has to be taken into account before the
       // file is judged.
       MakeDatabase(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hello');",
                    /*log_only=*/true);
     }},
    {"LinkToAFolder", "(a symbolic link to a folder)", false,
     [](const std::string& p) {
       ::mkdir(Beside(p, "real").c_str(), 0755);
       ::symlink("real", p.c_str());
     }},
    {"LinkToAFifo", "(a symbolic link to a FIFO)", false,
     [](const std::string& p) {
       ::mkfifo(Beside(p, "real").c_str(), 0644);
       ::symlink("real", p.c_str());
     }},
    {"LinkToASocket", "(a symbolic link to a socket)", false,
     [](const std::string& p) {
       // The link holds the bare name "real", which is resolved from the link's own folder. It
       // therefore works wherever the temporary folder lies.
       MakeSocket(Beside(p, "real"));
       ::symlink("real", p.c_str());
     }},
    {"LinkToADevice", "(a symbolic link to a character device)", true,
     [](const std::string& p) {
       ::mknod(Beside(p, "real").c_str(), S_IFCHR | 0666, makedev(1, 3));
       ::symlink(Beside(p, "real").c_str(), p.c_str());
     }},
    {"LinkToATextFile", "(a symbolic link to a file that is not an SQLite database)", false,
     [](const std::string& p) {
       WriteFile(Beside(p, "real"), "not settings");
       ::symlink("real", p.c_str());
     }},
    {"LinkToAnotherDatabase", "(a symbolic link to another program's SQLite database", false,
     [](const std::string& p) {
       // The file behind the link is judged like one at the path itself; the expected text stops
       // before the detail about the table.
       MakeDatabase(Beside(p, "real"), "CREATE TABLE notes(body TEXT);");
       ::symlink("real", p.c_str());
     }},
    {"LinkToNothing", "(a symbolic link that leads nowhere)", false,
     [](const std::string& p) { ::symlink("not-there", p.c_str()); }},
    {"LinkToItself", "(a symbolic link that cannot be followed", false,
     [](const std::string& p) { ::symlink("settings.db", p.c_str()); }},
};

// Holds no state: every case builds its own TempFolder in the test body, so cases cannot affect
// one another.
class StorePathTest : public ::testing::TestWithParam<PathCase> {};

// Takes a snapshot of the folder, opens and uses a store on the foreign path, closes it and
// compares snapshots. For the Fifo case the message must contain "is not the game's (a FIFO)",
// both values must read back, and the folder must be unchanged.
TEST_P(StorePathTest, IsLeftAsItWasAndTheGameGoesOnInMemory) {
  const PathCase& c = GetParam();
  if (c.needs_root && ::geteuid() != 0) GTEST_SKIP() << "only root can make a device node";
  TempFolder folder;
  const std::string path = folder / "settings.db";
  c.make(path);
  // A failed assertion inside a helper ends that helper only, so the test has to look for recorded
  // failures itself before going on.
  ASSERT_FALSE(testing::Test::HasFailure());
  const store_test::Snapshot before = SnapshotOf(folder.path());
  // Guards against a make function whose system call failed quietly. With nothing at the path, the
  // test would be about a new store and not about a foreign file.
  ASSERT_TRUE(before.count("/settings.db")) << "the case made nothing at the path";

  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] {
    store = OpenSettingsStore(path);
    // The writes happen inside the capture so that a second message, printed on writing, would
    // break the count of one line below.
    store->SetInt("TopScore1", 12);
    store->SetFloat("VolumeT", 0.25f);
  });
  EXPECT_EQ(store->GetInt("TopScore1"), 12);
  EXPECT_EQ(store->GetFloat("VolumeT"), 0.25f);
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr("settings store '" + path + "' is not the game's " + c.what));
  EXPECT_THAT(errors, HasSubstr("it is left as it is and settings are kept in memory only"));
  // Closing comes before the second snapshot, so anything written or removed on closing would show
  // up as well.
  store.reset();
  EXPECT_EQ(SnapshotOf(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StorePathTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StorePathMessageTest, ControlBytesInThePathAreShownEscapedOnOneLine) {
  TempFolder folder;
  // The hex escape ends at "[", which is no hex digit, so the name holds the single byte 0x1B
  // followed by the text "[31m".
  const std::string path = folder / "odd\nname\x1b[31m";
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  const std::string errors = CapturingStderr([&] { OpenSettingsStore(path)->SetInt("A", 1); });
  // A raw newline from the path would split the message in two and make this count 2.
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr("settings store '" + folder.path() +
                                "/odd\\x0Aname\\x1B[31m' is not the game's (a folder)"));
}

// ---------------------------------------------------------------------------------------------
// Files with an unfinished write beside them

// The tables the main file alone holds, read without looking at the log or journal beside it.
std::string TablesInMainFile(const std::string& path) {
  // With immutable=1 SQLite takes no locks and ignores a log or journal. Each name is followed by
  // a space, as in "floats ints ". A failed open or prepare gives the same empty result as a file
  // without tables.
  sqlite3* db = nullptr;
  std::string tables;
  if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1,
                       &stmt, nullptr);
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      tables += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      tables += " ";
    }
    sqlite3_finalize(stmt);
  }
  // A failed open can still leave a handle to release, so the close stands outside the success
  // branch; closing a null handle does nothing.
  sqlite3_close(db);
  return tables;
}

// A rollback journal beside `path` that would bring the database back to `pages` pages: what a
// write killed half-way leaves.
void WriteHotJournal(const std::string& path, unsigned char pages) {
  // One sector of zeros, with a few fields filled in below. No page records follow the header, so
  // undoing this write restores no content and merely sets the file's length.
  std::string header(512, '\0');
  const unsigned char magic[] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
  for (std::size_t i = 0; i < sizeof magic; ++i) header[i] = static_cast<char>(magic[i]);
  // This is the lowest byte of the field in bytes 16 to 19, so 3 is stored as 00 00 00 03.
  header[19] = static_cast<char>(pages);  // The original size (pages), big-endian.
  // Bytes 20 to 23 become 00 00 02 00, which is 2 * 256 = 512.
  header[22] = 2;                         // Sector size 512.
  // Bytes 24 to 27 become 00 00 10 00, which is 4096. It has to agree with the page_size the test
  // gives its database.
  header[26] = 0x10;                      // Page size 4096.
  WriteFile(path + "-journal", header);
}

TEST(StoreUnfinishedWriteTest, TheStoresOwnLogIsReadBeforeTheFileIsJudged) {
  TempFolder folder;
  const std::string path = folder / "settings.db";
  // A run killed before the store's log was ever copied into its file.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Releasing the pointer means the store is never destroyed, so no orderly close can copy the
    // log into the main file before the process ends.
    auto store = OpenSettingsStore(path).release();
    store->SetInt("TopScore2", 31);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // These two checks prove the starting point: the main file has no tables and the log exists.
  // Otherwise the reopening below would show nothing about reading the log.
  ASSERT_EQ(TablesInMainFile(path), "");
  ASSERT_TRUE(std::filesystem::exists(path + "-wal"));

  std::unique_ptr<SettingsStore> store;
  const std::string errors = CapturingStderr([&] { store = OpenSettingsStore(path); });
  EXPECT_EQ(errors, "");
  EXPECT_EQ(store->GetInt("TopScore2"), 31);
}

TEST(StoreUnfinishedWriteTest, AJournalDecidesWhetherAFileWithoutTablesIsTheStores) {
  // Both files look alike, a database without tables; the page count in the journal alone tells
  // them apart. Undoing to 0 pages leaves an empty file, which the store may use, while 3 pages
  // mean that a database was there before.
  struct Case {
    const char* name;
    unsigned char pages;  // what undoing the write would bring the file back to
    bool own;             // whether the store opens it
  };
  const Case cases[] = {
      {"an empty file being made into a database", 0, true},
      {"another program's database half-way through a write", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "settings.db";
    // VACUUM makes SQLite write the database out although it has no tables.
    MakeDatabase(path, "PRAGMA page_size=4096; VACUUM;");
    ASSERT_EQ(TablesInMainFile(path), "");
    WriteHotJournal(path, c.pages);
    // Taken after the journal is written, so in the refused case the journal too must survive
    // untouched and not be rolled back.
    const store_test::Snapshot before = SnapshotOf(folder.path());

    std::unique_ptr<SettingsStore> store;
    const std::string errors = CapturingStderr([&] {
      store = OpenSettingsStore(path);
      store->SetInt("TopScore0", 4);
    });
    store.reset();
    if (c.own) {
      EXPECT_EQ(errors, "");
      EXPECT_EQ(OpenSettingsStore(path)->GetInt("TopScore0"), 4);
    } else {
      EXPECT_THAT(errors, HasSubstr("settings store '" + path +
                                    "' is not the game's (an SQLite "
                                    "database with another program's unfinished write beside it)"));
      EXPECT_EQ(SnapshotOf(folder.path()), before);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The store's own file behind a symbolic link

TEST(StoreThroughALinkTest, TheStoreBehindALinkIsOpenedAndALinkStaysALink) {
  TempFolder folder;
  const std::string real = folder / "real.db";
  const std::string link = folder / "settings.db";
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // the link to it is made.
  OpenSettingsStore(real)->SetInt("TopScore0", 5);
  ASSERT_EQ(::symlink("real.db", link.c_str()), 0);

  const std::string errors = CapturingStderr([&] {
    auto store = OpenSettingsStore(link);
    EXPECT_EQ(store->GetInt("TopScore0"), 5);
    store->SetInt("TopScore1", 6);
  });
  EXPECT_EQ(errors, "");
  // is_symlink looks at the link itself, so this would fail if the store had put a regular file in
  // its place.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(OpenSettingsStore(real)->GetInt("TopScore1"), 6);
}

TEST(StoreThroughALinkTest, ABrokenStoreBehindALinkIsMovedAsideWhereItIs) {
  TempFolder folder;
  const std::string real = folder / "real.db";
  const std::string link = folder / "settings.db";
  // The SQLite header is what makes this a broken database to be moved aside; without it the file
  // would count as foreign and be left alone.
  const std::string broken = store_test::SqliteHeader() + GarbageBytes(3000, 9);
  WriteFile(real, broken);
  ASSERT_EQ(::symlink("real.db", link.c_str()), 0);

  const std::string errors = CapturingStderr([&] { OpenSettingsStore(link)->SetInt("A", 1); });
  ASSERT_EQ(Lines(errors).size(), 1u) << errors;
  EXPECT_THAT(errors, HasSubstr("settings store '" + link + "' is not a usable database"));
  // The message names the store by its link, but the new name is built from the target, so the
  // broken file stays in the target's folder.
  EXPECT_THAT(errors, HasSubstr("moved it to '" + real + ".corrupt-"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(OpenSettingsStore(link)->GetInt("A"), 1);
  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    // rfind with position 0 can match at the start only, which makes this a prefix test.
    if (entry.path().filename().string().rfind("real.db.corrupt-", 0) != 0) continue;
    ++asides;
    EXPECT_TRUE(store_test::FileHolds(entry.path().string(), broken));
  }
  EXPECT_EQ(asides, 1);
}

}  // namespace
}  // namespace vork
