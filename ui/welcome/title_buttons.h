#pragma once

class QWidget;

namespace valdorin::ui {

// For a window of fixed size with only a close button: under openbox, whose title bar keeps a
// maximise button that does nothing beside a minimise button, asks for neither (the window is
// then a tool bar to openbox, which gives such windows no minimise). Call it after the native
// window is made and before it is shown; elsewhere it does nothing.
void closeButtonOnlyUnderOpenbox(QWidget* window);

} // namespace valdorin::ui
