// The windows follow the game at their screen's frames: after a frame they show the game as it
// is, before every dialog they show what the dialog speaks of, and out of sight they are not
// touched at all.
#include "model/catalogue.h"
#include "model/statistics.h"
#include "tests/support/frames.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_game.h"
#include "ui/app/startup.h"
#include "ui/main/news_list.h"
#include "ui/stats/key_value_table.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

using namespace valdorin;
using namespace valdorin::ui;
using testing::ScriptedDialogs;

namespace {

// The game with its three windows, the welcome window answered.
struct Program {
    ScriptedDialogs dialogs;
    SystemRandom random{11};
    Startup s;
    testing::TestGame* game = nullptr; // owned by the session

    Program() {
        random.setFixedClock(true);
        startUp(s, random, &dialogs, [this](View& view, Random& r) {
            auto made = std::make_unique<testing::TestGame>(view, r);
            game = made.get();
            return made;
        });
        completeStartUp(s);
        s.welcome->close();
    }
    MainWindow& main() { return *s.main; }
    Session& session() { return *s.session; }
    GameState& state() { return game->state(); }
};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The first thing the windows show otherwise than the game holds it, or an empty text: every
// news line, status text, lot picture and hint, check mark, the speed controls and, while the
// statistics window is open, its tables and date, which show the game as the last tick left it
// (stats; by default the game as it is).
QString mismatch(Program& p, const std::optional<StatisticsTexts>& stats = std::nullopt) {
    const Session& game = p.session();
    MainWindow& main = p.main();
    for (int i = 0; i < NewsList::kLines; ++i)
        if (main.newsList()->line(i) != qs(game.news()[size_t(i)]))
            return QStringLiteral("news line %1: %2").arg(i).arg(main.newsList()->line(i));
    for (int i = 0; i < 4; ++i)
        if (main.statusBar()->panel(i)->text() != qs(game.statusTexts()[size_t(i)]))
            return QStringLiteral("status %1: %2").arg(i).arg(main.statusBar()->panel(i)->text());
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const LotImage* lot = main.lot(col, row);
            const LotContent& content = game.state().lot(col, row);
            if (lot->pictureFile() != content.picture)
                return QStringLiteral("picture of %1,%2: %3")
                    .arg(col)
                    .arg(row)
                    .arg(qs(lot->pictureFile()));
            if (lot->toolTip() != qs(content.hint))
                return QStringLiteral("hint of %1,%2: %3").arg(col).arg(row).arg(lot->toolTip());
        }
    for (int c = 0; c < int(categories().size()); ++c)
        for (int i = 0; i < int(categories()[size_t(c)].items.size()); ++i)
            if (main.buildingAction(c, i)->isChecked() != game.isMarkedBuilt(Building{c, i}))
                return QStringLiteral("check mark %1 %2").arg(c).arg(i);
    if (main.speedLabel()->text() != qs(game.speedText()))
        return QStringLiteral("speed: ") + main.speedLabel()->text();
    if (main.pauseButton()->isChecked() != game.paused())
        return QStringLiteral("pause");
    if (p.s.stats->isVisible()) {
        const StatisticsTexts texts = stats ? *stats : statisticsTexts(game.state());
        const std::array<const std::string*, 3> rows = {
            texts.finance.data(), texts.population.data(), texts.popularity.data()};
        const char* names[] = {"tblf", "tblo", "tblp"};
        for (int t = 0; t < 3; ++t) {
            const KeyValueTable* table = p.s.stats->findChild<KeyValueTable*>(names[t]);
            for (int r = 0; r < table->rowCount(); ++r)
                if (table->rowText(r) != qs(rows[size_t(t)][r]))
                    return QStringLiteral("%1 row %2: %3")
                        .arg(names[t])
                        .arg(r)
                        .arg(table->rowText(r));
        }
        const QString date = p.s.stats->findChild<QLabel*>("tbld")->text();
        if (date != qs(texts.date))
            return QStringLiteral("date: ") + date;
    }
    return {};
}

// Builds family houses on every other lot of the first row, and a shop.
void buildSome(Program& p) {
    p.state().money = 100'000'000;
    for (int col = 0; col < kColumns; col += 2)
        p.session().build(Lot{col, 1}, Building{0, 0});
    p.session().build(Lot{1, 2}, Building{2, 0});
}

// Counts the expiries of the tick timer and of every other timer of the windows (the frames'
// beat among them), from its making on.
struct TimerCount : QObject {
    QObject* tickTimer;
    int ticks = 0;
    int others = 0;
    explicit TimerCount(MainWindow& main) : tickTimer(main.tickTimer()) {
        const QList<QTimer*> timers = main.findChildren<QTimer*>();
        if (timers.size() < 2)
            qFatal("the windows' timers are not where they were");
        tickTimer->installEventFilter(this);
        for (QTimer* timer : timers)
            timer->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++(watched == tickTimer ? ticks : others);
        return false;
    }
};

} // namespace

class FramesTest : public QObject {
    Q_OBJECT
private slots:
    void theScreenShowsTheGameAfterAFrame_data();
    void theScreenShowsTheGameAfterAFrame();
    void theScreenShowsWhatEachDialogSpeaksOf_data();
    void theScreenShowsWhatEachDialogSpeaksOf();
    void aDueTickDrawsBothWindowsBeforeItReturns();
    void pausedNothingWakes();
    void outOfSightOnlyTheTicksWake();
    void statisticsOutOfSightAreRightWhenShown();
};

void FramesTest::theScreenShowsTheGameAfterAFrame_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("runMs");
    QTest::newRow("top speed") << kTopSpeed << 400;
    QTest::newRow("speed 1") << 0 << 2500;
}

// The game runs by its own timer while the windows draw; once it stops, the next frame shows
// it exactly.
void FramesTest::theScreenShowsTheGameAfterAFrame() {
    QFETCH(int, speed);
    QFETCH(int, runMs);
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    buildSome(p);
    p.session().showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(p.s.stats));
    p.main().speedBar()->setValue(speed);
    const int32_t day = p.state().day;
    QTest::qWait(runMs);
    p.main().tickTimer()->stop();
    QVERIFY(p.state().day >= day + 2);
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p), QString());
    // And after a single tick more, and a command between ticks, whose figures the statistics
    // show with the next tick.
    p.session().tick();
    const StatisticsTexts ticked = statisticsTexts(p.state());
    p.session().build(Lot{5, 5}, Building{0, 1});
    QVERIFY(!mismatch(p, ticked).isEmpty()); // not before its frame
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p, ticked), QString());
    p.session().tick();
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p), QString());
}

void FramesTest::theScreenShowsWhatEachDialogSpeaksOf_data() {
    QTest::addColumn<std::function<void(Program&)>>("open");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("event question") << std::function<void(Program&)>([](Program& p) {
        p.game->askOrTell("Hoří!", DialogType::Warning, EventMessage::Question);
    }) << QStringLiteral("Hoří!");
    QTest::newRow("event report") << std::function<void(Program&)>([](Program& p) {
        p.game->askOrTell("Stávka", DialogType::Information, EventMessage::Report);
    }) << QStringLiteral("Stávka");
    QTest::newRow("warning") << std::function<void(Program&)>([](Program& p) {
        p.session().build(Lot{0, 1}, Building{0, 1});
    }) << QString::fromUtf8("Tato parcela je již zastavěna. Opravdu si ji přejete přestavět?");
    QTest::newRow("the win") << std::function<void(Program&)>([](Program& p) {
        for (int col = 0; col < kColumns; ++col)
            for (int row = 1; row <= kRows; ++row)
                if (p.state().lot(col, row).tag.front() == 'b' && !(col == 12 && row == 8))
                    p.game->putBuilding(col, row, p.game->loadBuilding(0, 0));
        p.session().build(Lot{12, 8}, Building{0, 0});
    }) << QString::fromUtf8("Blahopřeji");
    QTest::newRow("the election") << std::function<void(Program&)>([](Program& p) {
        p.state().popularity[popOverall] = -40;
        p.session().tick();
    }) << QString::fromUtf8("volby");
    QTest::newRow("save file dialog")
        << std::function<void(Program&)>([](Program& p) { p.session().save(); }) << QString();
    QTest::newRow("open file dialog")
        << std::function<void(Program&)>([](Program& p) { p.session().load(); }) << QString();
}

// Ticks and commands leave the windows behind the game until their frame; a dialog that opens
// meanwhile finds them brought up to date first.
void FramesTest::theScreenShowsWhatEachDialogSpeaksOf() {
    QFETCH(std::function<void(Program&)>, open);
    QFETCH(QString, dialog);
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    p.main().tickTimer()->stop();
    buildSome(p);
    p.session().showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(p.s.stats));
    QVERIFY(testing::framesDrawn(*p.s.view));
    p.session().setSpeed(3); // dialogs open below the top speed
    for (int i = 0; i < 5; ++i)
        p.session().tick();
    const StatisticsTexts ticked = statisticsTexts(p.state());
    QVERIFY(p.s.view->mainFrames().pending());
    QVERIFY(!mismatch(p).isEmpty());

    QStringList atDialogs;
    p.dialogs.shown.clear();
    p.dialogs.during = [&] { atDialogs << mismatch(p, ticked); };
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    open(p);
    QVERIFY(!atDialogs.isEmpty());
    for (const QString& at : atDialogs)
        QCOMPARE(at, QString());
    if (dialog.isEmpty())
        QVERIFY(!p.dialogs.requests.empty());
    else
        QVERIFY2(!p.dialogs.shown.empty() && p.dialogs.shown.front().text.contains(dialog),
                 qPrintable(p.dialogs.texts().join('|')));
}

// The frames follow the ticks: a tick that finds the frame due draws both windows before it
// returns, in its own wake-up; one within the frame of the last drawing leaves them waiting for a
// later tick, or for the frame's own timer when none comes. A text written as it already is asks
// for no frame.
void FramesTest::aDueTickDrawsBothWindowsBeforeItReturns() {
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    TickTimer* ticks = p.main().tickTimer();
    ticks->stop();
    buildSome(p);
    p.session().showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(p.s.stats));
    QVERIFY(testing::framesDrawn(*p.s.view));
    FrameClock& main = p.s.view->mainFrames();
    FrameClock& stats = *p.s.view->statisticsFrames();
    const int frame = main.frameMs();
    // The tick timer's expiry, as the event loop would deliver it (its own would come in a
    // minute).
    ticks->setInterval(60'000);
    ticks->start();
    const auto tick = [ticks] {
        QTimerEvent expiry(ticks->timerId());
        QCoreApplication::sendEvent(ticks, &expiry);
    };

    p.s.view->showStatus(statusMoney, p.session().statusTexts()[statusMoney]);
    QVERIFY(!main.pending());
    QTest::qWait(frame + 1);
    tick();
    QVERIFY(!main.pending());
    QVERIFY(!stats.pending());
    QCOMPARE(mismatch(p), QString());

    QElapsedTimer sinceFrame;
    sinceFrame.start();
    tick();
    if (sinceFrame.elapsed() < frame) { // (a loaded machine may take a frame between the two)
        QVERIFY(main.pending());
        QVERIFY(stats.pending());
        QVERIFY(!mismatch(p).isEmpty());
    }
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p), QString());
}

// Paused, the game asks for no frame and no timer wakes the program.
void FramesTest::pausedNothingWakes() {
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    p.main().speedBar()->setValue(kTopSpeed);
    QTest::qWait(100);
    QTest::keyClick(&p.main(), Qt::Key_Pause);
    QVERIFY(p.session().paused());
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p), QString());
    const int32_t day = p.state().day;
    TimerCount count(p.main());
    QTest::qWait(500);
    QCOMPARE(p.state().day, day);
    QCOMPARE(count.ticks, 0);
    QCOMPARE(count.others, 0);
    QVERIFY(!p.main().tickTimer()->isActive());
}

// Out of sight at the top speed, the game ticks on and nothing else wakes it: no frame is drawn
// and no timer but the tick timer fires, one wake-up a tick.
void FramesTest::outOfSightOnlyTheTicksWake() {
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    // What the showing started ends first: the keyboard given when the welcome window closed, the
    // wait for the window manager's frame and the placing after it (a window manager shows an
    // iconified window again for either).
    QVERIFY(QTest::qWaitForWindowActive(&p.main()));
    const auto othersActive = [&p] {
        const QList<QTimer*> timers = p.main().findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(),
                           [&p](const QTimer* timer) { return timer->isActive(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!othersActive(), 5000);
    buildSome(p);
    QVERIFY(!p.s.stats->isVisible());
    p.main().speedBar()->setValue(kTopSpeed);
    // Everything on the screen before it goes: what the ticks write from then on comes first
    // while nobody sees the window.
    TickTimer* ticks = p.main().tickTimer();
    ticks->stop();
    QVERIFY(testing::framesDrawn(*p.s.view));
    QVERIFY(!p.s.view->mainFrames().pending());
    p.main().showMinimized();
    QTRY_VERIFY(!p.s.view->mainFrames().seen());
    // (Under a window manager, until it has iconified the window Qt may see it normal for a
    // moment, and draw it.)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTRY_VERIFY(!p.main().windowHandle()->isExposed());
    QTRY_VERIFY(!othersActive()); // a frame asked for while it could be seen
    const QString drawn = p.main().statusBar()->panel(statusMoney)->text();
    QCOMPARE(drawn, qs(p.session().statusTexts()[statusMoney]));
    const int32_t day = p.state().day;
    TimerCount count(p.main());
    ticks->start();
    QTest::qWait(400);
    // One tick per expiry, at the game's own rate (50 in 400 ms; a tick per 60 Hz frame would
    // make 24).
    QCOMPARE(p.state().day - day, count.ticks);
    QVERIFY2(count.ticks >= 30, qPrintable(QString::number(count.ticks)));
    QCOMPARE(count.others, 0);
    QVERIFY(p.s.view->mainFrames().pending());
    // The money moved, unshown.
    QCOMPARE(p.main().statusBar()->panel(statusMoney)->text(), drawn);
    QVERIFY(qs(p.session().statusTexts()[statusMoney]) != drawn);
}

// The statistics window closed while the game runs on: shown again, its first frame has the
// figures of the tick its showing runs.
void FramesTest::statisticsOutOfSightAreRightWhenShown() {
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
    p.main().tickTimer()->stop();
    buildSome(p);
    p.session().showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(p.s.stats));
    p.s.stats->close();
    for (int i = 0; i < 40; ++i)
        p.session().tick();
    const QString before = p.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0);
    p.session().showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(p.s.stats));
    QVERIFY(!p.s.view->statisticsFrames()->pending());
    QVERIFY(p.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0) != before);
    QVERIFY(testing::framesDrawn(*p.s.view));
    QCOMPARE(mismatch(p), QString());
}

QTEST_MAIN(FramesTest)
#include "test_frames.moc"
