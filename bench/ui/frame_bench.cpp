// The time to draw one whole frame of the main window with a suburb under way: at the designed
// size, scaled down (the lots then show smoothly scaled pictures), and at the sizes a maximised
// window takes on a 2560 x 1440 screen and on a 3840 x 2160 screen at device scale 2 (the sharper
// "@2x" pictures, scaled):
//
//   xvfb-run -a -s "-noreset -screen 0 3840x2160x24" valdorin_frame_bench [--frames N]
//       [--assets DIR]
//
// For each size it prints the first frame after the window took that size (the scaled pictures
// are made then) and the median and slowest of N further frames. The device scale 2 runs in a
// second application made after the first has ended, as Qt reads the scale at an application's
// start.
#include "ui/fit/screen_fit.h"
#include "ui/main/main_window.h"
#include "ui/main/windows_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>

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

// Paints every control of the window, as a whole new frame does (a repaint of the window alone
// would leave the controls that cover it out).
double frameMs(QWidget& window, QPixmap& frame) {
    QElapsedTimer clock;
    clock.start();
    window.render(&frame);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The frame sizes of one device scale: the designed client area times a content scale, or the
// size of a maximised window on a screen of those device pixels (no window manager under Xvfb:
// the window is given the screen's size in logical pixels).
struct FrameSize {
    double deviceScale;
    double contentScale; // 0: maximised
    QSize screen;        // device pixels, for a maximised window
};
constexpr FrameSize kSizes[] = {
    {1, 1.0, {}},
    {1, 0.76, {}},
    {1, 0, {2560, 1440}},
    {2, 0, {3840, 2160}},
};

int run(int argc, char** argv, double deviceScale, const QString& assets, int frames) {
    QApplication app(argc, argv);
    PaintCounter counter;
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

    const qreal dpr = window.devicePixelRatioF();
    if (dpr != deviceScale) {
        std::fprintf(stderr, "the window took device pixel ratio %.2f instead of %.2f\n", dpr,
                     deviceScale);
        return 1;
    }
    std::printf("frames of the main window, %d per size, device pixel ratio %.2f\n", frames, dpr);
    for (const FrameSize& size : kSizes) {
        if (size.deviceScale != deviceScale)
            continue;
        const bool maximised = size.contentScale == 0;
        if (maximised) {
            const QSize logical = size.screen / dpr;
            const QSize screen = window.screen()->geometry().size();
            if (screen.width() < logical.width() || screen.height() < logical.height()) {
                std::fprintf(stderr, "the screen is smaller than %dx%d device pixels\n",
                             size.screen.width(), size.screen.height());
                return 1;
            }
            window.resize(logical);
        } else {
            window.resize(ui::scaledSize(ui::MainWindow::kDesignClient, size.contentScale));
        }
        QApplication::processEvents();
        if (!maximised && window.contentScale() != size.contentScale) {
            std::fprintf(stderr,
                         "the window took scale %.4f instead of %.2f: the screen is too "
                         "small\n",
                         window.contentScale(), size.contentScale);
            return 1;
        }
        QPixmap frame(window.size() * dpr);
        frame.setDevicePixelRatio(dpr);
        counter.paints = 0;
        const double first = frameMs(window, frame);
        const int painted = counter.paints;
        std::vector<double> times;
        for (int i = 0; i < frames; ++i)
            times.push_back(frameMs(window, frame));
        std::sort(times.begin(), times.end());
        const QString what = maximised
                                 ? QStringLiteral("maximised on %1x%2")
                                       .arg(size.screen.width())
                                       .arg(size.screen.height())
                                 : QStringLiteral("scale %1").arg(size.contentScale, 0, 'f', 2);
        std::printf("%s (%dx%d at device scale %.0f, content scale %.2f, %d controls painted): "
                    "first frame %.2f ms, median %.2f ms, slowest %.2f ms\n",
                    qPrintable(what), window.width(), window.height(), dpr, window.contentScale(),
                    painted, first, times[times.size() / 2], times.back());
    }
    std::fflush(stdout);
    return 0;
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
    // The device scales are the bench's own, whatever the desktop asks for.
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    for (const double deviceScale : {1.0, 2.0}) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(deviceScale));
        if (const int status = run(argc, argv, deviceScale, assets, frames))
            return status;
    }
    return 0;
}
