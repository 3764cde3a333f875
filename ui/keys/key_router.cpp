#include "key_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace valdorin::ui {

KeyRouter::KeyRouter() {
    qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
    qApp->removeEventFilter(this);
}

void KeyRouter::add(Handler handler) {
    handlers_.push_back(std::move(handler));
}

KeyRouter::Press KeyRouter::pressOf(const QKeyEvent& event) {
    return {event.key(), event.modifiers(), event.timestamp(), event.nativeScanCode(),
            event.isAutoRepeat()};
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        travelling_ = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const Press press = pressOf(*static_cast<QKeyEvent*>(event));
    // The same press travelling on to a parent of the widget that first had it.
    if (travelling_ && press == last_ && lastReceiver_ && widget != lastReceiver_ &&
        widget->isAncestorOf(lastReceiver_)) {
        lastReceiver_ = widget;
        return false;
    }
    travelling_ = true;
    last_ = press;
    lastReceiver_ = widget;
    for (const Handler& handler : handlers_)
        if (handler(widget, static_cast<QKeyEvent*>(event)))
            return true;
    // A handler may have waited in a dialog, whose keys came through here meanwhile: the press
    // that goes on to the parents now is still this one, and is not handled again.
    travelling_ = true;
    last_ = press;
    lastReceiver_ = widget;
    return false;
}

} // namespace valdorin::ui
