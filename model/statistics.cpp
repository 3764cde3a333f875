// The statistics window's tables, date label and graph, computed from the game state.
#include "statistics.h"

#include "calendar.h"
#include "rules.h"
#include "text.h"

#include <cstdlib>

namespace valdorin {

namespace {

// "rise text" followed by the difference when it grew, otherwise "fall text" and its size.
std::string change(int64_t difference, const char* rise, const char* fall) {
    return difference > 0 ? rise + num(difference) : fall + num(-difference);
}

} // namespace

StatisticsTexts initialStatisticsTexts() {
    StatisticsTexts t;
    t.finance = {"Hotovost=0 Kč",         "Úroky=nejste zadlužen", "Zisk/ztráty=0 Kč (vyděláváte)",
                 "Zisk za rok=zisk 0 Kč", "Měsíční dotace=0 Kč",   ""};
    t.population = {"Počet obyvatel=0 obyvatel", "Obydlenost=0 %",
                    "Nárust počtu obyvatel za rok=### obyvatel",
                    "Počet pracovnívh míst=0 pracovních míst", "Pracovnící dojíždějí=z města sem"};
    t.popularity = {"Popularita=0",
                    "Popularita u =",
                    " » mužů=0",
                    " - žen=0",
                    "Popularita u = ",
                    " + dětí=0",
                    " + mladistvých=0",
                    " + dospělých=0",
                    " + důchodců=0",
                    "Vzrůst popularity za rok=0",
                    "",
                    "",
                    "",
                    ""};
    t.date = "Přesné datum                   1. 1. 1990";
    return t;
}

std::string dateLabelText(int32_t day) {
    const Date date = dateOf(day);
    return "Přesné datum" + std::string(19, ' ') + num(date.dayOfMonth) + ". " + num(date.month) +
           ". " + num(date.year);
}

StatisticsFigures statisticsFigures(const GameState& s) {
    StatisticsFigures f;
    f.money = s.money;
    f.dailyBalance = s.dailyBalance;
    f.savingsLevel = s.savingsLevel;
    f.population = s.population;
    f.housing = s.housing;
    f.jobs = s.jobs;
    f.popularity = s.popularity;
    f.day = s.day;
    f.yearEnd = {s.history[historyMoney][0], s.history[historyPopulation][0],
                 s.history[historyPopularity][0]};
    return f;
}

void refreshStatisticsTexts(StatisticsTexts& t, const GameState& s) {
    refreshStatisticsTexts(t, statisticsFigures(s));
}

void refreshStatisticsTexts(StatisticsTexts& t, const StatisticsFigures& s,
                            const StatisticsFigures* written) {
    const int64_t money = s.money;
    const auto& pop = s.popularity;
    // A table whose figures are those it was written from keeps its rows.
    const StatisticsFigures& w = written ? *written : s;
    const bool all = !written;
    const bool finance = all || s.money != w.money || s.dailyBalance != w.dailyBalance ||
                         s.savingsLevel != w.savingsLevel || s.population != w.population ||
                         s.jobs != w.jobs || s.yearEnd[historyMoney] != w.yearEnd[historyMoney];
    const bool population = all || s.population != w.population || s.housing != w.housing ||
                            s.jobs != w.jobs ||
                            s.yearEnd[historyPopulation] != w.yearEnd[historyPopulation];
    const bool popularity = all || s.popularity != w.popularity ||
                            s.yearEnd[historyPopularity] != w.yearEnd[historyPopularity];
    if (all || s.day != w.day)
        t.date = dateLabelText(s.day);

    if (finance) {
        t.finance[0] = "Hotovost=" + num(money) + " tis. Kč";
        t.finance[1] = money < 0 ? "Splátky=" + num(debtRepayment(s.money)) + " tis. Kč"
                                 : "Splátky=nejste zadlužen";
        // The day's change before subsidy and debt, as the daily money step computes it.
        t.finance[2] =
            change(dailyProfit(s.dailyBalance, s.savingsLevel), "Zisk=", "Ztráty=") + " tis. Kč";
        t.finance[3] = change(money - 1000 * int64_t{s.yearEnd[historyMoney]},
                              "Zisk za rok=", "Ztráta za rok=") +
                       " tis. Kč";
        // What the next subsidy day will really credit.
        t.finance[4] = "Měsíční dotace=" + num(subsidy(s.population, s.jobs)) + " tis. Kč";
    }

    if (population) {
        t.population[0] = "Počet obyvatel=" + num(s.population) + " obyvatel";
        t.population[1] =
            s.housing > 0 ? "Obydlenost=" + num(occupancyPercent(s.population, s.housing)) + " %"
                          : "Obydlenost=žádná";
        t.population[2] = change(int64_t{s.population} - s.yearEnd[historyPopulation],
                                 "Přírustek obyvatel za rok=", "Úbytek obyvatel za rok=") +
                          " obyvatel";
        t.population[3] = "Počet pracovnívh míst=" + num(s.jobs);
        t.population[4] = s.population > s.jobs ? "Pracovnící dojíždějí=odtud do města"
                                                : "Pracovnící dojíždějí=z města sem";
    }

    if (popularity) {
        t.popularity[0] = "Popularita=" + num(pop[popOverall]);
        t.popularity[2] =
            "  » mužů=" + num(-int64_t{pop[popWomen]}); // men feel the opposite of women
        t.popularity[3] = "  » žen=" + num(pop[popWomen]);
        t.popularity[5] = "  » dětí=" + num(pop[popChildren]);
        t.popularity[6] = "  » mladistvých=" + num(pop[popYouth]);
        t.popularity[7] = "  » dospělých=" + num(pop[popAdults]);
        t.popularity[8] = "  » důchodců=" + num(pop[popSeniors]);
        // Like the other tables: now against the latest year-end.
        t.popularity[9] = change(int64_t{pop[popOverall]} - s.yearEnd[historyPopularity],
                                 "Vzrůst ppularity za rok=", "Pokles ppularity za rok=");
    }
}

StatisticsTexts statisticsTexts(const GameState& s) {
    StatisticsTexts t = initialStatisticsTexts();
    refreshStatisticsTexts(t, s);
    return t;
}

GraphSeries graphSeriesOf(int number) {
    return number == 2   ? GraphSeries::Population
           : number == 3 ? GraphSeries::Popularity
                         : GraphSeries::Money;
}

namespace {
// What each series draws from and in which colour.
struct SeriesLook {
    HistoryRow row;
    Rgb colour;
};
SeriesLook lookOf(GraphSeries series) {
    switch (series) {
    case GraphSeries::Population:
        return {historyPopulation, {0, 0, 128}};
    case GraphSeries::Popularity:
        return {historyPopularity, {128, 0, 0}};
    case GraphSeries::Money:
        break;
    }
    return {historyMoney, {0, 128, 0}};
}
} // namespace

Graph graphOfSeries(const std::array<int32_t, kHistoryYears>& x, int32_t day, int number) {
    Graph g;
    g.series = graphSeriesOf(number);
    g.min = x[0];
    g.max = x[0];
    for (int32_t v : x) {
        if (v <= g.min)
            g.min = v;
        if (v >= g.max)
            g.max = v;
    }
    const int64_t min = g.min;
    const int64_t max = g.max;
    const int64_t range = max - min;
    int64_t axis;
    if (range > 0 && min <= 0 && 0 <= max)
        axis = max * kGraphHeight / range + kGraphTop;
    else if (max < 0)
        axis = kGraphTop - 2; // above the plot: every bar hangs from its top
    else
        axis = kGraphTop + kGraphHeight + 2; // below the plot: every bar stands on its bottom
    g.axisTop = static_cast<int>(axis);
    g.axisVisible = axis >= kGraphTop && axis <= kGraphTop + kGraphHeight + 1;

    g.colour = lookOf(g.series).colour;

    for (size_t i = 0; i < x.size(); ++i) {
        const int64_t v = x[i];
        GraphBar& bar = g.bars[i];
        if (range == 0) {
            bar = {kGraphTop, kGraphHeight};
        } else if (v == 0) {
            bar = {g.axisTop, 0};
        } else if (v > 0) {
            const int64_t t = min > 0 ? v - min : v;
            bar.height = static_cast<int>(t * kGraphHeight / range);
            bar.top = g.axisTop - bar.height;
        } else {
            const int64_t t = max < 0 ? v - max : v;
            bar.height = static_cast<int>(-(t * kGraphHeight / range));
            bar.top = g.axisTop;
        }
    }

    g.values = x;
    g.newYear = yearOf(day);
    g.oldYear = yearOf(day) - (kHistoryYears - 1);
    return g;
}

Graph graphOf(const GameState& s, int number) {
    return graphOfSeries(s.history[lookOf(graphSeriesOf(number)).row], s.day, number);
}

std::vector<std::string> printStatsLines(const StatisticsTexts& t) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < t.finance.size(); ++i)
        lines.push_back("tblf" + num(i) + ": " + t.finance[i]);
    for (size_t i = 0; i < t.population.size(); ++i)
        lines.push_back("tblo" + num(i) + ": " + t.population[i]);
    for (size_t i = 0; i < t.popularity.size(); ++i)
        lines.push_back("tblp" + num(i) + ": " + t.popularity[i]);
    lines.push_back("tbld: " + t.date);
    return lines;
}

std::vector<std::string> printStatsLines(const GameState& s) {
    return printStatsLines(statisticsTexts(s));
}

std::vector<std::string> printGraphLines(const Graph& g) {
    std::vector<std::string> lines{
        "min: " + num(g.min),
        "max: " + num(g.max),
        "axis: " + num(g.axisTop) + (g.axisVisible ? " visible" : " hidden"),
        "new: " + num(g.newYear),
        "old: " + num(g.oldYear),
    };
    for (size_t i = 0; i < g.bars.size(); ++i)
        lines.push_back("bar" + num(i) + ": " + num(g.bars[i].top) + " " + num(g.bars[i].height));
    return lines;
}

std::vector<std::string> printGraphLines(const GameState& s, int series) {
    return printGraphLines(graphOf(s, series));
}

} // namespace valdorin
