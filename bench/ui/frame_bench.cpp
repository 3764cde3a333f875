// The time to draw one whole frame of the main window with a suburb under way, at the designed
// size and scaled down (the lots then show smoothly scaled pictures):
//
//   xvfb-run -a -s "-screen 0 1400x1050x24" valdorin_frame_bench [--frames N] [--assets DIR]
//
// For each scale it prints the first frame after the window took that size (the scaled pictures
// are made then) and the median and slowest of N further frames.
#include "ui/fit/screen_fit.h"
#include "ui/main/main_window.h"
#include "ui/main/windows_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace valdorin;

namespace {

struct QuietDialogs : ui::DialogProvider {
    Answer message(QWidget*, DialogType, const QString&, Buttons b) override {
        return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> file(QWidget*, const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Counts the controls painted, to show that a frame is whole.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCounter counter;

// Paints every control of the window, as a whole new frame does (a repaint of the window alone
// would leave the controls that cover it out).
double frameMs(QWidget& window, QPixmap& frame) {
    QElapsedTimer clock;
    clock.start();
    window.render(&frame);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 200;
    QString assets = QStringLiteral(VALDORIN_ASSETS_DIR);
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--assets") == 0)
            assets = QString::fromLocal8Bit(argv[i + 1]);
    }
    QApplication app(argc, argv);
    app.installEventFilter(&counter);
    QDir::setCurrent(assets);
    SystemRandom random(1);
    random.setFixedClock(true);
    QuietDialogs dialogs;
    ui::MainWindow window;
    ui::WindowsView view(window, &dialogs);
    Session session(view, random);
    window.setSession(session);
    session.startUp(); // the grid (no statistics window here)
    window.show();
    session.newGame();
    for (int col = 0; col < kColumns; col += 2)
        for (int row = 1; row <= kRows; row += 3) {
            session.build({col, row}, Building{0, 0});
            session.build({col + 1 < kColumns ? col + 1 : col, row}, Building{3, 0});
        }

    std::printf("frames of the main window, %d per scale, device pixel ratio %.2f\n", frames,
                window.devicePixelRatioF());
    for (const double s : {1.0, 0.76}) {
        window.resize(ui::scaledSize(ui::MainWindow::kDesignClient, s));
        QApplication::processEvents();
        if (window.contentScale() != s) {
            std::fprintf(stderr,
                         "the window took scale %.4f instead of %.2f: the screen is too "
                         "small\n",
                         window.contentScale(), s);
            return 1;
        }
        QPixmap frame(window.size() * window.devicePixelRatioF());
        frame.setDevicePixelRatio(window.devicePixelRatioF());
        counter.paints = 0;
        const double first = frameMs(window, frame);
        const int painted = counter.paints;
        std::vector<double> times;
        for (int i = 0; i < frames; ++i)
            times.push_back(frameMs(window, frame));
        std::sort(times.begin(), times.end());
        std::printf("scale %.2f (%dx%d, %d controls painted): first frame %.2f ms, median %.2f ms, "
                    "slowest %.2f ms\n",
                    s, window.width(), window.height(), painted, first, times[times.size() / 2],
                    times.back());
    }
    return 0;
}
