/*
 * Describes the painted news lines to assistive technology, which would otherwise find one widget
 * without children. The list's interface hands out one interface per line, and both answer from
 * the NewsList at the moment they are asked, so they keep no text or selection of their own. In
 * the other direction, the notify functions turn a change in the list into an event on the widget
 * with the line as child number; the list must have changed its state before it calls them.
 */
#include "news_accessible.h"

#include "news_list.h"

#include "ui/fit/painted_items_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace valdorin::ui {

namespace {

// A line of the news list, read-only: named by its text.
class LineAccessible : public PaintedItemAccessible {
public:
    LineAccessible(NewsList* list, int line) : PaintedItemAccessible(list, line) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && list() ? list()->line(index()) : QString();
    }
    QRect rect() const override {
        // Without a list the answers are an empty text, an empty rectangle and an invisible state.
        if (!list())
            return {};
        const QRect line = list()->lineRect(index());
        // Accessibility works in screen coordinates, lineRect in the widget's own.
        return QRect(list()->mapToGlobal(line.topLeft()), line.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.selectable = true;
        s.focusable = true;
        s.invisible = !list() || !list()->isVisible();
        if (list()) {
            s.selected = list()->selectedLine() == index();
            s.focused = list()->hasFocus() && list()->currentLine() == index();
            s.active = s.focused;
        }
        return s;
    }

private:
    NewsList* list() const { return static_cast<NewsList*>(owner()); }
};

// The list of the four lines; its name and description are the widget's.
class NewsListAccessible : public QAccessibleWidget {
public:
    explicit NewsListAccessible(NewsList* list) : QAccessibleWidget(list, QAccessible::List) {}

    int childCount() const override { return NewsList::kLines; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= NewsList::kLines)
            return nullptr;
        // The lambda makes a line's interface for lines_, which also answers indexOfChild, so
        // children have to come from here.
        return lines_.item(index, [&] { return new LineAccessible(list(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return lines_.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // A point on no line gives -1, which child turns into null.
        return child(list()->lineAt(list()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override {
        if (list()->hasFocus() && list()->currentLine() >= 0)
            return child(list()->currentLine());
        return nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

private:
    NewsList* list() const { return static_cast<NewsList*>(widget()); }
    mutable PaintedItems lines_;
};

void notify(NewsList& list, int line, QAccessible::Event what) {
    // Leaves early while no screen reader listens. A line out of range is dropped too, so a caller
    // may pass -1.
    if (!QAccessible::isActive() || line < 0 || line >= NewsList::kLines)
        return;
    QAccessibleEvent event(&list, what);
    // The event carries the widget and a child number, the same number that child() takes.
    event.setChild(line);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QAccessibleInterface* newsListAccessible(NewsList* list) {
    return new NewsListAccessible(list);
}

void notifyNewsLineChanged(NewsList& list, int line) {
    notify(list, line, QAccessible::NameChanged);
}

void notifyNewsLineSelected(NewsList& list, int line) {
    notify(list, line, QAccessible::Selection);
}

void notifyNewsLineFocused(NewsList& list, int line) {
    notify(list, line, QAccessible::Focus);
}

} // namespace valdorin::ui
