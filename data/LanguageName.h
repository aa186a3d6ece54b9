#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrin {

// The languages of the game. The number is what the saved value "LAN" holds; the name of a
// value is also its code in the translation file.
enum class LanguageName : int32_t {
    EN = 0,  // English
    PO = 1,  // Portuguese (Brazil)
    HI = 2,  // Hindi
    SP = 3,  // Spanish (Latin America)
};

// The code of a language ("EN"); empty for a number that names no language.
constexpr std::string_view LanguageCode(LanguageName language) {
    switch (language) {
        case LanguageName::EN:
            return "EN";
        case LanguageName::PO:
            return "PO";
        case LanguageName::HI:
            return "HI";
        case LanguageName::SP:
            return "SP";
    }
    return {};
}

}  // namespace Kestrin
