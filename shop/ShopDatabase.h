#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shop/BackgroundData.h"
#include "shop/CarData.h"
#include "shop/SmokeData.h"

// The shop catalogue: one list per kind of item. An item's identity everywhere is its index in
// its list; index 0 of each list is owned and in use from the start (background 0 stands for the
// level's own background). Read from a data asset; the templates it names are loaded with it.
class ShopDatabase {
public:
    std::vector<CarData> carDatas;
    std::vector<SmokeData> smokeDatas;
    std::vector<BackgroundData> backgroundDatas;

    // The record at index `id`, or null when `id` is outside the list.
    const CarData* getCarData(int id) const;
    const SmokeData* getSmokeData(int id) const;
    const BackgroundData* getBackgroundData(int id) const;

    // The shipped catalogue: shop/ShopDatabase.json under the asset directory.
    static std::string DefaultPath();
    // Reads a catalogue file. Template paths in it are relative to the asset directory. An
    // unreadable file gives an empty catalogue; a bad field keeps its default and a bad entry
    // keeps its place with default values (so the indices after it still mean the same item);
    // each problem is one logged error naming the file and the field.
    static std::shared_ptr<const ShopDatabase> Load(const std::string& path,
                                                    const std::string& displayName = "");
    // The same from text in memory; `displayName` names it in messages.
    static std::shared_ptr<const ShopDatabase> Parse(const std::string& text,
                                                     const std::string& displayName);
};
