// The text fields of the game's dialogs as a screen reader reads them: every piece of text at,
// before and after every offset answers, and answers a piece of the field's own text.
#include "ui/main/dialogs.h"
#include "ui/main/text_field_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace valdorin::ui;

namespace {

const QAccessible::TextBoundaryType kTypes[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
const PieceAt kWheres[] = {PieceAt::Before, PieceAt::At, PieceAt::After};

// What any answer must be: no piece, or a piece of the text placed as asked relative to the
// offset. Empty when sound, else what is wrong.
QString unsound(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType type,
                PieceAt where, int start, int end, const QString& got) {
    const int length = int(text.size());
    const int place = offset == -1 ? length : offset == -2 ? cursor : offset;
    if (start == -1 && end == -1) {
        if (!got.isEmpty())
            return QStringLiteral("text without a place");
        // A place inside the text always lies in some piece; the end only in a word, sentence
        // or line.
        const bool inside = place >= 0 && (place < length || (place == length && length > 0 &&
                                                              type != QAccessible::CharBoundary));
        if (where == PieceAt::At && inside)
            return QStringLiteral("no piece at a place inside the text");
        return {};
    }
    if (start < 0 || end <= start || end > length)
        return QStringLiteral("piece %1..%2 outside the text").arg(start).arg(end);
    if (got != text.mid(start, end - start))
        return QStringLiteral("'%1' is not the text of %2..%3").arg(got).arg(start).arg(end);
    if (place < 0 || place > length)
        return QStringLiteral("a piece for a place outside the text");
    const bool placed = where == PieceAt::Before ? end <= place
                        : where == PieceAt::After
                            ? start > place
                            : start <= place && (place < end || place == length);
    return placed ? QString() : QStringLiteral("piece %1..%2 misplaced").arg(start).arg(end);
}

QString typeName(QAccessible::TextBoundaryType type) {
    return QString::number(int(type));
}

} // namespace

class TextFieldTest : public QObject {
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void everyQueryOnEveryFieldOfTheFileDialogs_data();
    void everyQueryOnEveryFieldOfTheFileDialogs();
};

void TextFieldTest::pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const QString name = QStringLiteral("hra jedna.kdr");
    const auto row = [&](const char* tag, const QString& text, int offset,
                         QAccessible::TextBoundaryType type, PieceAt where, int start, int end) {
        QTest::newRow(tag) << text << offset << int(type) << int(where) << start << end;
    };
    // The caret after the last letter (13, or -1 for the end, -2 for the caret) stands on the
    // last word and the one sentence, but on no character.
    row("word at the end", name, 13, QAccessible::WordBoundary, PieceAt::At, 10, 13);
    row("word at -1", name, -1, QAccessible::WordBoundary, PieceAt::At, 10, 13);
    row("word at the caret", name, -2, QAccessible::WordBoundary, PieceAt::At, 10, 13);
    row("word before the end", name, 13, QAccessible::WordBoundary, PieceAt::Before, 9, 10);
    row("word after the end", name, 13, QAccessible::WordBoundary, PieceAt::After, -1, -1);
    row("sentence at the end", name, 13, QAccessible::SentenceBoundary, PieceAt::At, 0, 13);
    row("char at the end", name, 13, QAccessible::CharBoundary, PieceAt::At, -1, -1);
    row("char before the end", name, 13, QAccessible::CharBoundary, PieceAt::Before, 12, 13);
    row("past the end", name, 14, QAccessible::WordBoundary, PieceAt::At, -1, -1);
    row("before the start", name, -3, QAccessible::NoBoundary, PieceAt::At, -1, -1);
    // Inside: a word, the run between two words, the neighbours.
    row("word inside", name, 6, QAccessible::WordBoundary, PieceAt::At, 4, 9);
    row("word at its start", name, 4, QAccessible::WordBoundary, PieceAt::At, 4, 9);
    row("space between words", name, 3, QAccessible::WordBoundary, PieceAt::At, 3, 4);
    row("word before", name, 6, QAccessible::WordBoundary, PieceAt::Before, 3, 4);
    row("word after", name, 6, QAccessible::WordBoundary, PieceAt::After, 9, 10);
    row("nothing before the first", name, 0, QAccessible::WordBoundary, PieceAt::Before, -1, -1);
    row("whole line", name, 5, QAccessible::LineBoundary, PieceAt::At, 0, 13);
    row("no boundary", name, 0, QAccessible::NoBoundary, PieceAt::At, 0, 13);
    // Lines end after their line feed; a grapheme of two code units is one character.
    const QString lines = QStringLiteral("a b\ncd");
    row("first line", lines, 3, QAccessible::LineBoundary, PieceAt::At, 0, 4);
    row("second line", lines, 4, QAccessible::LineBoundary, PieceAt::At, 4, 6);
    row("line after", lines, 0, QAccessible::ParagraphBoundary, PieceAt::After, 4, 6);
    row("combined letter",
        QString::fromUtf8("Z\xcc\x8c"
                          "e"),
        0, QAccessible::CharBoundary, PieceAt::At, 0, 2);
    row("empty text", QString(), 0, QAccessible::NoBoundary, PieceAt::At, -1, -1);
}

void TextFieldTest::pieces() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(int, where);
    QFETCH(int, start);
    QFETCH(int, end);
    const TextPiece p = textPiece(text, int(text.size()), offset,
                                  QAccessible::TextBoundaryType(type), PieceAt(where));
    QCOMPARE(p.start, start);
    QCOMPARE(p.end, end);
    QCOMPARE(p.text, start < 0 ? QString() : text.mid(start, end - start));
}

void TextFieldTest::everyQueryOnEveryFieldOfTheFileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// Through the game's own file dialog and the interface a screen reader gets for each of its
// line edits, the name field holding what a player types. Qt's own answer loops for good at
// the end of the text: such a fault ends this test by its time limit.
void TextFieldTest::everyQueryOnEveryFieldOfTheFileDialogs() {
    QFETCH(bool, save);
    QtDialogProvider dialogs;
    FileDialogRequest request;
    request.save = save;
    request.title = QStringLiteral("Valdorin");
    request.filter = QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)");
    request.defaultSuffix = QStringLiteral("kdr");
    request.start = QDir::tempPath();
    QStringList faults;
    int fields = 0;
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The name field: the one line edit that the dialog shows.
        for (QLineEdit* name : dialog->findChildren<QLineEdit*>()) {
            if (!name->isVisibleTo(dialog))
                continue;
            name->clear();
            QTest::keyClicks(name, QStringLiteral("hra jedna.kdr"));
            typed = name->text() == QStringLiteral("hra jedna.kdr");
        }
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            ++fields;
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
            QAccessibleTextInterface* text = field ? field->textInterface() : nullptr;
            if (!text) {
                faults << QStringLiteral("%1: no text interface").arg(edit->objectName());
                continue;
            }
            if (field->role() != QAccessible::EditableText ||
                field->text(QAccessible::Value) != edit->text())
                faults << QStringLiteral("%1: not an editable text of its value")
                              .arg(edit->objectName());
            // Named by the label in front of it ("Název souboru:"), as Qt names it.
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->buddy() == edit &&
                    field->text(QAccessible::Name) != QString(label->text()).remove(u'&'))
                    faults << QStringLiteral("%1: named '%2', not by its label '%3'")
                                  .arg(edit->objectName(), field->text(QAccessible::Name),
                                       label->text());
            const QString whole = text->text(0, text->characterCount());
            const int length = int(whole.size());
            for (QAccessible::TextBoundaryType type : kTypes)
                for (PieceAt where : kWheres)
                    for (int offset = -2; offset <= length + 1; ++offset) {
                        int start = 0, end = 0;
                        const QString got = where == PieceAt::Before
                                                ? text->textBeforeOffset(offset, type, &start, &end)
                                            : where == PieceAt::At
                                                ? text->textAtOffset(offset, type, &start, &end)
                                                : text->textAfterOffset(offset, type, &start, &end);
                        const QString wrong = unsound(whole, text->cursorPosition(), offset, type,
                                                      where, start, end, got);
                        if (!wrong.isEmpty())
                            faults << QStringLiteral("%1 '%2' type %3 where %4 offset %5: %6")
                                          .arg(edit->objectName(), whole, typeName(type))
                                          .arg(int(where))
                                          .arg(offset)
                                          .arg(wrong);
                    }
        }
        dialog->reject();
    });
    QCOMPARE(dialogs.file(nullptr, request), std::nullopt);
    QVERIFY(typed);
    QVERIFY(fields > 0);
    QCOMPARE(faults.join(QLatin1Char('\n')), QString());
}

QTEST_MAIN(TextFieldTest)

#include "test_text_fields.moc"
