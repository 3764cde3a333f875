// Calendar and economy: the daily steps of date, money, population and popularity.
#include "calendar.h"
#include "game.h"
#include "rules.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace valdorin {

Date dateOf(int32_t day) {
    const int32_t d = day % kDaysPerYear;
    return Date{2 * d % 61 / 2 + 1, d * 2 / 61 + 1, yearOf(day), d / 7 + 1};
}

int64_t savingsShare(int32_t dailyBalance, int32_t savingsLevel) {
    return saturate(std::llabs(int64_t{dailyBalance}) * savingsLevel) / 4;
}

int64_t dailyProfit(int32_t dailyBalance, int32_t savingsLevel) {
    return dailyBalance - savingsShare(dailyBalance, savingsLevel);
}

bool isSubsidyDay(int32_t day) {
    return int64_t{day} * 2 % kSubsidyPeriodHalfDays == 0;
}

int64_t subsidy(int32_t population, int32_t jobs) {
    return 10 * int64_t{population / 100} + 51 * int64_t{jobs / 100};
}

int64_t debtRepayment(int32_t money) {
    return money < 0 ? -int64_t{money} / kDebtRepaymentDivisor : 0;
}

int64_t occupancyPercent(int32_t population, int32_t housing) {
    return int64_t{population} * 100 / housing;
}

int32_t eventOdds(int32_t savingsLevel) {
    return saturate(kEventOddsBase + int64_t{kEventOddsPerSavingsLevel} * savingsLevel);
}

namespace {

// The percentage is 64 · atan(value / 30) rounded half to even, odd in the value and rising
// with it in steps: the k-th entry is the least value whose percentage is at least k (two
// steps can share a value). Beyond the last the percentage stays 101 (64 · pi / 2 = 100.53).
// The tests compare the table with the formula; it spares the math library's arctangent and
// its tables, which no other part of the game uses.
constexpr std::array<int32_t, 101> kPopularitySteps = {
    1,   1,   2,   2,   3,   3,   4,   4,   5,   5,   5,   6,   6,   7,   7,    8,    8,
    9,   9,   10,  10,  11,  12,  12,  13,  13,  14,  14,  15,  15,  16,  17,   17,   18,
    18,  19,  20,  20,  21,  22,  23,  23,  24,  25,  26,  26,  27,  28,  29,   30,   31,
    32,  33,  34,  35,  36,  37,  38,  39,  41,  42,  43,  45,  46,  48,  50,   51,   53,
    55,  57,  60,  62,  65,  67,  70,  73,  77,  80,  84,  88,  93,  98,  104,  111,  118,
    126, 135, 146, 158, 173, 190, 212, 238, 272, 318, 381, 476, 633, 946, 1863, 62006};

} // namespace

int popularityPercent(int32_t popOverallValue) {
    const int64_t magnitude = std::llabs(int64_t{popOverallValue});
    const auto steps = static_cast<int>(
        std::upper_bound(kPopularitySteps.begin(), kPopularitySteps.end(), magnitude) -
        kPopularitySteps.begin());
    return popOverallValue < 0 ? -steps : steps;
}

void Game::setStatus(StatusPanel panel, std::string text) {
    status_[panel] = std::move(text);
    view_.showStatus(panel, status_[panel]);
}

bool Game::statusFiguresChanged(StatusPanel panel, std::array<int64_t, 2> figures) {
    std::optional<std::array<int64_t, 2>>& last = statusFigures_[panel];
    if (last == figures)
        return false;
    last = figures;
    return true;
}

void Game::updateDate(bool advanceDay) {
    if (advanceDay)
        s_.day = saturate(int64_t{s_.day} + 1);
    const Date date = dateOf(s_.day);
    if (statusFiguresChanged(statusDate, {date.year, date.month * 100 + date.week}))
        setStatus(statusDate, "Datum: " + num(date.month) + " / " + num(date.year) + "   (" +
                                  num(date.week) + ". týden roku)");
    if (s_.day == 0) {
        report(DialogType::Information,
               "Vítejte v Valdorin! Pro jednoduchou nápovědu stiskněte požadované tlačítko na "
               "hlavním panelu, nebo stiskněte klávesu F1");
    } else if (isNewYearsDay(s_.day)) {
        report(DialogType::Information, "Štastný nový rok " + num(date.year) + " !!!");
    }
}

void Game::updateMoney() {
    addMoney(dailyProfit(s_.dailyBalance, s_.savingsLevel));
    if (isSubsidyDay(s_.day))
        addMoney(subsidy(s_.population, s_.jobs));
    addMoney(debtRepayment(s_.money));
    // (The decimal separator is the system's, the same for the whole game.)
    if (statusFiguresChanged(statusMoney, {s_.money, 0})) {
        // Written over the panel's last text, in its room: the money moves with almost every
        // tick.
        std::string& text = status_[statusMoney];
        text.assign("Peníze: ");
        appendMillionsText(text, s_.money, view_.decimalSeparator());
        text += " mil. Kč";
        if (s_.money < 0)
            text += " (Jste zadlužen)";
        view_.showStatus(statusMoney, text);
    }
    if (s_.money < 0)
        report(DialogType::Warning, "Jste zadlužen!");
}

void Game::updatePopulation() {
    if (s_.housing > 0) {
        const int32_t product =
            saturate((int64_t{s_.housing} - s_.population) * s_.popularity[popOverall]);
        const int32_t doubled = saturate(int64_t{s_.housing} * 2);
        const int64_t change = roundHalfEven(static_cast<double>(product) / doubled);
        s_.population = saturate(s_.population + change);
    } else {
        s_.population = 0;
    }
    if (s_.population < 0)
        s_.population = 0;
    if (s_.population > s_.housing)
        s_.population = s_.housing;
    if (statusFiguresChanged(statusPopulation, {s_.population, s_.housing})) {
        std::string text = num(s_.population) + " Obyvatel ( obydlenost: ";
        if (s_.housing > 0)
            text += num(occupancyPercent(s_.population, s_.housing)) + "% )";
        else
            text += "žádné bydliště )";
        setStatus(statusPopulation, std::move(text));
    }
    if (s_.population > 0 && s_.population % 1000 == 0)
        report(DialogType::Information, "Blahopřeji, vaše předměstí má nyní " +
                                            num(s_.population / 1000) + " tisíc obyvatel!");
}

Ending Game::updatePopularity() {
    const int32_t p = s_.popularity[popOverall];
    if (statusFiguresChanged(statusPopularity, {p, 0}))
        setStatus(statusPopularity,
                  "Popularita: " + num(popularityPercent(p)) + "% ( " + num(p) + " ) ");
    if (p < kLowPopularity)
        report(DialogType::Warning, "Vaše popularita je poměrně nízká, v dalším volebním období "
                                    "by jste nemusel být zvolen");
    if (p < kElectionThreshold) {
        setPaused(true);
        const Answer answer = dialog(
            DialogType::Error,
            "Vedení města nebylo spokojeno s vaším počínáním a byly proto vyhlášeny předčastné "
            "volby. Tím pro vás hra končí. Přejete si začít novou hru (jinak bude hra ukončena)?",
            Buttons::YesNo);
        if (answer == Answer::Yes)
            return Ending::NewGame;
        if (answer == Answer::No)
            return Ending::Quit;
    }
    return Ending::None;
}

void Game::shiftHistory() {
    for (auto& row : s_.history)
        for (int i = kHistoryYears - 1; i > 0; --i)
            row[i] = row[i - 1];
    s_.history[historyMoney][0] = s_.money / 1000;
    s_.history[historyPopulation][0] = s_.population;
    s_.history[historyPopularity][0] = s_.popularity[popOverall];
}

} // namespace valdorin
