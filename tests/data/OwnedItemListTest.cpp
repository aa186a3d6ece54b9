/*
 * Checks how lists of owned item numbers, stored as one string with "+" between the pieces, are
 * parsed, appended to, searched and kept in PlayerPrefs. Parse reports a piece it cannot read
 * through the engine log, so the parsing test clears the log history before each case and then
 * compares the errors left there with the pieces it expected to be skipped.
 */
#include "data/OwnedItemList.h"

#include <gtest/gtest.h>

#include "data/SaveKeys.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/ScopedMemoryPrefs.h"

namespace {

// Keeps the order of logging, which lets the Parse test pair error i with skipped piece i.
std::vector<std::string> ErrorsLogged() {
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

TEST(OwnedItemListTest, Parse) {
    struct Case {
        std::string_view text;
        std::vector<int> items;
        std::vector<std::string> skipped;  // Each named in one logged error.
    };
    // Empty pieces vanish without an error, duplicates stay, and a leading zero is still decimal:
    // "010" is 10, not 8. In the last row " 2" has a space, "3a" a trailing letter and 99999999999
    // does not fit a 32-bit int; 1 and 4 around them are still read.
    const Case cases[] = {
        {"0", {0}, {}},
        {"0+3+5", {0, 3, 5}, {}},
        {"", {}, {}},
        {"0++4", {0, 4}, {}},
        {"+7+", {7}, {}},
        {"0+3+3", {0, 3, 3}, {}},
        {"12+010", {12, 10}, {}},
        {"0+x+2", {0, 2}, {"x"}},
        {"1+ 2+3a+99999999999+4", {1, 4}, {" 2", "3a", "99999999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        engine::Log::ClearHistory();
        EXPECT_EQ(OwnedItemList::Parse(c.text, "purchased_car"), c.items);
        std::vector<std::string> errors = ErrorsLogged();
        ASSERT_EQ(errors.size(), c.skipped.size());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find("\"purchased_car\""), std::string::npos) << errors[i];
            EXPECT_NE(errors[i].find("\"" + c.skipped[i] + "\""), std::string::npos) << errors[i];
        }
    }
}

TEST(OwnedItemListTest, AppendAddsThePieceAndKeepsDuplicates) {
    EXPECT_EQ(OwnedItemList::Append("0", 3), "0+3");
    EXPECT_EQ(OwnedItemList::Append("0+3", 3), "0+3+3");
    // Compared after parsing, so the test does not fix whether the string holds a leading "+".
    EXPECT_EQ(OwnedItemList::Parse(OwnedItemList::Append("", 5), "k"), std::vector<int>{5});
}

TEST(OwnedItemListTest, Contains) {
    std::vector<int> owned = {0, 3, 5};
    EXPECT_TRUE(OwnedItemList::Contains(owned, 3));
    EXPECT_FALSE(OwnedItemList::Contains(owned, 4));
    EXPECT_FALSE(OwnedItemList::Contains({}, 0));
}

TEST(OwnedItemListTest, ReadsAndAppendsThroughSavedValues) {
    engine::ScopedMemoryPrefs prefs;
    EXPECT_TRUE(OwnedItemList::ReadSaved(SaveKeys::kPurchasedCar).empty());

    engine::PlayerPrefs::SetString(SaveKeys::kPurchasedCar, "0");
    OwnedItemList::AppendSaved(SaveKeys::kPurchasedCar, 3);
    OwnedItemList::AppendSaved(SaveKeys::kPurchasedCar, 5);

    EXPECT_EQ(engine::PlayerPrefs::GetString(SaveKeys::kPurchasedCar), "0+3+5");
    EXPECT_EQ(OwnedItemList::ReadSaved(SaveKeys::kPurchasedCar), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(SaveKeys::kPurchasedSmoke, "absent"), "absent");
}

}  // namespace
