/*
 * Turns a position name from a data file into a BannerPosition by searching one table, which also
 * supplies the default's name for the error text. The comparison is exact, so "top" counts as
 * unknown and gives `def`.
 */
#include "ads/impl/ReadBannerPosition.h"

#include <array>
#include <utility>

#include "engine/assets/FieldReader.h"

namespace {

constexpr std::array<std::pair<const char*, BannerPosition>, 9> kNames{{
    {"Top", BannerPosition::Top},
    {"Bottom", BannerPosition::Bottom},
    {"Center", BannerPosition::Center},
    {"TopLeft", BannerPosition::TopLeft},
    {"TopRight", BannerPosition::TopRight},
    {"BottomLeft", BannerPosition::BottomLeft},
    {"BottomRight", BannerPosition::BottomRight},
    {"CenterLeft", BannerPosition::CenterLeft},
    {"CenterRight", BannerPosition::CenterRight},
}};

// A value outside the table is named "Top", so the result is never null; callers use it only as
// text.
const char* NameOf(BannerPosition position) {
    for (const auto& [name, value] : kNames) {
        if (value == position) return name;
    }
    return "Top";
}

}  // namespace

BannerPosition ReadBannerPosition(const engine::FieldReader& fields, const std::string& field,
                                  BannerPosition def) {
    // Leaves early so that an absent field gives the default without an error.
    if (!fields.Has(field)) return def;
    const std::string text = fields.String(field, NameOf(def));
    for (const auto& [name, value] : kNames) {
        if (text == name) return value;
    }
    fields.Error(field, "\"" + text +
                            "\" is not a banner position (Top, Bottom, Center, TopLeft, "
                            "TopRight, BottomLeft, BottomRight, CenterLeft, CenterRight); " +
                            NameOf(def) + " is used");
    return def;
}
