#pragma once

#include "types.h"

#include <array>
#include <optional>
#include <string>

namespace valdorin {

struct GameState;

// Everything the game model shows or asks goes through this interface, so the rules run
// without a window: the Qt windows implement it, and so do the headless driver and the tests.
// Every call is made on the one thread that runs the game.
class View {
public:
    virtual ~View() = default;

    // A modal message dialog; returns the button chosen, or Answer::Closed.
    virtual Answer messageDialog(DialogType type, const std::string& text, Buttons buttons) = 0;
    // The save and open file dialogs; std::nullopt when cancelled.
    virtual std::optional<std::string> saveFileDialog() = 0;
    virtual std::optional<std::string> openFileDialog() = 0;

    // Whether the main window is the active window of the program.
    virtual bool mainWindowActive() = 0;
    // The user's decimal separator for money amounts ("," under Czech settings).
    virtual std::string decimalSeparator() = 0;

    virtual void showNews(const std::array<std::string, 4>& lines) = 0;
    virtual void showStatus(int panel, const std::string& text) = 0;
    virtual void showLotPicture(int col, int row, const std::string& file) = 0;
    virtual void showLotHint(int col, int row, const std::string& hint) = 0;
    // Whether a lot picture file can be shown (used to refuse a load before anything changes).
    virtual bool pictureAvailable(const std::string& file) = 0;
    virtual void showBuildingChecked(int category, int item, bool checked) = 0;

    // The tick timer: called only when its state or period really changes, so a call always
    // means "start waiting afresh".
    virtual void setTimer(bool running, int periodMs) = 0;
    virtual void showPause(bool down) = 0;
    virtual void showSpeedControls(bool enabled, const std::string& label) = 0;
    // The savings slider follows the model's savings level (a load sets it).
    virtual void showSavingsLevel(int level) = 0;

    virtual bool statisticsVisible() = 0;
    virtual void refreshStatistics(const GameState& state) = 0;
    // Shows the statistics window without giving it the keyboard; false when there is none.
    virtual bool showStatistics() = 0;
    // Gives the shown statistics window the keyboard, in front of the others.
    virtual void raiseStatistics() = 0;
    virtual void hideStatistics() = 0;
    virtual void showWelcome() = 0;
    // Close the main window: runs its close handler (the offer to save) and ends the program.
    virtual void closeMainWindow() = 0;
};

} // namespace valdorin
