#include "design_layout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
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
    shift_ = QPoint();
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
    if (design.pixelSize() > 0) {
        const int floor = std::min(design.pixelSize(), kMinTextPixels);
        f.setPixelSize(std::max(floor, roundEdge(design.pixelSize() * s)));
    } else if (design.pointSizeF() > 0) {
        // Points at the usual 96 pixels per inch.
        const double floor = std::min(design.pointSizeF(), kMinTextPixels * 72.0 / 96.0);
        f.setPointSizeF(std::max(floor, design.pointSizeF() * s));
    }
    return f;
}

int DesignLayout::textLineHeight(const QFontMetrics& fm) {
    const int accentTop = -fm.tightBoundingRect(QStringLiteral("ŠČŘŽŮ")).top();
    return fm.height() + 2 * std::max(0, accentTop - fm.ascent());
}

int DesignLayout::lineHeightOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap().isNull())
            return 0;
        // The frame and margins take the same room at any height.
        return textLineHeight(label->fontMetrics()) + label->height() -
               label->contentsRect().height();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? 0 : textLineHeight(button->fontMetrics()) + 4;
    return 0;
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
    QRect r = toScaled(e.design);
    if (!shift_.isNull() && e.design.y() >= shiftTop_ && w->parentWidget() == root_)
        r.translate(shift_);
    if (e.naturalSize) {
        w->adjustSize();
        w->move(r.topLeft());
        return;
    }
    w->setGeometry(r);
    // As designed, every text has its room: its line height is asked for (the text's font and
    // its accents measured) only when scaled.
    if (scale_ == 1.0 || r.height() <= 0)
        return;
    const int line = lineHeightOf(w);
    if (r.height() < line) {
        // Grown about its middle, so that a text centred in the design stays centred, but not
        // out of its parent.
        QRect grown(r.x(), r.y() - (line - r.height()) / 2, r.width(), line);
        if (const QWidget* parent = w->parentWidget()) {
            if (grown.bottom() >= parent->height())
                grown.moveBottom(parent->height() - 1);
            if (grown.top() < 0)
                grown.moveTop(0);
        }
        w->setGeometry(grown);
    }
}

void DesignLayout::apply(double s) {
    scale_ = s;
    if (root_)
        root_->setFont(scaledFont(rootFont_, s));
    for (const Entry& e : entries_)
        place(e);
}

QFont DesignLayout::fontAt(const QWidget* widget, double s) const {
    for (const QWidget* w = widget; w && w != root_; w = w->parentWidget())
        if (const auto it = index_.find(w); it != index_.end() && entries_[it->second].ownFont)
            return scaledFont(entries_[it->second].font, s);
    return scaledFont(rootFont_, s);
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

void DesignLayout::setShiftBelow(int designTop, QPoint offset) {
    shiftTop_ = designTop;
    shift_ = offset;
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
