#pragma once

#include <string>

class QScrollBar;
class QWidget;

namespace valdorin {
struct LotContent;
}

namespace valdorin::ui {

class LotImage;
class MainWindow;

// What a screen reader finds in the main window: Czech names and descriptions of the controls,
// a role and actions for the lots and the status bar. Qt builds the accessible objects only
// while a screen reader (an accessibility client) is active; without one, setting the names is
// all this costs.

// The roles of the game's own widgets (its windows, the lots, the status bar); before any
// window is made, since a window's role is read when it is first shown.
void installAccessibleRoles();

// Names every control of the window that does not name itself by its text.
void nameMainWindowControls(MainWindow& window);

// The lot's name ("Parcela 5, 3: Rodiné domy", "Parcela 5, 3: volná") and its description (the
// building's facts, or the lot's hint), from what it holds; changed only when they differ, so
// that a screen reader hears of a change once.
void describeLot(LotImage& lot, const LotContent& content);

// The speed control's name with the speed shown on its label ("Rychlost hry 9").
void nameSpeedControl(QScrollBar& control, const std::string& label);

// The newest line has just come to the top of the news list: told to a screen reader, if one
// is active, as a notification (spoken when it comes) and as the list's description.
void announceNews(QWidget& list, const std::string& newest);

} // namespace valdorin::ui
