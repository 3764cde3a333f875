#include "session.h"

namespace valdorin {

Session::Session(View& view, Random& random) : Session(std::make_unique<Game>(view, random)) {}

Session::Session(std::unique_ptr<Game> game) : owned_(std::move(game)), game_(*owned_) {}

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
