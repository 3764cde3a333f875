#include "menu_look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>
#include <utility>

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

// A tool tip window: the style's tool tip panel, colours and font, as Qt's own tool tips look.
class MenuHint : public QLabel {
public:
    explicit MenuHint(QWidget* menu) : QLabel(menu, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
        setTextFormat(Qt::PlainText);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
        setFrameStyle(QFrame::NoFrame);
        setAlignment(Qt::AlignLeft);
        setIndent(1);
        setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) /
                         255.0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QStylePainter painter(this);
            QStyleOptionFrame panel;
            panel.initFrom(this);
            painter.drawPrimitive(QStyle::PE_PanelTipLabel, panel);
        }
        QLabel::paintEvent(event);
    }
};

// The hint that shows now, of whichever menu: one at a time, as with Qt's tool tips.
QPointer<QLabel> shownHint;

QAccessibleInterface* menuHintFactory(const QString&, QObject* object) {
    if (auto* hint = dynamic_cast<MenuHint*>(object))
        return new QAccessibleWidget(hint, QAccessible::ToolTip);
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

HintsBesideMenu::HintsBesideMenu(QMenu* menu)
    : QObject(menu), menu_(menu), hint_(new MenuHint(menu)) {
    static bool roleInstalled = false;
    if (!std::exchange(roleInstalled, true))
        QAccessible::installFactory(menuHintFactory);
    menu->installEventFilter(this);
    // Another item chosen, by the pointer or the keys: the hint of the last one goes.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        if (action != hinted_)
            hideHint();
    });
}

bool HintsBesideMenu::showHint(QAction* action) {
    if (!action || action->toolTip().isEmpty() || action->toolTip() == action->text()) {
        hideHint();
        return false;
    }
    if (shownHint && shownHint != hint_)
        shownHint->hide();
    const QString text = action->toolTip();
    // The tool tips' look as it is now: a style or the settings may change it.
    hint_->setPalette(QToolTip::palette());
    hint_->setFont(QToolTip::font());
    hint_->setText(text);
    // What a screen reader reads of it: the accessible name.
    hint_->setAccessibleName(text);
    hint_->ensurePolished(); // the style's font and margins first: they decide the size
    hint_->adjustSize();
    const QRect item = menu_->actionGeometry(action);
    const QRect menu = menu_->frameGeometry();
    const QRect screen = menu_->screen() ? menu_->screen()->availableGeometry() : menu;
    const auto place = [&] {
        const QSize size = hint_->frameGeometry().size();
        int x = menu.right() + 1;
        if (x + size.width() > screen.right() + 1)
            x = std::max(screen.left(), menu.left() - size.width());
        int y = menu_->mapToGlobal(item.topLeft()).y();
        y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - size.height()));
        hint_->move(x, y); // the frame's corner
    };
    place();
    hinted_ = action;
    shownHint = hint_;
    hint_->show();
    place(); // where the window system gives it a frame, its size is known now
    return true;
}

void HintsBesideMenu::hideHint() {
    hinted_ = nullptr;
    hint_->hide();
}

bool HintsBesideMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_)
        return false;
    // Which of the two moved through the menus last: a submenu opened by a key has its first
    // item chosen by that key, pressed in its parent.
    switch (event->type()) {
    case QEvent::KeyPress:
        choosingByKeys = true;
        return false;
    case QEvent::KeyRelease:
        // The item chosen with the keys tells what the pointer's rest would: at once, as a
        // keyboard player gets no rest of the pointer.
        if (choosingByKeys && menu_->isVisible())
            showHint(menu_->activeAction());
        return false;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (at != lastPointer)
            choosingByKeys = false;
        lastPointer = at;
        // The pointer's hint lasts while the pointer stays on its item.
        if (!choosingByKeys && hinted_ &&
            !menu_->actionGeometry(hinted_).contains(
                static_cast<QMouseEvent*>(event)->position().toPoint()))
            hideHint();
        return false;
    }
    case QEvent::Leave:
        if (!choosingByKeys)
            hideHint();
        return false;
    case QEvent::Hide:
        // A hint outlives no menu: it would stay over the game after the choice.
        hideHint();
        return false;
    case QEvent::ToolTip: {
        if (!menu_->toolTipsVisible())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        // Otherwise the menu's own handling: no hint.
        return showHint(menu_->actionAt(help->pos()));
    }
    default:
        return false;
    }
}

} // namespace valdorin::ui
