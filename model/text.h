#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace valdorin {

constexpr size_t kShortTextLength = 255;

// A short text keeps its first 255 characters (UTF-8 characters, not bytes).
std::string shortText(std::string_view text);
// Number of UTF-8 characters in text.
size_t characterCount(std::string_view text);

// Plain decimal digits with a leading '-' when negative.
inline std::string num(int64_t v) {
    return std::to_string(v);
}

// The money amount of the status bar: thousands / 1000 (millions) as the shortest general form
// with at most 15 significant digits writes it, using the given decimal separator.
std::string millionsText(int32_t thousands, std::string_view decimalSeparator);
// The same text, appended to out.
void appendMillionsText(std::string& out, int32_t thousands, std::string_view decimalSeparator);

// Game values are 32-bit; long games must saturate instead of wrapping.
constexpr int32_t saturate(int64_t v) {
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Rounds to the nearest integer, a half to the even neighbour.
int64_t roundHalfEven(double v);

} // namespace valdorin
