#include "display_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace valdorin::ui {

namespace {

QtMessageHandler previousHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

std::string noDisplayText() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string text = "Valdorin: ";
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        text += "není k dispozici žádný grafický displej (proměnné DISPLAY ani WAYLAND_DISPLAY "
                "nejsou nastaveny).\n";
    else
        text += std::string("grafický displej „") + (wayland && *wayland ? wayland : x11) +
                "“ nelze otevřít.\n";
    text += "Hra potřebuje grafické prostředí (X11 nebo Wayland): spusťte ji v něm.\n";
    return text;
}

void guardedHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(noDisplayText().c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1); // the application is half built: nothing of it may run down
    }
    heldMessages().push_back({type, context.category ? context.category : "", text});
}

} // namespace

void guardDisplayOpening() {
    previousHandler = qInstallMessageHandler(guardedHandler);
}

void displayOpened() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : std::exchange(heldMessages(), {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace valdorin::ui
