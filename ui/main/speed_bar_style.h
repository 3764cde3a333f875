#pragma once

class QStyle;

namespace valdorin::ui {

// The look of the speed scroll bar: a small thumb of fixed size, filled in the highlight
// colour, so that its position reads at a glance. The bar works as any scroll bar.
QStyle* speedBarStyle();

} // namespace valdorin::ui
