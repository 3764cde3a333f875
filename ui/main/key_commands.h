#pragma once

#include "model/types.h"
#include "session/session.h"

#include <QString>
#include <optional>
#include <span>

namespace valdorin::ui {

// The modifier keys a key command asks for; others held as well do not matter.
enum class HeldKeys { Any, Ctrl, CtrlShift };

// One key command of the main window: its key, the shortcut as the controls' hints name it,
// and the hint of the control that gives the same command (nullptr where no control does).
struct KeyCommandRow {
    KeyCommand command;
    int qtKey;
    HeldKeys held;
    const char* shortcut;
    const char* hint;
};

// Every key command, the most particular first: a key press gives the first that it matches.
std::span<const KeyCommandRow> keyCommands();

// The command a key press of the main window gives, if any.
std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held);

// The hint of the control that gives command, its shortcut after it: "Ukončí hru (Ctrl+Q)".
QString commandHint(KeyCommand command);

} // namespace valdorin::ui
