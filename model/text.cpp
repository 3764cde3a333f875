#include "text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace valdorin {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

size_t characterCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c))
            ++n;
    return n;
}

std::string shortText(std::string_view text) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i])))
            continue;
        if (chars == kShortTextLength)
            return std::string(text.substr(0, i));
        ++chars;
    }
    return std::string(text);
}

std::string generalNumber(double value, std::string_view decimalSeparator) {
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return "?";
    std::string out;
    for (const char* p = buf; p != end; ++p) {
        if (*p == '.')
            out += decimalSeparator;
        else
            out += *p;
    }
    return out;
}

int64_t roundHalfEven(double v) {
    // Adding 2^52 leaves no bits for a fraction, so the addition itself rounds, in the default
    // mode to nearest with ties to even; from 2^52 on every double is whole. Plain arithmetic,
    // not a call into the math library: the rules then need none of its code.
    constexpr double kNoFraction = 4503599627370496.0; // 2^52
    const double magnitude = std::fabs(v);
    if (!(magnitude < kNoFraction))
        return static_cast<int64_t>(v);
    const double rounded = (magnitude + kNoFraction) - kNoFraction;
    return static_cast<int64_t>(v < 0 ? -rounded : rounded);
}

} // namespace valdorin
