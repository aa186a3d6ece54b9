// The shipped shop catalogue as a whole: every record loads, every picture it names is in the
// sprite library and renders, every template exists, and every car drives exactly like car 0
// (the levels' solutions are recorded with car 0, so a car that drove differently could make a
// level unwinnable).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/SaveKeys.h"
#include "data/SettingController.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "game/CarController.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/RegisterVehicleComponents.h"
#include "shop/ShopDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;
using testing::ElementsAre;

// Returns the text of the error-level log lines since the last ClearHistory(). Tests compare the
// list with an empty ElementsAre(), so a failure prints the messages themselves and not just a
// count.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

// Catalogue and template paths are relative to the asset directory, so they pass through here
// before a file is opened.
std::string Asset(const std::string& path) {
    return engine::DataPrefab::assetDirectory() + "/" + path;
}

// Parses without exceptions: a missing or malformed file gives a discarded value, for which
// is_object() is false. Code that indexes the result should check that first.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// The catalogue file itself, for the template paths the loaded records no longer carry.
json CatalogueFile() {
    return ReadJson(ShopDatabase::DefaultPath());
}

// A car template without what may differ between cars: its name and its sprites.
json WithoutLooks(json car) {
    // The parameter is a copy, so the caller's template keeps its name and sprites. The template
    // comparison depends on this, because it reads the Body sprite after stripping.
    car.erase("name");
    // Walks the object tree with a stack of pointers into the copy. The pointers stay valid
    // because the loop erases keys inside components but never adds or removes a child.
    std::vector<json*> objects = {&car};
    while (!objects.empty()) {
        json* object = objects.back();
        objects.pop_back();
        // On an object without "components" this access adds a null entry, and looping over null
        // does nothing, so such objects need no special case.
        for (json& component : (*object)["components"]) {
            // Only the picture's name goes. Whatever else the renderer holds, such as an offset or
            // size, stays in the comparison.
            if (component.value("type", "") == "SpriteRenderer") component.erase("sprite");
        }
        if (object->contains("children")) {
            for (json& child : (*object)["children"])
                objects.push_back(&child);
        }
    }
    return car;
}

// Sprite names a template draws with: its sprite renderers and sprite particles.
std::set<std::string> TemplateSprites(const json& object) {
    // Recurses through the children and merges their names, so a sprite used by several parts
    // appears once. Missing keys fall back to an empty array, which lets objects without
    // components or children pass through.
    std::set<std::string> out;
    for (const json& component : object.value("components", json::array())) {
        if (component.contains("sprite")) out.insert(component["sprite"].get<std::string>());
        for (const json& s : component.value("sprites", json::array()))
            out.insert(s.get<std::string>());
    }
    for (const json& child : object.value("children", json::array())) {
        std::set<std::string> more = TemplateSprites(child);
        out.insert(more.begin(), more.end());
    }
    return out;
}

// Loads the shipped catalogue afresh for each test. The records hold the loaded templates; tests
// that need the template paths read the JSON file again.
class CatalogueTest : public testing::Test {
protected:
    CatalogueTest() {
        // Must come before the load, so that Errors() reports what this load and the test body
        // logged and nothing from an earlier test.
        engine::Log::ClearHistory();
        db_ = ShopDatabase::Load(ShopDatabase::DefaultPath());
    }
    std::shared_ptr<const ShopDatabase> db_;
};

TEST_F(CatalogueTest, EveryRecordLoadsWithItsTemplatesAndTheFirstOfEachKindIsFree) {
    EXPECT_THAT(Errors(), ElementsAre());
    // The number of cars may grow without touching this test, while trails and backgrounds are
    // pinned at eight each.
    ASSERT_GE(db_->carDatas.size(), 10u);
    ASSERT_EQ(db_->smokeDatas.size(), 8u);
    ASSERT_EQ(db_->backgroundDatas.size(), 8u);
    std::set<std::string> names;
    for (const CarData& car : db_->carDatas) {
        SCOPED_TRACE(car.carName);
        // insert() reports false in .second when the name is already in the set, so the second car
        // with a name is the one that fails.
        EXPECT_TRUE(names.insert(car.carName).second) << "two cars share the name";
        EXPECT_TRUE(car.carPrefab);
        EXPECT_TRUE(car.carRevertedPrefab);
        EXPECT_GT(car.smokeCustomScale[0], 0.0f);
        EXPECT_GT(car.smokeCustomScale[1], 0.0f);
    }
    // Trail 0 is no trail at all; every other trail has its play and its shop template.
    EXPECT_FALSE(db_->smokeDatas[0].smokePrefab);
    EXPECT_FALSE(db_->smokeDatas[0].smokePrefabShop);
    for (size_t i = 1; i < db_->smokeDatas.size(); ++i) {
        SCOPED_TRACE(db_->smokeDatas[i].smokeName);
        EXPECT_TRUE(db_->smokeDatas[i].smokePrefab);
        EXPECT_TRUE(db_->smokeDatas[i].smokePrefabShop);
    }
    EXPECT_EQ(db_->carDatas[0].purchaseType, PurchaseType::None);
    EXPECT_EQ(db_->smokeDatas[0].purchaseType, PurchaseType::None);
    EXPECT_EQ(db_->backgroundDatas[0].purchaseType, PurchaseType::None);
}

// Coin items cost something a player earns in a few levels to a few dozen; advert items take
// one to five adverts; both kinds are on offer in every tab.
TEST_F(CatalogueTest, EveryItemAfterTheFirstIsSoldForCoinsOrAdverts) {
    // A common shape for the three record types, whose name fields differ, so that one loop can
    // check all the tabs by the same rules.
    struct Offer {
        std::string name;
        PurchaseType type;
        int price, ads;
    };
    // Tab 0 holds the cars, tab 1 the trails and tab 2 the backgrounds, each in catalogue order.
    std::vector<std::vector<Offer>> tabs(3);
    for (const auto& c : db_->carDatas)
        tabs[0].push_back({c.carName, c.purchaseType, c.price, c.adsCount});
    for (const auto& s : db_->smokeDatas)
        tabs[1].push_back({s.smokeName, s.purchaseType, s.price, s.adsCount});
    for (const auto& b : db_->backgroundDatas)
        tabs[2].push_back({b.backgroundName, b.purchaseType, b.price, b.adsCount});
    for (const auto& tab : tabs) {
        int coin = 0, ads = 0;
        // Starts at 1 because item 0 is the free one, and its type None would fail the first
        // check.
        for (size_t i = 1; i < tab.size(); ++i) {
            const Offer& o = tab[i];
            SCOPED_TRACE(o.name);
            EXPECT_NE(o.type, PurchaseType::None);
            if (o.type == PurchaseType::Coin) {
                ++coin;
                EXPECT_GE(o.price, 300);
                EXPECT_LE(o.price, 1500);
                // Together with the bounds this allows 300, 400 and so on up to 1500; a price of
                // 350 is in range but fails here.
                EXPECT_EQ(o.price % 100, 0);
            }
            if (o.type == PurchaseType::Ads) {
                ++ads;
                EXPECT_GE(o.ads, 1);
                EXPECT_LE(o.ads, 5);
            }
        }
        // Counted per tab, so plenty of coin cars cannot make up for a tab with a single coin
        // trail.
        EXPECT_GE(coin, 2);
        EXPECT_GE(ads, 2);
    }
}

TEST_F(CatalogueTest, EveryPictureIsInTheSpriteLibraryAndRenders) {
    // Works in two passes: gather the names from the records and from the templates they point to,
    // then look up and render each distinct name once.
    engine::SpriteLibrary library;
    ASSERT_TRUE(library.LoadManifest(Asset("art/sprites.json")));
    std::set<std::string> sprites;
    for (const CarData& car : db_->carDatas) {
        for (const std::string* s : {&car.carImage, &car.carCover, &car.carPreviewImage}) {
            EXPECT_FALSE(s->empty()) << car.carName;
            sprites.insert(*s);
        }
    }
    for (const SmokeData& smoke : db_->smokeDatas) {
        for (const std::string* s : {&smoke.smokeImage, &smoke.smokeCover, &smoke.smokePreview}) {
            // Unlike cars and backgrounds, a trail may leave a picture empty, and an empty name is
            // not looked up.
            if (!s->empty()) sprites.insert(*s);
        }
    }
    for (const BackgroundData& bg : db_->backgroundDatas) {
        for (const std::string* s :
             {&bg.backgroundSpriteUnder, &bg.backgroundSpriteUpper, &bg.backgroundPreview}) {
            EXPECT_FALSE(s->empty()) << bg.backgroundName;
            sprites.insert(*s);
        }
    }
    // The loaded records hold templates rather than paths, so the template files are found through
    // the raw catalogue.
    json file = CatalogueFile();
    for (const char* list : {"carDatas", "smokeDatas"}) {
        for (const json& record : file[list]) {
            // One list of fields serves both kinds of record; a car simply has no smoke fields and
            // a trail no car fields.
            for (const char* field :
                 {"carPrefab", "carRevertedPrefab", "smokePrefab", "smokePrefabShop"}) {
                // The contains() test has to come first, since operator[] on a const json object
                // requires the key to exist. Null fields are skipped as well.
                if (!record.contains(field) || !record[field].is_string()) continue;
                std::set<std::string> used = TemplateSprites(ReadJson(Asset(record[field])));
                sprites.insert(used.begin(), used.end());
            }
        }
    }
    for (const std::string& name : sprites) {
        SCOPED_TRACE(name);
        // An assertion rather than an expectation, so an unknown name ends the test before Find()
        // is called with it.
        ASSERT_TRUE(library.Has(name));
        auto image = library.Raster(library.Find(name), 48.0f);
        // A name can be in the manifest and still not draw; getting the shared placeholder image
        // back counts as a failure.
        EXPECT_NE(image, engine::SpriteLibrary::Placeholder());
    }
    EXPECT_THAT(Errors(), ElementsAre());
}

// Whoever tunes car 0 tunes every car the same way (scripts/car-templates writes them).
TEST_F(CatalogueTest, EveryCarTemplateIsCarZerosApartFromItsLooks) {
    json file = CatalogueFile();
    ASSERT_TRUE(file.is_object());
    const json& cars = file["carDatas"];
    ASSERT_FALSE(cars.empty());
    // Each form is compared with car 0's template of the same form; normal and reverted templates
    // are never compared with each other.
    for (const char* field : {"carPrefab", "carRevertedPrefab"}) {
        json first = ReadJson(Asset(cars[0][field]));
        ASSERT_TRUE(first.is_object()) << cars[0][field];
        json reference = WithoutLooks(first);
        // Starts empty for each form, so a car may use one body sprite in both its forms, but two
        // cars may not share one within a form.
        std::set<std::string> bodies;
        for (const json& car : cars) {
            SCOPED_TRACE(car[field].get<std::string>());
            json templ = ReadJson(Asset(car[field]));
            ASSERT_TRUE(templ.is_object());
            // Compares whole JSON trees. The order of keys in an object does not matter, but the
            // order of array entries does, so components and children must be listed in car 0's
            // order.
            EXPECT_EQ(WithoutLooks(templ), reference) << "differs from " << cars[0][field]
                                                      << " in more than its sprites; after tuning "
                                                         "car 0, run python3 scripts/car-templates";
            // ... and looks like itself.
            for (const json& child : templ["children"]) {
                if (child["name"] == "Body") {
                    // Expects the Body child's first component to be the one that carries the
                    // sprite.
                    EXPECT_TRUE(bodies.insert(child["components"][0]["sprite"]).second);
                }
            }
        }
    }
}

// The same test in motion: every car and its reverted form, on the same flat road for the same
// time, end at car 0's place, speed and tilt.
class CatalogueDriveTest : public testing_support::EngineFixture {
protected:
    // Builds by hand the little that a car needs to drive: controllers, a level and a road.
    // Component types and the layer resolver are registered here, before any template is
    // instantiated.
    CatalogueDriveTest()
        : audio_(std::make_unique<engine::NullAudioBackend>(),
                 [this] { return time_.RealSeconds(); }) {
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        game_->settingController =
            GameObject::Create("settingController")->AddComponent<SettingController>();
        level_ = GameObject::Create("Level")->AddComponent<LevelController>();
        level_->SetTargetCount(1);
        auto* ground = GameObject::Create("Ground");
        ground->SetTag("Ground");
        ground->SetLayer(engine::PhysicsLayers::kGround);
        // The box is 2 high and centred at y = -1, so the road surface lies at y = 0. Its width of
        // 80 reaches from x = -40 to 40, leaving room for both driving directions.
        ground->transform().SetPosition({0, -1});
        ground->AddComponent<engine::BoxCollider2D>()->SetSize({80, 2});
    }
    // The resolver is static and would outlive this fixture, so it is taken out again for the
    // tests that follow.
    ~CatalogueDriveTest() override { engine::DataPrefab::SetLayerResolver(nullptr); }

    // A copy of the values, because the car they are read from is destroyed before Drive()
    // returns.
    struct Run {
        Vec2 position, velocity;
        float rotation;
    };
    // Drives one template alone for two seconds of play.
    Run Drive(const std::shared_ptr<const engine::DataPrefab>& prefab) {
        // Puts the state back to WAITDRAW, as the previous run left it at PLAY; every car thus
        // goes through the same change of state at the same moment.
        game_->SetState(GameState::WAITDRAW);
        GameObject* car = GameObject::Instantiate(*prefab);
        // The level is handed to the car before its first frame, as there is no loaded scene here
        // to connect the two.
        car->GetComponent<CarController>()->levelControl.reset(level_);
        Frames(2);
        game_->SetState(GameState::PLAY);
        Seconds(2.0);
        Run run{car->transform().position(), car->GetComponent<engine::Rigidbody2D>()->velocity(),
                car->transform().rotation()};
        // The extra frame lets the destroyed car leave the world, so the next run starts on an
        // empty road.
        GameObject::Destroy(car);
        Frames(1);
        return run;
    }

    engine::PhysicsWorld2D world_;
    engine::AudioManager audio_;
    GameController* game_ = nullptr;
    LevelController* level_ = nullptr;
};

TEST_F(CatalogueDriveTest, EveryCarDrivesLikeCarZero) {
    auto db = ShopDatabase::Load(ShopDatabase::DefaultPath());
    ASSERT_FALSE(db->carDatas.empty());
    Run normal = Drive(db->carDatas[0].carPrefab);
    Run reverted = Drive(db->carDatas[0].carRevertedPrefab);
    // It did drive: forwards one way, backwards the other.
    EXPECT_GT(normal.position.x, 3.0f);
    EXPECT_LT(reverted.position.x, -3.0f);
    // Car 0 is driven again as part of the loop, which also shows that a second run of the same
    // template gives the same result.
    for (const CarData& car : db->carDatas) {
        SCOPED_TRACE(car.carName);
        for (auto [prefab, expected] :
             {std::pair{car.carPrefab, normal}, std::pair{car.carRevertedPrefab, reverted}}) {
            ASSERT_TRUE(prefab);
            Run run = Drive(prefab);
            // Positions and speed may differ by a thousandth: 4.0005 against 4.0 passes, 4.002
            // does not. Rotation gets ten times that margin.
            EXPECT_NEAR(run.position.x, expected.position.x, 1e-3f);
            EXPECT_NEAR(run.position.y, expected.position.y, 1e-3f);
            EXPECT_NEAR(run.velocity.x, expected.velocity.x, 1e-3f);
            EXPECT_NEAR(run.rotation, expected.rotation, 1e-2f);
        }
    }
}

}  // namespace
