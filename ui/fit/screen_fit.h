#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>

class QScreen;
class QWidget;

namespace valdorin::ui {

// The factor that fits a designed size into a room: 1 where the design fits, otherwise the
// largest factor that fits (the aspect is kept).
double fitScale(QSize design, QSize room);

// The factor that fills a room with a design, the aspect kept: above 1 where the room is larger
// in both directions (a maximised or enlarged window), below 1 where it is smaller.
double fillScale(QSize design, QSize room);

// A designed size times a factor, each side rounded.
QSize scaledSize(QSize design, double s);

// Where a window goes on a screen.
struct WindowDesign {
    QSize client;       // the client area at scale 1
    QPoint place;       // the frame's top-left corner, from the available area's top-left
    bool centreIfMoved; // when the design place does not hold the window: centred in the area
                        // (otherwise moved just far enough to lie inside)
};

struct WindowFit {
    double scale = 1.0;
    QSize client;    // the client size to give the window
    QPoint frameTop; // where its frame's top-left corner goes
};

// Fits a window with the given frame into an available area: its designed size and place
// where they fit, otherwise the largest scale at which the framed window fits the area.
WindowFit fitWindow(const WindowDesign& design, const QRect& area, const QMargins& frame);

// Whether the window system lets a program place its windows and tells it where the pointer
// is: X11 does; a Wayland compositor places every window itself.
bool windowSystemPlacesWindows();

// The screen a window opens on: the one that holds the mouse pointer, or the primary screen
// when no screen does; nullptr where the pointer's screen is not known (Wayland), so that the
// window keeps the screen it is on.
QScreen* pointerScreen();

// The available area (the screen less its panels) of the screen a window is on; where the
// compositor does not tell where its panels are (Wayland), the screen less room for one.
QRect availableArea(const QWidget* window);

// The frame that the window manager has put round a window; empty while it is not known (where
// the compositor never tells it, a usual title bar and borders).
QMargins frameMargins(const QWidget* window);
// The window with its frame, on the screen.
QRect framedGeometry(const QWidget* window);

// Puts a window on the screen with the mouse pointer, at its designed size and place if they fit
// there (see fitWindow), and returns the fit. apply gives the window its client size (fixed or
// not) before it is moved.
WindowFit placeOnPointerScreen(QWidget* window, const WindowDesign& design,
                               const std::function<void(const WindowFit&)>& apply);

// Puts a top-level window's frame, as it is known now, with its top-left corner at frameTop;
// nothing where the window system places the windows itself.
void placeClient(QWidget* window, const QPoint& frameTop, const QMargins& frame);

// Watches a top-level window whose frame is not known when it is placed (a window manager frames
// it only after it is shown, and tells no event of it): once the frame is known, the window is
// placed again with it.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void()> placeAgain);
    // The window has just been placed.
    void placed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void look();

    QWidget* window_;
    std::function<void()> placeAgain_;
    QTimer* timer_;
    int looks_ = 0;
    bool pending_ = false;
    bool placing_ = false;
};

} // namespace valdorin::ui
