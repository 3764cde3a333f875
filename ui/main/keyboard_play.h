#pragma once

#include "model/types.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

namespace valdorin::ui {

class LotImage;
class MainWindow;

// Playing the main window without a mouse: a cursor over the lot grid that the arrow keys move,
// the keys that act on the lot under it as the mouse does, and the frame that shows it (and
// shows the status bar, the one other control of the window that draws no focus of its own). The
// grid is one stop of the Tab order, at the lot under the cursor. The frame is drawn only once
// the player has used the keyboard on the grid, so that a mouse player sees nothing new.
class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    explicit KeyboardPlay(MainWindow* window);

    Lot cursor() const { return cursor_; }
    bool frameShown() const { return frameShown_; }
    // A mouse press on a lot: the cursor follows it, so that the keys go on from there.
    void followMouse(Lot lot);
    // A key press first received by receiver, a control of the main window: the grid's keys.
    // True when the key is taken.
    bool handleKey(QWidget* receiver, QKeyEvent* event);
    // Opens the building menu of the lot under the cursor, as a right click on it does.
    void openMenu();
    // Moves the cursor and the keyboard to lot, with the frame.
    void focusLot(Lot lot);
    // Moves the cursor and the keyboard to lot, then opens its menu.
    void openMenuOn(Lot lot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LotImage* cursorLot() const;
    // Puts the cursor on lot; with focus, gives the grid the keyboard.
    void moveTo(Lot lot, bool focus);
    void showFrame();
    void updateFrame();
    bool moveByArrow(int key);

    MainWindow* window_;
    Lot cursor_{0, 1};
    bool frameShown_ = false;
    QWidget* frame_ = nullptr;       // drawn over the lot under the cursor
    QWidget* statusFrame_ = nullptr; // over the status bar while it has the keyboard
};

// The frame around a control that has the keyboard: black and yellow, seen on any picture.
void paintFocusFrame(QPainter& painter, const QRect& rect);

} // namespace valdorin::ui
