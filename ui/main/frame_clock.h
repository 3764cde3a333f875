#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QWindow;
class QWidget;

namespace valdorin::ui {

class FrameClock;
class TickTimer;

// The one beat at which every window of the game is drawn: at most once per frame of the screen,
// all of them in the same wake-up (one pass of the event loop paints and flushes them together).
// While the game's tick timer runs at least once a frame, the beat that a tick makes due comes
// right after that tick, in its own wake-up, with no timer of the beat's own firing; a fallback
// timer covers the frames that no tick brings (paused, a command, the timer stopped). Nothing
// waiting, no timer.
class FrameBeat : public QObject {
public:
    explicit FrameBeat(QObject* parent = nullptr);
    // The game's tick timer, which the beat follows.
    void followTicks(TickTimer& ticks);

private:
    friend class FrameClock;
    void add(FrameClock& clock);
    // A window that can be seen has something to draw; frameMs is its screen's frame.
    void request(int frameMs);
    void afterTick();
    void beat();
    qint64 sinceLast() const;

    std::vector<QPointer<FrameClock>> clocks_;
    QTimer timer_;
    QElapsedTimer last_;
    bool waiting_ = false;
    int frameMs_ = 0; // the longest frame among the windows waiting for this beat
    QPointer<TickTimer> ticks_;
};

// One window's frames: what changed in it is drawn at the beat (FrameBeat), and not at all
// while nobody can see the window: minimised, hidden, or not exposed (another workspace, a
// compositor that stopped showing it). Once it is seen again, what is pending is put on its
// widgets before Qt paints the first frame.
class FrameClock : public QObject {
public:
    // draw puts what is pending on the window's widgets; the clock belongs to parent (what
    // draw uses), or to the window.
    FrameClock(QWidget& window, std::function<void()> draw, FrameBeat& beat,
               QObject* parent = nullptr);

    // Something changed: drawn at the next beat a frame after the last, or when the window is
    // seen again.
    void request();
    // Draws what is pending now, seen or not (before a dialog opens).
    void drawNow();
    bool pending() const { return pending_; }
    // Whether the window can be seen: exposed and not minimised.
    bool seen() const;
    // The time between two frames of the window's screen.
    int frameMs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FrameBeat;
    void watchWindowHandle();
    void draw();

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    std::function<void()> draw_;
    FrameBeat& beat_;
    bool pending_ = false;
};

} // namespace valdorin::ui
