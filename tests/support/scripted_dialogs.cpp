/*
 * Plays the player for the window code: a dialog call is logged first, then the hook runs, then
 * the reply is taken from the front of its queue, so a hook can still add one.
 */
#include "scripted_dialogs.h"

namespace valdorin::testing {

Answer ScriptedDialogs::message(QWidget* parent, DialogType type, const QString& text,
                                Buttons buttons) {
    shown.push_back({type, text, buttons, parent});
    if (during)
        during();
    if (answers.empty())
        return Answer::Closed;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::file(QWidget* parent,
                                             const ui::FileDialogRequest& request) {
    // Request and parent are pushed together, so one index finds both.
    requests.push_back(request);
    parents.push_back(parent);
    if (during)
        during();
    if (files.empty())
        return std::nullopt;
    const std::optional<QString> f = files.front();
    files.pop_front();
    return f;
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

} // namespace valdorin::testing
