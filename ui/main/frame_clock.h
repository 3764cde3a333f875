#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWindow;
class QWidget;

namespace valdorin::ui {

// Draws what changed in one window at most once per frame of the screen the window is on, and
// not at all while nobody can see it: minimised, hidden, or not exposed (another workspace, a
// compositor that stopped showing it). Once it is seen again, what is pending is put on its
// widgets before Qt paints the first frame. Nothing pending, no wake-up.
class FrameClock : public QObject {
public:
    // draw puts what is pending on the window's widgets; the clock belongs to parent (what
    // draw uses), or to the window.
    FrameClock(QWidget& window, std::function<void()> draw, QObject* parent = nullptr);

    // Something changed: drawn once a frame has passed since the last drawing (at the latest
    // two frames after it), or when the window is seen again.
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
    void watchWindowHandle();
    void draw();

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    std::function<void()> draw_;
    QTimer timer_;
    QElapsedTimer lastFrame_;
    bool pending_ = false;
};

} // namespace valdorin::ui
