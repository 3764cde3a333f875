#pragma once

class QWindow;

namespace valdorin::ui {

// Asks a Wayland compositor to draw the player's eye to the window: an activation request that
// the compositor does not grant, which sway turns into an urgent window and workspace. Qt makes
// that request itself for QApplication::alert from 6.8 on; older Qt makes none, and this makes
// it in its place. Nothing on other platforms, with a Qt that asks by itself or other than the
// one it was built with, or in a build without the Wayland pieces.
void askWaylandForAttention(QWindow* window);

// Whether a Wayland compositor hears of QApplication::alert together with
// askWaylandForAttention: Qt asks by itself, or this build asks in its place.
bool waylandHearsAttention();

} // namespace valdorin::ui
