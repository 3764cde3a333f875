#include "unseen_view.h"

#include <QEvent>
#include <QWidget>

namespace valdorin::ui {

UnseenView::UnseenView(View& shown, QWidget& window)
    : QObject(&window), shown_(shown), window_(window) {
    window.installEventFilter(this);
}

void UnseenView::watchStatistics(QWidget& statistics) {
    statisticsWindow_ = &statistics;
    statistics.installEventFilter(this);
}

bool UnseenView::outOfSight(const QWidget& window, bool shownBefore) {
    // Hidden before it was first shown is the start-up, whose texts the first frame needs.
    return window.isMinimized() || (shownBefore && window.isHidden());
}

bool UnseenView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show)
        windowShown_ = true;
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show)
        catchUp();
    return false;
}

void UnseenView::catchUp() {
    if (const GameState* state = statistics_;
        state && statisticsWindow_ && !outOfSight(*statisticsWindow_, true)) {
        statistics_ = nullptr;
        if (shown_.statisticsVisible())
            shown_.refreshStatistics(*state);
    }
    if (unseen())
        return;
    if (const auto news = std::exchange(news_, std::nullopt))
        shown_.showNews(*news);
    for (const auto& [panel, text] : std::exchange(status_, {}))
        shown_.showStatus(panel, text);
    for (const auto& [lot, file] : std::exchange(pictures_, {}))
        shown_.showLotPicture(lot.first, lot.second, file);
    for (const auto& [lot, hint] : std::exchange(hints_, {}))
        shown_.showLotHint(lot.first, lot.second, hint);
    if (const auto speed = std::exchange(speedControls_, std::nullopt))
        shown_.showSpeedControls(speed->first, speed->second);
}

void UnseenView::showNews(const std::array<std::string, 4>& lines) {
    if (unseen())
        news_ = lines;
    else
        shown_.showNews(lines);
}

void UnseenView::showStatus(int panel, const std::string& text) {
    if (unseen())
        status_[panel] = text;
    else
        shown_.showStatus(panel, text);
}

void UnseenView::showLotPicture(int col, int row, const std::string& file) {
    if (unseen())
        pictures_[{col, row}] = file;
    else
        shown_.showLotPicture(col, row, file);
}

void UnseenView::showLotHint(int col, int row, const std::string& hint) {
    if (unseen())
        hints_[{col, row}] = hint;
    else
        shown_.showLotHint(col, row, hint);
}

void UnseenView::showSpeedControls(bool enabled, const std::string& label) {
    if (unseen())
        speedControls_ = {enabled, label};
    else
        shown_.showSpeedControls(enabled, label);
}

void UnseenView::refreshStatistics(const GameState& state) {
    if (!statisticsForAMoment_ && statisticsWindow_ && outOfSight(*statisticsWindow_, true))
        statistics_ = &state;
    else
        shown_.refreshStatistics(state);
}

// --- Passed straight on ------------------------------------------------------------------

Answer UnseenView::messageDialog(DialogType type, const std::string& text, Buttons buttons) {
    return shown_.messageDialog(type, text, buttons);
}
std::optional<std::string> UnseenView::saveFileDialog() {
    return shown_.saveFileDialog();
}
std::optional<std::string> UnseenView::openFileDialog() {
    return shown_.openFileDialog();
}
bool UnseenView::mainWindowActive() {
    return shown_.mainWindowActive();
}
std::string UnseenView::decimalSeparator() {
    return shown_.decimalSeparator();
}
bool UnseenView::pictureAvailable(const std::string& file) {
    return shown_.pictureAvailable(file);
}
void UnseenView::showBuildingChecked(int category, int item, bool checked) {
    shown_.showBuildingChecked(category, item, checked);
}
void UnseenView::setTimer(bool running, int periodMs) {
    shown_.setTimer(running, periodMs);
}
void UnseenView::showPause(bool down) {
    shown_.showPause(down);
}
void UnseenView::showSavingsLevel(int level) {
    shown_.showSavingsLevel(level);
}
bool UnseenView::statisticsVisible() {
    return statisticsForAMoment_ || shown_.statisticsVisible();
}
bool UnseenView::showStatistics() {
    // Before the main window was ever shown this is the start-up's showing for the moment of
    // one tick: no pixel of it would reach the screen, so no window is made for it.
    if (!windowShown_ && statisticsWindow_ && statisticsWindow_->isHidden()) {
        statisticsForAMoment_ = true;
        return true;
    }
    return shown_.showStatistics();
}
void UnseenView::raiseStatistics() {
    shown_.raiseStatistics();
}
void UnseenView::hideStatistics() {
    if (std::exchange(statisticsForAMoment_, false))
        return;
    shown_.hideStatistics();
}
void UnseenView::showWelcome() {
    shown_.showWelcome();
}
void UnseenView::closeMainWindow() {
    shown_.closeMainWindow();
}

} // namespace valdorin::ui
