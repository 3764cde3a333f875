#pragma once

#include "dialogs.h"

#include <QString>
#include <optional>

class QWidget;

namespace valdorin::ui {

// The save and open dialogs of the saved games, with what they remember between runs: both open
// in the folder of the last file saved or loaded (the home folder before any), each with the
// name last chosen in it; the save dialog proposes "Hra" before that.
class FileDialogMemory {
public:
    enum class Kind { Save, Open };
    // Runs the dialog through dialogs; the chosen path, or std::nullopt when cancelled.
    std::optional<QString> run(DialogProvider& dialogs, QWidget* parent, Kind kind);
    // The dialog's settings and the place it opens at.
    FileDialogRequest request(Kind kind) const;

private:
    QString lastSaved_;
    QString lastOpened_;
    QString lastFolder_; // of the last file saved or loaded
};

} // namespace valdorin::ui
