#pragma once

namespace valdorin::ui {

// Qt ends a program whose display cannot be opened with an abort, a core dump and the advice
// to reinstall it. Between these two calls, around the construction of the application, such
// an end is a short Czech message on standard error and exit status 1 instead, naming the
// reason from Qt's warnings of that time (a platform that Qt does not have, the Wayland or X
// display that cannot be opened); those warnings are shown as they are only if it opens.
void guardDisplayOpening();
void displayOpened();

} // namespace valdorin::ui
