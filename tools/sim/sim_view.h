#pragma once

#include "model/quiet_view.h"
#include "model/statistics.h"
#include "session/session.h"

#include <deque>
#include <optional>
#include <ostream>
#include <string>

namespace valdorin::sim {

// The headless driver's View: dialogs are printed and answered from queues that the script
// fills; everything shown lives in the model and is printed on request.
class SimView : public QuietView {
public:
    explicit SimView(std::ostream& out) : out_(out) {}

    void setSession(Session* session) { session_ = session; }
    std::deque<std::string> answers; // yes, no, ok, cancel, close
    std::deque<std::string> files;   // a path, or "-" to cancel
    bool active = false;
    bool statsVisible = false;
    bool closed = false;
    int savingsShown = 0;
    StatisticsTexts stats = initialStatisticsTexts(); // what the statistics window shows

    Answer messageDialog(DialogType type, const std::string& text, Buttons buttons) override;
    std::optional<std::string> saveFileDialog() override { return fileDialog("save"); }
    std::optional<std::string> openFileDialog() override { return fileDialog("open"); }
    bool mainWindowActive() override { return active && !closed; }
    void showSavingsLevel(int level) override { savingsShown = level; }
    bool statisticsVisible() override { return statsVisible; }
    void refreshStatistics(const GameState& state) override;
    bool showStatistics() override;
    void hideStatistics() override { statsVisible = false; }
    void showWelcome() override { out_ << "welcome\n"; }
    void closeMainWindow() override;

private:
    std::optional<std::string> fileDialog(const char* kind);

    std::ostream& out_;
    Session* session_ = nullptr;
};

} // namespace valdorin::sim
