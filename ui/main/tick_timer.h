#pragma once

#include <QObject>
#include <functional>

class QTimer;
class QWidget;

namespace valdorin::ui {

// The game's tick timer, one tick per period. While its window is minimised, a short period is
// run as a few ticks to each wake-up of a longer one: the days go by as fast, and a game nobody
// sees wakes the computer 10 times a second at most. A tick that opens a dialog ends such a
// run, so that no tick that fell due meanwhile is made up for.
class TickTimer : public QObject {
public:
    TickTimer(QWidget& window, std::function<void()> tick);

    QTimer* timer() const { return timer_; }
    void setPeriod(int periodMs);
    void start(); // afresh: the next tick is one whole period away
    void stop();
    // Called whenever a dialog opens.
    void dialogOpened() { ++dialogs_; }
    int ticksPerWakeUp() const { return ticksPerWakeUp_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pace();
    void expired();

    static constexpr int kUnseenWakeUpMs = 100; // the least time between two wake-ups

    QWidget& window_;
    std::function<void()> tick_;
    QTimer* timer_;
    int periodMs_ = 1000;
    int ticksPerWakeUp_ = 1;
    int dialogs_ = 0;
};

} // namespace valdorin::ui
