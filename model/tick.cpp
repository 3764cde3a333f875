// The daily tick, game speed and pause, and the main window's commands.
#include "calendar.h"
#include "game.h"
#include "rules.h"
#include "text.h"

namespace valdorin {

void Game::runTick(bool advanceDay) {
    // Expiries that fall due while a dialog waits are skipped: the waiting command or event
    // finishes first, on the state it began with.
    if (dialogOpen())
        return;
    if (anythingBuilt() && random_.next(eventOdds(s_.savingsLevel)) == 0)
        rollEvent();
    if (isNewYearsDay(s_.day) && s_.day > 0)
        shiftHistory();
    updateDate(advanceDay);
    updateMoney();
    updatePopulation();
    updatePopularity();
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

void Game::startUp() {
    createGrid();
    // The statistics window's first showing fills the status bar, the news and the tables; the
    // main window is not active yet, so the welcome text goes only to the news.
    if (view_.showStatistics()) {
        runTick(false);
        view_.hideStatistics();
    }
}

void Game::showStatistics() {
    if (!view_.statisticsVisible()) {
        if (!view_.showStatistics())
            return; // no statistics window
        runTick(false);
    }
    view_.raiseStatistics();
}

void Game::newGame() {
    if (anythingBuilt() && hooks_.offerToSave && !hooks_.offerToSave(OfferReason::NewGame))
        return;
    resetGame();
    shiftHistory();
    setPaused(false);
    postNews("---Nová hra---");
}

bool Game::mayClose() {
    if (anythingBuilt() && hooks_.offerToSave)
        return hooks_.offerToSave(OfferReason::Exit);
    return true;
}

void Game::cashBonus() {
    addMoney(1000);
    dialog(DialogType::Information, "Vaše předměstí získalo mimořádnou dotaci. Neptejte se jak.",
           Buttons::Ok);
}

void Game::save() {
    if (hooks_.save)
        hooks_.save();
}

void Game::load() {
    if (hooks_.load)
        hooks_.load();
}

} // namespace valdorin
