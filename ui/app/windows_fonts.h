#pragma once

namespace valdorin::ui {

// The game's windows are laid out for DejaVu Sans, the Linux desktop's usual face, which
// Windows lacks: the copies shipped beside the program (fonts\) are added to the program's
// own fonts and made the default, at the size a Linux desktop gives. Without them the game
// keeps Windows' font. Call once the application exists.
void useShippedFonts();

} // namespace valdorin::ui
