// What ends the program the same way on every platform: the session manager's request, with
// the offer to save, and the end without questions. The platform files connect the system's
// own ways of ending (signals, console events) to endNow.
#include "endings.h"

#include "ui/main/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QTimer>

namespace valdorin::ui {

bool Endings::sessionEnding(bool mayAsk) {
    if (!mayAsk) {
        // No one to ask: the session ends and the game with it, unsaved.
        main_.stopAsking();
        return true;
    }
    // The same offer as closing the main window; Cancel keeps the game (and, on Windows, shows
    // the game among the programs that keep the session from ending). Early in the start-up
    // there is no game yet to offer.
    if (main_.hasSession() && !main_.session().mayClose())
        return false;
    // Asked and answered: the program ends now rather than ask again when the session ends.
    main_.stopAsking();
    QTimer::singleShot(0, &main_, [this] { endNow(); });
    return true;
}

void Endings::endNow() {
    main_.stopAsking();
    // Each open dialog returns as if closed; its caller goes on, asking nothing more.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    // Once every waiting caller has returned to the main loop.
    QTimer::singleShot(0, &main_, [this] {
        main_.close();
        QCoreApplication::quit();
    });
}

void Endings::commitData(QSessionManager& manager) {
    const bool mayAsk = manager.allowsInteraction();
    const bool goOn = sessionEnding(mayAsk);
    if (mayAsk)
        manager.release();
    if (!goOn)
        manager.cancel();
}

} // namespace valdorin::ui
