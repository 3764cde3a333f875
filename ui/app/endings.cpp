#include "endings.h"

#include "ui/main/main_window.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace valdorin::ui {

namespace {

// The write end of the pipe through which a signal reaches the event loop; a signal handler
// may do no more than write to it.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

} // namespace

Endings::Endings(MainWindow& main) : QObject(&main), main_(main) {
    // Qt's own answer to the session manager would close the windows itself, asking nothing.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this,
                     [this](QSessionManager& manager) { commitData(manager); });
    // The pipe and the handlers stay for the rest of the process, past the main window: a
    // signal that follows the first while the program is still ending (a second Ctrl+C, a
    // session manager's repeated SIGTERM) then only writes a byte that no one reads, and the
    // program ends as the first one began, with status 0.
    static const bool handled = [] {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return false; // without a pipe the signals keep their end
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kEndingSignals)
            ::sigaction(signal, &action, nullptr);
        return true;
    }();
    if (!handled)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        endNow();
    });
}

// The signals' handlers and pipe outlive it (see the constructor).
Endings::~Endings() = default;

} // namespace valdorin::ui
