#include "framed_view.h"

#include "main_window.h"
#include "windows_view.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace valdorin::ui {

FramedView::FramedView(WindowsView& windows, MainWindow& main)
    : QObject(&main), windows_(windows), main_(main), beat_(new FrameBeat(this)),
      mainFrames_(new FrameClock(main, [this] { drawMain(); }, *beat_, this)) {
    beat_->followTicks(*main.tickTimer());
    main.installEventFilter(this);
}

void FramedView::attachStatistics(QWidget& window,
                                  std::function<void(const StatisticsTexts&)> showTexts,
                                  std::function<void(int)> showSavings) {
    statisticsWindow_ = &window;
    statisticsFrames_ = new FrameClock(window, [this] { drawStatistics(); }, *beat_, this);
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
    if (const auto news = std::exchange(screen_.news, std::nullopt))
        windows_.showNews(*news);
    for (int panel = 0; panel < 4; ++panel)
        if (std::exchange(screen_.statusPending[size_t(panel)], false))
            windows_.showStatus(panel, screen_.status[size_t(panel)]);
    for (const int i : screen_.lotsPending) {
        const unsigned char what = std::exchange(screen_.lotPending[size_t(i)], 0);
        const int col = i / kRows; // GameState::index
        const int row = i % kRows + 1;
        if (what & MainScreen::kHintPending)
            windows_.showLotHint(col, row, screen_.hints[size_t(i)]);
        if (what & MainScreen::kPicturePending)
            windows_.showLotPicture(col, row, screen_.pictures[size_t(i)]);
    }
    screen_.lotsPending.clear();
    for (const auto& [item, checked] : std::exchange(screen_.checks, {}))
        windows_.showBuildingChecked(item.first, item.second, checked);
}

void FramedView::drawStatistics() {
    if (std::exchange(figuresPending_, false) && showTexts_) {
        // Written now, from the figures of the last refresh: the texts tell that moment.
        refreshStatisticsTexts(texts_, figures_, written_ ? &*written_ : nullptr);
        written_ = figures_;
        showTexts_(texts_);
    }
    if (const auto level = std::exchange(savings_, std::nullopt); level && showSavings_)
        showSavings_(*level);
}

// --- What the rules write ------------------------------------------------------------------

void FramedView::showNews(const std::array<std::string, 4>& lines) {
    screen_.news = lines;
    mainFrames_->request();
}

void FramedView::showStatus(int panel, const std::string& text) {
    if (panel < 0 || panel > 3)
        return;
    // Most ticks write most panels as they already are: that asks for no frame.
    const auto p = size_t(panel);
    if (std::exchange(screen_.statusWritten[p], true) && screen_.status[p] == text)
        return;
    screen_.status[p] = text;
    screen_.statusPending[p] = true;
    mainFrames_->request();
}

void FramedView::lotChanged(int index, unsigned char what) {
    unsigned char& pending = screen_.lotPending[size_t(index)];
    if (pending == 0)
        screen_.lotsPending.push_back(index);
    pending |= what;
    mainFrames_->request();
}

void FramedView::showLotPicture(int col, int row, const std::string& file) {
    if (!isLot(col, row))
        return;
    // A picture that cannot be shown is told at once, in the order of the game's effects.
    main_.checkLotPicture(file);
    const int i = GameState::index(col, row);
    screen_.pictures[size_t(i)] = file;
    lotChanged(i, MainScreen::kPicturePending);
}

void FramedView::showLotHint(int col, int row, const std::string& hint) {
    if (!isLot(col, row))
        return;
    const int i = GameState::index(col, row);
    screen_.hints[size_t(i)] = hint;
    lotChanged(i, MainScreen::kHintPending);
}

void FramedView::showBuildingChecked(int category, int item, bool checked) {
    screen_.checks[{category, item}] = checked;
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
    // The figures of this moment: a command between two ticks changes them only with the next
    // refresh. Their texts are written at the frame, once however many ticks it spans.
    figures_ = statisticsFigures(state);
    figuresPending_ = true;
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
