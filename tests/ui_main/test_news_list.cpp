// The news list on its own: painted as a list box paints its items, keys and clicks that
// select a line, the hint of a line cut short, and what a screen reader finds.

#include "ui/fit/design_layout.h"
#include "ui/main/main_accessible.h"
#include "ui/main/news_list.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <QToolTip>

using namespace valdorin::ui;

namespace {

using Lines = std::array<std::string, NewsList::kLines>;

// Adjacent literals join into one string without a line break, so this is a single news line, long
// enough that the list cuts it short at its laid-out width.
const std::string kLong =
    "Ve městě se otevírá nová továrna, obyvatelé jsou nadšeni a starosta slibuje, že "
    "nezaměstnanost klesne, daně se nezvýší a na náměstí vyroste kašna; opozice však "
    "upozorňuje, že rozpočet na to nestačí a že se peníze vezmou ze školství a dopravy, "
    "čemuž nikdo nevěří";

// Keys that reach the window: those the list lets go on.
class Window : public QWidget {
public:
    // Child widgets inherit this font, so the news list and the list box it is compared with draw
    // text alike. The size is in pixels, which keeps it independent of the screen's resolution in
    // dots per inch.
    Window() {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        setFont(font);
        resize(1298, 960);
    }
    // Qt hands a key press that a child widget ignores to its parent, so this counts the presses
    // the list did not take.
    int passedOn = 0;

protected:
    // The base class is not called, so a press ends here once counted. Leaving out Control makes
    // Ctrl+Down count as one press and not two.
    void keyPressEvent(QKeyEvent* event) override {
        // QTest presses the modifiers on their own before the key.
        if (event->key() != Qt::Key_Control)
            ++passedOn;
    }
};

// The list in a window laid out at scale s, as the main window lays it out.
struct Fixture {
    // At scale 1.5 the window becomes 1947 by 1440. The last argument of fitLines is true for
    // every scale but exactly 1.0, and the exact comparison holds because that value is passed as
    // a literal.
    explicit Fixture(double s = 1.0) {
        window.resize(QSize(qRound(1298 * s), qRound(960 * s)));
        news = new NewsList(&window);
        layout.capture(&window);
        layout.apply(s);
        news->fitLines(layout, s, s != 1.0);
    }
    // Gives false when the window does not become active in time, so callers wrap it in QVERIFY. A
    // widget has the keyboard only while its window is active.
    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    Window window;
    DesignLayout layout;
    // Owned by the window as its Qt parent and deleted with it, so it must not be deleted here.
    NewsList* news;
};

// Scans row by row from the top and gives the first differing pixel, or a null string when there
// is none. Comparing sizes first keeps the reads from b inside its bounds.
QString firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first at %1, %2").arg(x).arg(y);
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test; one ending in _data runs before its namesake and fills
// the table of rows that the namesake is then run with.
class NewsListTest : public QObject {
    Q_OBJECT
private slots:
    void paintsAsAListBox_data();
    void paintsAsAListBox();
    void repaintsOnlyChangedLines();
    void keys_data();
    void keys();
    void clickSelects();
    void focusShows();
    void hintOnlyForALineCutShort();
    void screenReaderReadsTheLines();
};

// A selected value of -1 means that no line is selected. Each row must bring four lines, because
// the test reads lines[0] to lines[3] without checking the length.
void NewsListTest::paintsAsAListBox_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QStringList>("lines");
    const QStringList start{QString::fromUtf8("---Nová hra---"),
                            QString::fromUtf8("Děkuji za hraní a doufám že tuto hru co nejvíce "
                                              "rozšíříte!"),
                            QString(), QString()};
    const QStringList mixed{QString::fromUtf8("ŠŤASTNÝ ŽLUŤOUČKÝ KŮŇ ÚPĚL"),
                            QString::fromStdString(kLong), QStringLiteral("Mezery na konci   "),
                            QStringLiteral("gjpqy |")};
    QTest::newRow("start") << 1.0 << -1 << false << start;
    QTest::newRow("accents, cut short, spaces") << 1.0 << -1 << false << mixed;
    QTest::newRow("selected") << 1.0 << 1 << false << mixed;
    QTest::newRow("focused") << 1.0 << -1 << true << mixed;
    QTest::newRow("focused, selected") << 1.0 << 1 << true << mixed;
    QTest::newRow("scaled up") << 1.5 << -1 << false << mixed;
    QTest::newRow("scaled up, selected") << 2.0 << 3 << false << mixed;
    QTest::newRow("scaled down") << 0.55 << 0 << true << mixed;
}

// Pixel for pixel as the list box the game showed its news in.
void NewsListTest::paintsAsAListBox() {
    QFETCH(double, scale);
    QFETCH(int, selected);
    QFETCH(bool, focused);
    QFETCH(QStringList, lines);
    Fixture f(scale);
    // Without this, showing the window could give the list the keyboard, and a row meant to be
    // unfocused would be painted with focus.
    if (!focused)
        f.news->setFocusPolicy(Qt::NoFocus);
    f.news->showLines({lines[0].toStdString(), lines[1].toStdString(), lines[2].toStdString(),
                       lines[3].toStdString()});
    // A child of the same window, so it takes the same font, and placed 10 pixels below the news
    // list at the same size, so that neither covers the other.
    auto* box = new QListWidget(&f.window);
    box->setGeometry(f.news->geometry().translated(0, f.news->height() + 10));
    // With no frame and no scroll bars the items have the whole widget to themselves, so both
    // pictures start their lines at the same left and top edge.
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setUniformItemSizes(true);
    if (!focused)
        box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    // A list box fills its background with Base; giving it the Button colour means the news list
    // has to stand on that colour to match.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, box);
        // The height comes from the news list's own first line, so row n of the box lies level
        // with line n. A difference in line height alone would not show up here.
        item->setSizeHint(QSize(f.layout.toScaled(840), f.news->lineRect(0).height()));
    }
    if (selected >= 0) {
        box->setCurrentRow(selected);
        f.news->selectLine(selected);
    }
    QVERIFY(f.showActive());
    // Each with the keyboard in turn, as the Tab key gives it.
    if (focused)
        box->setFocus(Qt::TabFocusReason);
    // Grabbed before the keyboard moves on, since only one widget in the window can hold it. The
    // conversion to RGB32 leaves transparency out of the comparison.
    const QImage theirs = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (focused)
        f.news->setFocus(Qt::TabFocusReason);
    const QImage ours = f.news->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Saved before the check, so that a failing run leaves both pictures to look at.
    if (qEnvironmentVariableIsSet("VALDORIN_DUMP")) {
        ours.save(QStringLiteral("/tmp/news-ours.png"));
        theirs.save(QStringLiteral("/tmp/news-box.png"));
    }
    QVERIFY2(ours == theirs, qPrintable(firstDifference(ours, theirs)));
}

void NewsListTest::repaintsOnlyChangedLines() {
    Fixture f;
    f.news->showLines({"a", "b", "c", "d"});
    QVERIFY(f.showActive());
    QRegion painted;
    struct Spy : QObject {
        QRegion* painted;
        explicit Spy(QRegion* p) : painted(p) {}
        // Adds up the regions of all paint events since the last reset. Returning false lets the
        // event go on to the list, which still paints itself.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } spy(&painted);
    // Lets the painting caused by showing the window pass before the filter is installed;
    // otherwise it would be counted as well.
    QTest::qWait(50);
    f.news->installEventFilter(&spy);
    f.news->showLines({"a", "B", "c", "D"});
    QVERIFY(QTest::qWaitFor([&] { return !painted.isEmpty(); }));
    QTest::qWait(20);
    QCOMPARE(painted, QRegion(f.news->lineRect(1)) + f.news->lineRect(3));
    painted = QRegion();
    f.news->showLines({"a", "B", "c", "D"});
    QTest::qWait(50);
    // That nothing is painted can only be seen by waiting a while, hence a fixed wait and not
    // qWaitFor.
    QVERIFY(painted.isEmpty());
}

void NewsListTest::keys_data() {
    QTest::addColumn<QList<int>>("keys"); // QKeyCombination::toCombined
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("passedOn");
    // Packs key and modifiers into one int for the table's column; keys() unpacks it with
    // fromCombined.
    const auto k = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return QKeyCombination(mods, key).toCombined();
    };
    // Reached by Tab, the list is on its newest line, none selected yet.
    QTest::newRow("nothing") << QList<int>{} << 0 << -1 << 0;
    QTest::newRow("down") << QList<int>{k(Qt::Key_Down)} << 1 << 1 << 0;
    QTest::newRow("down, up") << QList<int>{k(Qt::Key_Down), k(Qt::Key_Up)} << 0 << 0 << 0;
    QTest::newRow("up at the top") << QList<int>{k(Qt::Key_Up)} << 0 << -1 << 1;
    QTest::newRow("end, down at the bottom")
        << QList<int>{k(Qt::Key_End), k(Qt::Key_Down)} << 3 << 3 << 1;
    QTest::newRow("end, home") << QList<int>{k(Qt::Key_End), k(Qt::Key_Home)} << 0 << 0 << 0;
    QTest::newRow("page down") << QList<int>{k(Qt::Key_PageDown)} << 3 << 3 << 0;
    QTest::newRow("space selects") << QList<int>{k(Qt::Key_Space)} << 0 << 0 << 0;
    QTest::newRow("left, right") << QList<int>{k(Qt::Key_Left), k(Qt::Key_Right)} << 0 << -1 << 2;
    QTest::newRow("ctrl+down") << QList<int>{k(Qt::Key_Down, Qt::ControlModifier)} << 0 << -1 << 1;
    QTest::newRow("a letter, pause") << QList<int>{k(Qt::Key_A), k(Qt::Key_Pause)} << 0 << -1 << 2;
}

void NewsListTest::keys() {
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(int, selected);
    QFETCH(int, passedOn);
    Fixture f;
    QVERIFY(f.showActive());
    f.news->setFocus(Qt::TabFocusReason);
    QVERIFY(f.news->hasFocus());
    for (int combined : keys) {
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        QTest::keyClick(f.news, key.key(), key.keyboardModifiers());
    }
    QCOMPARE(f.news->currentLine(), current);
    QCOMPARE(f.news->selectedLine(), selected);
    QCOMPARE(f.window.passedOn, passedOn);
}

void NewsListTest::clickSelects() {
    Fixture f;
    QVERIFY(f.showActive());
    QTest::mouseClick(f.news, Qt::LeftButton, {}, f.news->lineRect(2).center());
    QCOMPARE(f.news->currentLine(), 2);
    QCOMPARE(f.news->selectedLine(), 2);
    QVERIFY(f.news->hasFocus());
    // Dragged with the button held, the selection follows.
    QTest::mousePress(f.news, Qt::LeftButton, {}, f.news->lineRect(0).center());
    QTest::mouseMove(f.news, f.news->lineRect(3).center());
    QTest::mouseRelease(f.news, Qt::LeftButton, {}, f.news->lineRect(3).center());
    QCOMPARE(f.news->selectedLine(), 3);
    // Moved without a button, it stays.
    QTest::mouseMove(f.news, f.news->lineRect(1).center());
    QCOMPARE(f.news->selectedLine(), 3);
    // Below the last line: none selected, the keyboard stays where it was.
    QTest::mouseClick(f.news, Qt::LeftButton, {}, QPoint(5, f.news->height() - 1));
    QCOMPARE(f.news->selectedLine(), -1);
    QCOMPARE(f.news->currentLine(), 3);
}

void NewsListTest::focusShows() {
    Fixture f;
    f.news->showLines({"a", "b", "c", "d"});
    QVERIFY(f.showActive());
    f.news->clearFocus(); // the window gave it the keyboard
    const QImage unfocused = f.news->grab().toImage();
    f.news->setFocus(Qt::TabFocusReason);
    QVERIFY(f.news->hasFocus());
    const QImage focused = f.news->grab().toImage();
    QVERIFY(focused != unfocused);
    // Only the current line shows it.
    const QRect others = f.news->rect().adjusted(0, f.news->lineRect(1).top(), 0, 0);
    QCOMPARE(focused.copy(others), unfocused.copy(others));
}

void NewsListTest::hintOnlyForALineCutShort() {
    Fixture f;
    // The window's own hint is not the list's.
    f.window.setToolTip(QStringLiteral("okno"));
    f.news->showLines({kLong, "Krátká zpráva", "", std::string(40, ' ')});
    QVERIFY(f.showActive());
    // Asks for a hint as if the mouse rested at the point. The old hint must be gone first, or it
    // would pass for the answer; if it stays, the text returned matches no expected value and the
    // comparison fails.
    const auto hintOn = [&](QPoint at) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(the last hint stays)");
        QHelpEvent event(QEvent::ToolTip, at, f.news->mapToGlobal(at));
        QApplication::sendEvent(f.news, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        int line;
        bool cut;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        QCOMPARE(f.news->cutShort(c.line), c.cut);
        // Qt offers an ignored hint event to the parent, so a list that let it go on for an uncut
        // line would bring up "okno" where an empty text is expected.
        QCOMPARE(hintOn(f.news->lineRect(c.line).center()), c.cut ? f.news->line(c.line) : "");
    }
    // Cut short only while the room is too small.
    f.news->resize(5000, f.news->height());
    // The text is unchanged, so the answer has to follow the list's present width and not one
    // remembered from before.
    QVERIFY(!f.news->cutShort(0));
    QCOMPARE(hintOn(f.news->lineRect(0).center()), QString());
    QToolTip::hideText();
}

void NewsListTest::screenReaderReadsTheLines() {
    installAccessibleRoles();
    Fixture f;
    f.news->setAccessibleName(QString::fromUtf8("Zprávy"));
    f.news->showLines({"nejnovější", "druhá", "", "nejstarší"});
    QVERIFY(f.showActive());
    f.news->clearFocus(); // the window gave it the keyboard
    // Qt keeps the interface and hands out the same one again, so it is not deleted here.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.news);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QString::fromUtf8("Zprávy"));
    QCOMPARE(list->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* line = list->child(i);
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->text(QAccessible::Name), f.news->line(i));
        // Compares pointers, so the item must lead back to the very same list object, and the list
        // must find the item again at the index it was asked for.
        QCOMPARE(line->parent(), list);
        QCOMPARE(list->indexOfChild(line), i);
        QVERIFY(!line->state().selected && !line->state().focused);
    }
    // Accessibility interfaces work in screen coordinates, hence mapToGlobal before looking up the
    // item and comparing its centre.
    const QPoint second = f.news->mapToGlobal(f.news->lineRect(1).center());
    QCOMPARE(list->childAt(second.x(), second.y()), list->child(1));
    QCOMPARE(list->child(1)->rect().center(), second);
    // A new line names its item at once.
    f.news->showLines({"nová", "nejnovější", "druhá", ""});
    QCOMPARE(list->child(0)->text(QAccessible::Name), QString::fromUtf8("nová"));
    f.news->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.news, Qt::Key_End);
    QCOMPARE(list->focusChild(), list->child(3));
    QVERIFY(list->child(3)->state().selected && list->child(3)->state().focused);
    QVERIFY(!list->child(0)->state().selected && !list->child(0)->state().focused);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(NewsListTest)
#include "test_news_list.moc"
