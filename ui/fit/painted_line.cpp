/*
 * A new text is shaped once: changes() compares it with the painted line and keeps it, and
 * lineFor() hands it to a paint whose text and font match.
 */
#include "painted_line.h"

#include <cmath>

namespace valdorin::ui {

std::shared_ptr<const TextLine> PaintedLine::lineFor(const QString& text, const QFont& font) {
    // Moved out even when it does not match, so a shaped line is handed out once at most.
    std::shared_ptr<const TextLine> line = std::move(next_);
    if (line && nextText_ == text && line->font() == font)
        return line;
    return std::make_shared<const TextLine>(text, font, true);
}

void PaintedLine::painted(std::shared_ptr<const TextLine> line, const QRectF& room) {
    line_ = std::move(line);
    room_ = room;
}

void PaintedLine::forget() {
    line_.reset();
    next_.reset();
}

std::optional<std::pair<int, int>> PaintedLine::changes(const QString& next, const QRectF& room,
                                                        const QFont& font) {
    next_.reset();
    if (!line_ || room != room_ || font != line_->font())
        return std::nullopt;
    auto shaped = std::make_shared<const TextLine>(next, font, true);
    if (shaped->advance() > room.width())
        return std::nullopt;
    const auto [from, to] = line_->changedColumns(*shaped);
    nextText_ = next;
    next_ = std::move(shaped);
    if (from >= to)
        return std::pair{0, 0};
    // Rounded outwards to cover partly touched pixels: room.x() 4.5 with columns 10 to 20 gives 14
    // and 25.
    return std::pair{int(std::floor(room.x() + from)), int(std::ceil(room.x() + to))};
}

} // namespace valdorin::ui
