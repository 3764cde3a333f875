#pragma once

#include <QAccessible>
#include <QString>

namespace valdorin::ui {

// A screen reader reads a text field by pieces: the character, word, sentence or line at, before
// or after an offset. Qt 6.4's own answer for a line edit never returns for the word or
// sentence at the end of the text (the caret's place after typing), which froze the game in
// its file dialogs. This puts an accessible interface of the game's in front of every
// QLineEdit (the file dialogs' name field among them) that answers every such query, for any
// offset, at once. Call it before the first line edit is made; calling it again does nothing.
void installTextFieldAccessible();

// One piece of a text as a screen reader asks for it: the text from start to end, or
// start = end = -1 and no text where there is no such piece. offset -1 is the end of the text,
// -2 the caret (cursor); other offsets outside 0 .. text's length give nothing.
struct TextPiece {
    int start = -1;
    int end = -1;
    QString text;
};
enum class PieceAt { Before, At, After };
TextPiece textPiece(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType type,
                    PieceAt where);

} // namespace valdorin::ui
