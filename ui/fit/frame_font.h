#pragma once

#include <QFont>

namespace valdorin::ui {

// The font of a window whose texts change with every frame (the main window, the statistics).
// The game writes Czech in the Latin script, which is drawn right without OpenType shaping; Qt
// still shapes every script that needs it. Left to shaping, a changed figure costs several times
// the layout work, at every frame.
inline QFont frameFont(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace valdorin::ui
