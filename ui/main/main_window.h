#pragma once

#include "dialogs.h"
#include "picture_cache.h"

#include "ui/fit/design_layout.h"

#include "model/catalogue.h"
#include "session/session.h"

#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;

namespace valdorin::ui {

class TickTimer;

class FramePacer;
class FrameWatch;
class KeyboardPlay;
class MainWindow;

// One of the 104 lot images: shows its bitmap, or a plain placeholder when the file could not be
// loaded. At the designed size the bitmap is drawn as it is; otherwise a smoothly scaled copy
// (of the sharper "@2x" picture where there are more pixels to fill than the bitmap has).
class LotImage : public QWidget {
    Q_OBJECT
public:
    LotImage(MainWindow* window, int col, int row);
    int col() const { return col_; }
    int row() const { return row_; }
    const std::string& pictureFile() const { return file_; }
    bool showsPlaceholder() const { return pixmap_.isNull(); }
    const QPixmap& pixmap() const { return pixmap_; }
    void setPicture(const std::string& file, const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MainWindow* window_;
    int col_;
    int row_;
    std::string file_;
    QPixmap pixmap_;
};

// The status bar: four panels of 300 pixels; a click anywhere shows the statistics.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    QLabel* panel(int i) const { return panels_[i]; }
    // Makes the panels paint their own background, the window's colour, when nothing else of
    // the window lies under the status bar; to be called whenever the window's controls move.
    void fitPanelsToWhatLiesBehind();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, 4> panels_{};
};

// The main window ("Form1"): the tool bar, speed control, news list, town strip, the lot grid,
// grass strip and status bar. Every control turns into a command of the session; the session
// writes back through the View interface.
class MainWindow : public QWidget, public View {
    Q_OBJECT
public:
    // dialogs: nullptr uses Qt's message and file dialogs. The window does not own it.
    explicit MainWindow(DialogProvider* dialogs = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The session the controls command, built on this window as its View; set before the
    // window is used.
    void setSession(Session& session);
    Session& session() { return *session_; }
    void setDialogProvider(DialogProvider* dialogs);

    // The statistics and welcome windows, created elsewhere. Until they are attached, F, the
    // status bar and I do nothing.
    void attachStatistics(QWidget* window, std::function<void()> refresh,
                          std::function<void(int)> showSavings = {});
    void attachWelcome(QWidget* window);
    // The designed client size at the top-left corner of the screen's available area, the
    // window manager's frame round it: the playing size, taken when the welcome window closes.
    // Where it does not fit, the window takes the largest size of the same shape that does.
    void enlargeForPlay();
    // The program is ending without the player (a signal, the desktop session ending): from now
    // on no dialog opens (each is answered as if closed) and the window closes without the
    // offer to save.
    void stopAsking() { asking_ = false; }
    // Full screen, or back to the size it had before.
    void toggleFullScreen();
    // The factor by which the window's content is drawn (1: as designed). It fills the window,
    // the shape kept: below 1 in a smaller window, above 1 in a larger (maximised) one.
    double contentScale() const { return layout_.scale(); }
    // The client area as designed, with the 2 pixels by which the lot grid and the strips reach
    // past its right edge: every lot shows whole.
    static constexpr QSize kDesignClient{1300, 960};
    // The smallest scale the window may be made while playing (below it the texts could not
    // have their room), unless the screen holds only less.
    static constexpr double kMinScale = 0.55;

    // Controls, for the start-up code and the tests.
    QTimer* tickTimer() const { return tickTimer_; }
    QScrollBar* speedBar() const { return speedBar_; }
    QLabel* speedLabel() const { return speedLabel_; }
    QToolButton* pauseButton() const { return pauseButton_; }
    QToolButton* toolButton(const char* name) const;
    QListWidget* newsList() const { return newsList_; }
    StatusBar* statusBar() const { return statusBar_; }
    QLabel* townStrip() const { return townStrip_; }
    QMenu* lotMenu() const { return lotMenu_; }
    QAction* buildingAction(int category, int item) const;
    QAction* demolishAction() const { return demolishAction_; }
    LotImage* lot(int col, int row) const;
    PictureCache& pictures() { return pictures_; }
    KeyboardPlay* keyboardPlay() const { return keyboard_; }

    // A key press first received by receiver (see KeyRouter): the game's keys of this window,
    // and Del on the lot menu. True when the key is taken.
    bool handleKey(QWidget* receiver, QKeyEvent* event);

    // View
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
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A picture stored with the window, and its "@2x" twin when that is stored too. The twin
    // is decoded only when a scaled or HiDPI window first needs it: most windows never do.
    struct StoredPicture {
        QString name;
        QPixmap design;
        QPixmap doubled;
        bool doubledLoaded = false;
        const QPixmap& forScale(double deviceScale);
    };
    void applyScale(double s);
    friend class LotImage;
    friend class KeyboardPlay;
    // Opens the building menu at (global) at for lot, whose choice it will build on.
    void openLotMenu(Lot lot, QPoint at);
    void describeLot(int col, int row);
    void buildToolBar();
    void buildMenu();
    void showStoredPictures();
    void lotPressed(LotImage* lot, QMouseEvent* event);
    void chooseBuilding(Building building);
    void chooseDemolish();
    void keyPressed(const QKeyEvent* event);
    void reportPictureProblem(const std::string& file, const BitmapProblem& problem);
    void showPictureProblems();
    std::optional<std::string> runFileDialog(bool save, QString& remembered);
    QWidget* dialogParent();
    bool isLotMenu(const QObject* object) const;

    Session* session_ = nullptr;
    QtDialogProvider qtDialogs_;
    DialogProvider* dialogs_;
    bool asking_ = true;
    PictureCache pictures_;
    // The money text asks for it every tick; the system locale does not change during a game.
    const std::string decimalSeparator_ = QLocale::system().decimalPoint().toStdString();

    QWidget* toolBar_ = nullptr;
    std::array<QToolButton*, 6> buttons_{};
    QToolButton* pauseButton_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QScrollBar* speedBar_ = nullptr;
    QListWidget* newsList_ = nullptr;
    QLabel* townStrip_ = nullptr;
    QLabel* grassStrip_ = nullptr;
    StoredPicture town_;
    StoredPicture grass_;
    StatusBar* statusBar_ = nullptr;
    QMenu* lotMenu_ = nullptr;
    std::array<QAction*, kBuildingCount> buildingActions_{};
    QAction* demolishAction_ = nullptr;
    TickTimer* ticks_ = nullptr;
    QTimer* tickTimer_ = nullptr; // ticks_'s timer
    FramePacer* pacer_ = nullptr; // paints this window and the statistics once per frame
    std::array<LotImage*, kLotCount> lots_{};
    KeyboardPlay* keyboard_ = nullptr;
    DesignLayout layout_;
    FrameWatch* frameWatch_ = nullptr;

    std::array<std::string, 4> newsShown_;
    std::array<std::string, 4> statusShown_;
    std::string speedLabelShown_;

    QPointer<QWidget> statistics_;
    std::function<void()> refreshStatistics_;
    std::function<void(int)> showSavings_;
    QPointer<QWidget> welcome_;

    Lot menuLot_{-1, -1}; // the lot the lot menu was last opened on
    QString lastSaved_;
    QString lastOpened_;
    QString lastFolder_; // of the last file saved or loaded

    std::set<std::string> reportedPictures_;
    QStringList pendingPictureProblems_;
};

// The command a key press of the main window gives, if any.
std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held);

} // namespace valdorin::ui
