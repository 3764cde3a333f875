/*
 * Draws unchecked menu items with no mark at all and moves an item's tool tip out beside its menu.
 * The first is a proxy style, made on first use and shared by all callers. The second is an event
 * filter for one menu: it lets Qt show the tip, then finds that widget among the application's
 * windows and moves it.
 */
#include "menu_look.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QToolTip>

namespace valdorin::ui {

namespace {

class CheckedOnlyMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item &&
            item->checkType != QStyleOptionMenuItem::NotCheckable &&
            !item->state.testFlag(State_On)) {
            // Drawn as an item that cannot be checked, in the same column as the others.
            QStyleOptionMenuItem plain = *item;
            plain.checkType = QStyleOptionMenuItem::NotCheckable;
            plain.state &= ~State_Off;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The tool tip that QToolTip shows now, if any.
QWidget* shownToolTip() {
    // Qt gives no public access to its tip, so it is known by the object name that Qt sets on it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

QStyle* checkedOnlyMenuStyle() {
    // Owned by the application, so that it outlives every menu that uses it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new CheckedOnlyMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// The menu is the parent as well as the target, so the filter is deleted with it and menu_ needs
// no null check.
HintsBesideMenu::HintsBesideMenu(QMenu* menu) : QObject(menu), menu_(menu) {
    menu->installEventFilter(this);
}

bool HintsBesideMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_ || event->type() != QEvent::ToolTip || !menu_->toolTipsVisible())
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QAction* action = menu_->actionAt(help->pos());
    if (!action || action->toolTip().isEmpty() || action->toolTip() == action->text())
        return false; // the menu's own handling: no hint
    const QRect item = menu_->actionGeometry(action);
    const QString text = action->toolTip();
    // Shown first, since only a shown tip has a widget to measure and move.
    QToolTip::showText(help->globalPos(), text, menu_, item);
    QWidget* tip = shownToolTip();
    if (!tip)
        return true;
    tip->adjustSize();
    const QRect menu = menu_->frameGeometry();
    const QRect screen = menu_->screen() ? menu_->screen()->availableGeometry() : menu;
    const QSize size = tip->frameGeometry().size();
    // right() is the last pixel inside, hence the + 1. With a menu ending at 1800 on a screen
    // ending at 1919, a tip 200 wide would reach 2001, past 1920, and goes to the left.
    int x = menu.right() + 1;
    if (x + size.width() > screen.right() + 1)
        x = std::max(screen.left(), menu.left() - size.width());
    int y = menu_->mapToGlobal(item.topLeft()).y();
    // The top is applied last, so a tip taller than the screen starts at the screen's top.
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - size.height()));
    tip->move(x, y); // the frame's corner
    return true;
}

} // namespace valdorin::ui
