// The game as a player runs it, against a bare Qt program, each in a process of its own and in
// alternating runs, on an X server of its own under the openbox window manager:
//
//   build/bench/ui/valdorin_ui_bench [--runs N] [--seconds S] [--warmup S] [--styles LIST]
//       [--display own|here] [--xserver-pid PID] [--assets DIR] [--phases 1]
//
// By default (--display own) it starts Xvfb (-noreset, 1600 × 1200 × 24) and openbox, and runs
// every child there; --display here uses $DISPLAY as it is, and the X server's CPU is then read
// from --xserver-pid or from the process that serves $DISPLAY's number, if it can be found.
// Xvfb, openbox and xdotool must be installed (tools/deps.sh test installs them).
// --styles (default "fusion,windows") runs the whole set once per style, passing -style NAME to
// both programs, to show that the figures do not depend on one style.
//
// The game starts up as the real program does (main, statistics and welcome windows), the player
// clicks "Nová hra" once the welcome window is on screen, opens the statistics (F), builds a
// suburb of 42 lots and moves the speed to the top. Each step below is then measured in turn:
//   suburb     42 lots, statistics open, top speed
//   developed  the suburb grown to 103 lots, statistics open (the targets are judged here)
//   closed     the statistics window closed (Escape)
//   minimised  the main window minimised (openbox iconifies it; the rules tick on)
//   hidden     shown again, then openbox switches to another workspace (xdotool set_desktop 1)
//   paused     back on its workspace and paused (Pause): nothing should run, no wake-ups
// The player acts only through the windows, the session's commands that keys and controls send,
// and the window manager, never through the windows' insides, so the benchmark keeps working
// while they change. The bare program is one window of 104 picture labels and one label that
// shows a line of text from its first frame and whose text is set every 8 ms by a precise timer,
// the top speed's period.
//
// Each child reports, for each step, ticks per second, its CPU share, the X server's CPU share
// over the same stretch (utime + stime of the server's /proc/PID/stat: what the program makes
// the server draw counts with it; the kernel counts it in clock ticks, 10 ms, so over 5 s it
// moves in steps of 0.2 %: lengthen --seconds for finer figures), CPU time and widgets' paint
// events per tick, and wake-ups per second (the process's voluntary context switches);
// the time from its start (taken by the parent just before starting it) to its first painted
// frame (the welcome window's, for the game) with the event loop thread's CPU time until then,
// and its peak memory (VmHWM) with what the memory at the end is made of (pages of files:
// libraries, fonts, the program; anonymous: the heap; shared with the X server: the windows'
// backing stores). The parent prints, per style, each figure for the game and the bare program
// with the median and range over the runs, the ratio game / bare of each pair of runs (median
// and range), the load average before and after, and the targets beside them. The exit status
// says only whether the measurement itself worked, never whether a target held: 1 when a run
// did not go as planned (no figures, fewer than 100 lots built, the main window still exposed
// while minimised or on the other workspace, the X server's CPU unreadable), 77 when a tool is
// missing; the test ui_bench.runs plays one short run of each. --phases 1 traces each step of
// every run (time, CPU, memory), the start-up's steps and each window's first paint among them,
// to standard error.
//
// For an instruction count of one child under callgrind, e.g.
//   valgrind --tool=callgrind --instr-atstart=no valdorin_ui_bench --child game --start 0
//       --same-game 1 --phases 1
// (switched on with callgrind_control -i on after the set-up phase), --same-game 1 plays the
// same game in every run: the rules' random events follow a fixed seed instead of the clock.
// With --dump-before='*phase*' instead, callgrind writes one profile per step of the trace.
// A child alone asks for the workspace switch on its standard output ("request desktop N") and
// waits up to five seconds for it; without a parent to do it, the hidden step measures a window
// that is still exposed, and says so (hidden_exposed=1).
//
// The first frame depends on the session bus: without one the bare program's libdbus tries to
// start a bus (it forks dbus-launch) and the game tells libdbus that there is none; under
// dbus-run-session (dbus-run-session -- valdorin_ui_bench) both find a bus, as on a desktop.
// Measure both ways. Both first windows show text, so both set up fontconfig and their fonts
// before their first frame.
//
// Xvfb runs with -noreset: without it, the server resets itself whenever its last client leaves,
// and the parent holds no connection, so each child's first connection would wait for the reset
// after the one before, some 15 to 20 ms on top of both first frames. A desktop's display never
// resets.
//
// Peak memory counts the pages of the program's own file that are resident, and how many the
// kernel maps on first touch depends on how the file came into the page cache (a freshly
// linked file can show half a megabyte more). Compare builds with their files read back alike,
// e.g. after `dd if=FILE iflag=nocache count=0` and a plain `cat FILE > /dev/null`.
#include "player.h"

#include "ui/app/session_bus.h"
#include "ui/app/startup.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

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

// The CPU time of another process (the X server), in seconds; -1 when it cannot be read.
double processCpuSeconds(long pid) {
    if (pid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command's name in parentheses may hold spaces: the fields count from its end.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const long ticks = fields[11].toLong() + fields[12].toLong(); // utime, stime
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

long xServerPid = 0; // --xserver-pid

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

// Counts the widgets' paint events (not the windows' own, which only pass an exposure on to
// them), and calls back once the first frame of one window has been painted: after its first
// paint event, when the repaint that holds it has returned to the event loop.
struct PaintWatch : QObject {
    QString window; // objectName of the window whose first frame counts
    std::function<void()> onFirstFrame;
    int64_t firstFrameNs = 0;
    double firstFrameCpuMs = 0;
    long paints = 0;
    bool seen = false;
    QStringList painted; // windows painted so far, with --phases
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        ++paints;
        if (tracePhases) {
            // The timeline of the start-up: the first paint of each window.
            const QString name = static_cast<QWidget*>(watched)->window()->objectName();
            if (!painted.contains(name)) {
                painted << name;
                phase(qPrintable(QStringLiteral("paint-") + name));
            }
        }
        if (!seen && static_cast<QWidget*>(watched)->window()->objectName() == window) {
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

// The counters at the start of a measured stretch, and its figures at the end, as "key=value"
// words whose keys start with the step's name.
struct Stretch {
    int ticks = 0;
    double cpu = 0;
    double xCpu = 0;
    int64_t wall = 0;
    long paints = 0;
    long sleeps = 0;
    void begin(int t, long p) {
        ticks = t;
        paints = p;
        cpu = cpuSeconds();
        xCpu = processCpuSeconds(xServerPid);
        wall = monotonicNs();
        sleeps = voluntarySwitches();
    }
    std::string end(const char* name, int t, long p) const {
        const double seconds = double(monotonicNs() - wall) / 1e9;
        const int n = std::max(1, t - ticks);
        const double cpuUsed = cpuSeconds() - cpu;
        const double xNow = processCpuSeconds(xServerPid);
        const double xShare = xNow >= 0 && xCpu >= 0 ? (xNow - xCpu) / seconds : -1;
        // Less the sleep that the stretch's own end timer ended.
        const double wakeups = double(std::max(0L, voluntarySwitches() - sleeps - 1)) / seconds;
        char words[512];
        std::snprintf(words, sizeof words,
                      " %1$s_tps=%2$.1f %1$s_cpu=%3$.5f %1$s_xcpu=%4$.5f %1$s_total=%5$.5f "
                      "%1$s_us_per_tick=%6$.1f %1$s_paints_per_tick=%7$.3f %1$s_wakeups=%8$.1f",
                      name, (t - ticks) / seconds, cpuUsed / seconds, xShare,
                      cpuUsed / seconds + std::max(0.0, xShare), cpuUsed * 1e6 / n,
                      double(p - paints) / n, wakeups);
        return words;
    }
};

struct Options {
    int64_t startNs = 0;
    double seconds = 5;
    double warmup = 1;
    QString assets;
    bool sameGame = false;
};

// One step of a run: what the player does, what must hold before the measurement (polled, up to
// five seconds: the window manager's answer), the time it then takes to settle (the last frames
// of a window shown again), and whether the stretch after it is measured.
struct Step {
    const char* name;
    std::function<void()> act;
    int settleMs = 500;
    std::function<bool()> ready = {};
    bool measured = true;
};

constexpr int kPlayerDelayMs = 300; // from the first frame on screen to the player's first step
constexpr int kReadyPollMs = 50;
constexpr int kReadyLimitMs = 5000;

// Runs the steps in turn after the first frame and the player's delay, appends each measured
// stretch's figures to `out`, and ends the event loop after the last.
class Script : public QObject {
public:
    Script(PaintWatch& watch, const Options& o, std::function<int()> ticks, std::vector<Step> steps)
        : watch_(watch), o_(o), ticks_(std::move(ticks)), steps_(std::move(steps)) {
        watch_.onFirstFrame = [this] {
            phase("frame");
            QTimer::singleShot(kPlayerDelayMs, this, [this] { run(0); });
        };
    }
    std::string out;

private:
    void run(size_t i) {
        if (i == steps_.size()) {
            QCoreApplication::quit();
            return;
        }
        steps_[i].act();
        whenReady(i, 0);
    }
    void whenReady(size_t i, int waitedMs) {
        const Step& step = steps_[i];
        if (step.ready && !step.ready() && waitedMs < kReadyLimitMs) {
            QTimer::singleShot(kReadyPollMs, this,
                               [this, i, waitedMs] { whenReady(i, waitedMs + kReadyPollMs); });
            return;
        }
        QTimer::singleShot(step.settleMs, this, [this, i] { measure(i); });
    }
    void measure(size_t i) {
        const Step& step = steps_[i];
        phase(step.name);
        if (!step.measured) {
            run(i + 1);
            return;
        }
        stretch_.begin(ticks_(), watch_.paints);
        QTimer::singleShot(int(o_.seconds * 1000), this, [this, i] {
            out += stretch_.end(steps_[i].name, ticks_(), watch_.paints);
            run(i + 1);
        });
    }

    PaintWatch& watch_;
    const Options& o_;
    std::function<int()> ticks_;
    std::vector<Step> steps_;
    Stretch stretch_;
};

// Ends the run when no first frame has come in ten seconds: there would be no figures.
void giveUpWithoutFrame(const PaintWatch& watch) {
    QTimer::singleShot(10'000, [&watch] {
        if (watch.seen)
            return;
        std::fprintf(stderr, "no first frame\n");
        QCoreApplication::exit(1);
    });
}

void printCommon(const char* who, const PaintWatch& watch, const Options& o) {
    std::printf("%s first_frame_ms=%.1f first_frame_cpu_ms=%.1f peak_kb=%ld file_kb=%ld "
                "anon_kb=%ld shmem_kb=%ld",
                who, double(watch.firstFrameNs - o.startNs) / 1e6, watch.firstFrameCpuMs,
                statusKb("VmHWM"), statusKb("RssFile"), statusKb("RssAnon"), statusKb("RssShmem"));
}

// Asks the parent to switch openbox's workspace, as a player would with the pager or keys.
void requestDesktop(int desktop) {
    std::printf("request desktop %d\n", desktop);
    std::fflush(stdout);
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
    phase("app");
    ui::startUp(s, random, &dialogs, {}, [](const char* step) { phase(step); });
    phase("start-up");
    const auto exposed = [&s] {
        const QWindow* w = s.main->windowHandle();
        return w && w->isExposed();
    };
    int minimisedExposed = -1;
    int hiddenExposed = -1;
    const int warmupMs = int(o.warmup * 1000);
    std::vector<Step> steps = {
        {"suburb",
         [&] {
             // "Nová hra"; closing the welcome window starts a new game as well.
             if (auto* play = s.welcome->findChild<QPushButton*>(QStringLiteral("hraj")))
                 play->click();
             else
                 s.welcome->close();
             s.session->showStatistics(); // F
             bench::buildSuburb(*s.session);
             // The speed scroll bar as the player drags it; the session's command if it is not
             // a slider any more.
             if (auto* speed = s.main->findChild<QAbstractSlider*>(QStringLiteral("rychlostp")))
                 speed->setValue(kTopSpeed);
             else
                 s.session->setSpeed(kTopSpeed);
         },
         warmupMs},
        {"developed", [&] { bench::buildDevelopment(*s.session); }, warmupMs},
        {"closed", [&] { s.stats->close(); }}, // Escape
        {"minimised", [&] { s.main->showMinimized(); }, 500, [&] { return !exposed(); }},
        {"shown",
         [&] {
             minimisedExposed = exposed();
             s.main->showNormal();
         },
         500, exposed, false},
        {"hidden", [&] { requestDesktop(1); }, 500, [&] { return !exposed(); }},
        {"paused",
         [&] {
             hiddenExposed = exposed();
             requestDesktop(0);
             s.session->togglePause(); // Pause
         },
         1000, exposed},
    };
    Script script(watch, o, [&s] { return int(s.session->state().day); }, std::move(steps));
    giveUpWithoutFrame(watch);
    if (app.exec() != 0)
        return 1;
    printCommon("game", watch, o);
    std::printf("%s minimised_exposed=%d hidden_exposed=%d lots=%d days=%d dialogs=%d\n",
                script.out.c_str(), minimisedExposed, hiddenExposed,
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
    int ticks = 0;
    const auto line = [&ticks] { return QStringLiteral("The bare program, tick %1").arg(ticks); };
    auto* counter = new QLabel(line(), &window); // a line of text in the first frame
    counter->setGeometry(300, 937, 298, 23);
    window.show();
    phase("start-up");

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        counter->setText(line());
    });
    Script script(watch, o, [&ticks] { return ticks; },
                  {{"run", [&] { timer.start(8); }, int(o.warmup * 1000)}});
    giveUpWithoutFrame(watch);
    if (app.exec() != 0)
        return 1;
    printCommon("bare", watch, o);
    std::printf("%s\n", script.out.c_str());
    return 0;
}

// --- The parent: the X server, alternating runs and the tables --------------------------------

bool parse(const std::string& line, const std::string& key, double& value) {
    const std::string k = " " + key + "=";
    const auto at = line.find(k);
    if (at == std::string::npos)
        return false;
    value = std::strtod(line.c_str() + at + k.size(), nullptr);
    return true;
}

// The non-empty words of a list, e.g. "fusion,windows" or $PATH.
std::vector<std::string> split(const std::string& list, char separator) {
    std::vector<std::string> words;
    size_t from = 0;
    while (from <= list.size()) {
        const size_t comma = std::min(list.find(separator, from), list.size());
        if (comma > from)
            words.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return words;
}

// Runs a program (found on PATH) with its output to /dev/null; its process id, or -1. A
// descriptor without close-on-exec is inherited.
pid_t spawnQuiet(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

void stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The output of a short command, e.g. xprop's.
std::string commandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// An X server of the benchmark's own with openbox managing it; $DISPLAY names it while it runs.
struct OwnDisplay {
    pid_t server = -1;
    pid_t windowManager = -1;
    bool start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        server = spawnQuiet({"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten",
                             "tcp", "-screen", "0", "1600x1200x24"});
        close(fds[1]);
        std::string number;
        char c = 0;
        while (server > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            std::fprintf(stderr, "Xvfb did not start (is it installed?)\n");
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        windowManager = spawnQuiet({"openbox", "--sm-disable"});
        for (int i = 0; i < 100; ++i) {
            if (commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                    .find("window id") != std::string::npos)
                return true;
            usleep(100'000);
        }
        std::fprintf(stderr, "openbox did not start (are openbox and xprop installed?)\n");
        return false;
    }
    ~OwnDisplay() {
        stop(windowManager);
        stop(server);
    }
};

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    for (const std::string& dir : split(path ? path : "", ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The process that serves $DISPLAY: an X server whose arguments name the display's number.
long findXServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !std::strchr(display, ':'))
        return 0;
    std::string number = std::strchr(display, ':');
    number = number.substr(0, number.find('.'));
    const QStringList servers = {QStringLiteral("Xvfb"), QStringLiteral("Xorg"),
                                 QStringLiteral("X"), QStringLiteral("Xwayland")};
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const long pid = entry.toLong(&isPid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!isPid || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.isEmpty() || !servers.contains(QString::fromLocal8Bit(args[0]).section('/', -1)))
            continue;
        if (args.contains(QByteArray::fromStdString(number)))
            return pid;
    }
    return 0;
}

// One child's run: its figures' line. It may ask on the way for a workspace switch.
std::string runChild(const std::string& self, const std::string& args) {
    const std::string command =
        "'" + self + "' --start " + std::to_string(monotonicNs()) + " " + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) {
        int desktop = 0;
        if (std::sscanf(buffer, "request desktop %d", &desktop) == 1) {
            const std::string call = "xdotool set_desktop " + std::to_string(desktop);
            if (std::system(call.c_str()) != 0)
                std::fprintf(stderr, "%s failed (is xdotool installed?)\n", call.c_str());
        } else
            out += buffer;
    }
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

std::vector<double> column(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<double> values;
    for (const std::string& line : lines) {
        double v = 0;
        if (parse(line, key, v))
            values.push_back(v);
    }
    return values;
}

// A figure of the game beside the bare program's (bare empty: the game's alone), and its target:
// on the ratio game / bare where there is a bare figure, else on the game's own median.
enum class Limit { None, AtMost, AtLeast };
struct Row {
    std::string game;
    std::string bare;
    std::string name;
    Limit limit = Limit::None;
    double bound = 0;
};

bool printRow(const Row& r, const std::vector<std::string>& games,
              const std::vector<std::string>& bares) {
    const std::vector<double> g = column(games, r.game);
    const Summary sg = summarise(g);
    std::printf("%-34s %9.4g [%9.4g %9.4g]", r.name.c_str(), sg.median, sg.low, sg.high);
    double judged = sg.median;
    if (!r.bare.empty()) {
        const std::vector<double> b = column(bares, r.bare);
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(g.size(), b.size()); ++i)
            if (b[i] > 0)
                ratios.push_back(g[i] / b[i]);
        const Summary sb = summarise(b);
        const Summary sr = summarise(ratios);
        std::printf(" %9.4g [%9.4g %9.4g] %6.3f [%5.3f %5.3f]", sb.median, sb.low, sb.high,
                    sr.median, sr.low, sr.high);
        judged = sr.median;
    } else {
        std::printf(" %32s", "");
    }
    bool ok = true;
    if (r.limit != Limit::None) {
        ok = judged >= 0 && (r.limit == Limit::AtMost ? judged <= r.bound : judged >= r.bound);
        std::printf("  %s %s %g %s", r.bare.empty() ? "target" : "target ratio",
                    r.limit == Limit::AtMost ? "<=" : ">=", r.bound, ok ? "ok" : "MISSED");
    }
    std::printf("\n");
    return ok;
}

// The figures of one style's runs; false when a target is missed.
bool printTable(const std::string& style, const std::vector<std::string>& games,
                const std::vector<std::string>& bares) {
    std::printf("\nstyle %s, %zu runs each\n", style.c_str(), games.size());
    std::printf("%-34s %9s [%9s %9s] %9s [%9s %9s] %6s [%5s %5s]\n", "figure", "game", "min", "max",
                "bare", "min", "max", "ratio", "min", "max");
    const auto with = [](const std::string& step, const std::string& figure,
                         const std::string& name, Limit limit = Limit::None, double bound = 0) {
        return Row{step + "_" + figure, "run_" + figure, name, limit, bound};
    };
    const auto alone = [](const std::string& step, const std::string& figure,
                          const std::string& name, Limit limit = Limit::None, double bound = 0) {
        return Row{step + "_" + figure, "", name, limit, bound};
    };
    const std::vector<Row> rows = {
        with("developed", "total", "103 lots: CPU, game + X server", Limit::AtMost, 0.6),
        with("developed", "cpu", "  game alone"),
        with("developed", "xcpu", "  X server alone"),
        alone("developed", "tps", "  ticks per second", Limit::AtLeast, 124),
        with("developed", "us_per_tick", "  game CPU us per tick"),
        with("developed", "paints_per_tick", "  paint events per tick"),
        with("suburb", "total", "42 lots: CPU, game + X server"),
        with("suburb", "cpu", "  game alone"),
        with("suburb", "xcpu", "  X server alone"),
        with("closed", "total", "statistics closed: CPU, game + X"),
        alone("closed", "paints_per_tick", "  paint events per tick"),
        {"peak_kb", "peak_kb", "peak memory (KiB)", Limit::AtMost, 1.25},
        {"file_kb", "file_kb", "  at the end: files"},
        {"anon_kb", "anon_kb", "  anonymous"},
        {"shmem_kb", "shmem_kb", "  shared with X"},
        {"first_frame_ms", "first_frame_ms", "first frame (ms)", Limit::AtMost, 1.1},
        {"first_frame_cpu_ms", "first_frame_cpu_ms", "  its CPU (ms)"},
        alone("minimised", "total", "minimised: CPU, game + X", Limit::AtMost, 0.003),
        alone("minimised", "tps", "  ticks per second", Limit::AtLeast, 124),
        alone("minimised", "paints_per_tick", "  paint events per tick"),
        alone("minimised", "us_per_tick", "  game CPU us per tick"),
        alone("minimised", "wakeups", "  wake-ups per second"),
        {"minimised_exposed", "", "  still exposed (0: no)", Limit::AtMost, 0},
        alone("hidden", "total", "other workspace: CPU, game + X", Limit::AtMost, 0.003),
        alone("hidden", "tps", "  ticks per second", Limit::AtLeast, 124),
        alone("hidden", "paints_per_tick", "  paint events per tick"),
        alone("hidden", "us_per_tick", "  game CPU us per tick"),
        alone("hidden", "wakeups", "  wake-ups per second"),
        {"hidden_exposed", "", "  still exposed (0: no)", Limit::AtMost, 0},
        alone("paused", "wakeups", "paused: wake-ups per second", Limit::AtMost, 0),
        alone("paused", "total", "  CPU, game + X"),
        alone("paused", "tps", "  ticks per second", Limit::AtMost, 0),
        {"run_tps", "", "bare: ticks per second", Limit::AtLeast, 124},
        {"lots", "", "lots built at the end", Limit::AtLeast, 100},
    };
    bool ok = true;
    for (const Row& r : rows) {
        // The bare program's own rows read its lines.
        const bool bareRow = r.game.rfind("run_", 0) == 0;
        ok = printRow(r, bareRow ? bares : games, bares) && ok;
    }
    return ok;
}

// Why a child's figures measure something other than they say; empty when they are sound.
std::string measurementFailure(const char* who, const std::string& out) {
    double v = 0;
    if (!parse(out, "first_frame_ms", v))
        return "no figures";
    const std::string step = *who == 'g' ? "developed" : "run";
    if (xServerPid > 0 && (!parse(out, step + "_xcpu", v) || v < 0))
        return "the X server's CPU could not be read";
    if (*who != 'g')
        return {};
    if (!parse(out, "lots", v) || v < 100)
        return "the developed suburb was not built";
    for (const char* key : {"minimised_exposed", "hidden_exposed"})
        if (!parse(out, key, v) || v != 0)
            return std::string(key) + ": the main window was still on the screen";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    std::string mode;
    int runs = 7; // the fewest whose median the targets are judged on
    std::string styles = "fusion,windows";
    std::string display = "own";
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
        else if (key == "--styles")
            styles = argv[i + 1];
        else if (key == "--display")
            display = argv[i + 1];
        else if (key == "--xserver-pid")
            xServerPid = std::atol(argv[i + 1]);
    }
    processStartNs = o.startNs;
    if (mode == "game")
        return runGame(argc, argv, o);
    if (mode == "bare")
        return runBare(argc, argv, o);

    std::unique_ptr<OwnDisplay> own;
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xdotool"})
        if ((display == "own" || *tool == 'x') && !onPath(tool)) {
            std::fprintf(stderr, "%s is not installed (tools/deps.sh test installs it)\n", tool);
            return 77;
        }
    if (display == "own") {
        own = std::make_unique<OwnDisplay>();
        if (!own->start())
            return 1;
        xServerPid = own->server;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else if (xServerPid == 0) {
        xServerPid = findXServer();
    }
    if (xServerPid <= 0)
        std::fprintf(stderr, "the X server's process was not found: its CPU is not counted\n");
    std::printf("display %s, X server process %ld, Qt %s, %ld processors\n", std::getenv("DISPLAY"),
                xServerPid, qVersion(), sysconf(_SC_NPROCESSORS_ONLN));

    const std::string self = argv[0];
    const std::string common = "--seconds " + std::to_string(o.seconds) + " --warmup " +
                               std::to_string(o.warmup) + " --assets '" + o.assets.toStdString() +
                               "' --xserver-pid " + std::to_string(xServerPid) +
                               (tracePhases ? " --phases 1" : "");
    bool allOk = true;
    for (const std::string& style : split(styles, ',')) {
        const std::string loadBefore = loadAverage();
        // Alternating runs, and medians: other work on the machine moves single runs a lot.
        std::vector<std::string> games;
        std::vector<std::string> bares;
        for (int run = 0; run < runs; ++run) {
            for (const char* who : {"game", "bare"}) {
                const std::string out = runChild(self, std::string("--child ") + who + " " +
                                                           common + " -style '" + style + "'");
                const std::string failure = measurementFailure(who, out);
                if (!failure.empty()) {
                    std::fprintf(stderr, "the %s's measurement failed: %s\n%s", who,
                                 failure.c_str(), out.c_str());
                    return 1;
                }
                std::printf("%s", out.c_str());
                (*who == 'g' ? games : bares).push_back(out);
            }
            std::fflush(stdout);
        }
        allOk = printTable(style, games, bares) && allOk;
        std::printf("load average before %s, after %s\n", loadBefore.c_str(),
                    loadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf("\n%s\n", allOk ? "every target held" : "some target MISSED");
    return 0;
}
