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

const char* valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string noDisplayText() {
    const char* x11 = valueOf("DISPLAY");
    const char* wayland = valueOf("WAYLAND_DISPLAY");
    if (!x11 && !wayland)
        return "není k dispozici žádný grafický displej (proměnné DISPLAY ani WAYLAND_DISPLAY "
               "nejsou nastaveny).\n";
    return std::string("grafický displej „") + (wayland ? wayland : x11) + "“ nelze otevřít.\n";
}

// The quoted name in one of Qt's messages of the platform plugins, after lead; empty if the
// message is not of that kind.
std::string pluginNamed(const QString& text, const char* lead) {
    const QString prefix = QString::fromLatin1(lead) + QLatin1String(" \"");
    if (!text.startsWith(prefix))
        return {};
    const qsizetype end = text.indexOf(QLatin1Char('"'), prefix.size());
    return end < 0 ? std::string() : text.mid(prefix.size(), end - prefix.size()).toStdString();
}

// Why the platform could not start, in the player's words, from the messages Qt gave while it
// tried: a platform that Qt does not have, a Wayland or X display that cannot be opened.
std::string startFailureText(const QString& fatal) {
    std::string text;
    bool unknownPlatform = false;
    for (const HeldMessage& m : heldMessages()) {
        if (m.category != "qt.qpa.plugin")
            continue;
        if (const std::string name = pluginNamed(m.text, "Could not find the Qt platform plugin");
            !name.empty()) {
            unknownPlatform = true;
            text += "grafickou platformu „" + name + "“ (proměnná QT_QPA_PLATFORM) Qt nezná.\n";
        } else if (const std::string name =
                       pluginNamed(m.text, "Could not load the Qt platform plugin");
                   name.starts_with("wayland")) {
            text += std::string("displej Wayland „") +
                    (valueOf("WAYLAND_DISPLAY") ? valueOf("WAYLAND_DISPLAY") : "wayland-0") +
                    "“ nelze otevřít";
            text += valueOf("XDG_RUNTIME_DIR")
                        ? ".\n"
                        : ": není nastavena proměnná XDG_RUNTIME_DIR, ve které se hledá.\n";
        } else if (name == "xcb") {
            if (valueOf("DISPLAY"))
                text +=
                    std::string("grafický displej X „") + valueOf("DISPLAY") + "“ nelze otevřít.\n";
            else if (valueOf("WAYLAND_DISPLAY"))
                text += "proměnná DISPLAY není nastavena, displej X nelze otevřít.\n";
            else
                text += noDisplayText();
        } else if (!name.empty()) {
            text += "grafickou platformu „" + name + "“ nelze spustit.\n";
        }
    }
    if (text.empty())
        text = noDisplayText();
    text = "Valdorin: " + text;
    const QLatin1String available("Available platform plugins are: ");
    const qsizetype listed = fatal.indexOf(available);
    if (unknownPlatform && listed >= 0)
        text += "Platformy, které Qt má: " +
                fatal.mid(listed + available.size()).section(QLatin1Char('.'), 0, 0).toStdString() +
                ".\nZrušte proměnnou QT_QPA_PLATFORM, nebo v ní uveďte jednu z nich.\n";
    else
        text += "Hra potřebuje grafické prostředí (X11 nebo Wayland): spusťte ji v něm.\n";
    return text;
}

void guardedHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(startFailureText(text).c_str(), stderr);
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
