#include "random.h"

#include <chrono>
#include <string>

namespace valdorin {

namespace {
// Unbiased reduction of a 64-bit draw to [0, n), the same on every standard library.
int32_t reduce(std::mt19937_64& engine, int32_t n) {
    const uint64_t bound = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
        x = engine();
    } while (x >= limit);
    return static_cast<int32_t>(x % bound);
}
// A planned draw must fit the bound of the draw it stands in for.
int32_t checkedDraw(int32_t v, int32_t n, const char* what) {
    if (v < 0 || v >= n)
        throw std::out_of_range(std::string(what) + " draw " + std::to_string(v) +
                                " is not below " + std::to_string(n));
    return v;
}
} // namespace

int32_t SystemRandom::next(int32_t n) {
    if (n <= 0)
        throw std::invalid_argument("Random(n) needs n > 0");
    if (!rigged_.empty()) {
        const int32_t v = rigged_.front();
        rigged_.pop_front();
        return checkedDraw(v, n, "rigged");
    }
    return reduce(engine_, n);
}

void SystemRandom::seedFromClock() {
    if (fixedClock_) {
        engine_.seed(0);
        return;
    }
    engine_.seed(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SystemRandom::seed(uint64_t value) {
    engine_.seed(value);
}

void SystemRandom::rig(const std::vector<int32_t>& values) {
    rigged_.insert(rigged_.end(), values.begin(), values.end());
}

} // namespace valdorin
