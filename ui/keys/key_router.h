#pragma once

#include <QObject>
#include <QPointer>
#include <Qt>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace valdorin::ui {

// The application's one key filter, for the keys that a window must see before the control that
// has the focus and then leave to it (the game's letters, which the news list also looks lines
// up by; the welcome window's Enter; F1). The main and statistics windows' keys that no control
// uses are actions' shortcuts instead. Qt shows a key press to an application filter once for every
// widget it travels through (the focused control, then its parents); the router passes it on once,
// at the widget that first received it, to each handler in the order they were added, until one
// takes it. Handlers look at the receiver's window to know whether the key is theirs.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    // True: the key is taken and goes no further, neither to other handlers nor to the widget.
    using Handler = std::function<bool(QWidget* receiver, QKeyEvent* event)>;

    KeyRouter();
    ~KeyRouter() override;
    KeyRouter(const KeyRouter&) = delete;
    KeyRouter& operator=(const KeyRouter&) = delete;

    void add(Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a press carries unchanged from the control to its parents. A press that comes to a
    // parent of the widget that had the last one, and carries the same, is that press travelling
    // on, until a key is released: a new press of the same key comes after a release.
    struct Press {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        bool autoRepeat = false;
        bool operator==(const Press&) const = default;
    };
    static Press pressOf(const QKeyEvent& event);

    std::vector<Handler> handlers_;
    bool travelling_ = false; // a press seen and not yet followed by a release
    Press last_;
    QPointer<QWidget> lastReceiver_;
};

} // namespace valdorin::ui
