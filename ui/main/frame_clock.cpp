#include "frame_clock.h"

#include "tick_timer.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>

namespace valdorin::ui {

// --- The beat ------------------------------------------------------------------------------

FrameBeat::FrameBeat(QObject* parent) : QObject(parent) {
    timer_.setParent(this); // found among the beat's children, like any timer of a window
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!waiting_)
            return;
        const qint64 since = sinceLast();
        if (since >= frameMs_)
            beat();
        else
            timer_.start(int(frameMs_ - since));
    });
}

void FrameBeat::followTicks(TickTimer& ticks) {
    ticks_ = &ticks;
    // Run right after each tick, in its wake-up.
    ticks.follow([beat = QPointer<FrameBeat>(this)] {
        if (beat)
            beat->afterTick();
    });
}

void FrameBeat::add(FrameClock& clock) {
    clocks_.emplace_back(&clock);
}

qint64 FrameBeat::sinceLast() const {
    return last_.isValid() ? last_.elapsed() : std::numeric_limits<qint64>::max();
}

void FrameBeat::request(int frameMs) {
    if (waiting_) {
        frameMs_ = std::max(frameMs_, frameMs);
        return;
    }
    waiting_ = true;
    frameMs_ = frameMs;
    const qint64 since = sinceLast();
    if (since >= frameMs_) {
        // Due: drawn right after the tick at hand, or, from a command, once the events at hand
        // are handled.
        timer_.start(0);
        return;
    }
    // Not yet: a tick that comes within the frame will most likely find the beat due and draw
    // in its wake-up; the timer is for when none comes.
    const bool ticksFollow = ticks_ && ticks_->isActive() && ticks_->interval() < frameMs_;
    timer_.start(int((ticksFollow ? 2 * frameMs_ : frameMs_) - since));
}

void FrameBeat::afterTick() {
    if (waiting_ && sinceLast() >= frameMs_)
        beat();
}

void FrameBeat::beat() {
    timer_.stop();
    waiting_ = false;
    bool drawn = false;
    for (const QPointer<FrameClock>& clock : clocks_)
        if (clock && clock->pending_ && clock->seen()) {
            clock->draw();
            drawn = true;
        }
    if (drawn)
        last_.start();
}

// --- One window ----------------------------------------------------------------------------

FrameClock::FrameClock(QWidget& window, std::function<void()> drawPending, FrameBeat& beat,
                       QObject* parent)
    : QObject(parent ? parent : &window), window_(&window), draw_(std::move(drawPending)),
      beat_(beat) {
    beat_.add(*this);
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
    // Already waiting: for the beat, or, out of sight, for the window to be seen.
    if (pending_)
        return;
    pending_ = true;
    if (seen())
        beat_.request(frameMs());
}

void FrameClock::drawNow() {
    if (pending_)
        draw();
}

void FrameClock::draw() {
    pending_ = false;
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
