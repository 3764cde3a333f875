#include "text_field_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>
#include <vector>

namespace valdorin::ui {

namespace {

// The places between pieces of the given kind, from 0 to the text's length, each once, in order.
std::vector<int> pieceBounds(const QString& text, QAccessible::TextBoundaryType type) {
    const int length = int(text.size());
    std::vector<int> bounds{0};
    const auto fromFinder = [&](QTextBoundaryFinder::BoundaryType kind, bool itemsOnly) {
        QTextBoundaryFinder finder(kind, text);
        if (!finder.isValid())
            return;
        // The finder answers -1 past the last place: the loop ends there, or wherever it would
        // not move forward.
        for (int at = finder.toNextBoundary(); at > bounds.back() && at < length;
             at = finder.toNextBoundary()) {
            // A word is a word or the run between two words, not each break opportunity.
            if (!itemsOnly || (finder.boundaryReasons() &
                               (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
                bounds.push_back(at);
        }
    };
    switch (type) {
    case QAccessible::CharBoundary:
        fromFinder(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        fromFinder(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        fromFinder(QTextBoundaryFinder::Sentence, false);
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // A line ends after its line feed; the finder's lines are break opportunities.
        for (int i = 0; i < length - 1; ++i)
            if (text.at(i) == u'\n')
                bounds.push_back(i + 1);
        break;
    case QAccessible::NoBoundary:
        break;
    }
    if (length > 0)
        bounds.push_back(length);
    return bounds;
}

class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TextFieldAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        // The name, as for any widget, is the label in front of it ("Název souboru:").
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = edit()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (edit()->isReadOnly())
            return;
        QString value = text;
        int position = 0;
        if (edit()->validator() &&
            edit()->validator()->validate(value, position) != QValidator::Acceptable)
            return;
        edit()->setText(value);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }

    // The pieces of the text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return piece(offset, type, PieceAt::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return piece(offset, type, PieceAt::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return piece(offset, type, PieceAt::After, start, end);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *start = edit()->selectionStart();
        *end = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        start = bounded(start);
        end = bounded(end);
        edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(bounded(position)); }
    QString text(int start, int end) const override {
        start = bounded(start);
        end = std::max(start, bounded(end));
        return shown().mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int offset) const override {
        const QString t = shown();
        if (offset < 0 || offset >= t.size())
            return {};
        // Measured from the caret, which the line edit places with its own scrolling.
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        const int x = caret.x() + metrics.horizontalAdvance(t.left(offset)) -
                      metrics.horizontalAdvance(t.left(edit()->cursorPosition()));
        const QRect local(x, caret.y(), metrics.horizontalAdvance(t.mid(offset, 1)),
                          caret.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        edit()->setCursorPosition(bounded(end));
        edit()->setCursorPosition(bounded(start));
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editing, as the player would type.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (edit()->isReadOnly() || edit()->echoMode() != QLineEdit::Normal)
            return;
        start = bounded(start);
        end = std::max(start, bounded(end));
        const QString old = edit()->text();
        edit()->setText(old.left(start) + text + old.mid(end));
        edit()->setCursorPosition(start + int(text.size()));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the field shows: a password field never gives its text away.
    QString shown() const { return edit()->displayText(); }
    int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }
    QString piece(int offset, QAccessible::TextBoundaryType type, PieceAt where, int* start,
                  int* end) const {
        TextPiece p = textPiece(shown(), edit()->cursorPosition(), offset, type, where);
        *start = p.start;
        *end = p.end;
        return p.text;
    }
};

QAccessibleInterface* textFieldFactory(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return new TextFieldAccessible(edit);
    return nullptr;
}

} // namespace

TextPiece textPiece(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType type,
                    PieceAt where) {
    const int length = int(text.size());
    if (offset == -2)
        offset = std::clamp(cursor, 0, length);
    else if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length || length == 0)
        return {};
    const std::vector<int> bounds = pieceBounds(text, type);
    const int pieces = int(bounds.size()) - 1;
    // The piece that holds the offset. The end of the text belongs to the last word, sentence
    // or line (what the caret after the last letter stands on), but to no character.
    int at = int(std::upper_bound(bounds.begin(), bounds.end(), offset) - bounds.begin()) - 1;
    if (offset == length)
        at = type == QAccessible::CharBoundary ? pieces : pieces - 1;
    const int wanted = where == PieceAt::Before ? at - 1 : where == PieceAt::After ? at + 1 : at;
    if (wanted < 0 || wanted >= pieces)
        return {};
    const int start = bounds[size_t(wanted)];
    const int end = bounds[size_t(wanted) + 1];
    return {start, end, text.mid(start, end - start)};
}

void installTextFieldAccessible() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(textFieldFactory);
}

} // namespace valdorin::ui
