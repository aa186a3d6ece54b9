// What the game controller does when the level to play is missing, damaged or cannot be
// saved: the scene built from the shipped assets, served a catalogue the test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/SaveKeys.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/MemoryKeyValueStore.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveBatch.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using engine::PlayerPrefs;

class LevelLoadFailureTest : public game_test::GameSceneFixture {
protected:
    LevelLoadFailureTest() {
        // Set before the controller is initialised, so that its start does not depend on the
        // network of the machine. The override is static, hence the reset in the destructor.
        engine::Application::SetReachabilityOverride(true);
        game_->initGameController();
    }
    ~LevelLoadFailureTest() override { engine::Application::SetReachabilityOverride(std::nullopt); }

    // Levels 1 to `last` and bonus levels 1 to 4 as shipped, with the changes given (a number
    // mapped to "" is left out of the catalogue).
    void Serve(int last, const std::map<int, std::string>& changes = {},
               const std::map<int, std::string>& bonusChanges = {}) {
        // Works on its own copy of the catalogue: an empty name erases the number, and another
        // name replaces or adds it. With {5, ""} on twelve levels, 1 to 4 and 6 to 12 remain, a
        // gap rather than a shorter list.
        auto changed = [](Levels levels, const std::map<int, std::string>& changes) {
            for (const auto& [n, file] : changes) {
                if (file.empty()) {
                    levels.erase(n);
                } else {
                    levels[n] = file;
                }
            }
            return levels;
        };
        Levels levels, bonus;
        // With `last` at 0 the loop does not run and the catalogue has no normal levels, though
        // the four bonus levels are still served.
        for (int n = 1; n <= last; ++n)
            levels[n] = Shipped(std::min(n, 12));
        for (int n = 1; n <= 4; ++n)
            bonus[n] = "prefabs/levels/bonus-" + std::to_string(n) + ".json";
        ServeLevels(changed(levels, changes), changed(bonus, bonusChanges));
    }
    // A level file under assets/ that is not a level (written into the test's directory and
    // named relative to the asset directory).
    std::string Broken(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to anyone who reads the file.
        std::ofstream(dir_.File("broken.json")) << text;
        return std::filesystem::relative(dir_.File("broken.json"), PLUMORA_ASSET_DIR).string();
    }
    // Stores the progress first, because the loading state takes the level number from there. The
    // set-up is spread over frames, so a few must pass before the result is checked.
    void Start(int saved) {
        PlayerPrefs::SetInt(SaveKeys::kLevel, saved);
        game_->OnStateLoading();
        Frames(5);
    }
    bool LevelPlaced() const {
        // An object already marked for destruction can still be reached through the handle, so it
        // does not count as a placed level.
        engine::GameObject* level = game_->currentLevelGO.get();
        return level && !level->isDestroying();
    }
    bool PanelShown() const { return game_->LevelLoadFailedPanel->activeSelf(); }
    static int LoggedErrorsWith(const std::string& part) {
        int n = 0;
        for (const auto& line : engine::Log::History()) {
            // The whole condition is worked out before the addition, so each matching line adds 1
            // and the others 0.
            n += line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos;
        }
        return n;
    }
};

TEST_F(LevelLoadFailureTest, TheLevelAfterTheLastOneStartsOverFromLevelOne) {
    Serve(12);
    // With twelve levels, 13 is just past the end and 81 far past it, while 0 and -4 lie below the
    // first. All four must end with 1 written back to the save, not merely with level 1 on screen.
    for (int saved : {13, 81, 0, -4}) {
        SCOPED_TRACE(saved);
        Start(saved);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kLevel), 1);
        EXPECT_TRUE(LevelPlaced());
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        EXPECT_EQ(game_->levelText->text, "Level 1");
        EXPECT_FALSE(PanelShown());
    }
}

TEST_F(LevelLoadFailureTest, ADamagedOrMissingLevelKeepsTheSavedProgress) {
    struct Case {
        const char* what;
        std::map<int, std::string> changes;
    };
    // Level 5 is inside the range of the catalogue in each row, so a failure here must not be
    // taken for the end of the game, which would reset the save to 1.
    const Case cases[] = {
        {"not in the catalogue, later levels are", {{5, ""}}},
        {"its file is missing", {{5, "prefabs/levels/level-500.json"}}},
        {"its file is not a level", {{5, Broken("{\"name\": 3, \"children\": 7")}}},
        {"a template it uses is broken",
         {{5,
           Broken(
               R"({"name": "Level 5", "children": [{"prefab": "prefabs/templates/none.json"}]})")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(12, c.changes);
        Start(5);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kLevel), 5);
        EXPECT_FALSE(LevelPlaced());
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(game_->state(), GameState::LOADING);
        // Play goes on from the saved level once it can be loaded again.
        Serve(12);
        // The pause between tries grows to a minute at most, so 61 seconds cover the next try
        // wherever the wait stands. The test does not call the loading state again: the controller
        // has to recover by itself.
        Seconds(61);
        EXPECT_TRUE(LevelPlaced());
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        EXPECT_EQ(game_->levelText->text, "Level 5");
        EXPECT_FALSE(PanelShown());
    }
}

TEST_F(LevelLoadFailureTest, ACatalogueWithoutLevelsIsDamageNotTheEndOfTheGame) {
    // A saved 7 is beyond the last of zero levels, just as 13 is beyond 12, but an empty catalogue
    // must keep the save and show the panel instead of starting over.
    Serve(0);
    Start(7);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kLevel), 7);
    EXPECT_TRUE(PanelShown());
}

TEST_F(LevelLoadFailureTest, ABrokenLevelOneIsRetriedWithAGrowingPauseAndLoggedOnce) {
    Serve(12, {{1, Broken("not json")}});
    engine::Log::ClearHistory();
    Start(1);
    EXPECT_TRUE(PanelShown());
    // First tries at 0, 2, 6, 14, 30 and 62 s, then once a minute: about 25 in half an hour
    // rather than one a frame.
    int attempts = 0;
    auto failures = [] { return LoggedErrorsWith("broken.json"); };
    // Taken after Start, so the try made at once is not part of the count.
    int before = failures();
    for (int second = 0; second < 1800; ++second) {
        Seconds(1);
        int now = failures();
        // One try may log several lines that name the file, so a second in which the number rises
        // counts as one attempt. The shortest pause is 2 seconds, so two tries do not fall into
        // one step. Retrying in each frame would bring the count close to 1800.
        attempts += now > before;
        before = now;
    }
    EXPECT_GE(attempts, 20);
    EXPECT_LE(attempts, 40);
    // The file is named again at each try, but the message for the level itself must appear a
    // single time.
    EXPECT_EQ(LoggedErrorsWith("Level 1: "), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kLevel), 1);
    EXPECT_EQ(game_->state(), GameState::LOADING);
}

TEST_F(LevelLoadFailureTest, ASecondSetUpWhileOneRunsIsRefused) {
    Serve(12);
    PlayerPrefs::SetInt(SaveKeys::kLevel, 3);
    engine::Log::ClearHistory();
    game_->SetupScene(false);
    // No frame runs between the two calls, so the first set-up is still under way when the second
    // arrives.
    game_->SetupScene(false);
    int placed = 0;
    engine::GameObject* last = nullptr;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        engine::GameObject* now = game_->currentLevelGO.get();
        // Counts each change to a different level object. An empty frame resets `last`, so a level
        // that vanished and came back would be counted too.
        if (now && now != last) ++placed;
        last = now;
    }
    EXPECT_EQ(placed, 1);
    int refused = 0;
    for (const auto& line : engine::Log::History())
        refused += line.text == "Doing setup scene, don't start another coroutine";
    EXPECT_EQ(refused, 1);
}

// The bonus offer after level 9 accepted, and bonus level 1 cannot be had: the player is told,
// and level 10 (saved as the next level when level 9 was won) follows with every coin kept.
TEST_F(LevelLoadFailureTest, ABonusLevelThatCannotBeLoadedGivesWayToTheNextLevel) {
    struct Case {
        const char* what;
        std::string file;   // "" leaves bonus level 1 out of the catalogue
        std::string named;  // what the error names
        const char* partLine;
    };
    // Written once before the table, because one row needs the same path both as the file to serve
    // and as the name expected in the error.
    const std::string broken = Broken("{\"name\": 3, \"children\": 7");
    const Case cases[] = {
        {"not in the catalogue", "", "Assets/Prefabs/LevelBonus/Level 1.prefab",
         "get Level bonus Failed:1"},
        {"its file is missing", "prefabs/levels/bonus-500.json", "prefabs/levels/bonus-500.json",
         "Get level bonus failed: 1"},
        {"its file is not a level", broken, broken, "Get level bonus failed: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(12, {}, {{1, c.file}});
        Start(9);
        ASSERT_TRUE(LevelPlaced());
        game_->SetState(GameState::WIN);
        // Set after the win, so whatever winning does to the coins cannot disturb the 345 expected
        // below.
        PlayerPrefs::SetInt(SaveKeys::kCoin, 345);
        engine::Log::ClearHistory();
        game_->NextLevel(true);
        Frames(5);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kLevel), 10);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCoin), 345);
        EXPECT_TRUE(LevelPlaced());
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        EXPECT_EQ(game_->levelText->text, "Level 10");
        EXPECT_TRUE(game_->bonusLevelFailedText->gameObject().activeSelf());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(LoggedErrorsWith("Bonus level 1: "), 1);
        // Together with the count above, this shows that the single error about the bonus level is
        // also the one that names the file.
        EXPECT_EQ(LoggedErrorsWith("Bonus level 1: " + c.named), 1);
        bool partLogged = false;
        for (const auto& line : engine::Log::History())
            partLogged = partLogged || line.text == c.partLine;
        EXPECT_TRUE(partLogged);
        // The notice goes after its while, as the game's other notices do.
        Seconds(10);
        EXPECT_FALSE(game_->bonusLevelFailedText->gameObject().activeSelf());
    }
}

// A store that refuses every write, as a full disk does, once `full` is set.
class FullDisk : public engine::KeyValueStore {
public:
    // Reads go to the inner store even when writes are refused, so a caller gets the last value
    // that was kept. The writes return nothing, so a refusal shows up when the value is read back.
    bool HasKey(std::string_view key) const override { return kept.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t def) const override {
        return kept.GetInt(key, def);
    }
    void SetInt(std::string_view key, int32_t value) override {
        if (!full) kept.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return kept.GetString(key, def);
    }
    void SetString(std::string_view key, std::string_view value) override {
        if (!full) kept.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        if (!full) kept.DeleteKey(key);
    }
    void Commit(const engine::SaveBatch& batch) override {
        if (!full) kept.Commit(batch);
    }
    std::vector<engine::StoredValue> All() const override { return kept.All(); }

    engine::MemoryKeyValueStore kept;
    bool full = false;
};

TEST_F(LevelLoadFailureTest, AFullDiskKeepsTheProgressInMemoryAndSaysSoOnce) {
    FullDisk disk;
    // The store below is a local of this test, so the earlier one is remembered and installed
    // again before the local goes away.
    engine::KeyValueStore* previous = PlayerPrefs::Installed();
    PlayerPrefs::Install(&disk);
    game_->CheckPlayerPref();
    Serve(12);
    Start(3);
    ASSERT_TRUE(LevelPlaced());
    // Switched on after level 3 has been saved and placed, which is why 3 is the value the disk
    // still holds at the end.
    disk.full = true;
    auto noticeShown = [&] { return game_->progressNotSavedText->gameObject().activeSelf(); };
    EXPECT_FALSE(noticeShown());
    int shownTimes = 0;
    for (int next = 4; next <= 6; ++next) {
        SCOPED_TRACE(next);
        game_->SetState(GameState::WIN);
        // Sampled before the next save is tried, so a notice still on screen from the previous
        // round is not counted as a new one.
        bool was = noticeShown();
        game_->NextLevel(false);
        Frames(5);
        // The controller moves on to 4, 5 and 6 from memory, although the store would still answer
        // 3.
        EXPECT_EQ(game_->currentLevel(), next);
        EXPECT_EQ(game_->levelText->text, "Level " + std::to_string(next));
        EXPECT_EQ(game_->state(), GameState::WAITDRAW);
        shownTimes += noticeShown() && !was;
        Seconds(5);
    }
    EXPECT_EQ(shownTimes, 1);
    EXPECT_EQ(disk.kept.GetInt(SaveKeys::kLevel), 3);  // nothing reached the disk
    PlayerPrefs::Install(previous);
}

}  // namespace
