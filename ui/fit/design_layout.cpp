#include "design_layout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLayout>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

namespace {

int roundEdge(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

void DesignLayout::capture(QWidget* root) {
    root_ = root;
    rootFont_ = root->font();
    entries_.clear();
    index_.clear();
    scale_ = 1.0;
    std::vector<QWidget*> open{root};
    while (!open.empty()) {
        QWidget* parent = open.back();
        open.pop_back();
        // Scroll areas and widgets with a layout place their own children.
        if (parent != root && (qobject_cast<QAbstractScrollArea*>(parent) || parent->layout()))
            continue;
        const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child->isWindow())
                continue;
            Entry e;
            e.widget = child;
            e.design = child->geometry();
            e.ownFont = child->testAttribute(Qt::WA_SetFont);
            if (e.ownFont)
                e.font = child->font();
            if (const auto* button = qobject_cast<QAbstractButton*>(child);
                button && !button->icon().isNull())
                e.iconSize = button->iconSize();
            index_.emplace(child, entries_.size());
            entries_.push_back(e);
        }
        // Depth does not matter for the order, only that a parent comes before its children.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->isWindow())
                open.push_back(*it);
    }
}

QFont DesignLayout::scaledFont(const QFont& design, double s) {
    if (s == 1.0)
        return design;
    QFont f = design;
    if (design.pixelSize() > 0)
        f.setPixelSize(std::max(1, roundEdge(design.pixelSize() * s)));
    else if (design.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, design.pointSizeF() * s));
    return f;
}

QRect DesignLayout::toScaled(const QRect& d) const {
    if (scale_ == 1.0)
        return d;
    const int left = roundEdge(d.x() * scale_);
    const int top = roundEdge(d.y() * scale_);
    const int right = roundEdge((d.x() + d.width()) * scale_);
    const int bottom = roundEdge((d.y() + d.height()) * scale_);
    // A control that has a size in the design keeps at least one pixel.
    return QRect(left, top, d.width() > 0 ? std::max(1, right - left) : 0,
                 d.height() > 0 ? std::max(1, bottom - top) : 0);
}

int DesignLayout::toScaled(int design) const {
    return scale_ == 1.0 ? design : roundEdge(design * scale_);
}

void DesignLayout::place(const Entry& e) const {
    QWidget* w = e.widget;
    if (!w)
        return;
    if (e.ownFont)
        w->setFont(scaledFont(e.font, scale_));
    if (!e.iconSize.isEmpty())
        static_cast<QAbstractButton*>(w)->setIconSize(
            QSize(toScaled(e.iconSize.width()), toScaled(e.iconSize.height())));
    const QRect r = toScaled(e.design);
    if (e.naturalSize) {
        w->adjustSize();
        w->move(r.topLeft());
    } else {
        w->setGeometry(r);
    }
}

void DesignLayout::apply(double s) {
    scale_ = s;
    if (root_)
        root_->setFont(scaledFont(rootFont_, s));
    for (const Entry& e : entries_)
        place(e);
}

QRect DesignLayout::designGeometry(const QWidget* widget) const {
    const auto it = index_.find(widget);
    return it == index_.end() ? QRect() : entries_[it->second].design;
}

void DesignLayout::setDesignGeometry(QWidget* widget, const QRect& design) {
    const auto it = index_.find(widget);
    if (it == index_.end()) {
        widget->setGeometry(toScaled(design));
        return;
    }
    Entry& e = entries_[it->second];
    e.design = design;
    e.naturalSize = false;
    place(e);
}

void DesignLayout::keepNaturalSize(QWidget* widget) {
    const auto it = index_.find(widget);
    if (it == index_.end())
        return;
    Entry& e = entries_[it->second];
    e.naturalSize = true;
    place(e);
}

} // namespace valdorin::ui
