#include "news_accessible.h"

#include "news_list.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>

namespace valdorin::ui {

namespace {

// A line of the news list, read-only: named by its text.
class LineAccessible : public QAccessibleInterface {
public:
    LineAccessible(NewsList* list, int line) : list_(list), line_(line) {}

    bool isValid() const override { return list_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && list_ ? list_->line(line_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!list_)
            return {};
        const QRect line = list_->lineRect(line_);
        return QRect(list_->mapToGlobal(line.topLeft()), line.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.selectable = true;
        s.focusable = true;
        s.invisible = !list_ || !list_->isVisible();
        if (list_) {
            s.selected = list_->selectedLine() == line_;
            s.focused = list_->hasFocus() && list_->currentLine() == line_;
            s.active = s.focused;
        }
        return s;
    }

private:
    QPointer<NewsList> list_;
    int line_;
};

// The list of the four lines; its name and description are the widget's.
class NewsListAccessible : public QAccessibleWidget {
public:
    explicit NewsListAccessible(NewsList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~NewsListAccessible() override {
        for (QAccessible::Id id : lines_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return NewsList::kLines; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= NewsList::kLines)
            return nullptr;
        QAccessible::Id& id = lines_[size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new LineAccessible(list(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i] && QAccessible::accessibleInterface(lines_[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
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
    mutable std::array<QAccessible::Id, NewsList::kLines> lines_{};
};

void notify(NewsList& list, int line, QAccessible::Event what) {
    if (!QAccessible::isActive() || line < 0 || line >= NewsList::kLines)
        return;
    QAccessibleEvent event(&list, what);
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
