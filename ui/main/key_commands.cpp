#include "key_commands.h"

#include "ui/keys/held_keys.h"

#include <QAction>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qnamespace.h>

namespace valdorin::ui {

namespace {

// Ctrl+Shift+C before the Ctrl letters: it holds Ctrl too but is no command of them. F, I and
// Pause act whatever keys are held with them. No control of the main window takes Ctrl with a
// letter, nor Pause; F and I are letters that the news list looks up.
constexpr KeyCommandRow kRows[] = {
    {KeyCommand::CashBonus, Qt::Key_C, HeldKeys::CtrlShift, KeyPath::Shortcut, "Ctrl+Shift+C",
     nullptr},
    {KeyCommand::NewGame, Qt::Key_N, HeldKeys::Ctrl, KeyPath::Shortcut, "Ctrl+N",
     "Začne novou hru"},
    {KeyCommand::Save, Qt::Key_S, HeldKeys::Ctrl, KeyPath::Shortcut, "Ctrl+S",
     "Uloží hru po pozdější spuštění"},
    {KeyCommand::Load, Qt::Key_O, HeldKeys::Ctrl, KeyPath::Shortcut, "Ctrl+O",
     "Otevře dříve uloženou hru"},
    {KeyCommand::Quit, Qt::Key_Q, HeldKeys::Ctrl, KeyPath::Shortcut, "Ctrl+Q", "Ukončí hru"},
    {KeyCommand::TogglePause, Qt::Key_Pause, HeldKeys::Any, KeyPath::Shortcut, "Pause",
     "Pozastaví nebo znovuspustí pozastavenou hru"},
    {KeyCommand::Statistics, Qt::Key_F, HeldKeys::Any, KeyPath::Seen, "Ctrl+F",
     "Zobrazí podrobné statistiky vašeho předměstí"},
    {KeyCommand::Welcome, Qt::Key_I, HeldKeys::Any, KeyPath::Seen, "I", nullptr},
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

Qt::KeyboardModifiers required(HeldKeys held) {
    switch (held) {
    case HeldKeys::Any:
        return {};
    case HeldKeys::Ctrl:
        return Qt::ControlModifier;
    case HeldKeys::CtrlShift:
        return Qt::ControlModifier | Qt::ShiftModifier;
    }
    return {};
}

} // namespace

std::span<const KeyCommandRow> keyCommands() {
    return kRows;
}

QList<QKeySequence> keySequences(const KeyCommandRow& row) {
    return keySequencesHolding(static_cast<Qt::Key>(row.qtKey), required(row.held));
}

void addKeyActions(QWidget* window, std::function<void(KeyCommand)> perform) {
    QList<QAction*> actions;
    for (const KeyCommandRow& row : kRows) {
        if (row.path != KeyPath::Shortcut)
            continue;
        auto* action = new QAction(window);
        action->setObjectName(QString::fromLatin1(row.shortcut));
        action->setShortcuts(keySequences(row));
        action->setShortcutContext(Qt::WindowShortcut);
        if (row.hint)
            action->setToolTip(commandHint(row.command));
        const KeyCommand command = row.command;
        QObject::connect(action, &QAction::triggered, window,
                         [perform, command] { perform(command); });
        window->addAction(action);
        actions.push_back(action);
    }
    // Qt keeps a window's shortcuts working while a tool window of its own (the statistics) is
    // the active one; the keys typed there are not the main window's, so its actions act only
    // while it has the keyboard itself.
    const auto follow = [window, actions](QWindow* focus) {
        const bool ours = focus && focus == window->windowHandle();
        for (QAction* action : actions)
            action->setEnabled(ours);
    };
    follow(QGuiApplication::focusWindow());
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window, follow);
}

std::optional<KeyCommand> keyCommand(int qtKey, Modifiers held) {
    for (const KeyCommandRow& row : kRows)
        if (row.path == KeyPath::Seen && row.qtKey == qtKey && holds(row.held, held))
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
