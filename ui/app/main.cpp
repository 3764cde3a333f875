// The game: the main, statistics and welcome windows created in their order; the first game
// starts when the welcome window closes.
#include "ui/app/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    valdorin::SystemRandom random;
    valdorin::ui::Startup startup;
    valdorin::ui::startUp(startup, random);
    return app.exec();
}
