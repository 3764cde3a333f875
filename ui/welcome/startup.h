#pragma once

#include "savegame/savegames.h"
#include "ui/help/help.h"
#include "ui/main/main_window.h"
#include "ui/stats/stats_window.h"
#include "ui/welcome/welcome_window.h"

#include <QApplication>
#include <memory>

namespace valdorin::ui {

// The windows of the running program. The statistics and welcome windows belong to the main
// window; the saved games are plugged into its game.
struct Startup {
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<SaveGames> saves;
    StatsWindow* stats = nullptr;
    WelcomeWindow* welcome = nullptr;
    std::unique_ptr<HelpKey> help;
};

// Qt's own texts (file dialogs, context menus) in Czech from Qt's "qtbase_cs" translation;
// false when it is not installed. Installs it once however often it is called.
bool installQtCzech();

// The start-up in its order; each step is its own function so that a test can run them
// without the event loop. dialogs: nullptr uses Qt's dialogs.
void setUpApplication(Startup& s); // title, class, icon, Qt in Czech, F1
void createMainWindow(Startup& s, Random& random, DialogProvider* dialogs); // 80 × 60, the lots
void createStatisticsWindow(Startup& s); // shown once: one tick without advancing the day
void createWelcomeWindow(Startup& s);    // hides the statistics, shows itself on top
void showMainWindow(Startup& s);         // the tiny main window appears behind the welcome
void startUp(Startup& s, Random& random, DialogProvider* dialogs = nullptr);

} // namespace valdorin::ui
