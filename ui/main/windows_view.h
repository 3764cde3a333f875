#pragma once

#include "dialogs.h"
#include "file_dialog_memory.h"

#include "model/view.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace valdorin::ui {

class MainWindow;

// The windows' View, behind the FramedView that the session talks to: each call sets the
// widgets of the main window, the statistics window or the welcome window, three peers, at
// once; the game's dialogs open above the topmost of them.
class WindowsView : public QObject, public View {
public:
    // dialogs: nullptr uses Qt's message and file dialogs. The view does not own it.
    explicit WindowsView(MainWindow& main, DialogProvider* dialogs = nullptr);
    void setDialogProvider(DialogProvider* dialogs);

    // The statistics and welcome windows, created after the session. Until they are attached,
    // showing them does nothing. refresh rewrites the statistics' tables from the state;
    // showSavings moves their savings slider.
    void attachStatistics(QWidget* window, std::function<void()> refresh,
                          std::function<void(int)> showSavings = {});
    void attachWelcome(QWidget* window);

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
    // The window a dialog belongs to.
    QWidget* dialogParent();
    std::optional<std::string> runFileDialog(FileDialogMemory::Kind kind);

    MainWindow& main_;
    QtDialogProvider qtDialogs_;
    DialogProvider* dialogs_;
    FileDialogMemory files_;
    // The money text asks for it every tick; the system locale does not change during a game.
    const std::string decimalSeparator_;

    QPointer<QWidget> statistics_;
    std::function<void()> refreshStatistics_;
    std::function<void(int)> showSavings_;
    QPointer<QWidget> welcome_;
};

} // namespace valdorin::ui
