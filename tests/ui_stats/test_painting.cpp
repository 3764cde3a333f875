// The windows' painting at the top speed: what changes with a tick repaints alone, at most once
// per display frame, and what the screen holds afterwards is what a fresh paint gives.
#include "ui/app/startup.h"
#include "ui/fit/elided_label.h"
#include "ui/stats/backdrop_label.h"
#include "ui/stats/key_value_table.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

struct Dialogs : DialogProvider {
    Answer message(QWidget*, DialogType, const QString&, Buttons b) override {
        return b == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<QString> file(QWidget*, const FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Records the paint events of chosen widgets.
struct PaintSpy : QObject {
    QList<QPair<QObject*, QRect>> paints;
    void watch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints << qMakePair(watched, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    int count(QObject* w) const {
        int n = 0;
        for (const auto& p : paints)
            n += p.first == w;
        return n;
    }
};

// A game at the top speed with the statistics window open and seven lots built; the ticks are
// run by the test.
struct TopSpeedGame {
    Dialogs dialogs;
    SystemRandom random{3};
    Startup s;

    TopSpeedGame() {
        random.setFixedClock(true);
        startUp(s, random, &dialogs);
        completeStartUp(s);
        s.welcome->findChild<QPushButton*>("hraj")->click();
        session().showStatistics();
        main().speedBar()->setValue(kTopSpeed);
        for (int col = 0; col < kColumns; col += 2) {
            session().build(Lot{col, 1}, Building{0, 0}); // family houses
        }
        main().tickTimer()->stop();
    }
    MainWindow& main() { return *s.main; }
    Session& session() { return *s.session; }
    QLabel* date() { return s.stats->findChild<QLabel*>("tbld"); }
    KeyValueTable* table(const char* name) { return s.stats->findChild<KeyValueTable*>(name); }
    // Ticks with the events handled after each, as the timer's ticks are.
    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            session().tick();
            QCoreApplication::processEvents();
        }
    }
};

// Lets held repaints reach the screen: several display frames.
void settle() {
    QTest::qWait(120);
}

// A loaded machine may take longer than settle() for the next frame; the screen must come to
// show a fresh paint all the same.
constexpr int kFrameTimeoutMs = 5000;

// Whether the part of a window that a child covers is on the screen as a fresh paint of the
// window draws it. (The offscreen platform keeps each window's own picture; under X a covered
// window shows what covers it.)
bool sameAsFreshPaint(QWidget* child) {
    QWidget* window = child->window();
    const QRect area = QRect(child->mapTo(window, QPoint()), child->size()) & window->rect();
    const QImage screen =
        window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    return !screen.isNull() && screen == fresh;
}

} // namespace

class PaintingTest : public QObject {
    Q_OBJECT
private slots:
    void aTickRepaintsTheChangedControlsAlone();
    void repaintsWaitForTheNextFrame();
    void theScreenShowsWhatAFreshPaintDraws();
    void theDateFollowsItsBoxWhenBoxOrLabelChange();
    void theDateDrawsAsAPlainLabelOverItsBox();
    void statusPanelsOverOtherControlsStayTransparent();
    void theWelcomeWindowIsReleasedWhenClosedAndBuiltAgain();
};

void PaintingTest::aTickRepaintsTheChangedControlsAlone() {
    TopSpeedGame g;
    QVERIFY(QTest::qWaitForWindowExposed(g.s.stats));
    settle();
    PaintSpy spy;
    QWidget* dateBox = g.date()->parentWidget();
    QLabel* money = g.main().statusBar()->panel(1);
    for (QWidget* w : std::initializer_list<QWidget*>{g.s.stats, dateBox, g.date(),
                                                      g.main().statusBar(), &g.main(), money})
        spy.watch(w);
    g.tick(3);
    settle();
    // The date and the money changed: their labels painted, nothing behind them.
    QVERIFY(spy.count(g.date()) >= 1);
    QVERIFY(spy.count(money) >= 1);
    QCOMPARE(spy.count(dateBox), 0);
    QCOMPARE(spy.count(g.s.stats), 0);
    QCOMPARE(spy.count(g.main().statusBar()), 0);
    QCOMPARE(spy.count(&g.main()), 0);
}

void PaintingTest::repaintsWaitForTheNextFrame() {
    TopSpeedGame g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.main()));
    settle();
    PaintSpy spy;
    QLabel* money = g.main().statusBar()->panel(1);
    spy.watch(money);
    spy.watch(g.date());
    // Thirty ticks as fast as they run: each changes the money and the date, yet each window
    // is painted once per display frame (16 ms here) at most.
    QElapsedTimer clock;
    clock.start();
    g.tick(30);
    const qint64 frames = clock.elapsed() / 14 + 1;
    QVERIFY2(spy.count(money) <= frames, qPrintable(QString::number(spy.count(money))));
    QVERIFY2(spy.count(g.date()) <= frames, qPrintable(QString::number(spy.count(g.date()))));
    // Once the ticks stop, the last texts reach the screen.
    settle();
    QVERIFY(spy.count(money) >= 1);
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(money), "money after the last tick",
                              kFrameTimeoutMs);
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(g.date()), "date after the last tick",
                              kFrameTimeoutMs);
}

void PaintingTest::theScreenShowsWhatAFreshPaintDraws() {
    TopSpeedGame g;
    QVERIFY(QTest::qWaitForWindowExposed(g.s.stats));
    for (int round = 0; round < 3; ++round) {
        g.tick(150); // a year-end passes as well
        settle();
        for (int i = 0; i < 4; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(g.main().statusBar()->panel(i)),
                                      "status panel", kFrameTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(g.date()->parentWidget()), "date box",
                                  kFrameTimeoutMs);
        for (const char* name : {"tblf", "tblo", "tblp"})
            QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(g.table(name)), name, kFrameTimeoutMs);
    }
}

void PaintingTest::theDateFollowsItsBoxWhenBoxOrLabelChange() {
    TopSpeedGame g;
    QVERIFY(QTest::qWaitForWindowExposed(g.s.stats));
    auto* dateBox = qobject_cast<QGroupBox*>(g.date()->parentWidget());
    QVERIFY(dateBox);
    // As a window laid out for another screen size moves and resizes its controls, and as the
    // look of the box changes: the label's background must follow each time.
    const std::function<void()> changes[] = {
        [&] { dateBox->setGeometry(344, 232, 300, 90); },
        [&] { g.date()->setGeometry(20, 40, 240, 20); },
        [&] {
            QPalette p = g.s.stats->palette();
            p.setColor(QPalette::Window, QColor(200, 220, 180));
            g.s.stats->setPalette(p);
        },
        [&] { dateBox->setTitle(QStringLiteral("Datum a čas")); },
        [&] {
            QFont f = dateBox->font();
            f.setPixelSize(24);
            dateBox->setFont(f);
        },
    };
    for (const auto& change : changes) {
        change();
        g.tick(5);
        settle();
        QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(dateBox), "date box", kFrameTimeoutMs);
    }
}

void PaintingTest::theDateDrawsAsAPlainLabelOverItsBox() {
    // The date label paints its box's picture behind it and draws its line itself: on the
    // screen it must look as a plain label over the same box, for each new date and after the
    // colours changed, under two styles and a style sheet's colour.
    const auto onScreen = [](QWidget* w) {
        QWidget* window = w->window();
        const QPoint at = w->mapTo(window, QPoint());
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QString key = QString::fromUtf8("Přesné datum") + QString(19, u' ');
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    const struct {
        const char* style;
        const char* sheet;
    } looks[] = {{"Fusion", ""}, {"Windows", ""}, {"Fusion", "QLabel { color: #1a6b2f; }"}};
    for (const auto& look : looks) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(look.style)));
        QVERIFY(style);
        QWidget window;
        window.setStyle(style.get());
        window.setGeometry(100, 100, 560, 80);
        QGroupBox boxes[] = {QGroupBox(QStringLiteral("Datum"), &window),
                             QGroupBox(QStringLiteral("Datum"), &window)};
        BackdropLabel date(&boxes[0]);
        QLabel plain(&boxes[1]);
        for (int i = 0; i < 2; ++i) {
            boxes[i].setStyle(style.get());
            boxes[i].setGeometry(8 + i * 270, 8, 257, 65);
            QLabel* l = i == 0 ? static_cast<QLabel*>(&date) : &plain;
            l->setStyle(style.get());
            l->setFont(font);
            l->setGeometry(16, 32, 233, 13);
            l->setText(key + QStringLiteral("31. 12. 1989"));
        }
        window.setStyleSheet(QLatin1String(look.sheet));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintSpy spy;
        spy.watch(&date);
        spy.watch(&plain);
        const char* const dates[] = {"1. 1. 1990", "2. 1. 1990", "31. 1. 1990",
                                     "colour",     "1. 2. 1990", "2. 2. 1990"};
        for (const char* d : dates) {
            const QByteArray where = QByteArray(look.style) + " " + look.sheet + " " + d;
            const int datePaints = spy.count(&date), plainPaints = spy.count(&plain);
            if (QByteArray(d) == "colour" && *look.sheet) {
                window.setStyleSheet(QStringLiteral("QLabel { color: #8a3010; }"));
            } else if (QByteArray(d) == "colour") {
                QPalette p = window.palette();
                p.setColor(QPalette::Window, QColor(200, 220, 180));
                p.setColor(QPalette::WindowText, QColor(120, 20, 20));
                window.setPalette(p);
            } else {
                date.setText(key + QLatin1String(d));
                plain.setText(date.text());
            }
            QTRY_VERIFY2(spy.count(&date) > datePaints && spy.count(&plain) > plainPaints, where);
            QCoreApplication::processEvents(); // the flush that follows the paints
            QVERIFY2(onScreen(&date) == onScreen(&plain), where);
            QVERIFY2(!date.elided(), where);
        }
    }
}

void PaintingTest::statusPanelsOverOtherControlsStayTransparent() {
    Dialogs dialogs;
    SystemRandom random{5};
    Startup s;
    startUp(s, random, &dialogs);
    completeStartUp(s);
    MainWindow& main = *s.main;
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The small start-up window scales its content down, so nothing lies under the status bar.
    QCOMPARE(main.size(), QSize(80, 60));
    settle();
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(main.statusBar()), "small window", kFrameTimeoutMs);
    s.welcome->close();
    settle();
    QVERIFY(main.statusBar()->panel(0)->autoFillBackground());
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(main.statusBar()), "window at the playing size",
                              kFrameTimeoutMs);

    // A control under the status bar must show through its panels.
    auto* under = new QLabel(QStringLiteral("pod"), &main);
    under->setGeometry(main.statusBar()->geometry());
    under->lower();
    under->show();
    main.statusBar()->fitPanelsToWhatLiesBehind();
    settle();
    QVERIFY(!main.statusBar()->panel(0)->autoFillBackground());
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(main.statusBar()), "over another control",
                              kFrameTimeoutMs);
}

void PaintingTest::theWelcomeWindowIsReleasedWhenClosedAndBuiltAgain() {
    Dialogs dialogs;
    SystemRandom random{9};
    Startup s;
    startUp(s, random, &dialogs);
    completeStartUp(s);
    QVERIFY(QTest::qWaitForWindowExposed(s.welcome));
    auto* title = s.welcome->findChild<QLabel*>("Image1");
    QVERIFY(!title->pixmap().isNull());
    const QImage before = s.welcome->grab().toImage();
    const QRect geometry = s.welcome->geometry();
    QVERIFY(!s.help->window()); // the help is built at the first F1 only

    s.welcome->close();
    QVERIFY(title->pixmap().isNull()); // at once, before the new game takes its memory
    QCoreApplication::processEvents();
    QVERIFY(s.welcome->isHidden());
    QVERIFY(!s.welcome->windowHandle()); // no native window, no backing store

    QTest::keyClick(s.main.get(), Qt::Key_I);
    QVERIFY(QTest::qWaitForWindowExposed(s.welcome));
    settle();
    QCOMPARE(title->pixmap().size(), QSize(1025, 577));
    QCOMPARE(s.welcome->pos(), QPoint(193, 190));
    QCOMPARE(s.welcome->geometry(), geometry);
    QCOMPARE(s.welcome->grab().toImage(), before);
    QTRY_VERIFY2_WITH_TIMEOUT(sameAsFreshPaint(title), "title picture shown again",
                              kFrameTimeoutMs);
    // Enter still closes it, and it is released again.
    QTest::keyClick(s.welcome, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(s.welcome->isHidden());
    QVERIFY(!s.welcome->windowHandle());
}

QTEST_MAIN(PaintingTest)
#include "test_painting.moc"
