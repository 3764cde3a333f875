// virtual_seat: gives a wlroots compositor's seat a pointer and a keyboard for as long as it
// runs, and holds modifier keys on request.
//
// A headless compositor has no input devices. Without a pointer its seat offers none to the
// clients, so the clicks of `swaymsg seat - cursor press` reach no window; without a keyboard
// the seat gains one only while a wtype runs, and the first key of each wtype comes before the
// client has taken the new keyboard. A player's desktop has both all the time.
//
// Prints "ready" once the compositor has both. Then reads lines from standard input:
//   hold MOD...   holds exactly these modifiers (ctrl, shift, alt; none for no modifier) until
//                 the next hold, answering "ok" once the compositor has taken it
// and ends at the end of its input or when the display goes away.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// The interfaces of the wlr virtual-pointer and the virtual-keyboard protocols, as their XML
// describes them: every request in its order, so that each opcode is the compositor's.
extern const wl_interface kPointerInterface;
extern const wl_interface kKeyboardInterface;
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCreatePointerTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_interface* kCreateKeyboardTypes[] = {&wl_seat_interface, &kKeyboardInterface};

const wl_message kPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreatePointerTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kPointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2,
                                               kPointerManagerRequests,           0, nullptr};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                        kPointerRequests,          0, nullptr};

const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kCreateKeyboardTypes},
};
const wl_interface kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                kKeyboardManagerRequests,          0, nullptr};
enum KeyboardRequest : uint32_t { kKeymap = 0, kModifiers = 2 };
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                         kKeyboardRequests,         0, nullptr};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* pointers = nullptr;
    wl_proxy* keyboards = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<Globals*>(data);
    const auto bind = [&](const wl_interface& wanted) {
        return static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wanted, 1));
    };
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
        g->seat = reinterpret_cast<wl_seat*>(bind(wl_seat_interface));
    else if (std::strcmp(interface, kPointerManagerInterface.name) == 0 && !g->pointers)
        g->pointers = bind(kPointerManagerInterface);
    else if (std::strcmp(interface, kKeyboardManagerInterface.name) == 0 && !g->keyboards)
        g->keyboards = bind(kKeyboardManagerInterface);
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, removed};

// Gives the keyboard the ordinary US layout; the compositor needs one before any modifiers.
// Returns the keymap, or nullptr.
xkb_keymap* giveKeymap(wl_proxy* keyboard) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (context)
        xkb_context_unref(context);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    if (written)
        wl_proxy_marshal(keyboard, kKeymap, uint32_t(XKB_KEYMAP_FORMAT_TEXT_V1), fd,
                         uint32_t(size));
    if (fd >= 0)
        close(fd);
    if (!written) {
        xkb_keymap_unref(keymap);
        return nullptr;
    }
    return keymap;
}

// The modifier mask of a line's names after "hold"; false for an unknown name.
bool heldMask(xkb_keymap* keymap, const std::string& names, uint32_t& mask) {
    std::istringstream words(names);
    std::string word;
    mask = 0;
    while (words >> word) {
        const char* modifier = word == "ctrl"    ? XKB_MOD_NAME_CTRL
                               : word == "shift" ? XKB_MOD_NAME_SHIFT
                               : word == "alt"   ? XKB_MOD_NAME_ALT
                                                 : nullptr;
        if (word == "none")
            continue;
        if (!modifier)
            return false;
        mask |= 1u << xkb_keymap_mod_get_index(keymap, modifier);
    }
    return true;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_seat: no Wayland display to connect to\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.pointers || !g.keyboards) {
        std::fprintf(stderr, "virtual_seat: the compositor offers no %s\n",
                     !g.seat       ? "seat"
                     : !g.pointers ? kPointerManagerInterface.name
                                   : kKeyboardManagerInterface.name);
        return 1;
    }
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(g.pointers, 0, &kPointerInterface, g.seat, nullptr);
    wl_proxy* keyboard =
        wl_proxy_marshal_constructor(g.keyboards, 0, &kKeyboardInterface, g.seat, nullptr);
    xkb_keymap* keymap = pointer && keyboard ? giveKeymap(keyboard) : nullptr;
    if (!keymap || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "virtual_seat: the compositor refused the pointer or keyboard\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string pending;
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        if (wl_display_flush(display) < 0 || poll(fds, 2, -1) < 0)
            return 1;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (wl_display_dispatch(display) < 0)
                break; // the compositor has gone
        }
        if (!(fds[1].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            uint32_t mask = 0;
            if (line.rfind("hold", 0) != 0 || !heldMask(keymap, line.substr(4), mask)) {
                std::printf("unknown: %s\n", line.c_str());
            } else {
                wl_proxy_marshal(keyboard, kModifiers, mask, 0u, 0u, 0u);
                if (wl_display_roundtrip(display) < 0)
                    return 1;
                std::printf("ok\n");
            }
            std::fflush(stdout);
        }
    }
    xkb_keymap_unref(keymap);
    for (wl_proxy* made :
         {keyboard, pointer, g.keyboards, g.pointers, reinterpret_cast<wl_proxy*>(g.seat),
          reinterpret_cast<wl_proxy*>(registry)})
        wl_proxy_destroy(made);
    wl_display_disconnect(display);
    return 0;
}
