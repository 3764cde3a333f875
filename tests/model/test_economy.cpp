#include "model/calendar.h"
#include "model/rules.h"
#include "session/session.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace valdorin;
using namespace valdorin::testing;

// Day 0 is 1 January 1993 and the years here have 365 days, but the months are the game's own:
// February runs to day 30, November to 31 and December ends on 29. The week is the day of the year
// divided by 7, plus one, so day 364 gives 52 + 1 = 53.
TEST(Calendar, DaysMonthsYearsAndWeeks) {
    struct Case {
        int32_t day, dayOfMonth, month, year, week;
    } cases[] = {
        {0, 1, 1, 1993, 1},     {30, 31, 1, 1993, 5},    {31, 1, 2, 1993, 5},
        {60, 30, 2, 1993, 9},   {61, 1, 3, 1993, 9},     {335, 31, 11, 1993, 48},
        {336, 1, 12, 1993, 49}, {364, 29, 12, 1993, 53}, {365, 1, 1, 1994, 1},
        {730, 1, 1, 1995, 1},
    };
    for (const Case& c : cases) {
        const Date d = dateOf(c.day);
        EXPECT_EQ(d.dayOfMonth, c.dayOfMonth) << c.day;
        EXPECT_EQ(d.month, c.month) << c.day;
        EXPECT_EQ(d.year, c.year) << c.day;
        EXPECT_EQ(d.week, c.week) << c.day;
    }
}

TEST(Economy, RulesShareTheirArithmetic) {
    // The share is the size of the balance times the level over 4, and the profit is the balance
    // less the share. Since the size is used, level -3 improves a loss too: -100 has share -75 and
    // profit -25. In the last case the product is limited to 32 bits before the division, so the
    // share is 536,870,911.
    struct Case {
        int32_t balance, savings, share, profit;
    } cases[] = {
        {100, 0, 0, 100},     {100, -3, -75, 175},
        {-100, -3, -75, -25}, {100, 3, 75, 25},
        {-100, 3, 75, -175},  {INT32_MAX, 3, INT32_MAX / 4, INT32_MAX - INT32_MAX / 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(savingsShare(c.balance, c.savings), c.share) << c.balance << " " << c.savings;
        EXPECT_EQ(dailyProfit(c.balance, c.savings), c.profit) << c.balance << " " << c.savings;
    }
    EXPECT_EQ(subsidy(199, 99), 10);
    EXPECT_EQ(subsidy(250, 300), 20 + 153);
    EXPECT_TRUE(isSubsidyDay(0));
    EXPECT_FALSE(isSubsidyDay(30));
    EXPECT_TRUE(isSubsidyDay(61));
    EXPECT_EQ(debtRepayment(1000), 0);
    EXPECT_EQ(debtRepayment(-190), 2);
    // The widening to 64 bits comes before the minus sign, because INT32_MIN has no positive
    // counterpart in 32 bits.
    EXPECT_EQ(debtRepayment(INT32_MIN), -int64_t{INT32_MIN} / 95);
    EXPECT_EQ(eventOdds(-3), 150);
    EXPECT_EQ(eventOdds(3), 450);
}

TEST(Calendar, DateTextWelcomeAndNewYear) {
    Fixture f;
    // With false the date is only reported; with true the day advances first and the report
    // follows. The newest message is at news()[0].
    f.game.updateDate(false);
    EXPECT_EQ(f.view.status[0], "Datum: 1 / 1993   (1. týden roku)");
    EXPECT_EQ(f.game.news()[0], "Vítejte v Valdorin! Pro jednoduchou nápovědu stiskněte "
                                "požadované tlačítko na hlavním panelu, nebo stiskněte klávesu F1");
    f.s.day = 364;
    f.game.updateDate(true);
    EXPECT_EQ(f.s.day, 365);
    EXPECT_EQ(f.view.status[0], "Datum: 1 / 1994   (1. týden roku)");
    EXPECT_EQ(f.game.news()[0], "Štastný nový rok 1994 !!!");
    f.game.updateDate(false); // a second report of the same day: same date, no advance
    EXPECT_EQ(f.s.day, 365);
    EXPECT_EQ(f.view.status[0], "Datum: 1 / 1994   (1. týden roku)");
}

TEST(Economy, DailyMoneyWithSavingsSubsidyAndDebt) {
    // The steps run in a fixed order: balance adjusted by savings, subsidy, then debt repayment.
    // For money 1000, balance 10 and level -1, the share is -2.5 cut to -2, so 12 is added. In the
    // last case the sum stops at INT32_MIN before the repayment is taken from it; the other order
    // would give a different result.
    struct Case {
        int32_t money, balance, savings, day, population, jobs, expected;
    } cases[] = {
        {1000, -40, 0, 1, 0, 0, 960},   // the balance applies unchanged at level 0
        {1000, 100, -3, 1, 0, 0, 1175}, // saving adds a quarter per level
        {1000, -100, -3, 1, 0, 0, 975},
        {1000, 100, 3, 1, 0, 0, 1025}, // spending takes it away
        {1000, -100, 3, 1, 0, 0, 825},
        {1000, 10, -1, 1, 0, 0, 1012}, // truncation toward zero
        {1000, -10, 1, 1, 0, 0, 988},
        {1000, 0, 0, 61, 250, 199, 1071}, // subsidy day
        {1000, 0, 0, 60, 250, 199, 1000},
        {1000, 0, 0, 0, 250, 199, 1071}, // day 0 pays too
        {-1000, 0, 0, 1, 0, 0, -990},    // debt shrinks by its 95th
        {-94, 0, 0, 1, 0, 0, -94},
        {INT32_MAX - 5, 100, -3, 1, 0, 0, INT32_MAX}, // saturates instead of wrapping
        {INT32_MIN + 5, -100, 3, 1, 0, 0, INT32_MIN - (INT32_MIN / 95)},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.money = c.money;
        f.s.dailyBalance = c.balance;
        f.s.savingsLevel = c.savings;
        f.s.day = c.day;
        f.s.population = c.population;
        f.s.jobs = c.jobs;
        f.game.updateMoney();
        EXPECT_EQ(f.s.money, c.expected) << c.money << " " << c.balance << " " << c.day;
    }
}

TEST(Economy, MoneyStatusTextUsesTheDecimalSeparator) {
    struct Case {
        int32_t money;
        const char* separator;
        const char* text;
    } cases[] = {
        {1'000'000, ",", "Peníze: 1000 mil. Kč"},
        {-1000, ",", "Peníze: -0,99 mil. Kč (Jste zadlužen)"},
        {1'234'567, ".", "Peníze: 1234.567 mil. Kč"},
        {5, ",", "Peníze: 0,005 mil. Kč"},
        {0, ",", "Peníze: 0 mil. Kč"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.day = 1;
        f.s.money = c.money;
        f.view.separator = c.separator;
        f.game.updateMoney();
        EXPECT_EQ(f.view.status[1], c.text);
    }
    // One game through them all: each text replaces the last one whole, the debt's note too.
    Fixture one;
    one.s.day = 1;
    for (const Case& c : cases) {
        one.s.money = c.money;
        one.view.separator = c.separator;
        one.game.updateMoney();
        EXPECT_EQ(one.view.status[1], c.text);
        EXPECT_EQ(one.game.statusTexts()[1], c.text);
    }
    Fixture debt;
    debt.s.day = 1;
    debt.s.money = -1000;
    debt.game.updateMoney();
    EXPECT_EQ(debt.view.lastDialogText(), "Jste zadlužen!");
    EXPECT_EQ(debt.view.dialogs.back().type, DialogType::Warning);
}

TEST(Economy, PopulationMovesByRoundedShareOfFreeDwellings) {
    // The move is free dwellings times popularity over twice the housing, with halves rounded to
    // the even number: 10 * 3 / 20 = 1.5 becomes 2, and 10 * 5 / 20 = 2.5 also becomes 2. The
    // result is then held between 0 and the housing. Without housing the population drops to 0 and
    // the text has words instead of a percentage.
    struct Case {
        int32_t housing, population, pop, expected;
        const char* text;
    } cases[] = {
        {10, 0, 3, 2, "2 Obyvatel ( obydlenost: 20% )"}, // 1.5 -> 2
        {10, 0, 5, 2, "2 Obyvatel ( obydlenost: 20% )"}, // 2.5 -> 2
        {10, 5, 2, 5, "5 Obyvatel ( obydlenost: 50% )"}, // 0.5 -> 0
        {10, 10, 50, 10, "10 Obyvatel ( obydlenost: 100% )"},
        {0, 7, 10, 0, "0 Obyvatel ( obydlenost: žádné bydliště )"},
        {10, 3, -100, 0, "0 Obyvatel ( obydlenost: 0% )"}, // never below 0
        // Over capacity after a demolition: a positive popularity moves people out first.
        {100, 150, 20, 100, "100 Obyvatel ( obydlenost: 100% )"},
        {100, 300, 10, 100, "100 Obyvatel ( obydlenost: 100% )"},
        // Exactly one over with nothing moving: capped all the same.
        {100, 101, 0, 100, "100 Obyvatel ( obydlenost: 100% )"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.housing = c.housing;
        f.s.population = c.population;
        f.s.popularity[popOverall] = c.pop;
        f.game.updatePopulation();
        EXPECT_EQ(f.s.population, c.expected) << c.housing << " " << c.population;
        EXPECT_EQ(f.view.status[2], c.text);
    }
}

TEST(Economy, PopulationMilestoneOnlyAtWholeThousands) {
    // The population jumps from 999 to 1001 and never rests on 1000, so no message appears. The
    // rule looks at the number reached, not at the thousand crossed.
    Fixture jump;
    jump.s.housing = 1001;
    jump.s.population = 999;
    jump.s.popularity[popOverall] = 2000; // +2 (1.996 rounded)
    jump.game.updatePopulation();
    EXPECT_EQ(jump.s.population, 1001);
    EXPECT_TRUE(jump.game.seenMessages().empty());

    // A population that stays put at each of these: the message only at whole thousands.
    const struct {
        int32_t population;
        const char* message; // nullptr: none
    } cases[] = {
        {100, nullptr},
        {999, nullptr},
        {1000, "Blahopřeji, vaše předměstí má nyní 1 tisíc obyvatel!"},
        {1500, nullptr},
        {2000, "Blahopřeji, vaše předměstí má nyní 2 tisíc obyvatel!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.population);
        Fixture f;
        // Housing equals population, so there are no free dwellings and nobody moves. The message
        // therefore depends on the number alone, not on a change.
        f.s.housing = c.population;
        f.s.population = c.population;
        f.game.updatePopulation();
        EXPECT_EQ(f.s.population, c.population);
        if (c.message)
            EXPECT_EQ(f.game.news()[0], c.message);
        else
            EXPECT_TRUE(f.game.seenMessages().empty());
    }
}

TEST(Economy, PopularityPercentAndStatusText) {
    const std::pair<int32_t, int> cases[] = {{-16, -31}, {-15, -30}, {-6, -13}, {-5, -11}, {0, 0},
                                             {1, 2},     {10, 21},   {30, 50},  {100, 82}};
    for (auto [pop, percent] : cases)
        EXPECT_EQ(popularityPercent(pop), percent) << pop;
    // The game's steps against the formula itself, across every value where it steps and on to
    // the ends of the range.
    const auto formula = [](int64_t pop) {
        // nearbyint rounds halves to even in the default rounding mode. For 10 the formula gives
        // 64 * atan(1/3) = 20.59, so 21.
        return static_cast<int>(std::nearbyint(64.0 * std::atan(double(pop) / 30.0)));
    };
    // Mismatches are counted so that a broken table gives one failure, not thousands. The last
    // step, from 100 to 101, lies a little past 62,000, inside the tested range.
    int wrong = 0;
    for (int32_t pop = -70'000; pop <= 70'000; ++pop)
        wrong += popularityPercent(pop) != formula(pop);
    EXPECT_EQ(wrong, 0);
    for (int32_t pop : {INT32_MIN, INT32_MIN + 1, -1'000'000, 1'000'000, INT32_MAX})
        EXPECT_EQ(popularityPercent(pop), formula(pop)) << pop;
    // The curve levels off at 64 * pi / 2 = 100.53, which rounds to 101, so the percentage can
    // exceed 100.
    EXPECT_EQ(popularityPercent(INT32_MAX), 101);
    Fixture f;
    f.s.popularity[popOverall] = 10;
    f.game.updatePopularity();
    EXPECT_EQ(f.view.status[3], "Popularita: 21% ( 10 ) ");
}

TEST(Economy, LowPopularityWarnsAndEarlyElectionEndsTheGame) {
    // Each pair of cases sits on both sides of a limit: the warning starts at -6 and the election
    // at -16.
    struct Case {
        int32_t pop;
        bool warns, election;
    } cases[] = {{-5, false, false}, {-6, true, false}, {-15, true, false}, {-16, true, true}};
    for (const Case& c : cases) {
        Fixture f;
        f.s.popularity[popOverall] = c.pop;
        f.game.updatePopularity();
        EXPECT_EQ(!f.game.seenMessages().empty(), c.warns) << c.pop;
        // No answer is queued, which counts as closing the question, so the game is found still
        // paused with its timer and speed controls off.
        EXPECT_EQ(f.game.paused(), c.election) << c.pop;
        if (c.election) {
            EXPECT_EQ(f.view.dialogs.back().type, DialogType::Error);
            EXPECT_EQ(f.view.dialogs.back().buttons, Buttons::YesNo);
            EXPECT_FALSE(f.game.timerRunning());
            EXPECT_FALSE(f.game.speedControlsEnabled());
        }
    }
}

TEST(Economy, EarlyElectionAnswers) {
    // The election ends the tick; the session does what the player chose.
    Fixture yes; // a new game, running again
    Session yesSession(yes.game);
    yes.s.popularity[popOverall] = -16;
    yes.s.speedLevel = 8; // the election asks at any speed
    yes.view.answers = {Answer::Yes};
    yes.view.statsVisible = true;
    yes.dice.push(std::vector<int32_t>(kLotCount, 0));
    yesSession.tick();
    EXPECT_EQ(yes.view.statsRefreshes, 1); // the open statistics show the new game
    EXPECT_EQ(yes.s.popularity[popOverall], 0);
    EXPECT_FALSE(yes.game.paused());
    EXPECT_TRUE(yes.game.timerRunning());
    EXPECT_EQ(yes.game.news()[0], "---Nová hra---");

    Fixture no;
    Session noSession(no.game);
    no.s.popularity[popOverall] = -16;
    no.view.answers = {Answer::Ok, Answer::No}; // the low-popularity warning comes first
    no.view.statsVisible = true;
    noSession.tick();
    EXPECT_EQ(no.view.closeRequests, 1);
    EXPECT_EQ(no.view.statsRefreshes, 1);

    Fixture closed; // closing the question leaves the game paused
    Session closedSession(closed.game);
    closed.s.popularity[popOverall] = -16;
    closedSession.tick();
    EXPECT_EQ(closed.view.closeRequests, 0);
    EXPECT_TRUE(closed.game.paused());
    EXPECT_EQ(closed.s.popularity[popOverall], -16);
}

TEST(Economy, ShiftHistoryMovesTowardTheOldEnd) {
    Fixture f;
    // The sixteen slots hold their own index, so a shift shows up as each value one place further
    // on. The old value 15 falls off the end.
    for (int i = 0; i < 16; ++i)
        f.s.history[0][i] = i;
    f.s.money = -1999;
    f.s.population = 42;
    f.s.popularity[popOverall] = -3;
    f.game.shiftHistory();
    // Row 0 keeps money in millions: -1999 / 1000 is -1, where rounding down would give -2. Rows 1
    // and 2 keep population and overall popularity as they are.
    EXPECT_EQ(f.s.history[0][0], -1); // truncated toward zero
    EXPECT_EQ(f.s.history[0][1], 0);
    EXPECT_EQ(f.s.history[0][15], 14);
    EXPECT_EQ(f.s.history[1][0], 42);
    EXPECT_EQ(f.s.history[2][0], -3);

    Fixture g;
    g.newGame();
    // A new game already records its opening million, 1,000,000 / 1000, so the newest slot is
    // filled and the older ones are 0.
    EXPECT_EQ(g.s.history[0][0], 1000);
    EXPECT_EQ(g.s.history[0][1], 0);
    EXPECT_EQ(g.s.history[1][0], 0);
}

// A status panel is written again only when a figure it shows changed: day after day, a game that
// ran on shows what a game that starts from the same figures shows.
TEST(Economy, StatusTextsFollowEveryFigureTheyShow) {
    Fixture ran;
    ran.s.population = 50;
    for (int32_t day = 0; day < 800; ++day) {
        // Each figure moves at its own pace: the housing while the population stands (no
        // popularity, no change), the money up and down across zero, the weeks within months.
        ran.s.day = day;
        ran.s.housing = 100 + day / 9 * 10;
        ran.s.popularity[popOverall] = day < 400 ? 0 : day / 7 % 9 - 4;
        ran.s.dailyBalance = day % 13 - 6;
        const GameState before = ran.s;
        Fixture fresh;
        fresh.s = before;
        for (Fixture* f : {&ran, &fresh}) {
            f->game.updateDate(false);
            f->game.updateMoney();
            f->game.updatePopulation();
            f->game.updatePopularity();
        }
        ASSERT_EQ(ran.game.statusTexts(), fresh.game.statusTexts()) << day;
        ASSERT_EQ(ran.view.status, fresh.view.status) << day;
    }
}
