#include "main_window.h"

#include "frame_pacer.h"
#include "keyboard_play.h"
#include "main_accessible.h"
#include "menu_look.h"
#include "speed_bar_style.h"
#include "tick_timer.h"

#include "model/building_facts.h"
#include "model/catalogue.h"
#include "ui/fit/elided_label.h"
#include "ui/fit/screen_fit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

// Resources of a static library must be registered by hand, outside any namespace.
static void registerStoredPictures() {
    Q_INIT_RESOURCE(main);
}

namespace valdorin::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QFont pixelFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

struct ToolButton {
    const char* name;
    int left;
    int picture; // toolbarN.png
    const char* hint;
};
const ToolButton kToolButtons[] = {
    {"nova", 0, 0, "Začne novou hru (Ctrl+N)"},
    {"Uloz", 47, 1, "Uloží hru po pozdější spuštění (Ctrl+S)"},
    {"Nacti", 94, 2, "Otevře dříve uloženou hru (Ctrl+O)"},
    {"Staty", 149, 3, "Zobrazí podrobné statistiky vašeho předměstí (Ctrl+F)"},
    {"pauza", 204, 4, "Pozastaví nebo znovuspustí pozastavenou hru (Pause)"},
    {"Konec", 385, 6, "Ukončí hru (Ctrl+Q)"},
};

QString toolBarPicture(const ToolButton& b) {
    return QStringLiteral("toolbar%1.png").arg(b.picture);
}

QString menuPicture(int index) {
    return QStringLiteral("menu%1.png").arg(index);
}

QString doubledName(const QString& name) {
    return QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

// A picture stored with the window. Through QImage: a pixmap loaded from a file would stay in
// Qt's pixmap cache, and setting its pixel ratio would copy it.
QPixmap storedPicture(const QString& name) {
    return QPixmap::fromImage(QImage(QStringLiteral(":/main/") + name));
}

// The "@2x" twin of a stored picture: twice the pixels, for the same logical size.
QPixmap storedDoubled(const QString& name) {
    QPixmap pixmap = storedPicture(doubledName(name));
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

// A tool-bar or menu icon from its stored pictures: the icon draws the one that suits the size
// and the screen, smoothly scaled.
QIcon storedIcon(const QString& name) {
    QIcon icon(storedPicture(name));
    QPixmap doubled = storedDoubled(name);
    if (!doubled.isNull()) {
        doubled.setDevicePixelRatio(1); // the icon tells its pictures apart by their pixel sizes
        icon.addPixmap(doubled);
    }
    return icon;
}

Modifiers modifiersOf(Qt::KeyboardModifiers held) {
    Modifiers m;
    m.shift = held.testFlag(Qt::ShiftModifier);
    m.ctrl = held.testFlag(Qt::ControlModifier);
    m.alt = held.testFlag(Qt::AltModifier);
    return m;
}

} // namespace

std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held) {
    // Ctrl+Shift+C before the Ctrl letters: it holds Ctrl too but is no command of them.
    if (held.ctrl && held.shift && qtKey == Qt::Key_C)
        return KeyCommand::CashBonus;
    if (held.ctrl) {
        switch (qtKey) {
        case Qt::Key_N:
            return KeyCommand::NewGame;
        case Qt::Key_O:
            return KeyCommand::Load;
        case Qt::Key_Q:
            return KeyCommand::Quit;
        case Qt::Key_S:
            return KeyCommand::Save;
        default:
            break;
        }
    }
    // These three whatever keys are held with them.
    switch (qtKey) {
    case Qt::Key_Pause:
        return KeyCommand::TogglePause;
    case Qt::Key_F:
        return KeyCommand::Statistics;
    case Qt::Key_I:
        return KeyCommand::Welcome;
    default:
        return std::nullopt;
    }
}

// --- Lot images --------------------------------------------------------------------------

LotImage::LotImage(MainWindow* window, int col, int row)
    : QWidget(window), window_(window), col_(col), row_(row) {
    setObjectName(QStringLiteral("lot_%1_%2").arg(col).arg(row));
    setGeometry(col * 100, row * 100, 100, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LotImage::setPicture(const std::string& file, const QPixmap& pixmap) {
    if (file == file_ && pixmap.cacheKey() == pixmap_.cacheKey() &&
        pixmap.isNull() == pixmap_.isNull())
        return;
    file_ = file;
    pixmap_ = pixmap;
    update();
}

void LotImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (pixmap_.isNull()) {
        // The placeholder of a picture that could not be loaded.
        p.fillRect(rect(), QColor(200, 200, 200));
        p.setPen(QColor(140, 140, 140));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (pixmap_.size() != size() || dpr != pixmap_.devicePixelRatio()) {
        const QPixmap shown = window_->pictures().scaled(file_, pixmap_, size(), dpr);
        if (shown.hasAlpha())
            p.fillRect(rect(), palette().window());
        p.drawPixmap(0, 0, shown);
        return;
    }
    if (pixmap_.hasAlpha())
        p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, pixmap_);
}

void LotImage::mousePressEvent(QMouseEvent* event) {
    window_->lotPressed(this, event);
}

// --- Status bar --------------------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromUtf8("Klikněte pro zobrazení podrobnějších statistik"));
    setFocusPolicy(Qt::TabFocus); // Enter or Space then opens the statistics
    for (int i = 0; i < 4; ++i) {
        // A text too long for a small window's panel is cut, and shown whole as its hint.
        auto* panel = new ElidedLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setGeometry(i * 300, 2, 298, 23);
        panels_[i] = panel;
    }
}

void StatusBar::fitPanelsToWhatLiesBehind() {
    // Panels filled with the window's colour repaint alone when their text changes (every tick
    // at the top speed), without the window behind them; that looks the same only while no
    // other control lies under the status bar, as one does in a small window.
    bool bare = true;
    if (const QWidget* window = parentWidget())
        for (const QObject* child : window->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && w != this && !w->isWindow() && !w->isHidden() &&
                w->geometry().intersects(geometry()))
                bare = false;
        }
    for (QLabel* panel : panels_)
        panel->setAutoFillBackground(bare);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// --- The main window ----------------------------------------------------------------------

MainWindow::MainWindow(DialogProvider* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs ? dialogs : &qtDialogs_) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdorin Linux version"));
    setToolTip(QStringLiteral("Valdorin Linux version"));
    setProperty("helpKeyword", QStringLiteral("seznam temat"));
    setFont(pixelFont(11));
    registerStoredPictures();

    townStrip_ = new QLabel(this);
    townStrip_->setObjectName(QStringLiteral("statobr"));
    townStrip_->setGeometry(0, 40, 1300, 60);
    townStrip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    townStrip_->setScaledContents(true);
    town_.name = QStringLiteral("town.png");
    townStrip_->setToolTip(QString::fromUtf8("Město"));
    townStrip_->installEventFilter(this);

    // Two labels that no operation uses; they lie hidden under the news list.
    auto* hiddenNews0 = new QLabel(QStringLiteral("posta0"), this);
    hiddenNews0->setObjectName(QStringLiteral("posta0"));
    hiddenNews0->setGeometry(489, 5, 809, 20);
    auto* hiddenNews1 = new QLabel(QStringLiteral("posta1"), this);
    hiddenNews1->setObjectName(QStringLiteral("Label1"));
    hiddenNews1->setGeometry(521, 29, 809, 20);

    buildToolBar();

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

    newsList_ = new QListWidget(this);
    newsList_->setObjectName(QStringLiteral("posta"));
    newsList_->setGeometry(440, 2, 849, 55);
    newsList_->setFrameShape(QFrame::NoFrame);
    newsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    newsList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    newsList_->setUniformItemSizes(true);
    newsList_->setFocusPolicy(Qt::StrongFocus); // a Tab stop, so that the keyboard reads the news
    newsList_->setProperty("helpKeyword", QStringLiteral("posta"));
    QPalette newsPalette = newsList_->palette();
    newsPalette.setColor(QPalette::Base, newsPalette.color(QPalette::Button));
    newsList_->setPalette(newsPalette);
    newsList_->viewport()->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        auto* item = new QListWidgetItem(newsList_);
        item->setSizeHint(QSize(840, 13));
    }

    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            lots_[GameState::index(col, row)] = new LotImage(this, col, row);

    grassStrip_ = new QLabel(this);
    grassStrip_->setObjectName(QStringLiteral("travadole"));
    grassStrip_->setGeometry(0, 900, 1300, 21);
    grassStrip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grassStrip_->setScaledContents(true);
    grass_.name = QStringLiteral("grass.png");

    statusBar_ = new StatusBar(this);
    statusBar_->setGeometry(0, 935, 1298, 25);
    connect(statusBar_, &StatusBar::clicked, this, [this] { session_->showStatistics(); });
    keyboard_ = new KeyboardPlay(this);

    buildMenu();
    nameMainWindowControls(*this);

    ticks_ = new TickTimer(*this, [this] { session_->tick(); });
    tickTimer_ = ticks_->timer();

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
    // The status bar and the news change with every tick: one paint per display frame.
    pacer_ = new FramePacer(this);
    pacer_->pace(this);
}

void MainWindow::setSession(Session& session) {
    session_ = &session;
    const Game& game = session.game();
    showNews(game.news());
    for (int i = 0; i < 4; ++i)
        showStatus(i, game.statusTexts()[i]);
    showSpeedControls(game.speedControlsEnabled(), game.speedLabel());
    ticks_->setPeriod(game.timerPeriod());
}

MainWindow::~MainWindow() {
    // Closing the window while QWidget's destructor runs moves the focus; the keyboard play,
    // which follows the focus, goes before that, while this is still a main window.
    delete keyboard_;
}

const QPixmap& MainWindow::StoredPicture::forScale(double deviceScale) {
    if (!(deviceScale > 1.0))
        return design;
    if (!doubledLoaded) {
        doubled = storedDoubled(name);
        doubledLoaded = true;
    }
    return doubled.isNull() ? design : doubled;
}

void MainWindow::buildToolBar() {
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setGeometry(0, 0, 1298, 57);
    toolBar_->setAutoFillBackground(true);

    for (int i = 0; i < 6; ++i) {
        const ToolButton& b = kToolButtons[i];
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, 2, 47, 51);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus); // reached by Tab, not taken by a click
        button->setIconSize(QSize(40, 40));
        button->setToolTip(QString::fromUtf8(b.hint));
        buttons_[i] = button;
    }
    pauseButton_ = buttons_[4];
    pauseButton_->setCheckable(true);
    connect(buttons_[0], &QToolButton::clicked, this, [this] { session_->newGame(); });
    connect(buttons_[1], &QToolButton::clicked, this, [this] { session_->save(); });
    connect(buttons_[2], &QToolButton::clicked, this, [this] { session_->load(); });
    connect(buttons_[3], &QToolButton::clicked, this, [this] { session_->showStatistics(); });
    // Toggled rather than clicked: a screen reader toggles the button without a click. The
    // game's own showing of the state toggles it too, and then asks for nothing.
    connect(pauseButton_, &QToolButton::toggled, this, [this](bool down) {
        if (down != session_->game().pauseDown())
            session_->setPaused(down);
    });
    connect(buttons_[5], &QToolButton::clicked, this, &QWidget::close);

    const auto separator = [this](const char* name, int left, int width) {
        auto* line = new QFrame(toolBar_);
        line->setObjectName(QString::fromLatin1(name));
        line->setGeometry(left, 2, width, 51);
        return line;
    };
    for (QFrame* line : {separator("ToolButton3", 141, 8), separator("ToolButton2", 196, 8)}) {
        auto* mark = new QFrame(line);
        mark->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        mark->setGeometry(3, 4, 2, 43);
    }
    separator("ToolButton1", 432, 818)
        ->setToolTip(QString::fromUtf8("Zde se zobrazují aktuální zprávy."));

    speedLabel_ = new QLabel(toolBar_);
    speedLabel_->setObjectName(QStringLiteral("rychlostl"));
    speedLabel_->setGeometry(251, 2, 134, 51);
    speedLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    speedLabel_->setFont(pixelFont(16));
    speedLabel_->setToolTip(QString::fromUtf8("Nastavte rychlost běhu času"));
}

void MainWindow::buildMenu() {
    lotMenu_ = new QMenu(this);
    lotMenu_->setObjectName(QStringLiteral("pravymenu"));
    lotMenu_->setFont(font());
    lotMenu_->setToolTipsVisible(true);
    lotMenu_->setStyle(checkedOnlyMenuStyle());
    new HintsBesideMenu(lotMenu_);
    // F1 on the open menu explains the buildings.
    lotMenu_->setProperty("helpKeyword", QStringLiteral("budovy"));
    const auto cats = categories();
    for (int c = 0; c < static_cast<int>(cats.size()); ++c) {
        const CategoryEntry& category = cats[c];
        QMenu* sub = lotMenu_->addMenu(QString::fromUtf8(category.caption));
        sub->setObjectName(QString::fromLatin1(category.component));
        sub->setFont(font());
        sub->setToolTipsVisible(true);
        sub->setStyle(checkedOnlyMenuStyle());
        new HintsBesideMenu(sub);
        sub->menuAction()->setObjectName(QString::fromLatin1(category.component));
        sub->menuAction()->setToolTip(QString::fromUtf8(category.hint));
        for (int i = 0; i < static_cast<int>(category.items.size()); ++i) {
            const CatalogueEntry& entry = category.items[i];
            QAction* action = sub->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QString::fromLatin1(entry.code));
            // The hint names the building and tells what it does, before the player builds it.
            action->setToolTip(QString::fromStdString(buildingHint(entry)));
            action->setCheckable(true);
            const auto choose = [this, c, i] { chooseBuilding(Building{c, i}); };
            connect(action, &QAction::triggered, this, choose);
            buildingActions_[flatIndex(c, i)] = action;
        }
    }
    // Del chooses the item while the lot menu is open (see eventFilter); a real shortcut would
    // act with the menu closed too.
    demolishAction_ =
        lotMenu_->addAction(QString::fromUtf8(kDemolishItem.caption) + QStringLiteral("\tDel"));
    demolishAction_->setObjectName(QString::fromLatin1(kDemolishItem.component));
    demolishAction_->setToolTip(QString::fromUtf8(kDemolishItem.hint));
    connect(demolishAction_, &QAction::triggered, this, &MainWindow::chooseDemolish);
}

void MainWindow::showStoredPictures() {
    town_.design = storedPicture(town_.name);
    townStrip_->setPixmap(town_.design);
    grass_.design = storedPicture(grass_.name);
    grassStrip_->setPixmap(grass_.design);
    for (int i = 0; i < 6; ++i)
        buttons_[i]->setIcon(storedIcon(toolBarPicture(kToolButtons[i])));
    // The lot menu holds the submenus of the categories in their order, then "Zbourat".
    const QList<QAction*> entries = lotMenu_->actions();
    const auto cats = categories();
    for (size_t c = 0; c < cats.size(); ++c)
        entries[qsizetype(c)]->setIcon(storedIcon(menuPicture(cats[c].icon)));
    demolishAction_->setIcon(storedIcon(menuPicture(kDemolishItem.icon)));
}

QToolButton* MainWindow::toolButton(const char* name) const {
    for (QToolButton* b : buttons_)
        if (b->objectName() == QLatin1String(name))
            return b;
    return nullptr;
}

QAction* MainWindow::buildingAction(int category, int item) const {
    const int index = flatIndex(category, item);
    return index < 0 ? nullptr : buildingActions_[index];
}

LotImage* MainWindow::lot(int col, int row) const {
    return isLot(col, row) ? lots_[GameState::index(col, row)] : nullptr;
}

void MainWindow::setDialogProvider(DialogProvider* dialogs) {
    dialogs_ = dialogs ? dialogs : &qtDialogs_;
}

void MainWindow::attachStatistics(QWidget* window, std::function<void()> refresh,
                                  std::function<void(int)> showSavings) {
    statistics_ = window;
    pacer_->pace(window); // its tables and date change with every tick as well
    refreshStatistics_ = std::move(refresh);
    showSavings_ = std::move(showSavings);
}

void MainWindow::attachWelcome(QWidget* window) {
    welcome_ = window;
    window->installEventFilter(this); // to take the keyboard when it goes
}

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
    setMinimumSize(scaledSize(kDesignClient, std::min(kMinScale, fit)));
    resize(scaledSize(kDesignClient, fit));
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
    // Maximising, full screen, a player's resizing and the enlargement for play all come here:
    // the design fills the window, larger or smaller.
    applyScale(fillScale(kDesignClient, size()));
}

void MainWindow::applyScale(double s) {
    const bool changed = s != layout_.scale();
    layout_.apply(s);
    // Each news line is at least as high as its text, accents included; where four such lines
    // need more room than the scaled design gives, the list and the tool bar under it grow
    // down over the town strip (never as far as the lots).
    const int newsLine = s == 1.0
                             ? 13
                             : std::max(layout_.toScaled(13),
                                        DesignLayout::textLineHeight(newsList_->fontMetrics()));
    if (changed)
        for (int i = 0; i < newsList_->count(); ++i)
            newsList_->item(i)->setSizeHint(QSize(layout_.toScaled(840), newsLine));
    QRect news = newsList_->geometry();
    news.setHeight(std::max(news.height(), 4 * newsLine + 2 * newsList_->frameWidth()));
    newsList_->setGeometry(news);
    // The tool bar is docked at the top and the status bar at the bottom, both as wide as the
    // window; the spare room right of and below the content shows the window's background.
    toolBar_->setGeometry(0, 0, width(), std::max(layout_.toScaled(57), news.bottom() + 1));
    // The status bar holds its panels, which the layout made as high as their texts.
    const int statusHeight =
        std::max(layout_.toScaled(25), statusBar_->panel(0)->geometry().bottom() + 1);
    statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    statusBar_->fitPanelsToWhatLiesBehind();
    const double deviceScale = s * devicePixelRatioF();
    const QPixmap& town = town_.forScale(deviceScale);
    if (townStrip_->pixmap().cacheKey() != town.cacheKey())
        townStrip_->setPixmap(town);
    const QPixmap& grass = grass_.forScale(deviceScale);
    if (grassStrip_->pixmap().cacheKey() != grass.cacheKey())
        grassStrip_->setPixmap(grass);
}

// --- Input -------------------------------------------------------------------------------

void MainWindow::lotPressed(LotImage* lot, QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const QPoint at = event->globalPosition().toPoint();
    const Lot pressed{lot->col(), lot->row()};
    keyboard_->followMouse(pressed);
    session_->press(pressed, modifiersOf(event->modifiers()));
    if (button == Qt::RightButton)
        openLotMenu(pressed, at);
}

void MainWindow::openLotMenu(Lot lot, QPoint at) {
    menuLot_ = lot;
    lotMenu_->popup(at);
}

void MainWindow::chooseBuilding(Building building) {
    // The choice belongs to the lot the menu was opened on, wherever an event has moved the
    // selection meanwhile.
    session_->build(menuLot_, building);
    // Qt flips a checkable item by itself; the mark belongs to the game.
    if (QAction* action = buildingAction(building.category, building.item))
        action->setChecked(session_->game().isChecked(building));
}

void MainWindow::chooseDemolish() {
    session_->demolish(menuLot_);
}

void MainWindow::keyPressed(const QKeyEvent* event) {
    if (const auto command = keyCommand(event->key(), modifiersOf(event->modifiers())))
        session_->perform(*command);
}

bool MainWindow::isLotMenu(const QObject* object) const {
    // The lot menu or one of its submenus, each a window of its own.
    for (; object; object = object->parent())
        if (object == lotMenu_)
            return true;
    return false;
}

bool MainWindow::handleKey(QWidget* receiver, QKeyEvent* event) {
    // F11, a key the game does not use, switches full screen on and off.
    if (event->key() == Qt::Key_F11 && receiver->window() == this) {
        toggleFullScreen();
        return true;
    }
    if (event->key() == Qt::Key_Delete && isLotMenu(receiver) && receiver->isVisible()) {
        // Del chooses "Zbourat", as the menu shows: where the desktop takes Alt+click for
        // itself, the menu is the way to demolish. The menus close first, as for a click.
        for (QObject* o = receiver; o; o = o->parent()) {
            if (auto* menu = qobject_cast<QMenu*>(o))
                menu->close();
            if (o == lotMenu_)
                break;
        }
        demolishAction_->trigger();
        return true;
    }
    // Every key press of this window passes the game's keys first, then the keys of playing
    // without a mouse, then goes on to the control.
    if (receiver->window() == this) {
        keyPressed(event);
        return keyboard_->handleKey(receiver, event);
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        // The game goes on here: the keyboard comes along, whatever window the desktop would
        // give it to (a player without a mouse could not fetch it).
        if (watched == welcome_ && isVisible() && !event->spontaneous())
            activateWindow();
        break;
    case QEvent::ToolTip:
        // The news list shows no hint, not even the window's; only a line cut short in a small
        // window shows its whole text.
        if (watched == newsList_->viewport()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QListWidgetItem* item = newsList_->itemAt(help->pos());
            const QRect line = item ? newsList_->visualItemRect(item) : QRect();
            if (item && newsList_->fontMetrics().horizontalAdvance(item->text()) > line.width() - 6)
                QToolTip::showText(help->globalPos(), item->text(), newsList_->viewport(), line);
            else
                QToolTip::hideText();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == townStrip_) {
            // The town strip lies in row 0, where no lot is; the game ignores the press.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QRect design = layout_.designGeometry(townStrip_);
            session_->press({design.x() / 100, design.y() / 100}, modifiersOf(mouse->modifiers()));
        }
        break;
    default:
        break;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_ && asking_ && !session_->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with this window: no more ticks, and no other window keeps it alive.
    tickTimer_->stop();
    lotMenu_->close();
    if (statistics_)
        statistics_->close();
    if (welcome_)
        welcome_->close();
}

// --- View ---------------------------------------------------------------------------------

QWidget* MainWindow::dialogParent() {
    // The welcome window stays on top of the game's other windows: a box that belonged to the
    // main window would open hidden behind it and block it unseen.
    if (welcome_ && welcome_->isVisible())
        return welcome_;
    return this;
}

Answer MainWindow::messageDialog(DialogType type, const std::string& text, Buttons buttons) {
    if (!asking_)
        return Answer::Closed;
    ticks_->dialogOpened();
    return dialogs_->message(dialogParent(), type, qs(text), buttons);
}

std::optional<std::string> MainWindow::runFileDialog(bool save, QString& remembered) {
    if (!asking_)
        return std::nullopt;
    ticks_->dialogOpened();
    FileDialogRequest request;
    request.save = save;
    request.title =
        QString::fromUtf8(save ? "Valdorin - Uložení hry" : "Valdorin - Načetní uložené hry");
    request.filter = QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)");
    request.defaultSuffix = QStringLiteral("kdr");
    // Both dialogs open in the folder of the last file saved or loaded (the home folder before
    // any), each with the name last chosen in it; the save dialog proposes "Hra" before that.
    const QDir folder(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    const QString name = !remembered.isEmpty() ? QFileInfo(remembered).fileName()
                         : save                ? QStringLiteral("Hra")
                                               : QString();
    request.start = name.isEmpty() ? folder.path() : folder.filePath(name);
    const std::optional<QString> chosen = dialogs_->file(dialogParent(), request);
    if (!chosen)
        return std::nullopt;
    remembered = *chosen;
    lastFolder_ = QFileInfo(*chosen).absolutePath();
    return chosen->toStdString();
}

std::optional<std::string> MainWindow::saveFileDialog() {
    return runFileDialog(true, lastSaved_);
}

std::optional<std::string> MainWindow::openFileDialog() {
    return runFileDialog(false, lastOpened_);
}

bool MainWindow::mainWindowActive() {
    return isActiveWindow();
}

std::string MainWindow::decimalSeparator() {
    return decimalSeparator_;
}

void MainWindow::showNews(const std::array<std::string, 4>& lines) {
    // Only lines whose text changed are repainted.
    const bool newest = lines[0] != newsShown_[0];
    for (int i = 0; i < 4; ++i) {
        if (lines[i] == newsShown_[i])
            continue;
        newsShown_[i] = lines[i];
        newsList_->item(i)->setText(qs(lines[i]));
    }
    if (newest)
        announceNews(*newsList_, lines[0]);
}

void MainWindow::showStatus(int panel, const std::string& text) {
    if (panel < 0 || panel > 3 || statusShown_[panel] == text)
        return;
    statusShown_[panel] = text;
    statusBar_->panel(panel)->setText(qs(text));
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
        reportPictureProblem(file, problem);
}

void MainWindow::reportPictureProblem(const std::string& file, const BitmapProblem& problem) {
    if (!reportedPictures_.insert(file).second)
        return;
    pendingPictureProblems_ << pictureErrorText(file, problem);
    // Told once the command that set the picture has finished, so that it never stops half
    // done; all files that failed meanwhile share one error box.
    if (pendingPictureProblems_.size() == 1)
        QTimer::singleShot(0, this, &MainWindow::showPictureProblems);
}

void MainWindow::showPictureProblems() {
    const QString text = pendingPictureProblems_.join(QLatin1Char('\n'));
    pendingPictureProblems_.clear();
    if (!text.isEmpty())
        session_->tellError(text.toStdString());
}

void MainWindow::showLotHint(int col, int row, const std::string& hint) {
    if (LotImage* image = lot(col, row))
        image->setToolTip(qs(hint));
    describeLot(col, row);
}

void MainWindow::describeLot(int col, int row) {
    if (LotImage* image = lot(col, row); image && session_)
        ui::describeLot(*image, session_->state().lot(col, row));
}

bool MainWindow::pictureAvailable(const std::string& file) {
    return pictures_.available(file);
}

void MainWindow::showBuildingChecked(int category, int item, bool checked) {
    if (QAction* action = buildingAction(category, item))
        action->setChecked(checked);
}

void MainWindow::setTimer(bool running, int periodMs) {
    ticks_->setPeriod(periodMs);
    if (running)
        ticks_->start();
    else
        ticks_->stop();
}

void MainWindow::showPause(bool down) {
    pauseButton_->setChecked(down);
}

void MainWindow::showSpeedControls(bool enabled, const std::string& label) {
    speedBar_->setEnabled(enabled);
    speedLabel_->setEnabled(enabled);
    if (label != speedLabelShown_) {
        speedLabelShown_ = label;
        speedLabel_->setText(qs(label));
        nameSpeedControl(*speedBar_, label);
    }
}

void MainWindow::showSavingsLevel(int level) {
    if (showSavings_)
        showSavings_(level);
}

bool MainWindow::statisticsVisible() {
    return statistics_ && statistics_->isVisible();
}

void MainWindow::refreshStatistics(const GameState&) {
    if (refreshStatistics_)
        refreshStatistics_();
}

bool MainWindow::showStatistics() {
    if (!statistics_)
        return false;
    statistics_->show();
    return true;
}

void MainWindow::raiseStatistics() {
    if (!statistics_)
        return;
    // It takes the keyboard at once, as the main window does when it is shown: Escape closes it,
    // and while it is active the game's reports go to the news list instead of dialogs.
    statistics_->raise();
    statistics_->activateWindow();
}

void MainWindow::hideStatistics() {
    if (statistics_)
        statistics_->hide();
}

void MainWindow::showWelcome() {
    if (!welcome_)
        return;
    welcome_->show();
    welcome_->raise();
    welcome_->activateWindow();
}

void MainWindow::closeMainWindow() {
    close();
}

} // namespace valdorin::ui
