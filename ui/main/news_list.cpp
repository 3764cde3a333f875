#include "news_list.h"

#include "main_accessible.h"
#include "news_accessible.h"

#include "ui/fit/design_layout.h"
#include "ui/fit/text_line.h"
#include "ui/help/help_topics.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace valdorin::ui {

NewsList::NewsList(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("posta"));
    setGeometry(440, 2, 849, 55);
    setFocusPolicy(Qt::StrongFocus); // a Tab stop, so that the keyboard reads the news
    setProperty("helpKeyword", QLatin1String(kHelpNews));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void NewsList::showLines(const std::array<std::string, kLines>& lines) {
    bool newest = false;
    for (int i = 0; i < kLines; ++i) {
        const QString text = QString::fromStdString(lines[size_t(i)]);
        Line& shown = lines_[size_t(i)];
        if (text == shown.text)
            continue;
        newest = newest || i == 0;
        shown.text = text;
        shown.shaped.reset();
        update(lineRect(i));
        notifyNewsLineChanged(*this, i);
    }
    if (newest)
        announceNews(*this, lines[0]);
}

void NewsList::fitLines(const DesignLayout& layout, double s, bool changed) {
    const int line =
        s == 1.0 ? 13 : std::max(layout.toScaled(13), DesignLayout::textLineHeight(fontMetrics()));
    if (changed && line != lineHeight_) {
        lineHeight_ = line;
        update();
    }
    QRect news = geometry();
    news.setHeight(std::max(news.height(), kLines * lineHeight_));
    setGeometry(news);
}

QRect NewsList::lineRect(int index) const {
    return QRect(0, index * lineHeight_, width(), lineHeight_);
}

int NewsList::lineAt(QPoint pos) const {
    if (!rect().contains(pos) || lineHeight_ <= 0)
        return -1;
    const int index = pos.y() / lineHeight_;
    return index < kLines ? index : -1;
}

QRect NewsList::textRoom(int index) const {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return lineRect(index).adjusted(margin, 0, -margin, 0);
}

const TextLine& NewsList::shaped(int index) const {
    Line& line = lines_[size_t(index)];
    if (!line.shaped || line.shaped->font() != font())
        line.shaped = std::make_shared<const TextLine>(line.text, font());
    return *line.shaped;
}

bool NewsList::cutShort(int index) const {
    return shaped(index).naturalWidth() > textRoom(index).width();
}

void NewsList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect repainted = event->rect();
    QPalette::ColorGroup group = QPalette::Disabled;
    if (isEnabled())
        group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    for (int i = 0; i < kLines; ++i) {
        const QRect row = lineRect(i);
        if (!row.intersects(repainted))
            continue;
        const bool selected = i == selected_;
        p.save();
        p.setClipRect(row, Qt::IntersectClip);
        if (selected)
            p.fillRect(row, palette().brush(group, QPalette::Highlight));
        const QString& text = lines_[size_t(i)].text;
        if (!text.isEmpty()) {
            p.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            // As a list box places an item's text: the line's height, rounded up, centred in
            // the row as whole pixels.
            const TextLine& line = shaped(i);
            const QRect room = textRoom(i);
            const QSize size(1, int(std::ceil(line.height())));
            const int top =
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, size, room)
                    .top();
            if (line.naturalWidth() > room.width()) {
                // Cut short with "…", on the whole line's baseline.
                const QString cut = fontMetrics().elidedText(text, Qt::ElideRight, room.width());
                p.drawText(QPointF(room.left(), top + line.ascent()), cut);
            } else {
                line.draw(p, QRectF(room.left(), top, room.width(), size.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, repainted);
            }
        }
        if (i == current_ && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = row;
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor =
                palette().color(group, selected ? QPalette::Highlight : QPalette::Window);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
        p.restore();
    }
}

void NewsList::setCurrent(int index, bool select) {
    const int before = current_;
    const int selectedBefore = selected_;
    current_ = index;
    if (select)
        selected_ = index;
    for (int i : {before, selectedBefore, current_, selected_})
        if (i >= 0)
            update(lineRect(i));
    if (select && selected_ != selectedBefore && selected_ >= 0)
        notifyNewsLineSelected(*this, selected_);
    if (current_ != before && current_ >= 0 && hasFocus())
        notifyNewsLineFocused(*this, current_);
}

void NewsList::selectLine(int index) {
    if (index >= 0 && index < kLines)
        setCurrent(index, true);
}

void NewsList::keyPressEvent(QKeyEvent* event) {
    int to = current_;
    switch (event->key()) {
    case Qt::Key_Up:
        to = current_ < 0 ? 0 : current_ - 1;
        break;
    case Qt::Key_Down:
        to = current_ + 1;
        break;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        to = 0;
        break;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        to = kLines - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (current_ >= 0 && selected_ != current_) {
            setCurrent(current_, true);
            return;
        }
        break;
    default:
        break;
    }
    // A key that moves nothing goes on to the window, as a list box lets it.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || to < 0 ||
        to >= kLines || to == current_) {
        event->ignore();
        return;
    }
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    setCurrent(to, true);
}

void NewsList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = lineAt(event->position().toPoint());
    if (index >= 0) {
        setCurrent(index, true);
    } else if (selected_ >= 0) {
        // A click beside the lines leaves none selected.
        update(lineRect(selected_));
        selected_ = -1;
    }
}

void NewsList::mouseMoveEvent(QMouseEvent* event) {
    // Dragged with the button held, the selection follows the pointer, as in a list box.
    const int index = lineAt(event->position().toPoint());
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton) && index >= 0 && index != current_)
        setCurrent(index, true);
}

void NewsList::focusInEvent(QFocusEvent* event) {
    // Reached by the keyboard, the list starts on its newest line.
    if (current_ < 0 && event->reason() != Qt::MouseFocusReason)
        current_ = 0;
    if (current_ >= 0) {
        update(lineRect(current_));
        notifyNewsLineFocused(*this, current_);
    }
}

void NewsList::focusOutEvent(QFocusEvent*) {
    if (current_ >= 0)
        update(lineRect(current_));
}

void NewsList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        update();
    else if (event->type() == QEvent::ActivationChange && selected_ >= 0)
        update(lineRect(selected_));
    QWidget::changeEvent(event);
}

bool NewsList::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = lineAt(help->pos());
    if (index >= 0 && cutShort(index))
        QToolTip::showText(help->globalPos(), line(index), this, lineRect(index));
    else
        QToolTip::hideText();
    return true;
}

} // namespace valdorin::ui
