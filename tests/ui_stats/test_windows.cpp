// The statistics, welcome and help windows against the game model, with a scripted view.
#include "model/catalogue.h"
#include "session/session.h"
#include "tests/support/fake_view.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_game.h"
#include "ui/fit/screen_fit.h"
#include "ui/help/help.h"
#include "ui/keys/key_router.h"
#include "ui/stats/key_value_table.h"
#include "ui/stats/stats_window.h"
#include "ui/welcome/welcome_window.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>
#include <QTextBrowser>
#include <QTextTable>
#include <QToolTip>
#include <algorithm>
#include <cmath>

using namespace valdorin;
using namespace valdorin::testing;
using valdorin::ui::KeyValueTable;
using valdorin::ui::StatsWindow;

namespace {

// The main window's part of the statistics: visibility and refresh come from the real window.
struct WindowView : FakeView {
    StatsWindow* stats = nullptr;
    bool statisticsVisible() override { return stats && stats->isVisible(); }
    void refreshStatistics(const GameState& state) override {
        FakeView::refreshStatistics(state);
        if (stats)
            stats->refreshStatistics();
    }
    bool showStatistics() override {
        ++statsShows;
        stats->show();
        return true;
    }
    void hideStatistics() override { stats->hide(); }
};

// Sends the key presses to one window's handler, as the program's start-up does.
template <typename Window> void routeKeys(ui::KeyRouter& keys, Window& window) {
    keys.add([&window](QWidget* receiver, QKeyEvent* event) {
        return window.handleKey(receiver, event);
    });
}

// A new game with the statistics window created (hidden).
struct Setup {
    WindowView view;
    ScriptedRandom dice;
    std::unique_ptr<TestGame> ownGame = std::make_unique<TestGame>(view, dice);
    TestGame& game = *ownGame;
    Session session{std::move(ownGame)};
    GameState& s = game.state();
    StatsWindow window{session};
    ui::KeyRouter keys;

    Setup() {
        view.stats = &window;
        dice.push(std::vector<int32_t>(kLotCount, 0));
        session.newGame();
    }
    KeyValueTable* table(const char* name) { return window.findChild<KeyValueTable*>(name); }
    QString row(const char* name, int i) { return table(name)->rowText(i); }
};

// A paint device that keeps the texts painted on it: each piece with its place and its pen.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF baseline;
        QColor ink;
    };
    explicit TextRecorder(const QWidget& like) : like_(like) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<Text>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return like_.width();
        case PdmHeight:
            return like_.height();
        case PdmWidthMM:
            return like_.widthMM();
        case PdmHeightMM:
            return like_.heightMM();
        case PdmNumColors:
            return like_.colorCount();
        case PdmDepth:
            return like_.depth();
        case PdmDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
            return like_.logicalDpiY();
        case PdmPhysicalDpiX:
            return like_.physicalDpiX();
        case PdmPhysicalDpiY:
            return like_.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(like_.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(like_.devicePixelRatio() * devicePixelRatioFScale());
        default:
            // Newer Qt asks for more (the ratio in two encoded halves), derived from the above.
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        QList<Text> texts;
        QColor pen;
        QTransform transform;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen)
                pen = state.pen().color();
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            texts << Text{item.text(), transform.map(at), pen};
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        Type type() const override { return User; }
    };
    const QWidget& like_;
    mutable Engine engine_;
};

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void aKeyHandledOnceThoughItsHandlerWaitedInADialog();
    void statsWindowFrame();
    void showingRunsOneTickThatKeepsTheDay();
    void tablesSplitAtTheFirstEqualsSign();
    void tablesShowAndReadTheirCells_data();
    void tablesShowAndReadTheirCells();
    void aCellCutShortShowsWholeAsItsHint();
    void aNewFigureRedrawsItsOwnCellAlone();
    void tablesFollowTheColoursOfTheDesktop();
    void cellsDrawOneLineInTheInkOfAnyStyle_data();
    void cellsDrawOneLineInTheInkOfAnyStyle();
    void escapeHidesEvenFromTheSlider();
    void escapeWithAnyKeysHeldHidesFromAnyControl();
    void sliderChangesPopularityOnce();
    void graphButtonsDrawTheSeries();
    void graphBarsTellTheirValueOnHover_data();
    void graphBarsTellTheirValueOnHover();
    void welcomeClosesOnceInEveryWay();
    void enterOnAnyWelcomeControlStartsTheGame();
    void loadButtonClosesThenAsksForLoad();
    void titlePictureDecodedAhead_data();
    void titlePictureDecodedAhead();
    void f1OpensTheTopicOfTheFocusedControl();
    void helpOpensCentredOverTheGameInsideTheScreen();
    void helpTableOfBuildingsIsTheCatalogue();
};

void WindowsTest::statsWindowFrame() {
    Setup t;
    QCOMPARE(t.window.objectName(), QStringLiteral("Form3"));
    QCOMPARE(t.window.windowTitle(), QStringLiteral("Valdorin - Statistiky"));
    QVERIFY(t.window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!t.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(t.window.isHidden());
    // Before the first showing the tables hold their first texts.
    QCOMPARE(t.row("tblf", 0), QStringLiteral("Hotovost=0 Kč"));
    QCOMPARE(t.row("tblp", 2), QStringLiteral(" » mužů=0"));
    QCOMPARE(t.window.findChild<QLabel*>("tbld")->text(),
             QStringLiteral("Přesné datum                   1. 1. 1990"));
    QCOMPARE(t.window.findChild<QLabel*>("max")->text(), QStringLiteral("max"));
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(t.window.bar(i)->geometry(), QRect(160 + 30 * i, 304, 20, 0));
        QCOMPARE(t.window.bar(i)->parentWidget()->objectName(), QStringLiteral("GRAF"));
    }
}

void WindowsTest::showingRunsOneTickThatKeepsTheDay() {
    Setup t;
    t.s.dailyBalance = 10;
    t.session.showStatistics();
    QCOMPARE(t.s.day, 0);
    QCOMPARE(t.s.money, 1000010);
    QCOMPARE(t.view.statsRefreshes, 1);
    QCOMPARE(t.row("tblf", 0), QStringLiteral("Hotovost=1000010 tis. Kč"));
    QCOMPARE(t.row("tblf", 2), QStringLiteral("Zisk=10 tis. Kč"));
    QCOMPARE(t.window.findChild<QLabel*>("tbld")->text(),
             QStringLiteral("Přesné datum                   1. 1. 1993"));
    QCOMPARE(t.view.status[1], std::string("Peníze: 1000,01 mil. Kč"));

    t.session.showStatistics(); // already visible: no tick
    t.window.raise();
    QCOMPARE(t.s.money, 1000010);

    t.window.hide();
    t.s.day = 40;
    t.game.runTick(true); // hidden: the tables keep their texts
    QCOMPARE(t.row("tblf", 0), QStringLiteral("Hotovost=1000010 tis. Kč"));
    t.session.showStatistics(); // the next opening runs one more tick
    QCOMPARE(t.s.day, 41);
    QCOMPARE(t.s.money, 1000030);
    QCOMPARE(t.window.findChild<QLabel*>("tbld")->text(),
             QStringLiteral("Přesné datum                   11. 2. 1993"));
}

void WindowsTest::tablesSplitAtTheFirstEqualsSign() {
    Setup t;
    t.session.showStatistics();
    KeyValueTable* popularityTable = t.table("tblp");
    QCOMPARE(popularityTable->rowCount(), 14);
    QCOMPARE(t.table("tblf")->rowCount(), 6);
    QCOMPARE(t.table("tblo")->rowCount(), 5);
    QCOMPARE(popularityTable->key(2), QStringLiteral("  » mužů"));
    QCOMPARE(popularityTable->value(2), QStringLiteral("0"));
    QCOMPARE(popularityTable->key(4), QStringLiteral("Popularita u "));
    QCOMPARE(popularityTable->value(4), QStringLiteral(" "));
    QCOMPARE(popularityTable->rowText(13), QString());
    QVERIFY(!popularityTable->isEnabled());

    KeyValueTable table(1);
    table.setRowText(0, QStringLiteral("a=b=c"));
    QCOMPARE(table.key(0), QStringLiteral("a"));
    QCOMPARE(table.value(0), QStringLiteral("b=c"));
}

void WindowsTest::tablesShowAndReadTheirCells_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("shown");  // key, value
    QTest::addColumn<QStringList>("spoken"); // key, value
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    QTest::newRow("finance") << "tblf" << 1 << "Finance"
                             << QStringList{"Splátky", u("nejste zadlužen")}
                             << QStringList{"Splátky", u("nejste zadlužen")};
    QTest::newRow("population") << "tblo" << 1 << u("Obyvatelstvo a práce")
                                << QStringList{"Obydlenost", u("žádná")}
                                << QStringList{"Obydlenost", u("žádná")};
    // The indent and the mark before it are shown, not read out.
    QTest::newRow("indented") << "tblp" << 2 << "Popularita" << QStringList{u("  » mužů"), "0"}
                              << QStringList{u("mužů"), "0"};
    QTest::newRow("heading") << "tblp" << 1 << "Popularita" << QStringList{"Popularita u ", ""}
                             << QStringList{"Popularita u", ""};
}

// Each row's key in the left column and its value in the right, as a player sees them and as a
// screen reader reads them: the table named after its box, its cells and nothing else.
void WindowsTest::tablesShowAndReadTheirCells() {
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(QString, box);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, spoken);
    Setup t;
    t.session.showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    KeyValueTable* view = t.table(table.toLatin1().constData());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    QVERIFY(iface && iface->tableInterface());
    QCOMPARE(iface->text(QAccessible::Name), box);
    QAccessibleTableInterface* cells = iface->tableInterface();
    QCOMPARE(cells->rowCount(), view->rowCount());
    QCOMPARE(cells->columnCount(), 2);
    // The header it does not show is not read either; every row in use is.
    int readable = 0;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        QVERIFY(child->role() != QAccessible::ColumnHeader);
        ++readable;
    }
    QVERIFY(readable >= 2 * view->rowsInUse());
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(view->topLevelItem(row)->text(column), shown[column]);
        QCOMPARE(cells->cellAt(row, column)->text(QAccessible::Name), spoken[column]);
    }
    // A new figure shows, and is read, at once.
    t.s.money = -950;
    t.window.refreshStatistics();
    QCOMPARE(t.table("tblf")->topLevelItem(1)->text(1), QStringLiteral("10 tis. Kč"));
    QCOMPARE(QAccessible::queryAccessibleInterface(t.table("tblf"))
                 ->tableInterface()
                 ->cellAt(1, 1)
                 ->text(QAccessible::Name),
             QStringLiteral("10 tis. Kč"));
}

void WindowsTest::aCellCutShortShowsWholeAsItsHint() {
    Setup t;
    t.session.showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    KeyValueTable* table = t.table("tblf");
    const QString longValue = QString::fromUtf8("123456789 tis. Kč, ").repeated(4);
    table->setRowText(5, QStringLiteral("Dluh=") + longValue);
    const auto hintOn = [&](int row, int column) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(the last hint stays)");
        QWidget* area = table->viewport();
        const QModelIndex index = table->model()->index(row, column);
        const QPoint at = table->visualRect(index).center();
        QHelpEvent event(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Whole, a cell shows the hint of its box.
    const QString boxHint = QString::fromUtf8("Statistiky vašeho předměstí co do finační stránky");
    QCOMPARE(hintOn(5, 0), boxHint);
    QCOMPARE(hintOn(5, 1), longValue);
    QCOMPARE(hintOn(0, 1), boxHint);
    QToolTip::hideText();
}

// Records the item cells a widget's style draws, by the rectangles of their panels (each cell's
// drawing starts with its panel), and draws them.
struct DrawnCells : QProxyStyle {
    DrawnCells() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    mutable QList<QRect> drawn;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelItemViewItem)
            drawn << option->rect;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// New figures in rows apart: the view hears of each once, and draws those figures' cells and
// not the keys beside them, nor the rows between.
void WindowsTest::aNewFigureRedrawsItsOwnCellAlone() {
    DrawnCells style; // outlives the table that draws with it
    Setup t;
    t.session.showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    KeyValueTable* table = t.table("tblf");
    table->setStyle(&style);
    QTest::qWait(50);
    style.drawn.clear();
    QSignalSpy heard(table->model(), &QAbstractItemModel::dataChanged);
    table->setRowText(0, table->key(0) + QStringLiteral("=123 tis. Kč"));
    table->setRowText(3, table->key(3) + QStringLiteral("=-45 tis. Kč"));
    QCOMPARE(heard.size(), 2);
    for (int i = 0; i < heard.size(); ++i) {
        const auto from = heard[i][0].value<QModelIndex>();
        QCOMPARE(from, heard[i][1].value<QModelIndex>());
        QCOMPARE(from.column(), 1);
    }
    QTRY_VERIFY(!style.drawn.isEmpty());
    QTest::qWait(50);
    QList<QPair<int, int>> cells;
    for (const QRect& r : style.drawn) {
        const QModelIndex at = table->indexAt(r.center());
        cells << qMakePair(at.row(), at.column());
    }
    std::sort(cells.begin(), cells.end());
    QCOMPARE(cells, (QList<QPair<int, int>>{{0, 1}, {3, 1}}));
}

// The tables take no input, yet draw their figures as enabled text, on the window's colour,
// in whatever colours the desktop gives the window now.
void WindowsTest::tablesFollowTheColoursOfTheDesktop() {
    Setup t;
    for (const QColor& ink : {QColor(200, 0, 0), QColor(0, 0, 160)}) {
        QPalette colours = t.window.palette();
        colours.setColor(QPalette::ButtonText, ink);
        colours.setColor(QPalette::Button, ink.lighter(400));
        t.window.setPalette(colours);
        for (const char* name : {"tblf", "tblo", "tblp"}) {
            const KeyValueTable* table = t.table(name);
            QVERIFY(!table->isEnabled());
            QCOMPARE(table->palette().color(QPalette::Disabled, QPalette::Text), ink);
            const QWidget* area = table->viewport();
            QCOMPARE(area->palette().color(QPalette::Disabled, area->backgroundRole()),
                     ink.lighter(400));
        }
    }
}

void WindowsTest::cellsDrawOneLineInTheInkOfAnyStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QColor>("ink"); // none: the palette's text on buttons
    QTest::newRow("Fusion") << "Fusion" << QString() << QColor();
    QTest::newRow("Windows") << "Windows" << QString() << QColor();
    QTest::newRow("style sheet") << "Fusion" << "QWidget { color: #1a6b2f; background: #f0e8d0; }"
                                 << QColor(0x1a, 0x6b, 0x2f);
}

// Every cell draws its text on one line at the middle of its row, from the left of the room
// the style gives it, whole where it fits and squeezed with an ellipsis where it does not, in the
// colour of enabled text that the style, the desktop's colours or a style sheet give the window.
void WindowsTest::cellsDrawOneLineInTheInkOfAnyStyle() {
    QFETCH(QString, style);
    QFETCH(QString, sheet);
    QFETCH(QColor, ink);
    std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    QVERIFY(look);
    Setup t;
    t.session.showStatistics();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    KeyValueTable* table = t.table("tblf");
    table->setStyle(look.get());
    // Colours apart, so that a text in any other colour than the one meant shows.
    QPalette colours = t.window.palette();
    colours.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    colours.setColor(QPalette::WindowText, QColor(0, 120, 0));
    colours.setColor(QPalette::Text, QColor(0, 0, 160));
    t.window.setPalette(colours);
    t.window.setStyleSheet(sheet);
    if (!ink.isValid())
        ink = QColor(200, 0, 0);
    const QString longValue = QString::fromUtf8("123456789 tis. Kč, ").repeated(4);
    table->setRowText(5, QStringLiteral("Dluh=") + longValue);
    table->setRowText(1, QStringLiteral("Splátky=-7 tis. Kč"));
    const QFontMetrics atFirst(table->font());
    QVERIFY(table->visualRect(table->model()->index(5, 1)).width() <
            atFirst.horizontalAdvance(longValue)); // a value cut short is among them
    // As laid out, then narrower and in a larger font: the cells measure their texts anew.
    const std::function<void()> changes[] = {
        [] {},
        [&] { table->resize(table->width() * 2 / 3, table->height()); },
        [&] {
            QFont larger = table->font();
            larger.setPixelSize(QFontInfo(larger).pixelSize() + 3);
            table->setFont(larger);
        },
    };
    for (const auto& change : changes) {
        change();
        TextRecorder drawn(*table->viewport());
        table->viewport()->render(&drawn);
        const QFontMetrics fm(table->font()); // an item's, not the screen's
        const int margin =
            table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        for (int row = 0; row < table->rowsInUse(); ++row)
            for (int column = 0; column < 2; ++column) {
                const QRect cell = table->visualRect(table->model()->index(row, column));
                if (!table->viewport()->rect().contains(cell))
                    continue;
                const QString whole = column == 0 ? table->key(row) : table->value(row);
                QString shown;
                for (const TextRecorder::Text& text : drawn.texts())
                    if (cell.contains(text.baseline.toPoint())) {
                        QCOMPARE(text.ink, ink);
                        QCOMPARE(text.baseline.x(), cell.left() + margin);
                        // A line in the middle of the row, as the style aligns an item's text.
                        const QRect line = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignVCenter,
                                                               QSize(1, fm.height()), cell);
                        QCOMPARE(text.baseline.y(), line.top() + fm.ascent());
                        shown += text.text;
                    }
                const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
                if (fm.horizontalAdvance(whole) <= cell.width() - 2 * margin) {
                    QVERIFY2(shown == whole, qPrintable(where + ": " + shown));
                } else {
                    QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)) &&
                                 fm.horizontalAdvance(shown) <= cell.width() - 2 * margin,
                             qPrintable(where + ": " + shown));
                }
            }
    }
    t.window.setStyleSheet(QString());
    table->setStyle(nullptr);
}

void WindowsTest::escapeHidesEvenFromTheSlider() {
    Setup t;
    t.session.showStatistics();
    t.window.activateWindow(); // keys are typed into the window that has the keyboard
    QVERIFY(QTest::qWaitForWindowActive(&t.window));
    QSlider* slider = t.window.savingsSlider();
    slider->setFocus();
    // Other keys reach the slider: Right moves it by three positions.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 3);
    QVERIFY(t.window.isVisible());
    QTest::keyClick(slider, Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(t.window.isHidden());

    const int32_t money = t.s.money;
    t.s.dailyBalance = 100; // the tick of the next opening shows in the money
    t.session.showStatistics();
    QCOMPARE(t.s.money, money + 25); // savings level +3 takes three quarters
    t.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.window));
    QTest::keyClick(&t.window, Qt::Key_Escape);
    QVERIFY(t.window.isHidden());
}

// Escape closes the window whatever keys are held with it and whichever control has the focus;
// other keys leave it open, and the main window's keys typed here do nothing.
void WindowsTest::escapeWithAnyKeysHeldHidesFromAnyControl() {
    const Qt::KeyboardModifiers helds[] = {
        Qt::NoModifier,      Qt::ShiftModifier,
        Qt::ControlModifier, Qt::AltModifier,
        Qt::MetaModifier,    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
        Qt::KeypadModifier,
    };
    const struct {
        int key;
        Qt::KeyboardModifiers held;
    } others[] = {{Qt::Key_Pause, {}},
                  {Qt::Key_N, Qt::ControlModifier},
                  {Qt::Key_F, {}},
                  {Qt::Key_Return, {}},
                  {Qt::Key_A, {}}};
    for (const char* focus : {"uspor", "G2obyv", ""}) {
        for (const Qt::KeyboardModifiers held : helds) {
            Setup t;
            t.session.showStatistics();
            t.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&t.window));
            QWidget* control = *focus ? t.window.findChild<QWidget*>(focus) : &t.window;
            QVERIFY2(control, focus);
            control->setFocus();
            const bool paused = t.session.paused();
            for (const auto& other : others)
                QTest::keyClick(control, static_cast<Qt::Key>(other.key), other.held);
            QVERIFY2(t.window.isVisible(), focus);
            QCOMPARE(t.session.paused(), paused);
            QTest::keyClick(control, Qt::Key_Escape, held);
            QVERIFY2(
                t.window.isHidden(),
                qPrintable(
                    QStringLiteral("%1 with %2").arg(QString::fromLatin1(focus)).arg(int(held))));
        }
    }
}

void WindowsTest::sliderChangesPopularityOnce() {
    struct Case {
        int32_t historyPopularity;
        int to;
        int32_t change;
    } cases[] = {{20, -3, -6}, {4, -3, 0}, {12, -3, -6}, {12, 2, 4}};
    for (const Case& c : cases) {
        Setup t;
        t.s.history[2][1] = c.historyPopularity;
        t.window.savingsSlider()->setValue(c.to);
        QCOMPARE(t.s.savingsLevel, c.to);
        QCOMPARE(t.s.popularity[popOverall], c.change);
    }

    // A loaded game sets the model first; the slider then only follows.
    Setup t;
    t.s.history[2][1] = 16;
    t.s.savingsLevel = -2;
    t.window.showSavingsLevel(-2);
    QCOMPARE(t.window.savingsSlider()->value(), -2);
    QCOMPARE(t.s.popularity[popOverall], 0);
    t.window.savingsSlider()->setValue(-1); // the player's next move counts from there
    QCOMPARE(t.s.popularity[popOverall], 2);
}

void WindowsTest::graphButtonsDrawTheSeries() {
    Setup t;
    t.session.showStatistics();
    auto* money = t.window.findChild<QPushButton*>("G1peniz");
    auto* people = t.window.findChild<QPushButton*>("G2obyv");
    auto* xAxis = t.window.findChild<QWidget*>("osaX");
    QTest::mouseClick(money, Qt::LeftButton);
    QVERIFY(money->isChecked());
    QCOMPARE(t.window.findChild<QLabel*>("min")->text(), QStringLiteral("0"));
    QCOMPARE(t.window.findChild<QLabel*>("max")->text(), QStringLiteral("1000"));
    QCOMPARE(t.window.findChild<QLabel*>("new")->text(), QStringLiteral("1993"));
    QCOMPARE(t.window.findChild<QLabel*>("old")->text(), QStringLiteral("1978"));
    QCOMPARE(xAxis->y(), 324);
    QVERIFY(xAxis->isVisible());
    QCOMPARE(t.window.bar(0)->geometry(), QRect(160, 24, 20, 300));
    QCOMPARE(t.window.bar(15)->geometry(), QRect(610, 324, 20, 0));
    QCOMPARE(t.window.bar(0)->palette().color(QPalette::Window), QColor(0, 128, 0));

    QTest::mouseClick(people, Qt::LeftButton);
    QVERIFY(people->isChecked());
    QVERIFY(!money->isChecked());
    // Only the chosen button points at the graph.
    QVERIFY(!people->icon().isNull());
    QVERIFY(money->icon().isNull());
    QVERIFY(!xAxis->isVisible());
    QCOMPARE(t.window.bar(15)->geometry(), QRect(610, 24, 20, 300));
    QCOMPARE(t.window.bar(15)->palette().color(QPalette::Window), QColor(0, 0, 128));

    // The graph keeps the history of the last click until a button is clicked again.
    t.s.history[1][0] = -5;
    t.s.history[1][1] = 10;
    t.game.runTick(true);
    QCOMPARE(t.window.bar(0)->height(), 300);
    QTest::mouseClick(people, Qt::LeftButton);
    QVERIFY(people->isChecked());
    QCOMPARE(t.window.bar(0)->geometry(), QRect(160, 224, 20, 100));
    QCOMPARE(t.window.bar(1)->geometry(), QRect(190, 24, 20, 200));
    QCOMPARE(xAxis->y(), 224);
}

void WindowsTest::graphBarsTellTheirValueOnHover_data() {
    QTest::addColumn<double>("scale");
    for (const double s : {1.0, 0.6, 0.76, 1.5})
        QTest::addRow("scale %.2f", s) << s;
}

// At every scale of the window the pointer reads the bar drawn under it.
void WindowsTest::graphBarsTellTheirValueOnHover() {
    QFETCH(double, scale);
    Setup t;
    t.session.showStatistics();
    // Down to 0.6, below the window's smallest size: the mapping holds at any scale.
    t.window.setMinimumSize(0, 0);
    t.window.resize(ui::scaledSize(StatsWindow::kDesignClient, scale));
    QCOMPARE(t.window.contentScale(), ui::fillScale(StatsWindow::kDesignClient, t.window.size()));
    QVERIFY(std::abs(t.window.contentScale() - scale) < 0.002);
    QWidget* graph = t.window.findChild<QWidget*>("GRAF");
    // What the pointer resting at a point of the graph box shows; the event starts at the widget
    // under the pointer, as the platform sends it.
    auto hover = [&](QPoint inGraph) {
        QToolTip::hideText();
        QWidget* under = graph->childAt(inGraph);
        QWidget* receiver = under ? under : graph;
        const QPoint local = receiver->mapFrom(graph, inGraph);
        QHelpEvent event(QEvent::ToolTip, local, receiver->mapToGlobal(local));
        QApplication::sendEvent(receiver, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The points below are designed ones, in the box: the window draws them at its scale.
    const auto at = [&](int x, int y) {
        return QPoint(int(std::lround(x * t.window.contentScale())),
                      int(std::lround(y * t.window.contentScale())));
    };
    const QPoint barMiddle = at(170, 174), barColumnTop = at(170, 23), pastLastBar = at(640, 174);

    // Before the first drawing the box keeps its own hint.
    QCOMPARE(hover(barMiddle),
             QString::fromUtf8("Zobrazí graf vývoje zvolené veličiny za posledních 15 let"));

    t.s.history[0][1] = -25;
    t.s.history[1][0] = 307;
    t.s.history[1][1] = 3;
    t.s.history[1][2] = 1;
    t.s.day = 800;
    QTest::mouseClick(t.window.findChild<QPushButton*>("G1peniz"), Qt::LeftButton);
    struct Case {
        QPoint at;
        const char* text;
    } money[] = {
        {barMiddle, "1995: 1 000 mil. Kč"}, // on the bar itself
        {barColumnTop, "1995: 1 000 mil. Kč"},
        {at(200, 300), "1994: −25 mil. Kč"},
        {at(620, 320), "1980: 0 mil. Kč"}, // an empty bar is read from its column
    };
    for (const Case& c : money)
        QCOMPARE(hover(c.at), QString::fromUtf8(c.text));
    // Between the bars and beside them the box's hint stays.
    QVERIFY(!hover(at(185, 174)).contains(':'));
    QVERIFY(!hover(pastLastBar).contains(':'));
    // The centre of every bar drawn, and of the column of every empty one, reads that bar.
    for (int i = 0; i < 16; ++i) {
        const QRect bar = t.window.bar(i)->geometry();
        const QPoint centre =
            bar.height() > 0 ? bar.center() : QPoint(bar.center().x(), barMiddle.y());
        const QString expected = i == 0   ? QString::fromUtf8("1995: 1 000 mil. Kč")
                                 : i == 1 ? QString::fromUtf8("1994: −25 mil. Kč")
                                          : QStringLiteral("%1: 0 mil. Kč").arg(1995 - i);
        QCOMPARE(hover(centre), expected);
    }

    QTest::mouseClick(t.window.findChild<QPushButton*>("G2obyv"), Qt::LeftButton);
    // The graph shows the history of the last click, and so does its hover.
    t.s.history[1][0] = 999;
    const Case people[] = {
        {barMiddle, "1995: 307 obyvatel"},
        {at(200, 174), "1994: 3 obyvatelé"},
        {at(230, 174), "1993: 1 obyvatel"},
    };
    for (const Case& c : people)
        QCOMPARE(hover(c.at), QString::fromUtf8(c.text));

    t.s.history[2][0] = -5;
    QTest::mouseClick(t.window.findChild<QPushButton*>("G3pop"), Qt::LeftButton);
    QCOMPARE(hover(barMiddle), QString::fromUtf8("1995: popularita −5"));
    QToolTip::hideText();
}

// Enter, with any keys held, starts the game whichever control has the focus (the load button
// too: Enter is no click of a button here), and the press still reaches that control.
void WindowsTest::enterOnAnyWelcomeControlStartsTheGame() {
    struct PressCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            presses += event->type() == QEvent::KeyPress;
            return false;
        }
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
    } enters[] = {{Qt::Key_Return, {}},
                  {Qt::Key_Enter, Qt::KeypadModifier},
                  {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const char* focus : {"hraj", "pload", ""}) {
        for (const auto& enter : enters) {
            ui::WelcomeWindow w;
            ui::KeyRouter keys;
            routeKeys(keys, w);
            QSignalSpy closed(&w, &ui::WelcomeWindow::closed);
            QSignalSpy load(&w, &ui::WelcomeWindow::loadRequested);
            w.show();
            QWidget* control = *focus ? w.findChild<QWidget*>(focus) : &w;
            QVERIFY2(control, focus);
            control->setFocus();
            PressCounter counter;
            control->installEventFilter(&counter);
            QTest::keyClick(control, enter.key, enter.held);
            QVERIFY2(w.isHidden(), focus);
            QCOMPARE(closed.count(), 1);
            QCOMPARE(load.count(), 0);
            const int modifierPresses = int(enter.held.testFlag(Qt::ControlModifier)) +
                                        int(enter.held.testFlag(Qt::ShiftModifier));
            QCOMPARE(counter.presses, modifierPresses + 1);
        }
    }
}

void WindowsTest::welcomeClosesOnceInEveryWay() {
    ui::WelcomeWindow w;
    ui::KeyRouter keys;
    routeKeys(keys, w);
    QSignalSpy closed(&w, &ui::WelcomeWindow::closed);
    QSignalSpy load(&w, &ui::WelcomeWindow::loadRequested);
    QCOMPARE(w.objectName(), QStringLiteral("Form2"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Vítejte ve hře Valdorin LV!"));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w.size(), QSize(1023, 672));

    w.show();
    QTest::keyClick(&w, Qt::Key_Return, Qt::AltModifier);
    QVERIFY(w.isHidden());
    QCOMPARE(closed.count(), 1);
    QTest::keyClick(&w, Qt::Key_Return); // hidden: nothing more
    w.close();
    QCOMPARE(closed.count(), 1);

    w.show();
    QTest::keyClick(&w, Qt::Key_A); // other keys do nothing
    QVERIFY(w.isVisible());
    QTest::mouseClick(w.findChild<QPushButton*>("hraj"), Qt::LeftButton);
    QCOMPARE(closed.count(), 2);

    w.show();
    w.close(); // the close box and Alt+F4 arrive as a close
    QVERIFY(w.isHidden());
    QCOMPARE(closed.count(), 3);
    QCOMPARE(load.count(), 0);
}

void WindowsTest::loadButtonClosesThenAsksForLoad() {
    ui::WelcomeWindow w;
    QStringList order;
    QObject::connect(&w, &ui::WelcomeWindow::closed,
                     [&] { order << (w.isVisible() ? "closed while visible" : "closed"); });
    QObject::connect(&w, &ui::WelcomeWindow::loadRequested, [&] { order << "load"; });
    auto* loadButton = w.findChild<QPushButton*>("pload");
    // A click does not take the focus, as a speed button's does not; Tab reaches it.
    QCOMPARE(loadButton->focusPolicy(), Qt::TabFocus);
    QVERIFY(!loadButton->isFlat()); // raised, with its frame: it reads as a button, not as text
    w.show();
    QTest::mouseClick(loadButton, Qt::LeftButton);
    QCOMPARE(order, QStringList({"closed", "load"}));
}

void WindowsTest::titlePictureDecodedAhead_data() {
    QTest::addColumn<QString>("ahead"); // the picture decoded ahead; empty: none
    QTest::newRow("the title") << QStringLiteral(":/welcome/title.jpg");
    QTest::newRow("a picture that cannot be read") << QStringLiteral(":/welcome/missing.jpg");
    QTest::newRow("none") << QString();
}

void WindowsTest::titlePictureDecodedAhead() {
    QFETCH(QString, ahead);
    std::unique_ptr<ui::PictureAhead> picture;
    if (ahead.endsWith(QLatin1String("title.jpg")))
        picture = ui::WelcomeWindow::decodeTitleAhead();
    else if (!ahead.isEmpty())
        picture = std::make_unique<ui::PictureAhead>(ahead);
    // Whatever came ahead, the window shows the stored title picture at its first showing.
    ui::WelcomeWindow w(nullptr, std::move(picture));
    w.show();
    const QImage title = QImage(QStringLiteral(":/welcome/title.jpg"));
    QVERIFY(!title.isNull());
    const QImage shown = w.findChild<QLabel*>("Image1")->pixmap().toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             title.convertToFormat(QImage::Format_RGB32));

    // Taken once; one never taken ends its thread as it goes.
    ui::PictureAhead once(QStringLiteral(":/welcome/title.jpg"));
    QCOMPARE(once.take(), title);
    QVERIFY(once.take().isNull());
    ui::PictureAhead untaken(QStringLiteral(":/welcome/title.jpg"));
}

// Each opening puts the help in the middle of the game's window, moved inside the screen where
// the middle is too near its edge.
void WindowsTest::helpOpensCentredOverTheGameInsideTheScreen() {
    ui::HelpKey help;
    Setup t;
    routeKeys(t.keys, help);
    QWidget main;
    main.show();
    enum Place { Centred, AtBottomRight, AtTopLeft };
    const struct {
        QRect game;
        Place place;
    } cases[] = {
        {{0, 0, 1308, 968}, Centred},
        {{1700, 1000, 200, 150}, AtBottomRight},
        {{100, 100, 80, 60}, AtTopLeft},
    };
    const QRect area = main.screen()->availableGeometry();
    for (const auto& c : cases) {
        main.setGeometry(c.game);
        QTest::keyClick(&main, Qt::Key_F1);
        QVERIFY(help.window()->isVisible());
        const QRect shown = help.window()->frameGeometry();
        QVERIFY(area.contains(shown));
        switch (c.place) {
        case Centred:
            QVERIFY((shown.center() - main.frameGeometry().center()).manhattanLength() <= 2);
            break;
        case AtBottomRight:
            QCOMPARE(shown.bottomRight(), area.bottomRight());
            break;
        case AtTopLeft:
            QCOMPARE(shown.topLeft(), area.topLeft());
            break;
        }
        QTest::keyClick(help.window()->browser(), Qt::Key_Escape);
        QVERIFY(help.window()->isHidden());
    }
}

void WindowsTest::f1OpensTheTopicOfTheFocusedControl() {
    ui::HelpKey help;
    Setup t;
    routeKeys(t.keys, help);
    QWidget main;
    main.setProperty("helpKeyword", QString::fromUtf8(ui::kHelpMain));
    auto* news = new QListWidget(&main);
    news->setObjectName("posta");
    news->setProperty("helpKeyword", QString::fromUtf8(ui::kHelpNews));
    auto* other = new QPushButton(&main);
    auto* menu = new QPushButton(&main); // stands for the building menu
    menu->setProperty("helpKeyword", QString::fromUtf8(ui::kHelpBuildings));
    main.show();
    t.session.showStatistics();

    struct Case {
        QWidget* window;
        QWidget* focus;
        const char* topic;
        const char* heading;
    } cases[] = {
        {&t.window, t.window.savingsSlider(), "statistiky", "Statistiky"},
        {&main, news, "posta", "Zprávy"},
        {&main, other, "seznam temat", "seznam témat"},
        {&main, menu, "budovy", "Budovy"},
    };
    for (const Case& c : cases) {
        c.window->activateWindow();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        QVERIFY(help.window()->isVisible());
        QCOMPARE(help.window()->topic(), QString::fromUtf8(c.topic));
        QVERIFY2(help.window()->browser()->toPlainText().contains(QString::fromUtf8(c.heading)),
                 c.topic);
        // Escape closes it, from the page too.
        QTest::keyClick(help.window()->browser(), Qt::Key_Escape);
        QVERIFY(help.window()->isHidden());
    }
}

void WindowsTest::helpTableOfBuildingsIsTheCatalogue() {
    ui::HelpWindow help;
    help.showTopic(QString::fromUtf8(ui::kHelpBuildings));
    QTextTable* table = nullptr;
    for (QTextFrame* frame : help.browser()->document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame))
            table = t;
    QVERIFY(table);
    QCOMPARE(table->columns(), 11);
    QCOMPARE(table->rows(), 2 + kBuildingCount); // two heading rows, one row per building
    auto text = [&](int row, int column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    // The numbers read back as the player reads them: a minus sign, spaces between thousands.
    auto number = [&](int row, int column) {
        QString n = text(row, column);
        n.replace(QString::fromUtf8("−"), QStringLiteral("-")).remove(QChar::Nbsp).remove(' ');
        bool ok = false;
        const int value = n.toInt(&ok);
        return ok ? value : INT32_MIN;
    };
    QCOMPARE(text(1, 0), QStringLiteral("Budova"));
    int row = 2;
    for (const CategoryEntry& category : categories())
        for (const CatalogueEntry& e : category.items) {
            const QString caption = QString::fromUtf8(e.caption).remove('&');
            const QString name = text(row, 0).replace(QChar::Nbsp, ' ');
            QVERIFY2(!name.isEmpty() && caption.startsWith(name + " ("), e.code);
            const int values[] = {e.cost,       e.housing,    e.jobs,       e.balance,
                                  e.effects[0], e.effects[1], e.effects[2], e.effects[3],
                                  e.effects[4], e.effects[5]};
            for (int c = 0; c < 10; ++c)
                QVERIFY2(number(row, c + 1) == values[c],
                         qPrintable(QStringLiteral("%1 column %2: %3")
                                        .arg(e.code)
                                        .arg(c + 1)
                                        .arg(text(row, c + 1))));
            ++row;
        }
    // The topic list leads to the table.
    help.showTopic(QString::fromUtf8(ui::kHelpMain));
    QVERIFY(help.browser()->toHtml().contains(QStringLiteral("budovy.html")));
    // and tells the number of buildings the table has.
    QVERIFY(
        help.browser()->toPlainText().contains(QStringLiteral("jednu z %1 budov").arg(row - 2)));
}

QTEST_MAIN(WindowsTest)
// A key whose handler waits in a dialog (a nested event loop that sees keys of its own) and
// that then travels on from the widget with the keyboard to its window reaches the handlers
// once.
void WindowsTest::aKeyHandledOnceThoughItsHandlerWaitedInADialog() {
    QWidget window;
    auto* child = new QLineEdit(&window);
    QWidget dialog;
    ui::KeyRouter keys;
    int saves = 0;
    keys.add([&](QWidget* receiver, QKeyEvent* event) {
        if (receiver->window() != &window || event->key() != Qt::Key_S)
            return false;
        ++saves;
        // The dialog's own key, pressed and released while the handler waits.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return false; // goes on to the control, and from there to the window
    });
    child->setReadOnly(true); // ignores the letter, so that it travels on to the window
    QTest::keyClick(child, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
}

#include "test_windows.moc"
