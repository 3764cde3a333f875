#pragma once

#include <QStyledItemDelegate>

namespace valdorin::ui {

// Draws an item view's items as Qt does, and offers an item's whole text as its hint only where
// the view shows it cut short. Over any other item the view shows no hint of its own: with
// passOn, the hint of the widget under it shows instead (a group box's, say); without, none.
class CutShortHint : public QStyledItemDelegate {
    Q_OBJECT
public:
    CutShortHint(bool passOn, QObject* parent);

    // Whether the item's text is wider than the room the style gives it in option.rect. A
    // delegate that draws its items' texts itself says where it squeezes them.
    virtual bool cutShort(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    bool passOn_;
};

} // namespace valdorin::ui
