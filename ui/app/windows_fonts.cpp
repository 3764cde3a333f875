#include "windows_fonts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace valdorin::ui {

void useShippedFonts() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    bool any = false;
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        any |= QFontDatabase::addApplicationFont(folder.filePath(name)) >= 0;
    if (!any)
        return;
    // Qt's default on Linux without a desktop's own setting: 9 points.
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    QApplication::setFont(font);
}

} // namespace valdorin::ui
