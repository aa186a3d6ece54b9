/*
 * Converts between calendar fields, milliseconds since 1970-01-01 and ISO text. Both directions go
 * through a day count, so leap years and month lengths live in one pair of functions, which Parse
 * also uses to check dates. No time zone is applied.
 */
#include "engine/core/LocalDateTime.h"

#include <cstdio>

namespace engine {
namespace {

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count towards the previous year, which puts the leap day last: 1 March
    // is day 0 and 29 February day 365.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the first two terms are 584388 + 135080 =
    // 719468, so the result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days. The era's last day, 146096, becomes 145999 and gives
    // year 399, where plain division by 365 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

int64_t LocalDateTime::DaysSinceEpoch() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

int64_t LocalDateTime::MillisSinceEpoch() const {
    return ((DaysSinceEpoch() * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + millisecond;
}

LocalDateTime LocalDateTime::FromMillisSinceEpoch(int64_t millis) {
    // Rounds down for negative input too, so `rest` is never negative: -1 gives day -1 and
    // 86399999, the last millisecond of 1969-12-31.
    int64_t days = millis >= 0 ? millis / 86400000 : -((-millis + 86399999) / 86400000);
    int64_t rest = millis - days * 86400000;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    return t;
}

bool LocalDateTime::Parse(const std::string& text, LocalDateTime& out) {
    LocalDateTime t;
    char tail = 0;
    // `tail` catches a character after the seconds: the count becomes 7 and the text is rejected.
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                        &t.hour, &t.minute, &t.second, &tail);
    if (n == 3) {
        // A date followed by other text also stops at three fields. Scanning again with `tail`
        // tells them apart: "2026-01-05x" now gives 4.
        n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &tail);
        if (n != 3) return false;
    } else if (n != 5 && n != 6) {
        return false;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return false;
    }
    // Reject dates such as 2026-02-30 by a round trip through the day count.
    LocalDateTime check = FromMillisSinceEpoch(t.MillisSinceEpoch());
    if (check.day != t.day || check.month != t.month) return false;
    // Written only once every check has passed, so a failed parse leaves `out` as it was.
    out = t;
    return true;
}

std::string LocalDateTime::ToIso() const {
    char buf[32];
    // Milliseconds are left out of the text.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

}  // namespace engine
