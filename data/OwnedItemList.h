#pragma once

#include <string>
#include <string_view>
#include <vector>

// The owned-item lists of the shop ("purchased_car" ...): catalogue indices in decimal joined by
// "+", in the order they were acquired, for example "0+3+5". Duplicates may occur and are kept.
class OwnedItemList {
public:
    OwnedItemList() = delete;

    // The indices in saved order. Empty pieces are dropped; a piece that is not a decimal
    // integer is skipped with a logged error naming `key`, the saved value the text came from.
    static std::vector<int> Parse(std::string_view text, std::string_view key);
    static bool Contains(const std::vector<int>& items, int index);
    // `text` with "+" and `index` added.
    static std::string Append(std::string_view text, int index);

    // The same, straight through PlayerPrefs for the saved value `key`.
    static std::vector<int> ReadSaved(std::string_view key);
    static void AppendSaved(std::string_view key, int index);
};
