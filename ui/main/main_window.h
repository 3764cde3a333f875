#pragma once

#include "lot_image.h"
#include "picture_cache.h"
#include "status_bar.h"
#include "stored_pictures.h"
#include "tick_timer.h"
#include "tool_bar.h"

#include "ui/fit/design_layout.h"

#include "model/catalogue.h"
#include "session/session.h"

#include <QWidget>
#include <array>
#include <string>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;

namespace valdorin::ui {

class FrameWatch;
class KeyboardPlay;
class LotMenu;
class NewsList;
class PictureProblems;

// The main window ("Form1"): the tool bar, speed control, news list, town strip, the lot grid,
// grass strip and status bar. Every control turns into a command of the session; what the
// session tells reaches it through the WindowsView.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Only the window, without its controls, which buildControls() adds: the welcome window can
    // belong to it and show before the controls are made.
    struct WindowOnly {};
    explicit MainWindow(WindowOnly, QWidget* parent = nullptr);
    ~MainWindow() override;
    // Makes the controls of a window made WindowOnly; once.
    void buildControls();

    // The session the controls command; set before the window is used.
    void setSession(Session& session);
    Session& session() { return *session_; }
    // False early in the start-up, before the session is made.
    bool hasSession() const { return session_ != nullptr; }

    // The designed client size at the top-left corner of the screen's available area, the
    // window manager's frame round it: the playing size, taken when the welcome window closes.
    // Where it does not fit, the window takes the whole available area.
    void enlargeForPlay();
    // The program is ending without the player (a signal, the desktop session ending): from now
    // on no dialog opens (each is answered as if closed) and the window closes without the
    // offer to save.
    void stopAsking() { asking_ = false; }
    bool asking() const { return asking_; }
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
    // The game's tick timer ("beh"): one tick per period, at the game's own rate.
    TickTimer* tickTimer() const { return ticks_; }
    QScrollBar* speedBar() const { return speedBar_; }
    QLabel* speedLabel() const { return toolBar_.speedLabel; }
    QToolButton* pauseButton() const { return toolBar_.button(KeyCommand::TogglePause); }
    QToolButton* toolButton(const char* name) const { return toolBar_.button(name); }
    NewsList* newsList() const { return news_; }
    StatusBar* statusBar() const { return statusBar_; }
    QLabel* townStrip() const { return townStrip_; }
    QMenu* lotMenu() const;
    QAction* buildingAction(int category, int item) const;
    QAction* demolishAction() const;
    LotImage* lot(int col, int row) const;
    PictureCache& pictures() { return pictures_; }
    KeyboardPlay* keyboardPlay() const { return keyboard_; }

    // A key press first received by receiver (see KeyRouter): the game's keys of this window,
    // and Del on the lot menu. True when the key is taken.
    bool handleKey(QWidget* receiver, QKeyEvent* event);
    // Opens the building menu at (global) at for lot, whose choice it will build on.
    void openLotMenu(Lot lot, QPoint at);

    // What the session shows here.
    void showNews(const std::array<std::string, 4>& lines);
    void showStatus(int panel, const std::string& text);
    void showLotPicture(int col, int row, const std::string& file);
    // Decodes a lot's picture file now, and tells if it cannot be shown, before it is shown.
    void checkLotPicture(const std::string& file);
    void showLotHint(int col, int row, const std::string& hint);
    void showBuildingChecked(int category, int item, bool checked);
    void showPause(bool down);
    void showSpeedControls(bool enabled, const std::string& label);

signals:
    // The window has closed: the program ends with it.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the window out: the design at the largest scale at which the suburb fits between the
    // tool bar and the status bar, however high their texts make them.
    void fitContent();
    // The height the tool bar and the status bar take beyond their scaled design.
    struct BarsGrown {
        int top = 0;
        int bottom = 0;
    };
    // Lays the controls out at scale s, the suburb shifted by the given pixels.
    BarsGrown layBars(double s, QPoint suburbShift, bool changed);
    void fitStatusPanels();
    // The status bar's width that shows every panel's widest text whole at scale s.
    int leastStatusBarWidth(double s) const;
    // How far the controls right of the speed label moved for its text.
    int widenSpeedLabel();
    void describeLot(int col, int row);
    void showStoredPictures();
    void lotPressed(LotImage& lot, QMouseEvent& event);
    void chooseBuilding(Lot lot, Building building);
    void connectToolBar();

    Session* session_ = nullptr;
    bool asking_ = true;
    PictureCache pictures_;
    PictureProblems* pictureProblems_ = nullptr;

    ToolBar toolBar_;
    QScrollBar* speedBar_ = nullptr;
    NewsList* news_ = nullptr;
    QLabel* townStrip_ = nullptr;
    QLabel* grassStrip_ = nullptr;
    StoredPicture town_;
    StoredPicture grass_;
    StatusBar* statusBar_ = nullptr;
    LotMenu* lotMenu_ = nullptr;
    TickTimer* ticks_ = nullptr;
    std::array<LotImage*, kLotCount> lots_{};
    KeyboardPlay* keyboard_ = nullptr;
    DesignLayout layout_;
    FrameWatch* frameWatch_ = nullptr;

    std::array<std::string, 4> statusShown_;
    std::string speedLabelShown_;
};

} // namespace valdorin::ui
