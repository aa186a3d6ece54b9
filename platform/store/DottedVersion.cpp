/*
 * Turns dotted version text into numeric parts and orders two versions part by part. Parse admits
 * only two to four parts, so Compare works on checked numbers and only has to even out lengths.
 */
#include "platform/store/DottedVersion.h"

#include <cctype>

namespace platform {
namespace {

// Large enough for any real version part, small enough never to overflow.
constexpr long long kMaxPart = 999'999'999;

}  // namespace

std::optional<DottedVersion> DottedVersion::Parse(const std::string& text) {
    DottedVersion version;
    long long part = 0;
    int digits = 0;
    // Runs one step past the end so that the end of the text closes the last part as a dot does;
    // "1..2" and "1." fail because a part has no digits.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (digits == 0) return std::nullopt;
            version.parts_.push_back(part);
            part = 0;
            digits = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        part = part * 10 + (text[i] - '0');
        // Checked after every digit, so the next multiplication by ten cannot overflow.
        if (part > kMaxPart) return std::nullopt;
        ++digits;
    }
    if (version.parts_.size() < 2 || version.parts_.size() > 4) return std::nullopt;
    return version;
}

int DottedVersion::Compare(const DottedVersion& other) const {
    const size_t n = std::max(parts_.size(), other.parts_.size());
    for (size_t i = 0; i < n; ++i) {
        const long long a = i < parts_.size() ? parts_[i] : 0;
        const long long b = i < other.parts_.size() ? other.parts_[i] : 0;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

}  // namespace platform
