#pragma once

#include "session/session.h"

#include <array>

class QLabel;
class QToolButton;
class QWidget;

namespace valdorin::ui {

// The tool bar at the top of the main window ("ToolBar"): the buttons of the key commands, each
// with its picture and the command's hint, the separators and the speed label. Its parts, as
// the window connects them.
struct ToolBar {
    QWidget* bar = nullptr;
    std::array<QToolButton*, 6> buttons{};
    QLabel* speedLabel = nullptr;

    // The button that gives command; nullptr where none does.
    QToolButton* button(KeyCommand command) const;
    // The button of a name ("nova", "pauza"); nullptr where none has it.
    QToolButton* button(const char* name) const;
    // The buttons' pictures, stored with the window.
    void showIcons();
};

// Builds the tool bar on window, as designed.
ToolBar buildToolBar(QWidget* window);

} // namespace valdorin::ui
