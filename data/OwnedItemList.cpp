/*
 * Reads and extends lists of item numbers kept as text, in which Append puts a plus sign before
 * each number. Append does not look for duplicates, so an index added twice is also read twice.
 */
#include "data/OwnedItemList.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"

std::vector<int> OwnedItemList::Parse(std::string_view text, std::string_view key) {
    std::vector<int> items;
    while (!text.empty()) {
        // Without a further plus, find returns npos and the piece is the whole rest. "+3++x+12"
        // gives 3 and 12: the empty pieces are dropped silently and "x" is logged.
        size_t end = std::min(text.find('+'), text.size());
        std::string_view piece = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (piece.empty()) continue;
        int index = 0;
        auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
        // The second test rejects trailing characters, as in "12a"; the first also catches numbers
        // too large for an int.
        if (error != std::errc() || last != piece.data() + piece.size()) {
            engine::Log::Error("Saved value \"" + std::string(key) + "\": skipped \"" +
                               std::string(piece) + "\", not a decimal item index");
            continue;
        }
        items.push_back(index);
    }
    return items;
}

bool OwnedItemList::Contains(const std::vector<int>& items, int index) {
    return std::ranges::find(items, index) != items.end();
}

std::string OwnedItemList::Append(std::string_view text, int index) {
    return std::string(text) + "+" + std::to_string(index);
}

std::vector<int> OwnedItemList::ReadSaved(std::string_view key) {
    return Parse(engine::PlayerPrefs::GetString(key), key);
}

void OwnedItemList::AppendSaved(std::string_view key, int index) {
    engine::PlayerPrefs::SetString(key, Append(engine::PlayerPrefs::GetString(key), index));
}
