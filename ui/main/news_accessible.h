#pragma once

class QAccessibleInterface;

namespace valdorin::ui {

class NewsList;

// The news list as a screen reader finds it: a list of its four lines, each an item named by
// its text, selected and focused as the player moves through them.
QAccessibleInterface* newsListAccessible(NewsList* list);

// A line has a new text, is selected, or has the keyboard: a screen reader that is active
// hears of it.
void notifyNewsLineChanged(NewsList& list, int line);
void notifyNewsLineSelected(NewsList& list, int line);
void notifyNewsLineFocused(NewsList& list, int line);

} // namespace valdorin::ui
