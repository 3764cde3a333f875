#include "graph_hover.h"

#include "model/statistics.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace valdorin::ui {

GraphHover::GraphHover(QWidget* graph, std::function<QString(int)> barText,
                       std::function<QRect(const QRect&)> toScaled)
    : QObject(graph), graph_(graph), barText_(std::move(barText)), toScaled_(std::move(toScaled)) {
    graph->installEventFilter(this);
}

bool GraphHover::eventFilter(QObject* watched, QEvent* event) {
    if (watched != graph_ || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 0; i < 16; ++i) {
        const QRect column = toScaled_(QRect(kGraphBarLeft + kGraphBarStep * i, kGraphTop - 2,
                                             kGraphBarWidth, kGraphHeight + 4));
        if (!column.contains(help->pos()))
            continue;
        const QString text = barText_(i);
        if (text.isEmpty())
            return false;
        QToolTip::showText(help->globalPos(), text, graph_, column);
        return true;
    }
    return false;
}

} // namespace valdorin::ui
