/*
 * Plays the part of the player and the screen for the model, without a window. A test queues
 * answers and file names, lets the model run, then reads the fields the overrides have filled.
 * Some of them hold the latest value shown, others are logs and counters that grow over the life
 * of the view, as nothing here sets them back. Two hooks, one run inside a dialog and one on a
 * request to close, let a test act in the middle of a model call.
 */
#pragma once

#include "model/catalogue.h"
#include "model/view.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdorin::testing {

struct DialogRecord {
    DialogType type;
    std::string text;
    Buttons buttons;
};

// A View that records what the model shows and answers dialogs from a script. A dialog with no
// scripted answer is closed without a button.
class FakeView : public View {
public:
    std::deque<Answer> answers;
    std::vector<DialogRecord> dialogs;
    // An entry of nullopt stands for a cancelled dialog, which the model sees just as it sees an
    // empty queue.
    std::deque<std::optional<std::string>> files;
    std::function<void()> duringDialog; // runs while a dialog is open
    bool active = true;
    std::string separator = ",";
    std::array<std::string, 4> newsShown;
    std::array<std::string, 4> status;
    std::vector<std::pair<bool, int>> timerCalls;
    bool pauseShown = false;
    bool speedEnabled = true;
    std::string speedLabel;
    int savingsShown = 0;
    bool statsVisible = false;
    int statsRefreshes = 0;
    int statsShows = 0;
    int welcomeShows = 0;
    int closeRequests = 0;
    std::function<void()> onClose;
    std::vector<std::string> missingPictures;
    std::array<bool, kBuildingCount> checked{};
    int pictureLoads = 0;

    // The record goes in before the hook runs, so the hook can read the open dialog's text with
    // lastDialogText(). The answer is taken after it, so the hook can still queue one.
    Answer messageDialog(DialogType type, const std::string& text, Buttons buttons) override {
        dialogs.push_back({type, text, buttons});
        if (duringDialog)
            duringDialog();
        if (answers.empty())
            return Answer::Closed;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Saving and opening draw from one queue, so a test lists the names in the order in which the
    // dialogs will come.
    std::optional<std::string> saveFileDialog() override { return nextFile(); }
    std::optional<std::string> openFileDialog() override { return nextFile(); }
    bool mainWindowActive() override { return active; }
    std::string decimalSeparator() override { return separator; }
    void showNews(const std::array<std::string, 4>& lines) override { newsShown = lines; }
    // The panel is used as an index unchecked, so it must be 0 to 3.
    void showStatus(int panel, const std::string& text) override { status[panel] = text; }
    void showLotPicture(int, int, const std::string&) override { ++pictureLoads; }
    void showLotHint(int, int, const std::string&) override {}
    // Names are compared letter for letter, and a file not listed in missingPictures counts as
    // present.
    bool pictureAvailable(const std::string& file) override {
        for (const auto& m : missingPictures)
            if (m == file)
                return false;
        return true;
    }
    void showBuildingChecked(int category, int item, bool on) override;
    void setTimer(bool running, int periodMs) override {
        timerCalls.emplace_back(running, periodMs);
    }
    void showPause(bool down) override { pauseShown = down; }
    void showSpeedControls(bool enabled, const std::string& label) override {
        speedEnabled = enabled;
        speedLabel = label;
    }
    void showSavingsLevel(int level) override { savingsShown = level; }
    bool statisticsVisible() override { return statsVisible; }
    void refreshStatistics(const GameState&) override { ++statsRefreshes; }
    // Shows the window at once, as a real one does.
    bool showStatistics() override {
        ++statsShows;
        statsVisible = true;
        return true;
    }
    void raiseStatistics() override {}
    void hideStatistics() override { statsVisible = false; }
    void showWelcome() override { ++welcomeShows; }
    void closeMainWindow() override {
        ++closeRequests;
        if (onClose)
            onClose();
    }

    std::string lastDialogText() const { return dialogs.empty() ? "" : dialogs.back().text; }

private:
    std::optional<std::string> nextFile() {
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

// Being inline, this definition outside the class can be included by several test sources without
// clashing at link time.
inline void FakeView::showBuildingChecked(int category, int item, bool on) {
    checked[flatIndex(category, item)] = on;
}

} // namespace valdorin::testing
