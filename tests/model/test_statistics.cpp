#include "model/statistics.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

using namespace valdorin;
using namespace valdorin::testing;

namespace {

// A state with the history all zero unless a case sets it.
GameState stateWith(int32_t money, int32_t balance, int32_t savings) {
    GameState s;
    s.money = money;
    s.dailyBalance = balance;
    s.savingsLevel = savings;
    return s;
}

} // namespace

TEST(StatisticsTables, FinanceRows) {
    struct Case {
        int32_t money, balance, savings, moneyAtYearEnd, population, jobs;
        size_t row;
        const char* text;
    } cases[] = {
        {-950, 0, 0, 0, 0, 0, 0, "Hotovost=-950 tis. Kč"},
        {-950, 0, 0, 0, 0, 0, 1, "Splátky=10 tis. Kč"},
        {-94, 0, 0, 0, 0, 0, 1, "Splátky=0 tis. Kč"},
        {0, 0, 0, 0, 0, 0, 1, "Splátky=nejste zadlužen"},
        {INT32_MIN, 0, 0, 0, 0, 0, 1, "Splátky=22605091 tis. Kč"},
        {0, 0, 0, 0, 0, 0, 2, "Ztráty=0 tis. Kč"},
        {0, 100, -3, 0, 0, 0, 2, "Zisk=175 tis. Kč"},
        {0, -100, 3, 0, 0, 0, 2, "Ztráty=175 tis. Kč"},
        {0, 10, -3, 0, 0, 0, 2, "Zisk=17 tis. Kč"}, // the savings share 30 / 4 is 7
        {0, 100, 3, 0, 0, 0, 2, "Zisk=25 tis. Kč"},
        {0, INT32_MIN, 3, 0, 0, 0, 2, "Ztráty=2684354559 tis. Kč"},
        {1000000, 0, 0, 1000, 0, 0, 3, "Ztráta za rok=0 tis. Kč"}, // right after a new game
        {1000500, 0, 0, 1000, 0, 0, 3, "Zisk za rok=500 tis. Kč"},
        {-2000, 0, 0, 1, 0, 0, 3, "Ztráta za rok=3000 tis. Kč"},
        {0, 0, 0, 0, 250, 199, 4, "Měsíční dotace=71 tis. Kč"}, // what day 61 would pay
        {0, 0, 0, 0, 99, 99, 4, "Měsíční dotace=0 tis. Kč"},
    };
    for (const Case& c : cases) {
        GameState s = stateWith(c.money, c.balance, c.savings);
        s.history[0][0] = c.moneyAtYearEnd;
        s.population = c.population;
        s.jobs = c.jobs;
        EXPECT_EQ(statisticsTexts(s).finance[c.row], c.text) << c.money << " " << c.balance;
    }
}

TEST(StatisticsTables, PopulationAndWorkRows) {
    struct Case {
        int32_t population, housing, jobs, populationAtYearEnd;
        size_t row;
        const char* text;
    } cases[] = {
        {1200, 1320, 0, 0, 0, "Počet obyvatel=1200 obyvatel"},
        {0, 0, 0, 0, 1, "Obydlenost=žádná"},
        {1200, 1320, 0, 0, 1, "Obydlenost=90 %"},
        {INT32_MAX, INT32_MAX, 0, 0, 1, "Obydlenost=100 %"},
        {300, 300, 0, 250, 2, "Přírustek obyvatel za rok=50 obyvatel"},
        {250, 300, 0, 300, 2, "Úbytek obyvatel za rok=50 obyvatel"},
        {0, 0, 0, 0, 2, "Úbytek obyvatel za rok=0 obyvatel"},
        {0, 0, 300, 0, 3, "Počet pracovnívh míst=300"},
        {250, 250, 300, 0, 4, "Pracovnící dojíždějí=z města sem"},
        {300, 300, 300, 0, 4, "Pracovnící dojíždějí=z města sem"},
        {301, 301, 300, 0, 4, "Pracovnící dojíždějí=odtud do města"},
    };
    for (const Case& c : cases) {
        GameState s;
        s.population = c.population;
        s.housing = c.housing;
        s.jobs = c.jobs;
        s.history[1][0] = c.populationAtYearEnd;
        EXPECT_EQ(statisticsTexts(s).population[c.row], c.text) << c.population << " " << c.housing;
    }
}

TEST(StatisticsTables, PopularityRows) {
    GameState s;
    s.popularity = {-4, INT32_MIN, 3, -2, 1, 0};
    s.history[2][0] = 6;
    const StatisticsTexts t = statisticsTexts(s);
    EXPECT_EQ(t.popularity[0], "Popularita=-4");
    EXPECT_EQ(t.popularity[2], "  » mužů=2147483648"); // the men's value is the women's negated
    EXPECT_EQ(t.popularity[3], "  » žen=-2147483648");
    EXPECT_EQ(t.popularity[5], "  » dětí=3");
    EXPECT_EQ(t.popularity[6], "  » mladistvých=-2");
    EXPECT_EQ(t.popularity[7], "  » dospělých=1");
    EXPECT_EQ(t.popularity[8], "  » důchodců=0");
    EXPECT_EQ(t.popularity[9], "Pokles ppularity za rok=10");

    s.popularity[popOverall] = 9;
    EXPECT_EQ(statisticsTexts(s).popularity[9], "Vzrůst ppularity za rok=3");
    s.popularity[popOverall] = 6;
    EXPECT_EQ(statisticsTexts(s).popularity[9], "Pokles ppularity za rok=0");
}

TEST(StatisticsTables, RefreshKeepsTheRowsItDoesNotOwn) {
    StatisticsTexts t = initialStatisticsTexts();
    t.finance[5] = "kept";
    t.popularity[1] = "kept 1";
    t.popularity[13] = "kept 13";
    Fixture f;
    f.newGame();
    refreshStatisticsTexts(t, f.s);
    EXPECT_EQ(t.finance[5], "kept");
    EXPECT_EQ(t.popularity[1], "kept 1");
    EXPECT_EQ(t.popularity[4], "Popularita u = ");
    EXPECT_EQ(t.popularity[13], "kept 13");
    EXPECT_EQ(t.finance[0], "Hotovost=1000000 tis. Kč");
    EXPECT_EQ(t.popularity[2], "  » mužů=0");

    const StatisticsTexts fresh = initialStatisticsTexts();
    EXPECT_EQ(fresh.popularity[2],
              " » mužů=0"); // one space and another sign before the first refresh
    EXPECT_EQ(fresh.date, "Přesné datum                   1. 1. 1990");
}

// Written again from the figures they were last written from, the tables whose figures moved
// are rewritten and the others kept: figure by figure, the texts are those of a first writing.
TEST(StatisticsTables, RewritingFromTheLastFiguresChangesWhatMoved) {
    using Change = void (*)(StatisticsFigures&);
    const Change changes[] = {
        [](StatisticsFigures& f) { f.money = -5000; },
        [](StatisticsFigures& f) { f.dailyBalance = 40; },
        [](StatisticsFigures& f) { f.savingsLevel = 3; },
        [](StatisticsFigures& f) { f.population = 700; },
        [](StatisticsFigures& f) { f.housing = 900; },
        [](StatisticsFigures& f) { f.jobs = 800; },
        [](StatisticsFigures& f) { f.popularity[popWomen] = -7; },
        [](StatisticsFigures& f) { f.popularity[popSeniors] = 4; },
        [](StatisticsFigures& f) { f.popularity[popOverall] = 12; },
        [](StatisticsFigures& f) { f.day = 400; },
        [](StatisticsFigures& f) { f.yearEnd[historyMoney] = 2; },
        [](StatisticsFigures& f) { f.yearEnd[historyPopulation] = 650; },
        [](StatisticsFigures& f) { f.yearEnd[historyPopularity] = 10; },
    };
    StatisticsFigures figures;
    figures.money = 1000;
    figures.population = 500;
    figures.housing = 600;
    figures.jobs = 300;
    StatisticsTexts kept = initialStatisticsTexts();
    refreshStatisticsTexts(kept, figures);
    int step = 0;
    for (const Change change : changes) {
        const StatisticsFigures written = figures;
        change(figures);
        refreshStatisticsTexts(kept, figures, &written);
        StatisticsTexts first = initialStatisticsTexts();
        refreshStatisticsTexts(first, figures);
        EXPECT_EQ(kept.finance, first.finance) << step;
        EXPECT_EQ(kept.population, first.population) << step;
        EXPECT_EQ(kept.popularity, first.popularity) << step;
        EXPECT_EQ(kept.date, first.date) << step;
        ++step;
    }
}

TEST(StatisticsTables, DateLabel) {
    struct Case {
        int32_t day;
        const char* date;
    } cases[] = {
        {0, "1. 1. 1993"},
        {30, "31. 1. 1993"},
        {31, "1. 2. 1993"},
        {60, "30. 2. 1993"},
        {61, "1. 3. 1993"},
        {364, "29. 12. 1993"},
        {365, "1. 1. 1994"},
        {395, "31. 1. 1994"},
        {396, "1. 2. 1994"},
        {730, "1. 1. 1995"},
        {INT32_MAX, "3. 11. 5885509"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateLabelText(c.day), std::string("Přesné datum") + std::string(19, ' ') + c.date)
            << c.day;
}

namespace {

std::array<int32_t, 16> series(std::initializer_list<int32_t> head, int32_t rest) {
    std::array<int32_t, 16> x;
    x.fill(rest);
    std::copy(head.begin(), head.end(), x.begin());
    return x;
}

} // namespace

TEST(StatisticsGraph, AxisAndBars) {
    struct Case {
        const char* what;
        std::array<int32_t, 16> values;
        int32_t min, max;
        int axis;
        bool visible;
        int bar0Top, bar0Height, bar1Top, bar1Height, bar15Top, bar15Height;
    } cases[] = {
        {"mixed signs", series({-5, 10}, 0), -5, 10, 224, true, 224, 100, 24, 200, 224, 0},
        {"all negative", series({-10}, -2), -10, -2, 22, false, 22, 300, 22, 0, 22, 0},
        {"all positive", series({5, 6, 7, 8, 9, 10}, 7), 5, 10, 326, false, 326, 0, 266, 60, 206,
         120},
        {"all equal", series({}, 7), 7, 7, 326, false, 24, 300, 24, 300, 24, 300},
        {"all zero", series({}, 0), 0, 0, 326, false, 24, 300, 24, 300, 24, 300},
        {"all equal negative", series({}, -3), -3, -3, 22, false, 24, 300, 24, 300, 24, 300},
        {"top at zero", series({0, -4}, -1), -4, 0, 24, true, 24, 0, 24, 300, 24, 75},
        {"extremes", series({INT32_MAX, INT32_MIN}, 0), INT32_MIN, INT32_MAX, 173, true, 24, 149,
         173, 150, 173, 0},
    };
    for (const Case& c : cases) {
        const Graph g = graphOfSeries(c.values, 0, 3);
        EXPECT_EQ(g.min, c.min) << c.what;
        EXPECT_EQ(g.max, c.max) << c.what;
        EXPECT_EQ(g.axisTop, c.axis) << c.what;
        EXPECT_EQ(g.axisVisible, c.visible) << c.what;
        EXPECT_EQ(g.bars[0].top, c.bar0Top) << c.what;
        EXPECT_EQ(g.bars[0].height, c.bar0Height) << c.what;
        EXPECT_EQ(g.bars[1].top, c.bar1Top) << c.what;
        EXPECT_EQ(g.bars[1].height, c.bar1Height) << c.what;
        EXPECT_EQ(g.bars[15].top, c.bar15Top) << c.what;
        EXPECT_EQ(g.bars[15].height, c.bar15Height) << c.what;
        for (const GraphBar& bar : g.bars) {
            EXPECT_GE(bar.height, 0) << c.what;
            EXPECT_LE(bar.height, 300) << c.what;
        }
    }
}

TEST(StatisticsGraph, RightAfterANewGame) {
    Fixture f;
    f.newGame();
    const Graph money = graphOf(f.s, 1);
    EXPECT_EQ(money.min, 0);
    EXPECT_EQ(money.max, 1000);
    EXPECT_EQ(money.axisTop, 324);
    EXPECT_TRUE(money.axisVisible);
    EXPECT_EQ(money.bars[0].top, 24);
    EXPECT_EQ(money.bars[0].height, 300);
    for (size_t i = 1; i < 16; ++i) {
        EXPECT_EQ(money.bars[i].top, 324) << i;
        EXPECT_EQ(money.bars[i].height, 0) << i;
    }
    EXPECT_EQ(money.colour, (Rgb{0, 128, 0}));

    for (int s : {2, 3}) {
        const Graph g = graphOf(f.s, s);
        EXPECT_EQ(g.min, 0);
        EXPECT_EQ(g.max, 0);
        EXPECT_FALSE(g.axisVisible);
        for (const GraphBar& bar : g.bars) {
            EXPECT_EQ(bar.top, 24);
            EXPECT_EQ(bar.height, 300);
        }
    }
    EXPECT_EQ(graphOf(f.s, 2).colour, (Rgb{0, 0, 128}));
    EXPECT_EQ(graphOf(f.s, 3).colour, (Rgb{128, 0, 0}));
}

TEST(StatisticsGraph, YearLabelsAndSeriesRows) {
    struct Case {
        int32_t day, newYear, oldYear;
    } cases[] = {{0, 1993, 1978}, {364, 1993, 1978}, {365, 1994, 1979}};
    for (const Case& c : cases) {
        GameState s;
        s.day = c.day;
        EXPECT_EQ(graphOf(s, 2).newYear, c.newYear) << c.day;
        EXPECT_EQ(graphOf(s, 2).oldYear, c.oldYear) << c.day;
    }
    GameState s;
    s.history[0][3] = 1;
    s.history[1][3] = 2;
    s.history[2][3] = 3;
    for (int series = 1; series <= 3; ++series)
        EXPECT_EQ(graphOf(s, series).max, series);
}

TEST(StatisticsPrint, DriverLines) {
    Fixture f;
    f.newGame();
    const auto graph = printGraphLines(f.s, 1);
    ASSERT_EQ(graph.size(), 21u);
    EXPECT_EQ(graph[0], "min: 0");
    EXPECT_EQ(graph[1], "max: 1000");
    EXPECT_EQ(graph[2], "axis: 324 visible");
    EXPECT_EQ(graph[3], "new: 1993");
    EXPECT_EQ(graph[4], "old: 1978");
    EXPECT_EQ(graph[5], "bar0: 24 300");
    EXPECT_EQ(graph[20], "bar15: 324 0");
    EXPECT_EQ(printGraphLines(f.s, 2)[2], "axis: 326 hidden");

    const auto stats = printStatsLines(f.s);
    ASSERT_EQ(stats.size(), 26u);
    EXPECT_EQ(stats[0], "tblf0: Hotovost=1000000 tis. Kč");
    EXPECT_EQ(stats[5], "tblf5: ");
    EXPECT_EQ(stats[6], "tblo0: Počet obyvatel=0 obyvatel");
    EXPECT_EQ(stats[11], "tblp0: Popularita=0");
    EXPECT_EQ(stats[24], "tblp13: ");
    EXPECT_EQ(stats[25], "tbld: Přesné datum                   1. 1. 1993");
}
