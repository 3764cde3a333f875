// Measures the game's main window running a game at the top speed, and a bare Qt program with
// as many widgets that repaints one label per tick, each in a process of its own.
//
//   xvfb-run -a valdorin_ui_bench [--seconds N] [--runs N] [--assets DIR]
//
// Each child reports ticks per second, its CPU share, the time from its start (taken by the
// parent just before starting it) to its first painted frame, and its peak memory.
#include "ui/main/main_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace valdorin;

namespace {

int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Answers every dialog at once with its first button, and cancels file dialogs.
struct QuickDialogs : ui::DialogProvider {
    int shown = 0;
    Answer message(QWidget*, DialogType, const QString&, Buttons b) override {
        ++shown;
        return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> file(QWidget*, const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Notes when the first frame has been painted: after the first paint event, once the repaint
// that contains it has returned to the event loop.
struct FirstFrame : QObject {
    int64_t at = 0;
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, this, [this] { at = monotonicNs(); });
        }
        return false;
    }
};

struct Figures {
    double ticksPerSecond = 0;
    double cpuShare = 0;
    double firstFrameMs = 0;
    long peakKb = 0;
    int widgets = 0;
};

// Runs the event loop for the warm-up and then the measured seconds, counting ticks.
Figures measure(QApplication& app, FirstFrame& frame, int64_t startNs, double seconds,
                const int& ticks) {
    Figures f;
    int ticksAtStart = 0;
    double cpuAtStart = 0;
    int64_t wallAtStart = 0;
    QTimer::singleShot(1000, [&] {
        ticksAtStart = ticks;
        cpuAtStart = cpuSeconds();
        wallAtStart = monotonicNs();
        QTimer::singleShot(int(seconds * 1000), [&] {
            const double wall = double(monotonicNs() - wallAtStart) / 1e9;
            f.ticksPerSecond = (ticks - ticksAtStart) / wall;
            f.cpuShare = (cpuSeconds() - cpuAtStart) / wall;
            app.quit();
        });
    });
    app.exec();
    f.firstFrameMs = frame.at ? double(frame.at - startNs) / 1e6 : -1;
    f.peakKb = peakKb();
    return f;
}

int runGame(int argc, char** argv, int64_t startNs, double seconds, const QString& assets) {
    QApplication app(argc, argv);
    QDir::setCurrent(assets);
    FirstFrame frame;
    app.installEventFilter(&frame);
    SystemRandom random;
    QuickDialogs dialogs;
    ui::MainWindow window(random, &dialogs);
    window.show();
    window.enlargeForPlay();
    Game& game = window.game();
    game.novaClick();
    // Once the first frame is up: a suburb under way, houses and parks, so that events, money
    // and popularity all move; then the top speed.
    QTimer::singleShot(100, &window, [&] {
        for (int col = 0; col < kColumns; col += 2)
            for (int row = 1; row <= kRows; row += 3) {
                game.statobrMouseDown(col, row, {});
                game.menuklik(0, 0);
                game.statobrMouseDown(col + 1 < kColumns ? col + 1 : col, row, {});
                game.menuklik(3, 0);
            }
        window.rychlostp()->setValue(kTopSpeed);
    });
    int ticks = 0;
    QObject::connect(window.beh(), &QTimer::timeout, [&ticks] { ++ticks; });
    Figures f = measure(app, frame, startNs, seconds, ticks);
    f.widgets = int(window.findChildren<QWidget*>().size()) + 1;
    std::printf("game ticks_per_s=%.1f cpu=%.4f first_frame_ms=%.1f peak_kb=%ld widgets=%d "
                "days=%d dialogs=%d\n",
                f.ticksPerSecond, f.cpuShare, f.firstFrameMs, f.peakKb, f.widgets, game.state().day,
                dialogs.shown);
    return 0;
}

int runBare(int argc, char** argv, int64_t startNs, double seconds, int widgets) {
    QApplication app(argc, argv);
    FirstFrame frame;
    app.installEventFilter(&frame);
    QWidget window;
    window.resize(1308, 968);
    QLabel* counter = nullptr;
    for (int i = 1; i < widgets; ++i) {
        auto* label = new QLabel(QString::number(i), &window);
        label->setGeometry((i % 13) * 100, 100 + (i / 13 % 9) * 100, 100, 100);
        counter = label;
    }
    window.show();
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        counter->setText(QString::number(ticks));
    });
    timer.start(8);
    const Figures f = measure(app, frame, startNs, seconds, ticks);
    std::printf("bare ticks_per_s=%.1f cpu=%.4f first_frame_ms=%.1f peak_kb=%ld widgets=%d\n",
                f.ticksPerSecond, f.cpuShare, f.firstFrameMs, f.peakKb, widgets);
    return 0;
}

bool parse(const std::string& line, const char* key, double& value) {
    const std::string k = std::string(" ") + key + "=";
    const auto at = line.find(k);
    if (at == std::string::npos)
        return false;
    value = std::strtod(line.c_str() + at + k.size(), nullptr);
    return true;
}

std::string runChild(const std::string& self, const std::string& args) {
    const std::string command =
        "'" + self + "' --start " + std::to_string(monotonicNs()) + " " + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode;
    int64_t startNs = 0;
    double seconds = 5;
    int widgets = 0;
    int runs = 3;
    QString assets = QStringLiteral(VALDORIN_ASSETS_DIR);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--child")
            mode = argv[i + 1];
        else if (key == "--start")
            startNs = std::strtoll(argv[i + 1], nullptr, 10);
        else if (key == "--seconds")
            seconds = std::strtod(argv[i + 1], nullptr);
        else if (key == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--widgets")
            widgets = std::atoi(argv[i + 1]);
        else if (key == "--assets")
            assets = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (mode == "game")
        return runGame(argc, argv, startNs, seconds, assets);
    if (mode == "bare")
        return runBare(argc, argv, startNs, seconds, widgets);

    const std::string self = argv[0];
    const std::string common =
        "--seconds " + std::to_string(seconds) + " --assets '" + assets.toStdString() + "'";
    // Several runs of each, alternating, and the median of each figure: other work on the
    // machine moves single runs a lot.
    std::vector<std::string> games;
    std::vector<std::string> bares;
    for (int run = 0; run < runs; ++run) {
        games.push_back(runChild(self, "--child game " + common));
        double gameWidgets = 0;
        if (!parse(games.back(), "widgets", gameWidgets)) {
            std::fprintf(stderr, "the game's measurement failed:\n%s", games.back().c_str());
            return 1;
        }
        bares.push_back(runChild(self, "--child bare " + common + " --widgets " +
                                           std::to_string(int(gameWidgets))));
        std::printf("%s%s", games.back().c_str(), bares.back().c_str());
    }
    const auto median = [](const std::vector<std::string>& lines, const char* key) {
        std::vector<double> values;
        for (const std::string& line : lines) {
            double v = 0;
            if (parse(line, key, v))
                values.push_back(v);
        }
        if (values.empty())
            return -1.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    struct Row {
        const char* key;
        const char* name;
        double limit;
    };
    const Row rows[] = {{"cpu", "CPU share", 2.0},
                        {"first_frame_ms", "first frame (ms)", 1.5},
                        {"peak_kb", "peak memory (KiB)", 1.3}};
    const double tps = median(games, "ticks_per_s");
    bool ok = tps >= 124;
    std::printf("median of %d runs each\n", runs);
    std::printf("ticks per second at the top speed: game %.1f, bare %.1f (asked 125, target >= "
                "124) %s\n",
                tps, median(bares, "ticks_per_s"), tps >= 124 ? "ok" : "MISSED");
    for (const Row& r : rows) {
        const double g = median(games, r.key);
        const double b = median(bares, r.key);
        if (g < 0 || b <= 0) {
            std::printf("%s: no figure\n", r.name);
            ok = false;
            continue;
        }
        const double ratio = g / b;
        std::printf("%s: game %.4g, bare %.4g, ratio %.2f (target <= %.1f) %s\n", r.name, g, b,
                    ratio, r.limit, ratio <= r.limit ? "ok" : "MISSED");
        ok = ok && ratio <= r.limit;
    }
    return ok ? 0 : 2;
}
