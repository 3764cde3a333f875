#include "menu_look.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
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

// Whether the keys, not the pointer, chose the menus' items lately; one for all the menus.
bool choosingByKeys = false;
QPoint lastPointer;

// The tool tip that QToolTip shows now, if any.
QWidget* shownToolTip() {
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

HintsBesideMenu::HintsBesideMenu(QMenu* menu) : QObject(menu), menu_(menu) {
    menu->installEventFilter(this);
}

bool HintsBesideMenu::showHint(QAction* action, QPoint globalPos) {
    if (!action || action->toolTip().isEmpty() || action->toolTip() == action->text())
        return false;
    const QRect item = menu_->actionGeometry(action);
    const QString text = action->toolTip();
    QToolTip::showText(globalPos, text, menu_, item);
    QWidget* tip = shownToolTip();
    if (!tip)
        return true;
    tip->adjustSize();
    const QRect menu = menu_->frameGeometry();
    const QRect screen = menu_->screen() ? menu_->screen()->availableGeometry() : menu;
    const QSize size = tip->frameGeometry().size();
    int x = menu.right() + 1;
    if (x + size.width() > screen.right() + 1)
        x = std::max(screen.left(), menu.left() - size.width());
    int y = menu_->mapToGlobal(item.topLeft()).y();
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - size.height()));
    tip->move(x, y); // the frame's corner
    return true;
}

bool HintsBesideMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_)
        return false;
    // Which of the two moved through the menus last: a submenu opened by a key has its first
    // item chosen by that key, pressed in its parent.
    if (event->type() == QEvent::KeyPress) {
        choosingByKeys = true;
    } else if (event->type() == QEvent::KeyRelease && choosingByKeys && menu_->isVisible()) {
        // The item chosen with the keys tells what the pointer's rest would: at once, as a
        // keyboard player gets no rest of the pointer, and as a tool tip, which screen readers
        // read. After the key's release, which takes any tool tip away.
        QAction* chosen = menu_->activeAction();
        if (!chosen ||
            !showHint(chosen, menu_->mapToGlobal(menu_->actionGeometry(chosen).center())))
            QToolTip::hideText();
        return false;
    } else if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (at != lastPointer)
            choosingByKeys = false;
        lastPointer = at;
    }
    // A hint outlives no menu: it would stay over the game after the choice.
    if (event->type() == QEvent::Hide && shownToolTip()) {
        QToolTip::hideText();
        return false;
    }
    if (event->type() != QEvent::ToolTip || !menu_->toolTipsVisible())
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // Otherwise the menu's own handling: no hint.
    return showHint(menu_->actionAt(help->pos()), help->globalPos());
}

} // namespace valdorin::ui
