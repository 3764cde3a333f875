#pragma once

#include <cstdint>

namespace valdorin {

// The game's calendar: 365-day years, months of 31 and 30 days in turn.
struct Date {
    int32_t month; // 1..12
    int32_t year;
    int32_t week; // 1..53
};
Date dateOf(int32_t day);

// The popularity percentage shown in the status bar.
int popularityPercent(int32_t popOverall);

} // namespace valdorin
