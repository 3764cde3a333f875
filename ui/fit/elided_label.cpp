#include "elided_label.h"

#include "text_line.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace valdorin::ui {

QString squeezeToWidth(const QFontMetrics& fm, const QString& text, int width) {
    QString shown = text;
    while (fm.horizontalAdvance(shown) > width) {
        // The longest run of spaces loses one.
        qsizetype longest = 0, at = -1;
        for (qsizetype i = 0; i < shown.size();) {
            qsizetype run = 0;
            while (i + run < shown.size() && shown.at(i + run) == u' ')
                ++run;
            if (run > longest) {
                longest = run;
                at = i;
            }
            i += std::max<qsizetype>(run, 1);
        }
        if (longest <= 2)
            return fm.elidedText(shown, Qt::ElideRight, width);
        shown.remove(at, 1);
    }
    return shown;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QRect ElidedLabel::textRoom() const {
    // As a label lays its text out: inside the frame and margins, less the indent (by default
    // half an x inside a frame).
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

void ElidedLabel::remember(int room, bool elided) const {
    measuredText_ = text();
    measuredRoom_ = room;
    elided_ = elided;
}

bool ElidedLabel::elided() const {
    const int room = textRoom().width();
    if (room != measuredRoom_ || text() != measuredText_)
        remember(room, fontMetrics().horizontalAdvance(text()) > room);
    return elided_;
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        measuredRoom_ = -1;
    if (event->type() == QEvent::ToolTip && elided()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

bool ElidedLabel::drawsPlainLine(const QString& shown) const {
    // Fusion draws a label's text in the palette's colour of its foreground role, enabled or
    // not; other styles and style sheets may draw it their own way, and QLabel asks them.
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    return plain && !shown.isEmpty() && !wordWrap() && (!buddy() || !shown.contains(u'&')) &&
           !shown.isRightToLeft() && TextLine::drawsAsOneLine(shown) &&
           !testAttribute(Qt::WA_StyleSheet) &&
           style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void ElidedLabel::showText(const QString& text) {
    if (text == this->text())
        return;
    // Known only for a text painted from the left on one line, and followed by another such.
    // (Compared with the text on the screen: what changed since is repainted already.)
    std::optional<std::pair<int, int>> columns;
    if (updatesEnabled() && isVisible() && drawsPlainLine(text) &&
        (QStyle::visualAlignment(Qt::LeftToRight, alignment()) & Qt::AlignLeft))
        columns = painted_.changes(text, textRoom(), QFont(font(), this));
    if (!columns) {
        setText(text);
        return;
    }
    // QLabel repaints all its contents for a new text: here only the part that changes.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    QRect part = contentsRect();
    part.setLeft(std::max(part.left(), columns->first));
    part.setRight(std::min(part.right(), columns->second));
    if (!part.isEmpty())
        update(part);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QRect room = textRoom();
    if (drawsPlainLine()) {
        QPainter p(this);
        // A new text repaints the label inside its frame (QLabel asks for no more): the frame
        // need not be drawn again.
        if (!contentsRect().contains(event->region().boundingRect()))
            drawFrame(&p);
        // Measured as it is drawn, shaped once: at every tick the text is most often new.
        const std::shared_ptr<const TextLine> line = painted_.lineFor(text(), p.font());
        remember(room.width(), qRound(line->advance()) > room.width());
        if (!elided_) {
            QStyleOption option;
            option.initFrom(this);
            p.setPen(QPen(option.palette.brush(foregroundRole()), p.pen().widthF()));
            const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, alignment()));
            line->draw(p, room, flags | Qt::TextForceLeftToRight, event->region().boundingRect());
            if (flags & Qt::AlignLeft)
                painted_.painted(line, room);
            else
                painted_.forget();
            return;
        }
        painted_.forget();
        paintSqueezed(p, room);
        // A new text thought to fit repainted only its changed part; cut, it changes all over.
        if (!(QRegion(contentsRect()) - event->region()).isEmpty())
            update();
        return;
    }
    painted_.forget();
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    paintSqueezed(p, room);
}

void ElidedLabel::paintSqueezed(QPainter& p, const QRect& room) {
    const QString shown = squeezeToWidth(fontMetrics(), text(), room.width());
    style()->drawItemText(&p, room, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

} // namespace valdorin::ui
