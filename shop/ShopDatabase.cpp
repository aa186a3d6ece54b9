/*
 * Turns the JSON text of the catalogue into the three item lists and answers lookups by index.
 * Load reads the file and hands its text to Parse, which sends the three top-level lists through
 * ReadList; that wraps one entry at a time in a RecordReader and lets ReadCar, ReadSmoke or
 * ReadBackground fill a record from it. A problem in the data is logged and reading goes on, so
 * callers get a catalogue object even from a malformed file. Items are known by position, so the
 * order of entries in the JSON decides which item an ID means.
 */
#include "shop/ShopDatabase.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/DataPrefab.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace {

// The pointer leads into the vector itself, so it holds only while the catalogue lives and the
// list is not resized. With 5 records, IDs 0 to 4 give a record, while -1 and 5 give null.
template <class T>
const T* At(const std::vector<T>& list, int id) {
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[id] : nullptr;
}

// Reads the fields of one catalogue record, logging each bad one against the file.
class RecordReader {
public:
    // The record and the file name are kept by reference, so both must outlive the reader; `where`
    // is owned, since the caller builds a new one per entry.
    RecordReader(const json& record, const std::string& file, std::string where)
        : record_(record), file_(file), where_(std::move(where)) {}

    void String(const char* field, std::string& out) const {
        const json* v = Get(field);
        if (!v) return;
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            Wrong(field, "a string", *v);
        }
    }
    void Int(const char* field, int32_t& out) const {
        const json* v = Get(field);
        if (!v) return;
        // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of
        // wrapping to a negative. A number written as 3.0 is a float to the parser and is refused
        // too.
        if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= INT32_MAX) {
            out = v->get<int32_t>();
        } else {
            Wrong(field, "a whole number from 0", *v);
        }
    }
    void Floats(const char* field, std::array<float, 3>& out) const {
        const json* v = Get(field);
        if (!v) return;
        // The three elements are checked before the first one is copied, so [1, "a", 2] leaves the
        // default whole rather than partly replaced.
        bool ok = v->is_array() && v->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = (*v)[i].is_number();
        if (!ok) return Wrong(field, "[x, y, z]", *v);
        for (size_t i = 0; i < 3; ++i)
            out[i] = (*v)[i].get<float>();
    }
    void Purchase(const char* field, PurchaseType& out) const {
        const json* v = Get(field);
        if (!v) return;
        // The position of a name here is cast to PurchaseType, so this order must match the enum's
        // values: "Ads" and the number 2 both give the value 2.
        static constexpr const char* kNames[] = {"None", "Coin", "Ads"};
        for (int i = 0; i < 3; ++i) {
            bool byName = v->is_string() && v->get<std::string>() == kNames[i];
            bool byNumber = v->is_number_integer() && v->get<int>() == i;
            if (byName || byNumber) {
                out = static_cast<PurchaseType>(i);
                return;
            }
        }
        Wrong(field, "\"None\", \"Coin\" or \"Ads\"", *v);
    }
    // A template path under the asset directory; null (logged) when it names no usable prefab.
    void Template(const char* field, std::shared_ptr<const engine::DataPrefab>& out) const {
        std::string path;
        String(field, path);
        // Also reached when String has just logged a value of the wrong type, so nothing more is
        // reported here and `out` stays as it was.
        if (path.empty()) return;
        std::string full = engine::DataPrefab::assetDirectory() + "/" + path;
        if (!std::filesystem::exists(full)) {
            Error(field, "no template file \"" + path + "\"");
            return;
        }
        out = engine::DataPrefab::Load(full, path);
        if (!out) Error(field, "the template \"" + path + "\" cannot be read");
    }

private:
    // A null value counts as missing: the default stays and nothing is logged, unlike a value of
    // the wrong type.
    const json* Get(const char* field) const {
        auto it = record_.find(field);
        return it == record_.end() || it->is_null() ? nullptr : &*it;
    }
    void Wrong(const char* field, const char* expected, const json& v) const {
        Error(field, std::string("expected ") + expected + ", found " + v.dump());
    }
    void Error(const char* field, const std::string& problem) const {
        engine::Log::Error(file_ + ": " + where_ + "." + field + ": " + problem +
                           "; the default is used");
    }

    const json& record_;
    const std::string& file_;
    std::string where_;
};

// The record starts with its own defaults and a reader call replaces a field only with a usable
// value, so an empty entry still yields a complete CarData.
CarData ReadCar(const RecordReader& r) {
    CarData car;
    r.String("carName", car.carName);
    r.Template("carPrefab", car.carPrefab);
    r.Template("carRevertedPrefab", car.carRevertedPrefab);
    r.String("carImage", car.carImage);
    r.String("carCover", car.carCover);
    r.String("carPreviewImage", car.carPreviewImage);
    r.Floats("smokeOffsetPos", car.smokeOffsetPos);
    r.Floats("smokeCustomScale", car.smokeCustomScale);
    r.Purchase("purchaseType", car.purchaseType);
    r.Int("price", car.price);
    r.Int("adsCount", car.adsCount);
    return car;
}

SmokeData ReadSmoke(const RecordReader& r) {
    SmokeData smoke;
    r.String("smokeName", smoke.smokeName);
    r.Template("smokePrefab", smoke.smokePrefab);
    r.Template("smokePrefabShop", smoke.smokePrefabShop);
    r.String("smokeImage", smoke.smokeImage);
    r.String("smokeCover", smoke.smokeCover);
    r.String("smokePreview", smoke.smokePreview);
    r.Purchase("purchaseType", smoke.purchaseType);
    r.Int("price", smoke.price);
    r.Int("adsCount", smoke.adsCount);
    return smoke;
}

BackgroundData ReadBackground(const RecordReader& r) {
    BackgroundData bg;
    r.String("backgroundName", bg.backgroundName);
    r.String("backgroundSpriteUnder", bg.backgroundSpriteUnder);
    r.String("backgroundSpriteUpper", bg.backgroundSpriteUpper);
    r.String("backgroundPreview", bg.backgroundPreview);
    r.Purchase("purchaseType", bg.purchaseType);
    r.Int("price", bg.price);
    r.Int("adsCount", bg.adsCount);
    return bg;
}

template <class T, class Read>
void ReadList(const json& root, const char* field, const std::string& file, Read read,
              std::vector<T>& out) {
    auto it = root.find(field);
    if (it == root.end()) {
        engine::Log::Error(file + ": " + field + ": missing; the list is empty");
        return;
    }
    if (!it->is_array()) {
        engine::Log::Error(file + ": " + field + ": expected a list; the list is empty");
        return;
    }
    // Stands in for an entry that is not an object. No field is found in it, so the reader adds no
    // messages to the one logged for that entry. Being static, it outlives the readers that refer
    // to it.
    static const json kEmpty = json::object();
    for (size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            // Keep the slot: every later index must still name the same item.
            engine::Log::Error(file + ": " + where +
                               ": expected an object; default values are used");
        }
        // Both choices are const json objects that already exist, so the reader refers to them
        // directly and no temporary copy is left dangling.
        out.push_back(read(RecordReader(entry.is_object() ? entry : kEmpty, file, where)));
    }
}

}  // namespace

const CarData* ShopDatabase::getCarData(int id) const {
    return At(carDatas, id);
}
const SmokeData* ShopDatabase::getSmokeData(int id) const {
    return At(smokeDatas, id);
}
const BackgroundData* ShopDatabase::getBackgroundData(int id) const {
    return At(backgroundDatas, id);
}

std::string ShopDatabase::DefaultPath() {
    return engine::DataPrefab::assetDirectory() + "/shop/ShopDatabase.json";
}

std::shared_ptr<const ShopDatabase> ShopDatabase::Load(const std::string& path,
                                                       const std::string& displayName) {
    std::string name = displayName.empty() ? path : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(name + ": the shop catalogue cannot be read; the shop is empty");
        // Empty rather than null, so a caller can look items up without testing the catalogue
        // pointer; the lookups then give null.
        return std::make_shared<ShopDatabase>();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

std::shared_ptr<const ShopDatabase> ShopDatabase::Parse(const std::string& text,
                                                        const std::string& displayName) {
    auto db = std::make_shared<ShopDatabase>();
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next check catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(displayName + ": not a JSON object; the shop is empty");
        return db;
    }
    ReadList(root, "carDatas", displayName, ReadCar, db->carDatas);
    ReadList(root, "smokeDatas", displayName, ReadSmoke, db->smokeDatas);
    ReadList(root, "backgroundDatas", displayName, ReadBackground, db->backgroundDatas);
    return db;
}
