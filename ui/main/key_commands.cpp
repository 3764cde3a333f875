#include "key_commands.h"

#include <qnamespace.h>

namespace valdorin::ui {

namespace {

// Ctrl+Shift+C before the Ctrl letters: it holds Ctrl too but is no command of them. F, I and
// Pause act whatever keys are held with them.
constexpr KeyCommandRow kRows[] = {
    {KeyCommand::CashBonus, Qt::Key_C, HeldKeys::CtrlShift, "Ctrl+Shift+C", nullptr},
    {KeyCommand::NewGame, Qt::Key_N, HeldKeys::Ctrl, "Ctrl+N", "Začne novou hru"},
    {KeyCommand::Save, Qt::Key_S, HeldKeys::Ctrl, "Ctrl+S", "Uloží hru po pozdější spuštění"},
    {KeyCommand::Load, Qt::Key_O, HeldKeys::Ctrl, "Ctrl+O", "Otevře dříve uloženou hru"},
    {KeyCommand::Quit, Qt::Key_Q, HeldKeys::Ctrl, "Ctrl+Q", "Ukončí hru"},
    {KeyCommand::TogglePause, Qt::Key_Pause, HeldKeys::Any, "Pause",
     "Pozastaví nebo znovuspustí pozastavenou hru"},
    {KeyCommand::Statistics, Qt::Key_F, HeldKeys::Any, "Ctrl+F",
     "Zobrazí podrobné statistiky vašeho předměstí"},
    {KeyCommand::Welcome, Qt::Key_I, HeldKeys::Any, "I", nullptr},
};

bool holds(HeldKeys wanted, Modifiers held) {
    switch (wanted) {
    case HeldKeys::Any:
        return true;
    case HeldKeys::Ctrl:
        return held.ctrl;
    case HeldKeys::CtrlShift:
        return held.ctrl && held.shift;
    }
    return false;
}

} // namespace

std::span<const KeyCommandRow> keyCommands() {
    return kRows;
}

std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held) {
    for (const KeyCommandRow& row : kRows)
        if (row.qtKey == qtKey && holds(row.held, held))
            return row.command;
    return std::nullopt;
}

QString commandHint(KeyCommand command) {
    for (const KeyCommandRow& row : kRows)
        if (row.command == command && row.hint)
            return QString::fromUtf8(row.hint) + QStringLiteral(" (") +
                   QString::fromLatin1(row.shortcut) + QLatin1Char(')');
    return {};
}

} // namespace valdorin::ui
