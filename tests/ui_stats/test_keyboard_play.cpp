// A whole game played with the keyboard alone, the keys going where a desktop sends them: to
// the control that has the focus in the active window.
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_game.h"
#include "ui/app/startup.h"
#include "ui/main/keyboard_play.h"
#include "ui/main/news_list.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

struct Program {
    testing::ScriptedDialogs dialogs;
    SystemRandom random{7};
    Startup s;
    testing::TestGame* game = nullptr; // owned by the session

    Program() {
        startUp(s, random, &dialogs, [this](View& view, Random& r) {
            auto made = std::make_unique<testing::TestGame>(view, r);
            game = made.get();
            return made;
        });
        completeStartUp(s);
    }
    MainWindow& main() { return *s.main; }
    const GameState& state() { return game->state(); }
    std::string tag(int col, int row) { return state().lot(col, row).tag.substr(0, 3); }
};

// A key as the player types it: to the open menu, else to the focused control.
void type(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to)
        to = QApplication::focusWidget();
    if (!to)
        to = QApplication::activeWindow();
    QVERIFY2(to, "nothing has the keyboard");
    QTest::keyClick(to, key, held);
}

// Whether the focus frame is drawn over this lot or the status bar (whose panels are labels).
bool frameDrawnOn(const QWidget* control) {
    for (const QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !qobject_cast<const QLabel*>(child))
            return true;
    return false;
}

} // namespace

class KeyboardPlayTest : public QObject {
    Q_OBJECT
private slots:
    void wholeGameWithoutAMouse();
    void tabVisitsTheMainWindowsControlsInOrder();
    void helpTellsTheKeys();
};

void KeyboardPlayTest::wholeGameWithoutAMouse() {
    Program p;
    MainWindow& main = p.main();
    QTRY_VERIFY(p.s.welcome->isActiveWindow());
    type(Qt::Key_Return); // "Nová hra"
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    KeyboardPlay& play = *main.keyboardPlay();

    // The grid has the keyboard from the start, but no frame shows before the first arrow.
    QCOMPARE(QApplication::focusWidget(), main.lot(0, 1));
    QVERIFY(!frameDrawnOn(main.lot(0, 1)));
    type(Qt::Key_Right);
    QVERIFY(frameDrawnOn(main.lot(0, 1))); // the first arrow shows the cursor where it is
    type(Qt::Key_Right);
    type(Qt::Key_Down);
    QCOMPARE(play.cursor(), (Lot{1, 2}));
    QVERIFY(frameDrawnOn(main.lot(1, 2)));
    QVERIFY(!frameDrawnOn(main.lot(0, 1)));
    QCOMPARE(QApplication::focusWidget(), main.lot(1, 2));
    // The cursor stops at the grid's edges.
    for (int i = 0; i < 3; ++i)
        type(Qt::Key_Up);
    QCOMPARE(play.cursor(), (Lot{1, 1}));
    type(Qt::Key_Down);

    // Ctrl+Enter and Shift+Enter build as Ctrl+click and Shift+click.
    type(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(p.tag(1, 2), "a11");
    type(Qt::Key_Right);
    type(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QCOMPARE(p.tag(2, 2), "a12");

    // Enter, Space, the Menu key and Shift+F10 open the lot's menu, whose own keys choose: the
    // arrows, or the access keys ("o" for "Obytné budovy", "b" for "Bytový dům").
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* name;
        bool accessKeys;
    } menuKeys[] = {{Qt::Key_Return, Qt::NoModifier, "Enter", false},
                    {Qt::Key_Space, Qt::NoModifier, "Space", true},
                    {Qt::Key_Menu, Qt::NoModifier, "Menu", true},
                    {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10", false}};
    int col = 3;
    for (const auto& k : menuKeys) {
        type(Qt::Key_Right);
        type(k.key, k.held);
        QMenu* menu = main.lotMenu();
        QTRY_VERIFY2(menu->isVisible(), k.name);
        // The first category is chosen with its submenu closed, and the menu keeps the keys once
        // the window system has settled (an open submenu lost them to its menu on Qt 6.8).
        QTest::qWait(300);
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(menu->activeAction(), menu->actions().first());
        QVERIFY2(!menu->actions().first()->menu()->isVisible(), k.name);
        if (k.accessKeys) {
            type(Qt::Key_O);
            QTRY_VERIFY(QApplication::activePopupWidget() != menu);
            type(Qt::Key_B);
        } else {
            type(Qt::Key_Right); // into "Obytné budovy", on its first item
            QTRY_VERIFY(QApplication::activePopupWidget() != menu);
            type(Qt::Key_Down); // "Bytový dům"
            type(Qt::Key_Return);
        }
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY2(p.tag(col, 2) == "a12", k.name);
        ++col;
    }
    QCOMPARE(QApplication::focusWidget(), main.lot(6, 2)); // back on the grid after the menu

    // Del demolishes the lot under the cursor after the usual question.
    type(Qt::Key_Home);
    QCOMPARE(play.cursor(), (Lot{0, 2}));
    p.dialogs.shown.clear();
    type(Qt::Key_Delete); // an empty lot: nothing, not even a question
    QVERIFY(p.dialogs.shown.empty());
    type(Qt::Key_Right);
    p.dialogs.answers = {Answer::Ok};
    type(Qt::Key_Delete);
    QCOMPARE(p.dialogs.texts(),
             QStringList{QString::fromUtf8("Opravdu si přejete tuto budovu zbourat?")});
    QCOMPARE(p.state().lot(1, 2).tag.substr(0, 2), "bb");

    // The statistics by Tab to the status bar and Space; there Tab reaches the graph buttons and
    // the savings slider, whose arrows keep their step of 3.
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main.statusBar());
    QVERIFY(frameDrawnOn(main.statusBar()));
    QVERIFY(!frameDrawnOn(main.lot(1, 2)));
    type(Qt::Key_Space);
    QTRY_COMPARE(QApplication::activeWindow(), p.s.stats);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("G1peniz"));
    type(Qt::Key_Space);
    QCOMPARE(p.s.stats->bar(0)->accessibleName(), QString::fromUtf8("1993: 1 000 mil. Kč"));
    for (int i = 0; i < 5 && QApplication::focusWidget() != p.s.stats->savingsSlider(); ++i)
        type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.s.stats->savingsSlider());
    type(Qt::Key_Left);
    QCOMPARE(p.state().savingsLevel, -3);
    QCOMPARE(p.s.stats->savingsSlider()->accessibleDescription(),
             QString::fromUtf8("Šetřit všude!"));
    type(Qt::Key_Escape);
    QVERIFY(!p.s.stats->isVisible());

    // Saving with Ctrl+S.
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hra.kdr"));
    p.dialogs.files = {file};
    type(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QFileInfo(file).size(), 26864);
}

void KeyboardPlayTest::tabVisitsTheMainWindowsControlsInOrder() {
    Program p;
    MainWindow& main = p.main();
    p.s.welcome->close();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    main.toolButton("nova")->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> order{
        main.toolButton("nova"),  main.toolButton("Uloz"),  main.toolButton("Nacti"),
        main.toolButton("Staty"), main.toolButton("pauza"), main.toolButton("Konec"),
        main.speedBar(),          main.newsList(),          main.lot(0, 1),
        main.statusBar(),         main.toolButton("nova")};
    for (int i = 1; i < order.size(); ++i) {
        type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Space on a tool button is its click: the pause button pauses, the speed control's own
    // arrows still set the speed.
    for (int i = 0; i < 4; ++i)
        type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main.pauseButton());
    type(Qt::Key_Space);
    QVERIFY(p.game->paused());
    type(Qt::Key_Space);
    QVERIFY(!p.game->paused());
    type(Qt::Key_Tab);
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main.speedBar());
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    type(Qt::Key_Left);
    QCOMPARE(p.state().speedLevel, 1);
    QCOMPARE(main.speedBar()->accessibleName(), QStringLiteral("Rychlost hry 2"));
    type(Qt::Key_End);
    QCOMPARE(p.state().speedLevel, kTopSpeed);
    QCOMPARE(main.keyboardPlay()->cursor(), (Lot{0, 1})); // the grid's cursor did not move
}

void KeyboardPlayTest::helpTellsTheKeys() {
    // The main topic links to the page on keyboard play, which names the grid's keys.
    HelpWindow help;
    help.showTopic(QString::fromUtf8(kHelpMain));
    QVERIFY(help.browser()->toHtml().contains(QStringLiteral("klavesnice.html")));
    help.browser()->setSource(QUrl(QStringLiteral("qrc:/help/klavesnice.html")));
    const QString page = help.browser()->toPlainText();
    for (const char* text : {"Hra z klávesnice a se čtečkou obrazovky", "Ctrl+Enter", "Shift+F10",
                             "Parcela 5, 3: Rodiné domy"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
}

QTEST_MAIN(KeyboardPlayTest)
#include "test_keyboard_play.moc"
