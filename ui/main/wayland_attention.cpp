#include "wayland_attention.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>

#ifdef VALDORIN_HAVE_XDG_ACTIVATION
#include <QPointer>
#include <QWindow>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>
#include <qwayland-xdg-activation-v1.h>
#endif

namespace valdorin::ui {

namespace {

// From this version on Qt's Wayland plugin answers QWindow::alert with an activation request
// of its own; a second one from the game would only repeat it.
bool qtAsksItself() {
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
}

#ifdef VALDORIN_HAVE_XDG_ACTIVATION

// Qt's platform interface keeps no binary compatibility from one Qt to the next: it is used only
// with the Qt it was built for, which asks for nothing itself (the build leaves it out for one
// that does).
bool withQtBuiltFor() {
    return QLibraryInfo::version() ==
           QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH);
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The window's wl_surface, while it has one (Qt drops it when the window is hidden).
wl_surface* surfaceOf(QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native || !window || !window->handle())
        return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

// The compositor's xdg_activation_v1, bound through Qt's own connection, so that its events
// come in Qt's event loop like those of Qt's windows.
class Activation : public QWaylandClientExtensionTemplate<Activation>,
                   public QtWayland::xdg_activation_v1 {
public:
    Activation() : QWaylandClientExtensionTemplate<Activation>(1) { initialize(); }
};

// One request: the compositor hands out a token for the window, and the window asks to be
// activated with it. A token asked for without the player's input event is one the compositor
// does not grant: it marks the window as wanting the player instead.
class Request : public QtWayland::xdg_activation_token_v1 {
public:
    Request(Activation* activation, QWindow* window, wl_surface* surface)
        : QtWayland::xdg_activation_token_v1(activation->get_activation_token()),
          activation_(activation), window_(window) {
        set_surface(surface);
        const QString appId = QGuiApplication::desktopFileName();
        if (!appId.isEmpty())
            set_app_id(appId);
        commit();
    }
    ~Request() override { destroy(); }

protected:
    void xdg_activation_token_v1_done(const QString& token) override {
        // The surface asked for anew: the window may have lost it, or closed, meanwhile.
        if (wl_surface* surface = surfaceOf(window_))
            activation_->activate(token, surface);
        delete this;
    }

private:
    Activation* activation_;
    QPointer<QWindow> window_;
};

#endif

} // namespace

void askWaylandForAttention([[maybe_unused]] QWindow* window) {
#ifdef VALDORIN_HAVE_XDG_ACTIVATION
    // Qt's extension class takes the running platform for its Wayland one: made on X11, it would
    // take X11's for it.
    if (!onWayland() || !withQtBuiltFor())
        return;
    wl_surface* surface = surfaceOf(window);
    if (!surface)
        return;
    // Made once and never destroyed: Qt closes the connection it lives on as the program ends,
    // and it could not be destroyed on a closed one.
    static Activation* const activation = new Activation;
    if (activation->isActive())
        new Request(activation, window, surface); // deletes itself once answered
#endif
}

bool waylandHearsAttention() {
#ifdef VALDORIN_HAVE_XDG_ACTIVATION
    if (withQtBuiltFor())
        return true;
#endif
    return qtAsksItself();
}

} // namespace valdorin::ui
