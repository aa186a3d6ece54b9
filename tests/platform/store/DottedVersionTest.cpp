/*
 * Checks how dotted version strings are accepted and ordered. Each comparison case parses both
 * strings first and then looks only at the sign of Compare. Parse reports a refused string through
 * a result that tests false.
 */
#include "platform/store/DottedVersion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using platform::DottedVersion;

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.a << " vs " << c.b;
}

class DottedVersionCompareTest : public testing::TestWithParam<CompareCase> {};

TEST_P(DottedVersionCompareTest, PartsCompareAsNumbersMajorFirst) {
    const auto a = DottedVersion::Parse(GetParam().a);
    const auto b = DottedVersion::Parse(GetParam().b);
    ASSERT_TRUE(a && b);
    const int c = a->Compare(*b);
    // Reduces the result to -1, 0 or 1, so Compare may answer a difference of any size: -8 becomes
    // 0 - 1 = -1.
    EXPECT_EQ((c > 0) - (c < 0), GetParam().sign) << GetParam().a << " vs " << GetParam().b;
}

// A missing part counts as zero, so 1.2 equals 1.2.0, and 1.10 beats 1.9 because 10 > 9.
INSTANTIATE_TEST_SUITE_P(
    Versions, DottedVersionCompareTest,
    testing::Values(CompareCase{"1.2", "1.10", -1}, CompareCase{"1.10", "1.9", 1},
                    CompareCase{"1.2", "1.2", 0}, CompareCase{"1.2", "1.2.0", 0},
                    CompareCase{"2.0", "1.99.99.99", 1}, CompareCase{"0.1.0", "0.1.1", -1},
                    CompareCase{"01.2", "1.2", 0}));

TEST(DottedVersionTest, OnlyTwoToFourNonNegativeWholeNumbersAreVersions) {
    for (const char* good : {"1.2", "1.2.3", "1.2.3.4", "0.0"}) {
        EXPECT_TRUE(DottedVersion::Parse(good)) << good;
    }
    // The last entry is well formed but its first part exceeds a 32-bit integer.
    for (const char* bad : {"", "1", "1.2.3.4.5", "1..2", ".1", "1.", "1.-2", "v1.2", "1.2b",
                            " 1.2", "1.2 ", "99999999999.1"}) {
        EXPECT_FALSE(DottedVersion::Parse(bad)) << bad;
    }
}

}  // namespace
