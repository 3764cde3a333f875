#include "session_bus.h"

#include <algorithm>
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
// its root window); empty elsewhere. Asked on a connection of its own, which is handed to
// heldConnection to keep.
std::string publishedAccessibilityBus(std::shared_ptr<void>& heldConnection) {
#ifdef VALDORIN_HAVE_XCB
    if (!isSet("DISPLAY"))
        return {};
    int screenNumber = 0;
    const std::shared_ptr<xcb_connection_t> connection(xcb_connect(nullptr, &screenNumber),
                                                       &xcb_disconnect);
    heldConnection = connection;
    if (xcb_connection_has_error(connection.get()))
        return {};
    xcb_connection_t* c = connection.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return {};
    const char name[] = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, screens.data->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        &std::free);
    if (!property || property->type != XCB_ATOM_STRING || property->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(property.get())),
                       static_cast<size_t>(xcb_get_property_value_length(property.get())));
#else
    (void)heldConnection;
    return {};
#endif
}

} // namespace

std::string connectableBusAddress(std::string_view published) {
    std::string kept;
    while (!published.empty()) {
        const size_t end = std::min(published.find(';'), published.size());
        const std::string_view entry = published.substr(0, end);
        published.remove_prefix(std::min(end + 1, published.size()));
        constexpr std::string_view kUnix = "unix:";
        if (!entry.starts_with(kUnix))
            continue; // autolaunch:, launchd:, systemd: … start or look up a bus
        // A socket named by path or abstract name; the other unix keys (dir, tmpdir, runtime)
        // only say where a bus might be made.
        bool named = false, other = false;
        std::string_view keys = entry.substr(kUnix.size());
        while (!keys.empty()) {
            const size_t comma = std::min(keys.find(','), keys.size());
            const std::string_view key = keys.substr(0, keys.substr(0, comma).find('='));
            if (key == "path" || key == "abstract")
                named = true;
            else if (key != "guid")
                other = true;
            keys.remove_prefix(std::min(comma + 1, keys.size()));
        }
        if (!named || other)
            continue;
        if (!kept.empty())
            kept.push_back(';');
        kept.append(entry);
    }
    return kept;
}

std::shared_ptr<void> keepSessionBusFromForking() {
    std::shared_ptr<void> heldConnection;
    if (isSet("DBUS_SESSION_BUS_ADDRESS") || userBusExists())
        return heldConnection;
    if (!isSet("AT_SPI_BUS_ADDRESS")) {
        const std::string address =
            connectableBusAddress(publishedAccessibilityBus(heldConnection));
        if (!address.empty())
            ::setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
    }
    // libdbus's own word for "no bus here": connecting fails at once, and starts nothing.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return heldConnection;
}

} // namespace valdorin::ui
