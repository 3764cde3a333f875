#pragma once

#include <QObject>

class QSessionManager;

namespace valdorin::ui {

class MainWindow;

// The ways the program ends other than the player closing the main window. The desktop
// session ending asks first, as closing the main window does: the offer to save a game in
// progress, whose Cancel keeps the session (and the game) going. SIGTERM, SIGHUP and SIGINT
// end the program at once through the same close, asking nothing and writing nothing; signals
// that follow the first, even once this is gone, change nothing of that end.
class Endings : public QObject {
public:
    explicit Endings(MainWindow& main);
    ~Endings() override;

    // The session manager's request before the desktop session ends; mayAsk: whether it lets
    // the program ask the player. False when the player wants the session to go on.
    bool sessionEnding(bool mayAsk);
    // Ends the program without questions: open dialogs are closed, the main window too.
    void endNow();

private:
    void commitData(QSessionManager& manager);

    MainWindow& main_;
};

} // namespace valdorin::ui
