// The behaviour every saved-values store shares, run against each store.

#include "engine/save/KeyValueStore.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/save/MemoryKeyValueStore.h"
#include "engine/save/SqliteKeyValueStore.h"
#include "tests/support/TempDir.h"

using testing_support::TempDir;

namespace {

using engine::KeyValueStore;
using engine::StoredKind;
using engine::StoredValue;
using namespace std::string_view_literals;

// One row per store implementation. The tests reach a store through `KeyValueStore` alone, so a
// new implementation joins every test by getting a row in `kStoreKinds`.
struct StoreKind {
    const char* name;
    // A new, empty store; `name` tells stores in one directory apart.
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&, const std::string& name)> open;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const StoreKind& c, std::ostream* os) {
    *os << c.name;
}

// The memory store ignores both arguments, since a new object starts empty. The SQLite store turns
// the name into a file name, so two names give two separate databases.
const StoreKind kStoreKinds[] = {
    {"Memory", [](const TempDir&,
                  const std::string&) { return std::make_unique<engine::MemoryKeyValueStore>(); }},
    {"Sqlite",
     [](const TempDir& dir, const std::string& name) {
         return engine::SqliteKeyValueStore::Open(dir.File(name + ".db"));
     }},
};

class KeyValueStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    // The log history is shared by the whole process, so it is cleared first. Clearing before the
    // store opens means that errors logged while opening still count against this test.
    void SetUp() override {
        engine::Log::ClearHistory();
        store_ = GetParam().open(dir_, "prefs");
    }
    // Fails a test that logged an error, even when every value it read was right.
    void TearDown() override {
        for (const auto& line : engine::Log::History()) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        }
    }

    // Declared before `store_`, so it is destroyed after it: the store is closed while its
    // directory object still exists.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

// One step of a case's script. `SetInt` uses `number`, `SetString` uses `text`, and `Delete` needs
// the key alone. The views do not own their characters; the table below fills them from literals,
// which last as long as the program.
struct Write {
    enum Op { SetInt, SetString, Delete } op;
    std::string_view key;
    int32_t number = 0;
    std::string_view text = "";
};

// After the writes, `key` is read with the defaults -7 and "default".
struct SemanticsCase {
    const char* name;
    std::vector<Write> writes;
    std::string_view key;
    // Tells a missing key from one holding the other kind, since both can make a read return its
    // default.
    bool has;
    // Stays -7 when the key is missing or holds a string; `asString` likewise stays "default" when
    // the key holds an integer.
    int32_t asInt;
    std::string asString;
};

// A key holds one value of one kind: after 5 and then "x" are written to `k`, the integer read
// gives its default, -7. In the embedded NUL case the key is three characters long; a store that
// cut it at the NUL would mix it up with the key `a`, which is written afterwards with the integer
// 1.
const SemanticsCase kSemantics[] = {
    {"missing key reads defaults", {}, "coin", false, -7, "default"},
    {"integer", {{Write::SetInt, "coin", 42}}, "coin", true, 42, "default"},
    {"string", {{Write::SetString, "purchased_car", 0, "0+3"}}, "purchased_car", true, -7, "0+3"},
    {"last integer wins",
     {{Write::SetInt, "coin", 1}, {Write::SetInt, "coin", 2}},
     "coin",
     true,
     2,
     "default"},
    {"string replaces integer",
     {{Write::SetInt, "k", 5}, {Write::SetString, "k", 0, "x"}},
     "k",
     true,
     -7,
     "x"},
    {"integer replaces string",
     {{Write::SetString, "k", 0, "x"}, {Write::SetInt, "k", 5}},
     "k",
     true,
     5,
     "default"},
    {"string \"0\" is not the integer 0", {{Write::SetString, "k", 0, "0"}}, "k", true, -7, "0"},
    {"empty string is a value", {{Write::SetString, "k", 0, ""}}, "k", true, -7, ""},
    {"deleted", {{Write::SetInt, "k", 5}, {Write::Delete, "k"}}, "k", false, -7, "default"},
    {"deleting a missing key", {{Write::Delete, "k"}}, "k", false, -7, "default"},
    {"deleting another key",
     {{Write::SetInt, "k", 5}, {Write::Delete, "k2"}},
     "k",
     true,
     5,
     "default"},
    {"smallest integer", {{Write::SetInt, "k", INT32_MIN}}, "k", true, INT32_MIN, "default"},
    {"largest integer", {{Write::SetInt, "k", INT32_MAX}}, "k", true, INT32_MAX, "default"},
    {"empty key", {{Write::SetInt, "", 3}}, "", true, 3, "default"},
    {"keys that look like SQL stay data",
     {{Write::SetString, "k'); DROP TABLE saved_value;--", 0, "'; DELETE FROM saved_value;"}},
     "k'); DROP TABLE saved_value;--",
     true,
     -7,
     "'; DELETE FROM saved_value;"},
    {"UTF-8", {{Write::SetString, "भाषा", 0, "हिन्दी"}}, "भाषा", true, -7, "हिन्दी"},
    {"embedded NUL",
     {{Write::SetString, "a\0b"sv, 0, "x\0y"sv}, {Write::SetInt, "a", 1}},
     "a\0b"sv,
     true,
     -7,
     std::string("x\0y"sv)},
};

TEST_P(KeyValueStoreTest, Semantics) {
    int number = 0;
    for (const SemanticsCase& c : kSemantics) {
        SCOPED_TRACE(c.name);
        // Every case gets a store of its own, `case0`, `case1` and so on, because many cases use
        // the same key `k` and would otherwise see each other's values.
        auto store = GetParam().open(dir_, "case" + std::to_string(number++));
        for (const Write& w : c.writes) {
            switch (w.op) {
                case Write::SetInt:
                    store->SetInt(w.key, w.number);
                    break;
                case Write::SetString:
                    store->SetString(w.key, w.text);
                    break;
                case Write::Delete:
                    store->DeleteKey(w.key);
                    break;
            }
        }
        EXPECT_EQ(store->HasKey(c.key), c.has);
        EXPECT_EQ(store->GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(store->GetString(c.key, "default"), c.asString);
    }
}

TEST_P(KeyValueStoreTest, DefaultsWithoutArgumentsAreZeroAndEmpty) {
    store_->SetString("text", "x");
    store_->SetInt("number", 4);
    EXPECT_EQ(store_->GetInt("missing"), 0);
    EXPECT_EQ(store_->GetString("missing"), "");
    // Reading a value as the other kind gives the default; nothing is converted.
    EXPECT_EQ(store_->GetInt("text"), 0);
    EXPECT_EQ(store_->GetString("number"), "");
}

TEST_P(KeyValueStoreTest, AllListsEveryValueSortedByKeyWithItsKind) {
    store_->SetString("purchased_car", "0+3");
    store_->SetInt("coin", 250);
    store_->SetInt("Zed", -1);  // Upper case sorts before lower case: byte order.
    store_->SetInt("level", 4);
    store_->SetInt("level", 5);
    store_->SetString("gone", "x");
    store_->DeleteKey("gone");

    // The field that does not belong to a value's kind is 0 or empty. `level` appears once with
    // its last value, and the deleted key is absent. Comparing vectors checks the order too.
    std::vector<StoredValue> expected = {
        {"Zed", StoredKind::Int, -1, ""},
        {"coin", StoredKind::Int, 250, ""},
        {"level", StoredKind::Int, 5, ""},
        {"purchased_car", StoredKind::String, 0, "0+3"},
    };
    EXPECT_EQ(store_->All(), expected);
}

// Service threads write their counters while the main thread reads and writes its own.
TEST_P(KeyValueStoreTest, ConcurrentWritersAndReadersLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kKeysPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kKeysPerThread; ++i) {
                // The thread number is part of the key, so no two threads write the same key and
                // each can expect to read back exactly what it wrote.
                std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
                store_->SetInt(key, i);
                store_->SetString(key + "_s", key);
                if (store_->GetInt(key, -1) != i) ADD_FAILURE() << key;
                // The result is dropped; the call is here to list the whole store while other
                // threads are writing to it.
                store_->All();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    // Four threads with 100 integers and 100 strings each make 800 values. A lost write would
    // lower the count.
    ASSERT_EQ(store_->All().size(), size_t{kThreads * kKeysPerThread * 2});
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeysPerThread; ++i) {
            std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(store_->GetInt(key), i);
            EXPECT_EQ(store_->GetString(key + "_s"), key);
        }
    }
}

TEST_P(KeyValueStoreTest, ABatchAppliesEveryWriteInOrder) {
    store_->SetInt("coin", 800);
    store_->SetInt("purchased_car", 9);  // the batch replaces the kind too
    store_->SetString("left_alone", "x");
    engine::SaveBatch batch;
    batch.SetInt("coin", 300).SetString("purchased_car", "0+4").SetInt("current_car", 1);
    // The same key twice in one batch: the later write wins, so 4 is kept and not 1.
    batch.SetInt("current_car", 4);
    store_->Commit(batch);
    // An empty batch is allowed and changes nothing.
    store_->Commit(engine::SaveBatch{});

    std::vector<StoredValue> expected = {
        {"coin", StoredKind::Int, 300, ""},
        {"current_car", StoredKind::Int, 4, ""},
        {"left_alone", StoredKind::String, 0, "x"},
        {"purchased_car", StoredKind::String, 0, "0+4"},
    };
    EXPECT_EQ(store_->All(), expected);
}

// A reader on another thread sees a batch whole or not at all.
TEST_P(KeyValueStoreTest, ReadersNeverSeeHalfABatch) {
    constexpr int kBatches = 300;
    std::thread writer([&] {
        for (int i = 1; i <= kBatches; ++i) {
            // Both values change together and always add up to 1000. A reader that saw `coin` from
            // batch 8 (992) with `spent` from batch 7 would get 999.
            store_->Commit(engine::SaveBatch().SetInt("coin", 1000 - i).SetInt("spent", i));
        }
    });
    int torn = 0;
    for (int n = 0; n < kBatches; ++n) {
        // These stand in until the first batch arrives, so an empty store also adds up to 1000.
        int coin = 1000, spent = 0;
        // Both values must come from one `All` call. With two separate reads a batch could land in
        // between and look torn although the store did nothing wrong.
        for (const StoredValue& value : store_->All()) {
            if (value.key == "coin") coin = value.intValue;
            if (value.key == "spent") spent = value.intValue;
        }
        if (coin + spent != 1000) ++torn;
    }
    // Joined before the last check, which expects the final batch to be in the store.
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(store_->GetInt("spent"), kBatches);
}

// The store's name becomes the end of the test's name, so it must be unique and made of characters
// that gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
