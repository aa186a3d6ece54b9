#include "engine/save/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteKeyValueStore;

std::vector<std::string> ErrorsLogged() {
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::History()) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SqliteKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::ClearHistory(); }

    TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_F(SqliteKeyValueStoreTest, AFreshFileIsBornWithItsLayoutInWriteAheadMode) {
    {
        auto store = SqliteKeyValueStore::Open(path_);
        ASSERT_TRUE(store->IsPersistent());
        // Nothing of its making is left beside it: no journal, no file under its own name.
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"prefs.db", "prefs.db-shm", "prefs.db-wal"}));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto text = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return out;
    };
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(text("PRAGMA user_version"), "1");
    EXPECT_EQ(text("SELECT name FROM sqlite_master WHERE type = 'table'"), "saved_value");
    EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
    sqlite3_close(db);
}

TEST_F(SqliteKeyValueStoreTest, ValuesSurviveReopening) {
    {
        auto store = SqliteKeyValueStore::Open(path_);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("level", 12);
        store->SetString("purchased_car", "0+3+5");
        store->SetInt("p_ads_car_4", 2);
        store->DeleteKey("p_ads_car_4");
    }
    auto store = SqliteKeyValueStore::Open(path_);
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetString("purchased_car"), "0+3+5");
    EXPECT_FALSE(store->HasKey("p_ads_car_4"));
    EXPECT_EQ(store->All().size(), 2u);
    EXPECT_TRUE(ErrorsLogged().empty());
}

// Every write the child reported as done must be in the file after the child is killed in the
// middle of its next writes.
TEST_F(SqliteKeyValueStoreTest, AcknowledgedWritesSurviveKill) {
    constexpr int32_t kAcknowledgementsBeforeKill = 300;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child never returns into the test framework.
        close(fds[0]);
        auto store = SqliteKeyValueStore::Open(path_);
        for (int32_t i = 0; i < 1'000'000; ++i) {
            store->SetInt("count_" + std::to_string(i), i);
            store->SetString("text_" + std::to_string(i), "value " + std::to_string(i));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);

    int32_t acknowledged = -1;
    auto readAcknowledgement = [&](int timeoutMs) {
        pollfd pending{.fd = fds[0], .events = POLLIN, .revents = 0};
        if (poll(&pending, 1, timeoutMs) != 1) return false;
        int32_t value;
        if (read(fds[0], &value, sizeof value) != sizeof value) return false;
        acknowledged = value;
        return true;
    };
    // A generous guard, not a timing check: only a stuck child takes it.
    while (acknowledged + 1 < kAcknowledgementsBeforeKill && readAcknowledgement(60'000)) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Acknowledgements already in the pipe were sent before the kill.
    while (readAcknowledgement(0)) {
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_GE(acknowledged + 1, kAcknowledgementsBeforeKill);

    auto store = SqliteKeyValueStore::Open(path_);
    for (int32_t i = 0; i <= acknowledged; ++i) {
        ASSERT_EQ(store->GetInt("count_" + std::to_string(i), -1), i);
        ASSERT_EQ(store->GetString("text_" + std::to_string(i)), "value " + std::to_string(i));
    }
    EXPECT_TRUE(ErrorsLogged().empty());
}

// A batch is written whole or not at all, whenever the process is killed: the two values of
// every batch still add up after the kill.
TEST_F(SqliteKeyValueStoreTest, BatchesSurviveKillWholeOrNotAtAll) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(fds[0]);
        auto store = SqliteKeyValueStore::Open(path_);
        for (int32_t i = 1; i < 1'000'000; ++i) {
            engine::SaveBatch batch;
            batch.SetInt("coin", 1'000'000 - i).SetString("owned", std::to_string(i));
            store->Commit(batch);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);
    int32_t acknowledged = 0;
    pollfd pending{.fd = fds[0], .events = POLLIN, .revents = 0};
    // A generous guard, not a timing check: only a stuck child takes it.
    while (acknowledged < 200 && poll(&pending, 1, 60'000) == 1 &&
           read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    auto store = SqliteKeyValueStore::Open(path_);
    int32_t owned = std::stoi(store->GetString("owned", "0"));
    EXPECT_GE(owned, acknowledged);
    EXPECT_EQ(store->GetInt("coin") + owned, 1'000'000);
    EXPECT_TRUE(ErrorsLogged().empty());
}

// A valid SQLite file that is not ours.
std::string ForeignDatabase(const TempDir& dir) {
    std::string path = dir.File("foreign.db");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

// One of our files with its table's page overwritten.
std::string CorruptTablePage(const TempDir& dir) {
    std::string path = dir.File("corrupt.db");
    {
        auto store = SqliteKeyValueStore::Open(path);
        for (int i = 0; i < 50; ++i)
            store->SetInt("key" + std::to_string(i), i);
    }
    std::string bytes = ReadFile(path);
    EXPECT_GE(bytes.size(), 8192u);
    bytes.replace(4096, 200, std::string(200, '\xA5'));
    return bytes;
}

// One of our files, with its layout version changed to `version` (as a later game's would be).
std::string OursWithVersion(const TempDir& dir, int version) {
    std::string path = dir.File("later.db");
    SqliteKeyValueStore::Open(path)->SetInt("coin", 10);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string pragma = "PRAGMA user_version = " + std::to_string(version);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

struct DamageCase {
    const char* name;
    std::function<std::string(const TempDir&)> bytes;
    const char* reason;  // Part of the logged error.
};

TEST_F(SqliteKeyValueStoreTest, DamagedFileIsSetAsideAndAFreshOneStarted) {
    const DamageCase cases[] = {
        {"garbage", [](const TempDir&) { return std::string(5000, 'g'); }, "not a database"},
        {"short garbage", [](const TempDir&) { return std::string("{\"coin\": 5}"); },
         "not a database"},
        {"foreign schema", ForeignDatabase, "saved_value"},
        {"corrupt table page", CorruptTablePage, "integrity check failed"},
        {"empty file", [](const TempDir&) { return std::string(); }, "empty (0 bytes)"},
        {"unknown layout version", [](const TempDir& d) { return OursWithVersion(d, 2); },
         "unknown layout version 2"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearHistory();
        TempDir dir;
        std::string path = dir.File("prefs.db");
        std::string damaged = c.bytes(dir);
        WriteFile(path, damaged);
        engine::Log::ClearHistory();

        auto store = SqliteKeyValueStore::Open(path);

        std::vector<std::string> errors = ErrorsLogged();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(path + ".damaged-1"), std::string::npos) << errors[0];
        EXPECT_TRUE(ReadFile(path + ".damaged-1") == damaged) << "set aside as found";
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->All().empty());
        store->SetInt("coin", 7);
        store.reset();
        EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("coin"), 7);
        EXPECT_EQ(ErrorsLogged().size(), 1u);
    }
}

// SQLite's companion files of the damaged file go with it, so that the fresh file never picks up
// a stale log or index.
TEST_F(SqliteKeyValueStoreTest, DamagedCopiesAreNumberedApartAndTakeTheirCompanionsAlong) {
    WriteFile(path_ + ".damaged-1", "an earlier damaged copy");
    WriteFile(path_, "garbage 2");
    WriteFile(path_ + "-shm", "its index");

    auto store = SqliteKeyValueStore::Open(path_);

    EXPECT_EQ(ReadFile(path_ + ".damaged-1"), "an earlier damaged copy");
    EXPECT_EQ(ReadFile(path_ + ".damaged-2"), "garbage 2");
    EXPECT_EQ(ReadFile(path_ + ".damaged-2-shm"), "its index");
    store->SetString("purchased_bg", "0");
    EXPECT_EQ(store->GetString("purchased_bg"), "0");
    EXPECT_EQ(ErrorsLogged().size(), 1u);
}

TEST_F(SqliteKeyValueStoreTest, UnusableDirectoryFallsBackToMemory) {
    std::string path = dir_.File("missing/prefs.db");

    auto store = SqliteKeyValueStore::Open(path);

    std::vector<std::string> errors = ErrorsLogged();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("coin", 3);
    EXPECT_EQ(store->GetInt("coin"), 3);
    EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
    EXPECT_EQ(ErrorsLogged().size(), 1u);
}

// A database SQLite may read but not change (its header asks for a newer writer), holding no
// tables yet: the layout cannot be made, the half-begun change is undone, and the game keeps its
// values in memory for the run without touching the file.
TEST_F(SqliteKeyValueStoreTest, AFileThatCannotBeWrittenIsLeftAsItWasAndValuesStayInMemory) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string bytes = ReadFile(path_);
    ASSERT_GE(bytes.size(), 100u);
    bytes[18] = 3;  // the file format's write version: 3 is unknown, so read-only
    WriteFile(path_, bytes);

    auto store = SqliteKeyValueStore::Open(path_);

    std::vector<std::string> errors = ErrorsLogged();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("coin", 4);
    EXPECT_EQ(store->GetInt("coin"), 4);
    store.reset();
    EXPECT_TRUE(ReadFile(path_) == bytes) << "left exactly as it was";
    EXPECT_FALSE(fs::exists(path_ + ".damaged-1")) << "not damaged, only not writable";
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix;
    EXPECT_EQ(ErrorsLogged().size(), 1u);
}

// Two copies of the game starting on a first run at the same moment: one makes the file, the
// other waits for it and uses it; neither finds it empty and sets it aside, nor falls back to
// memory.
TEST_F(SqliteKeyValueStoreTest, CopiesStartingTogetherOnANewFileAllUseIt) {
    constexpr int kCopies = 6;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = dir_.File("prefs-" + std::to_string(round) + ".db");
        std::latch start(kCopies);
        std::vector<std::unique_ptr<SqliteKeyValueStore>> stores(kCopies);
        std::vector<std::thread> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.emplace_back([&, i] {
                start.arrive_and_wait();
                stores[i] = SqliteKeyValueStore::Open(path);
                stores[i]->SetInt("copy_" + std::to_string(i), i);
            });
        }
        for (std::thread& copy : copies)
            copy.join();
        for (const auto& store : stores)
            EXPECT_TRUE(store->IsPersistent());
        stores.clear();
        EXPECT_TRUE(ErrorsLogged().empty()) << ErrorsLogged().front();
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        auto store = SqliteKeyValueStore::Open(path);
        EXPECT_EQ(store->All().size(), static_cast<size_t>(kCopies));
    }
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().string().find(".new-") != std::string::npos)
            leftovers.push_back(entry.path().string());
    EXPECT_TRUE(leftovers.empty());
}

}  // namespace
