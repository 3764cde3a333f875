// The ends of the program on Windows. Logging off or shutting down reaches Qt as the session
// manager's request (WM_QUERYENDSESSION), answered with the same offer to save as closing the
// main window. A console's Ctrl+C, Ctrl+Break or closing, where the game was started from one,
// ends it at once as SIGINT and SIGTERM do elsewhere. A plain "taskkill" closes the windows,
// which is the player's close.
#include "endings.h"

#include "ui/main/main_window.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <windows.h>

namespace valdorin::ui {

namespace {

// The one Endings that console events reach; set and cleared on the main thread.
QPointer<Endings> consoleTarget;

// Runs on a thread of the console's own; the game's objects are reached only through the
// main thread's event loop. Returning TRUE for the close event would let Windows end the
// process after a few seconds anyway, so endNow has that long.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        if (Endings* target = consoleTarget.data()) {
            QMetaObject::invokeMethod(target, [target] { target->endNow(); }, Qt::QueuedConnection);
            return TRUE;
        }
        return FALSE;
    default:
        // Logging off and shutting down come to the windows as the session manager's request.
        return FALSE;
    }
}

} // namespace

Endings::Endings(MainWindow& main) : QObject(&main), main_(main) {
    // Qt's own answer to the session manager would close the windows itself, asking nothing.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this,
                     [this](QSessionManager& manager) { commitData(manager); });
    if (consoleTarget)
        return; // one program, one handler
    consoleTarget = this;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

Endings::~Endings() {
    if (consoleTarget != this)
        return;
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    consoleTarget = nullptr;
}

} // namespace valdorin::ui
