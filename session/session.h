#pragma once

// The session lives beside model/ and savegame/ rather than in model/: it owns the saved-games
// layer, and model/ includes nothing of savegame/ (which builds on the model).
#include "model/game.h"
#include "savegame/savegames.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valdorin {

// What a key press asks of the game; the windows map their keys to these.
enum class KeyCommand { NewGame, Load, Save, Quit, CashBonus, TogglePause, Statistics, Welcome };

// Why the game in progress might be lost; chooses the wording of the offer to save.
enum class OfferReason { NewGame, Load, Exit };

// One running game: the state, the rules and the saved games, driven by what the player does.
// The windows and the headless driver translate their input into these commands and show what
// the View is told and what the read-only queries report. The session asks what lies between
// the rules: the offer to save before a game is lost, and what follows when a rule ends the
// game (the win, the early election).
class Session {
public:
    Session(View& view, Random& random);
    // A session over a game made elsewhere: the tests bring one that opens its steps to them.
    explicit Session(std::unique_ptr<Game> game);
    // The same over a game the caller keeps, which must outlive the session.
    explicit Session(Game& game);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- What the player does ---
    // The program starts: the empty grid, then the statistics' first showing, hidden again.
    void startUp();
    // Offers to save a game in progress, then starts a new one.
    void newGame();
    void build(Lot lot, Building building);
    void demolish(Lot lot) { game_.demolish(lot); }
    void press(Lot lot, Modifiers held);
    // One expiry of the tick timer.
    void tick() { runTick(true); }
    void setSpeed(int level) { game_.setSpeed(level); }
    void setSavings(int level) { game_.setSavings(level); }
    void setPaused(bool paused) { game_.setPaused(paused); }
    void togglePause() { game_.togglePause(); }
    void save() { saves_.save(); }
    // Offers to save a game in progress, then loads a game the player picks.
    void load();
    // Shows the statistics; their showing from hidden runs one tick that keeps the day.
    void showStatistics();
    void showWelcome();
    void cashBonus() { game_.cashBonus(); }
    // Asks the main window to close; it asks mayClose first.
    void quit();
    void perform(KeyCommand command);
    // The main window is closing: offers to save a game in progress; false keeps it open.
    bool mayClose() { return offerToSave(OfferReason::Exit); }
    // A fault a window found (a picture that cannot be shown), told in an error box that, like
    // every dialog of the game, holds the ticks back while it is open.
    void tellError(const std::string& text);

    // --- What is shown ---
    const GameState& state() const { return std::as_const(game_).state(); }
    // The lot last pressed or picked by an event; row 0 before any.
    Lot selected() const { return {state().selCol, state().selRow}; }
    const std::array<std::string, 4>& news() const { return game_.news(); }
    const std::array<std::string, 4>& statusTexts() const { return game_.statusTexts(); }
    bool isMarkedBuilt(Building building) const { return game_.isMarkedBuilt(building); }
    int countEmptyLots() const { return game_.countEmptyLots(); }
    bool paused() const { return game_.paused(); }
    bool timerRunning() const { return game_.timerRunning(); }
    int timerPeriod() const { return game_.timerPeriod(); }
    bool speedControlsEnabled() const { return game_.speedControlsEnabled(); }
    const std::string& speedText() const { return game_.speedText(); }
    const SaveGames& saves() const { return saves_; }

private:
    // Asked before a game in progress is lost; false: the asking command must stop (the save it
    // started failed).
    bool offerToSave(OfferReason reason);
    // Does what the player chose when a rule ended the game.
    void endGame(Ending ending);
    // Acts on each ending of a build or press, then lets the command go on with its steps.
    void finish(Ending ending);
    // A tick of the rules; an ending it brings is acted on before the statistics show the state.
    void runTick(bool advanceDay);

    std::unique_ptr<Game> owned_;
    Game& game_;
    SaveGames saves_{game_};
};

} // namespace valdorin
