#pragma once

#include "model/view.h"

#include <QObject>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace valdorin::ui {

// The View that the session talks to, in front of the main window's: while the main window is
// minimised or hidden after it was shown, the texts and pictures that the rules keep sending
// are only noted (the latest of each), and nothing is set on a widget or painted; once the
// window shows again they are all put in place at once. The statistics window's showing for a
// moment during the start-up fills its tables without putting it on the screen. Everything
// else passes straight on.
class UnseenView : public QObject, public View {
public:
    UnseenView(View& shown, QWidget& window);
    // The statistics window, whose tables are likewise refreshed only while it can be seen.
    void watchStatistics(QWidget& statistics);

    // Whether the main window is out of sight now (what is sent is kept for later).
    bool unseen() const { return outOfSight(window_, windowShown_); }

    Answer messageDialog(DialogType type, const std::string& text, Buttons buttons) override;
    std::optional<std::string> saveFileDialog() override;
    std::optional<std::string> openFileDialog() override;
    bool mainWindowActive() override;
    std::string decimalSeparator() override;
    void showNews(const std::array<std::string, 4>& lines) override;
    void showStatus(int panel, const std::string& text) override;
    void showLotPicture(int col, int row, const std::string& file) override;
    void showLotHint(int col, int row, const std::string& hint) override;
    bool pictureAvailable(const std::string& file) override;
    void showBuildingChecked(int category, int item, bool checked) override;
    void setTimer(bool running, int periodMs) override;
    void showPause(bool down) override;
    void showSpeedControls(bool enabled, const std::string& label) override;
    void showSavingsLevel(int level) override;
    bool statisticsVisible() override;
    void refreshStatistics(const GameState& state) override;
    bool showStatistics() override;
    void raiseStatistics() override;
    void hideStatistics() override;
    void showWelcome() override;
    void closeMainWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool outOfSight(const QWidget& window, bool shownBefore);
    void catchUp();

    View& shown_;
    QWidget& window_;
    QWidget* statisticsWindow_ = nullptr;
    bool windowShown_ = false;
    bool statisticsForAMoment_ = false;
    std::optional<std::array<std::string, 4>> news_;
    std::map<int, std::string> status_;
    std::map<std::pair<int, int>, std::string> pictures_;
    std::map<std::pair<int, int>, std::string> hints_;
    std::optional<std::pair<bool, std::string>> speedControls_;
    const GameState* statistics_ = nullptr;
};

} // namespace valdorin::ui
