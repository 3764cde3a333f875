#pragma once

class QWidget;

namespace valdorin::ui {

// For a window of fixed size with only a close button (the welcome window, a message box):
// under openbox, which gives every window but a few kinds a minimise button whatever the
// window asks for, asks for none (the window is then a tool bar to openbox, which gives such
// windows neither minimise nor maximise). Call it after the native window is made and before
// it is shown; elsewhere it does nothing.
void closeButtonOnlyUnderOpenbox(QWidget* window);

} // namespace valdorin::ui
