// The main window against the game model: controls, keys, mouse, menu, timer, dialogs and
// pictures, with scripted dialogs so that nothing waits for a player.
#include "model/building_facts.h"
#include "model/catalogue.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_game.h"
#include "ui/fit/screen_fit.h"
#include "ui/keys/key_router.h"
#include "ui/main/key_commands.h"
#include "ui/main/main_window.h"
#include "ui/main/news_list.h"
#include "ui/main/picture_cache.h"
#include "ui/main/windows_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cstring>
#include <deque>
#include <sys/fsuid.h>
#include <unistd.h>
#include <utility>

using namespace valdorin;
using namespace valdorin::ui;
using testing::ScriptedDialogs;
using testing::ScriptedRandom;

namespace {

const QString kNewGame = QString::fromUtf8("---Nová hra---");

// One game in its main window, with stand-ins for the statistics and welcome windows and the
// real saved-games layer.
struct Table {
    ScriptedDialogs dialogs;
    ScriptedRandom dice{std::vector<int32_t>(kLotCount, 0)};
    MainWindow window;
    WindowsView view{window, &dialogs};
    std::unique_ptr<testing::TestGame> ownGame = std::make_unique<testing::TestGame>(view, dice);
    testing::TestGame& game = *ownGame;
    Session session{std::move(ownGame)};
    GameState& s = game.state();
    QWidget stats;
    QWidget welcome;
    int refreshes = 0;
    int savingsShown = -100;

    KeyRouter keys;

    explicit Table(bool attach = true) {
        window.setSession(session);
        keys.add([this](QWidget* receiver, QKeyEvent* event) {
            return window.handleKey(receiver, event);
        });
        game.createGrid();
        if (attach) {
            view.attachStatistics(
                &stats, [this] { ++refreshes; }, [this](int level) { savingsShown = level; });
            view.attachWelcome(&welcome);
        }
        newGame();
    }
    void newGame() {
        dice.push(std::vector<int32_t>(kLotCount, 0));
        session.newGame();
    }
    [[nodiscard]] bool showActive() {
        window.show();
        window.enlargeForPlay();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    void build(int col, int row, int category, int item) {
        session.build({col, row}, Building{category, item});
    }
    const LotContent& lot(int col, int row) { return s.lot(col, row); }
    QString panel(int i) { return window.statusBar()->panel(i)->text(); }
};

// Counts the key presses that reach a widget after the window's key handler.
struct KeyCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

QImage lotImage(int seed) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 200));
    return image;
}

QStringList allPictureFiles() {
    QStringList files;
    for (int i = 0; i <= 10; ++i)
        files << QStringLiteral("budovy/b%1.bmp").arg(i);
    for (const CategoryEntry& c : categories())
        for (const CatalogueEntry& e : c.items)
            files << QStringLiteral("budovy/%1.bmp").arg(QLatin1String(e.code));
    return files;
}

enum class Effect { Nothing, NewGame, Save, Load, Close, Bonus, Pause, Stats, Welcome };

// What a key can change, to compare before and after.
struct Snapshot {
    int32_t money;
    int32_t day;
    std::array<std::string, 4> news;
    bool paused;
    bool timerActive;
    size_t dialogs;
    size_t fileDialogs;
    bool stats;
    bool welcome;
    bool visible;
    QString moneyPanel;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Table& t) {
    return {t.s.money,
            t.s.day,
            t.game.news(),
            t.window.pauseButton()->isChecked(),
            t.window.tickTimer()->isActive(),
            t.dialogs.shown.size(),
            t.dialogs.requests.size(),
            t.stats.isVisible(),
            t.welcome.isVisible(),
            t.window.isVisible(),
            t.panel(1)};
}

// The tool tip windows showing, found as any program finds windows of that type.
QList<QWidget*> shownToolTips() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            shown << w;
    return shown;
}

// The one tool tip showing; none when there is none, or more than one.
QWidget* shownToolTip() {
    const QList<QWidget*> shown = shownToolTips();
    return shown.size() == 1 ? shown.front() : nullptr;
}

// What a screen reader reads of a tool tip.
QString toolTipText(QWidget* tip) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(tip);
    return read ? read->text(QAccessible::Name) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Effect)

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowAndControlsAtTheirPlaces();
    void menuFollowsTheCatalogue();
    void buildingItemShowsItsFactsOnHover();
    void itemChosenWithTheKeysShowsItsFacts();
    void menuMarksOnlyTheCheckedItems();
    void speedThumbIsSmallAndShowsThePosition();
    void textsCutShortShowWholeAsHints();
    void keys_data();
    void keys();
    void shortcutsNamedInHintsGiveTheirCommands();
    void keyPassesOnToTheFocusedControl();
    void keyRouterSeesEachPressOnce();
    void mousePresses_data();
    void mousePresses();
    void menuChoiceBuildsOnThePressedLot();
    void menuIsBuiltAtItsFirstUse();
    void deleteInTheOpenLotMenuDemolishes_data();
    void deleteInTheOpenLotMenuDemolishes();
    void menuChoiceCancelledKeepsTheCheckMark();
    void townStripPressChangesNothing();
    void pauseTogglesTimerAndSpeedControlsTogether();
    void newGameWhilePausedRunsAtTheSpeedSet();
    void speedLabelAndPeriod_data();
    void speedLabelAndPeriod();
    void newsListKeepsFourLines();
    void closing_data();
    void closing();
    void ticksWaitWhileADialogIsOpen();
    void statisticsAndWelcomeWindows();
    void unattachedWindowsDoNothing();
    void fileDialogsRememberTheLastName();
    void dialogsBelongToTheTopmostWindow();
    void qtMessageBoxesSpeakCzech_data();
    void qtMessageBoxesSpeakCzech();
    void qtFileDialogSettings();
    void activeWindowAndDecimalSeparator();
    void brokenPicture_data();
    void brokenPicture();
    void bitmapCheckAcceptsWhatQtWrites_data();
    void pictureReasonNamesTheFolderProblem();
    void bitmapCheckAcceptsWhatQtWrites();
    void picturesDecodedOnceAndShared();
    void storedPictures();
    void picturesAreHeldInTheFormTheScreenDraws();

private:
    void writePictures();
    QTemporaryDir dir_;
    QString oldDir_;
};

void MainWindowTest::writePictures() {
    int seed = 0;
    for (const QString& file : allPictureFiles())
        QVERIFY(lotImage(++seed).save(dir_.filePath(file), "BMP"));
}

void MainWindowTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("budovy")));
    writePictures();
    oldDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void MainWindowTest::cleanupTestCase() {
    QDir::setCurrent(oldDir_);
}

void MainWindowTest::init() {
    // A test that spoilt a picture must not spoil the next one.
    writePictures();
}

void MainWindowTest::windowAndControlsAtTheirPlaces() {
    Table t;
    MainWindow& w = t.window;
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Valdorin Linux version"));
    QCOMPARE(w.toolTip(), QStringLiteral("Valdorin Linux version"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(w.size(), QSize(80, 60));

    const struct {
        const char* name;
        QRect rect;
    } places[] = {
        {"statobr", {0, 40, 1300, 60}},    {"travadole", {0, 900, 1300, 21}},
        {"nova", {0, 2, 47, 51}},          {"Uloz", {47, 2, 47, 51}},
        {"Nacti", {94, 2, 47, 51}},        {"Staty", {149, 2, 47, 51}},
        {"pauza", {204, 2, 47, 51}},       {"Konec", {385, 2, 47, 51}},
        {"rychlostl", {251, 2, 134, 51}},  {"rychlostp", {252, 28, 125, 16}},
        {"posta", {440, 2, 849, 55}},      {"ToolButton1", {432, 2, 818, 51}},
        {"lot_0_1", {0, 100, 100, 100}},   {"lot_12_8", {1200, 800, 100, 100}},
        {"lot_5_3", {500, 300, 100, 100}},
    };
    const auto atTheirPlaces = [&] {
        for (const auto& p : places) {
            auto* child = w.findChild<QWidget*>(QLatin1String(p.name));
            QVERIFY2(child, p.name);
            QCOMPARE(child->geometry(), p.rect);
        }
    };
    atTheirPlaces();
    QCOMPARE(w.findChildren<LotImage*>().size(), kLotCount);
    QCOMPARE(w.speedLabel()->font().pixelSize(), 16);
    QCOMPARE(w.font().pixelSize(), 11);
    QCOMPARE(w.font().family(), QStringLiteral("DejaVu Sans"));

    const struct {
        const char* button;
        const char* hint;
    } hints[] = {
        {"nova", "Začne novou hru (Ctrl+N)"},
        {"Uloz", "Uloží hru po pozdější spuštění (Ctrl+S)"},
        {"Nacti", "Otevře dříve uloženou hru (Ctrl+O)"},
        {"Staty", "Zobrazí podrobné statistiky vašeho předměstí (Ctrl+F)"},
        {"pauza", "Pozastaví nebo znovuspustí pozastavenou hru (Pause)"},
        {"Konec", "Ukončí hru (Ctrl+Q)"},
    };
    for (const auto& h : hints)
        QCOMPARE(w.toolButton(h.button)->toolTip(), QString::fromUtf8(h.hint));
    QVERIFY(w.pauseButton()->isCheckable());
    QCOMPARE(w.townStrip()->toolTip(), QString::fromUtf8("Město"));
    QCOMPARE(w.speedLabel()->toolTip(), QString::fromUtf8("Nastavte rychlost běhu času"));

    QScrollBar* bar = w.speedBar();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 8);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 2);

    // The status bar: four panels of 300, a hand cursor and its hint, docked at the bottom.
    StatusBar* status = w.statusBar();
    QCOMPARE(status->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(status->toolTip(),
             QString::fromUtf8("Klikněte pro zobrazení podrobnějších statistik"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(status->panel(i)->geometry().x(), 300 * i);
    w.show();
    w.enlargeForPlay();
    QCOMPARE(w.frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w.size(), MainWindow::kDesignClient);
    QCOMPARE(status->geometry().bottom(), w.height() - 1);
    QCOMPARE(status->width(), w.width());
    // Shown at 80 × 60 the content was scaled down; at the playing size it is as designed again.
    QCOMPARE(w.contentScale(), 1.0);
    atTheirPlaces();
    QCOMPARE(w.speedLabel()->font().pixelSize(), 16);
    QCOMPARE(w.font().pixelSize(), 11);

    // Before the first tick: the credits, the thanks and two empty lines, under the new game.
    const auto credits = initialNews();
    QCOMPARE(w.newsList()->line(0), kNewGame);
    QCOMPARE(w.newsList()->line(1), QString::fromStdString(credits[0]));
    QCOMPARE(w.newsList()->line(2), QString::fromStdString(credits[1]));
    QCOMPARE(t.panel(0), QStringLiteral("Datum"));
    QCOMPARE(t.panel(1), QStringLiteral("Peníze: "));
    QCOMPARE(t.panel(3), QStringLiteral("Popularita:"));
    QCOMPARE(w.lot(3, 2)->toolTip(), QString::fromStdString(t.lot(3, 2).hint));
}

void MainWindowTest::menuFollowsTheCatalogue() {
    Table t;
    const QList<QAction*> top = t.window.lotMenu()->actions();
    QCOMPARE(top.size(), 8);
    const auto cats = categories();
    for (int c = 0; c < kCategoryCount; ++c) {
        QCOMPARE(top[c]->text(), QString::fromUtf8(cats[c].caption));
        QCOMPARE(top[c]->objectName(), QLatin1String(cats[c].component));
        QVERIFY(!top[c]->icon().isNull());
        const QList<QAction*> items = top[c]->menu()->actions();
        QCOMPARE(items.size(), static_cast<qsizetype>(cats[c].items.size()));
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i], t.window.buildingAction(c, i));
            QCOMPARE(items[i]->text(), QString::fromUtf8(cats[c].items[i].caption));
            // The hint: the building's name, then what the building does.
            QCOMPARE(items[i]->toolTip(), QString::fromStdString(buildingHint(cats[c].items[i])));
            QCOMPARE(items[i]->toolTip().section('\n', 0, 0),
                     QString::fromUtf8(cats[c].items[i].name));
            QVERIFY(items[i]->isCheckable());
            QVERIFY(!items[i]->isChecked());
        }
    }
    QCOMPARE(top[7], t.window.demolishAction());
    QCOMPARE(top[7]->text(), QStringLiteral("Z&bourat\tDel"));
    QVERIFY(top[7]->shortcut().isEmpty());
    QVERIFY(t.window.lotMenu()->toolTipsVisible());
}

void MainWindowTest::buildingItemShowsItsFactsOnHover() {
    Table t;
    struct Case {
        int category, item;
        const char* facts; // the second line of the hint
    } cases[] = {
        {0, 0, "Cena 30 mil. Kč · 24 bytů · 1 pracovní místo · −1 tis. Kč denně"},
        {1, 0, "Cena 110 mil. Kč · 72 pracovních míst · −16 tis. Kč denně"},
        {6, 2, "Cena 850 mil. Kč · 207 pracovních míst · +126 tis. Kč denně"},
    };
    // Tool tips of a look of their own, which the hint takes.
    const QPalette tipPalette = QToolTip::palette();
    const QFont tipFont = QToolTip::font();
    const auto restore = qScopeGuard([&] {
        QToolTip::setPalette(tipPalette);
        QToolTip::setFont(tipFont);
    });
    QPalette ownPalette = tipPalette;
    ownPalette.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    QToolTip::setPalette(ownPalette);
    QFont ownFont = tipFont;
    ownFont.setPixelSize(17);
    QToolTip::setFont(ownFont);
    for (const Case& c : cases) {
        QMenu* sub = t.window.lotMenu()->actions()[c.category]->menu();
        sub->popup(QPoint(10, 10));
        QAction* action = t.window.buildingAction(c.category, c.item);
        const QPoint at = sub->actionGeometry(action).center();
        QHelpEvent event(QEvent::ToolTip, at, sub->mapToGlobal(at));
        QApplication::sendEvent(sub, &event);
        QVERIFY(shownToolTip());
        QCOMPARE(toolTipText(shownToolTip()), action->toolTip());
        QCOMPARE(toolTipText(shownToolTip()).section('\n', 1, 1), QString::fromUtf8(c.facts));
        QVERIFY(!QToolTip::isVisible()); // one hint, not a second one under the pointer
        // It looks as the tool tips do.
        QCOMPARE(shownToolTip()->palette().color(QPalette::ToolTipBase), QColor(1, 2, 3));
        QCOMPARE(shownToolTip()->font(), ownFont);
        sub->close();
        QVERIFY(!shownToolTip());
    }

    // The hint lies beside the menu, level with its item, and covers none of the items: on the
    // right where the screen has room, on the left at the screen's right edge.
    const QRect screen = t.window.screen()->availableGeometry();
    QMenu* sub = t.window.lotMenu()->actions()[0]->menu();
    QAction* action = t.window.buildingAction(0, 1);
    for (const QPoint place :
         {QPoint(screen.left() + 10, screen.top() + 10),
          QPoint(screen.right() - sub->sizeHint().width(), screen.top() + 10)}) {
        sub->popup(place);
        const QRect item = sub->actionGeometry(action);
        QHelpEvent event(QEvent::ToolTip, item.center(), sub->mapToGlobal(item.center()));
        QApplication::sendEvent(sub, &event);
        QWidget* tip = shownToolTip();
        QVERIFY(tip);
        const QRect hint = tip->frameGeometry();
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        QVERIFY2(!hint.intersects(sub->frameGeometry()),
                 qPrintable(text(hint) + " over the menu " + text(sub->frameGeometry())));
        QVERIFY(screen.contains(hint));
        QCOMPARE(hint.top(), sub->mapToGlobal(item.topLeft()).y());
        // It stays while the pointer moves on its item, and goes when it leaves the item.
        QTest::mouseMove(sub, item.center() + QPoint(2, 0));
        QCOMPARE(shownToolTip(), tip);
        QTest::mouseMove(sub, QPoint(item.center().x(), item.bottom() + item.height() / 2));
        QTRY_VERIFY(!shownToolTip());
        sub->close();
    }
}

// The item chosen with the arrow keys shows what the pointer's rest would, beside the menu
// level with the item, as a tool tip that a screen reader reads; the hint goes with the menu.
void MainWindowTest::itemChosenWithTheKeysShowsItsFacts() {
    Table t;
    QMenu* top = t.window.lotMenu();
    QWidget* tip = nullptr;
    const auto shownTip = [&tip] { return tip = shownToolTip(); };
    top->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(top));
    const struct {
        Qt::Key key;
        int category, item; // item -1: the category's own entry in the lot menu
    } steps[] = {
        {Qt::Key_Down, 0, -1}, {Qt::Key_Down, 1, -1}, {Qt::Key_Right, 1, 0},
        {Qt::Key_Down, 1, 1},  {Qt::Key_Up, 1, 0},    {Qt::Key_Left, 1, -1},
    };
    for (const auto& step : steps) {
        QMenu* menu = step.item < 0 ? top : top->actions()[step.category]->menu();
        // Keys go to the open menu that is last, which a key may have just opened.
        QVERIFY(QApplication::activePopupWidget());
        QTest::keyPress(QApplication::activePopupWidget(), step.key);
        QTest::keyRelease(QApplication::activePopupWidget(), step.key);
        QTRY_VERIFY(menu->isVisible());
        QAction* chosen = step.item < 0 ? top->actions()[step.category]
                                        : t.window.buildingAction(step.category, step.item);
        QCOMPARE(menu->activeAction(), chosen);
        QVERIFY2(shownTip(), qPrintable(chosen->text()));
        QCOMPARE(toolTipText(tip), chosen->toolTip());
        const QRect item = menu->actionGeometry(chosen);
        QCOMPARE(tip->frameGeometry().top(), menu->mapToGlobal(item.topLeft()).y());
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        // Beside the menu where the screen has room for it on one side.
        const QRect screen = menu->screen()->availableGeometry();
        const QRect hint = tip->frameGeometry(), box = menu->frameGeometry();
        if (screen.right() - box.right() >= hint.width() ||
            box.left() - screen.left() >= hint.width())
            QVERIFY2(!hint.intersects(box), qPrintable(chosen->text() + ": " + text(hint) +
                                                       " over the menu " + text(box)));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(tip);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::ToolTip);
        QCOMPARE(read->text(QAccessible::Name), chosen->toolTip());
    }
    top->close();
    QTRY_VERIFY(shownToolTips().isEmpty());
}

// Only a checked building item shows a mark; the others are drawn as items that cannot be
// checked, their captions in the same place.
void MainWindowTest::menuMarksOnlyTheCheckedItems() {
    Table t;
    QMenu* sub = t.window.lotMenu()->actions()[0]->menu();
    const auto draw = [&](QStyleOptionMenuItem::CheckType type, QStyle::State checked) {
        QStyleOptionMenuItem option;
        option.initFrom(sub);
        option.rect = QRect(0, 0, 200, 24);
        option.text = QString::fromUtf8("Rodinné domky");
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = type;
        option.menuHasCheckableItems = true;
        option.maxIconWidth = 16;
        option.state |= checked;
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        sub->style()->drawControl(QStyle::CE_MenuItem, &option, &p, sub);
        return image;
    };
    const QImage plain = draw(QStyleOptionMenuItem::NotCheckable, {});
    QCOMPARE(draw(QStyleOptionMenuItem::NonExclusive, QStyle::State_Off), plain);
    QVERIFY(draw(QStyleOptionMenuItem::NonExclusive, QStyle::State_On) != plain);
    // Every menu of buildings draws so.
    for (QAction* category : t.window.lotMenu()->actions())
        if (category->menu())
            QCOMPARE(category->menu()->style(), sub->style());
}

// The speed thumb is small, in the highlight colour, and moves with the position.
void MainWindowTest::speedThumbIsSmallAndShowsThePosition() {
    Table t;
    t.window.resize(MainWindow::kDesignClient);
    QScrollBar* bar = t.window.speedBar();
    QCOMPARE(bar->size(), QSize(125, 16));
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    int lastCentre = -1;
    for (int position = 0; position <= kTopSpeed; ++position) {
        bar->setValue(position);
        const QImage image = bar->grab().toImage();
        if (qEnvironmentVariableIsSet("VALDORIN_DUMP"))
            image.save(QStringLiteral("/tmp/x/speed%1.png").arg(position));
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, image.height() / 2) == highlight) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        QVERIFY2(right >= left, qPrintable(QStringLiteral("position %1").arg(position)));
        QVERIFY(right - left + 1 <= bar->height() * 5 / 4);
        const int centre = (left + right) / 2;
        QVERIFY(centre > lastCentre);
        lastCentre = centre;
    }
}

// In a small window a status text or news line too long for its room is cut, and resting the
// pointer on it shows it whole; a text that fits shows no such hint.
void MainWindowTest::textsCutShortShowWholeAsHints() {
    Table t;
    t.window.show();
    t.window.resize(scaledSize(MainWindow::kDesignClient, MainWindow::kMinScale));
    const QString longText = QString::fromUtf8(
        "Datum: 31 / 1999   (52. týden roku) a ještě mnohem delší text, který se nevejde");
    const auto hintOn = [](QWidget* w, QPoint at) {
        QToolTip::hideText(); // after a short while
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(the last hint stays)");
        QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QLabel* panel = t.window.statusBar()->panel(0);
    t.window.showStatus(0, longText.toStdString());
    QCOMPARE(hintOn(panel, panel->rect().center()), longText);
    t.window.showStatus(0, "Datum");
    QVERIFY(!hintOn(panel, panel->rect().center()).contains(QLatin1String("Datum")));

    NewsList* news = t.window.newsList();
    const QString longNews = longText + longText;
    t.window.showNews({longNews.toStdString(), "Krátká zpráva", "", ""});
    QCOMPARE(hintOn(news->viewport(), news->lineRect(0).center()), longNews);
    QCOMPARE(hintOn(news->viewport(), news->lineRect(1).center()), QString());
    QToolTip::hideText();
}

void MainWindowTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<Effect>("effect");
    const auto none = Qt::KeyboardModifiers();
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        Effect effect;
    } rows[] = {
        {"Ctrl+N", Qt::Key_N, ctrl, Effect::NewGame},
        {"Ctrl+Meta+N", Qt::Key_N, ctrl | Qt::MetaModifier, Effect::NewGame},
        {"Ctrl+Shift+N", Qt::Key_N, ctrl | shift, Effect::NewGame},
        {"Ctrl+Alt+N", Qt::Key_N, ctrl | alt, Effect::NewGame},
        {"N", Qt::Key_N, none, Effect::Nothing},
        {"Shift+N", Qt::Key_N, shift, Effect::Nothing},
        {"Ctrl+O", Qt::Key_O, ctrl, Effect::Load},
        {"Alt+O", Qt::Key_O, alt, Effect::Nothing},
        {"Ctrl+S", Qt::Key_S, ctrl, Effect::Save},
        {"Ctrl+Shift+S", Qt::Key_S, ctrl | shift, Effect::Save},
        {"S", Qt::Key_S, none, Effect::Nothing},
        {"Ctrl+Q", Qt::Key_Q, ctrl, Effect::Close},
        {"Ctrl+Alt+Shift+Q", Qt::Key_Q, ctrl | alt | shift, Effect::Close},
        {"Q", Qt::Key_Q, none, Effect::Nothing},
        {"Ctrl+Shift+C", Qt::Key_C, ctrl | shift, Effect::Bonus},
        {"Ctrl+Alt+Shift+C", Qt::Key_C, ctrl | alt | shift, Effect::Bonus},
        {"Ctrl+C", Qt::Key_C, ctrl, Effect::Nothing},
        {"Shift+C", Qt::Key_C, shift, Effect::Nothing},
        {"Pause", Qt::Key_Pause, none, Effect::Pause},
        {"Shift+Pause", Qt::Key_Pause, shift, Effect::Pause},
        {"Ctrl+Alt+Pause", Qt::Key_Pause, ctrl | alt, Effect::Pause},
        {"F", Qt::Key_F, none, Effect::Stats},
        {"Shift+F", Qt::Key_F, shift, Effect::Stats},
        {"Ctrl+F", Qt::Key_F, ctrl, Effect::Stats},
        {"Ctrl+Alt+Shift+F", Qt::Key_F, ctrl | alt | shift, Effect::Stats},
        {"I", Qt::Key_I, none, Effect::Welcome},
        {"Alt+I", Qt::Key_I, alt, Effect::Welcome},
        {"Delete", Qt::Key_Delete, none, Effect::Nothing},
        {"Escape", Qt::Key_Escape, none, Effect::Nothing},
        {"Enter", Qt::Key_Return, none, Effect::Nothing},
        {"F1", Qt::Key_F1, none, Effect::Nothing},
        {"A", Qt::Key_A, none, Effect::Nothing},
    };
    for (const auto& r : rows)
        for (const char* target : {"window", "posta", "rychlostp", "pauza", "lot_6_4"}) {
            // Enter and Delete on the lot under the cursor are the grid's own keys.
            const bool gridKey = r.key == Qt::Key_Return || r.key == Qt::Key_Delete;
            if (gridKey && std::strncmp(target, "lot", 3) == 0)
                continue;
            QTest::addRow("%s on %s", r.name, target) << r.key << r.mods << r.effect;
        }
}

void MainWindowTest::keys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(Effect, effect);
    Table t;
    QVERIFY(t.showActive());
    // One building stands, so that New asks first; the answer No starts the new game at once.
    t.dice.push(std::vector<int32_t>(64, 1));
    t.build(2, 2, 0, 0);
    t.game.postNews("older");
    t.s.money = 5;
    t.s.day = 10; // a day that tells nothing when the statistics' showing ticks
    QWidget* target = t.window.findChild<QWidget*>(
        QString::fromLatin1(QTest::currentDataTag()).section(QLatin1String(" on "), 1));
    if (!target)
        target = &t.window;
    target->setFocus();
    KeyCounter counter;
    target->installEventFilter(&counter);
    t.dice.push(std::vector<int32_t>(kLotCount, 0));
    t.dialogs.answers = {Answer::No};
    const Snapshot before = snapshot(t);
    const int refreshesBefore = t.refreshes;

    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);

    Snapshot expected = before;
    switch (effect) {
    case Effect::Nothing:
        break;
    case Effect::NewGame:
        expected.money = 1'000'000;
        expected.day = 0;
        expected.news = {kNewGame.toStdString(), before.news[0], before.news[1], before.news[2]};
        expected.dialogs += 1; // the offer to save
        break;
    case Effect::Save:
        expected.fileDialogs += 1; // cancelled
        break;
    case Effect::Load:
        expected.dialogs += 1;     // the offer to save, answered No
        expected.fileDialogs += 1; // cancelled
        break;
    case Effect::Close:
        expected.dialogs += 1; // the offer to save, answered No
        expected.visible = false;
        expected.timerActive = false;
        break;
    case Effect::Bonus:
        expected.money += 1000;
        expected.dialogs += 1;
        QCOMPARE(t.dialogs.shown.back().type, DialogType::Information);
        QCOMPARE(t.dialogs.shown.back().text,
                 QString::fromUtf8("Vaše předměstí získalo mimořádnou dotaci. Neptejte se jak."));
        break;
    case Effect::Pause:
        expected.paused = !before.paused;
        expected.timerActive = !before.timerActive;
        break;
    case Effect::Stats:
        // Showing the statistics runs one tick that keeps the day (and refreshes them); what
        // the tick does to the money is the model's.
        expected.stats = true;
        expected.money = t.s.money;
        expected.moneyPanel = t.panel(1);
        QCOMPARE(t.refreshes, refreshesBefore + 1);
        break;
    case Effect::Welcome:
        expected.welcome = true;
        break;
    }
    const Snapshot after = snapshot(t);
    QCOMPARE(after.money, expected.money);
    QCOMPARE(after.news, expected.news);
    QCOMPARE(after.paused, expected.paused);
    QCOMPARE(after.timerActive, expected.timerActive);
    QCOMPARE(after.dialogs, expected.dialogs);
    QCOMPARE(after.fileDialogs, expected.fileDialogs);
    QCOMPARE(after.stats, expected.stats);
    QCOMPARE(after.welcome, expected.welcome);
    QCOMPARE(after.visible, expected.visible);
    QCOMPARE(after.moneyPanel, expected.moneyPanel); // shown at the next tick, not before
    QVERIFY(after == expected);
    // The keys of the window's actions (Ctrl with a letter, Pause: no control takes them) end
    // at the action; every other key is seen by the game first, then still delivered to the
    // control that has the focus. The modifier keys themselves always are.
    const bool action = effect == Effect::NewGame || effect == Effect::Save ||
                        effect == Effect::Load || effect == Effect::Close ||
                        effect == Effect::Bonus || effect == Effect::Pause;
    const int modifierPresses =
        int(mods.testFlag(Qt::ShiftModifier)) + int(mods.testFlag(Qt::ControlModifier)) +
        int(mods.testFlag(Qt::AltModifier)) + int(mods.testFlag(Qt::MetaModifier));
    QCOMPARE(counter.presses, modifierPresses + (action ? 0 : 1));
}

void MainWindowTest::shortcutsNamedInHintsGiveTheirCommands() {
    Table t;
    // The shortcut a hint names, pressed as written, gives the command of its row: through the
    // window's action, or as a key the window sees.
    QList<QKeySequence> taken;
    for (const KeyCommandRow& row : keyCommands()) {
        const QKeySequence named(QString::fromLatin1(row.shortcut));
        if (row.path == KeyPath::Shortcut) {
            const auto* action = t.window.findChild<QAction*>(QString::fromLatin1(row.shortcut));
            QVERIFY2(action, row.shortcut);
            QVERIFY2(t.window.actions().contains(action), row.shortcut);
            QVERIFY2(action->shortcuts().contains(named), row.shortcut);
            QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
            // Two actions with one shortcut would both stay silent.
            for (const QKeySequence& sequence : action->shortcuts()) {
                QVERIFY2(!taken.contains(sequence), qPrintable(sequence.toString()));
                taken.push_back(sequence);
            }
            QCOMPARE(keyCommand(row.qtKey, {}), std::nullopt);
        } else {
            const Qt::KeyboardModifiers held = named[0].keyboardModifiers();
            const Modifiers m{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                              held.testFlag(Qt::AltModifier)};
            QCOMPARE(keyCommand(named[0].key(), m), std::optional<KeyCommand>(row.command));
        }
        if (row.hint)
            QVERIFY(commandHint(row.command)
                        .endsWith(QStringLiteral("(%1)").arg(QString::fromLatin1(row.shortcut))));
    }
    // Ctrl+C alone is no command: the bonus wants Shift too.
    QVERIFY(!taken.contains(QKeySequence(QStringLiteral("Ctrl+C"))));
    QVERIFY(taken.contains(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+C"))));
}

void MainWindowTest::keyPassesOnToTheFocusedControl() {
    Table t;
    QVERIFY(t.showActive());
    NewsList* news = t.window.newsList();
    news->setFocus();
    news->selectLine(0);
    QTest::keyClick(news, Qt::Key_Down);
    QCOMPARE(news->currentLine(), 1);
    // Pause on any control of the window is one press of the window's action.
    QTest::keyClick(t.window.speedBar(), Qt::Key_Pause);
    QVERIFY(t.game.paused());
    QTest::keyClick(t.window.newsList(), Qt::Key_Pause);
    QVERIFY(!t.game.paused());
    // Two presses in a row on the same control are two presses.
    QTest::keyClick(&t.window, Qt::Key_Pause);
    QTest::keyClick(&t.window, Qt::Key_Pause);
    QVERIFY(!t.game.paused());
    // Keys typed into another window of the program are not the main window's, not even in one
    // that belongs to it (as the statistics window does).
    for (const Qt::WindowType type : {Qt::Window, Qt::Tool}) {
        QWidget other(type == Qt::Tool ? &t.window : nullptr, type);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_Pause);
        QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&other, Qt::Key_F);
        QVERIFY(!t.game.paused());
        QVERIFY(t.dialogs.requests.empty());
        QVERIFY(!t.stats.isVisible());
    }
}

// The router hands each press to its handlers once, at the widget that first had it, however far
// it travels on to the parents; a press after a release is a new one, even one that carries the
// same key and time (a press sent by a program) to a parent of the last receiver.
void MainWindowTest::keyRouterSeesEachPressOnce() {
    enum class Step { PressChild, PressParent, Release, PressChildWaitingForARelease };
    // A control that keeps the keys it is given, so that its presses end there.
    struct KeyTaker : QWidget {
        using QWidget::QWidget;
        void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    };
    const struct {
        const char* name;
        bool childKeepsKeys;
        std::vector<Step> steps;
        int handled;
    } cases[] = {
        {"one press travelling to the parent", false, {Step::PressChild}, 1},
        {"press kept by the child, then one on the parent",
         true,
         {Step::PressChild, Step::Release, Step::PressParent},
         2},
        {"press travelling to the parent, then one on the parent",
         false,
         {Step::PressChild, Step::Release, Step::PressParent},
         2},
        {"two presses on the child", false, {Step::PressChild, Step::Release, Step::PressChild}, 2},
        {"a handler that waits while a key is released",
         false,
         {Step::PressChildWaitingForARelease},
         1},
        {"after a handler that waited, a new press on the parent",
         true,
         {Step::PressChildWaitingForARelease, Step::Release, Step::PressParent},
         2},
    };
    for (const auto& c : cases) {
        QWidget parent;
        QWidget* child = c.childKeepsKeys ? new KeyTaker(&parent) : new QWidget(&parent);
        KeyRouter keys;
        std::vector<QWidget*> receivers;
        bool wait = false;
        const auto send = [](QWidget* to, QEvent::Type type) {
            QKeyEvent event(type, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
            event.setTimestamp(42);
            QApplication::sendEvent(to, &event);
        };
        keys.add([&](QWidget* receiver, QKeyEvent*) {
            receivers.push_back(receiver);
            if (std::exchange(wait, false))
                send(child, QEvent::KeyRelease); // as a dialog's key, released meanwhile
            return false;
        });
        for (const Step step : c.steps) {
            switch (step) {
            case Step::PressChild:
                send(child, QEvent::KeyPress);
                break;
            case Step::PressParent:
                send(&parent, QEvent::KeyPress);
                break;
            case Step::Release:
                send(child, QEvent::KeyRelease);
                break;
            case Step::PressChildWaitingForARelease:
                wait = true;
                send(child, QEvent::KeyPress);
                break;
            }
        }
        QVERIFY2(int(receivers.size()) == c.handled, c.name);
        QVERIFY2(receivers.front() == child, c.name);
    }
    // A handler that takes the press ends it: neither the next handler nor a widget sees it.
    QWidget parent;
    auto* child = new QWidget(&parent);
    KeyCounter counter;
    child->installEventFilter(&counter);
    KeyRouter keys;
    int later = 0;
    keys.add([](QWidget*, QKeyEvent*) { return true; });
    keys.add([&](QWidget*, QKeyEvent*) { return bool(++later); });
    QTest::keyClick(child, Qt::Key_F);
    QCOMPARE(later, 0);
    QCOMPARE(counter.presses, 0);
}

void MainWindowTest::mousePresses_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<bool>("builtBefore");
    QTest::addColumn<QString>("tagAfter");
    QTest::addColumn<QString>("pictureAfter");
    QTest::addColumn<int>("questions");
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("plain, empty") << Qt::KeyboardModifiers() << false << "be"
                                  << "b1" << 0;
    QTest::newRow("Ctrl, empty") << ctrl << false << "a11A"
                                 << "a11" << 0;
    QTest::newRow("Shift, empty") << shift << false << "a12A"
                                  << "a12" << 0;
    QTest::newRow("Alt, empty") << alt << false << "be"
                                << "b1" << 0;
    // Family houses, then the question to rebuild them as an apartment house (answered OK).
    QTest::newRow("Ctrl+Shift, empty") << (ctrl | shift) << false << "a12A"
                                       << "a12" << 1;
    // Built and pulled down at once.
    QTest::newRow("Ctrl+Alt, empty") << (ctrl | alt) << false << "bb"
                                     << "b0" << 0;
    QTest::newRow("Shift+Alt, empty") << (shift | alt) << false << "bb"
                                      << "b0" << 0;
    QTest::newRow("Alt, built") << alt << true << "bb"
                                << "b0" << 0;
    QTest::newRow("plain, built") << Qt::KeyboardModifiers() << true << "a41A"
                                  << "a41" << 0;
    QTest::newRow("Ctrl, built") << ctrl << true << "a11A"
                                 << "a11" << 1;
}

void MainWindowTest::mousePresses() {
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, builtBefore);
    QFETCH(QString, tagAfter);
    QFETCH(QString, pictureAfter);
    QFETCH(int, questions);
    Table t;
    t.dice.push(std::vector<int32_t>(64, 1));
    t.build(0, 1, 0, 0); // housing, so that anything may be built
    if (builtBefore)
        t.build(4, 6, 3, 0); // a park
    t.game.press({0, 1}, {});
    t.dialogs.answers = {Answer::Ok};
    const size_t dialogsBefore = t.dialogs.shown.size();

    QTest::mousePress(t.window.lot(4, 6), Qt::LeftButton, mods, QPoint(50, 50));

    QCOMPARE(t.s.selCol, 4);
    QCOMPARE(t.s.selRow, 6);
    QVERIFY2(QString::fromStdString(t.lot(4, 6).tag).startsWith(tagAfter), t.lot(4, 6).tag.c_str());
    const QString shown = QString::fromStdString(t.window.lot(4, 6)->pictureFile());
    QCOMPARE(shown, QStringLiteral("budovy/%1.bmp").arg(pictureAfter));
    QVERIFY(!t.window.lot(4, 6)->showsPlaceholder());
    QCOMPARE(t.window.lot(4, 6)->toolTip(), QString::fromStdString(t.lot(4, 6).hint));
    QCOMPARE(int(t.dialogs.shown.size() - dialogsBefore), questions);
    QVERIFY(!t.window.lotMenu()->isVisible()); // only the right button opens the menu
}

void MainWindowTest::menuChoiceBuildsOnThePressedLot() {
    Table t;
    QVERIFY(t.showActive());
    t.dice.push(std::vector<int32_t>(64, 1));
    QTest::mousePress(t.window.lot(7, 5), Qt::RightButton, {}, QPoint(30, 40));
    QCOMPARE(t.s.selCol, 7);
    QCOMPARE(t.s.selRow, 5);
    QTRY_VERIFY(t.window.lotMenu()->isVisible());
    // A random event moves the selection while the menu is open.
    t.s.selCol = 1;
    t.s.selRow = 1;
    t.window.buildingAction(0, 0)->trigger();
    t.window.lotMenu()->close();
    QCOMPARE(t.lot(7, 5).tag.substr(0, 4), "a11A");
    QCOMPARE(t.lot(1, 1).tag.substr(0, 2), "be");
    QVERIFY(t.window.buildingAction(0, 0)->isChecked());
    QCOMPARE(t.window.lot(7, 5)->pictureFile(), "budovy/a11.bmp");

    // The demolish item, confirmed, pulls down the pressed lot and clears the mark.
    QTest::mousePress(t.window.lot(7, 5), Qt::RightButton, {}, QPoint(5, 5));
    t.dialogs.answers = {Answer::Ok};
    t.window.demolishAction()->trigger();
    t.window.lotMenu()->close();
    QCOMPARE(t.lot(7, 5).tag.substr(0, 2), "bb");
    QCOMPARE(t.dialogs.shown.back().text,
             QString::fromUtf8("Opravdu si přejete tuto budovu zbourat?"));
    QVERIFY(!t.window.buildingAction(0, 0)->isChecked());
}

void MainWindowTest::menuIsBuiltAtItsFirstUse() {
    Table t;
    t.dice.push(std::vector<int32_t>(64, 1));
    t.session.build({7, 5}, Building{0, 0});
    QCOMPARE(t.lot(7, 5).tag.substr(0, 4), "a11A");
    QVERIFY(!t.window.findChild<QMenu*>()); // nothing has wanted it yet
    // What it was told meanwhile is there once it is built.
    QMenu* menu = t.window.lotMenu();
    QVERIFY(menu);
    QCOMPARE(t.window.findChild<QMenu*>(QStringLiteral("pravymenu")), menu);
    QVERIFY(t.window.buildingAction(0, 0)->isChecked());
    QVERIFY(!t.window.buildingAction(0, 1)->isChecked());
    QVERIFY(!menu->actions().value(0)->icon().isNull());
    QVERIFY(!t.window.demolishAction()->icon().isNull());
    QCOMPARE(menu->font(), t.window.font());
    QCOMPARE(t.window.lotMenu(), menu); // built once
}

void MainWindowTest::deleteInTheOpenLotMenuDemolishes_data() {
    QTest::addColumn<bool>("inSubmenu"); // Del pressed in the open "Obytné budovy" submenu
    QTest::addColumn<int>("answer");     // to the demolish question
    QTest::addColumn<bool>("demolished");
    QTest::newRow("menu, OK") << false << int(Answer::Ok) << true;
    QTest::newRow("menu, Cancel") << false << int(Answer::Cancel) << false;
    QTest::newRow("submenu, OK") << true << int(Answer::Ok) << true;
}

void MainWindowTest::deleteInTheOpenLotMenuDemolishes() {
    QFETCH(bool, inSubmenu);
    QFETCH(int, answer);
    QFETCH(bool, demolished);
    Table t;
    QVERIFY(t.showActive());
    t.dice.push(std::vector<int32_t>(64, 1));
    t.build(2, 2, 0, 0);
    t.build(4, 4, 0, 0);
    // With the menu closed Del does nothing, although a built lot is selected.
    QTest::keyClick(&t.window, Qt::Key_Delete);
    QVERIFY(t.dialogs.shown.empty());
    QCOMPARE(t.lot(4, 4).tag.substr(0, 3), "a11");

    QMenu* menu = t.window.lotMenu();
    QTest::mousePress(t.window.lot(2, 2), Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(menu->isVisible());
    QMenu* target = menu;
    if (inSubmenu) {
        QTest::keyClick(menu, Qt::Key_Down);  // "Obytné budovy"
        QTest::keyClick(menu, Qt::Key_Right); // opens its submenu
        target = menu->findChild<QMenu*>(QStringLiteral("obytne"));
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
    }
    // A random event moves the selection while the menu is open: the menu's lot still counts.
    t.s.selCol = 4;
    t.s.selRow = 4;
    t.dialogs.answers = {Answer(answer)};
    QTest::keyClick(target, Qt::Key_Delete);

    QCOMPARE(t.dialogs.shown.size(), size_t{1});
    QCOMPARE(t.dialogs.shown[0].text, QString::fromUtf8("Opravdu si přejete tuto budovu zbourat?"));
    QCOMPARE(t.dialogs.shown[0].buttons, Buttons::OkCancel);
    QCOMPARE(t.lot(2, 2).tag.substr(0, 2), demolished ? "bb" : "a1");
    QCOMPARE(t.lot(4, 4).tag.substr(0, 3), "a11");
    QVERIFY(!menu->isVisible());
    QVERIFY(!target->isVisible());
}

void MainWindowTest::menuChoiceCancelledKeepsTheCheckMark() {
    Table t;
    t.dice.push(std::vector<int32_t>(64, 1));
    t.build(3, 3, 0, 0);
    QAction* houses = t.window.buildingAction(0, 0);
    QVERIFY(houses->isChecked());
    QTest::mousePress(t.window.lot(3, 3), Qt::RightButton, {}, QPoint(5, 5));
    t.dialogs.answers = {Answer::Cancel};
    houses->trigger(); // Qt unchecks a checked item by itself
    t.window.lotMenu()->close();
    QVERIFY(houses->isChecked());
    // A refused type leaves no mark of its own.
    t.dialogs.answers = {Answer::Ok};
    QTest::mousePress(t.window.lot(3, 3), Qt::RightButton, {}, QPoint(5, 5));
    t.window.buildingAction(0, 2)->trigger(); // rebuilt as a pensioners' home
    t.window.lotMenu()->close();
    QVERIFY(!houses->isChecked());
    QVERIFY(t.window.buildingAction(0, 2)->isChecked());
}

void MainWindowTest::townStripPressChangesNothing() {
    Table t;
    t.game.press({4, 4}, {});
    const GameState before = t.s;
    QTest::mousePress(t.window.townStrip(), Qt::LeftButton, Qt::ControlModifier, QPoint(250, 30));
    QTest::mousePress(t.window.townStrip(), Qt::RightButton, {}, QPoint(250, 30));
    QCOMPARE(t.s.selCol, 4);
    QCOMPARE(t.s.selRow, 4);
    QCOMPARE(t.s.money, before.money);
    QCOMPARE(t.game.countEmptyLots(), kLotCount);
    QVERIFY(!t.window.lotMenu()->isVisible());
    QVERIFY(t.dialogs.shown.empty());
}

void MainWindowTest::pauseTogglesTimerAndSpeedControlsTogether() {
    Table t;
    MainWindow& w = t.window;
    QVERIFY(w.tickTimer()->isActive());
    for (int press = 1; press <= 4; ++press) {
        QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
        const bool down = press % 2 == 1;
        QCOMPARE(w.pauseButton()->isChecked(), down);
        QCOMPARE(t.game.paused(), down);
        QCOMPARE(w.tickTimer()->isActive(), !down);
        QCOMPARE(w.speedBar()->isEnabled(), !down);
        QCOMPARE(w.speedLabel()->isEnabled(), !down);
        QCOMPARE(w.tickTimer()->interval(), 1000);
    }
}

void MainWindowTest::newGameWhilePausedRunsAtTheSpeedSet() {
    Table t;
    t.window.speedBar()->setValue(5);
    QTest::mouseClick(t.window.pauseButton(), Qt::LeftButton);
    QVERIFY(!t.window.tickTimer()->isActive());
    t.newGame();
    QVERIFY(!t.window.pauseButton()->isChecked());
    QVERIFY(t.window.tickTimer()->isActive());
    QCOMPARE(t.window.tickTimer()->interval(), 125);
    QCOMPARE(t.window.speedBar()->value(), 5);
    QVERIFY(t.window.speedBar()->isEnabled());
}

void MainWindowTest::speedLabelAndPeriod_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("period");
    const int periods[] = {1000, 729, 512, 343, 216, 125, 64, 27, 8};
    for (int p = 0; p <= 8; ++p)
        QTest::addRow("%d", p) << p << periods[p];
}

void MainWindowTest::speedLabelAndPeriod() {
    QFETCH(int, position);
    QFETCH(int, period);
    Table t;
    t.window.speedBar()->setValue(8 - position); // from elsewhere, so that every row moves
    t.window.speedBar()->setValue(position);
    QCOMPARE(t.s.speedLevel, position);
    QCOMPARE(t.window.tickTimer()->interval(), period);
    QVERIFY(t.window.tickTimer()->isActive());
    QCOMPARE(t.window.speedLabel()->text(), QStringLiteral("Rychlost hry (%1)").arg(position + 1));
}

void MainWindowTest::newsListKeepsFourLines() {
    Table t;
    for (int i = 1; i <= 6; ++i)
        t.game.postNews(std::string("L").append(std::to_string(i)));
    NewsList* news = t.window.newsList();
    const char* expected[] = {"L6", "L5", "L4", "L3"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(news->line(i), QLatin1String(expected[i]));
    // All four are in sight: the list needs no scrolling.
    QVERIFY(news->rect().contains(news->lineRect(3)));
    // A long line is kept to 255 characters, as the game keeps it.
    t.game.postNews(std::string(300, 'x'));
    QCOMPARE(news->line(0).size(), 255);
    QCOMPARE(news->line(1), QLatin1String("L6"));
}

void MainWindowTest::closing_data() {
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("answers"); // the offer, then the file dialog (0 = cancel)
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::newRow("nothing built, close box") << false << "close" << QList<int>{} << true << 0;
    QTest::newRow("nothing built, Konec") << false << "Konec" << QList<int>{} << true << 0;
    QTest::newRow("nothing built, Ctrl+Q") << false << "ctrlq" << QList<int>{} << true << 0;
    QTest::newRow("built, No") << true << "close" << QList<int>{int(Answer::No)} << true << 1;
    QTest::newRow("built, closed question")
        << true << "Konec" << QList<int>{int(Answer::Closed)} << true << 1;
    QTest::newRow("built, Yes, save cancelled")
        << true << "ctrlq" << QList<int>{int(Answer::Yes), 0} << true << 1;
    QTest::newRow("built, Yes, saved") << true << "close" << QList<int>{int(Answer::Yes), 1} << true
                                       << 2; // and "Hra úspěšně uložena!"
    QTest::newRow("built, Yes, save fails")
        << true << "close" << QList<int>{int(Answer::Yes), 2} << false << 2; // and the error
}

void MainWindowTest::closing() {
    QFETCH(bool, building);
    QFETCH(QString, how);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QFETCH(int, questions);
    Table t;
    QVERIFY(t.showActive());
    t.stats.show();
    if (building) {
        t.dice.push(std::vector<int32_t>(64, 1));
        t.build(5, 5, 0, 1);
    }
    if (!answers.isEmpty())
        t.dialogs.answers = {Answer(answers[0])};
    if (answers.size() > 1) {
        const QString files[] = {QString(), QDir::current().filePath(QStringLiteral("saved.kdr")),
                                 QDir::current().filePath(QStringLiteral("none/saved.kdr"))};
        if (answers[1] == 0)
            t.dialogs.files = {std::nullopt};
        else
            t.dialogs.files = {files[answers[1]]};
    }
    if (how == QLatin1String("close"))
        t.window.close();
    else if (how == QLatin1String("Konec"))
        QTest::mouseClick(t.window.toolButton("Konec"), Qt::LeftButton);
    else
        QTest::keyClick(&t.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(!t.window.isVisible(), closes);
    QCOMPARE(int(t.dialogs.shown.size()), questions);
    if (questions > 0) {
        QCOMPARE(t.dialogs.shown[0].type, DialogType::Warning);
        QCOMPARE(t.dialogs.shown[0].buttons, Buttons::YesNo);
        QCOMPARE(t.dialogs.shown[0].text,
                 QString::fromUtf8(
                     "Pozor! Máte rozehranou hru. Přejete si ji před ukončením hry uložit?"));
    }
    // Closing ends the program: the timer stops and the other windows go too.
    QCOMPARE(t.window.tickTimer()->isActive(), !closes);
    QCOMPARE(t.stats.isVisible(), !closes);
}

void MainWindowTest::ticksWaitWhileADialogIsOpen() {
    Table t;
    QVERIFY(t.showActive());
    t.window.speedBar()->setValue(8);
    QTRY_VERIFY(t.s.day >= 3);
    int dayInDialog = -1;
    int dayAfterWait = -1;
    t.dialogs.during = [&] {
        dayInDialog = t.s.day;
        QTest::qWait(120); // fifteen periods of the timer, which keeps firing meanwhile
        dayAfterWait = t.s.day;
    };
    const int32_t money = t.s.money;
    QTest::keyClick(&t.window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(t.dialogs.shown.size(), size_t{1});
    QCOMPARE(dayAfterWait, dayInDialog);
    QCOMPARE(t.s.money, money + 1000);
    t.dialogs.during = nullptr;
    const int32_t dayAfterDialog = t.s.day;
    QTRY_VERIFY(t.s.day >= dayAfterDialog + 3);
}

void MainWindowTest::statisticsAndWelcomeWindows() {
    Table t;
    QVERIFY(t.showActive());
    int shows = 0;
    struct ShowCounter : QObject {
        int* shows;
        explicit ShowCounter(int* s) : shows(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show)
                ++*shows;
            return false;
        }
    } counter(&shows);
    t.stats.installEventFilter(&counter);

    QTest::mouseClick(t.window.statusBar()->panel(2), Qt::LeftButton);
    QVERIFY(t.stats.isVisible());
    QCOMPARE(shows, 1);
    QTest::mouseClick(t.window.toolButton("Staty"), Qt::LeftButton);
    QTest::keyClick(&t.window, Qt::Key_F);
    QCOMPARE(shows, 1); // already visible: only brought to the front

    // While it is visible every tick refreshes it.
    const int refreshes = t.refreshes;
    t.game.runTick(true);
    QCOMPARE(t.refreshes, refreshes + 1);
    t.stats.hide();
    t.game.runTick(true);
    QCOMPARE(t.refreshes, refreshes + 1);

    // A load moves the savings slider.
    const QString file = QDir::current().filePath(QStringLiteral("savings.kdr"));
    t.game.setSavingsLevel(-2);
    t.dialogs.files = {file, file};
    QTest::keyClick(&t.window, Qt::Key_S, Qt::ControlModifier);
    t.game.setSavingsLevel(1);
    t.dice.push(std::vector<int32_t>(kLotCount, 0)); // the empty lots' pictures
    QTest::keyClick(&t.window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(t.dialogs.shown.back().text, QString::fromUtf8("Hra úspěšně načtena!"));
    QCOMPARE(t.savingsShown, -2);
    QVERIFY(!t.welcome.isVisible());
    QTest::keyClick(&t.window, Qt::Key_I);
    QVERIFY(t.welcome.isVisible());
}

void MainWindowTest::unattachedWindowsDoNothing() {
    Table t(false);
    QVERIFY(t.showActive());
    QTest::keyClick(&t.window, Qt::Key_F);
    QTest::keyClick(&t.window, Qt::Key_I);
    QTest::mouseClick(t.window.statusBar(), Qt::LeftButton);
    QVERIFY(!t.view.statisticsVisible());
    t.game.runTick(true);
    QCOMPARE(t.refreshes, 0);
    QVERIFY(t.window.isVisible());
}

void MainWindowTest::fileDialogsRememberTheLastName() {
    Table t;
    const QString home = QDir::homePath();
    // Each dialog opens in the folder of the last file saved or loaded, with its own last name.
    const struct {
        bool save;
        std::optional<QString> chosen; // nullopt: cancelled
        QString start;
    } steps[] = {
        {false, std::nullopt, home},
        {true, QStringLiteral("/tmp/a/moje.kdr"), QDir(home).filePath(QStringLiteral("Hra"))},
        {true, std::nullopt, QStringLiteral("/tmp/a/moje.kdr")},
        {false, QStringLiteral("/tmp/b/stara.kdr"), QStringLiteral("/tmp/a")},
        {true, std::nullopt, QStringLiteral("/tmp/b/moje.kdr")},
        {false, std::nullopt, QStringLiteral("/tmp/b/stara.kdr")},
        {true, QStringLiteral("/tmp/c/nova.kdr"), QStringLiteral("/tmp/b/moje.kdr")},
        {false, std::nullopt, QStringLiteral("/tmp/c/stara.kdr")},
    };
    for (const auto& step : steps) {
        t.dialogs.files = {step.chosen};
        const auto got = step.save ? t.game.saveFileDialog() : t.game.openFileDialog();
        QCOMPARE(got.has_value(), step.chosen.has_value());
        if (got)
            QCOMPARE(QString::fromStdString(*got), *step.chosen);
        const FileDialogRequest& q = t.dialogs.requests.back();
        QCOMPARE(q.save, step.save);
        QCOMPARE(q.start, step.start);
        QCOMPARE(q.title, QString::fromUtf8(step.save ? "Valdorin - Uložení hry"
                                                      : "Valdorin - Načetní uložené hry"));
        QCOMPARE(q.filter,
                 QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)"));
        QCOMPARE(q.defaultSuffix, QStringLiteral("kdr"));
    }
    QCOMPARE(t.dialogs.requests.size(), std::size(steps));
}

void MainWindowTest::dialogsBelongToTheTopmostWindow() {
    Table t;
    QVERIFY(t.showActive());
    // The welcome window stays on top: while it shows, the game's boxes belong to it, so that
    // they open above it and not hidden behind it.
    t.welcome.show();
    t.game.dialog(DialogType::Error, "over the welcome", Buttons::Ok);
    t.game.openFileDialog();
    t.welcome.hide();
    t.game.dialog(DialogType::Information, "over the main window", Buttons::Ok);
    t.game.saveFileDialog();
    QCOMPARE(t.dialogs.shown.size(), size_t{2});
    QCOMPARE(t.dialogs.shown[0].parent, &t.welcome);
    QCOMPARE(t.dialogs.shown[1].parent, &t.window);
    QCOMPARE(t.dialogs.parents, (std::vector<QWidget*>{&t.welcome, &t.window}));
}

void MainWindowTest::qtMessageBoxesSpeakCzech_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("how"); // a button text, "escape" or "close"
    QTest::addColumn<int>("answer");
    const QStringList yesNo{QStringLiteral("Ano"), QStringLiteral("Ne")};
    const QStringList okCancel{QStringLiteral("OK"), QString::fromUtf8("Zrušit")};
    const QStringList ok{QStringLiteral("OK")};
    const int warning = int(DialogType::Warning);
    const int error = int(DialogType::Error);
    const int info = int(DialogType::Information);
    QTest::newRow("Yes") << warning << int(Buttons::YesNo) << QString::fromUtf8("Varování") << yesNo
                         << "Ano" << int(Answer::Yes);
    QTest::newRow("No") << info << int(Buttons::YesNo) << "Informace" << yesNo << "Ne"
                        << int(Answer::No);
    QTest::newRow("Yes/No, Escape")
        << warning << int(Buttons::YesNo) << QString::fromUtf8("Varování") << yesNo << "escape"
        << int(Answer::Closed);
    QTest::newRow("Yes/No, close box")
        << warning << int(Buttons::YesNo) << QString::fromUtf8("Varování") << yesNo << "close"
        << int(Answer::Closed);
    QTest::newRow("OK") << warning << int(Buttons::OkCancel) << QString::fromUtf8("Varování")
                        << okCancel << "OK" << int(Answer::Ok);
    QTest::newRow("Cancel") << warning << int(Buttons::OkCancel) << QString::fromUtf8("Varování")
                            << okCancel << QString::fromUtf8("Zrušit") << int(Answer::Cancel);
    QTest::newRow("OK/Cancel, close box")
        << warning << int(Buttons::OkCancel) << QString::fromUtf8("Varování") << okCancel << "close"
        << int(Answer::Closed);
    QTest::newRow("error") << error << int(Buttons::Ok) << "Chyba" << ok << "OK" << int(Answer::Ok);
}

void MainWindowTest::qtMessageBoxesSpeakCzech() {
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QtDialogProvider dialogs;
    QString seenCaption;
    QStringList seenTexts;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenCaption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seenTexts << b->text();
        if (how == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            box->close();
        else
            for (QAbstractButton* b : box->buttons())
                if (b->text() == how)
                    b->click();
        if (box->isVisible())
            box->done(-1); // never leave the test waiting
    });
    const Answer got =
        dialogs.message(nullptr, DialogType(type), QStringLiteral("Text"), Buttons(buttons));
    QCOMPARE(seenCaption, caption);
    seenTexts.sort();
    texts.sort();
    QCOMPARE(seenTexts, texts);
    QCOMPARE(int(got), answer);
}

void MainWindowTest::qtFileDialogSettings() {
    QtDialogProvider dialogs;
    FileDialogRequest request;
    request.save = true;
    request.title = QString::fromUtf8("Valdorin - Uložení hry");
    request.filter = QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)");
    request.defaultSuffix = QStringLiteral("kdr");
    request.start = QDir::current().filePath(QStringLiteral("Hra"));
    QFileDialog* seen = nullptr;
    QString title, suffix, filter;
    bool saving = false, confirms = false;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        title = seen->windowTitle();
        suffix = seen->defaultSuffix();
        filter = seen->selectedNameFilter();
        saving = seen->acceptMode() == QFileDialog::AcceptSave;
        confirms = !seen->testOption(QFileDialog::DontConfirmOverwrite);
        seen->reject();
    });
    QCOMPARE(dialogs.file(nullptr, request), std::nullopt);
    QVERIFY(seen);
    QCOMPARE(title, request.title);
    QCOMPARE(suffix, QStringLiteral("kdr"));
    QCOMPARE(filter, QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr)"));
    QVERIFY(saving);
    QVERIFY(confirms);
}

void MainWindowTest::activeWindowAndDecimalSeparator() {
    Table t;
    QCOMPARE(QString::fromStdString(t.view.decimalSeparator()), QLocale::system().decimalPoint());
    QVERIFY(t.showActive());
    QVERIFY(t.view.mainWindowActive());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!t.view.mainWindowActive());
}

void MainWindowTest::brokenPicture_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QByteArray good;
    {
        QFile f(dir_.filePath(QStringLiteral("budovy/a11.bmp")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    QTest::newRow("missing") << QByteArray() << QString::fromUtf8("neexistuje");
    QTest::newRow("truncated") << good.left(good.size() / 2) << QString::fromUtf8("zkrácený");
    QTest::newRow("one byte short") << good.left(good.size() - 1) << QString::fromUtf8("zkrácený");
    QTest::newRow("header only") << good.left(20) << QString::fromUtf8("zkrácený");
    QTest::newRow("not a bitmap") << QByteArray("GIF89a, and not a bitmap at all")
                                  << QString::fromUtf8("není to obrázek BMP");
    QByteArray zeroWidth = good;
    zeroWidth[18] = zeroWidth[19] = zeroWidth[20] = zeroWidth[21] = 0;
    QTest::newRow("no width") << zeroWidth << QString::fromUtf8("rozměry");
}

void MainWindowTest::brokenPicture() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = QStringLiteral("budovy/a11.bmp");
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Table t;
    QVERIFY(!t.view.pictureAvailable("budovy/a11.bmp"));
    QVERIFY(t.view.pictureAvailable("budovy/a12.bmp"));
    QVERIFY(t.dialogs.shown.empty()); // asking shows nothing
    t.dice.push(std::vector<int32_t>(64, 1));
    const int32_t money = t.s.money;
    t.build(1, 1, 0, 0);
    // The build went through whole; the lot shows a plain placeholder.
    QCOMPARE(t.lot(1, 1).tag.substr(0, 4), "a11A");
    QCOMPARE(t.s.housing, 24);
    QVERIFY(t.s.money < money);
    QVERIFY(t.window.lot(1, 1)->showsPlaceholder());
    QCOMPARE(t.window.lot(1, 1)->toolTip(), QString::fromUtf8("rodiné domy"));
    // One error box, once the command is over, naming the file.
    QVERIFY(t.dialogs.shown.empty());
    QTRY_COMPARE(t.dialogs.shown.size(), size_t{1});
    QCOMPARE(t.dialogs.shown[0].type, DialogType::Error);
    QCOMPARE(t.dialogs.shown[0].buttons, Buttons::Ok);
    QVERIFY2(t.dialogs.shown[0].text.contains(QStringLiteral("budovy/a11.bmp")),
             qPrintable(t.dialogs.shown[0].text));
    QVERIFY2(t.dialogs.shown[0].text.contains(reason), qPrintable(t.dialogs.shown[0].text));
    // The same file again: no second box.
    t.build(2, 1, 0, 0);
    QTest::qWait(20);
    QCOMPARE(t.dialogs.shown.size(), size_t{1});
    QVERIFY(t.window.lot(2, 1)->showsPlaceholder());
    // Once the file is put right, the next lot shows it.
    writePictures();
    t.build(3, 1, 0, 0);
    QVERIFY(!t.window.lot(3, 1)->showsPlaceholder());
}

void MainWindowTest::bitmapCheckAcceptsWhatQtWrites_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("1 bit") << int(QImage::Format_Mono);
    QTest::newRow("8 bits") << int(QImage::Format_Indexed8);
    QTest::newRow("24 bits") << int(QImage::Format_RGB888);
    QTest::newRow("32 bits") << int(QImage::Format_ARGB32);
}

void MainWindowTest::bitmapCheckAcceptsWhatQtWrites() {
    QFETCH(int, format);
    const QString path = dir_.filePath(QStringLiteral("odd.bmp"));
    QImage image = lotImage(3).convertToFormat(QImage::Format(format));
    QVERIFY(image.copy(0, 0, 37, 13).save(path, "BMP")); // rows that need padding
    QVERIFY2(checkBitmap(path).ok(), qPrintable(checkBitmap(path).reason));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() - 1));
    QVERIFY(!checkBitmap(path).ok());
}

// A picture that cannot be read says why: the folder missing, no folder, or no permission.
void MainWindowTest::pictureReasonNamesTheFolderProblem() {
    const QDir scratch(dir_.path());
    QVERIFY(scratch.mkpath(QStringLiteral("zamceno")));
    QVERIFY(lotImage(1).save(dir_.filePath(QStringLiteral("zamceno/b0.bmp")), "BMP"));
    QVERIFY(scratch.mkpath(QStringLiteral("slozka.bmp")));
    QFile file(dir_.filePath(QStringLiteral("soubor")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* path;
        const char* reason;
    } rows[] = {
        {"chybi/b0.bmp", "složka neexistuje"},
        {"budovy/b99.bmp", "soubor neexistuje"},
        {"soubor/b0.bmp", "část cesty není složka"},
        {"slozka.bmp", "pod tímto jménem je složka, ne soubor"},
        {"zamceno/b0.bmp", "přístup byl odepřen"},
    };
    QVERIFY(QFile::setPermissions(dir_.filePath(QStringLiteral("zamceno")), {}));
    // Root reads any folder: the check runs as nobody in file permissions (this thread only),
    // who may enter the scratch folder for it.
    const auto ownOnly = QFile::permissions(dir_.path());
    QVERIFY(QFile::setPermissions(dir_.path(), ownOnly | QFile::ReadGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::ExeOther));
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    QStringList found;
    for (const auto& row : rows)
        found << checkBitmap(dir_.filePath(QString::fromUtf8(row.path))).reason;
    if (root)
        ::setfsuid(0);
    QVERIFY(QFile::setPermissions(dir_.path(), ownOnly));
    QVERIFY(QFile::setPermissions(dir_.filePath(QStringLiteral("zamceno")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (size_t i = 0; i < std::size(rows); ++i)
        QCOMPARE(found[int(i)], QString::fromUtf8(rows[i].reason));
}

void MainWindowTest::picturesDecodedOnceAndShared() {
    Table t;
    // With every draw 0, all 104 empty lots show b1, decoded once.
    QCOMPARE(t.window.pictures().decodedCount(), size_t{1});
    const qint64 key = t.window.lot(0, 1)->pixmap().cacheKey();
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            QCOMPARE(t.window.lot(col, row)->pixmap().cacheKey(), key);
    t.dice.push(std::vector<int32_t>(64, 1));
    t.build(0, 1, 0, 0);
    t.build(1, 1, 0, 0);
    QCOMPARE(t.window.lot(0, 1)->pixmap().cacheKey(), t.window.lot(1, 1)->pixmap().cacheKey());
    QCOMPARE(t.window.pictures().decodedCount(), size_t{2});
}

// The tool bar, the lot menu and the strips show the pictures stored with the window, the icons
// with their @2x twins.
// A picture is held in the form of the window's backing store (drawn as a plain copy, without a
// conversion at every frame), or with its transparency, and draws, unscaled and smoothly
// scaled, exactly as Qt's own form of it.
void MainWindowTest::picturesAreHeldInTheFormTheScreenDraws() {
    QWidget window;
    window.resize(40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    QVERIFY(store);
    const QImage::Format screenForm = store->format();

    QImage rgb(37, 23, QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            rgb.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x * y) % 256));
    QImage opaqueArgb = rgb.convertToFormat(QImage::Format_ARGB32); // as a PNG stored as RGBA
    QImage seeThrough = opaqueArgb;
    seeThrough.setPixel(5, 5, qRgba(10, 20, 30, 128));
    QImage indexed(11, 7, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(1, 2, 3)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, uint((x + y) % 3));
    const struct {
        const char* name;
        QImage image;
        bool transparent;
    } cases[] = {{"24-bit bitmap", rgb, false},
                 {"opaque with alpha channel", opaqueArgb, false},
                 {"transparent pixel", seeThrough, true},
                 {"palette", indexed, false}};
    const auto drawn = [](const QPixmap& pixmap, QSize size) {
        QImage canvas(size, QImage::Format_RGB32);
        canvas.fill(Qt::darkGreen);
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, pixmap);
        painter.end();
        return canvas;
    };
    for (const auto& c : cases) {
        const QPixmap usual = QPixmap::fromImage(c.image.convertToFormat(QImage::Format_ARGB32));
        const QPixmap held = screenPixmap(c.image);
        QVERIFY2(held.hasAlpha() == c.transparent, c.name);
        if (!c.transparent)
            QVERIFY2(held.toImage().format() == screenForm, c.name);
        QVERIFY2(drawn(held, c.image.size()) == drawn(usual, c.image.size()), c.name);
        for (const QSize size : {QSize(25, 16), QSize(60, 41), QSize(111, 69)}) {
            const QPixmap scaledUsual =
                usual.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QPixmap scaledHeld = QPixmap::fromImage(
                held.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            QVERIFY2(drawn(scaledHeld, size) == drawn(scaledUsual, size), c.name);
        }
    }
    QVERIFY(screenPixmap(QImage()).isNull());
}

void MainWindowTest::storedPictures() {
    Table t;
    // The pixels only: an "@2x" file is read with the pixel ratio 2, which the icons set aside.
    const auto pixels = [](QImage image) {
        image.setDevicePixelRatio(1);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto stored = [&](const QString& name) {
        return pixels(QImage(QStringLiteral(":/main/") + name));
    };
    const auto shown = [&](const QPixmap& pixmap) { return pixels(pixmap.toImage()); };
    const auto checkIcon = [&](QIcon icon, const QString& name, int size) {
        const QString twin =
            QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        // Qt's own icon of both pictures, as each size and mode must look.
        QIcon both(QPixmap::fromImage(stored(name)));
        both.addPixmap(QPixmap::fromImage(stored(twin)));
        const QSize design(size, size);
        // At the designed size the twin is not decoded.
        QCOMPARE(shown(icon.pixmap(design)), stored(name));
        QCOMPARE(shown(icon.pixmap(design, QIcon::Disabled)),
                 shown(both.pixmap(design, QIcon::Disabled)));
        QCOMPARE(icon.availableSizes(), QList<QSize>({design}));
        // Drawn at twice the pixels (a HiDPI screen), or larger (a scaled window), it is.
        QImage hidpi(design * 2, QImage::Format_ARGB32_Premultiplied);
        hidpi.setDevicePixelRatio(2);
        hidpi.fill(Qt::transparent);
        QPainter painter(&hidpi);
        icon.paint(&painter, QRect(QPoint(), design));
        painter.end();
        QCOMPARE(pixels(hidpi), stored(twin));
        QCOMPARE(icon.availableSizes(), QList<QSize>({design, design * 2}));
        for (const QSize larger : {design * 3 / 2, design * 2})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                QCOMPARE(shown(icon.pixmap(larger, mode)), shown(both.pixmap(larger, mode)));
    };
    const struct {
        const char* button;
        int picture;
    } buttons[] = {{"nova", 0},  {"Uloz", 1},  {"Nacti", 2},
                   {"Staty", 3}, {"pauza", 4}, {"Konec", 6}};
    for (const auto& b : buttons)
        checkIcon(t.window.toolButton(b.button)->icon(),
                  QStringLiteral("toolbar%1.png").arg(b.picture), 40);
    const QList<QAction*> top = t.window.lotMenu()->actions();
    const auto cats = categories();
    for (int c = 0; c < kCategoryCount; ++c)
        checkIcon(top[c]->icon(), QStringLiteral("menu%1.png").arg(cats[c].icon), 16);
    checkIcon(t.window.demolishAction()->icon(),
              QStringLiteral("menu%1.png").arg(kDemolishItem.icon), 16);
    QCOMPARE(shown(t.window.townStrip()->pixmap()), stored(QStringLiteral("town.png")));
    QCOMPARE(shown(t.window.findChild<QLabel*>(QStringLiteral("travadole"))->pixmap()),
             stored(QStringLiteral("grass.png")));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
