#include "status_bar.h"

#include "ui/fit/elided_label.h"

#include <QFrame>
#include <QMouseEvent>

namespace valdorin::ui {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromUtf8("Klikněte pro zobrazení podrobnějších statistik"));
    setFocusPolicy(Qt::TabFocus); // Enter or Space then opens the statistics
    for (int i = 0; i < 4; ++i) {
        // A text too long for a small window's panel is cut, and shown whole as its hint.
        auto* panel = new ElidedLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panel->setGeometry(i * 300, 2, 298, 23);
        panels_[i] = panel;
    }
}

void StatusBar::fitPanelsToWhatLiesBehind() {
    // Panels filled with the window's colour repaint alone when their text changes (every tick
    // at the top speed), without the window behind them; that looks the same only while no
    // other control lies under the status bar, as one does in a small window.
    bool bare = true;
    if (const QWidget* window = parentWidget())
        for (const QObject* child : window->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && w != this && !w->isWindow() && !w->isHidden() &&
                w->geometry().intersects(geometry()))
                bare = false;
        }
    for (ElidedLabel* panel : panels_)
        panel->setAutoFillBackground(bare);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace valdorin::ui
