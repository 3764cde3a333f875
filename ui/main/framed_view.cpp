#include "framed_view.h"

#include "main_window.h"
#include "windows_view.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace valdorin::ui {

FramedView::FramedView(WindowsView& windows, MainWindow& main)
    : QObject(&main), windows_(windows), main_(main),
      mainFrames_(new FrameClock(main, [this] { drawMain(); }, this)) {
    main.installEventFilter(this);
}

void FramedView::attachStatistics(QWidget& window,
                                  std::function<void(const StatisticsTexts&)> showTexts,
                                  std::function<void(int)> showSavings) {
    statisticsWindow_ = &window;
    statisticsFrames_ = new FrameClock(window, [this] { drawStatistics(); }, this);
    showTexts_ = std::move(showTexts);
    showSavings_ = std::move(showSavings);
}

bool FramedView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &main_ && event->type() == QEvent::Show)
        mainShown_ = true;
    return false;
}

void FramedView::showNow() {
    mainFrames_->drawNow();
    if (statisticsFrames_)
        statisticsFrames_->drawNow();
}

// --- A frame -------------------------------------------------------------------------------

void FramedView::drawMain() {
    MainScreen screen = std::exchange(pending_, {});
    if (screen.news)
        windows_.showNews(*screen.news);
    for (int panel = 0; panel < 4; ++panel)
        if (screen.status[panel])
            windows_.showStatus(panel, *screen.status[panel]);
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const int i = GameState::index(col, row);
            if (screen.hints[i])
                windows_.showLotHint(col, row, *screen.hints[i]);
            if (screen.pictures[i])
                windows_.showLotPicture(col, row, *screen.pictures[i]);
        }
    for (const auto& [item, checked] : screen.checks)
        windows_.showBuildingChecked(item.first, item.second, checked);
}

void FramedView::drawStatistics() {
    if (std::exchange(textsChanged_, false) && showTexts_)
        showTexts_(texts_);
    if (const auto level = std::exchange(savings_, std::nullopt); level && showSavings_)
        showSavings_(*level);
}

// --- What the rules write ------------------------------------------------------------------

void FramedView::showNews(const std::array<std::string, 4>& lines) {
    pending_.news = lines;
    mainFrames_->request();
}

void FramedView::showStatus(int panel, const std::string& text) {
    if (panel < 0 || panel > 3)
        return;
    pending_.status[panel] = text;
    mainFrames_->request();
}

void FramedView::showLotPicture(int col, int row, const std::string& file) {
    if (!isLot(col, row))
        return;
    // A picture that cannot be shown is told at once, in the order of the game's effects.
    main_.checkLotPicture(file);
    pending_.pictures[GameState::index(col, row)] = file;
    mainFrames_->request();
}

void FramedView::showLotHint(int col, int row, const std::string& hint) {
    if (!isLot(col, row))
        return;
    pending_.hints[GameState::index(col, row)] = hint;
    mainFrames_->request();
}

void FramedView::showBuildingChecked(int category, int item, bool checked) {
    pending_.checks[{category, item}] = checked;
    mainFrames_->request();
}

// The pause button and the speed control decide what the next click or key does: they follow
// the game at once (they change with the player's commands, not with the ticks).
void FramedView::showPause(bool down) {
    windows_.showPause(down);
}

void FramedView::showSpeedControls(bool enabled, const std::string& label) {
    windows_.showSpeedControls(enabled, label);
}

void FramedView::showSavingsLevel(int level) {
    if (!statisticsFrames_)
        return;
    savings_ = level;
    statisticsFrames_->request();
}

void FramedView::refreshStatistics(const GameState& state) {
    if (!statisticsFrames_)
        return;
    // The texts of this moment: a command between two ticks changes the figures only with the
    // next refresh.
    refreshStatisticsTexts(texts_, state);
    textsChanged_ = true;
    statisticsFrames_->request();
}

// --- Dialogs: the screen first shows what they speak of ------------------------------------

Answer FramedView::messageDialog(DialogType type, const std::string& text, Buttons buttons) {
    showNow();
    return windows_.messageDialog(type, text, buttons);
}

std::optional<std::string> FramedView::saveFileDialog() {
    showNow();
    return windows_.saveFileDialog();
}

std::optional<std::string> FramedView::openFileDialog() {
    showNow();
    return windows_.openFileDialog();
}

// --- Passed straight on --------------------------------------------------------------------

bool FramedView::mainWindowActive() {
    return windows_.mainWindowActive();
}

std::string FramedView::decimalSeparator() {
    return windows_.decimalSeparator();
}

bool FramedView::pictureAvailable(const std::string& file) {
    return windows_.pictureAvailable(file);
}

void FramedView::setTimer(bool running, int periodMs) {
    windows_.setTimer(running, periodMs);
}

bool FramedView::statisticsVisible() {
    return statisticsForAMoment_ || windows_.statisticsVisible();
}

bool FramedView::showStatistics() {
    if (!mainShown_ && statisticsWindow_ && statisticsWindow_->isHidden()) {
        statisticsForAMoment_ = true;
        return true;
    }
    return windows_.showStatistics();
}

void FramedView::raiseStatistics() {
    windows_.raiseStatistics();
}

void FramedView::hideStatistics() {
    if (std::exchange(statisticsForAMoment_, false))
        return;
    windows_.hideStatistics();
}

void FramedView::showWelcome() {
    windows_.showWelcome();
}

void FramedView::closeMainWindow() {
    showNow();
    windows_.closeMainWindow();
}

} // namespace valdorin::ui
