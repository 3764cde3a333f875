// The game: the main window, sized for play, with a new game running.
#include "ui/main/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    valdorin::SystemRandom random;
    valdorin::ui::MainWindow window(random);
    window.show();
    window.enlargeForPlay();
    window.game().novaClick();
    return app.exec();
}
