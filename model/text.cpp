#include "text.h"

#include <cmath>
#include <iterator>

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

std::string millionsText(int32_t thousands, std::string_view decimalSeparator) {
    std::string out;
    appendMillionsText(out, thousands, decimalSeparator);
    return out;
}

void appendMillionsText(std::string& out, int32_t thousands, std::string_view decimalSeparator) {
    // At most ten significant digits: the exact decimal, whole part and up to three decimals
    // without trailing zeros, written digit by digit. (A double's shortest form would be the
    // same text, at the cost of the standard library's large formatting tables.)
    const int64_t value = thousands;
    const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    if (value < 0)
        out += '-';
    char whole[20];
    char* first = std::end(whole);
    uint64_t rest = magnitude / 1000;
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    out.append(first, std::end(whole));
    const auto fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction != 0) {
        const char digits[3] = {static_cast<char>('0' + fraction / 100),
                                static_cast<char>('0' + fraction / 10 % 10),
                                static_cast<char>('0' + fraction % 10)};
        size_t shown = 3;
        while (digits[shown - 1] == '0')
            --shown;
        out += decimalSeparator;
        out.append(digits, shown);
    }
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
