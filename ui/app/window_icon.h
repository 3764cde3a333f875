#pragma once

#include <QIcon>
#include <QString>
#include <vector>

namespace valdorin::ui {

// One square picture of an icon: its file and its size in pixels.
struct IconFile {
    QString path;
    int size = 0;
};

// An icon of several stored sizes whose pictures are decoded only when asked for, and let go
// once the event loop turns again. A window icon is read when a native window is made (every
// size, for the window manager) and rarely after: kept decoded, its largest sizes would hold some
// 360 KB for the whole game.
QIcon transientIcon(std::vector<IconFile> files);

} // namespace valdorin::ui
