#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace valdorin::ui {

// Without a session bus address, libdbus would start a bus of its own for the display: it
// forks a child, and the child can hang for good on a lock that another thread held at the
// fork, leaving the game without a window. Where there is no session bus to find, this tells
// libdbus that there is none, so nothing forks; the accessibility bridge then reaches the
// accessibility bus through the address that the X server publishes, as Qt would after
// starting that bus. It changes the environment, which is safe only while the program has no
// other thread: call it first thing in main.
//
// Keep what it returns until the application has opened its own display connection: it holds
// the connection on which the X server was asked, since a server whose last client leaves
// resets itself (Xvfb does, by default), and the application's connection would then wait for
// the reset, some 15 ms.
[[nodiscard]] std::shared_ptr<void> keepSessionBusFromForking();

// Of a published D-Bus address list, the entries that connect to a bus already running, a unix
// socket named by path or abstract name; empty if none. The others would start one: libdbus
// forks dbus-launch for "autolaunch:", the very fork that keepSessionBusFromForking avoids.
std::string connectableBusAddress(std::string_view published);

} // namespace valdorin::ui
