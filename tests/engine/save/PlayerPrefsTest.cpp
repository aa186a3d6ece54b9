/*
 * Checks the static `PlayerPrefs` calls against whichever store is installed: none, an in-memory
 * one, or one that drops writes. The installed store is a single pointer shared by the whole
 * process, so each test puts its own in place and restores the earlier one before it ends. The
 * last test follows a value through a failed write: it is served from memory until a later write
 * of the same key reaches the store.
 */
#include "engine/save/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/save/SaveBatch.h"
#include "engine/save/ScopedMemoryPrefs.h"

namespace {

using engine::PlayerPrefs;
using engine::ScopedMemoryPrefs;

// Returns the error lines since the last `ClearHistory`, in history order, so a test must clear
// the history before the calls it wants to measure.
std::vector<std::string> ErrorsLogged() {
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

// Uninstalls whatever store is installed for the test, and puts it back afterwards.
class NoStoreInstalled {
public:
    // The old pointer is read before the body clears it; the other way round there would be
    // nothing to put back.
    NoStoreInstalled() : previous_(PlayerPrefs::Installed()) { PlayerPrefs::Install(nullptr); }
    ~NoStoreInstalled() { PlayerPrefs::Install(previous_); }

private:
    // Not owned: the store must outlive this object, whose destructor installs it again.
    engine::KeyValueStore* previous_;
};

TEST(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndEachWriteLogsOneError) {
    NoStoreInstalled none;
    engine::Log::ClearHistory();

    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("purchased_car", "0"), "0");
    EXPECT_TRUE(PlayerPrefs::GetBool("sound", true));
    EXPECT_TRUE(PlayerPrefs::All().empty());
    // Reads without a store are silent; the four writes below, the delete among them, log one
    // error each.
    EXPECT_TRUE(ErrorsLogged().empty());

    PlayerPrefs::SetInt("coin", 1);
    PlayerPrefs::SetString("purchased_car", "0+1");
    PlayerPrefs::SetBool("vibrate", false);
    PlayerPrefs::DeleteKey("p_ads_car_1");

    std::vector<std::string> errors = ErrorsLogged();
    // Must stop the test on a mismatch, because the loop below uses the error count to index the
    // four keys.
    ASSERT_EQ(errors.size(), 4u);
    const char* keys[] = {"\"coin\"", "\"purchased_car\"", "\"vibrate\"", "\"p_ads_car_1\""};
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(keys[i]), std::string::npos) << errors[i];
    }
}

TEST(PlayerPrefsTest, GoesStraightToTheInstalledStore) {
    ScopedMemoryPrefs prefs;
    PlayerPrefs::SetInt("coin", 40);
    PlayerPrefs::SetString("purchased_car", "0+2");
    EXPECT_EQ(prefs.store().GetInt("coin"), 40);
    EXPECT_EQ(prefs.store().GetString("purchased_car"), "0+2");

    // Writing behind the back of `PlayerPrefs` shows that it reads the store afresh and keeps no
    // copy of 40.
    prefs.store().SetInt("coin", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 10);
    EXPECT_EQ(PlayerPrefs::GetString("coin", "none"), "none");
    PlayerPrefs::DeleteKey("coin");
    EXPECT_FALSE(prefs.store().HasKey("coin"));
}

TEST(PlayerPrefsTest, BooleansAreSavedAsOneAndZero) {
    struct Case {
        const char* name;
        // Writes straight to the store, so the read is tested apart from `SetBool`.
        std::function<void(engine::KeyValueStore&)> stored;
        bool defaultValue;
        bool read;
    };
    // Where an integer is stored, the default is the opposite of the expected answer, so falling
    // back to it would fail the case. Any integer other than 0 reads as true, as 7 does.
    const Case cases[] = {
        {"missing, default true", [](auto&) {}, true, true},
        {"missing, default false", [](auto&) {}, false, false},
        {"1", [](auto& s) { s.SetInt("sound", 1); }, false, true},
        {"0", [](auto& s) { s.SetInt("sound", 0); }, true, false},
        {"other integer", [](auto& s) { s.SetInt("sound", 7); }, false, true},
        {"a string reads as the default", [](auto& s) { s.SetString("sound", "1"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scope for each case, so `sound` from the case before is gone.
        ScopedMemoryPrefs prefs;
        c.stored(prefs.store());
        EXPECT_EQ(PlayerPrefs::GetBool("sound", c.defaultValue), c.read);
        EXPECT_EQ(prefs.store().HasKey("sound"), prefs.store().All().size() == 1);
    }

    ScopedMemoryPrefs prefs;
    PlayerPrefs::SetBool("sound", true);
    // The default of -1 is neither 1 nor 0, so a value that was never saved cannot pass.
    EXPECT_EQ(prefs.store().GetInt("sound", -1), 1);
    PlayerPrefs::SetBool("sound", false);
    EXPECT_EQ(prefs.store().GetInt("sound", -1), 0);
}

TEST(PlayerPrefsTest, ScopedMemoryPrefsStartEmptyAndPutBackThePreviousStore) {
    // May be null; the last check compares pointers and never uses the store.
    engine::KeyValueStore* before = PlayerPrefs::Installed();
    {
        ScopedMemoryPrefs outer;
        PlayerPrefs::SetInt("level", 3);
        {
            ScopedMemoryPrefs inner;
            EXPECT_FALSE(PlayerPrefs::HasKey("level"));
            PlayerPrefs::SetInt("level", 9);
        }
        // Leaving the inner scope put the outer store back, and the 9 written inside never reached
        // it.
        EXPECT_EQ(PlayerPrefs::Installed(), &outer.store());
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    }
    EXPECT_EQ(PlayerPrefs::Installed(), before);
}

}  // namespace

namespace {

// Keeps what it is given until `refuse` is set; then every write is lost, as on a full disk.
class RefusingStore : public engine::KeyValueStore {
public:
    bool HasKey(std::string_view key) const override { return kept.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t def) const override {
        return kept.GetInt(key, def);
    }
    // A refused write returns normally and reports nothing, so the loss shows only when the value
    // is read back.
    void SetInt(std::string_view key, int32_t value) override {
        if (!refuse) kept.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return kept.GetString(key, def);
    }
    void SetString(std::string_view key, std::string_view value) override {
        if (!refuse) kept.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        if (!refuse) kept.DeleteKey(key);
    }
    // A batch is refused or passed on as a whole.
    void Commit(const engine::SaveBatch& batch) override {
        if (!refuse) kept.Commit(batch);
    }
    std::vector<engine::StoredValue> All() const override { return kept.All(); }

    // Public so that the test can see what really reached the store, past any copy `PlayerPrefs`
    // holds in memory.
    engine::MemoryKeyValueStore kept;
    bool refuse = false;
};

}  // namespace

TEST(PlayerPrefsTest, AWriteTheStoreCannotKeepLivesOnInMemoryUntilAWriteSticks) {
    // Remembers the store installed before the test and puts it back at the end.
    engine::ScopedMemoryPrefs scope;
    RefusingStore store;
    PlayerPrefs::Install(&store);
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetString("name", "old");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedValues());

    store.refuse = true;
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::SetInt("coin", 0);  // a new key, and a value equal to the read default
    PlayerPrefs::SetString("name", "new");
    PlayerPrefs::Commit(engine::SaveBatch().SetInt("gems", 2).SetInt("gems", 3));
    // The writes were lost by the store, yet the reads below must give the new values.
    EXPECT_TRUE(PlayerPrefs::HasUnsavedValues());
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("coin"));
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 9), 0);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "new");
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");  // still an integer
    std::vector<engine::StoredValue> all = PlayerPrefs::All();
    // The list merges both sources. The store holds `level` and `name`, while `coin` and `gems`
    // exist in memory alone; `level` appears once, with the unsaved 5 in place of the stored 4.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "coin");
    EXPECT_EQ(all[1].key, "gems");
    EXPECT_EQ(all[2].key, "level");
    EXPECT_EQ(all[2].intValue, 5);
    EXPECT_EQ(store.kept.GetInt("level"), 4);

    // Room again: the next writes reach the store and the memory copies go.
    store.refuse = false;
    PlayerPrefs::SetInt("level", 6);
    PlayerPrefs::SetString("name", "newer");
    // The store never held `coin`, but deleting it must still drop the copy in memory.
    PlayerPrefs::DeleteKey("coin");
    PlayerPrefs::Commit(engine::SaveBatch().SetInt("gems", 4));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedValues());
    EXPECT_EQ(store.kept.GetInt("gems"), 4);
    EXPECT_EQ(store.kept.GetInt("level"), 6);
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    // `store` is a local object, so it must be uninstalled before it is destroyed, or the shared
    // pointer would be left dangling.
    PlayerPrefs::Install(&scope.store());
}
