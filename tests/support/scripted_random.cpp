/*
 * Serves the scripted draws and logs each bound before checking anything, so a draw that throws is
 * listed too.
 */
#include "scripted_random.h"

#include <string>

namespace valdorin::testing {

int32_t ScriptedRandom::next(int32_t n) {
    bounds_.push_back(n);
    if (values_.empty()) {
        std::string what = "scripted random source ran out (draw bound ";
        what.append(std::to_string(n)).append(")");
        throw RandomExhausted(what);
    }
    const int32_t v = values_.front();
    values_.pop_front();
    // With n = 6, 5 passes and 6 throws; the bad value has already left the queue.
    if (v < 0 || v >= n) {
        std::string what = "scripted draw ";
        what.append(std::to_string(v)).append(" is not below ").append(std::to_string(n));
        throw std::out_of_range(what);
    }
    return v;
}

} // namespace valdorin::testing
