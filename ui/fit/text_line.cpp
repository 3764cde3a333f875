#include "text_line.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <list>
#include <optional>
#include <string_view>

namespace valdorin::ui {

TextLine::Piece::Piece(const QString& text, const QFont& font, qreal reachLeft, qreal reachRight)
    : layout(text, font), reachLeft(reachLeft), reachRight(reachRight),
      blank(std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; })) {
    // As the painter lays out a line it draws in a rectangle: aligned by hand, so laid out at
    // the left, in a line as wide as any text.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

namespace {

// Smoothing and hinting may put a glyph's pixels a little beyond its outline.
constexpr qreal kSmoothing = 2;

class WordShapes;
WordShapes& wordShapes();

// The characters of numbers, which a font may shape one by one.
constexpr std::u16string_view kNumerals = u"0123456789.,-";
bool numeral(QChar c) {
    return kNumerals.find(c.unicode()) != std::u16string_view::npos;
}

// The shaped words of the last few fonts. A font's words are let go all at once when there are
// many: the numbers of a long game would otherwise pile up.
class WordShapes {
public:
    struct Words {
        explicit Words(const QFont& f) : font(f), metrics(f) {}
        QFont font;
        QFontMetricsF metrics;
        std::optional<bool> digitsApart;
        // Kept by character, few of them in use: a table of every character would be mostly
        // empty memory.
        QHash<char16_t, std::shared_ptr<const TextLine::Piece>> singles;
        QHash<QString, std::shared_ptr<const TextLine::Piece>> shaped;
        // The left and right bearings of the characters, looked up once.
        QHash<char16_t, std::pair<qreal, qreal>> known;
        std::pair<qreal, qreal> bearings(QChar c) {
            auto it = known.constFind(c.unicode());
            if (it == known.constEnd())
                it = known.insert(c.unicode(), {metrics.leftBearing(c), metrics.rightBearing(c)});
            return *it;
        }
    };

    // The words of font, the latest font first.
    Words& wordsOf(const QFont& font) {
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->font == font) {
                fonts_.splice(fonts_.begin(), fonts_, it);
                return fonts_.front();
            }
        if (fonts_.size() >= kFonts)
            fonts_.pop_back();
        // The shapes hold the application's fonts: they go before it does.
        if (fonts_.empty())
            qAddPostRoutine([] { wordShapes().fonts_.clear(); });
        fonts_.emplace_front(font);
        return fonts_.front();
    }

    static std::shared_ptr<const TextLine::Piece> piece(Words& words, QStringView word) {
        // A word of one character (a digit, a space) is found without a string made for it.
        const bool single = word.size() == 1;
        if (single)
            if (const auto found = words.singles.constFind(word.front().unicode());
                found != words.singles.constEnd())
                return *found;
        const QString text = word.toString();
        if (!single) {
            auto found = words.shaped.constFind(text);
            if (found != words.shaped.constEnd())
                return *found;
            if (words.shaped.size() >= kWordsPerFont)
                words.shaped.clear();
        }
        // The word's pixels reach out of its advance as far as its characters' bearings say.
        qreal left = 0;
        qreal right = 0;
        for (const QChar c : word) {
            const auto [l, r] = words.bearings(c);
            left = std::min(left, l);
            right = std::min(right, r);
        }
        auto shaped = std::make_shared<const TextLine::Piece>(text, words.font, kSmoothing - left,
                                                              kSmoothing - right);
        if (single)
            words.singles.insert(word.front().unicode(), shaped);
        else
            words.shaped.insert(text, shaped);
        return shaped;
    }

    // Whether the font shapes any two characters of numbers (digits, the sign and the decimal
    // and thousands marks) side by side as each alone: it kerns and joins none of them (as the
    // game's fonts do not, their digits being all as wide). Then a number is shaped character
    // by character, and a changed number repaints its changed digits.
    static bool digitsApart(Words& words) {
        if (!words.digitsApart)
            words.digitsApart = digitsShapeApart(words.font);
        return *words.digitsApart;
    }

private:
    static constexpr int kFonts = 4;
    static constexpr qsizetype kWordsPerFont = 256;

    static bool digitsShapeApart(const QFont& font) {
        const auto glyphs = [](const QTextLayout& layout, qreal x) {
            std::vector<std::pair<quint32, QPointF>> all;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QList<quint32> ids = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (qsizetype i = 0; i < ids.size(); ++i)
                    all.emplace_back(ids[i], at[i] + QPointF(x, 0));
            }
            return all;
        };
        for (const QChar a : kNumerals)
            for (const QChar b : kNumerals) {
                const TextLine::Piece first(QString(a), font, 0, 0);
                const TextLine::Piece second(QString(b), font, 0, 0);
                const TextLine::Piece both(QString(a) + b, font, 0, 0);
                auto apart = glyphs(first.layout, 0);
                const auto then = glyphs(second.layout, first.line.horizontalAdvance());
                apart.insert(apart.end(), then.begin(), then.end());
                if (glyphs(both.layout, 0) != apart ||
                    both.line.horizontalAdvance() !=
                        first.line.horizontalAdvance() + second.line.horizontalAdvance())
                    return false;
            }
        return true;
    }

    std::list<Words> fonts_;
};

WordShapes& wordShapes() {
    static WordShapes shapes;
    return shapes;
}

// Whether text's words shape alone as they do within it: letters of left-to-right scripts
// without combining marks (a mark after a space would belong to the space), in a font that
// draws nothing across the spaces between them.
bool shapesWordByWord(const QString& text, const QFont& font) {
    if (font.underline() || font.overline() || font.strikeOut() || font.letterSpacing() != 0 ||
        font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0300; });
}

} // namespace

TextLine::TextLine(const QString& text, const QFont& font, bool reuseWords)
    : font_(font), empty_(text.isEmpty()) {
    const auto place = [this](std::shared_ptr<const Piece> piece, int start) {
        const QTextLine& line = piece->line;
        const qreal x = advance_;
        advance_ += line.horizontalAdvance();
        // Spaces at the end of the line are no part of its natural width.
        if (!piece->blank || pieces_.empty())
            naturalWidth_ = x + line.naturalTextWidth();
        ascent_ = std::max(ascent_, line.ascent());
        descent_ = std::max(descent_, line.descent());
        pieces_.push_back({std::move(piece), start, x, line.ascent()});
    };
    if (!reuseWords || !shapesWordByWord(text, font)) {
        // A glyph's pixels reach no further out of its advance than the font's least bearings.
        const QFontMetricsF fm(font);
        place(std::make_shared<const Piece>(text, font,
                                            kSmoothing - std::min(0.0, fm.minLeftBearing()),
                                            kSmoothing - std::min(0.0, fm.minRightBearing())),
              0);
        return;
    }
    WordShapes::Words& words = wordShapes().wordsOf(font);
    const bool numeralsApart = WordShapes::digitsApart(words);
    for (qsizetype start = 0; start < text.size();) {
        const bool space = text.at(start) == u' ';
        qsizetype end = start + 1;
        while (end < text.size() && (text.at(end) == u' ') == space &&
               !(numeralsApart && numeral(text.at(end - 1)) && numeral(text.at(end))))
            ++end;
        place(WordShapes::piece(words, QStringView(text).sliced(start, end - start)), int(start));
        start = end;
    }
}

TextLine::~TextLine() = default;

bool TextLine::drawsAsOneLine(const QString& text) {
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\x9c' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

qreal TextLine::xOf(int index) const {
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it)
        if (it->start <= index)
            return it->x + it->piece->line.cursorToX(index - it->start);
    return 0;
}

std::pair<qreal, qreal> TextLine::changedColumns(const TextLine& next) const {
    const auto same = [](const Placed& a, const Placed& b) {
        return a.x == b.x &&
               (a.piece == b.piece || a.piece->layout.text() == b.piece->layout.text());
    };
    // Another height moves every word up or down.
    if (font_ != next.font_ || ascent_ != next.ascent_ || descent_ != next.descent_) {
        qreal first = 0;
        qreal last = 0;
        for (const TextLine* line : {this, &next})
            for (const Placed& p : line->pieces_) {
                first = std::min(first, p.x - p.piece->reachLeft);
                last =
                    std::max(last, p.x + p.piece->line.horizontalAdvance() + p.piece->reachRight);
            }
        return {first, last};
    }
    const size_t n = pieces_.size();
    const size_t m = next.pieces_.size();
    size_t before = 0; // the words alike at the start
    while (before < n && before < m && same(pieces_[before], next.pieces_[before]))
        ++before;
    size_t after = 0; // and at the end, in their places
    while (after < n - before && after < m - before &&
           same(pieces_[n - 1 - after], next.pieces_[m - 1 - after]))
        ++after;
    qreal first = std::numeric_limits<qreal>::max();
    qreal last = std::numeric_limits<qreal>::lowest();
    for (const auto& [pieces, end] :
         {std::pair{&pieces_, n - after}, std::pair{&next.pieces_, m - after}})
        for (size_t i = before; i < end; ++i) {
            const Placed& p = (*pieces)[i];
            // Spaces draw nothing: they only move what follows them.
            if (p.piece->blank && pieces->size() > 1)
                continue;
            first = std::min(first, p.x - p.piece->reachLeft);
            last = std::max(last, p.x + p.piece->line.horizontalAdvance() + p.piece->reachRight);
        }
    return {first, last};
}

void TextLine::draw(QPainter& painter, const QRectF& rect, int flags,
                    const QRect& repainted) const {
    if (empty_ || painter.pen().style() == Qt::NoPen)
        return;
    flags = int(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags))) |
            (flags & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask));
    // The line's height without its leading, its width without trailing spaces.
    const qreal height = ascent_ + descent_;
    const qreal width = naturalWidth_;
    qreal y = rect.y();
    if (flags & Qt::AlignBottom)
        y += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    qreal boundsX = rect.x();
    if (flags & Qt::AlignRight)
        boundsX += rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        boundsX += (rect.width() - width) / 2;
    // A text larger than its rectangle is cut at its edges.
    const bool clip =
        !(flags & Qt::TextDontClip) && !rect.contains(QRectF(boundsX, y, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    // The line is placed by its advance, trailing spaces included.
    qreal x = rect.x();
    if (flags & Qt::AlignRight)
        x += rect.width() - advance_;
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - advance_) / 2;
    // Each piece on the line's baseline; runs of spaces draw nothing, nor do words out of the
    // repainted area.
    const bool whole = pieces_.size() == 1 || repainted.isNull();
    for (const Placed& p : pieces_) {
        const QTextLine& line = p.piece->line;
        if (pieces_.size() > 1 && p.piece->blank)
            continue;
        const qreal left = x + p.x;
        if (whole || (left + line.horizontalAdvance() + p.piece->reachRight > repainted.left() &&
                      left - p.piece->reachLeft < repainted.right() + 1))
            line.draw(&painter, QPointF(left, y + ascent_ - p.ascent));
    }
    if (clip)
        painter.restore();
}

} // namespace valdorin::ui
