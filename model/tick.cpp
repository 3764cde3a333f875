// The daily tick, game speed and pause, a new game and the cash bonus.
#include "calendar.h"
#include "game.h"
#include "rules.h"
#include "text.h"

namespace valdorin {

Ending Game::runTick(bool advanceDay) {
    // Expiries that fall due while a dialog waits are skipped: the waiting command or event
    // finishes first, on the state it began with.
    if (dialogOpen())
        return Ending::None;
    if (anythingBuilt() && random_.next(eventOdds(s_.savingsLevel)) == 0)
        rollEvent();
    if (isNewYearsDay(s_.day) && s_.day > 0)
        shiftHistory();
    updateDate(advanceDay);
    if (const Ending ending = runDaySteps(); ending != Ending::None)
        return ending;
    refreshStatistics();
    return Ending::None;
}

Ending Game::runDaySteps() {
    updateMoney();
    updatePopulation();
    return updatePopularity();
}

void Game::refreshStatistics() {
    if (view_.statisticsVisible())
        view_.refreshStatistics(s_);
}

void Game::applyTimer(bool running, int period) {
    if (running == timerRunning_ && period == timerPeriod_)
        return;
    timerRunning_ = running;
    timerPeriod_ = period;
    view_.setTimer(running, period);
}

void Game::setSpeed(int level) {
    // The scroll bar cannot move while paused; a level outside 0..8 is no position of it.
    if (!speedEnabled_ || level < 0 || level > kTopSpeed)
        return;
    s_.speedLevel = level;
    const int step = 10 - level;
    speedText_ = "Rychlost hry (" + num(level + 1) + ")";
    applyTimer(timerRunning_, step * step * step);
    view_.showSpeedControls(speedEnabled_, speedText_);
}

void Game::setPaused(bool paused) {
    paused_ = paused;
    view_.showPause(paused);
    speedEnabled_ = !paused;
    applyTimer(!paused, timerPeriod_);
    view_.showSpeedControls(speedEnabled_, speedText_);
}

void Game::newGame() {
    resetGame();
    shiftHistory();
    setPaused(false);
    postNews("---Nová hra---");
}

void Game::cashBonus() {
    addMoney(1000);
    dialog(DialogType::Information, "Vaše předměstí získalo mimořádnou dotaci. Neptejte se jak.",
           Buttons::Ok);
}

} // namespace valdorin
