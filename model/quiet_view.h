#pragma once

#include "view.h"

namespace valdorin {

// A View that shows nothing: every dialog is closed without a button, file dialogs are
// cancelled, no other window exists. Headless players derive from it and override what they use.
class QuietView : public View {
public:
    Answer messageDialog(DialogType, const std::string&, Buttons) override {
        return Answer::Closed;
    }
    std::optional<std::string> saveFileDialog() override { return std::nullopt; }
    std::optional<std::string> openFileDialog() override { return std::nullopt; }
    bool mainWindowActive() override { return false; }
    std::string decimalSeparator() override { return ","; }
    void showNews(const std::array<std::string, 4>&) override {}
    void showStatus(int, const std::string&) override {}
    void showLotPicture(int, int, const std::string&) override {}
    void showLotHint(int, int, const std::string&) override {}
    bool pictureAvailable(const std::string&) override { return true; }
    void showBuildingChecked(int, int, bool) override {}
    void setTimer(bool, int) override {}
    void showPause(bool) override {}
    void showSpeedControls(bool, const std::string&) override {}
    void showSavingsLevel(int) override {}
    bool statisticsVisible() override { return false; }
    void refreshStatistics(const GameState&) override {}
    bool showStatistics() override { return false; }
    void raiseStatistics() override {}
    void hideStatistics() override {}
    void showWelcome() override {}
    void closeMainWindow() override {}
};

} // namespace valdorin
