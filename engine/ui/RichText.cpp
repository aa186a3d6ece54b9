/*
 * Splits tagged text into coloured runs in a single pass. Parse keeps a stack of open colours and
 * the start of the pending literal text; each recognised tag flushes that text in the current
 * colour, then pushes or pops. ParseColor decides whether a tag's value is valid, and whatever is
 * not recognised simply stays in the pending text.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// The colour names of the rich-text tags designers know.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The prefix must be lower case, since only the text is folded. `at` must not exceed the text's
// size, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), color});
    }
}

}  // namespace

// `out` is written only on success.
bool RichText::ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return false;
        uint32_t v = 0;
        for (size_t i = 1; i < value.size(); ++i) {
            int d = HexDigit(value[i]);
            if (d < 0) return false;
            // Each digit shifts the earlier ones up by four bits, so "1" then "A" gives 0x1A. The
            // length check allows at most eight digits, which just fill the 32 bits.
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        out = Color::Hex(v, value.size() == 9);
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        // StartsWithNoCase alone would accept "redder" as "red", so the lengths must match first.
        if (value.size() != named.name.size()) continue;
        if (StartsWithNoCase(value, 0, named.name)) {
            out = Color::Hex(named.rgb);
            return true;
        }
    }
    return false;
}

// For "a<color=red>b</color>c", the tag at 1 flushes "a" in the base colour and sets literalStart
// to 12; the closing tag at 13 flushes "b" in red and moves it to 21, leaving "c" for the final
// flush.
std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> open;
    size_t literalStart = 0;
    size_t i = 0;
    auto current = [&] { return open.empty() ? base : open.back(); };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Color tagColor;
        size_t tagEnd = std::string_view::npos;
        bool closing = false;
        if (StartsWithNoCase(text, i, kClose) && !open.empty()) {
            closing = true;
            tagEnd = i + kClose.size();
        } else if (StartsWithNoCase(text, i, kOpen)) {
            size_t valueStart = i + kOpen.size();
            size_t gt = text.find('>', valueStart);
            size_t nextLt = text.find('<', valueStart);
            // A '<' before the '>' rejects the tag, so in "<color=<color=red>" the first "<color="
            // stays text and the second one counts.
            if (gt != std::string_view::npos && (nextLt == std::string_view::npos || nextLt > gt) &&
                ParseColor(text.substr(valueStart, gt - valueStart), tagColor))
                tagEnd = gt + 1;
        }
        if (tagEnd == std::string_view::npos) {  // not a tag: the '<' is text
            ++i;
            continue;
        }
        // Flush before touching the stack: this text belongs to the colour in force before the
        // tag.
        Append(runs, text.substr(literalStart, i - literalStart), current());
        if (closing) {
            open.pop_back();
        } else {
            open.push_back(tagColor);
        }
        i = literalStart = tagEnd;
    }
    // Text ending in a tag leaves an empty remainder here, which Append drops.
    Append(runs, text.substr(literalStart), current());
    return runs;
}

}  // namespace engine
