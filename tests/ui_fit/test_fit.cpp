// The rules that fit the windows to a screen: the scale factor, the place of a window, the
// layout of a window's controls from their designed rectangles, the pictures drawn at a scale,
// and the main window resized by the player.
#include "model/random.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_random.h"
#include "ui/fit/design_layout.h"
#include "ui/fit/elided_label.h"
#include "ui/fit/screen_fit.h"
#include "ui/main/main_window.h"
#include "ui/main/windows_view.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

// Writes a picture of one colour, in the format its name says (the lots: 24-bit bitmaps).
void writePicture(const QString& path, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    // A failed QVERIFY returns from this helper alone, and the calling test runs on with the
    // failure recorded. A caller that depends on the file must check for itself that it loaded.
    QVERIFY(image.save(path));
}

// The middle pixel lies far from the edges, where smooth scaling could mix in other colours, so it
// shows the plain colour of the file the pixmap was made from.
QColor centreColour(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class FitTest : public QObject {
    Q_OBJECT
private slots:
    void scaleFitsTheDesignIntoTheRoom_data();
    void scaleFitsTheDesignIntoTheRoom();
    void windowGoesToItsPlaceOrInside_data();
    void windowGoesToItsPlaceOrInside();
    void neighboursTouchAtEveryScale();
    void scaleOneGivesTheDesignBack();
    void shiftMovesOnlyTheBandBelowItsLine();
    void layoutLeavesChildWindowsAndListInnardsAlone();
    void designChangesAndNaturalSizesFollowTheScale();
    void textsSqueezeIntoTheirRoom_data();
    void textsSqueezeIntoTheirRoom();
    void labelsThatFitDrawAsAPlainLabel();
    void labelsMeasureAgainWhenTextRoomOrFontChange();
    void doubledFileNames_data();
    void doubledFileNames();
    void picturesComeFromTheSharperFileWhenMorePixelsAreFilled_data();
    void picturesComeFromTheSharperFileWhenMorePixelsAreFilled();
    void resizedMainWindowScalesItsContent_data();
    void resizedMainWindowScalesItsContent();
};

// The expected scale is the smallest of the width ratio, the height ratio and 1. For 1024 × 600
// the ratios are 0.789 and 0.625, so the height decides; for 649 × 700 they are 0.5 and 0.729, so
// the width does. Room to spare does not enlarge the design.
void FitTest::scaleFitsTheDesignIntoTheRoom_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("scale");
    const QSize design(1298, 960);
    QTest::newRow("exactly") << design << 1.0;
    QTest::newRow("larger") << QSize(2000, 2000) << 1.0;
    QTest::newRow("too low") << QSize(1298, 480) << 0.5;
    QTest::newRow("too narrow") << QSize(649, 960) << 0.5;
    QTest::newRow("both, height limits") << QSize(1024, 600) << 600.0 / 960;
    QTest::newRow("both, width limits") << QSize(649, 700) << 0.5;
    QTest::newRow("one pixel short") << QSize(1297, 960) << 1297.0 / 1298;
}

void FitTest::scaleFitsTheDesignIntoTheRoom() {
    QFETCH(QSize, room);
    QFETCH(double, scale);
    // QCOMPARE allows doubles a tiny relative difference, so a ratio such as 1297.0 / 1298 need
    // not match to the last bit.
    QCOMPARE(fitScale(QSize(1298, 960), room), scale);
    // Rounding must not push the scaled size past the room. At 600 / 960 the design becomes 811.25
    // × 600, and a height of 601 would already fail.
    const QSize fitted = scaledSize(QSize(1298, 960), scale);
    QVERIFY(fitted.width() <= room.width() && fitted.height() <= room.height());
}

// The place is counted from the corner of the usable area, hence 190 + 32 = 222 below a top panel
// and 1920 + 193 = 2113 on the second screen. The centre flag matters where the window does not
// fit at its place: in the first row it is set, yet the window stays at 193, 190.
void FitTest::windowGoesToItsPlaceOrInside_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("frameTop");
    const QMargins none;
    const QMargins framed(4, 24, 4, 4);
    // The welcome window's design: 1023 × 672 at 193, 190.
    QTest::newRow("fits at its place")
        << QRect(0, 0, 1920, 1080) << none << true << 1.0 << QSize(1023, 672) << QPoint(193, 190);
    QTest::newRow("place counted from a top panel")
        << QRect(0, 32, 1920, 1048) << none << true << 1.0 << QSize(1023, 672) << QPoint(193, 222);
    QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << none << true << 1.0
                                   << QSize(1023, 672) << QPoint(2113, 190);
    // At its place the window would end at 190 + 672 = 862, below the 720 available. Centred, it
    // goes to (1280 - 1023) / 2 = 128 and (720 - 672) / 2 = 24, halves being dropped.
    QTest::newRow("fits only centred")
        << QRect(0, 0, 1280, 720) << none << true << 1.0 << QSize(1023, 672) << QPoint(128, 24);
    // Without centring, the axis that fits is left alone: x stays 193, and y moves up just far
    // enough, to 720 - 672 = 48.
    QTest::newRow("moved just inside")
        << QRect(0, 0, 1280, 720) << none << false << 1.0 << QSize(1023, 672) << QPoint(193, 48);
    // The frame adds 8 to the width and 28 to the height. The height is then exactly 700, so the
    // scale stays 1, and x is (1280 - 1031) / 2 = 124.
    QTest::newRow("frame counts") << QRect(0, 0, 1280, 700) << framed << true << 672.0 / 672
                                  << QSize(1023, 672) << QPoint(124, 0);
    // The frame is not scaled: it takes its 28 pixels off the height first, which leaves 572 for
    // the client. The width becomes 871, or 879 with the frame, and (1024 - 879) / 2 gives 72.
    QTest::newRow("smaller, centred")
        << QRect(0, 0, 1024, 600) << framed << true << 572.0 / 672
        << QSize(int(std::lround(1023 * 572.0 / 672)), 572) << QPoint(72, 0);
}

void FitTest::windowGoesToItsPlaceOrInside() {
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(bool, centre);
    QFETCH(double, scale);
    QFETCH(QSize, client);
    QFETCH(QPoint, frameTop);
    const WindowFit fit = fitWindow({QSize(1023, 672), QPoint(193, 190), centre}, area, frame);
    QCOMPARE(fit.scale, scale);
    QCOMPARE(fit.client, client);
    QCOMPARE(fit.frameTop, frameTop);
    // frameTop is the corner of the frame, not of the client, so the frame's margins are added to
    // the size before asking whether the whole window lies in the area.
    const QRect framed(fit.frameTop, fit.client.grownBy(frame));
    QVERIFY(area.contains(framed));
}

// Lots, tool buttons and status panels touch their neighbours in the design: scaled, they must
// neither overlap nor leave a gap, and the row keeps its scaled length.
void FitTest::neighboursTouchAtEveryScale() {
    // The layout has to round edges, not widths. At 0.3137 the first edges fall at 31.37, 62.74
    // and 94.11, rounded to 31, 63 and 94, so the widgets are 31, 32 and 31 wide and still touch.
    // Thirteen widths of 31 would add up to 403, while the row must be 408 long.
    QWidget root;
    std::vector<QWidget*> row;
    for (int i = 0; i < 13; ++i) {
        auto* w = new QWidget(&root);
        w->setGeometry(i * 100, 100, 100, 100);
        row.push_back(w);
    }
    DesignLayout layout;
    layout.capture(&root);
    for (double s = 0.30; s <= 1.0; s += 0.0137) {
        layout.apply(s);
        QCOMPARE(row.front()->x(), 0);
        // QRect::right() is the last column inside the rectangle, so the neighbour starts one
        // further on. This one equation rules out both a gap and an overlap.
        for (int i = 1; i < 13; ++i)
            QCOMPARE(row[i]->x(), row[i - 1]->geometry().right() + 1);
        QCOMPARE(row.back()->geometry().right() + 1, int(std::lround(1300 * s)));
        QCOMPARE(row[5]->y(), int(std::lround(100 * s)));
    }
}

// A band of the design moves by the shift at any scale: the window's own controls that start
// at or below the line, not those above it nor the controls inside a moved one.
void FitTest::shiftMovesOnlyTheBandBelowItsLine() {
    QWidget root;
    auto* above = new QWidget(&root);
    above->setGeometry(0, 0, 100, 39);
    auto* onTheLine = new QWidget(&root);
    onTheLine->setGeometry(0, 40, 100, 60);
    auto* below = new QWidget(&root);
    below->setGeometry(200, 100, 100, 100);
    auto* inside = new QWidget(below);
    inside->setGeometry(10, 50, 20, 20);
    DesignLayout layout;
    layout.capture(&root);
    layout.setShiftBelow(40, QPoint(7, 5));
    for (const double s : {1.0, 0.5}) {
        layout.apply(s);
        QCOMPARE(above->geometry(), layout.toScaled(QRect(0, 0, 100, 39)));
        QCOMPARE(onTheLine->geometry(), layout.toScaled(QRect(0, 40, 100, 60)).translated(7, 5));
        QCOMPARE(below->geometry(), layout.toScaled(QRect(200, 100, 100, 100)).translated(7, 5));
        QCOMPARE(inside->geometry(), layout.toScaled(QRect(10, 50, 20, 20)));
    }
    layout.setShiftBelow(40, QPoint());
    layout.apply(1.0);
    QCOMPARE(below->geometry(), QRect(200, 100, 100, 100));
}

void FitTest::scaleOneGivesTheDesignBack() {
    QWidget root;
    QFont rootFont(QStringLiteral("DejaVu Sans"));
    rootFont.setPixelSize(11);
    root.setFont(rootFont);
    auto* box = new QWidget(&root);
    box->setGeometry(344, 232, 257, 65);
    auto* label = new QLabel(QStringLiteral("Datum"), box);
    label->setGeometry(40, 32, 185, 13);
    QFont big = rootFont;
    big.setPixelSize(16);
    label->setFont(big);
    // This label is given no font of its own. Its 11 pixels come from the root, and text with an
    // inherited size has to be scaled and restored as well.
    auto* inherits = new QLabel(QStringLiteral("x"), &root);
    inherits->setGeometry(1, 2, 3, 4);
    auto* button = new QToolButton(&root);
    button->setGeometry(47, 2, 47, 51);
    QPixmap icon(40, 40);
    icon.fill(Qt::red);
    button->setIcon(icon);
    button->setIconSize(QSize(40, 40));

    DesignLayout layout;
    layout.capture(&root);
    layout.apply(0.5);
    // Edges, rounded half away from zero: 172 to 301 and 116 to 149; 20 to 113 and 16 to 23.
    QCOMPARE(box->geometry(), QRect(172, 116, 129, 33));
    // The label's rectangle is relative to its box, so its own left edge of 40 is halved, whatever
    // the box's place. The right edge, 225, goes to 112.5 and then 113, which makes the width 113
    // - 20 = 93.
    QCOMPARE(label->geometry().left(), 20);
    QCOMPARE(label->width(), 93);
    // Texts keep the smallest legible size (8 and 5.5 pixels would not be), and the label
    // grows about its middle to hold a line of it.
    QCOMPARE(label->font().pixelSize(), DesignLayout::kMinTextPixels);
    QCOMPARE(inherits->font().pixelSize(), DesignLayout::kMinTextPixels);
    QCOMPARE(label->height(), DesignLayout::lineHeightOf(label));
    // Scaled, the label would cover rows 16 to 22. Top plus bottom is twice the middle, and a
    // difference of 1 is allowed because an odd number of added rows cannot be shared equally.
    QVERIFY(std::abs((label->geometry().top() + label->geometry().bottom()) - (16 + 22)) <= 1);
    // The icon size is a property apart from the button's geometry, so the layout has to scale it
    // separately.
    QCOMPARE(button->iconSize(), QSize(20, 20));
    // A very small scale comes between, to show that each apply starts from the captured design.
    // An edge at 1 or 2 rounds to 0 at 0.13, and could not be recovered from there.
    layout.apply(0.13);
    layout.apply(1.0);
    QCOMPARE(box->geometry(), QRect(344, 232, 257, 65));
    QCOMPARE(label->geometry(), QRect(40, 32, 185, 13));
    QCOMPARE(label->font(), big);
    QCOMPARE(root.font(), rootFont);
    QCOMPARE(inherits->font().pixelSize(), 11);
    QCOMPARE(inherits->geometry(), QRect(1, 2, 3, 4));
    QCOMPARE(button->iconSize(), QSize(40, 40));
}

void FitTest::layoutLeavesChildWindowsAndListInnardsAlone() {
    QWidget root;
    auto* list = new QListWidget(&root);
    list->setGeometry(440, 2, 849, 55);
    // A visible scroll bar would take its width from the viewport, and the comparison with
    // contentsRect() below would no longer hold.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A menu with a parent is among the root's children, but it is a window of its own, so walking
    // the children must not take it for a control to scale.
    auto* menu = new QMenu(&root);
    QFont menuFont = menu->font();
    menuFont.setPixelSize(11);
    menu->setFont(menuFont);
    DesignLayout layout;
    layout.capture(&root);
    root.resize(1298, 960);
    root.show();
    layout.apply(0.5);
    // The right edge is 1289 × 0.5 = 644.5, rounded to 645, and 645 - 220 = 425. Likewise the
    // bottom, 57, goes to 29, which leaves a height of 28.
    QCOMPARE(list->geometry(), QRect(220, 1, 425, 28));
    // The list lays out its own viewport, which fills it at any size.
    QCOMPARE(list->viewport()->geometry(), list->contentsRect());
    QCOMPARE(menu->font().pixelSize(), 11); // menus keep their natural size
}

void FitTest::designChangesAndNaturalSizesFollowTheScale() {
    QWidget root;
    auto* bar = new QWidget(&root);
    bar->setGeometry(160, 304, 20, 0);
    auto* label = new QLabel(QStringLiteral("max"), &root);
    label->setGeometry(104, 24, 31, 20);
    DesignLayout layout;
    layout.capture(&root);
    layout.apply(0.5);
    QCOMPARE(bar->geometry(), QRect(80, 152, 10, 0)); // no height stays no height
    // The new rectangle is given in designed pixels and takes effect at once at the current scale,
    // here 0.5. There is no need for another apply, and the caller need not know the scale.
    layout.setDesignGeometry(bar, QRect(160, 24, 20, 300));
    QCOMPARE(bar->geometry(), QRect(80, 12, 10, 150));
    QCOMPARE(layout.designGeometry(bar), QRect(160, 24, 20, 300));
    label->setText(QStringLiteral("1000000"));
    // From here on the label's place follows the scale while its size comes from its text. The
    // designed 31 × 20 was made for a shorter one. The later apply(1.0) must respect this too, and
    // not bring the designed size back.
    layout.keepNaturalSize(label);
    QCOMPARE(label->pos(), QPoint(52, 12));
    QCOMPARE(label->size(), label->sizeHint());
    layout.apply(1.0);
    QCOMPARE(bar->geometry(), QRect(160, 24, 20, 300));
    QCOMPARE(label->pos(), QPoint(104, 24));
    QCOMPARE(label->size(), label->sizeHint());
}

// The room is given as a text and not in pixels, so that the rows hold whatever widths the font
// gives. In the third row the gaps are 3 and 5 spaces, and the longer one shrinks to 3 while the
// other is untouched.
void FitTest::textsSqueezeIntoTheirRoom_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room");     // a text exactly as wide as the room
    QTest::addColumn<QString>("squeezed"); // what fits it; "…" at the end: cut there
    QTest::newRow("fits") << "Přesné datum   6. 1. 1993"
                          << "Přesné datum   6. 1. 1993"
                          << "Přesné datum   6. 1. 1993";
    QTest::newRow("the gap closes up") << "Přesné datum      6. 1. 1993"
                                       << "Přesné datum   6. 1. 1993"
                                       << "Přesné datum   6. 1. 1993";
    QTest::newRow("the longest gap first") << "a   b     c"
                                           << "a   b   c"
                                           << "a   b   c";
    QTest::newRow("gaps keep two spaces, then the end is cut") << "Přesné datum      6. 1. 1993"
                                                               << "Přesné datum  6. 1."
                                                               << "…";
}

void FitTest::textsSqueezeIntoTheirRoom() {
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, squeezed);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(10);
    const QFontMetrics fm(font);
    const QString shown = squeezeToWidth(fm, text, fm.horizontalAdvance(room));
    QVERIFY(fm.horizontalAdvance(shown) <= fm.horizontalAdvance(room));
    // Where the cut falls depends on the glyph widths, so this row checks the form instead: the
    // gap has shrunk from six spaces to exactly two, and the text ends in an ellipsis.
    if (squeezed == QStringLiteral("…")) {
        QVERIFY2(shown.endsWith(QChar(0x2026)) &&
                     shown.startsWith(QStringLiteral("Přesné datum  ")),
                 qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("   ")));
    } else {
        QCOMPARE(shown, squeezed);
    }
}

namespace {

// What the screen shows of a widget: the window's picture as the last paints left it.
QImage onScreen(QWidget& w) {
    QWidget* window = w.window();
    const QPoint at = w.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage freshPaint(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void FitTest::labelsThatFitDrawAsAPlainLabel() {
    // An elided label draws a text that fits pixel for pixel as a plain label with the same
    // settings draws it: painted whole, and repainted for a new text, which repaints only the
    // contents, and for a paint that reaches into the frame. It draws a plain line itself, at
    // its baseline, so every alignment, a line taller than its room (clipped to it) and the
    // colours of a palette and a style sheet are tried, and texts that the style must lay out.
    std::vector<std::function<void(QLabel&)>> setups = {
        [](QLabel& l) {
            l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l.setIndent(2);
        },
        [](QLabel& l) {
            l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l.setIndent(2);
            l.setAutoFillBackground(true);
        },
        [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); },
        [](QLabel& l) {
            l.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            l.setMargin(3);
            l.setIndent(5);
        },
        [](QLabel& l) { l.setFrameStyle(QFrame::Box); }, // the indent half an x inside a frame
        [](QLabel& l) {
            l.setFrameStyle(QFrame::Box);
            l.setEnabled(false);
        },
        [](QLabel& l) {
            QPalette p = l.palette();
            p.setColor(QPalette::WindowText, QColor(200, 30, 40));
            l.setPalette(p);
            l.setAutoFillBackground(true);
        },
        [](QLabel& l) {
            l.setStyleSheet(QStringLiteral("QLabel { color: #1a6b2f; background: #f0e8d0; "
                                           "border: 2px solid #8a3; padding: 1px 3px; }"));
        },
        [](QLabel& l) { // the style's own frame around a style sheet's colours
            l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l.setIndent(2);
            l.setStyleSheet(QStringLiteral("QLabel { color: #1a6b2f; background: #f0e8d0; }"));
        },
        [](QLabel& l) { // a line taller than its room is clipped to it, accents and all
            l.setMargin(6);
            l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            l.setFrameStyle(QFrame::Panel | QFrame::Raised);
        },
        [](QLabel& l) { // and when centred, at both its edges
            l.setMargin(5);
            l.setFrameStyle(QFrame::Box);
        },
        [](QLabel& l) { l.setAlignment(Qt::AlignRight); }, // no vertical alignment: the style's
    };
    for (const Qt::Alignment horizontal : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight})
        for (const Qt::Alignment vertical : {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom})
            setups.push_back([horizontal, vertical](QLabel& l) {
                l.setAlignment(horizontal | vertical);
                l.setFrameStyle(QFrame::Box);
                l.setMargin(1);
            });
    // Each text after the first as the game changes it, with trailing spaces; then texts that
    // only the style lays out: right to left (inside, and from the start), a tab, a letter the
    // font lacks.
    const char* const texts[] = {"Peníze: 1234,5 mil. Kč",
                                 "1234 Obyvatel ( obydlenost: 98% )",
                                 "Popularita: 45% ( 23 )   ",
                                 "Peníze & daně: Í 12",
                                 "Obyvatel: \u05e9\u05dc\u05d5\u05dd 12%",
                                 "\u05e9\u05dc\u05d5\u05dd: 12 % ",
                                 "Daně:\t12 %",
                                 "Obyvatel: \u0915 12"};
    for (const char* styleName : {"Fusion", "Windows"}) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(styleName)));
        QVERIFY(style);
        int n = 0;
        for (const auto& setUp : setups) {
            const QByteArray where = QByteArray(styleName) + " setup " + QByteArray::number(n++);
            QWidget window;
            window.setGeometry(100, 100, 320, 60);
            QLabel plain(QString::fromUtf8(texts[0]), &window);
            ElidedLabel elided(&window);
            elided.setText(QString::fromUtf8(texts[0]));
            for (QLabel* l : {&plain, static_cast<QLabel*>(&elided)}) {
                l->setStyle(style.get());
                l->setGeometry(0, l == &plain ? 0 : 30, 298, 23);
                setUp(*l);
            }
            QVERIFY2(freshPaint(elided) == freshPaint(plain), where);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(onScreen(elided), freshPaint(elided));
            const auto repainted = [&] {
                return onScreen(plain) == freshPaint(plain) &&
                       onScreen(elided) == freshPaint(elided);
            };
            for (const char* text : texts) {
                plain.setText(QString::fromUtf8(text));
                elided.setText(QString::fromUtf8(text));
                QTRY_VERIFY2(repainted(), where + " " + text);
                QVERIFY2(onScreen(elided) == onScreen(plain), where + " " + text);
                QVERIFY(!elided.elided());
            }
            // What the line's place and look follow, changed under the same text; last, the
            // program laid out right to left (a plain label's text keeps its own direction).
            const auto leftToRight =
                qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
            const std::function<void(QLabel&)> changes[] = {
                [&](QLabel& l) { l.setText(QString::fromUtf8(texts[2])); },
                [](QLabel& l) { l.setAlignment(Qt::AlignHCenter | Qt::AlignBottom); },
                [](QLabel& l) { l.setEnabled(false); },
                [](QLabel& l) { l.setEnabled(true); },
                [](QLabel&) { QGuiApplication::setLayoutDirection(Qt::RightToLeft); },
            };
            for (size_t i = 0; i < std::size(changes); ++i) {
                // A plain label takes a disabled text's colours under a style sheet from the
                // sheet (through Qt's private palette of the sheet): the elided label, whose
                // disabled text the style draws, does not, as before.
                if (i == 2 && !plain.styleSheet().isEmpty())
                    continue;
                for (QLabel* l : {&plain, static_cast<QLabel*>(&elided)}) {
                    changes[i](*l);
                    l->update();
                }
                const QByteArray change = where + " change " + QByteArray::number(int(i));
                QTRY_VERIFY2(repainted(), change);
                QVERIFY2(onScreen(elided) == onScreen(plain), change);
            }
            for (QLabel* l : {&plain, static_cast<QLabel*>(&elided)})
                l->repaint(QRect(0, 0, 6, 6)); // the frame's corner, with what lies behind it
            QVERIFY2(repainted(), where + " corner");
        }
    }
}

void FitTest::labelsMeasureAgainWhenTextRoomOrFontChange() {
    // Whether the text fits is kept between paints: each change below turns it over, and the
    // label must then show what a plain label shows of the text squeezed to its new room.
    ElidedLabel elided;
    QLabel plain;
    for (QLabel* l : {static_cast<QLabel*>(&elided), &plain}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setIndent(2);
        l->setGeometry(0, 0, 298, 23);
    }
    const QString shortText = QString::fromUtf8("Peníze: 1234,5 mil. Kč");
    const QString longText = QString::fromUtf8("Datum: 12 / 2008      (52. týden roku) a ještě "
                                               "mnohem delší text, který se nevejde");
    const std::function<void(QLabel&)> changes[] = {
        [&](QLabel& l) { l.setText(shortText); },
        [&](QLabel& l) { l.setText(longText); },
        [&](QLabel& l) { l.resize(900, 23); },
        [&](QLabel& l) { l.resize(200, 23); },
        [&](QLabel& l) { l.setText(shortText); },
        [&](QLabel& l) {
            QFont f = l.font();
            f.setPixelSize(30);
            l.setFont(f);
        },
        [&](QLabel& l) { l.setFont(QFont()); },
        [&](QLabel& l) { l.setIndent(120); },
        [&](QLabel& l) { l.setIndent(2); },
        [&](QLabel& l) { l.setContentsMargins(0, 0, 110, 0); },
    };
    bool wasElided = true;
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](elided);
        changes[i](plain);
        const QFontMetrics fm = elided.fontMetrics();
        const int room = elided.contentsRect().width() - elided.indent();
        const bool cut = fm.horizontalAdvance(elided.text()) > room;
        QCOMPARE(elided.elided(), cut);
        QVERIFY2(cut != wasElided, qPrintable(QString::number(i))); // the table turns it over
        wasElided = cut;
        plain.setText(cut ? squeezeToWidth(fm, elided.text(), room) : elided.text());
        QVERIFY2(freshPaint(elided) == freshPaint(plain), qPrintable(QString::number(i)));
        // Cut or not, a screen reader reads the whole text.
        QCOMPARE(QAccessible::queryAccessibleInterface(&elided)->text(QAccessible::Name),
                 elided.text());
    }
}

void FitTest::doubledFileNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("doubled");
    QTest::newRow("lot") << "budovy/a11.bmp"
                         << "budovy/a11@2x.png";
    QTest::newRow("empty lot") << "budovy/b10.bmp"
                               << "budovy/b10@2x.png";
    QTest::newRow("dot in the folder") << "./my.dir/b1"
                                       << "./my.dir/b1@2x.png";
    QTest::newRow("no extension") << "b1"
                                  << "b1@2x.png";
}

void FitTest::doubledFileNames() {
    QFETCH(QString, file);
    QFETCH(QString, doubled);
    QCOMPARE(QString::fromStdString(doubledFile(file.toStdString())), doubled);
}

// What counts is the number of screen pixels, size times dpr, against the bitmap's 100. A size of
// 76 fills 76 pixels at 1.0 and keeps the bitmap, but 152 at 2.0 and takes the doubled file. At
// 1.5, 77 × 76 fills 115.5 × 114. Without a doubled file the bitmap has to serve at any density.
void FitTest::picturesComeFromTheSharperFileWhenMorePixelsAreFilled_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<bool>("withDoubled");
    QTest::addColumn<QColor>("colour");
    const QColor bitmap(200, 30, 30);
    const QColor doubled(30, 30, 200);
    QTest::newRow("smaller") << QSize(76, 76) << 1.0 << true << bitmap;
    QTest::newRow("smaller, HiDPI") << QSize(76, 76) << 2.0 << true << doubled;
    QTest::newRow("designed size, HiDPI") << QSize(100, 100) << 2.0 << true << doubled;
    QTest::newRow("not square") << QSize(77, 76) << 1.5 << true << doubled;
    QTest::newRow("no @2x file") << QSize(76, 76) << 2.0 << false << bitmap;
}

void FitTest::picturesComeFromTheSharperFileWhenMorePixelsAreFilled() {
    QFETCH(QSize, size);
    QFETCH(double, dpr);
    QFETCH(bool, withDoubled);
    QFETCH(QColor, colour);
    // Directory and cache are new for each row, so neither a file nor a scaled pixmap from another
    // row can decide the result.
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("b1.bmp"));
    writePicture(bmp, QSize(100, 100), QColor(200, 30, 30));
    if (withDoubled)
        writePicture(dir.filePath(QStringLiteral("b1@2x.png")), QSize(200, 200),
                     QColor(30, 30, 200));
    PictureCache cache;
    const std::string file = bmp.toStdString();
    const QPixmap bitmap = cache.picture(file);
    QVERIFY(!bitmap.isNull());
    const QPixmap shown = cache.scaled(file, bitmap, size, dpr);
    QCOMPARE(shown.devicePixelRatio(), dpr);
    // The pixmap's size is in screen pixels, rounded for each side: 77 × 1.5 = 115.5 gives 116.
    QCOMPARE(shown.size(),
             QSize(int(std::lround(size.width() * dpr)), int(std::lround(size.height() * dpr))));
    QCOMPARE(centreColour(shown), colour);
    // The second time it comes from the cache: the very same pixmap.
    QCOMPARE(cache.scaled(file, bitmap, size, dpr).cacheKey(), shown.cacheKey());
}

void FitTest::resizedMainWindowScalesItsContent_data() {
    QTest::addColumn<QSize>("client");
    QTest::newRow("designed") << QSize(1300, 960);
    QTest::newRow("designed client") << QSize(1298, 960);
    QTest::newRow("wide and low") << QSize(1298, 500);
    QTest::newRow("narrow and high") << QSize(700, 960);
    QTest::newRow("larger than designed") << QSize(1600, 1100);
    QTest::newRow("twice") << QSize(2600, 1920);
    QTest::newRow("small") << QSize(640, 400);
}

// The player resizes the main window: the content keeps its shape at the largest scale that
// fits between the bars, smaller or larger, in the middle of the width; the bars stay docked,
// and a press on a lot still selects the lot under the pointer.
void FitTest::resizedMainWindowScalesItsContent() {
    QFETCH(QSize, client);
    testing::ScriptedDialogs dialogs;
    testing::ScriptedRandom dice(std::vector<int32_t>(2 * kLotCount, 0));
    MainWindow w;
    WindowsView view(w, &dialogs);
    Session session(view, dice);
    w.setSession(session);
    session.startUp();
    session.newGame();
    w.show();
    w.resize(client);
    QCOMPARE(w.size(), client);
    const double s = w.contentScale();
    QVERIFY(s <= fillScale(MainWindow::kDesignClient, client));
    const QRect grid = w.lot(0, 1)->geometry().united(w.lot(kColumns - 1, kRows)->geometry());
    QVERIFY(std::abs(grid.width() - 1300 * s) <= 1);
    QVERIFY(std::abs(grid.left() - (w.width() - 1 - grid.right())) <= 2);
    const QRect content = w.rect();
    QCOMPARE(w.statusBar()->geometry().bottom(), w.height() - 1);
    QCOMPARE(w.statusBar()->width(), w.width());
    QCOMPARE(w.findChild<QWidget*>("ToolBar")->width(), w.width());
    const QRect grass = w.findChild<QWidget*>("travadole")->geometry();
    QVERIFY(grass.bottom() < w.statusBar()->y());
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            LotImage* lot = w.lot(col, row);
            const QRect r = lot->geometry();
            QVERIFY(content.contains(r));
            QVERIFY(!r.intersects(w.statusBar()->geometry()));
            QVERIFY(!r.intersects(grass));
            if (col + 1 < kColumns)
                QCOMPARE(w.lot(col + 1, row)->x(), r.right() + 1);
            if (row + 1 <= kRows)
                QCOMPARE(w.lot(col, row + 1)->y(), r.bottom() + 1);
            QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, r.center());
            QCOMPARE(session.state().selCol, col);
            QCOMPARE(session.state().selRow, row);
        }
    QCOMPARE(w.font().pixelSize(),
             std::max(DesignLayout::kMinTextPixels, int(std::lround(11 * s))));
    QCOMPARE(w.toolButton("nova")->iconSize(),
             QSize(int(std::lround(40 * s)), int(std::lround(40 * s))));
    // The menu keeps its natural size.
    QCOMPARE(w.lotMenu()->font().pixelSize(), 11);
}

// This makes a main() that creates the application and runs the tests. The .moc file follows the
// class because Q_OBJECT in a source file needs its generated code included where the class is
// already defined.
QTEST_MAIN(FitTest)
#include "test_fit.moc"
