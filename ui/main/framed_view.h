#pragma once

#include "frame_clock.h"

#include "model/game.h"
#include "model/statistics.h"
#include "model/view.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace valdorin::ui {

class MainWindow;
class WindowsView;

// What the rules last wrote for the main window, and which of it is not yet on its widgets
// (a frame sets only those).
struct MainScreen {
    std::optional<std::array<std::string, 4>> news;
    std::array<std::string, 4> status;
    std::array<bool, 4> statusWritten{}; // by the rules: then the text is on its panel or pending
    std::array<bool, 4> statusPending{};
    std::array<std::string, kLotCount> pictures;
    std::array<std::string, kLotCount> hints;
    std::array<unsigned char, kLotCount> lotPending{}; // kPicturePending | kHintPending
    std::vector<int> lotsPending;                      // the lots with something pending
    static constexpr unsigned char kPicturePending = 1;
    static constexpr unsigned char kHintPending = 2;
    std::map<std::pair<int, int>, bool> checks; // category, item: marked
};

// The View that the session talks to, in front of the windows': the rules tick at their own
// rate, and what they write for the player is kept here, the latest of each, until the frame
// of the window it belongs to (FrameClock): then it is put on the widgets at once, and Qt
// paints them. A window nobody can see is not touched until it is seen again. Before a dialog
// opens, every window is brought to the state the dialog speaks of. Dialogs, questions and the
// windows' showing pass straight on.
class FramedView : public QObject, public View {
public:
    FramedView(WindowsView& windows, MainWindow& main);
    // The statistics window: its tables show the texts of the last refresh, its slider the
    // savings level.
    void attachStatistics(QWidget& window, std::function<void(const StatisticsTexts&)> showTexts,
                          std::function<void(int)> showSavings);

    // Puts everything pending on the widgets now, whether seen or not.
    void showNow();
    // Each window's frames: whether something waits for them, whether the window is seen.
    FrameClock& mainFrames() { return *mainFrames_; }
    FrameClock* statisticsFrames() { return statisticsFrames_; }
    // The beat at which both windows are drawn.
    FrameBeat& frameBeat() { return *beat_; }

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
    void drawMain();
    void drawStatistics();
    void lotChanged(int index, unsigned char what);

    WindowsView& windows_;
    MainWindow& main_;
    FrameBeat* beat_;
    FrameClock* mainFrames_;
    MainScreen screen_;
    bool mainShown_ = false;

    QPointer<QWidget> statisticsWindow_;
    QPointer<FrameClock> statisticsFrames_;
    std::function<void(const StatisticsTexts&)> showTexts_;
    std::function<void(int)> showSavings_;
    // The figures of the last refresh; their texts are written at the window's frame.
    StatisticsFigures figures_;
    bool figuresPending_ = false;
    StatisticsTexts texts_ = initialStatisticsTexts();
    std::optional<StatisticsFigures> written_; // what texts_ were last written from
    std::optional<int> savings_;
    // The start-up's showing of the statistics for the moment of one tick, before the main
    // window was ever shown: no pixel of it would reach the screen, so no window is made.
    bool statisticsForAMoment_ = false;
};

} // namespace valdorin::ui
