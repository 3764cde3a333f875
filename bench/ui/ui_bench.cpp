// The game as a player runs it, against a bare Qt program, each in a process of its own and in
// alternating runs:
//
//   xvfb-run -a -s '-noreset -screen 0 1600x1200x24' valdorin_ui_bench [--runs N] [--seconds S]
//       [--warmup S] [--assets DIR] [--phases 1]
//
// The game starts up as the real program does (main, statistics and welcome windows), the player
// clicks "Nová hra" once the welcome window is on screen, opens the statistics (F), builds 42
// lots and moves the speed to the top; later the statistics window is closed again, then the
// main window is minimised (the rules tick on, nothing is drawn), and last it is shown again and
// the game paused (nothing should run at all: no CPU, no wake-ups). The bare
// program is one window of 104 picture labels and one label whose text is set every 8 ms by a
// precise timer, the top speed's period.
//
// Each child reports ticks per second, its CPU share, CPU time and paint events per tick, the
// time from its start (taken by the parent just before starting it) to its first painted frame
// (the welcome window's, for the game) with the event loop thread's CPU time until then, and
// its peak memory (VmHWM) with what the memory at the end is made of (pages of files: libraries,
// fonts, the program; anonymous: the heap; shared with the X server: the windows' backing
// stores). The parent prints each figure for the game and the bare program with the median and
// range over the runs, and the ratio game / bare of each pair of runs, median and range, and the
// load average before and after. The targets are printed beside them; the exit
// status says only whether the measurement itself worked. --phases 1 traces each step of every
// run (time, CPU, memory), the start-up's steps and each window's first paint among them, to
// standard error.
//
// For an instruction count of one child under callgrind, e.g.
//   valgrind --tool=callgrind --instr-atstart=no valdorin_ui_bench --child game --start 0
//       --same-game 1 --phases 1
// (switched on with callgrind_control -i on after the set-up phase), --same-game 1 plays the
// same game in every run: the rules' random events follow a fixed seed instead of the clock.
// With --dump-before='*phase*' instead, callgrind writes one profile per step of the trace.
//
// The first frame depends on the session bus: without one (as under a bare xvfb-run) the bare
// program's libdbus tries to start a bus (it forks dbus-launch) and the game tells libdbus that
// there is none; under dbus-run-session both find a bus, as on a desktop. Measure both ways.
// The bare program's first frame has no text in it (its label is empty until the first tick), so
// it sets up no fonts before it; the game's welcome window has text, and setting up fontconfig
// and the window's fonts (about 45 M instructions under callgrind) is most of what its first
// frame costs beyond the bare one's.
//
// Without -noreset, Xvfb resets itself whenever its last client leaves, and the parent holds
// no connection: each child's first connection then waits for the reset after the one before,
// some 15 to 20 ms on top of both first frames and much of their spread (the steps "entry",
// "bus-probe" and "app" of --phases show where). A desktop's display never resets.
//
// Peak memory counts the pages of the program's own file that are resident, and how many the
// kernel maps on first touch depends on how the file came into the page cache (a freshly
// linked file can show half a megabyte more). Compare builds with their files read back alike,
// e.g. after `dd if=FILE iflag=nocache count=0` and a plain `cat FILE > /dev/null`.
#include "player.h"

#include "ui/app/session_bus.h"
#include "ui/app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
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

// How often the process's threads have gone to sleep (each sleep ends in a wake-up).
long voluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

// A figure of /proc/self/status in KiB, e.g. "VmHWM" (peak resident memory) or "VmRSS".
long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(QByteArray(key) + ':'))
                return line.mid(qsizetype(std::strlen(key)) + 1)
                    .trimmed()
                    .split(' ')
                    .value(0)
                    .toLong();
    return -1;
}

long peakKb() {
    return statusKb("VmHWM");
}

// The CPU time of the calling thread (the event loop's) since it began, in ms.
double threadCpuMs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// With --phases 1, each step of a run (the start-up's own steps among them) goes to standard
// error: its time since the start, the event loop thread's CPU time, the resident memory (all,
// peak, shared with the X server, anonymous, file-backed) and malloc's view of its memory (in
// use, free but kept, mapped on its own).
bool tracePhases = false;
int64_t processStartNs = 0;
void phase(const char* name) {
    if (!tracePhases)
        return;
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr,
                 "phase %-9s at_ms=%.1f cpu_ms=%.1f rss_kb=%ld peak_kb=%ld shmem_kb=%ld "
                 "anon_kb=%ld file_kb=%ld malloc_used_kb=%zu malloc_free_kb=%zu "
                 "malloc_mmap_kb=%zu\n",
                 name, double(monotonicNs() - processStartNs) / 1e6, threadCpuMs(),
                 statusKb("VmRSS"), statusKb("VmHWM"), statusKb("RssShmem"), statusKb("RssAnon"),
                 statusKb("RssFile"), heap.uordblks / 1024, heap.fordblks / 1024,
                 heap.hblkhd / 1024);
}

// Counts paint events, and calls back once the first frame of one window has been painted:
// after its first paint event, when the repaint that holds it has returned to the event loop.
struct PaintWatch : QObject {
    QString window; // objectName of the window whose first frame counts
    std::function<void()> onFirstFrame;
    int64_t firstFrameNs = 0;
    double firstFrameCpuMs = 0;
    long paints = 0;
    bool seen = false;
    QStringList painted; // windows painted so far, with --phases
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        if (tracePhases && watched->isWidgetType()) {
            // The timeline of the start-up: the first paint of each window.
            const QString name = static_cast<QWidget*>(watched)->window()->objectName();
            if (!painted.contains(name)) {
                painted << name;
                phase(qPrintable(QStringLiteral("paint-") + name));
            }
        }
        if (!seen && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == window) {
            seen = true;
            QTimer::singleShot(0, this, [this] {
                firstFrameNs = monotonicNs();
                firstFrameCpuMs = threadCpuMs();
                onFirstFrame();
            });
        }
        return false;
    }
};

struct Figures {
    double ticksPerSecond = 0;
    double cpuShare = 0;
    double cpuUsPerTick = 0;
    double paintsPerTick = 0;
    double wakeupsPerSecond = 0; // the process's voluntary context switches: its sleeps
};

// The counters at the start of a measured stretch, and the figures at its end.
struct Stretch {
    int ticks = 0;
    double cpu = 0;
    int64_t wall = 0;
    long paints = 0;
    long sleeps = 0;
    void begin(int t, long p) {
        ticks = t;
        paints = p;
        cpu = cpuSeconds();
        wall = monotonicNs();
        sleeps = voluntarySwitches();
    }
    Figures end(int t, long p) const {
        Figures f;
        const double seconds = double(monotonicNs() - wall) / 1e9;
        const int n = std::max(1, t - ticks);
        const double cpuUsed = cpuSeconds() - cpu;
        f.ticksPerSecond = (t - ticks) / seconds;
        f.cpuShare = cpuUsed / seconds;
        f.cpuUsPerTick = cpuUsed * 1e6 / n;
        f.paintsPerTick = double(p - paints) / n;
        // Less the sleep that the stretch's own end timer ended.
        f.wakeupsPerSecond = double(std::max(0L, voluntarySwitches() - sleeps - 1)) / seconds;
        return f;
    }
};

struct Options {
    int64_t startNs = 0;
    double seconds = 5;
    double warmup = 1;
    QString assets;
    bool sameGame = false;
};

constexpr int kPlayerDelayMs = 300; // from the welcome window on screen to "Nová hra"

// After the first frame and the player's delay: setUp, then the warm-up, the measured stretch,
// and after it tearDown and half a second more before the event loop ends.
void schedule(PaintWatch& watch, const Options& o, const int& ticks, Figures& figures,
              std::function<void()> setUp, std::function<void()> tearDown) {
    watch.onFirstFrame = [&watch, &o, &ticks, &figures, setUp, tearDown] {
        phase("frame");
        QTimer::singleShot(kPlayerDelayMs, [&watch, &o, &ticks, &figures, setUp, tearDown] {
            setUp();
            phase("set-up");
            auto stretch = std::make_shared<Stretch>();
            QTimer::singleShot(
                int(o.warmup * 1000), [&watch, &o, &ticks, &figures, stretch, tearDown] {
                    stretch->begin(ticks, watch.paints);
                    QTimer::singleShot(int(o.seconds * 1000),
                                       [&watch, &ticks, &figures, stretch, tearDown] {
                                           figures = stretch->end(ticks, watch.paints);
                                           phase("measured");
                                           tearDown();
                                       });
                });
        });
    };
}

// Ends the run when no first frame has come in ten seconds: there would be no figures.
void giveUpWithoutFrame(const PaintWatch& watch) {
    QTimer::singleShot(10'000, [&watch] {
        if (watch.seen)
            return;
        std::fprintf(stderr, "no first frame\n");
        QCoreApplication::exit(1);
    });
}

void printFigures(const char* who, const Figures& f, const PaintWatch& watch, const Options& o) {
    std::printf("%s ticks_per_s=%.1f cpu=%.4f cpu_us_per_tick=%.1f paints_per_tick=%.2f "
                "first_frame_ms=%.1f first_frame_cpu_ms=%.1f peak_kb=%ld file_kb=%ld anon_kb=%ld "
                "shmem_kb=%ld",
                who, f.ticksPerSecond, f.cpuShare, f.cpuUsPerTick, f.paintsPerTick,
                double(watch.firstFrameNs - o.startNs) / 1e6, watch.firstFrameCpuMs, peakKb(),
                statusKb("RssFile"), statusKb("RssAnon"), statusKb("RssShmem"));
}

int runGame(int argc, char** argv, const Options& o) {
    phase("entry");
    auto busProbe = ui::keepSessionBusFromForking(); // as the game's main does
    phase("bus-probe");
    QApplication app(argc, argv);
    busProbe.reset();
    QDir::setCurrent(o.assets);
    PaintWatch watch;
    watch.window = QStringLiteral("Form2");
    app.installEventFilter(&watch);
    SystemRandom random;
    random.setFixedClock(o.sameGame);
    bench::QuickDialogs dialogs;
    ui::Startup s;
    int ticks = 0;
    s.onStarted = [&s, &ticks] {
        // The days the rules have run: minimised, one wake-up of the timer runs several.
        QObject::connect(s.main->tickTimer(), &QTimer::timeout,
                         [&ticks, &s] { ticks = int(s.session->state().day); });
    };
    phase("app");
    ui::startUp(s, random, &dialogs, {}, [](const char* step) { phase(step); });
    phase("start-up");
    Figures open;
    Figures closed;
    Figures minimised;
    Figures paused;
    schedule(
        watch, o, ticks, open,
        [&] {
            s.welcome->findChild<QPushButton*>(QStringLiteral("hraj"))->click();
            s.session->showStatistics(); // F
            bench::buildSuburb(*s.session);
            s.main->speedBar()->setValue(kTopSpeed);
        },
        [&] {
            // The same stretch again with the statistics window closed (Escape), then with the
            // main window minimised.
            s.stats->close();
            auto stretch = std::make_shared<Stretch>();
            stretch->begin(ticks, watch.paints);
            QTimer::singleShot(int(o.seconds * 1000), [&, stretch] {
                closed = stretch->end(ticks, watch.paints);
                phase("closed");
                s.main->showMinimized();
                stretch->begin(ticks, watch.paints);
                QTimer::singleShot(int(o.seconds * 1000), [&, stretch] {
                    minimised = stretch->end(ticks, watch.paints);
                    phase("minimised");
                    // Shown again and paused (the pause button), after a moment to settle.
                    s.main->showNormal();
                    s.main->pauseButton()->click();
                    QTimer::singleShot(500, [&, stretch] {
                        stretch->begin(ticks, watch.paints);
                        QTimer::singleShot(int(o.seconds * 1000), [&, stretch] {
                            paused = stretch->end(ticks, watch.paints);
                            phase("paused");
                            app.quit();
                        });
                    });
                });
            });
        });
    giveUpWithoutFrame(watch);
    if (app.exec() != 0)
        return 1;
    printFigures("game", open, watch, o);
    std::printf(" closed_cpu_us_per_tick=%.1f closed_paints_per_tick=%.2f minimised_cpu=%.5f "
                "minimised_ticks_per_s=%.1f minimised_paints_per_tick=%.3f paused_cpu=%.5f "
                "paused_wakeups_per_s=%.1f paused_ticks_per_s=%.1f lots=%d days=%d dialogs=%d\n",
                closed.cpuUsPerTick, closed.paintsPerTick, minimised.cpuShare,
                minimised.ticksPerSecond, minimised.paintsPerTick, paused.cpuShare,
                paused.wakeupsPerSecond, paused.ticksPerSecond,
                kLotCount - s.session->countEmptyLots(), s.session->state().day, dialogs.shown);
    return 0;
}

int runBare(int argc, char** argv, const Options& o) {
    phase("entry");
    QApplication app(argc, argv);
    phase("app");
    PaintWatch watch;
    watch.window = QStringLiteral("bare");
    app.installEventFilter(&watch);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(ui::MainWindow::kDesignClient);
    std::vector<QPixmap> pictures;
    for (int i = 1; i <= 10; ++i)
        pictures.emplace_back(o.assets + QStringLiteral("/budovy/b%1.bmp").arg(i));
    for (int i = 0; i < kLotCount; ++i) {
        auto* label = new QLabel(&window);
        label->setGeometry(i / kRows * 100, 100 + i % kRows * 100, 100, 100);
        label->setPixmap(pictures[i % pictures.size()]);
    }
    auto* counter = new QLabel(&window);
    counter->setGeometry(300, 937, 298, 23);
    window.show();
    phase("start-up");

    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        counter->setText(QString::number(ticks));
    });
    Figures figures;
    schedule(
        watch, o, ticks, figures, [&] { timer.start(8); },
        [&] { QTimer::singleShot(int(o.seconds * 1000), &app, &QApplication::quit); });
    giveUpWithoutFrame(watch);
    if (app.exec() != 0)
        return 1;
    printFigures("bare", figures, watch, o);
    std::printf("\n");
    return 0;
}

// --- The parent: alternating runs and the table ----------------------------------------------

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

std::string loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return file.readAll().split(' ').mid(0, 3).join(' ').toStdString();
}

struct Summary {
    double median = -1;
    double low = -1;
    double high = -1;
};

Summary summarise(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median =
        n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2; // even: the middle two
    return {median, values.front(), values.back()};
}

std::vector<double> column(const std::vector<std::string>& lines, const char* key) {
    std::vector<double> values;
    for (const std::string& line : lines) {
        double v = 0;
        if (parse(line, key, v))
            values.push_back(v);
    }
    return values;
}

struct Row {
    const char* key;
    const char* name;
    const char* target; // empty: no target
    double limit;       // the ratio's upper limit
};

void printRow(const Row& r, const std::vector<std::string>& games,
              const std::vector<std::string>& bares) {
    const std::vector<double> g = column(games, r.key);
    const std::vector<double> b = column(bares, r.key);
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(g.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(g[i] / b[i]);
    const Summary sg = summarise(g);
    const Summary sb = summarise(b);
    const Summary sr = summarise(ratios);
    std::printf("%-24s %9.4g [%9.4g %9.4g] %9.4g [%9.4g %9.4g] %6.2f [%5.2f %5.2f]", r.name,
                sg.median, sg.low, sg.high, sb.median, sb.low, sb.high, sr.median, sr.low, sr.high);
    if (*r.target)
        std::printf("  %s %s", r.target, sr.median >= 0 && sr.median <= r.limit ? "ok" : "MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    std::string mode;
    int runs = 7; // the fewest whose median the targets are judged on
    Options o;
    o.assets = QStringLiteral(VALDORIN_ASSETS_DIR);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--child")
            mode = argv[i + 1];
        else if (key == "--start")
            o.startNs = std::strtoll(argv[i + 1], nullptr, 10);
        else if (key == "--seconds")
            o.seconds = std::strtod(argv[i + 1], nullptr);
        else if (key == "--warmup")
            o.warmup = std::strtod(argv[i + 1], nullptr);
        else if (key == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--assets")
            o.assets = QString::fromLocal8Bit(argv[i + 1]);
        else if (key == "--phases")
            tracePhases = std::atoi(argv[i + 1]) != 0;
        else if (key == "--same-game")
            o.sameGame = std::atoi(argv[i + 1]) != 0;
    }
    processStartNs = o.startNs;
    if (mode == "game")
        return runGame(argc, argv, o);
    if (mode == "bare")
        return runBare(argc, argv, o);

    const std::string self = argv[0];
    const std::string common = "--seconds " + std::to_string(o.seconds) + " --warmup " +
                               std::to_string(o.warmup) + " --assets '" + o.assets.toStdString() +
                               "'" + (tracePhases ? " --phases 1" : "");
    const std::string loadBefore = loadAverage();
    // Alternating runs, and medians: other work on the machine moves single runs a lot.
    std::vector<std::string> games;
    std::vector<std::string> bares;
    for (int run = 0; run < runs; ++run) {
        for (const char* who : {"game", "bare"}) {
            const std::string out = runChild(self, std::string("--child ") + who + " " + common);
            double tps = 0;
            if (!parse(out, "ticks_per_s", tps)) {
                std::fprintf(stderr, "the %s's measurement failed:\n%s", who, out.c_str());
                return 1;
            }
            std::printf("%s", out.c_str());
            (*who == 'g' ? games : bares).push_back(out);
        }
        std::fflush(stdout);
    }
    std::printf("\n%d runs each; load average before %s, after %s\n", runs, loadBefore.c_str(),
                loadAverage().c_str());
    std::printf("%-24s %9s [%9s %9s] %9s [%9s %9s] %6s [%5s %5s]\n", "figure", "game", "min", "max",
                "bare", "min", "max", "ratio", "min", "max");
    const Row rows[] = {
        {"ticks_per_s", "ticks per second", "", 0},
        {"cpu", "CPU share", "target <= 1.2", 1.2},
        {"cpu_us_per_tick", "CPU us per tick", "", 0},
        {"paints_per_tick", "paint events per tick", "", 0},
        {"peak_kb", "peak memory (KiB)", "target <= 1.2", 1.2},
        {"file_kb", "  at the end: files", "", 0},
        {"anon_kb", "  anonymous", "", 0},
        {"shmem_kb", "  shared with X", "", 0},
        {"first_frame_ms", "first frame (ms)", "target <= 1.2", 1.2},
        {"first_frame_cpu_ms", "  its CPU (ms)", "", 0},
    };
    for (const Row& r : rows)
        printRow(r, games, bares);
    const Summary closedCpu = summarise(column(games, "closed_cpu_us_per_tick"));
    const Summary closedPaints = summarise(column(games, "closed_paints_per_tick"));
    std::printf("statistics closed: CPU us per tick %.4g [%.4g %.4g], paint events per tick "
                "%.3g [%.3g %.3g]\n",
                closedCpu.median, closedCpu.low, closedCpu.high, closedPaints.median,
                closedPaints.low, closedPaints.high);
    const Summary minimisedCpu = summarise(column(games, "minimised_cpu"));
    const Summary minimisedTicks = summarise(column(games, "minimised_ticks_per_s"));
    std::printf("main window minimised: CPU share %.5f [%.5f %.5f] (target <= 0.003 %s), ticks "
                "per second %.1f\n",
                minimisedCpu.median, minimisedCpu.low, minimisedCpu.high,
                minimisedCpu.median >= 0 && minimisedCpu.median <= 0.003 ? "ok" : "MISSED",
                minimisedTicks.median);
    const Summary pausedCpu = summarise(column(games, "paused_cpu"));
    const Summary pausedWakeups = summarise(column(games, "paused_wakeups_per_s"));
    std::printf("paused: CPU share %.5f [%.5f %.5f], wake-ups per second %.1f [%.1f %.1f] "
                "(target 0 %s)\n",
                pausedCpu.median, pausedCpu.low, pausedCpu.high, pausedWakeups.median,
                pausedWakeups.low, pausedWakeups.high,
                pausedWakeups.median >= 0 && pausedWakeups.median < 0.5 ? "ok" : "MISSED");
    const Summary gameTicks = summarise(column(games, "ticks_per_s"));
    const Summary bareTicks = summarise(column(bares, "ticks_per_s"));
    std::printf("top speed held (>= 124 ticks/s): game %s, bare %s\n",
                gameTicks.median >= 124 ? "yes" : "no", bareTicks.median >= 124 ? "yes" : "no");
    return 0;
}
