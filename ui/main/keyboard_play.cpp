#include "keyboard_play.h"

#include "main_window.h"
#include "news_list.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace valdorin::ui {

namespace {

// Drawn over the lot under the cursor (or the status bar); lets every mouse press through. A
// focus frame, which screen readers are not shown: it is no control of its own.
class LotFrame : public QFocusFrame {
public:
    explicit LotFrame(QWidget* parent) : QFocusFrame(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintFocusFrame(p, rect());
    }
};

bool isArrowKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void paintFocusFrame(QPainter& p, const QRect& rect) {
    // A yellow band between two black lines: clear on grass, roofs and rubble alike.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r);
    p.drawRect(r.adjusted(5, 5, -5, -5));
    p.setPen(QPen(QColor(255, 214, 0), 1));
    for (int i = 1; i <= 4; ++i)
        p.drawRect(r.adjusted(i, i, -i, -i));
    p.restore();
}

KeyboardPlay::KeyboardPlay(MainWindow* window) : QObject(window), window_(window) {
    // Only the lot under the cursor takes the keyboard, so that Tab stops once on the grid.
    LotImage* lot = cursorLot();
    lot->setFocusPolicy(Qt::TabFocus);
    // The grid has the keyboard when the window first does: the arrows and Enter act at once,
    // and a screen reader starts on the suburb rather than on the first tool button.
    lot->setFocus(Qt::OtherFocusReason);
    frame_ = new LotFrame(lot);
    lot->installEventFilter(this);
    statusFrame_ = new LotFrame(window_->statusBar());
    window_->statusBar()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A screen reader may give the keyboard to any lot: the cursor goes there.
        auto* lot = qobject_cast<LotImage*>(now);
        if (lot && lot->window() == window_ && lot != cursorLot())
            moveTo({lot->col(), lot->row()}, false);
        updateFrame();
    });
}

LotImage* KeyboardPlay::cursorLot() const {
    return window_->lot(cursor_.col, cursor_.row);
}

void KeyboardPlay::followMouse(Lot lot) {
    if (!isLot(lot))
        return;
    // The keyboard stays where it is; only a grid that has it moves it along.
    const bool gridHasKeyboard = window_->focusWidget() == cursorLot();
    moveTo(lot, gridHasKeyboard);
}

void KeyboardPlay::moveTo(Lot lot, bool focus) {
    if (!isLot(lot))
        return;
    LotImage* old = cursorLot();
    if (lot.col != cursor_.col || lot.row != cursor_.row) {
        cursor_ = lot;
        LotImage* now = cursorLot();
        now->setFocusPolicy(Qt::TabFocus);
        const bool hadKeyboard = window_->focusWidget() == old;
        old->setFocusPolicy(Qt::NoFocus);
        // The frame goes with the cursor.
        old->removeEventFilter(this);
        frame_->setParent(now);
        now->installEventFilter(this);
        frame_->setGeometry(now->rect());
        if (hadKeyboard)
            focus = true;
    }
    if (focus)
        cursorLot()->setFocus(Qt::OtherFocusReason);
    updateFrame();
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    // The frame keeps the size of its lot, whatever the window's scale.
    if (event->type() == QEvent::Resize && watched == cursorLot())
        frame_->setGeometry(cursorLot()->rect());
    if (event->type() == QEvent::Resize && watched == window_->statusBar())
        statusFrame_->setGeometry(window_->statusBar()->rect());
    return false;
}

void KeyboardPlay::showFrame() {
    frameShown_ = true;
    updateFrame();
}

void KeyboardPlay::updateFrame() {
    LotImage* lot = cursorLot();
    // The window's own focus counts, not the application's: the frame stays on the lot while
    // its building menu is open or another window is in front.
    const bool shown = frameShown_ && window_->focusWidget() == lot;
    if (shown) {
        frame_->setGeometry(lot->rect());
        frame_->raise();
    }
    frame_->setVisible(shown);
    // Over the panels, which cover the status bar.
    const bool statusFocused = window_->focusWidget() == window_->statusBar();
    if (statusFocused) {
        statusFrame_->setGeometry(window_->statusBar()->rect());
        statusFrame_->raise();
    }
    statusFrame_->setVisible(statusFocused);
}

bool KeyboardPlay::moveByArrow(int key) {
    Lot to = cursor_;
    switch (key) {
    case Qt::Key_Left:
        --to.col;
        break;
    case Qt::Key_Right:
        ++to.col;
        break;
    case Qt::Key_Up:
        --to.row;
        break;
    case Qt::Key_Down:
        ++to.row;
        break;
    case Qt::Key_Home:
        to.col = 0;
        break;
    case Qt::Key_End:
        to.col = kColumns - 1;
        break;
    case Qt::Key_PageUp:
        to.row = 1;
        break;
    case Qt::Key_PageDown:
        to.row = kRows;
        break;
    default:
        return false;
    }
    // The cursor stops at the edges of the grid.
    if (isLot(to))
        moveTo(to, true);
    return true;
}

bool KeyboardPlay::handleKey(QWidget* receiver, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const bool onGrid = receiver == cursorLot();
    Session& session = window_->session();

    // The status bar, like a click on it, opens the statistics.
    if (receiver == window_->statusBar() && held == Qt::NoModifier &&
        (isEnter(key) || key == Qt::Key_Space)) {
        session.showStatistics();
        return true;
    }
    QScrollBar* speed = window_->speedBar();
    if (receiver == speed && held == Qt::NoModifier &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Qt turns a scroll bar's arrows round (Left would go faster); the speed goes up to
        // the right and upwards, as its label reads. The wheel stays as it was.
        const bool faster = key == Qt::Key_Right || key == Qt::Key_Up;
        speed->triggerAction(faster ? QAbstractSlider::SliderSingleStepAdd
                                    : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    if (isArrowKey(key)) {
        // The speed control and the news list keep their own arrows; from anywhere else in the
        // window the arrows lead to the grid.
        if (receiver == speed || receiver == window_->newsList())
            return false;
        if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (!onGrid || !frameShown_) {
            // The first arrow shows where the cursor is, before it moves.
            moveTo(cursor_, true);
            showFrame();
            return true;
        }
        return moveByArrow(key);
    }
    if (!onGrid)
        return false;
    const Lot lot = cursor_;
    if (isEnter(key) && (held & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // As Ctrl+click and Shift+click: family houses, an apartment house.
        Modifiers m;
        m.ctrl = held.testFlag(Qt::ControlModifier);
        m.shift = held.testFlag(Qt::ShiftModifier);
        showFrame();
        session.press(lot, m);
        return true;
    }
    const bool menuKey =
        (held == Qt::NoModifier && (isEnter(key) || key == Qt::Key_Space || key == Qt::Key_Menu)) ||
        (held == Qt::ShiftModifier && key == Qt::Key_F10);
    if (menuKey) {
        showFrame();
        session.press(lot, {}); // selects it, as the mouse press before the menu does
        openMenu();
        return true;
    }
    if (key == Qt::Key_Delete && held == Qt::NoModifier) {
        showFrame();
        session.press(lot, {});
        session.demolish(lot);
        return true;
    }
    return false;
}

void KeyboardPlay::focusLot(Lot lot) {
    moveTo(lot, true);
    showFrame();
}

void KeyboardPlay::openMenuOn(Lot lot) {
    if (!isLot(lot))
        return;
    moveTo(lot, true);
    window_->session().press(lot, {});
    openMenu();
}

void KeyboardPlay::openMenu() {
    LotImage* lot = cursorLot();
    // Below the middle of the lot, where it covers the least of the lots around.
    const QPoint at = lot->mapToGlobal(QPoint(lot->width() / 2, lot->height() / 2));
    window_->openLotMenu(cursor_, at);
    // The first category is chosen, so that the arrows and a screen reader start from it. The
    // Down key chooses it as a player would: setActiveAction() would open its submenu too, and
    // Qt 6.8 then gives the keys back to this menu behind the open submenu, where "o", "b" for
    // an apartment house would choose "Zbourat".
    QMenu* menu = window_->lotMenu();
    if (!menu->actions().isEmpty() && !menu->activeAction()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    }
}

} // namespace valdorin::ui
