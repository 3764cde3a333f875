#include "main_window.h"

#include "key_commands.h"
#include "keyboard_play.h"
#include "lot_menu.h"
#include "main_accessible.h"
#include "news_list.h"
#include "picture_problems.h"
#include "speed_bar_style.h"

#include "ui/fit/frame_font.h"
#include "ui/fit/screen_fit.h"
#include "ui/help/help_topics.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

namespace {

QFont pixelFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

Modifiers modifiersOf(Qt::KeyboardModifiers held) {
    Modifiers m;
    m.shift = held.testFlag(Qt::ShiftModifier);
    m.ctrl = held.testFlag(Qt::ControlModifier);
    m.alt = held.testFlag(Qt::AltModifier);
    return m;
}

// A strip's label scales its picture only where the two differ in size: a scaling label keeps
// a scaled copy of the picture even at the same size.
void showStrip(QLabel* strip, const QPixmap& picture) {
    strip->setScaledContents(picture.deviceIndependentSize() != QSizeF(strip->size()));
    if (strip->pixmap().cacheKey() != picture.cacheKey())
        strip->setPixmap(picture);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(WindowOnly{}, parent) {
    buildControls();
}

MainWindow::MainWindow(WindowOnly, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdorin Linux version"));
    setToolTip(QStringLiteral("Valdorin Linux version"));
    setProperty("helpKeyword", QLatin1String(kHelpMain));
    setFont(frameFont(pixelFont(11)));
}

void MainWindow::buildControls() {
    if (townStrip_)
        return;
    registerStoredPictures();
    pictureProblems_ =
        new PictureProblems(this, [this](const std::string& text) { session_->tellError(text); });

    // The controls in the order of their stacking and of the Tab key.
    townStrip_ = new QLabel(this);
    townStrip_->setObjectName(QStringLiteral("statobr"));
    townStrip_->setGeometry(0, 40, 1300, 60);
    townStrip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    town_.name = QStringLiteral("town.png");
    townStrip_->setToolTip(QString::fromUtf8("Město"));
    townStrip_->installEventFilter(this);

    toolBar_ = buildToolBar(this);
    connectToolBar();

    speedBar_ = new QScrollBar(Qt::Horizontal, this);
    speedBar_->setObjectName(QStringLiteral("rychlostp"));
    speedBar_->setGeometry(252, 28, 125, 16);
    speedBar_->setRange(0, kTopSpeed);
    speedBar_->setSingleStep(1);
    speedBar_->setPageStep(2);
    speedBar_->setFocusPolicy(Qt::TabFocus); // reached by Tab, not taken by a click
    speedBar_->setValue(0);
    speedBar_->setStyle(speedBarStyle());
    connect(speedBar_, &QScrollBar::valueChanged, this,
            [this](int position) { session_->setSpeed(position); });

    news_ = new NewsList(this);

    const auto pressed = [this](LotImage& lot, QMouseEvent& event) { lotPressed(lot, event); };
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            lots_[GameState::index(col, row)] = new LotImage(this, pictures_, pressed, col, row);

    grassStrip_ = new QLabel(this);
    grassStrip_->setObjectName(QStringLiteral("travadole"));
    grassStrip_->setGeometry(0, 900, 1300, 21);
    grassStrip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grass_.name = QStringLiteral("grass.png");

    statusBar_ = new StatusBar(this);
    statusBar_->setGeometry(0, 935, 1298, 25);
    connect(statusBar_, &StatusBar::clicked, this, [this] { session_->showStatistics(); });
    keyboard_ = new KeyboardPlay(this);
    addKeyActions(this, [this](KeyCommand command) {
        if (session_)
            session_->perform(command);
    });

    lotMenu_ = new LotMenu(
        this, [this](Lot lot, Building building) { chooseBuilding(lot, building); },
        [this](Lot lot) { session_->demolish(lot); });
    nameMainWindowControls(*this);

    ticks_ = new TickTimer(this);
    ticks_->onTick([this] { session_->tick(); });

    // Last, so that the pictures decoded on another thread meanwhile are ready.
    showStoredPictures();

    // Everything above is placed as designed; from here on the layout scales it to the window.
    layout_.capture(this);
    frameWatch_ = new FrameWatch(this, [this] { enlargeForPlay(); });

    // Created at 80 × 60 in the middle of the desktop; the welcome window's closing enlarges it.
    resize(80, 60);
    if (QScreen* screen = pointerScreen()) {
        setScreen(screen);
        move(screen->availableGeometry().center() - QPoint(40, 30));
    }
}

void MainWindow::connectToolBar() {
    const auto clicked = [this](KeyCommand command, auto act) {
        connect(toolBar_.button(command), &QToolButton::clicked, this, act);
    };
    clicked(KeyCommand::NewGame, [this] { session_->newGame(); });
    clicked(KeyCommand::Save, [this] { session_->save(); });
    clicked(KeyCommand::Load, [this] { session_->load(); });
    clicked(KeyCommand::Statistics, [this] { session_->showStatistics(); });
    // Toggled rather than clicked: a screen reader toggles the button without a click. The
    // game's own showing of the state toggles it too, and then asks for nothing.
    connect(pauseButton(), &QToolButton::toggled, this, [this](bool down) {
        if (down != session_->paused())
            session_->setPaused(down);
    });
    clicked(KeyCommand::Quit, [this] { close(); });
}

void MainWindow::setSession(Session& session) {
    session_ = &session;
    const Session& game = session;
    showNews(game.news());
    for (int i = 0; i < 4; ++i)
        showStatus(i, game.statusTexts()[i]);
    showSpeedControls(game.speedControlsEnabled(), game.speedText());
    ticks_->setInterval(game.timerPeriod());
}

MainWindow::~MainWindow() {
    // Closing the window while QWidget's destructor runs moves the focus; the keyboard play,
    // which follows the focus, goes before that, while this is still a main window.
    delete keyboard_;
}

void MainWindow::showStoredPictures() {
    town_.design = storedPicture(town_.name);
    showStrip(townStrip_, town_.design);
    grass_.design = storedPicture(grass_.name);
    showStrip(grassStrip_, grass_.design);
    toolBar_.showIcons();
    lotMenu_->showIcons();
}

QMenu* MainWindow::lotMenu() const {
    return lotMenu_->menu();
}

QAction* MainWindow::buildingAction(int category, int item) const {
    return lotMenu_->buildingAction(category, item);
}

QAction* MainWindow::demolishAction() const {
    return lotMenu_->demolishAction();
}

LotImage* MainWindow::lot(int col, int row) const {
    return isLot(col, row) ? lots_[GameState::index(col, row)] : nullptr;
}

// --- Size and scale ------------------------------------------------------------------------

void MainWindow::enlargeForPlay() {
    if (isFullScreen() || isMaximized())
        showNormal();
    // The frame is known only once the window is shown; without one the whole size is client.
    const QMargins margins = frameMargins(this);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect area = availableArea(this);
    const double fit = fitScale(kDesignClient, area.size() - frame);
    // Smaller the texts would lose their room (created at 80 × 60, the window has no minimum
    // until now); only a screen too small for that size makes the window smaller still.
    const double least = std::min(kMinScale, fit);
    QSize minimum = scaledSize(kDesignClient, least);
    // The status texts keep a legible font, which at the smallest scale may need more than the
    // scaled width: the window keeps that much where the screen has it.
    minimum.setWidth(std::max(minimum.width(),
                              std::min(leastStatusBarWidth(least), area.width() - frame.width())));
    setMinimumSize(minimum);
    // Where the design does not fit, the window takes the whole area: the suburb as large as
    // its height allows, in the middle, and the news and the status texts the whole width.
    resize(fit < 1.0 ? area.size() - frame : kDesignClient);
    placeClient(this, area.topLeft(), margins);
    frameWatch_->placed();
}

void MainWindow::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!townStrip_)
        return; // no controls yet
    // Maximising, full screen, a player's resizing and the enlargement for play all come here:
    // the design fills the window, larger or smaller.
    fitContent();
}

namespace {

// The suburb (the town strip, the lots, the grass) begins here in the design; above it lie
// the tool bar and the controls on it.
constexpr int kSuburbTop = 40;
constexpr int kToolBarHeight = 57;
constexpr int kStatusBarHeight = 25;
// Between the news list's right edge and the window's, as designed.
constexpr int kNewsRightMargin = 1300 - (440 + 849);

// The widest text each status panel shows in a game; where the scaled panels are narrower,
// the four share the bar's width by these.
const char* const kWidestStatus[4] = {
    "Datum: 12 / 2008   (52. týden roku)",
    "Peníze: -99999,9 mil. Kč (Jste zadlužen)",
    "0 Obyvatel ( obydlenost: žádné bydliště )",
    "Popularita: -100% ( -999 ) ",
};

// The width a status panel needs to show its widest text, and the one it shows now, whole.
int panelNeed(const QLabel* panel, const QFontMetrics& fm, const char* widest) {
    const int text = std::max(fm.horizontalAdvance(QString::fromUtf8(widest)),
                              fm.horizontalAdvance(panel->text()));
    const QMargins inside = panel->contentsMargins();
    return text + inside.left() + inside.right() + 2 * panel->margin() +
           std::max(0, panel->indent()) + 1;
}

int statusGap(const DesignLayout& layout) {
    return std::max(1, layout.toScaled(2));
}

} // namespace

void MainWindow::fitContent() {
    // Texts keep their legible size at a small scale, so the tool bar (the news lines) and the
    // status bar may need more than their designed share of the height: the design shrinks
    // until the suburb fits between them.
    double s = fillScale(kDesignClient, size());
    const bool changed = s != layout_.scale();
    BarsGrown grown = layBars(s, QPoint(), changed);
    const auto room = [&] {
        return fillScale(kDesignClient, size() - QSize(0, grown.top + grown.bottom));
    };
    // The bars' growth depends on the scale (a text at the legible floor does not shrink with
    // it): a few steps towards the scale that the room leaves, then down until the suburb fits.
    for (int pass = 0; pass < 3 && room() != s; ++pass) {
        s = room();
        grown = layBars(s, QPoint(), changed);
    }
    for (int pass = 0; pass < 4 && room() < s; ++pass) {
        s = room();
        grown = layBars(s, QPoint(), changed);
    }
    // The suburb under the tool bar as designed, and in the middle of the width it leaves.
    const int spare = std::max(0, width() - layout_.toScaled(kDesignClient.width()));
    layBars(s, QPoint(spare / 2, grown.top), changed);
    // The strips' pictures once, for the scale the window keeps.
    const double deviceScale = s * devicePixelRatioF();
    showStrip(townStrip_, town_.forScale(deviceScale));
    showStrip(grassStrip_, grass_.forScale(deviceScale));
}

MainWindow::BarsGrown MainWindow::layBars(double s, QPoint suburbShift, bool changed) {
    layout_.setShiftBelow(kSuburbTop, suburbShift);
    layout_.apply(s);
    // The news list takes the tool bar's width right of its designed left edge, and grows as
    // high as its four lines need.
    news_->fitLines(layout_, s, changed);
    QRect news = news_->geometry();
    news.moveLeft(news.left() + widenSpeedLabel());
    news.setRight(std::max(news.right(), width() - layout_.toScaled(kNewsRightMargin) - 1));
    news_->setGeometry(news);
    // The tool bar is docked at the top and the status bar at the bottom, both as wide as the
    // window; the spare room beside the suburb shows the window's background.
    const int toolHeight = std::max(layout_.toScaled(kToolBarHeight), news.bottom() + 1);
    toolBar_.bar->setGeometry(0, 0, width(), toolHeight);
    // The status bar holds its panels, which the layout made as high as their texts.
    const int statusHeight =
        std::max(layout_.toScaled(kStatusBarHeight), statusBar_->panel(0)->geometry().bottom() + 1);
    statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    fitStatusPanels();
    statusBar_->fitPanelsToWhatLiesBehind();
    return {std::max(0, toolHeight - layout_.toScaled(kToolBarHeight)),
            std::max(0, statusHeight - layout_.toScaled(kStatusBarHeight))};
}

int MainWindow::widenSpeedLabel() {
    // At the legible floor the speed label's text may need more than its scaled width: it
    // takes what it lacks, and what lies right of it on the tool bar moves right as far.
    QLabel* label = toolBar_.speedLabel;
    const QFontMetrics fm = label->fontMetrics();
    const QMargins inside = label->contentsMargins();
    const int need = std::max(fm.horizontalAdvance(QStringLiteral("Rychlost hry (8)")),
                              fm.horizontalAdvance(label->text())) +
                     inside.left() + inside.right() + 2 * label->margin() + 1;
    const int lack = need - label->width();
    if (lack <= 0)
        return 0;
    const int right = label->geometry().right();
    for (QWidget* control : toolBar_.bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != label && control->x() >= right)
            control->move(control->x() + lack, control->y());
    label->resize(need, label->height());
    return lack;
}

void MainWindow::fitStatusPanels() {
    // Each panel as wide as its widest text needs, where the scaled design is narrower; the
    // rest of the bar's width is shared evenly.
    std::array<int, 4> need{};
    int needed = 0;
    bool narrow = false;
    for (int i = 0; i < 4; ++i) {
        const QLabel* panel = statusBar_->panel(i);
        need[size_t(i)] = panelNeed(panel, panel->fontMetrics(), kWidestStatus[i]);
        needed += need[size_t(i)];
        narrow = narrow || panel->width() < need[size_t(i)];
    }
    if (!narrow)
        return;
    const int gap = statusGap(layout_);
    const int room = statusBar_->width() - 4 * gap;
    const int spare = room - needed;
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = statusBar_->panel(i);
        // Too narrow a bar for all four cuts each in proportion (its hint shows it whole).
        const int w = spare >= 0 ? need[size_t(i)] + spare / 4
                                 : int(int64_t{room} * need[size_t(i)] / std::max(1, needed));
        panel->setGeometry(left, panel->y(), w, panel->height());
        left += w + gap;
    }
}

int MainWindow::leastStatusBarWidth(double s) const {
    int width = 4 * std::max(1, int(std::lround(2 * s)));
    for (int i = 0; i < 4; ++i) {
        const QLabel* panel = statusBar_->panel(i);
        width += panelNeed(panel, QFontMetrics(layout_.fontAt(panel, s), panel), kWidestStatus[i]);
    }
    return width;
}

// --- Input -------------------------------------------------------------------------------

void MainWindow::lotPressed(LotImage& lot, QMouseEvent& event) {
    const Qt::MouseButton button = event.button();
    const QPoint at = event.globalPosition().toPoint();
    const Lot pressed{lot.col(), lot.row()};
    keyboard_->followMouse(pressed);
    session_->press(pressed, modifiersOf(event.modifiers()));
    if (button == Qt::RightButton)
        openLotMenu(pressed, at);
}

void MainWindow::openLotMenu(Lot lot, QPoint at) {
    lotMenu_->open(lot, at);
}

void MainWindow::chooseBuilding(Lot lot, Building building) {
    session_->build(lot, building);
    // Qt flips a checkable item by itself; the mark belongs to the game.
    lotMenu_->showChecked(building.category, building.item, session_->isMarkedBuilt(building));
}

bool MainWindow::handleKey(QWidget* receiver, QKeyEvent* event) {
    // F11, a key the game does not use, switches full screen on and off.
    if (event->key() == Qt::Key_F11 && receiver->window() == this) {
        toggleFullScreen();
        return true;
    }
    if (event->key() == Qt::Key_Delete && lotMenu_->deletePressed(receiver))
        return true;
    // Every key press of this window passes the game's keys that it sees first (the others are
    // its actions' shortcuts), then the keys of playing without a mouse, then goes on to the
    // control.
    if (receiver->window() == this) {
        if (const auto command = keyCommand(event->key(), modifiersOf(event->modifiers())))
            session_->perform(*command);
        return keyboard_->handleKey(receiver, event);
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == townStrip_ && event->type() == QEvent::MouseButtonPress) {
        // The town strip lies in row 0, where no lot is; the game ignores the press.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect design = layout_.designGeometry(townStrip_);
        session_->press({design.x() / 100, design.y() / 100}, modifiersOf(mouse->modifiers()));
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_ && asking_ && !session_->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with this window: no more ticks. (A window still without its controls
    // is closed by an ending signal early in the start-up.)
    if (ticks_)
        ticks_->stop();
    if (lotMenu_)
        lotMenu_->close();
    emit closed();
}

// --- What the session shows ---------------------------------------------------------------

void MainWindow::showNews(const std::array<std::string, 4>& lines) {
    news_->showLines(lines);
}

void MainWindow::showStatus(int panel, const std::string& text) {
    if (panel < 0 || panel > 3 || statusShown_[panel] == text)
        return;
    statusShown_[panel] = text;
    statusBar_->panel(panel)->setText(QString::fromStdString(text));
}

void MainWindow::showLotPicture(int col, int row, const std::string& file) {
    LotImage* image = lot(col, row);
    if (!image)
        return;
    BitmapProblem problem;
    const QPixmap pixmap = pictures_.picture(file, &problem);
    image->setPicture(file, pixmap);
    // The picture comes last when a lot changes: its tag and hint are set by now.
    describeLot(col, row);
    if (!problem.ok())
        pictureProblems_->report(file, problem);
}

void MainWindow::checkLotPicture(const std::string& file) {
    BitmapProblem problem;
    pictures_.picture(file, &problem);
    if (!problem.ok())
        pictureProblems_->report(file, problem);
}

void MainWindow::showLotHint(int col, int row, const std::string& hint) {
    if (LotImage* image = lot(col, row))
        image->setToolTip(QString::fromStdString(hint));
    describeLot(col, row);
}

void MainWindow::describeLot(int col, int row) {
    if (LotImage* image = lot(col, row); image && session_)
        ui::describeLot(*image, session_->state().lot(col, row));
}

void MainWindow::showBuildingChecked(int category, int item, bool checked) {
    lotMenu_->showChecked(category, item, checked);
}

void MainWindow::showPause(bool down) {
    pauseButton()->setChecked(down);
}

void MainWindow::showSpeedControls(bool enabled, const std::string& label) {
    speedBar_->setEnabled(enabled);
    speedLabel()->setEnabled(enabled);
    if (label != speedLabelShown_) {
        speedLabelShown_ = label;
        speedLabel()->setText(QString::fromStdString(label));
        nameSpeedControl(*speedBar_, label);
    }
}

} // namespace valdorin::ui
