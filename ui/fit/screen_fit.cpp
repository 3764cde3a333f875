#include "screen_fit.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

namespace {
// The room that a Wayland desktop's panel may take from the screen, unknown to its clients.
constexpr int kUntoldPanel = 48;
} // namespace

double fitScale(QSize design, QSize room) {
    if (design.width() <= room.width() && design.height() <= room.height())
        return 1.0;
    const double s =
        std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    return std::max(s, 0.0);
}

double fillScale(QSize design, QSize room) {
    if (design.isEmpty())
        return 1.0;
    const double s =
        std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    return std::max(s, 0.0);
}

QSize scaledSize(QSize design, double s) {
    if (s == 1.0)
        return design;
    return QSize(std::max(1, int(std::lround(design.width() * s))),
                 std::max(1, int(std::lround(design.height() * s))));
}

WindowFit fitWindow(const WindowDesign& design, const QRect& area, const QMargins& frame) {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    WindowFit fit;
    fit.scale = fitScale(design.client, area.size() - frameSize);
    // Rounding up may not make the window larger than the room it was fitted to.
    fit.client = scaledSize(design.client, fit.scale)
                     .boundedTo(fit.scale == 1.0 ? design.client : area.size() - frameSize);
    const QSize outer = fit.client + frameSize;
    QRect frameRect(area.topLeft() + design.place, outer);
    if (!area.contains(frameRect)) {
        if (design.centreIfMoved) {
            frameRect.moveTopLeft(area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                          (area.height() - outer.height()) / 2));
        } else {
            frameRect.moveLeft(std::max(
                area.left(), std::min(frameRect.left(), area.right() + 1 - outer.width())));
            frameRect.moveTop(std::max(
                area.top(), std::min(frameRect.top(), area.bottom() + 1 - outer.height())));
        }
    }
    fit.frameTop = frameRect.topLeft();
    return fit;
}

bool windowSystemPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QScreen* pointerScreen() {
    // A Wayland client learns where the pointer is only while it lies over one of its windows.
    if (!windowSystemPlacesWindows())
        return nullptr;
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    // A Wayland compositor tells no client where its panels are, and places the windows itself,
    // most in the middle of the free room: the area is the whole screen, less room for a panel.
    if (!windowSystemPlacesWindows() && area.height() > 2 * kUntoldPanel)
        area.setHeight(area.height() - kUntoldPanel);
    return area;
}

QMargins frameMargins(const QWidget* window) {
    // The window asks the window manager; the widget's own idea of it is renewed only when the
    // window moves.
    QMargins margins;
    if (const QWindow* handle = window->windowHandle()) {
        margins = handle->frameMargins();
    } else {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        margins = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    }
    // A Wayland compositor that draws the frame itself tells no client how large it is: room for
    // a usual title bar and borders, so that a window fitted to the screen is not pushed past
    // its edge by them.
    if (margins.isNull() && !windowSystemPlacesWindows() &&
        !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins(4, 32, 4, 4);
    return margins;
}

QRect framedGeometry(const QWidget* window) {
    return window->geometry().marginsAdded(frameMargins(window));
}

WindowFit placeOnPointerScreen(QWidget* window, const WindowDesign& design,
                               const std::function<void(const WindowFit&)>& apply) {
    if (QScreen* screen = pointerScreen(); screen && screen != window->screen())
        window->setScreen(screen);
    const QMargins frame = frameMargins(window);
    const WindowFit fit = fitWindow(design, availableArea(window), frame);
    apply(fit);
    placeClient(window, fit.frameTop, frame);
    return fit;
}

void placeClient(QWidget* window, const QPoint& frameTop, const QMargins& frame) {
    if (!windowSystemPlacesWindows())
        return;
    // A window's geometry is its client area; moving it as a whole would go by the frame that the
    // widget last saw, which may be older than the window manager's.
    window->setGeometry(QRect(frameTop + QPoint(frame.left(), frame.top()), window->size()));
}

FrameWatch::FrameWatch(QWidget* window, std::function<void()> placeAgain)
    : QObject(window), window_(window), placeAgain_(std::move(placeAgain)),
      timer_(new QTimer(this)) {
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &FrameWatch::look);
    window->installEventFilter(this);
}

void FrameWatch::placed() {
    if (placing_)
        return;
    // Placed with its frame known, the window is where it belongs; a compositor that places the
    // windows itself frames them too, and there is nothing to place again.
    pending_ = frameMargins(window_).isNull() && windowSystemPlacesWindows();
    looks_ = 0;
    if (pending_ && window_->isVisible())
        timer_->start();
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show && pending_)
        timer_->start();
    return false;
}

void FrameWatch::look() {
    if (!pending_ || !window_->isVisible()) {
        timer_->stop();
        return;
    }
    if (frameMargins(window_).isNull()) {
        // Without a window manager no frame ever comes.
        if (++looks_ >= 30) {
            timer_->stop();
            pending_ = false;
        }
        return;
    }
    timer_->stop();
    pending_ = false;
    placing_ = true;
    placeAgain_();
    placing_ = false;
}

} // namespace valdorin::ui
