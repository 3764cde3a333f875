#include "startup.h"

#include "ui/fit/screen_fit.h"
#include "ui/main/main_accessible.h"
#include "window_icon.h"

#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// Resources of a static library must be registered by name, outside any namespace.
static void registerIconResources() {
    Q_INIT_RESOURCE(icon);
}

namespace valdorin::ui {

namespace {

// When the main window is asked to close, the welcome window steps aside first: its question
// must not be covered, and its disappearing then is no request for a new game.
class MainCloseWatcher : public QObject {
public:
    MainCloseWatcher(QWidget* main, WelcomeWindow* welcome) : QObject(main), welcome_(welcome) {
        main->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && welcome_->isVisible())
            welcome_->hide();
        return false;
    }

private:
    WelcomeWindow* welcome_;
};

// Calls then once the window's first paint is done (or after a second at the latest, for a
// window that is never exposed), from the event loop.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Queued now, it runs after the paint this event starts.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run() {
        if (!then_)
            return;
        std::exchange(then_, {})();
        deleteLater();
    }
    std::function<void()> then_;
};

// Sends the key presses to window's handler for as long as the window lives.
template <typename Window> void routeKeys(Startup& s, Window* window) {
    if (!s.keys)
        return;
    s.keys->add([window = QPointer<Window>(window)](QWidget* receiver, QKeyEvent* event) {
        return window && window->handleKey(receiver, event);
    });
}

} // namespace

bool installQtCzech() {
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
#ifdef _WIN32
    // Built into the program: a Windows player has no Qt of their own.
    const QString folder = QStringLiteral(":/i18n");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto* loaded = new QTranslator(qApp);
    if (!loaded->load(QStringLiteral("qtbase_cs"), folder)) {
        delete loaded;
        qWarning("Qt's Czech translation qtbase_cs is not in %s (Debian package "
                 "qt6-translations-l10n): Qt's own dialogs stay in English.",
                 qPrintable(folder));
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

namespace {

void settleMalloc() {
    // One malloc arena for all threads: the few threads of Qt, D-Bus and the start-up allocate
    // little, and each arena of its own would keep its pages for the whole game.
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    // Large blocks (decoded pictures, the window icon's data) mapped on their own and given back
    // when freed. Left to itself, malloc raises this limit to the largest block freed so far (the
    // title picture) and later large blocks, once freed, stay in the heap as holes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

} // namespace

void setUpApplication(Startup& s) {
    settleMalloc();
    // The class of every window (WM_CLASS "Valdorin") and the desktop entry, by which task bars
    // and docks find the game's name and icon; the icon also for those that read the window's.
    QApplication::setApplicationName(QStringLiteral("Valdorin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.valdorin.valdorin"));
    // The whole game is Czech, whatever the desktop's language.
    installQtCzech();
    installAccessibleRoles();
    s.keys = std::make_unique<KeyRouter>();
    s.help = std::make_unique<HelpKey>();
    HelpKey* help = s.help.get();
    s.keys->add(
        [help](QWidget* receiver, QKeyEvent* event) { return help->handleKey(receiver, event); });
}

void setWindowIcon() {
    registerIconResources();
    std::vector<IconFile> icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.push_back({QStringLiteral(":/icon/valdorin-%1.png").arg(size), size});
    QApplication::setWindowIcon(transientIcon(std::move(icon)));
}

void createMainWindow(Startup& s, Random& random, DialogProvider* dialogs,
                      const GameFactory& makeGame) {
    if (s.main)
        s.main->buildControls();
    else
        s.main = std::make_unique<MainWindow>();
    s.windows = new WindowsView(*s.main, dialogs);
    s.view = new FramedView(*s.windows, *s.main);
    s.session = makeGame ? std::make_unique<Session>(makeGame(*s.view, random))
                         : std::make_unique<Session>(*s.view, random);
    s.main->setSession(*s.session);
    routeKeys(s, s.main.get());
}

void createStatisticsWindow(Startup& s) {
    s.stats = new StatsWindow(*s.session, s.main.get());
    StatsWindow* stats = s.stats;
    s.windows->attachStatistics(
        stats, [stats] { stats->refreshStatistics(); },
        [stats](int level) { stats->showSavingsLevel(level); });
    s.view->attachStatistics(
        *stats, [stats](const StatisticsTexts& texts) { stats->showStatisticsTexts(texts); },
        [stats](int level) { stats->showSavingsLevel(level); });
    // The grid, and the statistics' first showing, whose tick fills the status bar, the news
    // list and the tables.
    s.session->startUp();
}

void createWelcomeWindow(Startup& s) {
    if (!s.main)
        s.main = std::make_unique<MainWindow>(MainWindow::WindowOnly{});
    s.welcome = new WelcomeWindow(s.main.get(), std::move(s.titleAhead));
    routeKeys(s, s.welcome);
    // The player may answer before the rest of the start-up has run: it runs first.
    QObject::connect(s.welcome, &WelcomeWindow::closed, s.main.get(), [&s] {
        completeStartUp(s);
        s.main->enlargeForPlay();
        s.session->newGame();
    });
    QObject::connect(s.welcome, &WelcomeWindow::loadRequested, s.main.get(), [&s] {
        completeStartUp(s);
        s.session->load();
    });
    s.welcome->show();
    s.welcome->raise();
}

void attachWelcomeWindow(Startup& s) {
    s.windows->attachWelcome(s.welcome);
    new MainCloseWatcher(s.main.get(), s.welcome);
}

void showMainWindow(Startup& s) {
    const bool welcomeShown = s.welcome->isVisible();
    if (windowSystemPlacesWindows() && welcomeShown) {
        // The welcome window, shown before it, keeps the keyboard: the window manager is asked
        // not to give it to the main window as that appears.
        s.main->setAttribute(Qt::WA_ShowWithoutActivating);
        s.main->show();
        s.main->setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else {
        s.main->show();
    }
    // The welcome window stays in front and keeps the keyboard (Enter starts the game).
    if (!windowSystemPlacesWindows() && welcomeShown) {
        // A Wayland compositor stacks and focuses the windows itself: it keeps the welcome
        // window above the main window as the main window's child, which it learns only when
        // the window is made after the main window's own, and gives it the keyboard when it
        // comes after the main window's first frame (it maps a window at its first frame). It
        // has not been drawn yet, so nothing flickers.
        s.welcome->hide();
        new AfterFirstPaint(s.main.get(), [welcome = QPointer<WelcomeWindow>(s.welcome)] {
            if (welcome && !welcome->isVisible()) {
                welcome->show();
                welcome->raise();
                welcome->activateWindow();
            }
        });
        return;
    }
    if (welcomeShown) {
        s.welcome->raise();
        s.welcome->activateWindow();
    }
}

void completeStartUp(Startup& s) {
    if (auto rest = std::exchange(s.remainingSteps, {}))
        rest();
}

void startUp(Startup& s, Random& random, DialogProvider* dialogs, const GameFactory& makeGame,
             const std::function<void(const char*)>& afterStep) {
    const auto done = [afterStep](const char* step) {
        if (afterStep)
            afterStep(step);
    };
    // The title picture, some 6 ms of decoding, is the welcome window's first frame's largest
    // piece of work beside the fonts: another thread decodes it while this one builds the
    // windows and reads the fonts. It ends by the window's first showing; nothing forks before
    // then (the session bus is settled first thing in main).
    settleMalloc();
    s.titleAhead = WelcomeWindow::decodeTitleAhead();
    setUpApplication(s);
    done("app-setup");
    const auto createWindows = [&s, &random, dialogs, makeGame, done] {
        createMainWindow(s, random, dialogs, makeGame);
        done("main");
        createStatisticsWindow(s);
        done("stats");
    };
    const auto finish = [&s, done] {
        attachWelcomeWindow(s);
        showMainWindow(s);
        done("shown");
        if (s.onStarted)
            s.onStarted();
    };
    if (!windowSystemPlacesWindows()) {
        // Wayland: the welcome window must come after the main window (see showMainWindow).
        setWindowIcon();
        createWindows();
        createWelcomeWindow(s);
        done("welcome");
        finish();
        return;
    }
    // The welcome window first, alone: what its first frame needs is only itself. The window
    // icon (some 7 ms of decoding and sending it, which only the window manager's frame shows),
    // the main window's controls, the session and the statistics window come once that frame is
    // out, in the order they always have.
    s.main = std::make_unique<MainWindow>(MainWindow::WindowOnly{});
    s.main->winId(); // unmapped: the welcome window belongs to it from its first showing
    createWelcomeWindow(s);
    done("welcome");
    s.remainingSteps = [createWindows, finish] {
        setWindowIcon();
        createWindows();
        finish();
    };
    new AfterFirstPaint(s.welcome, [&s] { completeStartUp(s); });
}

} // namespace valdorin::ui
