// The program on one virtual screen, named by VALDORIN_TEST_SCREEN (one process per screen, since
// the platform reads its screens once): every window opens inside the available area, every
// control can be seen and reached, nothing overlaps, and a press on a lot selects that lot.
#include "model/building_facts.h"
#include "model/statistics.h"
#include "tests/support/frames.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/app/startup.h"
#include "ui/fit/design_layout.h"
#include "ui/fit/elided_label.h"
#include "ui/fit/screen_fit.h"
#include "ui/main/dialogs.h"
#include "ui/main/news_list.h"
#include "ui/stats/key_value_table.h"
#include "ui/stats/savings_captions.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

enum class Place { AsDesigned, CentredAsDesigned, CentredSmaller };

struct Screen {
    const char* name;
    // In device pixels. The offscreen platform's screens have no panels: a screen whose top is
    // below 0 stands for one with a panel of that height along its top.
    QRect geometry;
    int deviceScale; // QT_SCALE_FACTOR
    Place main;      // only AsDesigned or smaller (at the area's top-left corner)
    Place stats;     // only AsDesigned or smaller (moved inside)
    Place welcome;
    // When not empty, the primary screen, and the one above is a second screen that holds the
    // mouse pointer: the windows open there.
    QRect primary = {};
};

const Screen kScreens[] = {
    {"1024x600",
     {0, 0, 1024, 600},
     1,
     Place::CentredSmaller,
     Place::CentredSmaller,
     Place::CentredSmaller},
    {"1280x720",
     {0, 0, 1280, 720},
     1,
     Place::CentredSmaller,
     Place::CentredSmaller,
     Place::CentredAsDesigned},
    {"1366x768-panel",
     {0, 32, 1366, 736},
     1,
     Place::CentredSmaller,
     Place::CentredSmaller,
     Place::CentredAsDesigned},
    {"1920x1080", {0, 0, 1920, 1080}, 1, Place::AsDesigned, Place::AsDesigned, Place::AsDesigned},
    {"1920x1200", {0, 0, 1920, 1200}, 1, Place::AsDesigned, Place::AsDesigned, Place::AsDesigned},
    {"1366x768-panel-pointer-on-second",
     {1920, 32, 1366, 736},
     1,
     Place::CentredSmaller,
     Place::CentredSmaller,
     Place::CentredAsDesigned,
     {0, 0, 1920, 1080}},
    {"2560x1440", {0, 0, 2560, 1440}, 1, Place::AsDesigned, Place::AsDesigned, Place::AsDesigned},
    {"3840x2160", {0, 0, 3840, 2160}, 1, Place::AsDesigned, Place::AsDesigned, Place::AsDesigned},
    // Device scale 2: 1280 × 720 logical pixels with twice as many on the screen.
    {"2560x1440-scale2",
     {0, 0, 2560, 1440},
     2,
     Place::CentredSmaller,
     Place::CentredSmaller,
     Place::CentredAsDesigned},
    {"3840x2160-scale2",
     {0, 0, 3840, 2160},
     2,
     Place::AsDesigned,
     Place::AsDesigned,
     Place::AsDesigned},
};

const Screen* screenNamed(const QByteArray& name) {
    for (const Screen& s : kScreens)
        if (name == s.name)
            return &s;
    return nullptr;
}

QRect onScreen(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

struct Control {
    QString name;
    QRect rect; // on the screen
};

Control control(const QWidget* w) {
    return {w->objectName(), onScreen(w)};
}

Control named(const QWidget* window, const char* name) {
    const auto* w = window->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        return {QLatin1String(name) + QStringLiteral(" (missing)"), QRect()};
    return control(w);
}

QString text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Mean difference per channel between two pictures of the same size.
double difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Whole: a text no wider than the room its label gives it.
QString cutLabel(const QLabel* label) {
    const int room =
        label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    return width <= room ? QString()
                         : QStringLiteral("%1: \"%2\" %3 wide in %4")
                               .arg(label->objectName(), label->text())
                               .arg(width)
                               .arg(room);
}

} // namespace

class ScreenTest : public QObject {
    Q_OBJECT
public:
    explicit ScreenTest(const Screen& screen) : screen_(screen) {}

private slots:
    void init();
    void cleanup();
    void theScreenIsTheOneAsked();
    void welcomeWindowFitsTheScreen();
    void mainWindowFitsTheScreen();
    void aPressOnALotSelectsIt();
    void maximisedMainWindowKeepsTheLastRowFree();
    void fullScreenKeyTogglesAndScalesUp();
    void statisticsWindowFitsTheScreen();
    void everyTextIsLegibleAndWhole();
    void smallestWindowsKeepTheirTextsWhole();
    void mainWindowTextsReadWhole();
    void statisticsTextsReadWhole();
    void savingsCaptionsReadWholeAndApart();
    void fileDialogShowsItsColumnsWhole_data();
    void fileDialogShowsItsColumnsWhole();
    void suburbLiesInTheMiddle_data();
    void suburbLiesInTheMiddle();
    void newsLineShowsTheAccentsOverCapitals();
    void graphHoverReadsTheBarUnderThePointer();
    void lotPicturesAreDrawnFromTheFileThatSuitsTheScale();
    void stripsAreDrawnFromThePictureThatSuitsTheScale();

private:
    QRect area() const {
        const QRect& g = screen_.geometry;
        const int d = screen_.deviceScale;
        return QRect(g.x() / d, g.y() / d, g.width() / d, g.height() / d);
    }
    void enterOnTheWelcome() {
        QTest::keyClick(s_->welcome->findChild<QPushButton*>("hraj"), Qt::Key_Return);
        QVERIFY(testing::framesDrawn(*s_->view));
    }
    // Every control lies inside the window's client area and the screen's available area, and
    // no two of them overlap.
    void checkControls(const QWidget* window, const std::vector<Control>& controls);
    // The window's frame fills the available area in the direction that limits its scale.
    void checkFillsTheArea(const QWidget* window, const QSize& design, double scale);
    // The main window's design fills its client area, up or down, the shape kept.
    void checkDesignFillsTheWindow(const MainWindow& w);
    // Each caption under the savings slider whole, apart from the others and from "Kompromis",
    // under its own position.
    void checkSavingsCaptions(const StatsWindow* w);
    // Every text of the window is at least the smallest legible size, and every box that
    // shows a line of text is at least the line's height.
    void checkTexts(const QWidget* window);
    // The game's widest status texts and speed label, each whole in its room.
    void checkMainTextsWhole(MainWindow& w);
    // Every one-line label of the window shows its whole text in its room.
    void checkLabelsWhole(const QWidget* window);

    const Screen& screen_;
    testing::ScriptedDialogs dialogs_;
    SystemRandom random_{7};
    std::unique_ptr<Startup> s_;
};

void ScreenTest::init() {
    if (!screen_.primary.isEmpty())
        QCursor::setPos(area().center());
    random_.setFixedClock(true);
    s_ = std::make_unique<Startup>();
    startUp(*s_, random_, &dialogs_);
    completeStartUp(*s_);
}

void ScreenTest::cleanup() {
    s_.reset();
}

void ScreenTest::checkControls(const QWidget* window, const std::vector<Control>& controls) {
    const QRect client = onScreen(window);
    for (const Control& c : controls) {
        QVERIFY2(!c.rect.isEmpty(), qPrintable(c.name));
        QVERIFY2(client.contains(c.rect),
                 qPrintable(c.name + " " + text(c.rect) + " outside the window " + text(client)));
        QVERIFY2(area().contains(c.rect),
                 qPrintable(c.name + " " + text(c.rect) + " outside the screen " + text(area())));
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i].rect.intersects(controls[j].rect),
                     qPrintable(controls[i].name + " " + text(controls[i].rect) + " overlaps " +
                                controls[j].name + " " + text(controls[j].rect)));
}

void ScreenTest::checkFillsTheArea(const QWidget* window, const QSize& design, double scale) {
    const QRect frame = window->frameGeometry();
    const QSize frameSize = frame.size() - window->size();
    // The window's size is rounded to whole pixels, and its scale follows the size.
    const double expected = fitScale(design, area().size() - frameSize);
    QVERIFY2(std::abs(scale - expected) < 1.0 / design.height(),
             qPrintable(QStringLiteral("scale %1, expected %2").arg(scale).arg(expected)));
    QVERIFY(scale < 1.0);
    QVERIFY2(frame.width() == area().width() || frame.height() == area().height(),
             qPrintable(text(frame) + " in " + text(area())));
}

void ScreenTest::theScreenIsTheOneAsked() {
    const QScreen* screen = pointerScreen();
    QCOMPARE(screen->availableGeometry(), area());
    QCOMPARE(screen->devicePixelRatio(), qreal(screen_.deviceScale));
    QCOMPARE(QGuiApplication::screens().size(), screen_.primary.isEmpty() ? 1 : 2);
    if (!screen_.primary.isEmpty()) {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), screen_.primary);
        QVERIFY(screen != QGuiApplication::primaryScreen());
    }
}

void ScreenTest::welcomeWindowFitsTheScreen() {
    WelcomeWindow* w = s_->welcome;
    QVERIFY(w->isVisible());
    const QRect frame = w->frameGeometry();
    QVERIFY2(area().contains(frame), qPrintable(text(frame)));
    const QPoint centreOffset = frame.center() - area().center();
    switch (screen_.welcome) {
    case Place::AsDesigned:
        QCOMPARE(w->contentScale(), 1.0);
        QCOMPARE(w->size(), WelcomeWindow::kDesignClient);
        QCOMPARE(frame.topLeft(), area().topLeft() + QPoint(193, 190));
        break;
    case Place::CentredAsDesigned:
        QCOMPARE(w->contentScale(), 1.0);
        QCOMPARE(w->size(), WelcomeWindow::kDesignClient);
        QVERIFY2(std::abs(centreOffset.x()) <= 1 && std::abs(centreOffset.y()) <= 1,
                 qPrintable(text(frame)));
        break;
    case Place::CentredSmaller:
        checkFillsTheArea(w, WelcomeWindow::kDesignClient, w->contentScale());
        QCOMPARE(w->size(), scaledSize(WelcomeWindow::kDesignClient, w->contentScale()));
        QVERIFY2(std::abs(centreOffset.x()) <= 1 && std::abs(centreOffset.y()) <= 1,
                 qPrintable(text(frame)));
        break;
    }
    checkControls(w, {named(w, "hraj"), named(w, "pload")});
    // The title picture reaches 2 pixels past the window's right edge, as designed.
    const QRect title = named(w, "Image1").rect;
    QVERIFY(title.bottom() < named(w, "hraj").rect.top());
    QVERIFY(title.bottom() < named(w, "pload").rect.top());
}

void ScreenTest::mainWindowFitsTheScreen() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    QVERIFY(s_->welcome->isHidden());
    const QRect frame = w.frameGeometry();
    QVERIFY2(area().contains(frame), qPrintable(text(frame)));
    QCOMPARE(frame.topLeft(), area().topLeft());
    if (screen_.main == Place::AsDesigned) {
        QCOMPARE(w.size(), MainWindow::kDesignClient);
        QCOMPARE(w.contentScale(), 1.0);
    } else {
        // Too small a screen for the design: the window takes all of it, the suburb as large
        // as the height allows.
        QCOMPARE(frame.size(), area().size());
        QVERIFY(w.contentScale() < 1.0);
        checkDesignFillsTheWindow(w);
    }

    std::vector<Control> controls;
    for (const char* name : {"nova", "Uloz", "Nacti", "Staty", "pauza", "Konec"})
        controls.push_back(control(w.toolButton(name)));
    for (const QWidget* c :
         {static_cast<QWidget*>(w.speedBar()), static_cast<QWidget*>(w.newsList()),
          static_cast<QWidget*>(w.statusBar())})
        controls.push_back(control(c));
    controls.push_back(named(&w, "travadole"));
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            controls.push_back(control(w.lot(col, row)));
    checkControls(&w, controls);
    // The town strip lies partly under the tool bar, as designed, but never under a lot.
    const QRect town = onScreen(w.townStrip());
    for (int col = 0; col < kColumns; ++col)
        QVERIFY(!town.intersects(onScreen(w.lot(col, 1))));
    for (int i = 0; i < 4; ++i)
        QVERIFY(onScreen(w.statusBar()).contains(onScreen(w.statusBar()->panel(i))));
}

void ScreenTest::aPressOnALotSelectsIt() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const QPoint centre = w.lot(col, row)->geometry().center();
            QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, centre);
            QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, centre);
            QCOMPARE(w.session().state().selCol, col);
            QCOMPARE(w.session().state().selRow, row);
        }
}

// Maximised, the window fills the available area; the status bar must not cover the last row
// of lots (or that row could never be built and the game never won).
void ScreenTest::maximisedMainWindowKeepsTheLastRowFree() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    QVERIFY(area().contains(w.frameGeometry()));
    const QRect status = onScreen(w.statusBar());
    for (int col = 0; col < kColumns; ++col) {
        const QRect lot = onScreen(w.lot(col, kRows));
        QVERIFY2(!lot.intersects(status), qPrintable(text(lot) + " under " + text(status)));
        QVERIFY(onScreen(&w).contains(lot));
    }
    const QPoint centre = w.lot(12, kRows)->geometry().center();
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(w.session().state().selRow, kRows);
    // The design fills the larger window: larger lots where there is the room for them.
    checkDesignFillsTheWindow(w);
    if (w.width() > MainWindow::kDesignClient.width() &&
        w.height() > MainWindow::kDesignClient.height())
        QVERIFY2(w.lot(0, 1)->width() > 100 && w.lot(0, 1)->height() > 100,
                 qPrintable(text(w.lot(0, 1)->geometry())));
    checkTexts(&w);
}

void ScreenTest::checkDesignFillsTheWindow(const MainWindow& w) {
    const double s = w.contentScale();
    QVERIFY(s <= fillScale(MainWindow::kDesignClient, w.size()));
    // The bars may be higher than their design (texts keep a legible size): the suburb takes
    // what they leave.
    const int toolBar = w.findChild<QWidget*>(QStringLiteral("ToolBar"))->height();
    const int grown =
        toolBar - int(std::lround(57 * s)) + w.statusBar()->height() - int(std::lround(25 * s));
    QVERIFY(grown >= 0);
    const QSize design = scaledSize(MainWindow::kDesignClient, s) + QSize(0, grown);
    // The bars grow in steps of a text line as the scale grows; between two steps a few rows
    // of pixels may stay free below the suburb.
    constexpr int kStep = 8;
    QVERIFY2(
        design.width() <= w.width() + 1 && design.height() <= w.height() + 1 &&
            (std::abs(design.width() - w.width()) <= 1 || w.height() - design.height() <= kStep),
        qPrintable(QStringLiteral("design %1x%2 in a window of %3x%4")
                       .arg(design.width())
                       .arg(design.height())
                       .arg(w.width())
                       .arg(w.height())));
    // The grid is as large as the scale makes it, and lies inside the window.
    const QRect grid = w.lot(0, 1)->geometry().united(w.lot(kColumns - 1, kRows)->geometry());
    QVERIFY(std::abs(grid.width() - 1300 * s) <= 1 && std::abs(grid.height() - 800 * s) <= 1);
    QVERIFY2(w.rect().contains(grid), qPrintable(text(grid)));
}

// F11 fills the whole screen with the game, scaled up or down; F11 again gives the window back.
void ScreenTest::fullScreenKeyTogglesAndScalesUp() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    const QRect normal = w.geometry();
    const double normalScale = w.contentScale();
    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_VERIFY(w.isFullScreen());
    QTRY_COMPARE(w.geometry(), w.screen()->geometry());
    checkDesignFillsTheWindow(w);
    if (w.width() > MainWindow::kDesignClient.width() &&
        w.height() > MainWindow::kDesignClient.height())
        QVERIFY(w.contentScale() > 1.0);
    checkTexts(&w);
    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_VERIFY(!w.isFullScreen());
    QTRY_COMPARE(w.geometry(), normal);
    QCOMPARE(w.contentScale(), normalScale);
}

void ScreenTest::checkTexts(const QWidget* window) {
    const int floor = DesignLayout::kMinTextPixels;
    const auto where = [&](const QWidget* c) {
        return window->objectName() + "/" + c->objectName() + " " + c->metaObject()->className();
    };
    for (const QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisibleTo(window))
            continue;
        const int pixels = QFontInfo(c->font()).pixelSize();
        const int line = c->fontMetrics().height();
        const auto* label = qobject_cast<const QLabel*>(c);
        const auto* button = qobject_cast<const QAbstractButton*>(c);
        if ((label && label->pixmap().isNull() && !label->text().isEmpty()) ||
            (button && !button->text().isEmpty())) {
            QVERIFY2(pixels >= floor,
                     qPrintable(where(c) + QStringLiteral(" font %1").arg(pixels)));
            // A label's box holds a whole line; a button, which centres its caption in a frame
            // of its own, at least the caption's glyphs (the welcome window's big caption has
            // no accent over a capital, and is designed a pixel lower than its line).
            const int room = label ? label->contentsRect().height() : c->height();
            const int need =
                label ? line : c->fontMetrics().tightBoundingRect(button->text()).height() + 2;
            QVERIFY2(room >= need,
                     qPrintable(where(c) +
                                QStringLiteral(" %1 high for a line of %2").arg(room).arg(line)));
        } else if (qobject_cast<const QGroupBox*>(c)) {
            QVERIFY2(pixels >= floor, qPrintable(where(c)));
        } else if (const auto* table = qobject_cast<const KeyValueTable*>(c)) {
            QVERIFY2(pixels >= floor, qPrintable(where(c)));
            QVERIFY2(table->rowHeight() >= line &&
                         table->rowsInUse() * table->rowHeight() <= table->height(),
                     qPrintable(where(c) + QStringLiteral(" rows of %1 in %2 for a line of %3")
                                               .arg(table->rowHeight())
                                               .arg(table->height())
                                               .arg(line)));
        } else if (const auto* list = qobject_cast<const NewsList*>(c)) {
            QVERIFY2(pixels >= floor, qPrintable(where(c)));
            for (int i = 0; i < NewsList::kLines; ++i) {
                const QRect item = list->lineRect(i);
                QVERIFY2(item.height() >= line && list->rect().contains(item),
                         qPrintable(where(c) + QStringLiteral(" line %1: ").arg(i) + text(item)));
            }
        }
    }
}

void ScreenTest::checkLabelsWhole(const QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // The captions lay out their own lines (checkSavingsCaptions); a wrapping label has
        // lines of its own too.
        if (label->window() != window || !label->isVisibleTo(window) || label->wordWrap() ||
            dynamic_cast<const SavingsCaptions*>(label))
            continue;
        QVERIFY2(cutLabel(label).isEmpty(),
                 qPrintable(window->objectName() + "/" + cutLabel(label)));
    }
}

void ScreenTest::everyTextIsLegibleAndWhole() {
    checkTexts(s_->welcome);
    checkLabelsWhole(s_->welcome);
    enterOnTheWelcome();
    checkTexts(&*s_->main);
    checkLabelsWhole(&*s_->main);
    QTest::keyClick(&*s_->main, Qt::Key_F);
    s_->stats->showGraph(1);
    checkTexts(s_->stats);
    checkLabelsWhole(s_->stats);
}

// The player cannot make the windows smaller than the size at which every text keeps its room.
void ScreenTest::smallestWindowsKeepTheirTextsWhole() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    // As small as the design at its smallest scale, or as wide as the status texts need.
    const QSize least = scaledSize(MainWindow::kDesignClient, MainWindow::kMinScale);
    QCOMPARE(w.minimumHeight(), least.height());
    QVERIFY(w.minimumWidth() >= least.width());
    w.resize(700, 500);
    QTRY_COMPARE(w.size(), w.minimumSize());
    checkTexts(&w);
    checkMainTextsWhole(w);
    QTest::keyClick(&w, Qt::Key_F);
    StatsWindow* stats = s_->stats;
    stats->showGraph(1);
    QCOMPARE(stats->minimumSize(), scaledSize(StatsWindow::kDesignClient, StatsWindow::kMinScale));
    stats->resize(300, 300);
    QTRY_COMPARE(stats->size(), stats->minimumSize());
    checkTexts(stats);
    // The widest date the game shows.
    stats->findChild<QLabel*>(QStringLiteral("tbld"))
        ->setText(QString::fromUtf8("Přesné datum                   31. 12. 2008"));
    checkLabelsWhole(stats);
    QCOMPARE(stats->findChild<QWidget*>(QStringLiteral("DATUM"))->geometry().right(),
             stats->findChild<QWidget*>(QStringLiteral("POPULARITA"))->geometry().right());
    checkSavingsCaptions(stats);
}

// The widest texts of the status bar, the news and the speed label in a game, each whole.
void ScreenTest::mainWindowTextsReadWhole() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    checkMainTextsWhole(w);
    // The news of a new game, and the game's longest message.
    std::array<std::string, 4> news = w.session().news();
    news[3] = "Vaše popularita je poměrně nízká, v dalším volebním období by jste nemusel být "
              "zvolen";
    w.showNews(news);
    for (int i = 0; i < NewsList::kLines; ++i)
        QVERIFY2(!w.newsList()->cutShort(i), qPrintable(w.newsList()->line(i)));
}

void ScreenTest::checkMainTextsWhole(MainWindow& w) {
    const char* const widest[][4] = {
        {"Datum: 12 / 2008   (52. týden roku)", "Peníze: -99999,9 mil. Kč (Jste zadlužen)",
         "0 Obyvatel ( obydlenost: žádné bydliště )", "Popularita: -100% ( -999 ) "},
        {"Datum: 1 / 1993   (1. týden roku)", "Peníze: 1000,0 mil. Kč",
         "99999 Obyvatel ( obydlenost: 100% )", "Popularita: 100% ( 999 ) "},
    };
    for (const auto& texts : widest) {
        for (int i = 0; i < 4; ++i) {
            w.showStatus(i, texts[i]);
            const ElidedLabel* panel = w.statusBar()->panel(i);
            QVERIFY2(!panel->elided(), qPrintable(cutLabel(panel) + " " + text(panel->geometry())));
            if (i > 0)
                QVERIFY(w.statusBar()->panel(i - 1)->geometry().right() < panel->geometry().left());
        }
    }
    w.showSpeedControls(true, "Rychlost hry (8)");
    const QLabel* speed = w.speedLabel();
    QVERIFY2(cutLabel(speed).isEmpty(), qPrintable(cutLabel(speed)));
    // Nothing on the tool bar covers it.
    const int speedRight = speed->x() + speed->fontMetrics().horizontalAdvance(speed->text());
    QVERIFY2(speedRight < w.toolButton("Konec")->x(),
             qPrintable(QStringLiteral("speed label to %1, exit button from %2")
                            .arg(speedRight)
                            .arg(w.toolButton("Konec")->x())));
}

// The widest rows of the three tables, the date, the graph's buttons and the boxes' titles.
void ScreenTest::statisticsTextsReadWhole() {
    enterOnTheWelcome();
    QTest::keyClick(&*s_->main, Qt::Key_F);
    StatsWindow* w = s_->stats;
    const struct {
        const char* table;
        int row;
        const char* text;
    } rows[] = {
        {"tblf", 0, "Hotovost=-99999999 tis. Kč"},
        {"tblf", 1, "Splátky=1052631 tis. Kč"},
        {"tblf", 2, "Ztráty=99999999 tis. Kč"},
        {"tblf", 3, "Ztráta za rok=99999999 tis. Kč"},
        {"tblf", 4, "Měsíční dotace=99999 mil. Kč"},
        {"tblo", 0, "Počet obyvatel=999999 obyvatel"},
        {"tblo", 2, "Přírustek obyvatel za rok=999999 obyvatel"},
        {"tblo", 3, "Počet pracovnívh míst=999999"},
        {"tblo", 4, "Pracovnící dojíždějí=odtud do města"},
        {"tblp", 6, "  » mladistvých=-9999"},
        {"tblp", 8, "  » důchodců=-9999"},
        {"tblp", 9, "Pokles ppularity za rok=9999"},
        {"tblp", 9, "Vzrůst ppularity za rok=9999"},
    };
    for (const auto& r : rows) {
        auto* table = w->findChild<KeyValueTable*>(QLatin1String(r.table));
        QVERIFY2(table, r.table);
        table->setRowText(r.row, QString::fromUtf8(r.text));
        // Each cell as wide as its text and the margins an item view keeps beside it.
        const int margins =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int column = 0; column < 2; ++column) {
            const QModelIndex cell = table->model()->index(r.row, column);
            const int need =
                table->fontMetrics().horizontalAdvance(cell.data().toString()) + margins;
            const int room = table->visualRect(cell).width();
            QVERIFY2(need <= room, qPrintable(QStringLiteral("%1 row %2 \"%3\": %4 for %5")
                                                  .arg(r.table)
                                                  .arg(r.row)
                                                  .arg(QString::fromUtf8(r.text))
                                                  .arg(room)
                                                  .arg(need)));
        }
    }
    auto* date = w->findChild<QLabel*>(QStringLiteral("tbld"));
    date->setText(QString::fromUtf8("Přesné datum                   31. 12. 2008"));
    QVERIFY2(cutLabel(date).isEmpty(), qPrintable(cutLabel(date)));
    // The right column's boxes keep one width, whatever room the date took.
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("DATUM"))->geometry().right(),
             w->findChild<QWidget*>(QStringLiteral("POPULARITA"))->geometry().right());
    for (const char* name : {"G1peniz", "G2obyv", "G3pop"}) {
        const auto* button = w->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 4);
    }
    for (const QGroupBox* box : w->findChildren<QGroupBox*>())
        QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->title()) < box->width() - 16,
                 qPrintable(box->title()));
}

// Each caption under the savings slider whole, on at most two lines inside its label, apart
// from its neighbours and from "Kompromis".
void ScreenTest::savingsCaptionsReadWholeAndApart() {
    enterOnTheWelcome();
    QTest::keyClick(&*s_->main, Qt::Key_F);
    checkSavingsCaptions(s_->stats);
}

void ScreenTest::checkSavingsCaptions(const StatsWindow* w) {
    const SavingsCaptions* captions = w->savingsCaptions();
    const auto* compromise = w->findChild<QLabel*>(QStringLiteral("Label9"));
    const int compromiseWidth = compromise->fontMetrics().horizontalAdvance(compromise->text());
    const QRect compromiseText(
        captions->mapFromGlobal(compromise->mapToGlobal(compromise->rect().center())).x() -
            compromiseWidth / 2,
        0, compromiseWidth, captions->height());
    const std::vector<SavingsCaptions::Caption> shown = captions->captions();
    QCOMPARE(shown.size(), size_t(6));
    const QStringList expected = {
        QString::fromUtf8("Šetřit všude!"),    QString::fromUtf8("Šetřit, kde se dá"),
        QString::fromUtf8("Myslet na úspory"), QString::fromUtf8("Úspory nejsou třeba"),
        QString::fromUtf8("Bereme kvalitu"),   QString::fromUtf8("Maximální luxus!")};
    const QFontMetrics fm = captions->fontMetrics();
    for (size_t i = 0; i < shown.size(); ++i) {
        const SavingsCaptions::Caption& c = shown[i];
        const QString where = c.text + " " + text(c.box);
        QCOMPARE(c.text, expected[int(i)]);
        QCOMPARE(c.lines.join(u' '), c.text);
        QVERIFY2(c.lines.size() <= 2, qPrintable(where));
        for (int k = 0; k < c.lines.size(); ++k) {
            const QString& line = c.lines[k];
            QVERIFY2(fm.horizontalAdvance(line) <= c.box.width(), qPrintable(where + " " + line));
            const QRectF ink =
                QFontMetricsF(captions->font(), captions)
                    .tightBoundingRect(line)
                    .translated(c.box.left(), c.box.top() + k * fm.height() + fm.ascent());
            // No accent above the label's top, no descender below its bottom.
            QVERIFY2(ink.top() >= 0 && ink.bottom() <= captions->height(),
                     qPrintable(where + " " + line + " ink " + text(ink.toAlignedRect()) + " in " +
                                text(captions->rect())));
        }
        QVERIFY2(c.box.height() >= int(c.lines.size()) * fm.height() &&
                     captions->rect().contains(c.box),
                 qPrintable(where + " in " + text(captions->rect())));
        QVERIFY2(!c.box.intersects(compromiseText), qPrintable(where + " on Kompromis"));
        if (i > 0)
            QVERIFY2(shown[i - 1].box.right() + 1 + captions->gap() <= c.box.left(),
                     qPrintable(where + " touches " + shown[i - 1].text));
    }
    // Each lies nearer its own position than the positions beside it; as designed, on one line.
    const QSlider* slider = w->savingsSlider();
    const auto centreOf = [&](int value) {
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = slider->orientation();
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = value;
        opt.sliderValue = value;
        opt.tickPosition = slider->tickPosition();
        opt.tickInterval = slider->tickInterval();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt,
                                                             QStyle::SC_SliderHandle, slider);
        return captions->mapFrom(slider->parentWidget(), slider->mapToParent(handle.center())).x();
    };
    const int positions[] = {-3, -2, -1, 1, 2, 3};
    for (size_t i = 0; i < shown.size(); ++i) {
        const int middle = shown[i].box.center().x();
        const int own = centreOf(positions[i]);
        if (positions[i] > -3)
            QVERIFY2(std::abs(middle - own) < std::abs(middle - centreOf(positions[i] - 1)),
                     qPrintable(shown[i].text + " " + text(shown[i].box)));
        if (positions[i] < 3)
            QVERIFY2(std::abs(middle - own) < std::abs(middle - centreOf(positions[i] + 1)),
                     qPrintable(shown[i].text + " " + text(shown[i].box)));
        if (w->contentScale() == 1.0) {
            // As designed, on one line wherever the font lets its side of "Kompromis" hold its
            // three captions so (a wider font, as Debian 13's, may need the second line).
            const bool left = i < 3;
            int oneLine = 3 * captions->gap();
            for (size_t j = left ? 0 : 3; j < (left ? 3u : 6u); ++j)
                oneLine += fm.horizontalAdvance(shown[j].text);
            const int room =
                left ? compromiseText.left() : captions->width() - compromiseText.right() - 1;
            if (oneLine <= room)
                QCOMPARE(shown[i].lines.size(), 1);
        }
    }
    // The captions stay inside their box, below the slider.
    QVERIFY(captions->geometry().top() > w->savingsSlider()->geometry().bottom());
    QVERIFY(captions->parentWidget()->rect().contains(captions->geometry()));
}

void ScreenTest::fileDialogShowsItsColumnsWhole_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// A saved game's name, size, type and date, and the side bar's places, each whole, the columns
// side by side without scrolling, in a dialog inside the screen.
void ScreenTest::fileDialogShowsItsColumnsWhole() {
    QFETCH(bool, save);
    enterOnTheWelcome();
    QTemporaryDir dir;
    QFile game(dir.filePath(QString::fromUtf8("Uložená hra Valdorin.kdr")));
    QVERIFY(game.open(QIODevice::WriteOnly));
    game.write(QByteArray(27546, '\0')); // "26,9 KiB"
    game.close();
    QFileDialog dialog(
        &*s_->main, QString::fromUtf8("Valdorin - Uložení hry"), dir.path(),
        QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fitFileDialog(dialog);
    dialog.show();
    QTRY_VERIFY(dialog.isVisible());
    QVERIFY2(area().contains(dialog.frameGeometry()), qPrintable(text(dialog.frameGeometry())));
    QTreeView* details = nullptr;
    for (QTreeView* view : dialog.findChildren<QTreeView*>())
        if (view->isVisible())
            details = view;
    QVERIFY(details);
    QTRY_VERIFY(details->model()->rowCount(details->rootIndex()) > 0);
    const QAbstractItemView* view = details;
    const QHeaderView* header = details->header();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            QTRY_VERIFY2(header->sectionSize(c) >= view->sizeHintForColumn(c),
                         qPrintable(QStringLiteral("column %1: %2 for %3")
                                        .arg(c)
                                        .arg(header->sectionSize(c))
                                        .arg(view->sizeHintForColumn(c))));
    QVERIFY2(header->length() <= details->viewport()->width(),
             qPrintable(QStringLiteral("columns %1 wide in %2")
                            .arg(header->length())
                            .arg(details->viewport()->width())));
    const auto* splitter = dialog.findChild<QSplitter*>();
    QVERIFY(splitter && splitter->count() > 1);
    const auto* side = qobject_cast<QAbstractItemView*>(splitter->widget(0));
    QVERIFY(side);
    QVERIFY2(side->viewport()->width() >= side->sizeHintForColumn(0),
             qPrintable(QStringLiteral("side bar %1 for %2")
                            .arg(side->viewport()->width())
                            .arg(side->sizeHintForColumn(0))));
}

void ScreenTest::suburbLiesInTheMiddle_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("as placed") << 0;
    QTest::newRow("maximised") << 1;
    QTest::newRow("full screen") << 2;
}

// However large the window, the suburb lies in the middle of the width it has, and under the
// tool bar as designed (the bar over no more of the town strip than its top 17 of 60 pixels).
void ScreenTest::suburbLiesInTheMiddle() {
    QFETCH(int, state);
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    if (state == 1) {
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        QTRY_COMPARE(w.frameGeometry().size(), area().size());
    } else if (state == 2) {
        QTest::keyClick(&w, Qt::Key_F11);
        QTRY_VERIFY(w.isFullScreen());
        QTRY_COMPARE(w.geometry(), w.screen()->geometry());
    }
    const QRect grid = w.lot(0, 1)->geometry().united(w.lot(kColumns - 1, kRows)->geometry());
    const int left = grid.left();
    const int right = w.width() - 1 - grid.right();
    QVERIFY2(left >= 0 && right >= 0 && std::abs(left - right) <= 2,
             qPrintable(QStringLiteral("bands %1 and %2 beside %3 in %4 wide")
                            .arg(left)
                            .arg(right)
                            .arg(text(grid))
                            .arg(w.width())));
    const QRect town = w.townStrip()->geometry();
    QCOMPARE(town.left(), grid.left());
    const QWidget* toolBar = w.findChild<QWidget*>(QStringLiteral("ToolBar"));
    const int covered = toolBar->geometry().bottom() + 1 - town.top();
    QVERIFY2(covered <= int(std::lround(17 * w.contentScale())) + 1,
             qPrintable(QStringLiteral("the tool bar covers %1 of the town strip's %2 pixels")
                            .arg(covered)
                            .arg(town.height())));
    QVERIFY(town.bottom() < grid.top());
    const QRect grass = w.findChild<QWidget*>(QStringLiteral("travadole"))->geometry();
    QVERIFY(grass.top() > grid.bottom() && grass.bottom() < w.statusBar()->geometry().top());
    checkTexts(&w);
}

// The háček over a capital shows: a news line is high enough for it.
void ScreenTest::newsLineShowsTheAccentsOverCapitals() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    const auto grabLine = [&](const char* line) {
        w.showNews({line, "", "", ""});
        NewsList* news = w.newsList();
        return news->grab(news->lineRect(0)).toImage();
    };
    const QImage withHacek = grabLine("Šťastný nový rok");
    const QImage plain = grabLine("Stastný nový rok");
    if (qEnvironmentVariableIsSet("VALDORIN_DUMP")) {
        withHacek.save("/tmp/x/hacek.png");
        plain.save("/tmp/x/plain.png");
    }
    QCOMPARE(withHacek.size(), plain.size());
    const QRgb background = plain.pixel(plain.width() - 1, plain.height() / 2);
    const auto ink = [&](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                   std::abs(qBlue(p) - qBlue(background)) >
               120;
    };
    // The columns and the top of the plain S.
    int left = -1, top = plain.height();
    for (int x = 0; x < plain.width() && left < 0; ++x)
        for (int y = 0; y < plain.height(); ++y)
            if (ink(plain, x, y)) {
                left = x;
                break;
            }
    QVERIFY(left >= 0);
    const int right = left + w.newsList()->fontMetrics().horizontalAdvance(QStringLiteral("S"));
    for (int x = left; x < right; ++x)
        for (int y = 0; y < plain.height(); ++y)
            if (ink(plain, x, y))
                top = std::min(top, y);
    // Over it, the háček's pixels.
    int hacek = 0;
    for (int x = left; x < right; ++x)
        for (int y = 0; y < top; ++y)
            hacek += ink(withHacek, x, y) ? 1 : 0;
    QVERIFY2(
        hacek > 0,
        qPrintable(QStringLiteral("S from row %1 of a line %2 high").arg(top).arg(plain.height())));
}

// Resting the pointer on the centre of a bar gives that bar's year and value, at the scale the
// window has on this screen.
void ScreenTest::graphHoverReadsTheBarUnderThePointer() {
    enterOnTheWelcome();
    QTest::keyClick(&*s_->main, Qt::Key_F);
    StatsWindow* w = s_->stats;
    w->showGraph(1);
    const Graph graph = graphOf(s_->main->session().state(), 1);
    QWidget* graphBox = w->findChild<QWidget*>(QStringLiteral("GRAF"));
    for (int i = 0; i < 16; ++i) {
        const QRect bar = w->bar(i)->geometry();
        const QPoint centre(bar.center().x(),
                            bar.height() > 0 ? bar.center().y() : graphBox->height() / 2);
        QToolTip::hideText();
        QWidget* under = graphBox->childAt(centre);
        QWidget* receiver = under ? under : graphBox;
        const QPoint local = receiver->mapFrom(graphBox, centre);
        QHelpEvent event(QEvent::ToolTip, local, receiver->mapToGlobal(local));
        QApplication::sendEvent(receiver, &event);
        QVERIFY2(QToolTip::isVisible(), qPrintable(QStringLiteral("bar %1").arg(i)));
        QCOMPARE(QToolTip::text(), QString::fromStdString(graphBarText(graph, i)));
    }
    QToolTip::hideText();
}

void ScreenTest::statisticsWindowFitsTheScreen() {
    enterOnTheWelcome();
    QTest::keyClick(&*s_->main, Qt::Key_F);
    StatsWindow* w = s_->stats;
    QVERIFY(w->isVisible());
    w->showGraph(1);
    const QRect frame = w->frameGeometry();
    QVERIFY2(area().contains(frame), qPrintable(text(frame)));
    if (screen_.stats == Place::AsDesigned) {
        QCOMPARE(w->contentScale(), 1.0);
        QCOMPARE(w->size(), StatsWindow::kDesignClient);
        QCOMPARE(frame.topLeft(), area().topLeft() + QPoint(347, 134));
    } else {
        checkFillsTheArea(w, StatsWindow::kDesignClient, w->contentScale());
    }
    std::vector<Control> boxes;
    for (const QGroupBox* box : w->findChildren<QGroupBox*>())
        boxes.push_back(control(box));
    QCOMPARE(boxes.size(), size_t(6));
    checkControls(w, boxes);

    std::vector<Control> graph = {named(w, "G1peniz"), named(w, "G2obyv"), named(w, "G3pop")};
    for (int i = 0; i < 16; ++i)
        if (w->bar(i)->height() > 0)
            graph.push_back(control(w->bar(i)));
    QVERIFY(graph.size() > 3);
    checkControls(w, graph);
    checkControls(w, {control(w->savingsSlider()), named(w, "Label9")});
    // Wider than its shape, the window shows its boxes in the middle.
    const QRect before = w->geometry();
    w->resize(w->width() * 3 / 2, w->height());
    const QWidget* graphBox = w->findChild<QWidget*>(QStringLiteral("GRAF"));
    const int left = graphBox->x();
    const int right = w->width() - 1 - graphBox->geometry().right();
    QVERIFY2(left > 0 && std::abs(left - right) <= 2,
             qPrintable(QStringLiteral("bands %1 and %2").arg(left).arg(right)));
    w->setGeometry(before);
    // The slider lies in its box, and all its positions can be reached.
    QVERIFY(onScreen(w->findChild<QWidget*>("usporY")).contains(onScreen(w->savingsSlider())));
    for (const char* name : {"Label8", "tbld"})
        QVERIFY(onScreen(w).contains(named(w, name).rect));
}

// Each lot shows its bitmap where the window has as many pixels as the bitmap, a smooth copy of
// it where fewer, and the sharper @2x picture where more.
void ScreenTest::lotPicturesAreDrawnFromTheFileThatSuitsTheScale() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    LotImage* lot = w.lot(3, 4);
    const QImage shown = lot->grab().toImage();
    const QSize device = lot->size() * screen_.deviceScale;
    QCOMPARE(shown.size(), device);
    const QString file = QString::fromStdString(lot->pictureFile());
    const QImage bitmap(file);
    const QImage doubled(QString::fromStdString(doubledFile(lot->pictureFile())));
    QVERIFY2(!bitmap.isNull() && !doubled.isNull(), qPrintable(file));
    const auto smooth = [&](const QImage& source) {
        return source.size() == device
                   ? source
                   : source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const bool sharper = device.width() > bitmap.width();
    const double toExpected = difference(shown, smooth(sharper ? doubled : bitmap));
    const double toOther = difference(shown, smooth(sharper ? bitmap : doubled));
    QVERIFY2(toExpected < 1.0 && toExpected < toOther,
             qPrintable(QStringLiteral("%1: %2 from the expected picture, %3 from the other")
                            .arg(file)
                            .arg(toExpected)
                            .arg(toOther)));
    if (device == bitmap.size())
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 bitmap.convertToFormat(QImage::Format_RGB32));
}

// The town and grass strips show their stored pictures: as designed where the window has no more
// pixels than designed, their @2x twins where it has more.
void ScreenTest::stripsAreDrawnFromThePictureThatSuitsTheScale() {
    enterOnTheWelcome();
    MainWindow& w = *s_->main;
    const bool sharper = w.contentScale() * w.devicePixelRatioF() > 1.0;
    const struct {
        const char* name;
        QSize designed;
    } strips[] = {{"statobr", {1300, 60}}, {"travadole", {1300, 21}}};
    for (const auto& strip : strips) {
        const auto* label = w.findChild<QLabel*>(QLatin1String(strip.name));
        QVERIFY2(label, strip.name);
        const QPixmap shown = label->pixmap();
        QCOMPARE(shown.size(), sharper ? strip.designed * 2 : strip.designed);
        QCOMPARE(shown.devicePixelRatio(), sharper ? 2.0 : 1.0);
    }
}

int main(int argc, char** argv) {
    const QByteArray name = qgetenv("VALDORIN_TEST_SCREEN");
    const Screen* screen = screenNamed(name);
    if (!screen) {
        std::fprintf(stderr,
                     "VALDORIN_TEST_SCREEN=%s names none of the screens:", name.constData());
        for (const Screen& s : kScreens)
            std::fprintf(stderr, " %s", s.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    // The platform adds its screens in the order of their names, the first one primary.
    const auto entry = [](const char* name, const QRect& g) {
        return QStringLiteral("{\"name\": \"%1\", \"x\": %2, \"y\": %3, \"width\": %4, "
                              "\"height\": %5}")
            .arg(QLatin1String(name))
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height());
    };
    QStringList screens;
    if (!screen->primary.isEmpty())
        screens << entry("a-primary", screen->primary);
    screens << entry("b-tested", screen->geometry);
    f.write((QStringLiteral("{\"screens\": [") + screens.join(QStringLiteral(", ")) +
             QStringLiteral("]}\n"))
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    // Qt's file dialog keeps its columns' sizes in the user's settings: the test starts from
    // none.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(screen->deviceScale));
    QApplication app(argc, argv);
    ScreenTest test(*screen);
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
