// The daily tick, game speed and pause, and the main window's commands.
#include "calendar.h"
#include "game.h"
#include "rules.h"
#include "text.h"

namespace valdorin {

void Game::behTimer(bool fromTimer) {
    // Expiries that fall due while a dialog waits are skipped: the waiting command or event
    // finishes first, on the state it began with.
    if (dialogOpen())
        return;
    if (countLots("") < kLotCount && random_.next(eventOdds(s_.savingsLevel)) == 0)
        rollEvent();
    if (isNewYearsDay(s_.day) && s_.day > 0)
        shiftHistory();
    updateDate(fromTimer);
    updateMoney();
    updatePopulation();
    updatePopularity();
    if (view_.statisticsVisible())
        view_.refreshStatistics();
}

void Game::applyTimer(bool running, int period) {
    if (running == timerRunning_ && period == timerPeriod_)
        return;
    timerRunning_ = running;
    timerPeriod_ = period;
    view_.setTimer(running, period);
}

void Game::rychlostpChange(int position) {
    // The scroll bar cannot move while paused; a position outside 0..8 is no position of it.
    if (!speedEnabled_ || position < 0 || position > kTopSpeed)
        return;
    s_.speedLevel = position;
    const int step = 10 - position;
    speedLabel_ = "Rychlost hry (" + num(position + 1) + ")";
    applyTimer(timerRunning_, step * step * step);
    view_.showSpeedControls(speedEnabled_, speedLabel_);
}

void Game::setPauseDown(bool down) {
    pauseDown_ = down;
    view_.showPause(down);
}

void Game::pauzaClick() {
    speedEnabled_ = !pauseDown_;
    applyTimer(!pauseDown_, timerPeriod_);
    view_.showSpeedControls(speedEnabled_, speedLabel_);
}

void Game::novaClick() {
    if (countLots("") < kLotCount && hooks_.offerToSave &&
        !hooks_.offerToSave(OfferReason::NewGame))
        return;
    resetGame();
    shiftHistory();
    setPauseDown(false);
    pauzaClick();
    postNews("---Nová hra---");
}

bool Game::formClose() {
    if (countLots("") < kLotCount && hooks_.offerToSave)
        return hooks_.offerToSave(OfferReason::Exit);
    return true;
}

void Game::cashBonus() {
    addMoney(1000);
    dialog(DialogType::Information, "Vaše předměstí získalo mimořádnou dotaci. Neptejte se jak.",
           Buttons::Ok);
}

void Game::SaveClick() {
    if (hooks_.save)
        hooks_.save();
}

void Game::loadClick() {
    if (hooks_.load)
        hooks_.load();
}

void Game::formKeyDown(int keyCode, Modifiers held) {
    if (held.ctrl) {
        if (keyCode == key::letter('N'))
            novaClick();
        else if (keyCode == key::letter('O'))
            loadClick();
        else if (keyCode == key::letter('Q'))
            view_.closeMainWindow();
        else if (keyCode == key::letter('S'))
            SaveClick();
    }
    if (held.ctrl && held.shift && keyCode == key::letter('C'))
        cashBonus();
    if (keyCode == key::Pause) {
        setPauseDown(!pauseDown_);
        pauzaClick();
    }
    if (keyCode == key::letter('F'))
        view_.showStatistics();
    else if (keyCode == key::letter('I'))
        view_.showWelcome();
}

} // namespace valdorin
