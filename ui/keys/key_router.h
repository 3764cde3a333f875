#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace valdorin::ui {

// The application's one key filter. Qt shows a key press to an application filter once for
// every widget it travels through (the focused control, then its parents); the router passes
// it on once, at the widget that first received it, to each handler in the order they were
// added, until one takes it. Handlers look at the receiver's window to know whether the key is
// theirs.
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
    std::vector<Handler> handlers_;
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

} // namespace valdorin::ui
