#pragma once

#include <QBasicTimer>
#include <QObject>
#include <functional>
#include <vector>

namespace valdorin::ui {

// The game's tick timer ("beh"): one tick per expiry at the game's period, whether or not anyone
// sees the windows, and then whatever follows the ticks (the frames' beat), in the same wake-up.
// A precise timer: at 8 ms a coarse one wakes as often and ticks as fast, and at the slower speeds
// it would let the period move by up to 5 %. It is a QBasicTimer answered in timerEvent: a
// QTimer's signal and slots added some 5 % to every one of the 125 ticks a second that run
// while nobody sees the windows.
class TickTimer : public QObject {
public:
    explicit TickTimer(QObject* parent = nullptr);

    // What a tick does, and what follows it (run right after each tick, in the order added).
    void onTick(std::function<void()> tick);
    void follow(std::function<void()> afterTick);

    // The period in milliseconds; a running timer starts its period anew with it.
    void setInterval(int ms);
    int interval() const { return interval_; }
    // Starts the period anew, running or not.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }
    // The id of the running timer's QTimerEvents (-1 stopped).
    int timerId() const { return timer_.timerId(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int interval_ = 0;
    std::function<void()> tick_;
    std::vector<std::function<void()>> followers_;
};

} // namespace valdorin::ui
