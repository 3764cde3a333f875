#include "tick_timer.h"

#include <QTimerEvent>
#include <utility>

namespace valdorin::ui {

TickTimer::TickTimer(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("beh"));
}

void TickTimer::onTick(std::function<void()> tick) {
    tick_ = std::move(tick);
}

void TickTimer::follow(std::function<void()> afterTick) {
    followers_.push_back(std::move(afterTick));
}

void TickTimer::setInterval(int ms) {
    interval_ = ms;
    if (timer_.isActive())
        start();
}

void TickTimer::start() {
    timer_.start(interval_, Qt::PreciseTimer, this);
}

void TickTimer::stop() {
    timer_.stop();
}

void TickTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (tick_)
        tick_();
    for (const std::function<void()>& after : followers_)
        after();
}

} // namespace valdorin::ui
