#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace valdorin::ui {

// Paints the windows given to it at most once per display frame. Their controls still take the
// new texts at every tick; a repaint that Qt asks for sooner than a frame after the last one is
// held, and the windows are painted with all the changes at the frame's time: when the event
// loop next has nothing to do (as a rule right after the tick that falls there), or by a timer
// once the ticks stop. At the top speed, a tick every 8 ms, a 60 Hz display would show no more
// than every other of those paints anyway.
class FramePacer : public QObject {
    Q_OBJECT
public:
    explicit FramePacer(QObject* parent = nullptr);
    void pace(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int frameMs() const;
    bool frameDue() const;
    void paintHeld();

    QList<QPointer<QWidget>> windows_;
    QList<QPointer<QWidget>> held_;    // asked too soon: painted at the next frame
    QList<QPointer<QWidget>> inFrame_; // painted in the current frame
    QElapsedTimer lastFrame_;
    QBasicTimer fallback_;
    bool sending_ = false;
};

} // namespace valdorin::ui
