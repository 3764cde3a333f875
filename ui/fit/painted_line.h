#pragma once

#include "text_line.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace valdorin::ui {

// A one-line text as last painted from the left edge of its room, kept so that a new text in
// its place repaints only the columns where it looks different: the words that differ, and
// those that move. The new text is shaped when it is shown, and its paint draws that line.
class PaintedLine {
public:
    // The line to paint text in font: the one shaped when it was shown, or a new one.
    std::shared_ptr<const TextLine> lineFor(const QString& text, const QFont& font);
    // Remembers the text that line drew at the left of room.
    void painted(std::shared_ptr<const TextLine> line, const QRectF& room);
    void forget();

    // For next about to replace the painted text in the same room and font: the columns, from
    // and to, that its paint changes (empty when none), or nullopt when that is not known:
    // nothing remembered, another room or font, or a text that does not fit the room (and is
    // then cut, changing all over).
    std::optional<std::pair<int, int>> changes(const QString& next, const QRectF& room,
                                               const QFont& font);

private:
    std::shared_ptr<const TextLine> line_;
    QRectF room_;
    // The latest text shown, shaped, for its paint.
    QString nextText_;
    std::shared_ptr<const TextLine> next_;
};

} // namespace valdorin::ui
