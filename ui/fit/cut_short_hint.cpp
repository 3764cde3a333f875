#include "cut_short_hint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace valdorin::ui {

CutShortHint::CutShortHint(bool passOn, QObject* parent)
    : QStyledItemDelegate(parent), passOn_(passOn) {}

bool CutShortHint::cutShort(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The room the style lays the text out in: its text rectangle less a margin at either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    return item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin;
}

bool CutShortHint::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (index.isValid() && cutShort(option, index)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(),
                           view->viewport(), option.rect);
        return true;
    }
    QToolTip::hideText();
    if (passOn_) {
        event->ignore();
        return false;
    }
    return true;
}

} // namespace valdorin::ui
