#include "session_bus.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#ifdef VALDORIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace valdorin::ui {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The bus of the user's login session, which libdbus finds by itself without starting one.
bool userBusExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    const std::string path = std::string(runtime) + "/bus";
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// The accessibility bus's address that an X server may publish (the AT_SPI_BUS property of
// its root window); empty elsewhere.
QByteArray publishedAccessibilityBus() {
#ifdef VALDORIN_HAVE_XCB
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char name[] = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!screen || !atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        &std::free);
    if (!property || property->type != XCB_ATOM_STRING || property->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
#else
    return {};
#endif
}

} // namespace

void keepSessionBusFromForking() {
    if (isSet("DBUS_SESSION_BUS_ADDRESS") || userBusExists())
        return;
    if (!isSet("AT_SPI_BUS_ADDRESS")) {
        const QByteArray address = publishedAccessibilityBus();
        if (!address.isEmpty())
            ::setenv("AT_SPI_BUS_ADDRESS", address.constData(), 1);
    }
    // libdbus's own word for "no bus here": connecting fails at once, and starts nothing.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace valdorin::ui
