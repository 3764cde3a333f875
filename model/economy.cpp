// Calendar and economy: the daily steps of date, money, population and popularity.
#include "calendar.h"
#include "game.h"
#include "text.h"

#include <cmath>
#include <cstdlib>

namespace valdorin {

Date dateOf(int32_t day) {
    const int32_t d = day % 365;
    return Date{d * 2 / 61 + 1, day / 365 + 1993, d / 7 + 1};
}

int popularityPercent(int32_t popOverallValue) {
    return static_cast<int>(roundHalfEven(64.0 * std::atan(popOverallValue / 30.0)));
}

void Game::setStatus(int panel, std::string text) {
    status_[panel] = std::move(text);
    view_.showStatus(panel, status_[panel]);
}

void Game::updateDate(bool fromTimer) {
    if (fromTimer)
        s_.day = saturate(int64_t{s_.day} + 1);
    const Date date = dateOf(s_.day);
    setStatus(0, "Datum: " + num(date.month) + " / " + num(date.year) + "   (" + num(date.week) +
                     ". týden roku)");
    if (s_.day == 0) {
        zprava(DialogType::Information,
               "Vítejte v Valdorin! Pro jednoduchou nápovědu stiskněte požadované tlačítko na "
               "hlavním panelu, nebo stiskněte klávesu F1");
    } else if (s_.day % 365 == 0) {
        zprava(DialogType::Information, "Štastný nový rok " + num(date.year) + " !!!");
    }
}

void Game::updateMoney() {
    const int64_t balance = s_.dailyBalance;
    const int64_t savingsShare = saturate(std::llabs(balance) * s_.savingsLevel) / 4;
    addMoney(balance - savingsShare);
    if ((int64_t{s_.day} * 2) % 61 == 0)
        addMoney(10 * int64_t{s_.population / 100} + 51 * int64_t{s_.jobs / 100});
    if (s_.money < 0)
        s_.money -= s_.money / 95;
    std::string text =
        "Peníze: " + generalNumber(s_.money / 1000.0, view_.decimalSeparator()) + " mil. Kč";
    if (s_.money < 0) {
        setStatus(1, text + " (Jste zadlužen)");
        zprava(DialogType::Warning, "Jste zadlužen!");
    } else {
        setStatus(1, std::move(text));
    }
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
    std::string text = num(s_.population) + " Obyvatel ( obydlenost: ";
    if (s_.housing > 0)
        text += num(int64_t{s_.population} * 100 / s_.housing) + "% )";
    else
        text += "žádné bydliště )";
    setStatus(2, std::move(text));
    if (s_.population > 0 && s_.population % 1000 == 0)
        zprava(DialogType::Information, "Blahopřeji, vaše předměstí má nyní " +
                                            num(s_.population / 1000) + " tisíc obyvatel!");
}

void Game::updatePopularity() {
    const int32_t p = s_.popularity[popOverall];
    setStatus(3, "Popularita: " + num(popularityPercent(p)) + "% ( " + num(p) + " ) ");
    if (p < -5)
        zprava(DialogType::Warning, "Vaše popularita je poměrně nízká, v dalším volebním období "
                                    "by jste nemusel být zvolen");
    if (p < -15) {
        setPauseDown(true);
        pauzaClick();
        const Answer answer = dialog(
            DialogType::Error,
            "Vedení města nebylo spokojeno s vaším počínáním a byly proto vyhlášeny předčastné "
            "volby. Tím pro vás hra končí. Přejete si začít novou hru (jinak bude hra ukončena)?",
            Buttons::YesNo);
        if (answer == Answer::Yes)
            novaClick();
        else if (answer == Answer::No)
            view_.closeMainWindow();
    }
}

void Game::shiftHistory() {
    for (auto& row : s_.history)
        for (int i = 15; i > 0; --i)
            row[i] = row[i - 1];
    s_.history[0][0] = s_.money / 1000;
    s_.history[1][0] = s_.population;
    s_.history[2][0] = s_.popularity[popOverall];
}

} // namespace valdorin
