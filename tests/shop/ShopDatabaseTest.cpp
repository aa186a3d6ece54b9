/*
 * Checks the shop catalogue from two sides: the shipped file is loaded and held to rules about its
 * content, and small JSON texts written in the tests are parsed to see how bad input is taken.
 * Parsing still hands back a database when the input is bad, so problems are observed through the
 * engine's log history. A test parses, then compares the Error lines with the ones it expects.
 * That history outlives a single test, so it has to be cleared before a parse whose errors are
 * counted.
 */
#include "shop/ShopDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/DataPrefab.h"
#include "engine/core/Log.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// Gives the texts in logged order and drops other levels, so a warning or info line does not upset
// the exact matches below.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

class ShopDatabaseTest : public testing::Test {
protected:
    ShopDatabaseTest() { engine::Log::ClearHistory(); }
};

TEST_F(ShopDatabaseTest, TheShippedCatalogueHasEveryItemWithItsTemplates) {
    auto db = ShopDatabase::Load(ShopDatabase::DefaultPath());
    EXPECT_THAT(Errors(), ElementsAre());
    // These are assertions, not expectations, because the fixed indexes 0 and 2 further down would
    // read past a shorter list.
    ASSERT_GE(db->carDatas.size(), 10u);
    ASSERT_GE(db->smokeDatas.size(), 8u);
    ASSERT_GE(db->backgroundDatas.size(), 8u);
    for (const CarData& car : db->carDatas) {
        SCOPED_TRACE(car.carName);
        EXPECT_TRUE(car.carPrefab);
        EXPECT_TRUE(car.carRevertedPrefab);
        EXPECT_FALSE(car.carImage.empty());
        EXPECT_GT(car.smokeCustomScale[0], 0.0f);
    }
    // Trail 0 is no trail; the others have one.
    for (size_t i = 0; i < db->smokeDatas.size(); ++i)
        EXPECT_EQ(db->smokeDatas[i].smokePrefab != nullptr, i > 0) << i;
    // The first of each kind is everybody's from the start.
    EXPECT_EQ(db->carDatas[0].purchaseType, PurchaseType::None);
    EXPECT_EQ(db->smokeDatas[0].purchaseType, PurchaseType::None);
    EXPECT_EQ(db->backgroundDatas[0].purchaseType, PurchaseType::None);
    EXPECT_EQ(db->backgroundDatas[2].backgroundSpriteUnder, "bg_city_l1");
    EXPECT_EQ(db->backgroundDatas[2].backgroundSpriteUpper, "bg_city_l2");
    for (const auto& item : db->carDatas) {
        // A price or advert count that is rejected falls back to 0, so a coin item at price 0
        // would be free. Items of type None pass through both checks.
        if (item.purchaseType == PurchaseType::Coin) {
            EXPECT_GT(item.price, 0);
        }
        if (item.purchaseType == PurchaseType::Ads) {
            EXPECT_GT(item.adsCount, 0);
        }
    }
}

TEST_F(ShopDatabaseTest, LookupsOutsideTheListsGiveNothing) {
    // The three lists have different lengths, so the last valid index differs: 0 for cars, none
    // for trails, 1 for backgrounds.
    auto db = ShopDatabase::Parse(R"({"carDatas": [{"carName": "a"}], "smokeDatas": [],
                                      "backgroundDatas": [{}, {}]})",
                                  "test.json");
    EXPECT_EQ(db->getCarData(0)->carName, "a");
    // One id below the range, one equal to the list's size, and one far past it.
    for (int id : {-1, 1, 1000})
        EXPECT_EQ(db->getCarData(id), nullptr) << id;
    EXPECT_EQ(db->getSmokeData(0), nullptr);
    EXPECT_NE(db->getBackgroundData(1), nullptr);
    EXPECT_EQ(db->getBackgroundData(2), nullptr);
}

TEST_F(ShopDatabaseTest, EachBadFieldIsOneErrorNamingTheFileAndFieldAndKeepsItsDefault) {
    auto db = ShopDatabase::Parse(R"({
        "carDatas": [
            {"carName": "ok", "price": 100, "purchaseType": "Coin"},
            {"carName": 7, "price": "lots", "purchaseType": "Gold", "smokeCustomScale": [1, 2],
             "carPrefab": "prefabs/templates/no_such_car.json"},
            "not a record",
            {"carName": "after", "purchaseType": 2, "adsCount": 3}
        ],
        "smokeDatas": 5,
        "backgroundDatas": [{"backgroundName": "bg", "price": -5}]
    })",
                                  "ShopDatabase.json");
    // Ids are list positions: were the text entry dropped, "after" would slide from index 3 to 2.
    ASSERT_EQ(db->carDatas.size(), 4u);  // the bad entry keeps its slot
    const CarData& bad = db->carDatas[1];
    EXPECT_EQ(bad.carName, "");
    EXPECT_EQ(bad.price, 0);
    EXPECT_EQ(bad.purchaseType, PurchaseType::None);
    // Two numbers cannot fill three components, so the whole array stays at its default and does
    // not become 1, 2, 1.
    EXPECT_EQ(bad.smokeCustomScale, (std::array<float, 3>{1, 1, 1}));
    EXPECT_FALSE(bad.carPrefab);
    EXPECT_EQ(db->carDatas[3].carName, "after");
    // The type may be written as a name or as a number; 2 is read as Ads.
    EXPECT_EQ(db->carDatas[3].purchaseType, PurchaseType::Ads);
    EXPECT_TRUE(db->smokeDatas.empty());
    EXPECT_EQ(db->backgroundDatas[0].price, 0);

    auto at = [](const char* field) {
        return HasSubstr(std::string("ShopDatabase.json: ") + field);
    };
    // The match is one to one: five errors from carDatas[1] and one from each of the other three
    // places, eight in all. A repeated or extra error fails it.
    EXPECT_THAT(Errors(), UnorderedElementsAre(at("carDatas[1].carName"), at("carDatas[1].price"),
                                               at("carDatas[1].purchaseType"),
                                               at("carDatas[1].smokeCustomScale"),
                                               at("carDatas[1].carPrefab"), at("carDatas[2]:"),
                                               at("smokeDatas:"), at("backgroundDatas[0].price")));
}

TEST_F(ShopDatabaseTest, AnUnreadableCatalogueIsAnEmptyShop) {
    // No text at all, valid JSON whose root is not an object, and malformed JSON.
    for (const char* text : {"", "[1, 2]", "{not json"}) {
        engine::Log::ClearHistory();
        auto db = ShopDatabase::Parse(text, "broken.json");
        EXPECT_TRUE(db->carDatas.empty());
        EXPECT_THAT(Errors(), ElementsAre(HasSubstr("broken.json")));
    }
    engine::Log::ClearHistory();
    // The second argument is the name errors are reported under; the expected text does not occur
    // in the path itself.
    auto db = ShopDatabase::Load("/nonexistent/ShopDatabase.json", "shop/ShopDatabase.json");
    EXPECT_TRUE(db->carDatas.empty());
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("shop/ShopDatabase.json")));
}

}  // namespace
