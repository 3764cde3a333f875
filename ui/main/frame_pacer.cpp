#include "frame_pacer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <cmath>
#include <utility>

namespace valdorin::ui {

namespace {

// A frame may start this much early, so that a tick that falls on the frame's time paints it
// (timers wake a little late or early); and windows that ask within this time of a frame's start
// belong to that frame.
constexpr int kSlackMs = 2;

} // namespace

FramePacer::FramePacer(QObject* parent) : QObject(parent) {
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!held_.isEmpty() && frameDue())
                paintHeld();
        });
}

void FramePacer::pace(QWidget* window) {
    if (!window || windows_.contains(window))
        return;
    windows_ << window;
    window->installEventFilter(this);
}

int FramePacer::frameMs() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    for (const QPointer<QWidget>& w : windows_)
        if (w && w->isVisible())
            screen = w->screen();
    const qreal hz = screen ? screen->refreshRate() : 0;
    // A screen that tells no sensible rate is taken for 60 Hz.
    return hz >= 20 && hz <= 500 ? int(std::floor(1000 / hz)) : 16;
}

bool FramePacer::frameDue() const {
    return !lastFrame_.isValid() || lastFrame_.elapsed() >= frameMs() - kSlackMs;
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
    // Qt asks for a window's pending repaints with an update request.
    if (event->type() != QEvent::UpdateRequest || sending_ || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (held_.contains(window))
        return true;
    if (frameDue()) {
        lastFrame_.start();
        inFrame_ = {window};
        return false;
    }
    if (lastFrame_.elapsed() < kSlackMs && !inFrame_.contains(window)) {
        inFrame_ << window;
        return false;
    }
    held_ << window;
    if (!fallback_.isActive())
        fallback_.start(int(frameMs() + kSlackMs - lastFrame_.elapsed()), Qt::PreciseTimer, this);
    return true;
}

void FramePacer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == fallback_.timerId())
        paintHeld();
    else
        QObject::timerEvent(event);
}

void FramePacer::paintHeld() {
    fallback_.stop();
    lastFrame_.start();
    const QList<QPointer<QWidget>> windows = std::exchange(held_, {});
    inFrame_ = windows;
    sending_ = true;
    for (const QPointer<QWidget>& window : windows)
        if (window) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window, &request);
        }
    sending_ = false;
}

} // namespace valdorin::ui
