#include "welcome_window.h"

#include "ui/fit/screen_fit.h"
#include "ui/fit/title_buttons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <utility>

// Resources of a static library must be registered by name, outside any namespace.
static void registerWelcomeResources() {
    Q_INIT_RESOURCE(welcome);
}

namespace valdorin::ui {

namespace {

QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

const QString kTitlePicture = QStringLiteral(":/welcome/title.jpg");

// Through QImage: a pixmap loaded from a file would stay in Qt's pixmap cache after the window
// lets it go.
QPixmap titlePicture(std::unique_ptr<PictureAhead> ahead) {
    if (ahead)
        if (QImage decoded = ahead->take(); !decoded.isNull())
            return QPixmap::fromImage(std::move(decoded));
    registerWelcomeResources();
    return QPixmap::fromImage(QImage(kTitlePicture));
}

// The title picture at twice the pixels, for a scaled or HiDPI window; null when not stored.
QPixmap titlePictureDoubled() {
    QPixmap picture;
    if (picture.load(QStringLiteral(":/welcome/title@2x.jpg")))
        picture.setDevicePixelRatio(2);
    return picture;
}

// Covers the main window until the first game starts. A compositor that places every window
// itself may tile the main window at its full size behind the welcome window, which would show
// a game's window without a game (no money, an empty suburb) where a window manager shows only
// the tiny window that the welcome window covers.
class StartCover : public QWidget {
public:
    explicit StartCover(QWidget* window) : QWidget(window) {
        setAutoFillBackground(true);
        setGeometry(window->rect());
        window->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // above the controls made after it
        return false;
    }
};

} // namespace

std::unique_ptr<PictureAhead> WelcomeWindow::decodeTitleAhead() {
    registerWelcomeResources();
    return std::make_unique<PictureAhead>(kTitlePicture);
}

WelcomeWindow::WelcomeWindow(QWidget* parent, std::unique_ptr<PictureAhead> title)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      titleAhead_(std::move(title)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Vítejte ve hře Valdorin LV!"));
    setFont(pixelFont(QFont(QStringLiteral("DejaVu Sans Condensed")), 11));
    setFixedSize(kDesignClient);
    move(193, 190);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setGeometry(0, 0, 1025, 577);
    image_->setScaledContents(true);
    // The title picture is decoded when the window shows and let go when it closes.
    image_->setToolTip(QStringLiteral("Valdorin logo. Created by Gimp, soubor logo.jpg"));

    newGameButton_ = new QPushButton(QStringLiteral("Nová hra"), this);
    newGameButton_->setObjectName(QStringLiteral("hraj"));
    newGameButton_->setGeometry(288, 592, 425, 73);
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(64);
    big.setBold(true);
    newGameButton_->setFont(big);
    newGameButton_->setToolTip(QStringLiteral("Spustí novou hru"));
    connect(newGameButton_, &QPushButton::clicked, this, &WelcomeWindow::chooseNewGame);

    loadButton_ = new QPushButton(QStringLiteral("Načti hru"), this);
    loadButton_->setObjectName(QStringLiteral("pload"));
    loadButton_->setGeometry(104, 616, 105, 33);
    loadButton_->setFocusPolicy(Qt::TabFocus); // reached by Tab, not taken by a click
    loadButton_->setToolTip(QStringLiteral("Načte uloženou hru"));
    connect(loadButton_, &QPushButton::clicked, this, &WelcomeWindow::chooseLoad);

    auto* label3 = new QLabel(QStringLiteral("Upravená verze pro Linux"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setFont(pixelFont(font(), 19));
    label3->setWordWrap(true);

    auto* author = new QLabel(QStringLiteral("Tým Valdorin"), this);
    author->setObjectName(QStringLiteral("autor"));
    author->setGeometry(752, 504, 265, 41);
    author->setFont(pixelFont(font(), 32, true));

    auto* period = new QLabel(QStringLiteral("2026"), this);
    period->setObjectName(QStringLiteral("obdobi"));
    period->setGeometry(752, 544, 265, 25);
    period->setFont(pixelFont(font(), 16));

    // The labels lie on the busy title picture: light letters on a dimmed strip stay legible.
    for (QLabel* label : {label3, author, period}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, QColor(0, 0, 0, 120));
        label->setPalette(pal);
        label->setAutoFillBackground(true);
        label->setIndent(4);
    }
    // Label3 grows to one line of its text in our font, as an auto-sized label does.
    label3->setGeometry(
        8, 544, std::max(216, label3->fontMetrics().horizontalAdvance(label3->text()) + 12), 24);

    newGameButton_->setFocus();

    // Everything above is placed as designed; from here on the layout scales it to the window.
    layout_.capture(this);
    frameWatch_ = new FrameWatch(this, [this] { placeOnScreen(); });
    // Made with the start-up, the window's first closing starts the first game.
    if (parent && !windowSystemPlacesWindows())
        startCover_ = new StartCover(parent);
}

void WelcomeWindow::placeOnScreen() {
    // At its designed place where it fits there, otherwise in the middle of the screen, and as
    // large as fits.
    const WindowFit fit = placeOnPointerScreen(this, {kDesignClient, QPoint(193, 190), true},
                                               [this](const WindowFit& f) {
                                                   setFixedSize(f.client);
                                                   layout_.apply(f.scale);
                                               });
    const bool sharper = fit.scale * devicePixelRatioF() > 1.0;
    if (sharper && titleDoubled_.isNull())
        titleDoubled_ = titlePictureDoubled();
    const QPixmap& title = sharper && !titleDoubled_.isNull() ? titleDoubled_ : title_;
    if (image_->pixmap().cacheKey() != title.cacheKey())
        image_->setPixmap(title);
    frameWatch_->placed();
}

void WelcomeWindow::showEvent(QShowEvent* event) {
    if (title_.isNull())
        title_ = titlePicture(std::move(titleAhead_));
    // Its size is fixed: no maximise button (the native window is made, not yet shown).
    if (!event->spontaneous())
        closeButtonOnlyUnderOpenbox(this);
    QWidget::showEvent(event);
    // Every showing (at start-up and by the I key) opens it on the screen with the pointer.
    if (!event->spontaneous() || image_->pixmap().isNull())
        placeOnScreen();
}

void WelcomeWindow::chooseNewGame() {
    close();
}

void WelcomeWindow::chooseLoad() {
    if (!isVisible())
        return;
    close();
    emit loadRequested();
}

void WelcomeWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // close() on the hidden window is no closing of it.
    if (!isVisible())
        return;
    // Hidden first, so that the questions of the new game are not covered by this window.
    hide();
    delete startCover_;
    // The title picture goes at once: what closed() starts (the new game, the enlarged main
    // window) would otherwise take memory on top of it.
    releasePictures();
    // The native window once this event is over (it may be the one delivering it), yet before
    // the enlarged main window paints: the two need not take memory at the same time.
    QTimer::singleShot(0, this, [this] {
        if (isHidden())
            release();
    });
    emit closed();
}

void WelcomeWindow::releasePictures() {
    image_->clear();
    title_ = QPixmap();
    titleDoubled_ = QPixmap();
}

void WelcomeWindow::release() {
    // Some 5 MB while the game runs and the window is closed; showing it again (the I key)
    // builds them anew.
    releasePictures();
    destroy();
    // The fonts that only this window draws (the large and bold letters): their faces, shaping
    // tables and glyphs. Qt keeps every font it has used until the application ends; the fonts
    // of the other windows are looked up again at their next paint.
    QFont::cleanup();
    // Qt's style keeps a picture of each control it has drawn, this window's large buttons the
    // largest of them. At the first closing (the start of the first game) the other windows
    // have hardly been drawn: their controls are simply drawn and kept again. Later the
    // statistics window's slider would be among them, whose tick marks Fusion draws in another
    // colour on the paint that caches its groove anew: then the pictures stay.
    if (!styleCacheDropped_) {
        styleCacheDropped_ = true;
        QPixmapCache::clear();
    }
#ifdef __GLIBC__
    // What the start-up freed in the middle of the heap (some 300 KB) goes back to the system;
    // left to itself, malloc gives back only what is freed at the top.
    malloc_trim(0);
#endif
}

bool WelcomeWindow::handleKey(QWidget* receiver, QKeyEvent* event) {
    // Enter starts the game whichever control has the focus.
    if (receiver->window() == this && isVisible() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        chooseNewGame();
    return false; // the key goes on to the control
}

} // namespace valdorin::ui
