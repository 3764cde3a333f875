#include "file_dialog_memory.h"

#include <QDir>
#include <QFileInfo>

namespace valdorin::ui {

FileDialogRequest FileDialogMemory::request(Kind kind) const {
    const bool save = kind == Kind::Save;
    FileDialogRequest request;
    request.save = save;
    request.title =
        QString::fromUtf8(save ? "Valdorin - Uložení hry" : "Valdorin - Načetní uložené hry");
    request.filter = QString::fromUtf8("Soubor uložené hry Valdorin (*.kdr);;Všechny soubory (*)");
    request.defaultSuffix = QStringLiteral("kdr");
    const QDir folder(lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    const QString& remembered = save ? lastSaved_ : lastOpened_;
    const QString name = !remembered.isEmpty() ? QFileInfo(remembered).fileName()
                         : save                ? QStringLiteral("Hra")
                                               : QString();
    request.start = name.isEmpty() ? folder.path() : folder.filePath(name);
    return request;
}

std::optional<QString> FileDialogMemory::run(DialogProvider& dialogs, QWidget* parent, Kind kind) {
    const std::optional<QString> chosen = dialogs.file(parent, request(kind));
    if (!chosen)
        return std::nullopt;
    (kind == Kind::Save ? lastSaved_ : lastOpened_) = *chosen;
    lastFolder_ = QFileInfo(*chosen).absolutePath();
    return chosen;
}

} // namespace valdorin::ui
