#pragma once

#include <cstdint>

namespace valdorin {

// The game's calendar: day 0 is 1 January 1993; 365-day years, months of 31 and 30 days in turn.
constexpr int32_t kStartYear = 1993;
constexpr int32_t kDaysPerYear = 365;

struct Date {
    int32_t dayOfMonth; // 1..31
    int32_t month;      // 1..12
    int32_t year;
    int32_t week; // 1..53
};
Date dateOf(int32_t day);

constexpr int32_t yearOf(int32_t day) {
    return day / kDaysPerYear + kStartYear;
}
constexpr bool isNewYearsDay(int32_t day) {
    return day % kDaysPerYear == 0;
}

// The popularity percentage shown in the status bar.
int popularityPercent(int32_t popOverall);

} // namespace valdorin
