#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace valdorin::ui {

// One read-only item of a widget that paints its items itself (a line of the news, a row of a
// statistics table), as a screen reader finds it: a child of the widget's own accessible list,
// with no object and no children of its own. What it says, where it lies and its state are the
// item's; the rest is the same for all.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    PaintedItemAccessible(QWidget* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const override { return owner_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

protected:
    QWidget* owner() const { return owner_.data(); }
    int index() const { return index_; }

private:
    QPointer<QWidget> owner_;
    int index_;
};

// The items of such a widget's accessible list, made and registered with Qt when first asked
// for, and let go with the list.
class PaintedItems {
public:
    PaintedItems() = default;
    PaintedItems(const PaintedItems&) = delete;
    PaintedItems& operator=(const PaintedItems&) = delete;
    ~PaintedItems();

    // The item at index, made by make the first time.
    QAccessibleInterface* item(int index, const std::function<QAccessibleInterface*()>& make);
    // The index of an item made here, or -1.
    int indexOf(const QAccessibleInterface* item) const;

private:
    std::vector<QAccessible::Id> ids_;
};

} // namespace valdorin::ui
