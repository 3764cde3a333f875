// The player's commands: the offer to save, what follows a rule that ends the game, and the
// windows that a command shows.
#include "session.h"

namespace valdorin {

namespace {
// Exit has no return of its own: it breaks out to the last line, which also answers for a value
// outside the three reasons, so every path gives the dialog a text.
const char* offerText(OfferReason reason) {
    switch (reason) {
    case OfferReason::NewGame:
        return "Pozor! Spuštěním nové hry ztratíte právě rezehranou hru. Přejete si ji před tím "
               "uložit?";
    case OfferReason::Load:
        return "Pozor! Otevřením uložené hry ztratíte právě rezehranou hru. Přejete si ji před "
               "tím uložit?";
    case OfferReason::Exit:
        break;
    }
    return "Pozor! Máte rozehranou hru. Přejete si ji před ukončením hry uložit?";
}
} // namespace

Session::Session(View& view, Random& random) : Session(std::make_unique<Game>(view, random)) {}

// The members are set in their declared order, owned_ before game_, so game_ refers to the object
// owned_ already holds. Swapping the declarations would dereference an unset pointer. The game
// passed in must not be null.
Session::Session(std::unique_ptr<Game> game) : owned_(std::move(game)), game_(*owned_) {}

// owned_ stays null here, so destroying the session leaves the caller's game alive.
Session::Session(Game& game) : game_(game) {}

bool Session::offerToSave(OfferReason reason) {
    if (!game_.anythingBuilt())
        return true; // nothing built: nothing to lose
    if (game_.dialog(DialogType::Warning, offerText(reason), Buttons::YesNo) != Answer::Yes)
        return true;
    // Only a failed save stops the command. Closing the file dialog without a choice gives
    // Cancelled, which lets it go on just as answering No does.
    return saves_.save() != SaveGames::Result::Failed;
}

void Session::endGame(Ending ending) {
    switch (ending) {
    case Ending::None:
        break;
    case Ending::NewGame:
        // This asks the offer to save again, so a failed save leaves the ended game in place.
        newGame();
        break;
    case Ending::Quit:
        quit();
        break;
    }
}

void Session::startUp() {
    game_.createGrid();
    // The statistics window's first showing fills the status bar, the news and the tables; the
    // main window is not active yet, so the welcome text goes only to the news.
    if (game_.view().showStatistics()) {
        // False keeps the day where it is: this tick is there to fill the displays, not to pass
        // time.
        runTick(false);
        game_.view().hideStatistics();
    }
}

void Session::newGame() {
    if (offerToSave(OfferReason::NewGame))
        game_.newGame();
}

void Session::build(Lot lot, Building building) {
    finish(game_.build(lot, building));
}

void Session::press(Lot lot, Modifiers held) {
    finish(game_.press(lot, held));
}

// Resuming can bring a further ending, so the loop runs until the command has no steps left. With
// None at the start, resume is not called at all.
void Session::finish(Ending ending) {
    while (ending != Ending::None) {
        endGame(ending);
        ending = game_.resume();
    }
}

void Session::runTick(bool advanceDay) {
    if (const Ending ending = game_.runTick(advanceDay); ending != Ending::None) {
        endGame(ending);
        // Drawn after the ending is handled, so that a new game's figures appear and not those of
        // the game just ended.
        game_.refreshStatistics();
    }
}

void Session::load() {
    if (offerToSave(OfferReason::Load))
        saves_.load();
}

void Session::showStatistics() {
    View& view = game_.view();
    if (!view.statisticsVisible()) {
        if (!view.showStatistics())
            return; // no statistics window
        // The window must be showing before this tick, which fills it. One already visible skips
        // the tick and is only raised, so asking for it repeatedly does not run the rules again.
        runTick(false);
    }
    view.raiseStatistics();
}

void Session::showWelcome() {
    game_.view().showWelcome();
}

void Session::quit() {
    game_.view().closeMainWindow();
}

void Session::perform(KeyCommand command) {
    switch (command) {
    case KeyCommand::NewGame:
        newGame();
        break;
    case KeyCommand::Load:
        load();
        break;
    case KeyCommand::Save:
        save();
        break;
    case KeyCommand::Quit:
        quit();
        break;
    case KeyCommand::CashBonus:
        cashBonus();
        break;
    case KeyCommand::TogglePause:
        togglePause();
        break;
    case KeyCommand::Statistics:
        showStatistics();
        break;
    case KeyCommand::Welcome:
        showWelcome();
        break;
    }
}

void Session::tellError(const std::string& text) {
    game_.dialog(DialogType::Error, text, Buttons::Ok);
}

} // namespace valdorin
