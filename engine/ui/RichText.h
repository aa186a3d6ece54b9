#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;

    bool operator==(const TextRun&) const = default;
};

// The colour tags texts may carry (the on-screen log colours its lines with them):
// "<color=red>...</color>", "<color=#RRGGBB>", "<color=#RRGGBBAA>", also with the value in
// double quotes. Tags nest; "</color>" returns to the colour outside. A tag that is not one of
// these (an unknown name, no closing '>', a "</color>" with nothing open) is shown literally; a
// colour still open at the end runs to the end.
class RichText {
public:
    RichText() = delete;

    // The text split into runs, tags removed; adjacent runs of one colour are merged and empty
    // ones dropped.
    static std::vector<TextRun> Parse(std::string_view text, Color base);
    // A colour name of the tags ("red", "yellow" ... ) or "#RRGGBB" / "#RRGGBBAA"; false for
    // anything else.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
