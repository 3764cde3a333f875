#pragma once

namespace valdorin::ui {

// The help topics, which a window or control names in its "helpKeyword" property: the main
// window and how to play, the news list, the statistics window, the table of buildings. A
// topic's page is the keyword with '_' for a space (pages/seznam_temat.html).
inline constexpr char kHelpMain[] = "seznam temat";
inline constexpr char kHelpNews[] = "posta";
inline constexpr char kHelpStatistics[] = "statistiky";
inline constexpr char kHelpBuildings[] = "budovy";

} // namespace valdorin::ui
