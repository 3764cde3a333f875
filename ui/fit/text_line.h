#pragma once

#include <QFont>
#include <QTextLayout>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace valdorin::ui {

// One line of text shaped once: its advance, and its drawing exactly as QPainter::drawText(rect,
// flags, text) draws it. A text that must be measured before it is drawn (does it fit, or must
// it be cut?) is shaped once instead of twice, and shaping is most of what drawing a text costs.
// For texts of one left-to-right line only (see drawsAsOneLine); others go to QPainter.
//
// With reuseWords, the words of a text of Latin letters, and the runs of spaces between them,
// are shaped one by one and kept for the texts that follow: the texts that change with every
// tick mostly repeat their words, and a changed number is shaped alone (or, in a font whose
// digits and marks do not kern, character by character). A font shapes a word as it does within
// the line, since it kerns and joins no glyphs across a space (as the game's fonts do not);
// underlined or spaced fonts are shaped whole.
class TextLine {
public:
    TextLine(const QString& text, const QFont& font, bool reuseWords = false);
    ~TextLine();

    // Whether TextLine draws text as the painter would: no line breaks, tabs or length variants.
    static bool drawsAsOneLine(const QString& text);

    // The advance of the whole text, trailing spaces included, as QFontMetricsF measures it.
    qreal advance() const { return advance_; }
    // The advance without trailing spaces, as QTextLine::naturalTextWidth measures it.
    qreal naturalWidth() const { return naturalWidth_; }
    // The line's ascent, and its height without leading.
    qreal ascent() const { return ascent_; }
    qreal height() const { return ascent_ + descent_; }
    // Where the character at index begins, from the start of the line.
    qreal xOf(int index) const;
    // The columns of the line, from its start, whose pixels differ when next is drawn in its
    // place from the same left edge: those of the words that differ or move, as far as their
    // glyphs reach. Empty (first >= second) when they draw the same.
    std::pair<qreal, qreal> changedColumns(const TextLine& next) const;
    const QFont& font() const { return font_; }

    // Draws the text in rect; flags are the painter's alignment and text flags for one
    // left-to-right line (Qt::TextForceRightToLeft, mnemonics, wrapping and tabs excluded).
    // Given the area being repainted, words that reach no pixel of it are not drawn at all.
    void draw(QPainter& painter, const QRectF& rect, int flags,
              const QRect& repainted = QRect()) const;

    // One shaped piece of a line: the whole text, or a word or run of spaces.
    struct Piece {
        Piece(const QString& text, const QFont& font, qreal reachLeft, qreal reachRight);
        QTextLayout layout;
        QTextLine line;
        // How far its glyphs' pixels may reach out of its advance, left and right.
        qreal reachLeft = 0;
        qreal reachRight = 0;
        bool blank = false; // spaces only: they draw nothing
    };

private:
    struct Placed {
        std::shared_ptr<const Piece> piece;
        int start = 0;    // its first character in the text
        qreal x = 0;      // its place from the start of the line
        qreal ascent = 0; // of the piece
    };
    std::vector<Placed> pieces_;
    QFont font_;
    bool empty_ = true;
    qreal advance_ = 0;
    qreal naturalWidth_ = 0; // without trailing spaces
    qreal ascent_ = 0;
    qreal descent_ = 0;
};

} // namespace valdorin::ui
