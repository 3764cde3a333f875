// The program's start-up with its three windows, run step by step without the event loop.
#include "tests/support/frames.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_game.h"
#include "ui/app/endings.h"
#include "ui/app/session_bus.h"
#include "ui/app/startup.h"
#include "ui/main/news_list.h"
#include "ui/main/wayland_attention.h"
#include "ui/stats/key_value_table.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

using testing::ScriptedDialogs;

QStringList newsLines(MainWindow& main) {
    QStringList lines;
    for (int i = 0; i < NewsList::kLines; ++i)
        lines << main.newsList()->line(i);
    return lines;
}

const QString kWelcomeNews = QString::fromUtf8(
    "Vítejte v Valdorin! Pro jednoduchou nápovědu stiskněte požadované tlačítko na hlavním "
    "panelu, nebo stiskněte klávesu F1");
const QString kNewGame = QStringLiteral("---Nová hra---");

struct Program {
    ScriptedDialogs dialogs;
    SystemRandom random{7};
    Startup s;
    testing::TestGame* game = nullptr; // owned by the session

    // When the start-up's steps after the welcome window's first frame run: at once, or (as in
    // the game) from the event loop.
    enum class Rest { AtOnce, AfterFrame };
    // repeatable: the clock that seeds the dice gives a fixed value, so that two programs draw
    // alike.
    explicit Program(bool repeatable = false, Rest rest = Rest::AtOnce,
                     std::function<void()> onStarted = {}) {
        random.setFixedClock(repeatable);
        s.onStarted = std::move(onStarted);
        startUp(s, random, &dialogs, [this](View& view, Random& r) {
            auto made = std::make_unique<testing::TestGame>(view, r);
            game = made.get();
            return made;
        });
        if (rest == Rest::AtOnce)
            completeStartUp(s);
    }
    MainWindow& main() { return *s.main; }
    GameState& state() { return game->state(); }
};

// Texts of the visible buttons and labels of a window, without their access-key marks.
QStringList shownTexts(const QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text().remove(QLatin1Char('&'));
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            texts << l->text().remove(QLatin1Char('&'));
    return texts;
}

// Runs check on the first modal dialog that opens within the next two seconds, then lets the
// waiting code go on, so that nothing waits for a player.
void onModalDialog(std::function<void(QWidget*)> check) {
    auto* poll = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(2000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, check] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            check(modal);
        } else if (deadline->hasExpired()) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

// The X windows of the desktop from the bottom to the top, as the window manager stacks them.
QList<WId> stackingOrder() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                          QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(out.section(QLatin1Char('#'), 1)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// Whether the widget lies whole under a control of its window stacked above it (or above one
// of its parents): shown, yet nobody can see it.
bool liesUnderAnotherControl(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        bool above = false;
        for (const QObject* sibling : w->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(sibling);
            if (other == w)
                above = true;
            else if (above && other && !other->isWindow() && other->isVisible() &&
                     other->geometry().contains(w->geometry()))
                return true;
        }
    }
    return false;
}

// The accessible objects a screen reader finds in a window, as it walks them from the window.
void walkAccessible(QAccessibleInterface* node, QList<QAccessibleInterface*>& found,
                    int depth = 0) {
    if (!node || depth > 20)
        return;
    found << node;
    for (int i = 0; i < node->childCount(); ++i)
        walkAccessible(node->child(i), found, depth + 1);
}

bool underWindowManager() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// What xprop tells of a window's properties.
QString xprop(const QWidget* window, const QStringList& properties) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                QStringList{QStringLiteral("-id"), QString::number(window->winId())} + properties);
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

// Whether the window asks the desktop for the player's attention (the EWMH state or the
// ICCCM urgency bit).
bool asksForAttention(const QWidget* window) {
    const QString props =
        xprop(window, {QStringLiteral("_NET_WM_STATE"), QStringLiteral("WM_HINTS")});
    return props.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")) ||
           props.contains(QStringLiteral("urgent"), Qt::CaseInsensitive);
}

// Whether upper stands above lower in the window manager's stacking.
bool stacksAbove(const QWidget* upper, const QWidget* lower) {
    const QList<WId> order = stackingOrder();
    return order.indexOf(lower->winId()) >= 0 &&
           order.indexOf(upper->winId()) > order.indexOf(lower->winId());
}

// Answers a box with its first button when it goes out of scope, whatever failed before.
struct AnswerOnLeaving {
    QWidget* box;
    ~AnswerOnLeaving() {
        if (auto* b = qobject_cast<QMessageBox*>(box); b && !b->buttons().isEmpty())
            b->buttons().front()->click();
    }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void startUpShowsTheWelcomeOverATinyMainWindow();
    void theWelcomeWindowShowsFirstAndTheRestFollowsItsFrame();
    void aPlayerQuickerThanTheFirstFrameStartsTheGame_data();
    void aPlayerQuickerThanTheFirstFrameStartsTheGame();
    void anEndingBeforeTheRestOfTheStartUp();
    void onlyABusAlreadyRunningIsTakenFromTheXServer_data();
    void onlyABusAlreadyRunningIsTakenFromTheXServer();
    void closingTheWelcomeStartsTheFirstGame_data();
    void closingTheWelcomeStartsTheFirstGame();
    void loadButtonWithTheDialogCancelledKeepsTheNewGame();
    void iKeyBringsTheWelcomeBackAndItsCloseOffersToSave();
    void closingTheMainWindowOverTheWelcomeStartsNoGame();
    void endOfTheDesktopSessionOffersToSave();
    void endOfTheDesktopSessionWithoutQuestions();
    void fAndEscapeShowAndHideTheStatistics();
    void anUnseenGameSetsNothingAndIsRightWhenSeen_data();
    void anUnseenGameSetsNothingAndIsRightWhenSeen();
    void loadingMovesTheSliderWithoutASecondEffect();
    void f1FromTheNewsList();
    void f1WhileABoxWaitsOpensTheHelpAboveIt();
    void f1InTheWelcomeWindowOpensTheHelpAboveIt();
    void aBoxWhileTheGameIsMinimisedAsksForAttention_data();
    void aBoxWhileTheGameIsMinimisedAsksForAttention();
    void aBoxWhileTheGameIsOnAnotherWorkspaceAsksForAttention();
    void everyWindowBelongsToTheMainWindow();
    void aScreenReaderFindsOnlyWhatIsShownByItsShownName();
    void applicationNameIconAndDesktopEntry();
    void qtOwnTextsAreCzech();
    void statisticsWindowTakesTheKeyboard();
    void keysReachTheFocusedWindowAfterABoxOverTheStatistics();
    void pictureErrorAtStartUpIsAboveTheWelcome();
};

void StartupTest::startUpShowsTheWelcomeOverATinyMainWindow() {
    Program p;
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Valdorin"));
    QCOMPARE(p.main().objectName(), QStringLiteral("Form1"));
    QVERIFY(testing::framesDrawn(*p.s.view));
    // The statistics tick reported the welcome text on the news list, without a dialog.
    const auto initial = initialNews();
    QCOMPARE(newsLines(p.main()),
             QStringList({kWelcomeNews, QString::fromStdString(initial[0]),
                          QString::fromUtf8("Děkuji za hraní a doufám že tuto hru co nejvíce "
                                            "rozšíříte!"),
                          QString()}));
    QVERIFY(p.dialogs.shown.empty());
    QCOMPARE(p.main().statusBar()->panel(0)->text(),
             QString::fromUtf8("Datum: 1 / 1993   (1. týden roku)"));
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 0 mil. Kč"));
    // The tables wait, hidden, for the statistics window's first frame.
    QVERIFY(p.s.stats->isHidden());
    p.s.view->showNow();
    QCOMPARE(p.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0),
             QString::fromUtf8("Hotovost=0 tis. Kč"));
    QVERIFY(p.s.welcome->isVisible());
    QVERIFY(p.main().isVisible());
    QCOMPARE(p.main().size(), QSize(80, 60));
    QVERIFY(!p.main().tickTimer()->isActive()); // no game yet
    QCOMPARE(p.state().day, 0);
    QCOMPARE(p.state().money, 0);
}

void StartupTest::theWelcomeWindowShowsFirstAndTheRestFollowsItsFrame() {
    int started = 0;
    Program p(true, Program::Rest::AfterFrame, [&started] { ++started; });
    // Only the welcome window, shown; the main window has no controls yet, and no session.
    QVERIFY(p.s.welcome->isVisible());
    QVERIFY(!p.main().isVisible());
    QVERIFY(!p.main().townStrip());
    QVERIFY(!p.s.session);
    QVERIFY(!p.s.stats);
    QCOMPARE(started, 0);

    QVERIFY(QTest::qWaitForWindowExposed(p.s.welcome));
    QTRY_VERIFY(p.s.session);
    QCOMPARE(started, 1);
    QVERIFY(p.main().isVisible());
    QVERIFY(p.s.welcome->isVisible());
    QCOMPARE(p.s.welcome->windowHandle()->transientParent(), p.main().windowHandle());
    // The same start as when every step runs at once: the same news, texts and state.
    Program atOnce(true);
    QVERIFY(testing::framesDrawn(*p.s.view));
    QVERIFY(testing::framesDrawn(*atOnce.s.view));
    QCOMPARE(newsLines(p.main()), newsLines(atOnce.main()));
    QCOMPARE(newsLines(p.main()).first(), kWelcomeNews);
    for (int panel = 0; panel < 2; ++panel)
        QCOMPARE(p.main().statusBar()->panel(panel)->text(),
                 atOnce.main().statusBar()->panel(panel)->text());
    QCOMPARE(p.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0),
             atOnce.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0));
    QCOMPARE(p.state().money, atOnce.state().money);
    QCOMPARE(p.state().day, atOnce.state().day);
    QVERIFY(p.dialogs.shown.empty());

    // Nothing is left to run, and the game starts as ever.
    completeStartUp(p.s);
    QTest::mouseClick(p.s.welcome->findChild<QPushButton*>("hraj"), Qt::LeftButton);
    QCOMPARE(started, 1);
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(p.main().newsList()->line(0), kNewGame);
    QVERIFY(p.main().tickTimer()->isActive());
}

void StartupTest::aPlayerQuickerThanTheFirstFrameStartsTheGame_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("Nová hra") << false;
    QTest::newRow("Načti hru, cancelled") << true;
}

void StartupTest::aPlayerQuickerThanTheFirstFrameStartsTheGame() {
    // The welcome window answered before the rest of the start-up ran: it runs first, once.
    QFETCH(bool, load);
    int started = 0;
    Program p(false, Program::Rest::AfterFrame, [&started] { ++started; });
    if (load)
        p.dialogs.files.push_back(std::nullopt);
    QVERIFY(!p.s.session);
    QTest::mouseClick(p.s.welcome->findChild<QPushButton*>(load ? "pload" : "hraj"),
                      Qt::LeftButton);
    QVERIFY(p.s.session);
    QCOMPARE(started, 1);
    QCOMPARE(p.dialogs.requests.size(), size_t(load ? 1 : 0)); // the open dialog, cancelled
    QVERIFY(p.s.welcome->isHidden());
    QVERIFY(p.main().isVisible());
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(p.main().newsList()->line(0), kNewGame);
    QVERIFY(p.main().tickTimer()->isActive());
    // The first frame's turn, or its fallback a second later, runs nothing again.
    QTest::qWait(1200);
    QCOMPARE(started, 1);
    QCOMPARE(p.main().newsList()->line(0), kNewGame);
}

void StartupTest::anEndingBeforeTheRestOfTheStartUp() {
    // A signal or the end of the desktop session may come while only the welcome window is
    // there (no session yet): the main window closes, asking nothing.
    for (const bool sessionEnds : {false, true}) {
        Program p(false, Program::Rest::AfterFrame);
        QSignalSpy closed(&p.main(), &MainWindow::closed);
        auto* endings = new Endings(p.main());
        QVERIFY(!p.s.session);
        if (sessionEnds)
            QVERIFY(endings->sessionEnding(true)); // no game yet to offer to save
        else
            endings->endNow();
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(p.dialogs.shown.empty());
        QVERIFY(p.dialogs.requests.empty());
    }
}

void StartupTest::onlyABusAlreadyRunningIsTakenFromTheXServer_data() {
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("taken");
    const auto row = [](const char* tag, const char* published, const char* taken) {
        QTest::newRow(tag) << QString::fromLatin1(published) << QString::fromLatin1(taken);
    };
    row("a socket's path", "unix:path=/run/user/1000/at-spi/bus_0,guid=1a2b",
        "unix:path=/run/user/1000/at-spi/bus_0,guid=1a2b");
    row("an abstract socket", "unix:abstract=/tmp/dbus-x,guid=3c",
        "unix:abstract=/tmp/dbus-x,guid=3c");
    row("the key after the guid", "unix:guid=3c,path=/tmp/bus", "unix:guid=3c,path=/tmp/bus");
    row("autolaunch", "autolaunch:", "");
    row("autolaunch with a scope", "autolaunch:scope=*user", "");
    row("autolaunch after a socket", "unix:path=/tmp/bus;autolaunch:", "unix:path=/tmp/bus");
    row("autolaunch before a socket", "autolaunch:;unix:abstract=/tmp/b", "unix:abstract=/tmp/b");
    row("a folder to make a socket in", "unix:tmpdir=/tmp", "");
    row("a path and a runtime folder", "unix:path=/tmp/bus,runtime=yes", "");
    row("a unix address naming no socket", "unix:", "");
    row("systemd's activation", "systemd:", "");
    row("a look-up in launchd", "launchd:env=DBUS_LAUNCHD_SESSION_BUS_SOCKET", "");
    row("a transport named like unix", "unixexec:path=/bin/sh", "");
    row("nothing", "", "");
    row("only separators", ";;", "");
}

// The X server's AT_SPI_BUS property is taken only where it names a bus that is already
// running: anything else would have libdbus start one, forking beside Qt's threads.
void StartupTest::onlyABusAlreadyRunningIsTakenFromTheXServer() {
    QFETCH(QString, published);
    QFETCH(QString, taken);
    QCOMPARE(QString::fromStdString(connectableBusAddress(published.toStdString())), taken);
}

void StartupTest::closingTheWelcomeStartsTheFirstGame_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Enter") << 0;
    QTest::newRow("Nová hra") << 1;
    QTest::newRow("close box") << 2;
}

void StartupTest::closingTheWelcomeStartsTheFirstGame() {
    QFETCH(int, way);
    Program p;
    WelcomeWindow* welcome = p.s.welcome;
    if (way == 0)
        QTest::keyClick(welcome->findChild<QPushButton*>("hraj"), Qt::Key_Return);
    else if (way == 1)
        QTest::mouseClick(welcome->findChild<QPushButton*>("hraj"), Qt::LeftButton);
    else
        welcome->close();

    QVERIFY(welcome->isHidden());
    QCOMPARE(p.main().frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(p.main().size(), ui::MainWindow::kDesignClient);
    p.main().tickTimer()->stop(); // the ticks of this test only
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
    QCOMPARE(newsLines(p.main()).at(1), kWelcomeNews);
    QCOMPARE(p.state().money, 1000000);
    QVERIFY(p.dialogs.shown.empty()); // nothing stood, so nothing was asked
    // The status bar shows the new game from its first tick on.
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 0 mil. Kč"));
    p.s.session->tick();
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 1000 mil. Kč"));
    QVERIFY(p.s.stats->isHidden());
}

void StartupTest::loadButtonWithTheDialogCancelledKeepsTheNewGame() {
    Program p;
    p.dialogs.files = {std::nullopt};
    QTest::mouseClick(p.s.welcome->findChild<QPushButton*>("pload"), Qt::LeftButton);
    QCOMPARE(p.dialogs.requests.size(), size_t(1)); // one open dialog, after the new game
    QVERIFY(!p.dialogs.requests[0].save);
    QVERIFY(p.dialogs.shown.empty());
    QVERIFY(p.s.welcome->isHidden());
    QCOMPARE(p.main().frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(p.main().size(), ui::MainWindow::kDesignClient);
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
    QCOMPARE(p.state().money, 1000000);
    QVERIFY(p.main().tickTimer()->isActive());
}

void StartupTest::iKeyBringsTheWelcomeBackAndItsCloseOffersToSave() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.s.session->press({0, 1}, Modifiers{false, true, false}); // family houses
    QVERIFY(p.s.session->countEmptyLots() < kLotCount);
    p.dialogs.shown.clear();
    p.dialogs.answers = {Answer::No};

    QTest::keyClick(&p.main(), Qt::Key_I);
    QVERIFY(p.s.welcome->isVisible());
    QVERIFY(p.main().tickTimer()->isActive()); // the game goes on behind it
    QTest::keyClick(p.s.welcome, Qt::Key_Enter);
    QCOMPARE(p.dialogs.texts(),
             QStringList({QString::fromUtf8("Pozor! Spuštěním nové hry ztratíte právě rezehranou "
                                            "hru. Přejete si ji před tím uložit?")}));
    QCOMPARE(p.s.session->countEmptyLots(), kLotCount);
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
}

void StartupTest::closingTheMainWindowOverTheWelcomeStartsNoGame() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.s.session->press({0, 1}, Modifiers{false, true, false});
    QTest::keyClick(&p.main(), Qt::Key_I);
    QVERIFY(p.s.welcome->isVisible());
    p.dialogs.shown.clear();
    p.dialogs.answers = {Answer::No};
    QVERIFY(p.main().close());
    // Only the exit question: the welcome window stepped aside without starting a game.
    QCOMPARE(p.dialogs.texts(),
             QStringList({QString::fromUtf8("Pozor! Máte rozehranou hru. Přejete si ji před "
                                            "ukončením hry uložit?")}));
    QVERIFY(p.s.welcome->isHidden());
    QVERIFY(p.s.session->countEmptyLots() < kLotCount);
}

// The session manager's request on logout, as closing the main window: the offer to save, and
// a save that fails keeps the session going; once answered the program ends by itself.
void StartupTest::endOfTheDesktopSessionOffersToSave() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.s.session->press({0, 1}, Modifiers{false, true, false});
    auto* endings = new Endings(p.main());
    const QString offer =
        QString::fromUtf8("Pozor! Máte rozehranou hru. Přejete si ji před ukončením hry uložit?");

    p.dialogs.shown.clear();
    p.dialogs.answers = {Answer::Yes, Answer::Ok};
    p.dialogs.files = {QStringLiteral("/nonexistent-folder/hra.kdr")};
    QVERIFY(!endings->sessionEnding(true));
    QCOMPARE(p.dialogs.texts().first(), offer);
    QCOMPARE(p.dialogs.shown.back().type, DialogType::Error);
    QTest::qWait(20);
    QVERIFY(p.main().isVisible());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hra.kdr"));
    p.dialogs.shown.clear();
    p.dialogs.answers = {Answer::Yes, Answer::Ok};
    p.dialogs.files = {path};
    QVERIFY(endings->sessionEnding(true));
    QCOMPARE(QFileInfo(path).size(), 26'864);
    QTRY_VERIFY(!p.main().isVisible());
    QCOMPARE(p.dialogs.texts().first(), offer);
    QCOMPARE(p.dialogs.shown.size(), size_t{2}); // the offer and "Hra úspěšně uložena!" only
}

// A session manager that lets no one ask: nothing is shown and nothing written, then or when
// the windows close.
void StartupTest::endOfTheDesktopSessionWithoutQuestions() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.s.session->press({0, 1}, Modifiers{false, true, false});
    auto* endings = new Endings(p.main());
    p.dialogs.shown.clear();
    QVERIFY(endings->sessionEnding(false));
    QVERIFY(p.main().close());
    QVERIFY(p.dialogs.shown.empty());
    QVERIFY(p.dialogs.requests.empty());
}

// What the main window shows of a tick: the news, the status bar, every lot's picture and hint.
QStringList shownState(Program& p) {
    QStringList shown = newsLines(p.main());
    for (int i = 0; i < 4; ++i)
        shown << p.main().statusBar()->panel(i)->text();
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const LotImage* lot = p.main().lot(col, row);
            shown << QString::fromStdString(lot->pictureFile()) << lot->toolTip();
        }
    return shown;
}

// Out of sight (minimised, or hidden after it was shown), the game runs on but sets no text
// and no picture; seen again, its first frame shows exactly what a game always seen shows.
// How a window goes out of sight and comes back.
enum class Unseen { Minimised, Hidden, OnAnotherDesktop, OnAnotherWorkspace };

bool underSway() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

// Moves a window to a desktop of the window manager's (xdotool asks it as a pager does).
bool moveToDesktop(QWidget& window, int desktop) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("set_desktop_for_window"),
                              QString::number(window.winId()), QString::number(desktop)}) == 0;
}

// Moves the window titled title to a workspace of sway's, once sway knows it by that title.
bool moveToWorkspace(const QString& title, int workspace) {
    const QString command =
        QStringLiteral("[title=\"^%1$\"] move container to workspace %2").arg(title).arg(workspace);
    return QTest::qWaitFor(
        [&] {
            QProcess swaymsg;
            swaymsg.start(QStringLiteral("swaymsg"), {command});
            return swaymsg.waitForFinished(5000) && swaymsg.exitCode() == 0;
        },
        10000);
}

// sway's node of the window titled title (its state as sway's bar shows it), or an empty one.
QJsonObject swayWindow(const QString& title) {
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    swaymsg.waitForFinished(5000);
    std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& node) {
        if (node.value(QStringLiteral("name")).toString() == title &&
            node.contains(QStringLiteral("pid")))
            return node;
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                if (QJsonObject found = find(child.toObject()); !found.isEmpty())
                    return found;
        return QJsonObject();
    };
    return find(QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object());
}

void StartupTest::anUnseenGameSetsNothingAndIsRightWhenSeen_data() {
    QTest::addColumn<Unseen>("way");
    QTest::newRow("minimised") << Unseen::Minimised;
    QTest::newRow("hidden after shown") << Unseen::Hidden;
    QTest::newRow("on another desktop") << Unseen::OnAnotherDesktop;
    QTest::newRow("on another workspace") << Unseen::OnAnotherWorkspace;
}

void StartupTest::anUnseenGameSetsNothingAndIsRightWhenSeen() {
    QFETCH(Unseen, way);
    if (way == Unseen::OnAnotherDesktop && !underWindowManager())
        QSKIP("desktops are the window manager's (run under openbox)");
    if (way == Unseen::OnAnotherWorkspace && !underSway())
        QSKIP("workspaces are sway's (tests/wayland/check_workspace.sh)");
    Program seen(true), unseen(true);
    unseen.main().setWindowTitle(QStringLiteral("unseen"));
    for (Program* p : {&seen, &unseen}) {
        p->s.welcome->close();
        p->main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p->main()));
        p->dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
        p->s.session->press({2, 3}, Modifiers{false, true, false});
        p->s.view->showNow();
    }
    QCOMPARE(shownState(unseen), shownState(seen));
    if (way == Unseen::Minimised)
        unseen.main().showMinimized();
    else if (way == Unseen::Hidden)
        unseen.main().hide();
    else if (way == Unseen::OnAnotherDesktop)
        QVERIFY(moveToDesktop(unseen.main(), 1));
    else
        QVERIFY(moveToWorkspace(QStringLiteral("unseen"), 2));
    // A Wayland compositor tells Qt by sending no frame callback for the next paint (one sent
    // before the move may still come and expose the window once more: let it settle).
    for (int i = 0; i < (way == Unseen::OnAnotherWorkspace ? 2 : 1); ++i) {
        if (i > 0)
            QTest::qWait(500);
        unseen.main().update();
        QTRY_VERIFY_WITH_TIMEOUT(!unseen.s.view->mainFrames().seen(), 10000);
    }
    QVERIFY(seen.s.view->mainFrames().seen());
    const QStringList before = shownState(unseen);
    // (A dialog would bring the window up to date first: none opens here.)
    const size_t dialogs = unseen.dialogs.shown.size();
    for (Program* p : {&seen, &unseen}) {
        p->s.session->setSpeed(4);
        for (int i = 0; i < 300; ++i) // within the year: no New Year's report
            p->s.session->tick();
    }
    QCOMPARE(unseen.state().day, seen.state().day);
    QCOMPARE(unseen.dialogs.shown.size(), dialogs);
    // The seen game's frame comes; the unseen one's never does.
    QTRY_VERIFY(!seen.s.view->mainFrames().pending());
    QTest::qWait(3 * unseen.s.view->mainFrames().frameMs());
    QVERIFY(unseen.s.view->mainFrames().pending());
    QCOMPARE(shownState(unseen), before);
    QVERIFY(shownState(seen) != before);
    // Seen again: its first paint already shows the game as it is.
    // Whatever control paints first (the window manager decides which can be seen) paints the
    // game as it is: what the windows show then is what the game always seen shows.
    struct FirstPaint : QObject {
        std::function<QStringList()> shown;
        std::optional<QStringList> first;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !first)
                first = shown();
            return false;
        }
    } painted;
    painted.shown = [&unseen] { return shownState(unseen); };
    for (int i = 0; i < 4; ++i)
        unseen.main().statusBar()->panel(i)->installEventFilter(&painted);
    unseen.main().newsList()->installEventFilter(&painted);
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            unseen.main().lot(col, row)->installEventFilter(&painted);
    if (way == Unseen::Minimised)
        unseen.main().showNormal();
    else if (way == Unseen::Hidden)
        unseen.main().show();
    else if (way == Unseen::OnAnotherDesktop)
        QVERIFY(moveToDesktop(unseen.main(), 0));
    else
        QVERIFY(moveToWorkspace(QStringLiteral("unseen"), 1));
    QVERIFY(QTest::qWaitForWindowExposed(&unseen.main()));
    QVERIFY(!unseen.s.view->mainFrames().pending());
    QCOMPARE(shownState(unseen), shownState(seen));
    // (Qt 6.4 on sway may paint nothing on the way back until something changes: the widgets
    // are right by then, as above.)
    if (way != Unseen::OnAnotherWorkspace) {
        QTRY_VERIFY(painted.first.has_value());
        QCOMPARE(*painted.first, shownState(seen));
    } else if (painted.first) {
        QCOMPARE(*painted.first, shownState(seen));
    }
}

void StartupTest::fAndEscapeShowAndHideTheStatistics() {
    Program p;
    p.s.welcome->close();
    p.state().dailyBalance = 7;
    QTest::keyClick(&p.main(), Qt::Key_F);
    QVERIFY(p.s.stats->isVisible());
    QCOMPARE(p.state().money, 1000007);    // one tick ...
    QCOMPARE(p.state().day, 0);            // ... that keeps the day
    QTest::keyClick(&p.main(), Qt::Key_F); // already open: no tick
    QCOMPARE(p.state().money, 1000007);
    // Typed into the statistics window, which has the keyboard then.
    p.s.stats->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.s.stats));
    p.s.stats->savingsSlider()->setFocus();
    QTest::keyClick(p.s.stats->savingsSlider(), Qt::Key_Escape);
    QVERIFY(p.s.stats->isHidden());
    QTest::keyClick(&p.main(), Qt::Key_F);
    QCOMPARE(p.state().money, 1000014);
}

void StartupTest::loadingMovesTheSliderWithoutASecondEffect() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("hra.kdr"));
    Program p;
    p.s.welcome->close();
    p.state().history[2][1] = 16; // each slider step is worth 2
    QSlider* slider = p.s.stats->savingsSlider();
    slider->setValue(2);
    QCOMPARE(p.state().popularity[popOverall], 4);

    p.dialogs.files = {file};
    p.dialogs.answers = {Answer::Ok};
    p.s.session->save();
    QVERIFY(QFile::exists(file));
    slider->setValue(-1);
    QCOMPARE(p.state().popularity[popOverall], -2);

    p.dialogs.files = {file};
    p.dialogs.answers = {Answer::Ok};
    p.s.session->load();
    QVERIFY2(p.dialogs.texts().contains(QString::fromUtf8("Hra úspěšně načtena!")),
             qPrintable(p.dialogs.texts().join('\n')));
    QCOMPARE(slider->value(), 2);
    QCOMPARE(p.state().savingsLevel, 2);
    // The stored 4, plus the load's own move from -1 to 2 (3 steps of 2); nothing more.
    QCOMPARE(p.state().popularity[popOverall], 10);
}

void StartupTest::f1FromTheNewsList() {
    Program p;
    p.s.welcome->close();
    p.main().newsList()->setFocus();
    QTest::keyClick(p.main().newsList(), Qt::Key_F1);
    QVERIFY(p.s.help->window()->isVisible());
    QCOMPARE(p.s.help->window()->topic(), QStringLiteral("posta"));
    QTest::keyClick(&p.main(), Qt::Key_F1);
    QCOMPARE(p.s.help->window()->topic(), QStringLiteral("seznam temat"));
}

// Nothing a player cannot see is offered to a screen reader, and nothing is named after its
// name in the code: an object whose name is a widget's objectName is a label or button that
// shows that very text, or was given that name for a screen reader ("Konec").
void StartupTest::aScreenReaderFindsOnlyWhatIsShownByItsShownName() {
    Program p;
    QSet<QString> objectNames;
    for (const QWidget* w : QApplication::allWidgets())
        if (!w->objectName().isEmpty())
            objectNames << w->objectName();
    const auto check = [&](QWidget* window) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<QAccessibleInterface*> found;
        walkAccessible(QAccessible::queryAccessibleInterface(window), found);
        QVERIFY(found.size() > 1);
        for (QAccessibleInterface* node : found) {
            if (node->state().invisible)
                continue;
            const QString name = node->text(QAccessible::Name);
            const QString where = window->objectName() + QStringLiteral(": ") + name;
            auto* widget = qobject_cast<QWidget*>(node->object());
            if (!widget)
                continue; // an item of a list or table, named by its text
            QVERIFY2(widget->isVisible() && !liesUnderAnotherControl(widget),
                     qPrintable(where + QStringLiteral(" (") + widget->objectName() +
                                QStringLiteral(") cannot be seen")));
            if (!objectNames.contains(name))
                continue;
            const auto* label = qobject_cast<const QLabel*>(widget);
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            QVERIFY2((label && label->text() == name) || (button && button->text() == name) ||
                         widget->accessibleName() == name,
                     qPrintable(where + QStringLiteral(" is named after an objectName")));
        }
    };
    check(p.s.welcome);
    p.s.welcome->close();
    check(&p.main());
    QTest::keyClick(&p.main(), Qt::Key_F);
    check(p.s.stats);
}

void StartupTest::f1WhileABoxWaitsOpensTheHelpAboveIt() {
    Program p;
    p.s.welcome->close();
    p.main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    const QWindow* mainWindow = p.main().windowHandle();
    bool checked = false;
    onModalDialog([&](QWidget* box) {
        const AnswerOnLeaving answer{box};
        QTRY_COMPARE(QApplication::activeWindow(), box);
        // A box is answered, neither minimised nor maximised.
        if (underWindowManager()) {
            const QString actions = xprop(box, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
            QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")) &&
                         !actions.contains(QStringLiteral("MINIMIZE")) &&
                         !actions.contains(QStringLiteral("MAXIMIZE")),
                     qPrintable(actions));
        }
        QTest::keyClick(box, Qt::Key_F1);
        HelpWindow* help = p.s.help->window();
        QVERIFY(help && help->isVisible());
        // The box's own window: not blocked by it, and kept above it by the desktop.
        QCOMPARE(help->windowHandle()->transientParent(), box->windowHandle());
        QTRY_COMPARE(QApplication::activeWindow(), help);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == help);
        if (underWindowManager())
            QTRY_VERIFY(stacksAbove(help, box));
        // Centred over the main window (which, at 1308 × 968, leaves it room on the screen).
        // The window manager tells the frame a moment after the window shows; under load
        // openbox may frame the help before or after it takes the position the help asked for,
        // which moves it by the frame's height at most.
        const auto off = [&] {
            return help->frameGeometry().center() - p.main().frameGeometry().center();
        };
        const int frameHeight = p.main().frameGeometry().height() - p.main().geometry().height();
        QTRY_VERIFY2(off().manhattanLength() <= 4 + frameHeight,
                     qPrintable(QStringLiteral("%1, %2").arg(off().x()).arg(off().y())));
        // Escape closes it, and the box that still waits has the keyboard again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(help->isHidden());
        QVERIFY(box->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), box);
        // Open once more, then answer the box: the help stays, now over the main window.
        QTest::keyClick(box, Qt::Key_F1);
        QTRY_COMPARE(QApplication::activeWindow(), help);
        checked = true;
    });
    QtDialogProvider boxes;
    QCOMPARE(
        boxes.message(&p.main(), DialogType::Information, QStringLiteral("Čeká se"), Buttons::Ok),
        Answer::Ok);
    QVERIFY(checked);
    const HelpWindow* help = p.s.help->window();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->windowHandle()->transientParent(), mainWindow);
}

void StartupTest::f1InTheWelcomeWindowOpensTheHelpAboveIt() {
    Program p;
    WelcomeWindow* welcome = p.s.welcome;
    welcome->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), welcome);
    auto* newGame = welcome->findChild<QPushButton*>("hraj");
    QTest::keyClick(newGame, Qt::Key_F1);
    HelpWindow* help = p.s.help->window();
    QVERIFY(help && help->isVisible());
    // The welcome window stays on top of the game's windows: the help, its own, stands above it.
    QCOMPARE(help->windowHandle()->transientParent(), welcome->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), help);
    if (underWindowManager())
        QTRY_VERIFY(stacksAbove(help, welcome));
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    QVERIFY(help->isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), welcome);
    // Open again, then start the game: the help stays, over the main window.
    QTest::keyClick(newGame, Qt::Key_F1);
    QVERIFY(help->isVisible());
    QTest::mouseClick(newGame, Qt::LeftButton);
    QVERIFY(welcome->isHidden());
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(p.main().newsList()->line(0), kNewGame);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowHandle()->transientParent(), p.main().windowHandle());
}

void StartupTest::aBoxWhileTheGameIsMinimisedAsksForAttention_data() {
    QTest::addColumn<bool>("restored");
    QTest::newRow("the player restores the game") << true;
    QTest::newRow("the game's window goes meanwhile") << false;
}

void StartupTest::aBoxWhileTheGameIsMinimisedAsksForAttention() {
    QFETCH(bool, restored);
    if (!underWindowManager())
        QSKIP("only a window manager minimises and restores windows");
    Program p;
    p.s.welcome->close();
    p.main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    // Framed and placed again with its frame, the window is settled.
    QTRY_VERIFY(p.main().frameGeometry() != p.main().geometry());
    QTest::qWait(300);
    // The player minimises the game with the title bar's button.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowminimize"), QString::number(p.main().winId())});
    QTRY_VERIFY(xprop(&p.main(), {QStringLiteral("WM_STATE")}).contains(QStringLiteral("Iconic")));
    QTRY_VERIFY(!p.main().windowHandle()->isActive());
    QVERIFY(!asksForAttention(&p.main()));
    // The window manager names every window it gives the keyboard.
    QProcess active;
    active.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-spy"),
                                           QStringLiteral("_NET_ACTIVE_WINDOW")});
    QVERIFY(active.waitForStarted());
    QTRY_VERIFY(active.canReadLine()); // its first answer
    const auto boxShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
            return qobject_cast<const QMessageBox*>(w) && w->isVisible();
        });
    };
    bool waited = false, checked = false, everShown = false;
    QTimer::singleShot(0, this, [&] {
        // A box shown too early is answered all the same, so that the test goes on.
        const auto answerAnyBox = qScopeGuard([&] {
            if (!waited)
                onModalDialog([](QWidget* box) { const AnswerOnLeaving answer{box}; });
        });
        // The task bar entry asks for the player, and the box waits unseen: shown now, it would
        // take the keyboard from whatever the player does meanwhile.
        QTRY_VERIFY(asksForAttention(&p.main()));
        QTest::qWait(300);
        QVERIFY(!boxShown());
        QVERIFY(xprop(&p.main(), {QStringLiteral("WM_STATE")}).contains(QStringLiteral("Iconic")));
        const QString given = QString::fromLatin1(active.readAllStandardOutput());
        QVERIFY2(!given.contains(QStringLiteral("0x%1").arg(p.main().winId(), 0, 16)),
                 qPrintable(given));
        waited = true;
        if (!restored) {
            // As the program's end closes it: the box is never shown.
            QTimer::singleShot(200, this, [&] { everShown = boxShown(); });
            p.main().hide();
            return;
        }
        onModalDialog([&](QWidget* box) {
            const AnswerOnLeaving answer{box};
            // The box opens once the game is on screen again; Qt may learn from the window
            // manager that it is no longer minimised only after it was exposed.
            QTRY_VERIFY(!p.main().isMinimized());
            QTRY_VERIFY(stacksAbove(box, &p.main()));
            QTRY_COMPARE(QApplication::activeWindow(), box);
            checked = true;
        });
        // The player restores the game as a task bar does: the box comes up in front of it.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowactivate"), QString::number(p.main().winId())});
    });
    QtDialogProvider boxes;
    const Answer answer = boxes.message(&p.main(), DialogType::Warning,
                                        QStringLiteral("Nízká popularita"), Buttons::Ok);
    active.kill();
    active.waitForFinished();
    QVERIFY(waited);
    if (!restored) {
        QCOMPARE(answer, Answer::Closed);
        QTest::qWait(300);
        QVERIFY(!everShown && !boxShown());
        return;
    }
    QVERIFY(checked);
    QCOMPARE(answer, Answer::Ok);
    // Answered, the game has the keyboard and asks for nothing more.
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    QTRY_VERIFY(!asksForAttention(&p.main()));
}

void StartupTest::aBoxWhileTheGameIsOnAnotherWorkspaceAsksForAttention() {
    if (!underSway())
        QSKIP("workspaces are sway's (tests/wayland/check_workspace.sh)");
    // The attention request is Wayland's activation request, which sway turns into an urgent
    // window and workspace: Qt's own from 6.8 on, the game's in its place before. Only a build
    // without the Wayland pieces under an older Qt makes none.
    const bool asks = waylandHearsAttention();
    if (!asks)
        qWarning("this build makes no Wayland activation request under Qt %s", qVersion());
    const auto sway = [](const QWidget* window, const char* what) {
        return swayWindow(window->windowTitle()).value(QLatin1String(what)).toBool();
    };
    Program p;
    const QString title = QStringLiteral("attention");
    p.main().setWindowTitle(title);
    // The welcome window comes after the main window's first frame; the player starts the game.
    QTRY_VERIFY(p.s.welcome->isVisible());
    p.s.welcome->close();
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    // Once sway has given the game the keyboard that the welcome window had, and Qt has taken
    // it: a focus that either gave after the move below would leave the game active there.
    QTRY_VERIFY(sway(&p.main(), "focused"));
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    // The player goes on with something else: the game on its own workspace, out of sight.
    QVERIFY(moveToWorkspace(title, 2));
    QProcess::execute(QStringLiteral("swaymsg"), {QStringLiteral("workspace number 1")});
    QTRY_VERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
    QVERIFY(!sway(&p.main(), "urgent"));
    bool seen = false, checked = false;
    onModalDialog([&](QWidget* box) {
        // Answered here only when a check fails, so that the test goes on.
        auto answerOnFailure = qScopeGuard([box] { const AnswerOnLeaving answer{box}; });
        if (asks)
            QTRY_VERIFY(sway(&p.main(), "urgent"));
        // sway opens it where the player is, in front with the keyboard.
        QTRY_VERIFY(sway(box, "focused"));
        seen = true;
        answerOnFailure.dismiss();
        // The player goes to the game instead: the box opens again in front of it.
        struct Shows : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                count += event->type() == QEvent::Show && !event->spontaneous();
                return false;
            }
        };
        auto* shows = new Shows;
        box->installEventFilter(shows);
        auto* poll = new QTimer(shows);
        auto deadline = std::make_shared<QDeadlineTimer>(10000);
        connect(poll, &QTimer::timeout, shows, [&, shows, poll, box, deadline] {
            const bool again = shows->count > 0 && QApplication::activeModalWidget() == box;
            if (!again && !deadline->hasExpired())
                return;
            poll->stop();
            const auto done = qScopeGuard([shows] { shows->deleteLater(); });
            const AnswerOnLeaving answer{box};
            QVERIFY2(again, "the box did not open again");
            QTRY_VERIFY(sway(&p.main(), "visible"));
            QTRY_VERIFY(sway(box, "visible") && sway(box, "focused"));
            QTest::qWait(1000);
            QCOMPARE(shows->count, 1); // once, not over and over
            checked = true;
        });
        poll->start(10);
        QTest::qWait(500); // as long as a player takes at the least
        QProcess::execute(QStringLiteral("swaymsg"),
                          {QStringLiteral("[title=\"^%1$\"] focus").arg(title)});
    });
    QtDialogProvider boxes;
    QCOMPARE(boxes.message(&p.main(), DialogType::Warning, QStringLiteral("Nízká popularita"),
                           Buttons::Ok),
             Answer::Ok);
    QVERIFY(seen && checked);
    // Back at the game, it asks for nothing more.
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    QTRY_VERIFY(!swayWindow(title).value(QStringLiteral("urgent")).toBool());
}

void StartupTest::everyWindowBelongsToTheMainWindow() {
    // A Wayland compositor keeps a window above another, and opens it over it, only where the
    // window names the other as the one it belongs to.
    Program p;
    const auto owner = [](const QWidget* w) {
        return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    };
    const QWindow* main = p.main().windowHandle();
    QVERIFY(main);
    QVERIFY(p.s.welcome->isVisible());
    QCOMPARE(owner(p.s.welcome), main);
    p.s.welcome->close();
    QTest::keyClick(&p.main(), Qt::Key_F);
    QVERIFY(p.s.stats->isVisible());
    QCOMPARE(owner(p.s.stats), main);
    // The help opened from the statistics belongs to the main window, which outlives them.
    p.s.stats->savingsSlider()->setFocus();
    QTest::keyClick(p.s.stats->savingsSlider(), Qt::Key_F1);
    const HelpWindow* help = p.s.help->window();
    QVERIFY(help && help->isVisible());
    QCOMPARE(owner(help), main);
    p.s.stats->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.s.stats));
    QTest::keyClick(p.s.stats->savingsSlider(), Qt::Key_Escape);
    QVERIFY(p.s.stats->isHidden());
    QVERIFY(help->isVisible());
}

void StartupTest::applicationNameIconAndDesktopEntry() {
    Program p;
    // Task bars group the windows by their class (the application name) and find the desktop
    // entry's name and icon by it; the windows carry the icon for those that read it there.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Valdorin"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cz.valdorin.valdorin"));
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QCOMPARE(p.main().windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // The captions stay the windows' own.
    QCOMPARE(p.main().windowTitle(), QStringLiteral("Valdorin Linux version"));
    QCOMPARE(p.s.stats->windowTitle(), QStringLiteral("Valdorin - Statistiky"));
    QCOMPARE(p.s.welcome->windowTitle(), QString::fromUtf8("Vítejte ve hře Valdorin LV!"));
}

void StartupTest::qtOwnTextsAreCzech() {
    Program p; // the start-up installs Qt's Czech translation, whatever the locale
    const QStringList english{"Look in:", "File name:", "Files of type:", "Save",     "Cancel",
                              "Open",     "Computer",   "Detail View",    "List View"};

    FileDialogRequest request;
    request.save = true;
    request.title = QString::fromUtf8("Valdorin - Uložení hry");
    request.filter = QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)");
    request.start = QDir::temp().filePath(QStringLiteral("Hra"));
    QStringList texts;
    onModalDialog([&](QWidget* dialog) {
        texts = shownTexts(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    QtDialogProvider dialogs;
    QCOMPARE(dialogs.file(&p.main(), request), std::nullopt);
    QVERIFY2(texts.contains(QString::fromUtf8("Uložit")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QString::fromUtf8("Zrušit")), qPrintable(texts.join('|')));
    for (const QString& word : english)
        QVERIFY2(!texts.contains(word), qPrintable(word));

    // The context menu of the speed scroll bar.
    QScrollBar* speed = p.main().speedBar();
    QStringList items;
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* a : menu->actions())
                if (!a->isSeparator())
                    items << a->text().remove(QLatin1Char('&'));
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            speed->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(speed, &event);
    QVERIFY2(items.contains(QString::fromUtf8("Projíždět až sem")), qPrintable(items.join('|')));
    for (const char* word : {"Scroll here", "Left edge", "Right edge", "Page left", "Page right"})
        QVERIFY2(!items.contains(QLatin1String(word)), word);
}

void StartupTest::statisticsWindowTakesTheKeyboard() {
    Program p;
    p.s.welcome->close();
    p.main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &p.main());
    StatsWindow* stats = p.s.stats;
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"F", [&] { QTest::keyClick(&p.main(), Qt::Key_F); }},
        {"tool button", [&] { QTest::mouseClick(p.main().toolButton("Staty"), Qt::LeftButton); }},
        {"status bar", [&] { QTest::mouseClick(p.main().statusBar()->panel(1), Qt::LeftButton); }},
    };
    int n = 0;
    for (const auto& way : ways) {
        way.open();
        QVERIFY2(stats->isVisible(), way.name);
        // The application's active window, not only "active" as a tool window of the active one.
        QTRY_COMPARE(QApplication::activeWindow(), stats);
        QVERIFY(!p.s.windows->mainWindowActive());
        // While it is active the game's reports go to the news list, not into boxes. (The tick
        // of the showing itself runs before it is active.)
        p.dialogs.shown.clear();
        std::string report = "Zpráva ";
        report += std::to_string(++n);
        p.game->report(DialogType::Information, report);
        QVERIFY2(p.dialogs.shown.empty(), qPrintable(p.dialogs.texts().join('|')));
        QVERIFY(testing::framesDrawn(*p.s.view));
        QCOMPARE(p.main().newsList()->line(0), QString::fromStdString(report));
        // Escape where the keyboard is closes it at once.
        QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : QApplication::activeWindow();
        QVERIFY(keyboard);
        QCOMPARE(keyboard->window(), stats);
        QTest::keyClick(keyboard, Qt::Key_Escape);
        QVERIFY2(stats->isHidden(), way.name);
        if (underWindowManager()) { // the window manager gives the keyboard back
            QTRY_COMPARE(QApplication::activeWindow(), &p.main());
        } else {
            p.main().activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &p.main());
        }
    }
}

// The X window that has the keyboard, as the X server tells it (0 when none).
WId xFocus() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    xdotool.waitForFinished(5000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed().toULongLong();
}

// Keys typed on the X server's keyboard: they go to the X window that has the keyboard.
void typeOnX(const QString& keys) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

// F on day 0 opens the statistics with the welcome message in a box over them; Enter answers
// it. Then the window manager and Qt agree that the statistics have the keyboard, and a key
// typed goes there: Escape closes them. A new game each time (a message is told once a game),
// as many times as VALDORIN_ROUNDS says (10 unless told).
void StartupTest::keysReachTheFocusedWindowAfterABoxOverTheStatistics() {
    if (!underWindowManager())
        QSKIP("the X focus is the window manager's");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    const int rounds = qEnvironmentVariableIsSet("VALDORIN_ROUNDS")
                           ? qEnvironmentVariableIntValue("VALDORIN_ROUNDS")
                           : 10;
    for (int round = 1; round <= rounds; ++round) {
        const QString what = QStringLiteral("round %1").arg(round);
        SystemRandom random(7);
        Startup s;
        startUp(s, random); // Qt's own boxes
        completeStartUp(s);
        s.welcome->close();
        s.session->setPaused(true); // the day stays 0
        const auto window = [&](WId id) {
            return id == s.main->winId()    ? QStringLiteral("main")
                   : id == s.stats->winId() ? QStringLiteral("statistics")
                                            : QStringLiteral("0x%1").arg(id, 0, 16);
        };
        const auto state = [&] {
            const QWidget* active = QApplication::activeWindow();
            return what + ": the X focus on " + window(xFocus()) + ", Qt's on " +
                   (active ? window(active->winId()) : QStringLiteral("none"));
        };
        s.main->activateWindow();
        QTRY_VERIFY2(QApplication::activeWindow() == s.main.get() && xFocus() == s.main->winId(),
                     qPrintable(state()));
        QString box;
        onModalDialog([&](QWidget* modal) {
            if (const auto* b = qobject_cast<QMessageBox*>(modal))
                box = b->text();
            // Qt takes a window it asked to activate for active at once: the X server tells
            // when the window manager has given it the keyboard.
            if (!QTest::qWaitFor([&] { return xFocus() == modal->winId(); }))
                qWarning("the box does not have the keyboard");
            typeOnX(QStringLiteral("Return"));
        });
        typeOnX(QStringLiteral("f"));
        QTRY_VERIFY2(!box.isEmpty() && s.stats->isVisible() && !QApplication::activeModalWidget(),
                     qPrintable(what + ": " + box));
        QVERIFY(box.startsWith(QString::fromUtf8("Vítejte v Valdorin!")));
        QTRY_VERIFY2(xFocus() == s.stats->winId() && QApplication::activeWindow() == s.stats,
                     qPrintable(state()));
        QTest::qWait(200); // anything the window manager still does after the box
        QVERIFY2(xFocus() == s.stats->winId() && QApplication::activeWindow() == s.stats,
                 qPrintable(state()));
        typeOnX(QStringLiteral("Escape"));
        QTRY_VERIFY2(s.stats->isHidden(), qPrintable(state() + ": Escape did not reach it"));
    }
}

void StartupTest::pictureErrorAtStartUpIsAboveTheWelcome() {
    // A data folder whose lot pictures lack b1, the picture that every empty lot gets here.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("budovy")));
    const QDir pictures(QStringLiteral("budovy"));
    for (const QString& name : pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        if (name != QLatin1String("b1.bmp"))
            QVERIFY(QFile::copy(pictures.filePath(name), dir.filePath("budovy/" + name)));
    const QString oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    struct Back {
        QString dir;
        ~Back() { QDir::setCurrent(dir); }
    } back{oldDir};

    SystemRandom random(7);
    random.rig(std::vector<int32_t>(kLotCount, 0));
    Startup s;
    startUp(s, random); // Qt's own boxes, as in the game; the rest after the welcome's frame
    QString text;
    QWidget* owner = nullptr;
    bool welcomeShown = false;
    bool above = true;
    QList<WId> order;
    onModalDialog([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        owner = box->parentWidget();
        welcomeShown = s.welcome->isVisible();
        if (underWindowManager()) {
            // Once the window manager has taken the box in, it stacks it at once.
            QDeadlineTimer managed(5000);
            do {
                QTest::qWait(50);
                order = stackingOrder();
            } while (!order.contains(box->winId()) && !managed.hasExpired());
            above = order.indexOf(box->winId()) > order.indexOf(s.welcome->winId()) &&
                    order.indexOf(s.welcome->winId()) >= 0;
        }
        static_cast<QMessageBox*>(box)->buttons().front()->click();
    });
    QTRY_VERIFY(!text.isEmpty());
    QVERIFY2(text.contains(QStringLiteral("budovy/b1.bmp")), qPrintable(text));
    QVERIFY(welcomeShown);
    // The box belongs to the welcome window, so that it stands above it, not hidden behind it.
    QCOMPARE(owner, s.welcome);
    QVERIFY2(above, qPrintable(QString::number(order.size())));
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Once the box is closed the welcome window takes "Nová hra".
    QVERIFY(s.welcome->isVisible());
    QTest::mouseClick(s.welcome->findChild<QPushButton*>("hraj"), Qt::LeftButton);
    QVERIFY(s.welcome->isHidden());
    QVERIFY(testing::framesDrawn(*s.view));
    QCOMPARE(s.main->newsList()->line(0), kNewGame);
    QVERIFY(s.main->tickTimer()->isActive());
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
