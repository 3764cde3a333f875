#include "frame_clock.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

FrameClock::FrameClock(QWidget& window, std::function<void()> drawPending, QObject* parent)
    : QObject(parent ? parent : &window), window_(&window), draw_(std::move(drawPending)) {
    timer_.setParent(this); // found among the clock's children, like any timer of a window
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (pending_ && seen())
            draw();
    });
    window.installEventFilter(this);
    watchWindowHandle();
}

int FrameClock::frameMs() const {
    const QScreen* screen = window_ ? window_->screen() : nullptr;
    const qreal hz = screen ? screen->refreshRate() : 0;
    // Whole milliseconds, rounded up: never two draws within one frame. A screen that tells no
    // sensible rate is taken for 60 Hz.
    return hz >= 20 && hz <= 1000 ? std::max(1, int(std::ceil(1000 / hz))) : 17;
}

bool FrameClock::seen() const {
    return window_ && window_->isVisible() && !window_->isMinimized() && handle_ &&
           handle_->isExposed();
}

void FrameClock::watchWindowHandle() {
    // The native window comes with the first showing, and a window released when hidden gets
    // a new one when shown again.
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    if (handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    if (handle_)
        handle_->installEventFilter(this);
}

void FrameClock::request() {
    pending_ = true;
    if (!seen())
        return;
    const int frame = frameMs();
    const qint64 since = lastFrame_.isValid() ? lastFrame_.elapsed() : frame;
    if (since >= frame) {
        // Due: drawn once the events at hand are handled, in the same wake-up as the tick.
        if (!timer_.isActive() || timer_.remainingTime() > 0)
            timer_.start(0);
    } else if (!timer_.isActive()) {
        // Not yet: the game's next tick will most likely find the frame due, and draw without
        // a wake-up of its own; the timer is for when none comes (paused, a command).
        timer_.start(int(2 * frame - since));
    }
}

void FrameClock::drawNow() {
    if (pending_)
        draw();
}

void FrameClock::draw() {
    timer_.stop();
    pending_ = false;
    lastFrame_.start();
    draw_();
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        if (watched == window_)
            watchWindowHandle();
        break;
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        // Only noted: Qt goes on to paint the window, with what was pending by then.
        if (watched == window_ || watched == handle_) {
            watchWindowHandle();
            if (pending_ && seen())
                draw();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace valdorin::ui
