// Windows has no session bus, and Qt built for it has no D-Bus: nothing to keep from forking.
#include "session_bus.h"

namespace valdorin::ui {

std::shared_ptr<void> keepSessionBusFromForking() {
    return nullptr;
}

} // namespace valdorin::ui
