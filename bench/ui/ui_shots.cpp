// Screenshots of every window at fixed states of one scripted game, so that two builds can be
// compared pixel for pixel (see compare_shots.sh):
//
//   valdorin_ui_shots --out DIR [--assets DIR]   writes DIR/NN-state-window-{screen,render}.png
//   valdorin_ui_shots --compare DIR1 DIR2        compares every picture of DIR1 with DIR2's
//   valdorin_ui_shots --check DIR                compares each window's two pictures in DIR
//
// Each window is taken twice: as it is on the screen after the repaints of the ticks before
// ("screen", QScreen::grabWindow) and painted afresh as a whole ("render", QWidget::grab). Under
// X the whole desktop is taken as well. The game is the real start-up with a fixed random seed;
// its ticks are run one by one with the events handled after each, so every state is the same
// in every run.
#include "player.h"

#include "ui/app/startup.h"
#include "ui/stats/stats_window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace valdorin;

namespace {

class Shooter {
public:
    explicit Shooter(const QString& dir) : dir_(dir) {}

    // Lets every pending repaint reach the screen.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(40);
    }

    void take(const char* state, QWidget* window, const char* name) {
        settle();
        const QString stem = dir_.filePath(
            QStringLiteral("%1-%2-%3").arg(step_, 2, 10, QLatin1Char('0')).arg(state, name));
        const QPixmap screen = window->screen()->grabWindow(window->winId());
        const QPixmap render = window->grab();
        screen.save(stem + QStringLiteral("-screen.png"));
        render.save(stem + QStringLiteral("-render.png"));
        const QWidget* active = QApplication::activeWindow();
        std::printf("%s-%s: %dx%d, active window %s\n", state, name, render.width(),
                    render.height(), active ? qPrintable(active->objectName()) : "none");
    }

    void takeDesktop(const char* state) {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        settle();
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir_.filePath(
            QStringLiteral("%1-%2-desktop.png").arg(step_, 2, 10, QLatin1Char('0')).arg(state)));
    }

    void next() { ++step_; }

private:
    QDir dir_;
    int step_ = 1;
};

// Ticks one by one, handling the events (and so the repaints) after each.
void ticks(Session& session, int n) {
    for (int i = 0; i < n; ++i) {
        session.tick();
        QCoreApplication::processEvents();
    }
}

int shoot(int argc, char** argv, const QString& out, const QString& assets) {
    QApplication app(argc, argv);
    QDir().mkpath(out);
    QDir::setCurrent(assets);
    SystemRandom random;
    random.setFixedClock(true);
    bench::QuickDialogs dialogs;
    ui::Startup s;
    ui::startUp(s, random, &dialogs);
    // The rest of the start-up follows the welcome window's first frame.
    if (!QTest::qWaitForWindowExposed(s.welcome) ||
        !QTest::qWaitFor([&s] { return !!s.session; })) {
        std::fprintf(stderr, "the welcome window never came on screen\n");
        return 1;
    }
    ui::MainWindow& main = *s.main;
    Session& session = *s.session;
    Shooter shot(out);

    shot.take("start", s.welcome, "welcome");
    shot.take("start", &main, "main");
    shot.takeDesktop("start");
    shot.next();

    s.welcome->findChild<QPushButton*>(QStringLiteral("hraj"))->click();
    session.showStatistics();
    main.speedBar()->setValue(kTopSpeed);
    bench::buildSuburb(session);
    main.tickTimer()->stop(); // the script runs the ticks itself
    if (!QTest::qWaitForWindowExposed(s.stats))
        return 1;
    ticks(session, 400);
    shot.take("play", &main, "main");
    shot.take("play", s.stats, "statistics");
    shot.takeDesktop("play");
    shot.next();

    for (const char* button : {"G1peniz", "G3pop"}) {
        s.stats->findChild<QPushButton*>(QLatin1String(button))->click();
        shot.take(button, s.stats, "statistics");
        shot.next();
    }

    s.stats->savingsSlider()->setValue(-2);
    ticks(session, 50);
    shot.take("savings", &main, "main");
    shot.take("savings", s.stats, "statistics");
    shot.next();

    s.stats->close();
    ticks(session, 100);
    shot.take("closed", &main, "main");
    shot.takeDesktop("closed");
    shot.next();

    session.showStatistics();
    ticks(session, 10);
    shot.take("reopened", s.stats, "statistics");
    shot.next();

    session.showWelcome();
    if (!QTest::qWaitForWindowExposed(s.welcome))
        return 1;
    shot.take("welcome-again", s.welcome, "welcome");
    shot.takeDesktop("welcome-again");
    shot.next();

    s.welcome->findChild<QPushButton*>(QStringLiteral("hraj"))->click();
    ticks(session, 20);
    shot.take("new-game", &main, "main");
    shot.take("new-game", s.stats, "statistics");
    shot.takeDesktop("new-game");

    std::printf("day %d, money %d, %d dialogs\n", session.state().day, session.state().money,
                dialogs.shown);
    return 0;
}

// Counts the pixels in which two pictures differ; -1 when their sizes do.
qint64 differingPixels(const QImage& a, const QImage& b, QRect* box) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    QRect bounds;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (p[col] != q[col]) {
                ++n;
                bounds |= QRect(col, row, 1, 1);
            }
    }
    *box = bounds;
    return n;
}

int compare(const QString& first, const QString& second) {
    const QStringList names =
        QDir(first).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(first));
        return 1;
    }
    int different = 0;
    for (const QString& name : names) {
        const QImage a(QDir(first).filePath(name));
        const QImage b(QDir(second).filePath(name));
        QRect box;
        const qint64 n = b.isNull() ? -2 : differingPixels(a, b, &box);
        if (n == 0) {
            std::printf("same       %s\n", qPrintable(name));
            continue;
        }
        ++different;
        if (n == -2)
            std::printf("MISSING    %s\n", qPrintable(name));
        else if (n == -1)
            std::printf("SIZE       %s: %dx%d against %dx%d\n", qPrintable(name), a.width(),
                        a.height(), b.width(), b.height());
        else
            std::printf("DIFFERENT  %s: %lld pixels within %d,%d %dx%d\n", qPrintable(name),
                        static_cast<long long>(n), box.x(), box.y(), box.width(), box.height());
    }
    std::printf("%lld pictures, %d different\n", static_cast<long long>(names.size()), different);
    return different == 0 ? 0 : 1;
}

// Within one run: is each window on the screen as a fresh paint of it would be? Under X a window
// that another covers differs where it is covered.
int check(const QString& dir) {
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("*-screen.png")}, QDir::Files, QDir::Name);
    int different = 0;
    for (const QString& name : names) {
        QString renderName = name;
        renderName.replace(QLatin1String("-screen.png"), QLatin1String("-render.png"));
        QRect box;
        const qint64 n = differingPixels(QImage(QDir(dir).filePath(name)),
                                         QImage(QDir(dir).filePath(renderName)), &box);
        if (n == 0) {
            std::printf("same       %s\n", qPrintable(name));
            continue;
        }
        ++different;
        std::printf("DIFFERENT  %s: %lld pixels within %d,%d %dx%d\n", qPrintable(name),
                    static_cast<long long>(n), box.x(), box.y(), box.width(), box.height());
    }
    std::printf("%lld windows, %d not as painted afresh\n", static_cast<long long>(names.size()),
                different);
    return names.isEmpty() || different ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QString out;
    QString assets = QStringLiteral(VALDORIN_ASSETS_DIR);
    for (int i = 1; i < argc; ++i) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        if (key == QLatin1String("--compare") && i + 2 < argc) {
            QCoreApplication app(argc, argv);
            return compare(QString::fromLocal8Bit(argv[i + 1]),
                           QString::fromLocal8Bit(argv[i + 2]));
        }
        if (key == QLatin1String("--check") && i + 1 < argc) {
            QCoreApplication app(argc, argv);
            return check(QString::fromLocal8Bit(argv[i + 1]));
        }
        if (key == QLatin1String("--out") && i + 1 < argc)
            out = QString::fromLocal8Bit(argv[++i]);
        else if (key == QLatin1String("--assets") && i + 1 < argc)
            assets = QString::fromLocal8Bit(argv[++i]);
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: valdorin_ui_shots --out DIR [--assets DIR] | --compare "
                             "DIR1 DIR2 | --check DIR\n");
        return 2;
    }
    return shoot(argc, argv, out, assets);
}
