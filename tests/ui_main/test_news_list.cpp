// The news list on its own: the lines it shows, the keys and clicks that select a line, the
// hint of a line cut short, and what a screen reader finds.

#include "ui/fit/design_layout.h"
#include "ui/main/main_accessible.h"
#include "ui/main/news_list.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTest>
#include <QToolTip>

using namespace valdorin::ui;

namespace {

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
    explicit Fixture(double s = 1.0) {
        window.resize(QSize(qRound(1298 * s), qRound(960 * s)));
        news = new NewsList(&window);
        layout.capture(&window);
        layout.apply(s);
        news->fitLines(layout, s, s != 1.0);
        news->showLines({"nejnovější", "druhá", "", "nejstarší"});
    }
    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    Window window;
    DesignLayout layout;
    NewsList* news;
};

} // namespace

class NewsListTest : public QObject {
    Q_OBJECT
private slots:
    void fourLinesOfTheirHeight_data();
    void fourLinesOfTheirHeight();
    void keys_data();
    void keys();
    void clickSelects();
    void hintOnlyForALineCutShort();
    void screenReaderReadsTheLines();
};

void NewsListTest::fourLinesOfTheirHeight_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("as designed") << 1.0;
    QTest::newRow("scaled up") << 2.0;
    QTest::newRow("scaled down") << 0.55;
}

// Each line lies below the one before, whole in the list, and shows its own text.
void NewsListTest::fourLinesOfTheirHeight() {
    QFETCH(double, scale);
    Fixture f(scale);
    // As designed, 13 pixels; scaled, at least as high as the design and as a line of text
    // with the accents over capitals.
    const int lineHeight = f.news->lineRect(0).height();
    if (scale == 1.0)
        QCOMPARE(lineHeight, 13);
    QVERIFY(lineHeight >= qRound(13 * scale));
    QVERIFY(lineHeight >= DesignLayout::textLineHeight(f.news->fontMetrics()));
    QVERIFY(f.showActive());
    f.news->showLines({"a", "b", "c", "d"});
    f.news->showLines({"Š", "a", "b", "c"});
    QCOMPARE(f.news->count(), NewsList::kLines);
    const char* const expected[] = {"Š", "a", "b", "c"};
    for (int i = 0; i < NewsList::kLines; ++i) {
        QCOMPARE(f.news->line(i), QString::fromUtf8(expected[i]));
        const QRect line = f.news->lineRect(i);
        QCOMPARE(line.height(), lineHeight);
        QCOMPARE(line.top(), i * lineHeight);
        QVERIFY(f.news->rect().contains(line));
        QCOMPARE(line.width(), f.news->width());
    }
}

void NewsListTest::keys_data() {
    QTest::addColumn<QList<int>>("keys"); // QKeyCombination::toCombined
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("passedOn");
    const auto k = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return QKeyCombination(mods, key).toCombined();
    };
    // Reached by Tab, the list is on its newest line, none selected yet.
    QTest::newRow("nothing") << QList<int>{} << 0 << -1 << 0;
    QTest::newRow("down") << QList<int>{k(Qt::Key_Down)} << 1 << 1 << 0;
    QTest::newRow("down, up") << QList<int>{k(Qt::Key_Down), k(Qt::Key_Up)} << 0 << 0 << 0;
    QTest::newRow("end, down at the bottom")
        << QList<int>{k(Qt::Key_End), k(Qt::Key_Down)} << 3 << 3 << 1;
    QTest::newRow("end, home") << QList<int>{k(Qt::Key_End), k(Qt::Key_Home)} << 0 << 0 << 0;
    QTest::newRow("page down") << QList<int>{k(Qt::Key_PageDown)} << 3 << 3 << 0;
    QTest::newRow("space selects") << QList<int>{k(Qt::Key_Space)} << 0 << 0 << 0;
    // A letter goes to the line that starts with it, as in any list box.
    QTest::newRow("a letter") << QList<int>{k(Qt::Key_N)} << 3 << 3 << 0;
    QTest::newRow("pause") << QList<int>{k(Qt::Key_Pause)} << 0 << -1 << 1;
}

void NewsListTest::keys() {
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(int, selected);
    QFETCH(int, passedOn);
    Fixture f;
    f.news->showLines({"první", "druhá", "třetí", "nejstarší"});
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
    QWidget* area = f.news->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, f.news->lineRect(2).center());
    QCOMPARE(f.news->currentLine(), 2);
    QCOMPARE(f.news->selectedLine(), 2);
    QVERIFY(f.news->hasFocus());
    // Dragged with the button held, the selection follows.
    QTest::mousePress(area, Qt::LeftButton, {}, f.news->lineRect(0).center());
    QTest::mouseMove(area, f.news->lineRect(3).center());
    QTest::mouseRelease(area, Qt::LeftButton, {}, f.news->lineRect(3).center());
    QCOMPARE(f.news->selectedLine(), 3);
    // Moved without a button, it stays.
    QTest::mouseMove(area, f.news->lineRect(1).center());
    QCOMPARE(f.news->selectedLine(), 3);
    // A new message leaves the selection on its line, not on its text.
    f.news->showLines({"nová", "nejnovější", "druhá", ""});
    QCOMPARE(f.news->selectedLine(), 3);
}

void NewsListTest::hintOnlyForALineCutShort() {
    Fixture f;
    // The window's own hint is not the list's.
    f.window.setToolTip(QStringLiteral("okno"));
    f.news->showLines({kLong, "Krátká zpráva", "", std::string(40, ' ')});
    QVERIFY(f.showActive());
    const auto hintOn = [&](QPoint at) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(the last hint stays)");
        QWidget* area = f.news->viewport();
        QHelpEvent event(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        int line;
        bool cut;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        QCOMPARE(f.news->cutShort(c.line), c.cut);
        QCOMPARE(hintOn(f.news->lineRect(c.line).center()), c.cut ? f.news->line(c.line) : "");
    }
    // Cut short only while the room is too small.
    f.news->resize(5000, f.news->height());
    QVERIFY(!f.news->cutShort(0));
    QCOMPARE(hintOn(f.news->lineRect(0).center()), QString());
    QToolTip::hideText();
}

void NewsListTest::screenReaderReadsTheLines() {
    installAccessibleRoles();
    Fixture f;
    f.news->setAccessibleName(QString::fromUtf8("Zprávy"));
    QVERIFY(f.showActive());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.news);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QString::fromUtf8("Zprávy"));
    // The four lines and nothing else.
    QCOMPARE(list->childCount(), NewsList::kLines);
    for (int i = 0; i < NewsList::kLines; ++i) {
        QAccessibleInterface* line = list->child(i);
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->text(QAccessible::Name), f.news->line(i));
        QCOMPARE(line->parent(), list);
        QCOMPARE(list->indexOfChild(line), i);
        QVERIFY(!line->state().selected);
        QVERIFY(!line->state().invisible);
    }
    const QPoint second = f.news->mapToGlobal(f.news->lineRect(1).center());
    QCOMPARE(list->childAt(second.x(), second.y()), list->child(1));
    QVERIFY(list->child(1)->rect().contains(second));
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
