#pragma once

#include "ui/main/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace valdorin::testing {

// Answers the windows' dialogs from a script and records them, so that no test waits for a
// player: a message with no answer left is closed without a button, a file dialog with no
// file left is cancelled.
struct ScriptedDialogs : ui::DialogProvider {
    struct Shown {
        DialogType type;
        QString text;
        Buttons buttons;
        QWidget* parent;
    };
    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::vector<ui::FileDialogRequest> requests;
    std::vector<QWidget*> parents;            // of the file dialogs
    std::deque<std::optional<QString>> files; // nullopt cancels
    std::function<void()> during;             // runs while a dialog is open

    Answer message(QWidget* parent, DialogType type, const QString& text, Buttons buttons) override;
    std::optional<QString> file(QWidget* parent, const ui::FileDialogRequest& request) override;

    // The texts of the messages shown, in order.
    QStringList texts() const;
};

} // namespace valdorin::testing
