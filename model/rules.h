#pragma once

// The suburb's numeric rules, each written once: the daily money step and the statistics
// window both read them from here.
#include "types.h"

#include <cstdint>

namespace valdorin {

// Money: the part of the daily balance that the savings measures hold back (a negative share,
// at luxury levels, adds to the spending).
int64_t savingsShare(int32_t dailyBalance, int32_t savingsLevel);
// The day's change of cash before the subsidy and the debt repayment.
int64_t dailyProfit(int32_t dailyBalance, int32_t savingsLevel);
// The subsidy arrives every 61 days: 10 thousand per hundred inhabitants, 51 per hundred jobs.
constexpr int32_t kSubsidyPeriodHalfDays = 61;
bool isSubsidyDay(int32_t day);
int64_t subsidy(int32_t population, int32_t jobs);
// A 95th of a debt is paid off every day; nothing without a debt.
constexpr int32_t kDebtRepaymentDivisor = 95;
int64_t debtRepayment(int32_t money);

// Population: the share of the dwellings inhabited, in whole per cent; housing must be above 0.
int64_t occupancyPercent(int32_t population, int32_t housing);

// Popularity: below the first the player is warned, below the second early elections end the
// game.
constexpr int32_t kLowPopularity = -5;
constexpr int32_t kElectionThreshold = -15;

// Random events: a tick with some lot unbuilt starts one with odds 1 in
// kEventOddsBase + kEventOddsPerSavingsLevel × savings level.
constexpr int32_t kEventOddsBase = 300;
constexpr int32_t kEventOddsPerSavingsLevel = 50;
int32_t eventOdds(int32_t savingsLevel);

} // namespace valdorin
