// The game: the main, statistics and welcome windows created in their order; the first game
// starts when the welcome window closes.
#include "ui/app/display_guard.h"
#include "ui/app/endings.h"
#include "ui/app/session_bus.h"
#include "ui/app/startup.h"

#include <QApplication>
#ifdef _WIN32
#include "ui/app/windows_fonts.h"

#include <QDir>
#endif

int main(int argc, char** argv) {
    // Before any thread and anything that could reach for D-Bus (the accessibility bridge does
    // with the first text).
    auto busProbe = valdorin::ui::keepSessionBusFromForking();
    valdorin::ui::guardDisplayOpening();
    QApplication app(argc, argv);
    valdorin::ui::displayOpened();
#ifdef _WIN32
    // The lot pictures are found beside the program (budovy\), wherever it was started from:
    // a saved game opened in Explorer starts it in that game's folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    valdorin::ui::useShippedFonts();
#endif
    busProbe.reset();
    valdorin::SystemRandom random;
    valdorin::ui::Startup startup;
    valdorin::ui::startUp(startup, random);
    // At once, while the rest of the start-up may still wait for the welcome window's frame.
    new valdorin::ui::Endings(*startup.main); // belongs to the main window
    return app.exec();
}
