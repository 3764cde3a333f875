#pragma once

#include <QKeySequence>
#include <QList>
#include <Qt>

namespace valdorin::ui {

// A shortcut matches its modifiers exactly. The game's keys act whatever else is held: key with
// the modifiers required and every combination of the other modifier keys (Shift, Ctrl, Alt,
// Meta), one sequence each.
QList<QKeySequence> keySequencesHolding(Qt::Key key, Qt::KeyboardModifiers required);

} // namespace valdorin::ui
