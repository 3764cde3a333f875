#include "windows_view.h"

#include "main_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QWindow>
#include <memory>

namespace valdorin::ui {

WindowsView::WindowsView(MainWindow& main, DialogProvider* dialogs)
    : QObject(&main), main_(main), dialogs_(dialogs ? dialogs : &qtDialogs_),
      decimalSeparator_(QLocale::system().decimalPoint().toStdString()) {
    // The program ends with the main window: no other window keeps it alive.
    connect(&main, &MainWindow::closed, this, [this] {
        if (statistics_)
            statistics_->close();
        if (welcome_)
            welcome_->close();
    });
}

void WindowsView::setDialogProvider(DialogProvider* dialogs) {
    dialogs_ = dialogs ? dialogs : &qtDialogs_;
}

void WindowsView::attachStatistics(QWidget* window, std::function<void()> refresh,
                                   std::function<void(int)> showSavings) {
    statistics_ = window;
    refreshStatistics_ = std::move(refresh);
    showSavings_ = std::move(showSavings);
}

void WindowsView::attachWelcome(QWidget* window) {
    welcome_ = window;
    window->installEventFilter(this); // to give the main window the keyboard when it goes
}

bool WindowsView::eventFilter(QObject* watched, QEvent* event) {
    // The game goes on in the main window: the keyboard comes along, whatever window the
    // desktop would give it to (a player without a mouse could not fetch it).
    if (event->type() == QEvent::Hide && watched == welcome_ && main_.isVisible() &&
        !event->spontaneous())
        main_.activateWindow();
    return false;
}

// --- Dialogs -------------------------------------------------------------------------------

QWidget* WindowsView::dialogParent() {
    // The welcome window stays on top of the game's other windows: a box that belonged to the
    // main window would open hidden behind it and block it unseen.
    if (welcome_ && welcome_->isVisible())
        return welcome_;
    return &main_;
}

Answer WindowsView::messageDialog(DialogType type, const std::string& text, Buttons buttons) {
    if (!main_.asking())
        return Answer::Closed;
    return dialogs_->message(dialogParent(), type, QString::fromStdString(text), buttons);
}

std::optional<std::string> WindowsView::runFileDialog(FileDialogMemory::Kind kind) {
    if (!main_.asking())
        return std::nullopt;
    const std::optional<QString> chosen = files_.run(*dialogs_, dialogParent(), kind);
    if (!chosen)
        return std::nullopt;
    return chosen->toStdString();
}

std::optional<std::string> WindowsView::saveFileDialog() {
    return runFileDialog(FileDialogMemory::Kind::Save);
}

std::optional<std::string> WindowsView::openFileDialog() {
    return runFileDialog(FileDialogMemory::Kind::Open);
}

// --- The main window -----------------------------------------------------------------------

bool WindowsView::mainWindowActive() {
    return main_.isActiveWindow();
}

std::string WindowsView::decimalSeparator() {
    return decimalSeparator_;
}

void WindowsView::showNews(const std::array<std::string, 4>& lines) {
    main_.showNews(lines);
}

void WindowsView::showStatus(int panel, const std::string& text) {
    main_.showStatus(panel, text);
}

void WindowsView::showLotPicture(int col, int row, const std::string& file) {
    main_.showLotPicture(col, row, file);
}

void WindowsView::showLotHint(int col, int row, const std::string& hint) {
    main_.showLotHint(col, row, hint);
}

bool WindowsView::pictureAvailable(const std::string& file) {
    return main_.pictures().available(file);
}

void WindowsView::showBuildingChecked(int category, int item, bool checked) {
    main_.showBuildingChecked(category, item, checked);
}

void WindowsView::setTimer(bool running, int periodMs) {
    TickTimer* ticks = main_.tickTimer();
    ticks->setInterval(periodMs);
    if (running)
        ticks->start();
    else
        ticks->stop();
}

void WindowsView::showPause(bool down) {
    main_.showPause(down);
}

void WindowsView::showSpeedControls(bool enabled, const std::string& label) {
    main_.showSpeedControls(enabled, label);
}

void WindowsView::closeMainWindow() {
    main_.close();
}

// --- The statistics and welcome windows ----------------------------------------------------

void WindowsView::showSavingsLevel(int level) {
    if (showSavings_)
        showSavings_(level);
}

bool WindowsView::statisticsVisible() {
    return statistics_ && statistics_->isVisible();
}

void WindowsView::refreshStatistics(const GameState&) {
    if (refreshStatistics_)
        refreshStatistics_();
}

bool WindowsView::showStatistics() {
    if (!statistics_)
        return false;
    statistics_->show();
    return true;
}

void WindowsView::raiseStatistics() {
    if (!statistics_)
        return;
    // It takes the keyboard at once, as the main window does when it is shown: Escape closes it,
    // and while it is active the game's reports go to the news list instead of dialogs.
    statistics_->raise();
    // Only an X window manager hands the keyboard on by itself.
    if (QGuiApplication::focusWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        statistics_->activateWindow();
        return;
    }
    // No window has the keyboard: a box that had it (the showing's tick may ask one) has just
    // gone, and the window manager is giving the keyboard to a window of its choosing, the
    // box's owner. A request made now would reach it before that choice, which would override
    // it (xfwm4 does), and Qt would still take the statistics for active. So they ask once
    // the window manager has chosen.
    QPointer<QWidget> stats = statistics_;
    auto handedOn = std::make_shared<QMetaObject::Connection>();
    *handedOn = connect(
        qApp, &QGuiApplication::focusWindowChanged, statistics_,
        [stats](QWindow* chosen) {
            if (stats && stats->isVisible() && chosen != stats->windowHandle())
                stats->activateWindow();
        },
        Qt::SingleShotConnection);
    // Closed before that, they want the keyboard no more.
    if (QWindow* window = statistics_->windowHandle())
        connect(
            window, &QWindow::visibleChanged, statistics_,
            [handedOn](bool visible) {
                if (!visible)
                    QObject::disconnect(*handedOn);
            },
            Qt::SingleShotConnection);
}

void WindowsView::hideStatistics() {
    if (statistics_)
        statistics_->hide();
}

void WindowsView::showWelcome() {
    if (!welcome_)
        return;
    welcome_->show();
    welcome_->raise();
    welcome_->activateWindow();
}

} // namespace valdorin::ui
