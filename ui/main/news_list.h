#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

namespace valdorin::ui {

class DesignLayout;
class TextLine;

// The news list of the main window ("posta"): the game's four latest lines, newest on top,
// painted as a list box paints its items. It takes the keyboard like a list box (a click or
// Up/Down/Home/End selects a line) so that a screen reader reads each line. It shows no hint,
// not even the window's; only a line cut short in a small window shows its whole text.
class NewsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 4;

    explicit NewsList(QWidget* window);

    // Only lines whose text changed are repainted; a new top line is told to a screen reader.
    void showLines(const std::array<std::string, kLines>& lines);
    // Each line at least as high as its text, accents included, at the layout's scale s (just
    // changed or not): where four such lines need more room than the scaled design gives, the
    // list grows down over the town strip (never as far as the lots).
    void fitLines(const DesignLayout& layout, double s, bool changed);

    const QString& line(int index) const { return lines_[size_t(index)].text; }
    QRect lineRect(int index) const;
    // The line under pos, or -1.
    int lineAt(QPoint pos) const;
    // Whether the line does not fit its room and is shown cut short.
    bool cutShort(int index) const;
    // The line the keyboard is on (-1 before the list first had it), and the selected line
    // (-1 for none); a line the player picks is both.
    int currentLine() const { return current_; }
    int selectedLine() const { return selected_; }
    void selectLine(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        std::shared_ptr<const TextLine> shaped; // shaped when first painted in the font
    };
    const TextLine& shaped(int index) const;
    // The room of a line's text: inside the margins that a list box keeps at either side.
    QRect textRoom(int index) const;
    void setCurrent(int index, bool select);

    mutable std::array<Line, kLines> lines_;
    int lineHeight_ = 13;
    int current_ = -1;
    int selected_ = -1;
};

} // namespace valdorin::ui
