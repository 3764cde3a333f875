#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace valdorin::ui {

// The pictures stored with the main window (tool bar, lot menu, town and grass strips), each
// with its "@2x" twin for scaled and HiDPI windows. Registers them; to be called before the
// first is read.
void registerStoredPictures();

// A picture stored with the window, by its name ("town.png"), in the form the screen draws
// fastest (see screenPixmap).
QPixmap storedPicture(const QString& name);
// The "@2x" twin of a stored picture: twice the pixels, for the same logical size.
QPixmap storedDoubled(const QString& name);
// A tool-bar or menu icon from its stored pictures: the icon draws the one that suits the size
// and the screen, smoothly scaled; the twin is decoded only once the icon is drawn larger than
// designed.
QIcon storedIcon(const QString& name);
// The names of the tool bar's and the lot menu's pictures.
QString toolBarPicture(int index);
QString menuPicture(int index);

// A picture stored with the window, and its "@2x" twin when that is stored too. The twin is
// decoded only when a scaled or HiDPI window first needs it: most windows never do.
struct StoredPicture {
    QString name;
    QPixmap design;
    QPixmap doubled;
    bool doubledLoaded = false;
    // The picture that suits a window drawn deviceScale times the designed pixels.
    const QPixmap& forScale(double deviceScale);
};

} // namespace valdorin::ui
