#pragma once

#include "game.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace valdorin {

// The statistics window's texts. Each table row is "key=value"; the window splits it at the
// first '='. Rows the refresh does not write (the headings and the spare rows) keep their text.
struct StatisticsTexts {
    std::array<std::string, 6> finance;
    std::array<std::string, 5> population; // and work
    std::array<std::string, 14> popularity;
    std::string date; // the exact date
};

// The texts the window holds when it is created.
StatisticsTexts initialStatisticsTexts();

// The figures the refreshed rows are written from, taken from the state at a refresh: texts
// written from them later (when they are shown) still tell the game as it was at that refresh.
struct StatisticsFigures {
    int32_t money = 0;
    int32_t dailyBalance = 0;
    int32_t savingsLevel = 0;
    int32_t population = 0;
    int32_t housing = 0;
    int32_t jobs = 0;
    std::array<int32_t, kPopularityCount> popularity{};
    int32_t day = 0;
    std::array<int32_t, 3> yearEnd{}; // the latest year-end's money, population, popularity
    bool operator==(const StatisticsFigures&) const = default;
};
StatisticsFigures statisticsFigures(const GameState& s);

// Rewrites the rows the refresh owns from the game state; the others are left alone.
void refreshStatisticsTexts(StatisticsTexts& texts, const GameState& s);
// written: the figures the texts were last written from, if any; a table whose figures are
// the same keeps its rows (texts written from other figures would be left wrong).
void refreshStatisticsTexts(StatisticsTexts& texts, const StatisticsFigures& f,
                            const StatisticsFigures* written = nullptr);

// The texts the window shows after a refresh of the given state.
StatisticsTexts statisticsTexts(const GameState& s);

// "Přesné datum" and the day, month and year of the day counter.
std::string dateLabelText(int32_t day);

// The history series the graph draws, numbered as its buttons.
enum class GraphSeries { Money = 1, Population = 2, Popularity = 3 };
// The series of a number; any number but 2 and 3 draws the money.
GraphSeries graphSeriesOf(int number);

// The graph of one history series: 1 money (millions), 2 population, 3 overall popularity.
struct GraphBar {
    int top = 0;
    int height = 0;
};
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
struct Graph {
    int32_t min = 0;
    int32_t max = 0;
    int axisTop = 0; // top of the horizontal axis inside the graph box
    bool axisVisible = false;
    int32_t newYear = 0; // year of bar 0, the newest
    int32_t oldYear = 0; // year of bar 15, the oldest
    Rgb colour;
    std::array<GraphBar, kHistoryYears> bars{};
    GraphSeries series = GraphSeries::Money;
    std::array<int32_t, kHistoryYears> values{}; // the history drawn, newest first
};

// Plot area of the graph box: bars stand between these tops.
constexpr int kGraphTop = 24;
constexpr int kGraphHeight = 300;
constexpr int kGraphBarLeft = 160;
constexpr int kGraphBarStep = 30;
constexpr int kGraphBarWidth = 20;

// series is 1, 2 or 3; anything else draws the money series.
Graph graphOf(const GameState& s, int series);
Graph graphOfSeries(const std::array<int32_t, kHistoryYears>& values, int32_t day, int series);

// Lines of the headless driver: "tblf0: …" to "tblp13: …" and "tbld: …".
std::vector<std::string> printStatsLines(const StatisticsTexts& texts);
std::vector<std::string> printStatsLines(const GameState& s);
// "min: N", "max: N", "axis: TOP visible|hidden", "new: N", "old: N", "bar0: TOP HEIGHT" …
std::vector<std::string> printGraphLines(const Graph& graph);
std::vector<std::string> printGraphLines(const GameState& s, int series);

} // namespace valdorin
