#include "title_buttons.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef VALDORIN_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>
#endif

namespace valdorin::ui {

#ifdef VALDORIN_HAVE_XCB
namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window that the running window manager names itself on (_NET_SUPPORTING_WM_CHECK).
xcb_window_t managerWindow(xcb_connection_t* c, xcb_window_t root) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"),
                                                XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t))
        return xcb_window_t{XCB_WINDOW_NONE};
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool openboxManages(xcb_connection_t* c, xcb_window_t root) {
    const xcb_window_t manager = managerWindow(c, root);
    if (manager == XCB_WINDOW_NONE)
        return false;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, manager, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64),
            nullptr),
        &std::free);
    if (!reply)
        return false;
    const std::string name(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    return name == "Openbox";
}

} // namespace
#endif

void closeButtonOnlyUnderOpenbox(QWidget* window) {
#ifdef VALDORIN_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !openboxManages(c, screen->root))
        return;
    const xcb_atom_t toolBar = atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &toolBar);
    // On Qt's own connection, so the window manager reads it before the window is mapped.
    xcb_flush(c);
#else
    (void)window;
#endif
}

} // namespace valdorin::ui
