#include "screen_fit.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

double fitScale(QSize design, QSize room) {
    if (design.width() <= room.width() && design.height() <= room.height())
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

QScreen* pointerScreen() {
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

WindowFit placeOnPointerScreen(QWidget* window, const WindowDesign& design,
                               const std::function<void(const WindowFit&)>& apply) {
    if (QScreen* screen = pointerScreen(); screen && screen != window->screen())
        window->setScreen(screen);
    const WindowFit fit = fitWindow(design, availableArea(window), frameMargins(window));
    apply(fit);
    // A top-level window's position is that of its frame.
    window->move(fit.frameTop);
    return fit;
}

FrameWatch::FrameWatch(QWidget* window, std::function<void()> placeAgain)
    : QObject(window), window_(window), placeAgain_(std::move(placeAgain)) {
    window->installEventFilter(this);
}

void FrameWatch::placed() {
    pending_ = true;
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !pending_ || placing_ || !window_->isVisible())
        return false;
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize &&
        event->type() != QEvent::Show)
        return false;
    if (frameMargins(window_).isNull())
        return false; // not framed yet
    pending_ = false;
    if (!availableArea(window_).contains(window_->frameGeometry())) {
        placing_ = true;
        placeAgain_();
        placing_ = false;
        pending_ = false; // placed with the frame known: no second try
    }
    return false;
}

} // namespace valdorin::ui
