#pragma once

#include "help_topics.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;

namespace valdorin::ui {

// The topic for a widget: the "helpKeyword" property of the widget or of the nearest parent
// that has one; the main topic when none has.
QString helpKeywordFor(const QWidget* widget);

// The help window: one page per topic, with links between them.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void showTopic(const QString& keyword);
    QString topic() const { return topic_; }
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
    QString topic_;
};

// F1 anywhere in the application opens the help window at the topic of the focused control
// (or of the active window), centred over the game's first window. Lives as long as the
// application; owns the help window, which it builds at the first F1 as a child of the game's
// first window (going with it if that goes first). F1 while a modal box waits puts the help
// above the box, where the player can read it while the box waits; closing the help gives the
// keyboard back to the box, and the box's answer leaves the help open over the game. So with the
// welcome window, which stays on top of the others.
class HelpKey : public QObject {
    Q_OBJECT
public:
    HelpKey();
    ~HelpKey() override;
    HelpWindow* window() const { return window_; } // nullptr before the first F1

    // A key press first received by target (see KeyRouter): F1 opens the help and is taken;
    // Escape in the help closes it.
    bool handleKey(QWidget* target, QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the help a window of parent (the game's first window, or a modal box or a window on
    // top above it).
    void belongTo(QWidget* parent);
    void close();

    QPointer<HelpWindow> window_;
    QPointer<QWidget> owner_; // the game's first window
    QPointer<QWidget> host_;  // the modal box or the window on top that the help stands above
};

} // namespace valdorin::ui
