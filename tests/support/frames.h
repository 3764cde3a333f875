#pragma once

#include "ui/main/framed_view.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

namespace valdorin::testing {

// Lets the windows' frames come, as the event loop brings them: true once what the rules wrote
// is on the widgets of every window that can be seen (at most a few frames; a loaded machine
// gets five seconds).
[[nodiscard]] inline bool framesDrawn(ui::FramedView& view) {
    const auto waiting = [&view] {
        const ui::FrameClock* stats = view.statisticsFrames();
        return (view.mainFrames().pending() && view.mainFrames().seen()) ||
               (stats && stats->pending() && stats->seen());
    };
    QDeadlineTimer deadline(5000);
    do
        QTest::qWait(2 * view.mainFrames().frameMs());
    while (waiting() && !deadline.hasExpired());
    return !waiting();
}

} // namespace valdorin::testing
