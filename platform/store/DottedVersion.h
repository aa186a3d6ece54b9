#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A version number of two to four dot-separated non-negative whole numbers ("1.2", "1.10.3").
// Parts compare as numbers, major first; a missing part counts as 0, so "1.2" equals "1.2.0".
class DottedVersion {
public:
    // Nothing when `text` is no such number (empty, a letter, a sign, one part, five parts).
    static std::optional<DottedVersion> Parse(const std::string& text);

    // Negative, zero or positive as this version is lower than, equal to or higher than `other`.
    int Compare(const DottedVersion& other) const;
    bool operator<(const DottedVersion& other) const { return Compare(other) < 0; }
    bool operator==(const DottedVersion& other) const { return Compare(other) == 0; }

    const std::vector<long long>& parts() const { return parts_; }

private:
    std::vector<long long> parts_;
};

}  // namespace platform
