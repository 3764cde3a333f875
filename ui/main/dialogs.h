#pragma once

#include "model/types.h"

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace valdorin::ui {

// One run of the save or open file dialog.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;
    QString defaultSuffix;
    QString start; // folder, or the path proposed
};

// The modal dialogs of the main window. The game's own implementation uses Qt's dialogs; tests
// put a scripted one in its place so that nothing waits for a player.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Answer::Closed when the dialog is dismissed without a button (close box, Escape).
    virtual Answer message(QWidget* parent, DialogType type, const QString& text,
                           Buttons buttons) = 0;
    // The chosen path, or std::nullopt when cancelled.
    virtual std::optional<QString> file(QWidget* parent, const FileDialogRequest& request) = 0;
};

class QtDialogProvider : public DialogProvider {
public:
    Answer message(QWidget* parent, DialogType type, const QString& text, Buttons buttons) override;
    std::optional<QString> file(QWidget* parent, const FileDialogRequest& request) override;
};

// Gives Qt's own file dialog the room to show its columns and its side bar whole: each column
// as wide as its texts, the side bar as wide as its entries, and a size that holds them beside
// each other where the screen has the room.
void fitFileDialog(QFileDialog& dialog);

// Czech caption of a message dialog of the given type.
QString dialogCaption(DialogType type);

} // namespace valdorin::ui
