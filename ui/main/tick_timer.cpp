#include "tick_timer.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace valdorin::ui {

TickTimer::TickTimer(QWidget& window, std::function<void()> tick)
    : QObject(&window), window_(window), tick_(std::move(tick)), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("beh"));
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TickTimer::expired);
    window.installEventFilter(this);
}

void TickTimer::setPeriod(int periodMs) {
    periodMs_ = periodMs;
    pace();
}

void TickTimer::start() {
    timer_->start();
}

void TickTimer::stop() {
    timer_->stop();
}

bool TickTimer::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const int before = timer_->interval();
        pace();
        if (timer_->isActive() && timer_->interval() != before)
            timer_->start();
    }
    return false;
}

void TickTimer::pace() {
    ticksPerWakeUp_ = 1;
    if (window_.isMinimized() && periodMs_ > 0 && periodMs_ < kUnseenWakeUpMs)
        ticksPerWakeUp_ = (kUnseenWakeUpMs + periodMs_ - 1) / periodMs_;
    timer_->setInterval(periodMs_ * ticksPerWakeUp_);
}

void TickTimer::expired() {
    const int dialogs = dialogs_;
    const int interval = timer_->interval();
    for (int i = 0; i < ticksPerWakeUp_; ++i) {
        tick_();
        // Paused, another speed, shown again, or a dialog: the run ends here.
        if (dialogs_ != dialogs || !timer_->isActive() || timer_->interval() != interval)
            break;
    }
}

} // namespace valdorin::ui
