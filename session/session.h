#pragma once

// The session lives beside model/ and savegame/ rather than in model/: it owns the saved-games
// layer, and model/ includes nothing of savegame/ (which builds on the model).
#include "model/game.h"
#include "savegame/savegames.h"

#include <memory>
#include <optional>
#include <string>

namespace valdorin {

// What a key press asks of the game; the windows map their keys to these.
enum class KeyCommand { NewGame, Load, Save, Quit, CashBonus, TogglePause, Statistics, Welcome };

// One running game: the state, the rules and the saved games, driven by what the player does.
// The windows and the headless driver translate their input into these commands and show what
// the View is told and what the read-only accessors report.
class Session {
public:
    Session(View& view, Random& random);
    // A session over a game made elsewhere: the tests bring one that opens its steps to them.
    explicit Session(std::unique_ptr<Game> game);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- What the player does ---
    void startUp() { game_.startUp(); }
    void newGame() { game_.newGame(); }
    void build(Lot lot, Building building) { game_.build(lot, building); }
    void demolish(Lot lot) { game_.demolish(lot); }
    void press(Lot lot, Modifiers held) { game_.press(lot, held); }
    void tick() { game_.tick(); }
    void setSpeed(int level) { game_.setSpeed(level); }
    void setSavings(int level) { game_.setSavings(level); }
    void setPaused(bool paused) { game_.setPaused(paused); }
    void togglePause() { game_.togglePause(); }
    void save() { game_.save(); }
    void load() { game_.load(); }
    void showStatistics() { game_.showStatistics(); }
    void showWelcome() { game_.showWelcome(); }
    void cashBonus() { game_.cashBonus(); }
    void quit() { game_.quit(); }
    void perform(KeyCommand command);
    // The main window is closing: offers to save a game in progress; false keeps it open.
    bool mayClose() { return game_.mayClose(); }
    // A fault a window found (a picture that cannot be shown), told in an error box that, like
    // every dialog of the game, holds the ticks back while it is open.
    void tellError(const std::string& text);

    // --- What is shown ---
    const Game& game() const { return game_; }
    const GameState& state() const { return game().state(); }
    // The lot last pressed or picked by an event; row 0 before any.
    Lot selected() const { return {state().selCol, state().selRow}; }

private:
    std::unique_ptr<Game> owned_;
    Game& game_;
    SaveGames saves_{game_};
};

} // namespace valdorin
