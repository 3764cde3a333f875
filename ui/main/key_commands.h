#pragma once

#include "model/types.h"
#include "session/session.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace valdorin::ui {

// The modifier keys a key command asks for; others held as well do not matter.
enum class HeldKeys { Any, Ctrl, CtrlShift };

// How a key command's press reaches the game. Shortcut: through an action of the window, for a
// key that no control of the window takes (Qt then gives the press to the action alone). Seen:
// the window's key handler sees the press before the control that has the focus and leaves it to
// the control (the news list looks its lines up by the letters typed).
enum class KeyPath { Shortcut, Seen };

// One key command of the main window: its key, the shortcut as the controls' hints name it,
// and the hint of the control that gives the same command (nullptr where no control does).
struct KeyCommandRow {
    KeyCommand command;
    int qtKey;
    HeldKeys held;
    KeyPath path;
    const char* shortcut;
    const char* hint;
};

// Every key command, the most particular first: a key press gives the first that it matches.
std::span<const KeyCommandRow> keyCommands();

// The row's key with every combination of held keys that gives its command.
QList<QKeySequence> keySequences(const KeyCommandRow& row);

// Gives window an action for each command whose key is a shortcut, with the row's key sequences,
// that hands its command to perform while window has the keyboard (not while a window of its
// own, or a dialog, has it). The actions are named after their shortcut ("Ctrl+Q").
void addKeyActions(QWidget* window, std::function<void(KeyCommand)> perform);

// The command a key press seen by the main window gives, if any (the commands whose keys are
// shortcuts come through the actions instead).
std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held);

// The hint of the control that gives command, its shortcut after it: "Ukončí hru (Ctrl+Q)".
QString commandHint(KeyCommand command);

} // namespace valdorin::ui
