#pragma once

#include <QListWidget>
#include <array>
#include <string>

namespace valdorin::ui {

class DesignLayout;

// The news list of the main window ("posta"): the game's four latest lines, newest on top, in a
// list box without a frame or scroll bars, in the window's colour. A click or the arrow keys
// select a line, and a screen reader reads the lines as the list's items. It shows no hint,
// not even the window's; only a line cut short in a small window shows its whole text.
class NewsList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 4;

    explicit NewsList(QWidget* window);

    // Sets the lines whose text changed; a new top line is told to a screen reader.
    void showLines(const std::array<std::string, kLines>& lines);
    // Each line at least as high as its text, accents included, at the layout's scale s (just
    // changed or not): where four such lines need more room than the scaled design gives, the
    // list grows down over the town strip (never as far as the lots).
    void fitLines(const DesignLayout& layout, double s, bool changed);

    QString line(int index) const;
    QRect lineRect(int index) const;
    // Whether the line does not fit its room and is shown cut short.
    bool cutShort(int index) const;
    // The line the keyboard is on (-1 before the list first had it), and the selected line
    // (-1 for none).
    int currentLine() const { return currentRow(); }
    int selectedLine() const;
    void selectLine(int index);

private:
    int lineHeight_ = 13;
};

} // namespace valdorin::ui
