/*
 * Checks a reward track, a list of level and reward pairs in ascending order, first on tables
 * built in memory and then through the text loader. The in-memory tests ask for the step a level
 * lies in, the kind of reward that step leads to, and whether the level itself can be claimed. The
 * loader tests call Load or Parse and then read what was logged from a history shared by the whole
 * process, so that history has to be emptied before a test body runs. A bad entry is expected to
 * cost one logged error while the good entries around it survive.
 */
#include "endgame/LevelRewardData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Step = LevelRewardData::Step;

// Keeps only error-level lines, in logged order, so a warning or an info line does not upset the
// counts. Errors from an earlier test would show up here unless the history was cleared first.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

// Appends straight to the list, so none of the loader's checks run and nothing is sorted: callers
// must give the levels in ascending order. The item's id is set to its level.
LevelRewardData Track(std::vector<std::pair<int, RewardType>> entries) {
    LevelRewardData data;
    for (auto [level, type] : entries) {
        LevelReward reward;
        reward.itemReward.type = type;
        reward.itemReward.id = level;
        data.levelRewards.emplace_back(level, reward);
    }
    return data;
}

// The three numbers of a step are the levels left to the next key, the key before it and the next
// key. A key of 0 means there is none on that side, and -1 levels left means the track is
// finished. An empty step means the level gets no answer.
struct StepCase {
    int level;
    std::optional<Step> step;
    RewardType next;
    bool claimable;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class RewardTrackStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(RewardTrackStepTest, AnswersForTheTableTwoFiveEightTwelve) {
    const LevelRewardData track = Track({{2, RewardType::Car},
                                         {5, RewardType::Trail},
                                         {8, RewardType::Background},
                                         {12, RewardType::Car}});
    const StepCase& c = GetParam();
    EXPECT_EQ(track.LevelRewardStep(c.level), c.step);
    EXPECT_EQ(track.GetNextRewardType(c.level), c.next);
    EXPECT_EQ(track.isClaimableReward(c.level), c.claimable);
}

// Level 6 lies between keys 5 and 8, so 8 - 6 = 2 levels are left and the step is 2, 5, 8. A level
// that is itself a key ends its step instead of opening the next one: 5 gives 0, 2, 5. Past the
// last key the answer stays the same however high the level, and levels below 1 have no step.
INSTANTIATE_TEST_SUITE_P(Levels, RewardTrackStepTest,
                         testing::Values(StepCase{1, Step{1, 0, 2}, RewardType::Car, false},
                                         StepCase{2, Step{0, 0, 2}, RewardType::Car, true},
                                         StepCase{3, Step{2, 2, 5}, RewardType::Trail, false},
                                         StepCase{5, Step{0, 2, 5}, RewardType::Trail, true},
                                         StepCase{6, Step{2, 5, 8}, RewardType::Background, false},
                                         StepCase{8, Step{0, 5, 8}, RewardType::Background, true},
                                         StepCase{9, Step{3, 8, 12}, RewardType::Car, false},
                                         StepCase{12, Step{0, 8, 12}, RewardType::Car, true},
                                         StepCase{13, Step{-1, 12, 0}, RewardType::None, false},
                                         StepCase{400, Step{-1, 12, 0}, RewardType::None, false},
                                         StepCase{0, std::nullopt, RewardType::None, false},
                                         StepCase{-3, std::nullopt, RewardType::None, false}));

// One key is not enough for a step, even below that key: level 1 gives -1, 2, 0 here, where the
// four-key table gives 1, 0, 2. Claiming still works, so it must not be made to depend on the
// step.
TEST(RewardTrackTest, ASingleKeyTableShowsNoProgressButStillClaims) {
    const LevelRewardData track = Track({{2, RewardType::Trail}});
    for (int level : {1, 2, 3, 50}) {
        SCOPED_TRACE(level);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(track.LevelRewardStep(level), (Step{-1, 2, 0}));
        EXPECT_EQ(track.GetNextRewardType(level), RewardType::None);
    }
    EXPECT_TRUE(track.isClaimableReward(2));
    EXPECT_FALSE(track.isClaimableReward(1));
}

TEST(RewardTrackTest, AnEmptyTableAnswersNothing) {
    const LevelRewardData track;
    // Level 1 has a step in the other tables, so the missing answer comes from the empty table and
    // not from the level.
    EXPECT_EQ(track.LevelRewardStep(1), std::nullopt);
    EXPECT_EQ(track.GetNextRewardType(1), RewardType::None);
    EXPECT_FALSE(track.isClaimableReward(2));
}

TEST(RewardTrackTest, ATableWithoutKeyTwoNamesNoItemForTheFirstStep) {
    // The first step still points at level 2, which holds nothing here.
    const LevelRewardData track = Track({{4, RewardType::Car}, {7, RewardType::Trail}});
    EXPECT_EQ(track.LevelRewardStep(1), (Step{1, 0, 2}));
    EXPECT_EQ(track.GetNextRewardType(1), RewardType::None);
    // Level 5 lies between keys 4 and 7, so from the second step on the lookup finds its item as
    // usual.
    EXPECT_EQ(track.GetNextRewardType(5), RewardType::Trail);
}

// Neighbouring steps share a key, so one end has to be open: 5 belongs to the step from 2 to 5 and
// not also to the one from 5 to 8.
TEST(RewardTrackTest, StepBoundsAreOpenBelowAndClosedAbove) {
    EXPECT_FALSE(LevelRewardData::isInsideStep(2, 2, 5));
    EXPECT_TRUE(LevelRewardData::isInsideStep(3, 2, 5));
    EXPECT_TRUE(LevelRewardData::isInsideStep(5, 2, 5));
    EXPECT_FALSE(LevelRewardData::isInsideStep(6, 2, 5));
}

class RewardTrackFileTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the history is emptied before every
    // body.
    RewardTrackFileTest() { engine::Log::ClearHistory(); }
};

TEST_F(RewardTrackFileTest, TheShippedTrackKeepsItsInvariantsAndNamesCatalogueItems) {
    auto track = LevelRewardData::Load(LevelRewardData::DefaultPath());
    EXPECT_THAT(Errors(), ElementsAre());
    // Stops the test here, because front and back on an empty vector are undefined.
    ASSERT_FALSE(track->levelRewards.empty());
    EXPECT_EQ(track->levelRewards.front().first, 2);
    EXPECT_GE(track->levelRewards.back().first, 80);
    // Starting from 0 makes the first level positive, and the strict comparison in the loop then
    // refuses duplicates as well as levels out of order.
    int previous = 0;
    int kinds[3] = {};
    for (const auto& [level, reward] : track->levelRewards) {
        SCOPED_TRACE(level);
        EXPECT_GT(level, previous);
        previous = level;
        // Levels before a bonus offer would never be claimed.
        EXPECT_NE((level + 1) % 10, 0);
        const Item& item = reward.itemReward;
        // Has to come before the count below, which uses the kind's enum value as an index into an
        // array of three.
        ASSERT_NE(item.type, RewardType::None);
        // Index 0 of every kind is owned from the start.
        EXPECT_GE(item.id, 1);
        ++kinds[static_cast<int>(item.type)];
    }
    for (int count : kinds)
        EXPECT_GE(count, 5);
}

// The first item gives its kind by name and the second by number, where 2 reads as Trail. Framing
// fields left out of the text keep their defaults, so the preview scale is 1, 1, 1.
TEST_F(RewardTrackFileTest, ReadsItemsByNameOrNumberWithTheirFraming) {
    auto track = LevelRewardData::Parse(R"({"levelRewards": [
        {"level": 2, "itemReward": {"id": 3, "type": "Background",
                                    "rewPreview_Offset": [1, 2, 0], "rewClaim_Scale": [2, 2, 1]}},
        {"level": 6, "itemReward": {"id": 1, "type": 2}}]})",
                                        "track.json");
    EXPECT_THAT(Errors(), ElementsAre());
    ASSERT_EQ(track->levelRewards.size(), 2u);
    const Item& first = track->levelRewards[0].second.itemReward;
    EXPECT_EQ(first.id, 3);
    EXPECT_EQ(first.type, RewardType::Background);
    EXPECT_EQ(first.rewPreview_Offset, (std::array<float, 3>{1, 2, 0}));
    EXPECT_EQ(first.rewPreview_Scale, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(first.rewClaim_Scale, (std::array<float, 3>{2, 2, 1}));
    EXPECT_EQ(track->levelRewards[1].second.itemReward.type, RewardType::Trail);
}

// The number of entries left in the table after parsing, and a piece of text the single error must
// contain.
struct BadTrack {
    const char* text;
    size_t kept;
    const char* error;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const BadTrack& c, std::ostream* os) {
    *os << (c.error ? c.error : "no error") << ", " << c.kept << " kept";
}

// Takes the parameter through the interface class, because TestWithParam derives from
// testing::Test too and would bring in a second copy of that base.
class RewardTrackBadFileTest : public RewardTrackFileTest,
                               public testing::WithParamInterface<BadTrack> {};

TEST_P(RewardTrackBadFileTest, LogsOneErrorNamingFileAndFieldAndKeepsTheRest) {
    const BadTrack& c = GetParam();
    auto track = LevelRewardData::Parse(c.text, "track.json");
    // The result is used without a null check: even text that is not JSON must give an object,
    // with an empty table.
    EXPECT_EQ(track->levelRewards.size(), c.kept);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("track.json"));
    EXPECT_THAT(Errors()[0], HasSubstr(c.error));
}

// An entry is dropped when its level cannot be read or does not rise, so 2, 9, 5 keeps two. An
// entry whose level is good but whose item is wrong or absent is kept, and so is a first entry at
// level 3, though each of these still logs its error.
INSTANTIATE_TEST_SUITE_P(
    Entries, RewardTrackBadFileTest,
    testing::Values(
        BadTrack{"not json", 0, "not a JSON object"},
        BadTrack{R"({"levels": []})", 0, "levelRewards"},
        BadTrack{R"({"levelRewards": [{"level": 2, "itemReward": {}}, {"level": "five"},)"
                 R"( {"level": 8, "itemReward": {}}]})",
                 2, "levelRewards[1].level"},
        BadTrack{
            R"({"levelRewards": [{"level": 2, "itemReward": {}}, {"level": 9, "itemReward": {}},)"
            R"( {"level": 5, "itemReward": {}}]})",
            2, "levelRewards[2].level: 5 does not follow 9"},
        BadTrack{R"({"levelRewards": [{"level": 2, "itemReward": {"type": "Hat"}}]})", 1,
                 "levelRewards[0].itemReward.type"},
        BadTrack{R"({"levelRewards": [{"level": 2, "itemReward": {"id": -1}}]})", 1,
                 "levelRewards[0].itemReward.id"},
        BadTrack{R"({"levelRewards": [{"level": 3, "itemReward": {}}]})", 1, "should start at 2"},
        BadTrack{R"({"levelRewards": [{"level": 2}]})", 1, "levelRewards[0].itemReward"}));

}  // namespace
