#pragma once

#include "ui/help/help.h"
#include "ui/keys/key_router.h"
#include "ui/main/framed_view.h"
#include "ui/main/main_window.h"
#include "ui/main/windows_view.h"
#include "ui/stats/stats_window.h"
#include "ui/welcome/welcome_window.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace valdorin::ui {

// The running program: the session and its windows. The statistics and welcome windows belong
// to the main window, and so do the session's View and the one it stands in front of (so the
// main window goes before the session).
struct Startup {
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> main;
    WindowsView* windows = nullptr; // sets what the session tells on the three windows' widgets
    FramedView* view = nullptr;     // the session's View: the windows' at their frames

    StatsWindow* stats = nullptr;
    WelcomeWindow* welcome = nullptr;
    // The welcome window's title picture, decoded on a thread of its own from the start of the
    // start-up until the window takes it.
    std::unique_ptr<PictureAhead> titleAhead;
    std::unique_ptr<HelpKey> help;
    // Called once the start-up is complete and every window is there.
    std::function<void()> onStarted;
    // The start-up's steps still to run after the welcome window's first frame (completeStartUp).
    std::function<void()> remainingSteps;
    // Last, so that it goes first: no key reaches a window being destroyed.
    std::unique_ptr<KeyRouter> keys;
};

// Qt's own texts (file dialogs, context menus) in Czech from Qt's "qtbase_cs" translation;
// false when it is not installed. Installs it once however often it is called.
bool installQtCzech();

// Makes the session's game; empty makes the game itself (tests bring one with its steps open).
using GameFactory = std::function<std::unique_ptr<Game>(View&, Random&)>;

// The start-up's steps; each is its own function so that a test can run them without the event
// loop. dialogs: nullptr uses Qt's dialogs.
void setUpApplication(Startup& s); // class, Qt in Czech, the keys, F1
void setWindowIcon();              // of every window, decoded only while one is made
void createMainWindow(Startup& s, Random& random, DialogProvider* dialogs, // 80 × 60, session
                      const GameFactory& makeGame = {});
void createStatisticsWindow(Startup& s); // then the session starts: the grid, the first tick
void createWelcomeWindow(Startup& s);    // shows itself on top
void attachWelcomeWindow(Startup& s);    // to the session's windows
void showMainWindow(Startup& s);         // the tiny main window appears behind the welcome
// The start-up. The session's effects come in one order: the main window's session, the
// statistics' first tick, the welcome window. Where the window system places the windows (X11),
// the welcome window shows first, alone, and the rest runs after its first frame from the event
// loop, or at once when the player answers it sooner; on Wayland all of it runs here.
// afterStep, when given, is told the name of each step once it is done (the benchmark traces
// them).
void startUp(Startup& s, Random& random, DialogProvider* dialogs = nullptr,
             const GameFactory& makeGame = {},
             const std::function<void(const char*)>& afterStep = {});
// Runs the start-up's remaining steps now, if any are left (tests, and a quick player).
void completeStartUp(Startup& s);

} // namespace valdorin::ui
